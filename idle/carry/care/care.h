#pragma once
// The care home: the carer walks between the bread counter, the milk counter, the trash bin
// and the residents' rooms. At random moments a resident opens its door and asks for breads
// and milks within a countdown; the carer carries them as a stack of items and hands them over
// by standing at the resident. A fulfilled task releases money pickups that fly to the carer,
// 10 each; a task that runs out of time closes the door without pay. No win, no fail: money
// carries over through the store.
#include <cstdint>
#include <vector>

#include "idle/common/carry.h"
#include "idle/common/fence.h"
#include "idle/common/money.h"
#include "idle/common/pickup.h"
#include "platform/core/engine.h"
#include "platform/ui/joystick.h"
#include "platform/ui/widgets.h"

class carePlayer : public engine::Behaviour {
 public:
  bool began = true;
  bool atBread = false, atMilk = false, atTrash = false, atResident = false;
  int32_t money = 0;
  int32_t breadCount = 0, milkCount = 0;
  int32_t capacity = 0;
  engine::Template breadPrefab, milkPrefab;
  engine::Ref<engine::GameObject> spawnPos;
  engine::Ref<engine::GameObject> curResident;
  float animCalculationSpeed = 0;
  float movespeed = 0;
  engine::Ref<engine::Text> moneyText;
  std::vector<engine::Ref<engine::GameObject>> breads, milks;
  engine::Controller animWalk, animIdle;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0};

  void awake() override;
  void start() override;
  void fixedUpdate() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;
  void onTriggerStay(engine::GameObject& other) override;
  void onTriggerExit(engine::GameObject& other) override;

  void increase();
  void remove();
  void removeTrash();
  void repositionLeft();
  void repositionRight();
  void repositionUp();
  void repositionDown();
  void save();

  // What one money pickup pays the carer.
  static void creditPickup(engine::GameObject& target);

 private:
  void reachBread(engine::GameObject& counter);
  void reachMilk(engine::GameObject& counter);
  void reachResident(engine::GameObject& resident);
  void reachTrash(engine::GameObject& bin);
  void leaveBread(engine::GameObject& counter);
  void leaveMilk(engine::GameObject& counter);
  void leaveResident(engine::GameObject& resident);
  void leaveTrash(engine::GameObject& bin);
  int carried() const { return breadCount + milkCount; }
  void take(std::vector<engine::Ref<engine::GameObject>>& kind, const engine::Template& item, int32_t& count);
  void give(std::vector<engine::Ref<engine::GameObject>>& kind, int32_t& count);

  idle::TransferChain<carePlayer> increaseChain{&carePlayer::increase, 0.4f, true};
  idle::TransferChain<carePlayer> removeChain{&carePlayer::remove, 0.3f, true};
  idle::TransferChain<carePlayer> trashChain{&carePlayer::removeTrash, 0.15f, true};
  idle::ItemStack stack{0.15f};
  idle::FencePushBack fence{0.07f};
  idle::PeriodicSave saving{1, 1};
  engine::Ref<engine::Animator> animator;
};

// One resident's room: closed, or open with a task and a countdown.
class careResident : public engine::Behaviour {
 public:
  bool done = true;
  int32_t breadTask = 0, milkTask = 0;
  int32_t level = 0;
  int32_t interval = 0;
  int32_t moneyToSpawn = 0;
  int32_t time = 0;
  engine::Ref<engine::GameObject> doorOpen, doorClosed;
  engine::Ref<engine::GameObject> bodyParent;
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::GameObject> breadImage, milkImage;
  engine::Template finishPar;
  engine::Template moneyPrefab;
  engine::Ref<engine::TextMesh> timeText, breadText, milkText;

  void start() override;
  void update() override;

  void giveTask();
  void countdown();
  void spawnMoney();

 private:
  void close();
};
