#pragma once
// Water delivery: a walker carries water bottles from a well to a pickup truck, the player
// switches to the truck and drives it to the olive grove, switches back, unloads the bottles
// and waters the trees, which throw out money and disappear. No fences, upgrades, balance, win
// or save.
#include <cstdint>

#include "common/counting.h"
#include "idle/common/carry.h"
#include "platform/core/engine.h"
#include "platform/ui/joystick.h"

class waterPickup;
class waterWell;

// Switches control between the walker and the truck.
class waterController : public engine::Behaviour {
 public:
  bool inVehicle = false;
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> camPlayer, camVehicle;
  engine::Ref<engine::GameObject> playerSpawnPos;

  void update() override;

  void switch_();
};

class waterPlayer : public engine::Behaviour {
 public:
  bool vehicleCollided = false;
  int32_t moneyToSpawn = 0;
  int32_t waterCount = 0;
  engine::Ref<engine::GameObject> controller, vehicle, well;
  kit::CountDisplay w;  // w, w2 ... w13
  engine::Ref<engine::GameObject> m;
  engine::Template moneyObj;
  engine::Ref<engine::GameObject> curCustomer;
  engine::Ref<engine::GameObject> milkPup, waterPup, pickup, smokePar;
  float animCalculationSpeed = 0;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0};
  engine::Controller animIdle, animWalk;

  void start() override;
  void fixedUpdate() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;
  void onTriggerExit(engine::GameObject& other) override;

  void removeAllWater();
  void checkWater();
  void getWaterFromVehicle();
  void giveWaterToVehicle();
  void spawnMoney();

 private:
  void takeBottle(engine::GameObject& bottle);
  void waterTree(engine::GameObject& tree);
  void reachTruck(engine::GameObject& zone);
  void leaveTruck(engine::GameObject& zone);
  bool driving() const;

  idle::TransferChain<waterPlayer> fromVehicle{&waterPlayer::getWaterFromVehicle, 0.15f, true};
  idle::TransferChain<waterPlayer> toVehicle{&waterPlayer::giveWaterToVehicle, 0.15f, true};
  idle::TransferChain<waterPlayer> money{&waterPlayer::spawnMoney, 0.09f, false};
  engine::Ref<engine::Animator> animator;
};

// The truck.
class waterPickup : public engine::Behaviour {
 public:
  int32_t waterCount = 0;
  engine::Ref<engine::GameObject> controller, well;
  kit::CountDisplay w;  // w, w2 ... w36
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0};
  engine::vec3 diff{0}, pos{0};
  float curDistance = 0;

  void fixedUpdate() override;
  void update() override;

  void checkWater();

 private:
  bool driving() const;
};

// Produces bottles, at most three standing.
class waterWell : public engine::Behaviour {
 public:
  int32_t waterCount = 0;
  engine::Template waterPrefab;
  engine::vec3 pos{0}, pos2{0}, pos3{0};

  void start() override;

  void produce();
  void setProduction();
};

// One bottle at the well: moves on from an occupied place, then settles.
class waterWaterPrefab : public engine::Behaviour {
 public:
  bool done = false;
  int32_t placeCheck = 0;
  int32_t counter = 0;
  engine::vec3 pos{0}, pos2{0}, pos3{0};

  void start() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void count();
};

// One money pickup: flies to the walker and vanishes on it. Nothing counts it.
class waterMoney : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> player;

  void start() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;

 private:
  void findPlayer();
};
