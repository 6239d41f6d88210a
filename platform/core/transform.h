#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace engine {

class GameObject;

enum class Space { self, world };

// Every game object has exactly one transform. World values are derived from the parent chain.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  GameObject& gameObject() const { return *owner_; }

  vec3 localPosition() const { return localPosition_; }
  quat localRotation() const { return localRotation_; }
  vec3 localScale() const { return localScale_; }
  void setLocalPosition(vec3 p);
  void setLocalRotation(quat q);
  void setLocalScale(vec3 s);
  vec3 localEulerAngles() const;
  void setLocalEulerAngles(vec3 degrees);

  vec3 position() const { return parent_ ? positionUnderParent() : localPosition_; }
  quat rotation() const { return parent_ ? rotationUnderParent() : localRotation_; }
  vec3 lossyScale() const;
  void setPosition(vec3 p);
  void setRotation(quat q);
  vec3 eulerAngles() const;
  void setEulerAngles(vec3 degrees);
  void setPositionAndRotation(vec3 p, quat q);

  vec3 forward() const;
  vec3 right() const;
  vec3 up() const;

  void translate(vec3 delta, Space space = Space::self);
  void rotate(vec3 eulerDegrees, Space space = Space::self);
  void rotate(vec3 axis, float degrees, Space space = Space::self);
  void rotateAround(vec3 point, vec3 axis, float degrees);
  void lookAt(vec3 target, vec3 worldUp = kUp);

  mat4 localToWorld() const;
  mat4 worldToLocal() const;
  vec3 transformPoint(vec3 p) const;
  vec3 inverseTransformPoint(vec3 p) const;
  vec3 transformDirection(vec3 d) const;
  vec3 inverseTransformDirection(vec3 d) const;

  Transform* parent() const { return parent_; }
  // Keeps the world pose by default; pass false to keep the local values.
  void setParent(Transform* parent, bool keepWorldPose = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform& child(int i) const { return *children_.at(static_cast<size_t>(i)); }
  const std::vector<Transform*>& children() const { return children_; }
  Transform* find(std::string_view childName) const;  // direct children only
  int siblingIndex() const;
  bool isChildOf(const Transform& ancestor) const;

  // Bumped on every write to this transform or any ancestor; physics and navigation
  // compare it to notice moves made by code. Counted per world in 64 bits, so it never wraps.
  uint64_t version() const;

 private:
  friend class GameObject;
  friend class World;
  void touched();
  vec3 positionUnderParent() const;
  quat rotationUnderParent() const;

  // The parent and the local position first: reading a root object's position, as searches
  // over thousands of units do, touches one cache line of its object.
  Transform* parent_ = nullptr;
  vec3 localPosition_{0};
  quat localRotation_{1, 0, 0, 0};
  vec3 localScale_{1};
  uint64_t version_ = 0;
  GameObject* owner_;
  std::vector<Transform*> children_;
};

}  // namespace engine
