#pragma once
// The speed-gate runner: a prototype whose forward speed rises at "trigger" gates and falls at
// "trigger 2" gates; five speed bands switch the running animation and a wind effect. It has no
// end.
#include "platform/core/engine.h"
#include "platform/ui/joystick.h"

class runrunPlayer : public engine::Behaviour {
 public:
  bool done = false;  // nothing sets it: the run never ends
  engine::Template whitePar;
  engine::Ref<engine::GameObject> windPar, windPar2, windPar3;
  float speed = 0;
  engine::Controller anim, anim2, anim3, anim4, anim5;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0};
  // The figure the animations play on.
  engine::Ref<engine::GameObject> puppet;

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void checkSpeed();
};
