#pragma once
// The vacuum truck: the player drives a truck with a suction hose over a field strewn with
// coloured cubes and balls and with money. Objects inside the hose zones are pulled into the
// hose mouth; every three sucked objects of one colour and shape become one stacked cube (or
// ball) of that colour on the truck, every three money objects one money bill. The truck unloads
// its stack at pads: the sell pad counts sold cubes off the level's colour tasks, bridges are
// built with cubes of their colour, the house with orange cubes, upgrade pads raise the
// truck's hose, capacity and speed, and colour removers empty one colour from the truck for
// a while. A level is complete when its colour tasks are met or its house is finished.
#include <cstdint>
#include <string>
#include <vector>

#include "idle/common/carry.h"
#include "idle/common/fence.h"
#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/ui/joystick.h"
#include "platform/ui/widgets.h"

// Colour numbers: 0 green, 1 orange, 2 red, 3 blue. Shapes of sucked objects: 0 cube, 1 ball.
class suckPlayer : public engine::Behaviour {
 public:
  // --- the truck ---
  bool atSell = false, atBridge = false, atHouse = false, atUpgrade = false;
  bool atGreenRemover = false, atBlueRemover = false;
  int32_t objCount = 0;
  int32_t capacity = 1000;
  int32_t tempGreen = 0, tempOrange = 0, tempRed = 0, tempBlue = 0;
  int32_t tempGreenBall = 0, tempOrangeBall = 0, tempRedBall = 0, tempBlueBall = 0;
  int32_t tempMoney = 0;
  int32_t capacityLevel = 0, hoseLevel = 0, speedLevel = 0;
  int32_t prefabCount = 0;
  int32_t stackRow = 0;
  float suckPower = 0;
  float moveSpeed = 0;
  engine::Ref<engine::GameObject> c1, c2, c3, c4;
  engine::Template cubePrefab, ballPrefab, moneyPrefab;
  engine::Ref<engine::GameObject> windPar, windPar2, windPar3;
  engine::Ref<engine::GameObject> hose2, hose3, hose4;
  engine::Ref<engine::GameObject> triggerP, triggerP2, triggerP3, triggerP4;
  engine::Ref<engine::GameObject> fullText;
  engine::Template plusPar, minusPar;
  engine::Template upgradePar;
  engine::Ref<engine::GameObject> upgradeFrame;
  engine::Ref<engine::GameObject> curBridge;
  engine::Ref<engine::GameObject> curUpgrade, curHouse;
  engine::MaterialRef green, orange, red, blue;
  engine::Ref<engine::Text> speedPriceText, speedLevelText, capacityPriceText, capacityLevelText, hosePriceText,
      hoseLevelText;
  engine::Ref<engine::Text> greenText, orangeText, redText, blueText;
  engine::Ref<engine::Text> upgradedText;
  engine::Ref<engine::GameObject> spawnPos;
  std::vector<engine::Ref<engine::GameObject>> greens, oranges, reds, blues, moneys;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0};

  // --- the level ---
  bool done = false;
  int32_t level = 0;
  int32_t greenTask = 0, orangeTask = 0, redTask = 0, blueTask = 0;
  int32_t tutComplete = 0;
  int32_t parentActivated = 0;
  engine::Ref<engine::GameObject> levelCompleteCanvas, finishPar;
  engine::Ref<engine::GameObject> greenTaskImage, orangeTaskImage, redTaskImage, blueTaskImage;
  engine::Ref<engine::GameObject> tutObj, tutObj2;
  engine::Ref<engine::GameObject> orangeParent, redParent, blueParent;
  engine::Ref<engine::GameObject> activateParent, activateParent2, activateParent3;
  engine::Ref<engine::Text> greenTaskText, orangeTaskText, redTaskText, blueTaskText;

  void start() override;
  void fixedUpdate() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;
  void onTriggerStay(engine::GameObject& other) override;
  void onTriggerExit(engine::GameObject& other) override;

  // Called by the upgrade pads when their price is paid.
  void upgradeCapacity();
  void upgradeSpeed();
  void upgradeHose();
  // The level is complete: by the task check, and by the house at its last cube.
  void finished();
  // Once a level is finished, what it stores belongs to the next one: the periodic writers
  // of the tasks, the house and the bridges stop.
  bool levelOver() const { return over_; }

  // Timed calls.
  void remove();
  void disableUpgraded();
  void disableColorRemove();
  void checkCount();
  void goNext();
  void activateParents();
  void disableTut();

  // What one call of `increase` makes.
  enum class Item { greenCube, orangeCube, redCube, blueCube, money, greenBall, orangeBall, redBall, blueBall };

 private:
  void increase(Item item);
  void makeBill();
  void removeGreen();
  void removeOrange();
  void removeRed();
  void removeBlue();
  void give(std::vector<engine::Ref<engine::GameObject>>& kind);
  void startUnloading();
  bool anyPadWants() const;
  void stackColour(int32_t& cubes, int32_t& balls, Item cube, Item ball);
  void setUpLevel();
  void showTasks();
  void showLabels();
  void upgraded(const char* message);
  void reachPad(engine::GameObject& other);
  void leavePad(engine::GameObject& other);

  idle::FencePushBack fence{0.07f, idle::FencePushBack::When::contactPersists};
  idle::ItemStack stack{0};
  bool over_ = false;
};

