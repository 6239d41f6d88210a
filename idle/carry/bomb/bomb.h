#pragma once
// The human bomb: before an attempt the player buys walking speed and blast power, then
// begins. The bomb carrier walks among civilians; standing still starts a one-second
// countdown, and at its end the carrier explodes. Civilians inside the blast zone die, the
// others flee; a second later the result shows, each kill pays 10, and the scene restarts.
#include <cstdint>

#include "idle/common/fence.h"
#include "idle/common/money.h"
#include "idle/common/upgrade.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/ui/joystick.h"
#include "platform/ui/widgets.h"

class bombPlayer : public engine::Behaviour {
 public:
  bool began = false;
  bool done = false;
  bool shallCount = false;
  int32_t power = 0;
  int32_t killed = 0;
  int32_t money = 0;
  float movespeed = 0;
  float countdown = 0;
  float animCalculationSpeed = 0;
  engine::Ref<engine::GameObject> beginButton, upgradeMenu;
  engine::Ref<engine::GameObject> bodyParent;
  engine::Ref<engine::GameObject> ex, ex2, ex3;
  engine::Ref<engine::GameObject> exCollider;
  engine::Ref<engine::Text> countText, killedText, instText, moneyText, powerLevelText, powerPriceText, speedLevelText,
      speedPriceText;
  engine::Controller animWalk, animRun, animIdle;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0};

  void start() override;
  void fixedUpdate() override;
  void update() override;
  void onTriggerStay(engine::GameObject& other) override;

  void begin();
  void upgradeSpeed();
  void upgradePower();
  void count();
  void finish();
  void restart();

 private:
  void setZoneScale();
  void writeRows();
  void blast();

  idle::FencePushBack fence{0.07f};
};

class bombIdleCivil : public engine::Behaviour {
 public:
  bool done = false;
  bool canGetTarget = true;
  bool idle = false;
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> splash;
  engine::Ref<engine::GameObject> bodyParent;
  engine::Ref<engine::GameObject> target, target2;
  engine::Ref<engine::GameObject> curTarget;
  engine::Controller animWalk, animRun;
  engine::Ref<engine::NavMeshAgent> agent;

  void start() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void resetTarget();
  // Caught by the blast: the figure goes, the splash stays, and the carrier counts a kill.
  void die();
  // Runs straight away from the carrier at `from`.
  void flee(engine::vec3 from);

 private:
  bombPlayer* carrier() const;
};

// Reloads the active scene 2 s after its creation.
class bombRestarter : public engine::Behaviour {
 public:
  void start() override;

  void restart();
};
