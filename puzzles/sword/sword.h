#pragma once
// The sword game: a walking player sweeps its blade through a field of objects. Plants
// ("good") are knocked off the field and fall away; fruits ("wc") are cut, drop through the
// field and vanish 2 s later; touching a "bad" object fails the level. The level is won at the
// first census that finds neither plants nor fruits left.
#include <vector>

#include "idle/common/census.h"
#include "platform/core/engine.h"
#include "platform/ui/joystick.h"
#include "puzzles/common/mover.h"

class swordPlayer : public engine::Behaviour {
 public:
  std::vector<engine::GameObject*> plantsLeft;
  std::vector<engine::GameObject*> fruitsLeft;
  engine::Ref<engine::GameObject> startObj;
  engine::Ref<engine::GameObject> winButton;
  engine::Ref<engine::GameObject> winPar;
  engine::Ref<engine::GameObject> failButton;
  int level = 0;
  bool done = false;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0};

  void start() override;
  void fixedUpdate() override;
  void update() override;

  void begin();
  void fail();
  void goNext();
  void restart();
  void checkCount();

 private:
  puzzles::JoystickMover mover{4, 700};
  idle::TagCensus plants{"good", 1, 1};
  idle::TagCensus fruits{"wc", 1, 1};
};

// The blade, a child of the player.
class swordSword : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> parent;

  void onTriggerEnter(engine::GameObject& other) override;
};

// Below the field: plants knocked over its edge fall in and are gone.
class swordPit : public engine::Behaviour {
 public:
  void onTriggerEnter(engine::GameObject& other) override;
};
