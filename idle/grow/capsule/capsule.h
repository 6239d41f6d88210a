#pragma once
// The capsule cutting machine: the player drives a machine over rows of growers, each raising
// a stack of capsules out of the ground. The machine's spinning knife cuts a stack into one
// chunk, by how high it has grown; the chunk flies into the machine's intake and adds its size
// to the material inside, which the machine turns into capsules, 4 units each. The sell zone
// adds what was cut since the last sale to the level's total and pays it out as money pieces
// that drop into the intake. Four upgrades; the level is won when the total reaches its target.
#include "idle/common/fence.h"
#include "idle/common/upgrade.h"
#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/joystick.h"
#include "platform/ui/widgets.h"

class capsulePlayer : public engine::Behaviour {
 public:
  bool canCut = true;
  bool done = false;
  engine::Template c, c2, c3, c4, c5, c6, c7;
  engine::Template cutPar;
  engine::Ref<engine::GameObject> spawnPoint;
  engine::Ref<engine::GameObject> cutStopper;
  engine::Ref<engine::GameObject> fullText;
  engine::Template moneyPrefab;
  engine::Template capsulePrefab;
  engine::Ref<engine::GameObject> upgradeMenu;
  engine::Ref<engine::GameObject> winButton, winPar;
  int capacity = 0;
  int collected = 0;
  int totalCollected = 0;
  int money = 0;
  int level = 0;
  int needed = 0;
  int totalFilled = 0;
  int moneyToSpawn = 0;
  float pushForce = 0;
  float knifeSpeed = 0;
  float growSpeed = 0;
  float movespeed = 0;
  engine::Ref<engine::Text> moneyText, needText;
  engine::Ref<engine::Text> growLevelText, growPriceText, knifeLevelText, knifePriceText, speedLevelText,
      speedPriceText, capacityLevelText, capacityPriceText;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0};
  engine::vec3 startPos{0};

  void awake() override;
  void start() override;
  void fixedUpdate() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;
  void onTriggerStay(engine::GameObject& other) override;
  void onTriggerExit(engine::GameObject& other) override;

  bool hasRoom() const { return collected < capacity; }

  void upgradeGrowSpeed();
  void upgradeKnifeSpeed();
  void upgradeMoveSpeed();
  void upgradeCapacity();
  void close();
  void disableCut();
  void enableCut();
  void spawnCapsule();
  void spawnMoney();
  void save();
  void goNext();

 private:
  void cut(engine::GameObject& wc);
  void pushBluff(engine::GameObject& bluff);
  void sell(engine::GameObject& zone);
  void writeRows();

  idle::FencePushBack fence{0.07f, idle::FencePushBack::When::contactPersists};
  idle::UpgradeStand stand;
};

// One growing stack; its child tagged "wc" is what the machine cuts.
class capsuleGrower : public engine::Behaviour {
 public:
  bool done = false;
  int totalCapsules = 0;
  int maxSpawn = 0;
  float yPos = 0;
  float growSpeed = 0.4f;
  engine::Ref<engine::GameObject> capsule;
  engine::Ref<engine::GameObject> player;

  void start() override;
  void update() override;

  void getSpeed();
  void grow();
  void getCut();
};

// A chunk cut off a stack, flying into the intake.
class capsuleCapsule : public engine::Behaviour {
 public:
  int size = 0;
  bool canFly = false;
  bool touched = false;
  engine::Ref<engine::GameObject> insider;
  engine::Ref<engine::GameObject> player;
  engine::Template par;

  void awake() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void setFly();
  void decrease();

 private:
  capsulePlayer* machine() const;
};

// A money piece dropped by a sale, flying into the intake.
class capsuleMoney : public engine::Behaviour {
 public:
  bool canFly = false;
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> insider;

  void awake() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void setFly();
  void decrease();
};

// A decorative gear on the machine.
class capsuleGear : public engine::Behaviour {
 public:
  bool leftRotate = false;

  void update() override;
};

// The marker on the cut stopper; it takes no part in the game.
class capsuleDontcut : public engine::Behaviour {
 public:
  bool canDisable = true;
  engine::Ref<engine::GameObject> knife;

  void start() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void enable();
  void disable();
};

// A test controller: a ball the joystick rolls about; "space" hands the camera to the knife.
class capsuleBall : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> knife;
  engine::Ref<engine::GameObject> cam;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0};
  engine::vec3 startPos{0};

  void fixedUpdate() override;
  void update() override;
};
