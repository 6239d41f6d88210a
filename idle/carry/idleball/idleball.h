#pragma once
// The ball cannon: a machine fills its glass with balls at a steady rate; the worker takes up to
// 20 of them to the cannon, which fires them one by one at a wall of cubes. A ball that hits a
// cube breaks it for 2 money, and a multiplier gate in the line of fire copies every ball that
// passes it. Money buys the machine's speed and capacity and the gate's multiplier at pay-in
// pads. At 5 cubes or fewer the level is won and the scene opens again with a larger wall.
#include <cstdint>
#include <vector>

#include "idle/common/fence.h"
#include "idle/common/money.h"
#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/ui/joystick.h"
#include "platform/ui/widgets.h"

class idleballPlayer : public engine::Behaviour {
 public:
  engine::Template ballPrefab;
  engine::Ref<engine::GameObject> curMachine, curUpgrade, curMultiplier;
  engine::Ref<engine::GameObject> cannon;
  engine::Ref<engine::GameObject> curCannon;
  engine::Ref<engine::GameObject> winButton, winPar;
  std::vector<engine::Ref<engine::GameObject>> balls;
  engine::Ref<engine::GameObject> spawnPoint;
  int32_t ballCount = 0;
  int32_t money = 0;
  int32_t level = 0;
  float moveSpeed = 0;
  engine::Ref<engine::Text> moneyText;
  engine::Controller animWalk, animIdle;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0};

  void start() override;
  void fixedUpdate() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;
  void onTriggerStay(engine::GameObject& other) override;
  void onTriggerExit(engine::GameObject& other) override;

  void getBallsFromMachine();
  void releaseBall();
  void getBall();
  void next();
  void gonext();
  void save();

 private:
  void reachMachine(engine::GameObject& zone);
  void reachUpgrade(engine::GameObject& pad);
  void reachMultiplier(engine::GameObject& pad);
  void reachCannon(engine::GameObject& zone);
  void leaveMachine(engine::GameObject& zone);
  void leaveUpgrade(engine::GameObject& pad);
  void leaveMultiplier(engine::GameObject& pad);
  void leaveCannon(engine::GameObject& zone);
  // A ball at the stack point, under the worker.
  engine::GameObject& carryBall();

  idle::FencePushBack fence{0.08f};
  idle::PeriodicSave saving{1, 1};
  engine::Ref<engine::Animator> animator;
};

// The ball machine: its glass fills with balls, and it sells two upgrades at its pads.
class idleballMachine : public engine::Behaviour {
 public:
  int32_t capacity = 0;
  int32_t total = 0;
  int32_t speedCost = 0, capacityCost = 0;
  int32_t capacityLevel = 1, speedLevel = 1;
  engine::Template ballPrefab;
  engine::Ref<engine::GameObject> player;
  engine::Template upgradePar;
  engine::Ref<engine::GameObject> glassParent;
  std::vector<engine::Ref<engine::GameObject>> balls;
  float spawnSpeed = 0;
  bool done = false;
  engine::Ref<engine::TextMesh> text;
  engine::Ref<engine::TextMesh> speedLevelText, speedCostText, capacityLevelText, capacityCostText;

  void start() override;
  void update() override;

  void spawn();
  void release();
  void upgradeSpeed();
  void upgradeCapacity();
  void resetDone();
  void save();
};

// One of the machine's pay-in pads: 0 sells speed, 1 capacity.
class idleballUpgrade : public engine::Behaviour {
 public:
  int32_t type = 0;
  engine::Ref<engine::GameObject> machine;

  void upgrade();
  void stop();
  void begin();
};

// The cannon: builds the wall of cubes at creation, then fires the balls it is given.
class idleballCannon : public engine::Behaviour {
 public:
  int32_t cubeCount = 0;
  int32_t cubeToSpawn = 0;
  int32_t ballCount = 0;
  engine::Template cubePrefab, ballPrefab, puppetBall;
  engine::Ref<engine::GameObject> player;
  std::vector<engine::Ref<engine::GameObject>> balls;
  bool done = false;
  engine::Ref<engine::GameObject> spawnPoint, throwPoint, puppetSpawnPoint;

  void start() override;
  void update() override;

  void spawnCube();
  void fire();
  void getBall();
  void save();
};

class idleballCube : public engine::Behaviour {
 public:
  int32_t hp = 0;
  int32_t color = 0;  // 0 orange, 1 green, 2 pink
  int32_t level = 0;
  bool done = false;
  engine::Template orangePar, greenPar, pinkPar;
  engine::Ref<engine::GameObject> cannon, player;
  engine::MaterialRef orange, green, pink;

  void start() override;
  void update() override;
  void onCollisionEnter(const engine::Collision& c) override;
};

// The multiplier gate in the line of fire, and the pay-in pad that raises its multiplier.
class idleballMultiplier : public engine::Behaviour {
 public:
  engine::Ref<engine::TextMesh> multiplierText, costText;
  int32_t multiplier = 1;
  int32_t cost = 0;
  bool done = false;
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> upgradeParent;
  engine::Template ballPrefab;
  engine::Template upgradePar;

  void start() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void upgrade();
  void stop();
  void resetDone();
  void save();
};

// A fired ball.
class idleballBall : public engine::Behaviour {
 public:
  bool multiplied = false;
};
