#pragma once
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

namespace engine {

// Keeps its object at a fixed offset from a target, without turning. The offset is
// measured from the scene's poses at start unless one was set.
class FollowCamera : public Behaviour {
 public:
  FollowCamera() = default;
  explicit FollowCamera(GameObject& followed) : target(followed) {}

  Ref<GameObject> target;

  void setOffset(vec3 fromTarget) {
    offset_ = fromTarget;
    offsetSet_ = true;
  }
  vec3 offset() const { return offset_; }

  void start() override;
  void lateUpdate() override;

 private:
  vec3 offset_{0};
  bool offsetSet_ = false;
};

}  // namespace engine
