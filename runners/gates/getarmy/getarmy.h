#pragma once
// The army runner: "trigger" gates raise the army a level, "trigger 2" gates take two levels
// away; the army shows as one of nine vehicles, which spins briefly at each change. The
// finish leads on to "get gun".
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/ui/joystick.h"

class getarmyPlayer : public engine::Behaviour {
 public:
  engine::Template goodPar;
  engine::Template badPar;
  engine::Template whitePar;
  engine::Ref<engine::GameObject> winPar;
  engine::Ref<engine::GameObject> objToRotate;
  // The one-of display, army levels 1 to 9.
  engine::Ref<engine::GameObject> catapult, cannon, recon, apc, tank, rocket, helicopter, aircraft, stealth;
  int32_t count = 1;
  float speed = 0;
  bool done = false;
  bool shallRotate = false;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0};

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void setArmy();
  void stopRotate();
  void gonext();

 private:
  void raise(engine::GameObject& gate);
  void lower(engine::GameObject& gate);
  void finish(engine::GameObject& line);
  void gateEffects(const engine::Template& effect);
};

// Keeps its own height and stands over the runner: the camera rig of the army scenes.
class getgunFollow : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> player;

  void lateUpdate() override;
};
