#pragma once
// Fat-stuck, an eating prototype: the player walks about and eats the foods of the field;
// every food makes its body fatter, without bound. The stuck and won panels show only through
// the debug keys ("space" stuck, "w" won, "r" starts over).
#include "platform/core/engine.h"
#include "platform/render/blend_shapes.h"
#include "platform/ui/joystick.h"
#include "puzzles/common/mover.h"

class fatstuckPlayer : public engine::Behaviour {
 public:
  float animCalculationSpeed = 0;
  engine::Ref<engine::GameObject> body;
  engine::Ref<engine::GameObject> stuckPanel, wonPanel, wonParticle;
  engine::Ref<engine::Joystick> joystick;
  const engine::Controller* animIdle = nullptr;
  const engine::Controller* animWalk = nullptr;
  engine::vec3 desiredPos{0};

  void start() override;
  void fixedUpdate() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;

 private:
  engine::Ref<engine::Animator> animator() const;
  puzzles::JoystickMover mover{4, 400};
};

class fatstuckBody : public engine::Behaviour {
 public:
  engine::Ref<engine::BlendShapes> skinnedMeshRenderer;

  void start() override;
  void increase();
};
