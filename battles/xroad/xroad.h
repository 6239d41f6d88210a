#pragma once
// The crossroads battle: the player's army stands before a road with two forks. At each fork a
// selector shows the left and the right option in turn and the pick button freezes the one on
// show; the army walks through the multiplier gates of the picked options, which copy the units
// that pass them. After the last fork the navigation mesh of the field is built, the camera runs
// back and the fight button shows; the fight sets the army on the enemy's, which strikes back
// 9.25 s later. A side with no unit left loses.
#include <initializer_list>
#include <limits>
#include <vector>

#include "battles/crowd/crowd_unit.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/ui/ui.h"

// The game controller.
class playerxRoad : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> cam1;
  engine::Ref<engine::GameObject> pickButton, fightButton;
  engine::Ref<engine::GameObject> firstLeft, firstRight;
  engine::Ref<engine::GameObject> secondRightRight, secondRightLeft, secondLeftLeft, secondLeftRight;
  engine::Ref<engine::GameObject> winButton, failButton, winPar;
  int level = 0;
  int stage = 1;
  int finalStage = 3;
  int decision1 = 0;
  bool pickLeft = true;
  bool canFight = false;
  bool fightBegan = false;
  bool enemyCanAttack = false;
  bool done = false;
  // Objects whose (switched off) navigation surfaces make the field's mesh when the fight is
  // prepared.
  std::vector<engine::Ref<engine::GameObject>> surfaces;
  engine::Ref<engine::GameObject> enemy, our;
  engine::Ref<engine::Text> levelText;
  float firstTime = 0, secondTime = 0;

  // Where the army walks before the fight: each pick sends it through the lane of the option
  // picked and on to the next stop. The army keeps its shape, as one squad.
  struct Leg {
    float x;
    float z;
  };
  struct Route {
    engine::Ref<engine::GameObject> option;
    std::vector<Leg> legs;
  };
  std::vector<Route> routes;
  engine::vec3 squadAt{0};

  void start() override;
  void update() override;
  void fixedUpdate() override;

  void pickObj();
  void fight();
  void next();
  void restart();
  void moveCam();
  void reverseCam();
  void selectPick();
  void pickFirst();
  void pickSecond();
  void checkMinion();
  void setFightButton();
  void letEnemyAttack();

  bool marching() const { return march_ < legs_.size(); }

 private:
  void marchThrough(std::initializer_list<engine::Ref<engine::GameObject>> options);
  std::vector<Leg> legs_;
  size_t march_ = 0;
  bool checkedInFight_ = false;
};

// The travelling camera: moves on along its forward axis (world +z) to the stop of the stage
// the player has reached, and back to its start for the fight's preparation.
class xroadCamera : public engine::Behaviour {
 public:
  bool canGo = false;
  bool goBack = false;
  int target = 0;
  float zPos = 0, zPos2 = 0, zPos3 = 0;
  engine::Ref<engine::GameObject> player;

  void start() override;
  void fixedUpdate() override;
  void getTarget();
};

// A unit of the player's army; a crowd unit from the fight on. Before it, it walks with the
// squad.
class xroadMinion : public engine::Behaviour {
 public:
  bool began = false;
  bool canMultiply = false;
  bool dead = false;
  bool collided = false;
  engine::Controller animWalk;
  engine::Controller animPunch;
  engine::Template destroyPar;
  crowd::Targets targets;
  engine::Ref<engine::GameObject> closest;
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> oneEnemy;
  float hp = crowd::kStartHp;
  engine::Ref<engine::NavMeshAgent> agent;
  engine::vec3 pos{0, 0, 0};
  float distance = std::numeric_limits<float>::infinity();

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void onTriggerEnter(engine::GameObject& other) override;
  void onTriggerStay(engine::GameObject& other) override;
  void onTriggerExit(engine::GameObject& other) override;

  void resetMultiply();
  void checkTarget();
  void getTarget();
  void begin();
  void move();
  void kill();

  static const crowd::UnitRules& rules();

 private:
  engine::vec3 offset_{0};  // from the squad's point
  bool walking_ = false;
};

// A unit of the enemy's army: it stands until the enemy may attack.
class xroadEnemy : public engine::Behaviour {
 public:
  bool dead = false;
  bool collided = false;
  bool beganFight = false;
  engine::Controller animWalk;
  engine::Controller animPunch;
  crowd::Targets targets;
  engine::Ref<engine::GameObject> closest;
  engine::Ref<engine::GameObject> oneEnemy;
  engine::Ref<engine::GameObject> player;
  engine::Template destroyPar;
  float distance = std::numeric_limits<float>::infinity();
  float hp = crowd::kStartHp;
  engine::vec3 pos{0, 0, 0};
  engine::Ref<engine::NavMeshAgent> agent;

  void start() override;
  void update() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void onTriggerEnter(engine::GameObject& other) override;
  void onTriggerStay(engine::GameObject& other) override;
  void onTriggerExit(engine::GameObject& other) override;

  void checkTarget();
  void getTarget();
  void begin();
  void move();
  void kill();

  static const crowd::UnitRules& rules();
};

// A multiplier gate: copies a multipliable unit of the player's that enters it.
class xroadMultiplier : public engine::Behaviour {
 public:
  engine::Template minion;
  int type = 2;

  void onTriggerEnter(engine::GameObject& other) override;
};

// Where a gate of this type puts its copies, from the gate, in order (x, z); none for other
// types.
std::vector<engine::vec2> copyOffsets(int type);
