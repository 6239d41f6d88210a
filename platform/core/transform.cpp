/*
 * Holds a position, rotation and scale relative to a parent and derives world values by walking up
 * the parent chain on each request, with no cached matrices. World setters convert the given value
 * into the parent's space and store it as a local one. Changes pass through touched, which stamps
 * a new version that others can compare to notice movement. setParent keeps both ends of the link
 * in step, the child's parent pointer and the parent's list of children, and then informs the
 * owner.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace engine {

namespace {
// Scales the rotation's columns and puts the position in the fourth, so a point is scaled first,
// then rotated, then moved.
mat4 trs(vec3 p, quat r, vec3 s) {
  mat4 m = glm::mat4_cast(r);
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = vec4(p, 1);
  return m;
}
}  // namespace

void Transform::touched() {
  World* world = owner_->world_;
  // Stamps come from one counter per world, so a new one exceeds those given earlier there.
  // Without a world the transform counts on its own.
  version_ = world ? ++world->transformVersion_ : version_ + 1;
}

uint64_t Transform::version() const {
  uint64_t v = version_;
  // A chain stamped 3, 7 and 5 has version 7; if its root is then written and stamped 8, the
  // version of each transform below it becomes 8.
  for (Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->version_);
  return v;
}

void Transform::setLocalPosition(vec3 p) {
  localPosition_ = p;
  touched();
}
void Transform::setLocalRotation(quat q) {
  localRotation_ = glm::normalize(q);
  touched();
}
void Transform::setLocalScale(vec3 s) {
  localScale_ = s;
  touched();
}
vec3 Transform::localEulerAngles() const { return toEuler(localRotation_); }
void Transform::setLocalEulerAngles(vec3 d) { setLocalRotation(euler(d)); }

mat4 Transform::localToWorld() const {
  mat4 m = trs(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->localToWorld() * m : m;
}
mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

// Needs a parent; position() handles roots before coming here.
vec3 Transform::positionUnderParent() const { return vec3(parent_->localToWorld() * vec4(localPosition_, 1)); }
quat Transform::rotationUnderParent() const { return parent_->rotation() * localRotation_; }
// Multiplied axis by axis without regard to rotation, so it is approximate for a rotated child
// under a parent scaled unevenly.
vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::setPosition(vec3 p) {
  localPosition_ = parent_ ? vec3(parent_->worldToLocal() * vec4(p, 1)) : p;
  touched();
}
void Transform::setRotation(quat q) {
  q = glm::normalize(q);
  // World rotation is parent * local, so the local one is inverse(parent) * world.
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q;
  touched();
}
vec3 Transform::eulerAngles() const { return toEuler(rotation()); }
void Transform::setEulerAngles(vec3 d) { setRotation(euler(d)); }
void Transform::setPositionAndRotation(vec3 p, quat q) {
  setPosition(p);
  setRotation(q);
}

vec3 Transform::forward() const { return rotation() * kForward; }
vec3 Transform::right() const { return rotation() * kRight; }
vec3 Transform::up() const { return rotation() * kUp; }

void Transform::translate(vec3 d, Space space) {
  // The delta is turned but not scaled: a self-space move of 2 covers 2 world units at any scale.
  setPosition(position() + (space == Space::self ? rotation() * d : d));
}

void Transform::rotate(vec3 e, Space space) {
  quat q = euler(e);
  // Multiplying on the right turns about the transform's own axes, on the left about the world's.
  if (space == Space::self)
    setLocalRotation(localRotation_ * q);
  else
    setRotation(q * rotation());
}

void Transform::rotate(vec3 axis, float degrees, Space space) {
  quat q = angleAxis(degrees, axis);
  if (space == Space::self)
    setLocalRotation(localRotation_ * q);
  else
    setRotation(q * rotation());
}

void Transform::rotateAround(vec3 point, vec3 axis, float degrees) {
  quat q = angleAxis(degrees, axis);
  vec3 p = position();
  // Half a turn about the y axis through (1, 0, 0) takes (2, 0, 0) to the origin: the offset (1,
  // 0, 0) becomes (-1, 0, 0).
  setPosition(point + q * (p - point));
  setRotation(q * rotation());
}

void Transform::lookAt(vec3 target, vec3 worldUp) {
  vec3 d = target - position();
  // A target this close gives no usable direction, so the rotation stays.
  if (glm::length(d) < 1e-6f) return;
  setRotation(lookRotation(d, worldUp));
}

vec3 Transform::transformPoint(vec3 p) const { return vec3(localToWorld() * vec4(p, 1)); }
vec3 Transform::inverseTransformPoint(vec3 p) const { return vec3(worldToLocal() * vec4(p, 1)); }
vec3 Transform::transformDirection(vec3 d) const { return rotation() * d; }
vec3 Transform::inverseTransformDirection(vec3 d) const { return glm::inverse(rotation()) * d; }

void Transform::setParent(Transform* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  if (parent && parent->gameObject().isDestroyed()) {
    // It is freed at the end of the frame, which would leave this transform a dangling parent.
    Log::warning("\"" + owner_->name() + "\" cannot move under \"" + parent->gameObject().name() +
                 "\", which is destroyed; it stays where it is");
    return;
  }
  for (Transform* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // The world pose must be read before the link changes, since it is derived from the old parent.
  vec3 wp = position();
  quat wr = rotation();
  vec3 ws = lossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorldPose) {
    if (parent_) {
      localPosition_ = vec3(parent_->worldToLocal() * vec4(wp, 1));
      localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * wr);
      vec3 ps = parent_->lossyScale();
      // World scale 2 under a parent scale of 4 stores 0.5. An axis the parent flattens to 0
      // stores 0 instead of dividing by it.
      localScale_ = vec3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
    } else {
      localPosition_ = wp;
      localRotation_ = wr;
      localScale_ = ws;
    }
  }
  touched();
  owner_->parentChanged();
}

Transform* Transform::find(std::string_view childName) const {
  for (Transform* c : children_)
    if (c->gameObject().name() == childName) return c;
  return nullptr;
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// A transform counts as a child of itself.
bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* p = this; p; p = p->parent_)
    if (p == &ancestor) return true;
  return false;
}

}  // namespace engine