// A suckable coloured cube or ball.
class suckObject : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> suckTrigger;
  engine::MaterialRef green, blue, orange, red;
  int32_t suckCollider = 0;
  int32_t matColor = 0;
  int32_t shape = 0;
  int32_t level = 0;

  void awake() override;
  void start() override;
  void update() override;
  void onTriggerStay(engine::GameObject& other) override;
  void onTriggerExit(engine::GameObject& other) override;
};

// A suckable money object.
class suckMoney : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> suckTrigger;
  int32_t suckCollider = 0;

  void start() override;
  void update() override;
  void onTriggerStay(engine::GameObject& other) override;
  void onTriggerExit(engine::GameObject& other) override;
};

// A bridge built by paying cubes of its colour; its blockers go when it is complete.
class suckBridge : public engine::Behaviour {
 public:
  engine::Ref<engine::TextMesh> costText;
  int32_t cost = 0;
  int32_t color = 0;
  int32_t type = 0;
  engine::Ref<engine::GameObject> objIcon;
  engine::Ref<engine::GameObject> finishedBridge;
  engine::Template par;
  engine::Ref<engine::GameObject> player;
  std::vector<engine::Ref<engine::GameObject>> colliders;
  std::string green, orange, red, blue;
  bool done = false;

  void start() override;
  void update() override;
  void check();
};

// A house built cube by cube from orange cubes.
class suckHouse : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> cubes;
  engine::Ref<engine::GameObject> dottedLine;
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> drawParent;
  int32_t row = 0;
  int32_t cubesRemaining = 0;
  int32_t drawRemaining = 0;
  int32_t totalCubes = 0;
  int32_t color = 0;
  engine::MaterialRef green, orange, red;
  engine::Ref<engine::TextMesh> remainingText;
  bool done = false;

  void start() override;
  void update() override;
  void buildStart();
  void build();
  void finish();
  void save();

  // Where the house is complete: all its cubes built, or every cube of the scene when it has fewer.
  int32_t lastRow() const;

 private:
  void placeCube(bool recolour);
};

// An upgrade pad: 0 hose, 1 capacity, 2 speed.
class suckUpgrade : public engine::Behaviour {
 public:
  int32_t type = 0;
  int32_t remaining = 0;
  int32_t level = 0;
  int32_t gamelevel = 0;
  engine::Ref<engine::TextMesh> levelText, costText;
  float speed = 0;
  bool done = false;
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> image;

  void start() override;
  void update() override;
  void save();

 private:
  void show(int cap);
};

// A mover for hose trials: it walks by the joystick and plays every scene holding it at
// level 150.
class suckHosetest : public engine::Behaviour {
 public:
  float moveSpeed = 8;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0};

  void awake() override;
  void fixedUpdate() override;
};

class suckSpawner : public engine::Behaviour {};
