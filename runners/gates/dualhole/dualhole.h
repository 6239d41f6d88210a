#pragma once
// The dual-hole runner: two holes revolve about a pivot as the runner moves on, and the
// joystick turns them. Each hole takes one kind of money, "dollar" or "coin"; money that drops
// into the wrong hole loses the run a moment later, and the finish wins it.
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/ui/joystick.h"

class dualholePlayer : public engine::Behaviour {
 public:
  bool began = false;
  bool done = false;  // nothing sets it: the time scale 0 of the win stops the runner
  int32_t level = 0;
  float spd = 0;
  float moveSpd = 0;
  engine::Ref<engine::GameObject> leftHole, rightHole;
  engine::Ref<engine::GameObject> beginText;
  engine::Ref<engine::GameObject> failButton;
  engine::Ref<engine::GameObject> winButton, winPar;
  engine::Ref<engine::GameObject> pivot;
  engine::Ref<engine::Joystick> joystick;
  engine::vec2 desiredPos{0};

  void start() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void begin();
  void fail();
  void next();
  void restart();
};

// One of the two holes: type 1 takes "dollar", type 2 takes "coin".
class dualholeHole : public engine::Behaviour {
 public:
  int32_t type = 0;
  engine::Ref<engine::GameObject> player;

  void onTriggerEnter(engine::GameObject& other) override;

  void fail();
};

// A money object lying on the track; the hole it meets lets it fall through the ground.
class dualholeMoney : public engine::Behaviour {
 public:
  bool collided = false;

  void onTriggerEnter(engine::GameObject& other) override;

  void die();
};
