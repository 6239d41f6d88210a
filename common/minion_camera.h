#pragma once
// A camera that follows one target at the offset it stood from its first target when it was
// created. Switching the target keeps that offset, so the camera jumps to the new target at the
// next fixed step. Nothing smooths the motion and the rotation stays as the scene set it.
#include "platform/core/engine.h"

class minionCamera : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::GameObject> knife;
  engine::Ref<engine::GameObject> ball;
  engine::vec3 targetPos{0, 0, 0};

  void start() override;
  void fixedUpdate() override;

  void setKnife();
  void setBall();
};
