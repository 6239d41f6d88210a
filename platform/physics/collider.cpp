/*
 * Reports colliders to the physics world as they are attached, switched, hidden or destroyed, and
 * turns their public fields into a ColliderShape. The fields can be written freely, so each
 * checkedShape first repairs bad values in place with a warning; the next call then finds good
 * values and stays quiet. Mesh data is checked once, on entry, and a shape refers to it by
 * revision number only.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/format.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace engine {

namespace {

constexpr float kMinExtent = 0.001f;

std::string owner(const Component& c, const char* kind) {
  return std::string(kind) + " on \"" + c.gameObject().name() + "\"";
}

std::string text(vec3 v) { return "(" + str(v.x) + ", " + str(v.y) + ", " + str(v.z) + ")"; }

vec3 checkedCenter(const Component& c, const char* kind, vec3& center) {
  if (!finite(center)) {
    Log::warning(owner(c, kind) + ": center " + text(center) + " is not finite; set to (0, 0, 0)");
    center = vec3(0);
  }
  return center;
}

// Zero, negative and non-finite extents are clamped to the smallest extent.
float checkedExtent(const Component& c, const char* kind, const char* what, float& value) {
  // The negated comparison also catches NaN, which fails every ordering test; infinity passes it
  // and needs the second check.
  if (!(value > 0) || !std::isfinite(value)) {
    Log::warning(owner(c, kind) + ": " + what + " " + str(value) + " must be positive; set to " + str(kMinExtent));
    value = kMinExtent;
  }
  return value;
}

}  // namespace

void Collider::attached() {
  if (gameObject().inWorld()) world().service<PhysicsWorld>().add(*this);
}

void Collider::enabledChanged() {
  // A count rather than a flag: off and on again leaves the collider enabled as before, but the
  // number two higher.
  ++resets_;
  tellPhysics(*this);
}

void Collider::activeChanged() {
  ++resets_;
  tellPhysics(*this);
}

void Collider::destroying() { tellPhysics(*this); }

Rigidbody* Collider::attachedRigidbody() const {
  // Starts at the collider's own object, so a body there wins over one on a parent.
  for (const GameObject* o = &gameObject(); o; o = o->parent())
    if (Rigidbody* r = o->get<Rigidbody>()) return r;
  return nullptr;
}

ColliderShape BoxCollider::checkedShape() {
  ColliderShape s;
  s.type = ColliderShape::Type::box;
  s.center = checkedCenter(*this, "BoxCollider", center);
  if (!(size.x > 0 && size.y > 0 && size.z > 0) || !finite(size)) {
    vec3 was = size;
    for (int i = 0; i < 3; ++i)
      if (!(size[i] > 0) || !std::isfinite(size[i])) size[i] = kMinExtent;
    Log::warning(owner(*this, "BoxCollider") + ": size " + text(was) + " must be positive; set to " + text(size));
  }
  s.size = size;
  return s;
}

ColliderShape SphereCollider::checkedShape() {
  ColliderShape s;
  s.type = ColliderShape::Type::sphere;
  s.center = checkedCenter(*this, "SphereCollider", center);
  s.size = vec3(checkedExtent(*this, "SphereCollider", "radius", radius), 0, 0);
  return s;
}

ColliderShape CapsuleCollider::checkedShape() {
  ColliderShape s;
  s.type = ColliderShape::Type::capsule;
  s.center = checkedCenter(*this, "CapsuleCollider", center);
  float r = checkedExtent(*this, "CapsuleCollider", "radius", radius);
  // Unlike the radius, a height of zero is accepted.
  if (!(height >= 0) || !std::isfinite(height)) {
    Log::warning(owner(*this, "CapsuleCollider") + ": height " + str(height) + " must not be negative; set to 0");
    height = 0;
  }
  if (direction < 0 || direction > 2) {
    Log::warning(owner(*this, "CapsuleCollider") + ": direction " + str(direction) + " is not 0, 1 or 2; set to 1");
    direction = 1;
  }
  s.size = vec3(r, height, 0);
  s.axis = direction;
  return s;
}

void MeshCollider::setMesh(std::vector<vec3> vertices, std::vector<int> triangles) {
  // All or nothing: one bad index or point refuses the whole mesh, and the previous one stays with
  // its revision. An empty mesh passes.
  bool ok = triangles.size() % 3 == 0;
  for (int i : triangles) ok = ok && i >= 0 && static_cast<size_t>(i) < vertices.size();
  for (vec3 v : vertices) ok = ok && finite(v);
  if (!ok) {
    Log::warning(owner(*this, "MeshCollider") + ": the mesh has bad indices or points; refused");
    return;
  }
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  // Shapes carry this number instead of the vertices, so a new mesh makes the shape compare
  // unequal even when nothing else changed.
  ++revision_;
}

ColliderShape MeshCollider::checkedShape() {
  ColliderShape s;
  s.type = convex ? ColliderShape::Type::convexMesh : ColliderShape::Type::triangleMesh;
  s.size = vec3(0);
  s.mesh = revision_;
  return s;
}

}  // namespace engine
