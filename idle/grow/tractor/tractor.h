#pragma once
// The tractor harvest idle: a tractor walked by the joystick carries a spinning blade that cuts
// the diamond crystals of the field into flying pieces, and a rotor released by a button that
// throws the plants. Pieces fly onto the tractor's stacks, two dollar pieces making a dollar
// and three diamond pieces a diamond; the sell zone drains the stacks into money and the
// upgrade stand sells blade and capacity levels. An empty field with nothing left to sell wins.
#include <cstdint>
#include <vector>

#include "idle/common/fence.h"
#include "idle/grow/common/harvest.h"
#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/joystick.h"
#include "platform/ui/widgets.h"

class playerTractor : public engine::Behaviour {
 public:
  bool done = false;
  int32_t capacityLevel = 1;
  int32_t dollarCapacity = 100;
  int32_t diamondCapacity = 2;
  int32_t collected = 0;
  int32_t tempCollected = 0;
  int32_t diamondCount = 0;
  int32_t tempDiamond = 0;
  int32_t bladeLevel = 1;
  int32_t level = 1;
  int32_t money = 0;
  engine::Ref<engine::GameObject> lastDollar;
  engine::Ref<engine::GameObject> upgradeMenu;
  engine::Ref<engine::GameObject> winObj, winPar;
  engine::Ref<engine::GameObject> fullObj;
  engine::Ref<engine::GameObject> b, b2, b3, b4, b5, b6, b7, b8, b9, b10, b11, b12;
  std::vector<engine::Ref<engine::GameObject>> dollars;
  std::vector<engine::Ref<engine::GameObject>> diamonds;
  std::vector<engine::GameObject*> plants;
  engine::Ref<engine::Text> fullText;
  engine::Ref<engine::Text> moneyText;
  engine::Ref<engine::Text> bladeLevelText, bladePriceText;
  engine::Ref<engine::Text> capacityLevelText, capacityPriceText;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0};

  void start() override;
  void fixedUpdate() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;
  void onTriggerStay(engine::GameObject& other) override;
  void onTriggerExit(engine::GameObject& other) override;

  void upgradeBlade();
  void upgradeCapacity();
  void close();
  void checkBale();
  void checkDiamonds();
  void save();
  void sellDollars();
  void sellDiamonds();
  void goNext();

  bool dollarRoom() const { return collected < dollarCapacity; }
  bool diamondRoom() const { return diamondCount < diamondCapacity; }

 private:
  void setBlade();
  void writeRows();
  grow::PieceStack dollarStack() { return {2, &dollars}; }
  grow::PieceStack diamondStack() { return {3, &diamonds}; }

  idle::FencePushBack fence{0.08f};
};

// The working blade: it turns while both stacks have room.
class harvestBlade : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::GameObject> player;
  bool canRotate = false;

  void start() override;
  void update() override;

  void check();
};

// Keeps the blade assembly's world orientation while the tractor turns.
class harvestBladeParent : public engine::Behaviour {
 public:
  engine::quat rotation{1, 0, 0, 0};

  void start() override;
  void lateUpdate() override;
};

// A rotor released by a button, whose speed runs down from 500 degrees per second.
class releaseToCut : public engine::Behaviour {
 public:
  bool canCut = false;
  float speed = 0;
  engine::Ref<engine::GameObject> target;

  void update() override;

  void setCut();
  void decreaseSpeed();
};

// A diamond crystal of the field.
class moneyharvestDiamond : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> player;
  engine::Template moneyPrefab;

  void start() override;
  void onTriggerEnter(engine::GameObject& other) override;
};

// A diamond piece flying to the stack.
class moneyHarvestedDiamond : public engine::Behaviour {
 public:
  bool canFly = false;
  engine::Ref<engine::GameObject> player;

  void start() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void setFly();
};

// A dollar piece flying to the stack.
class tractorMoney : public engine::Behaviour {
 public:
  bool canFly = false;
  engine::Ref<engine::GameObject> player;

  void start() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void setFly();
};

// A plant that the released rotor throws; it counts as a dollar piece when collected.
class moneyharvestPlant : public engine::Behaviour {
 public:
  bool canFly = false;
  int32_t decreaseCount = 0;
  engine::Ref<engine::GameObject> cutter;
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::Rigidbody> rb;

  void start() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void decrease();
  void setFly();
};
