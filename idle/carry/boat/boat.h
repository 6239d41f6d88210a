#pragma once
// The passenger boat: the player steers a boat on open water, takes passengers aboard at the
// dock, drops them at the drop-off point for 10 each, buys capacity and speed at the upgrade
// stand and keeps clear of rocks and the circling shark. The level is won when no "good"
// object is left.
#include <cstdint>

#include "common/counting.h"
#include "idle/common/carry.h"
#include "idle/common/census.h"
#include "idle/common/fence.h"
#include "idle/common/money.h"
#include "idle/common/upgrade.h"
#include "platform/core/engine.h"
#include "platform/ui/joystick.h"
#include "platform/ui/widgets.h"

class boatPlayer : public engine::Behaviour {
 public:
  bool done = false;
  int32_t level = 0;
  int32_t money = 0;
  int32_t capacity = 0;
  int32_t currentPas = 0;
  engine::Ref<engine::GameObject> pas, pas2, pas3, pas4, pas5, pas6;
  engine::Ref<engine::GameObject> pasController;
  engine::Ref<engine::GameObject> upgradeMenu;
  engine::Ref<engine::GameObject> winMenu;
  engine::Ref<engine::GameObject> winPar;
  engine::Ref<engine::GameObject> failText;
  float movespeed = 0;
  engine::Ref<engine::Text> moneyText;
  engine::Ref<engine::Text> capacityLevelText, capacityPriceText;
  engine::Ref<engine::Text> speedLevelText, speedPriceText;
  engine::Ref<engine::TextMesh> capacityText;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0};

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::GameObject& other) override;
  void onTriggerStay(engine::GameObject& other) override;
  void onTriggerExit(engine::GameObject& other) override;

  void takePassenger();
  void releasePassenger();
  void checkPas();
  void repositionLeft();
  void repositionRight();
  void repositionUp();
  void repositionDown();
  void upgradeCapacity();
  void upgradeSpeed();
  void close();
  void checkRemaining();
  void goNext();
  void save();

 private:
  void writeRows();

  idle::TransferChain<boatPlayer> takeChain{&boatPlayer::takePassenger, 0.2f};
  idle::TransferChain<boatPlayer> releaseChain{&boatPlayer::releasePassenger, 0.2f};
  idle::FencePushBack fence{0.07f};
  idle::UpgradeStand stand;
  idle::TagCensus census{"good", 5, 1};
  idle::PeriodicSave saving{1, 1};
};

// The dock's pile of waiting passengers.
class boatPassengerController : public engine::Behaviour {
 public:
  int32_t pasCount = 0;
  engine::Ref<engine::GameObject> p, p2, p3, p4, p5, p6, p7, p8, p9, p10, p11, p12, p13, p14, p15;

  void start() override;

  void checkPas();
};

// An obstacle of varying height.
class boatRock : public engine::Behaviour {
 public:
  void start() override;
};

// An obstacle that circles a point.
class boatShark : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> point;

  void update() override;
};
