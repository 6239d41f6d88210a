#pragma once
// The slap arena: the player and a few bots share a fenced arena where meat keeps appearing.
// Eating meat raises a fighter's level by one; slapping a weaker fighter adds the loser's level
// to the winner's and removes the loser. Bodies grow with the level and a label shows it. The
// player runs all the time and steers with the joystick; touching a stronger bot loses. Bots go
// for meat or weaker fighters, flee from stronger ones close by, and are knocked out when they
// run into a stronger player. The player wins when no bot is left in the fight.
#include <cstdint>
#include <vector>

#include "idle/common/fence.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/ui/joystick.h"
#include "platform/ui/widgets.h"

// What every fighter shows the bots: whether it is out and its level, written by its owner
// every frame.
class slapBoth : public engine::Behaviour {
 public:
  bool done = false;
  int32_t level = 0;
};

class slapPlayer : public engine::Behaviour {
 public:
  bool began = false;
  bool done = false;
  int32_t level = 1;
  int32_t playerLevel = 1;
  engine::Ref<engine::TextMesh> playerLevelText;
  engine::Ref<engine::GameObject> startButton;
  engine::Ref<engine::GameObject> winButton, winPar, failButton;
  engine::Ref<engine::GameObject> c, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0};

  void start() override;
  void fixedUpdate() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;
  void onTriggerStay(engine::GameObject& other) override;

  void begin();
  void checkKO();
  void checkLevel();
  void deactiveAll();
  void repositionLeft();
  void repositionRight();
  void repositionUp();
  void repositionDown();
  void next();
  void restart();

 private:
  void meet(engine::GameObject& bot);
  idle::FencePushBack fence{0.07f};
};

class slapOpponent : public engine::Behaviour {
 public:
  bool isPunching = false;
  bool canPunch = true;
  bool shallGoDown = false;
  bool isVoid = false;
  bool isFleeing = false;
  bool outForMeat = false;
  bool done = false;
  bool ko = false;
  int32_t level = 0;
  int32_t minimumLevel = 0;
  int32_t targetID = 99;
  engine::Ref<engine::TextMesh> levelText;
  std::vector<engine::Ref<engine::GameObject>> opponents;
  std::vector<engine::GameObject*> meats;
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::GameObject> curMeat;
  engine::Ref<engine::GameObject> op, op2, op3, op4;
  engine::Ref<engine::GameObject> puppet, puppet2, puppet3, puppet4;
  engine::Ref<engine::GameObject> objToFlee;
  engine::Ref<engine::GameObject> c, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11;
  float voidTime = 0;
  engine::Ref<engine::NavMeshAgent> agent;
  float distF2 = 0;

  void start() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void decideGet();
  void getMeat();
  void getOpponent();
  void cancelFollow();
  void checkFlee();
  void beSetToDown();
  void startDown();
  void stopDown();
  void resetPunch();
  void checkLevel();
  void deactiveAll();

  // The fighter at `index` of the chase priority order (0 to 3), when it may be chased: active,
  // not out and weaker than this bot.
  engine::GameObject* chaseable(int index) const;

 private:
  bool goForMeat();
  bool goForFighter();
  void agentOn();
  void meetBot(engine::GameObject& other);
  void meetPlayer(engine::GameObject& other);
};

class slapMeatspawner : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> spawnPoints;
  engine::Template meat;
  int32_t preSpawnCount = 10;

  void awake() override;
  void start() override;

  void preSpawn();
  void spawn();
};

// A fighter's floating label: it follows the fighter without turning with it.
class slap3Dtext : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> parent;

  void awake() override;
  void start() override;
  void update() override;
  void lateUpdate() override;

 private:
  engine::quat rotation_{1, 0, 0, 0};
};
