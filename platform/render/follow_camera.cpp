#include "platform/render/follow_camera.h"

namespace engine {

void FollowCamera::start() {
  if (!offsetSet_ && target) {
    offset_ = transform().position() - target->transform().position();
    offsetSet_ = true;
  }
}

// Late, so the target has finished its own moves for the frame.
void FollowCamera::lateUpdate() {
  if (target) transform().setPosition(target->transform().position() + offset_);
}

}  // namespace engine
