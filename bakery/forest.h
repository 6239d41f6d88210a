#pragma once
// The bakery farm's forest trip: the farm walker's spinning cutter fells the cuttable trees of
// the tree-cutting game; their chips fly to the walker and every 100 chip points become a log on
// its stack, up to the farm's carry capacity. The logs are stored under the farm's own key, so
// they go back to the farm with the walker.
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/ui/joystick.h"

class bakeryForestPlayer : public engine::Behaviour {
 public:
  bool treeCollided = false;
  engine::Ref<engine::GameObject> log, log2, log3, log4, log5, log6, log7, log8, log9, log10;
  engine::Ref<engine::GameObject> blade, blade2, blade3, blade4;
  int32_t collected = 0;
  int32_t logCount = 0;
  int32_t bladeCount = 1;
  int32_t capacity = 4;
  float moveSpeed = 6;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0};

  void start() override;
  void fixedUpdate() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;
  void onTriggerStay(engine::GameObject& other) override;
  void onTriggerExit(engine::GameObject& other) override;

  void checkLog();
  void repositionLeft();
  void repositionRight();
  void repositionUp();
  void repositionDown();

  bool room() const { return logCount < capacity; }
};

class bakeryForestBlade : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::GameObject> player;
  float logCount = 0;
  float capacity = 0;
  bool working = false;

  void start() override;
  void update() override;

  void check();
};

class treeParticle : public engine::Behaviour {
 public:
  bool canFly = false;
  engine::Ref<engine::GameObject> player;
  engine::vec3 diff{0};
  engine::vec3 pos{0};
  float curDistance = 0;

  void awake() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void fly();
  // A chip left where it is for a while after it could fly goes away untaken.
  void expire();
};
