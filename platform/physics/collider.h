#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

class Rigidbody;
struct PhysicsAccess;

// A collider's geometry in its object's local space, before the object's scale.
struct ColliderShape {
  enum class Type : uint8_t { box, sphere, capsule, convexMesh, triangleMesh };
  Type type = Type::box;
  vec3 center{0};
  vec3 size{1};       // box: full size; sphere: radius in x; capsule: radius in x, height in y
  int axis = 1;       // capsule axis: 0 x, 1 y, 2 z
  unsigned mesh = 0;  // mesh revision
  friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

// Collision geometry on an object. It belongs to the rigid body on its own object, or else
// to the one on its nearest ancestor; with neither it is static and follows its transform.
// Switching it off (setEnabled) takes it out of physics like hiding its object.
// Field changes take effect at the next fixed step.
class Collider : public Component {
 public:
  bool isTrigger = false;

  // The body this collider moves with, or null for a static collider.
  Rigidbody* attachedRigidbody() const;

 protected:
  void enabledChanged() override;
  void activeChanged() override;
  void destroying() override;
  void attached() override;
  // Clamps bad values in place (with a warning) and describes the geometry.
  virtual ColliderShape checkedShape() { return {}; }

 private:
  friend struct PhysicsAccess;
  unsigned resets_ = 0;  // each hide, show or switch drops the collider's contacts silently
};

class BoxCollider : public Collider {
 public:
  BoxCollider() = default;
  explicit BoxCollider(vec3 boxSize, vec3 boxCenter = vec3(0)) : center(boxCenter), size(boxSize) {}
  vec3 center{0};
  vec3 size{1};

 protected:
  ColliderShape checkedShape() override;
};

class SphereCollider : public Collider {
 public:
  SphereCollider() = default;
  explicit SphereCollider(float r, vec3 c = vec3(0)) : center(c), radius(r) {}
  vec3 center{0};
  float radius = 0.5f;

 protected:
  ColliderShape checkedShape() override;
};

// Height is the full length including both caps, along `direction` (0 x, 1 y, 2 z).
class CapsuleCollider : public Collider {
 public:
  CapsuleCollider() = default;
  CapsuleCollider(float r, float h, int dir = 1) : radius(r), height(h), direction(dir) {}
  vec3 center{0};
  float radius = 0.5f;
  float height = 2;
  int direction = 1;

 protected:
  ColliderShape checkedShape() override;
};

// A convex hull of the vertices, or (for static ground) the triangle mesh itself. A triangle
// mesh on a dynamic body or used as a trigger acts as its convex hull.
class MeshCollider : public Collider {
 public:
  bool convex = false;

  void setMesh(std::vector<vec3> vertices, std::vector<int> triangles);
  const std::vector<vec3>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }

 protected:
  ColliderShape checkedShape() override;

 private:
  std::vector<vec3> vertices_;
  std::vector<int> triangles_;
  unsigned revision_ = 0;
};

}  // namespace engine
