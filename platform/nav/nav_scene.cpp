// Which parts of a scene the navigation mesh is made of.
#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/nav/nav_crowd.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace engine {

namespace {

// Also right while a scene is being built, before its objects are live.
bool standsInScene(const GameObject& o) {
  // One hidden or destroyed ancestor is enough to leave the object out, so hiding a parent takes
  // its whole subtree out of the next mesh.
  for (const GameObject* g = &o; g; g = g->parent())
    if (!g->activeSelf() || g->isDestroyed()) return false;
  return true;
}

float maxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

// Tests every field whatever the kind, so the fields a kind does not use must hold finite values
// too, or the shape is dropped.
bool usable(const NavShape& s) {
  return finite(s.center) && finite(s.halfSize) && finite(s.a) && finite(s.b) && std::isfinite(s.radius) &&
         finite(s.rotation);
}

void addSurface(NavBuildInput& in, const NavSurface& surface) {
  const Transform& t = surface.transform();
  NavShape s;
  s.kind = NavShape::Kind::box;
  s.center = t.transformPoint(surface.center);
  s.rotation = t.rotation();
  // A mirrored object has a negative scale; the absolute value keeps the extent positive. A unit
  // box on an object scaled (20, 0.2, 20) gives half sizes (10, 0.1, 10).
  s.halfSize = glm::abs(surface.size * t.lossyScale()) * 0.5f;
  if (!usable(s)) {
    Log::warning("navigation: NavSurface on \"" + surface.gameObject().name() + "\" is not finite; left out");
    return;
  }
  in.surfaces.push_back(s);
}

// Solid colliders that stay where they are: no dynamic body, not on an agent, not a trigger.
bool isObstacle(const Collider& c) {
  if (!c.enabled() || c.isTrigger) return false;
  const GameObject& o = c.gameObject();
  // A collider on the same object as a NavSurface is the ground itself and must not carve it away.
  // The agent is looked for up the parents as well, so colliders on an agent's child objects do
  // not block its way.
  if (o.get<NavSurface>() || o.getInParent<NavMeshAgent>()) return false;
  // A kinematic body counts as staying put and carves where it stands at build time.
  if (const Rigidbody* body = o.getInParent<Rigidbody>(); body && !body->isKinematic) return false;
  return true;
}

void addObstacle(NavBuildInput& in, const Collider& c) {
  const Transform& t = c.transform();
  vec3 scale = t.lossyScale();
  NavShape s;
  if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    s.kind = NavShape::Kind::box;
    s.center = t.transformPoint(box->center);
    s.rotation = t.rotation();
    s.halfSize = glm::abs(box->size * scale) * 0.5f;
  } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
    s.kind = NavShape::Kind::sphere;
    s.center = t.transformPoint(sphere->center);
    // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at scale (1,
    // -3, 2) becomes 1.5.
    s.radius = std::fabs(sphere->radius) * std::max(maxAbs(scale.x, scale.y), std::fabs(scale.z));
  } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
    // The field is public and may hold any number here; the clamp keeps the indexing of scale and
    // dir within the three axes.
    int axis = std::clamp(capsule->direction, 0, 2);
    float across = axis == 0   ? maxAbs(scale.y, scale.z)
                   : axis == 1 ? maxAbs(scale.x, scale.z)
                               : maxAbs(scale.x, scale.y);
    s.kind = NavShape::Kind::capsule;
    s.radius = std::fabs(capsule->radius) * across;
    // Height includes both caps, so the segment between the cap centres loses one radius at each
    // end: height 2 and radius 0.5 at unit scale leave 0.5 either way. A capsule shorter than its
    // diameter gives 0, and both ends meet in one point.
    float half = std::max(0.0f, std::fabs(capsule->height * scale[axis]) * 0.5f - s.radius);
    vec3 dir(0);
    dir[axis] = 1;
    vec3 centre = t.transformPoint(capsule->center);
    vec3 along = normalized(t.rotation() * dir) * half;
    s.a = centre - along;
    s.b = centre + along;
  } else if (auto* mesh = dynamic_cast<const MeshCollider*>(&c)) {
    const auto& v = mesh->vertices();
    const auto& tris = mesh->triangles();
    mat4 m = t.localToWorld();
    // Indices left over after the last full triple are ignored, and a triangle with an index
    // outside the vertices is skipped alone.
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
      bool inRange = true;
      for (size_t k = 0; k < 3; ++k)
        inRange = inRange && tris[i + k] >= 0 && static_cast<size_t>(tris[i + k]) < v.size();
      if (!inRange) continue;
      for (size_t k = 0; k < 3; ++k)
        in.obstacleTriangles.push_back(vec3(m * vec4(v[static_cast<size_t>(tris[i + k])], 1)));
    }
    return;
  } else {
    return;
  }
  if (usable(s)) in.obstacles.push_back(s);
}

}  // namespace

// With a list of roots only the surfaces under them count; with null, those of the whole world do.
// Obstacles come from the whole world either way.
NavBuildInput collectSceneGeometry(World& world, const std::vector<GameObject*>* surfaceRoots) {
  NavBuildInput in;
  if (surfaceRoots) {
    for (GameObject* root : *surfaceRoots) {
      if (!root || !standsInScene(*root)) continue;
      for (NavSurface* s : root->getAllInChildren<NavSurface>(true))
        if (s->enabled() && standsInScene(s->gameObject())) addSurface(in, *s);
    }
  }
  for (const auto& owned : world.objects()) {
    const GameObject& o = *owned;
    if (!standsInScene(o)) continue;
    for (const auto& c : o.components()) {
      if (c->isDestroyed()) continue;
      if (!surfaceRoots)
        if (auto* s = dynamic_cast<const NavSurface*>(c.get()); s && s->enabled()) addSurface(in, *s);
      if (auto* col = dynamic_cast<const Collider*>(c.get()); col && isObstacle(*col)) addObstacle(in, *col);
    }
  }
  return in;
}

}  // namespace engine
