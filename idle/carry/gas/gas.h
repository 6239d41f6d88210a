#pragma once
// The gas station: a production tank drops fuel cans of three kinds (gas, LPG, diesel); vehicles
// drive in along three lanes, stop at the pumps and show how many cans they need. The walker
// carries up to four cans, hands them to the vehicles of the matching kind, and spends the
// coins the served vehicles drop on two pump pads and on the tank's upgrade pad. Money is a
// real number here.
#include <cstdint>
#include <vector>

#include "idle/common/fence.h"
#include "idle/common/money.h"
#include "idle/common/pickup.h"
#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/ui/joystick.h"
#include "platform/ui/widgets.h"

// The kinds of fuel, in the order the walker packs its carried cans.
enum class Fuel { gas = 0, lpg = 1, diesel = 2 };

class playerGas : public engine::Behaviour {
 public:
  float money = 0;
  int32_t totalCount = 0;
  int32_t gasCount = 0, lpgCount = 0, dieselCount = 0;
  int32_t pumpCount = 0;
  engine::Ref<engine::GameObject> curBuyPump;
  engine::Ref<engine::GameObject> objGas, objGas2, objGas3, objGas4;
  engine::Ref<engine::GameObject> objLpg, objLpg2, objLpg3, objLpg4;
  engine::Ref<engine::GameObject> objDiesel, objDiesel2, objDiesel3, objDiesel4;
  engine::Ref<engine::GameObject> pump, pump2;
  engine::Ref<engine::GameObject> pumpBuy, pumpBuy2;
  engine::Ref<engine::GameObject> gasTank;
  float moveSpeed = 0;
  engine::vec3 desiredPos{0};
  engine::Ref<engine::Text> moneyText;
  engine::Controller animWalk, animIdle;
  engine::Ref<engine::Joystick> joystick;

  void start() override;
  void fixedUpdate() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;
  void onTriggerExit(engine::GameObject& other) override;

  void relocate();
  void dumpGas();
  void dumpLpg();
  void dumpDiesel();
  void buyPump();
  void upgradeProduction();
  void savePrefs();

  // The count and the four slot objects of one kind.
  int32_t& countOf(Fuel kind);
  engine::Ref<engine::GameObject>& slotOf(Fuel kind, int slot);  // slot 1 to 4

 private:
  void takeGas(engine::GameObject& can);
  void takeLpg(engine::GameObject& can);
  void takeDiesel(engine::GameObject& can);
  void serveGasCar(engine::GameObject& vehicle);
  void serveLpgCar(engine::GameObject& vehicle);
  void serveBus(engine::GameObject& vehicle);
  void reachPumpPad(engine::GameObject& pad);
  void reachUpgrade(engine::GameObject& pad);
  void reachTrash(engine::GameObject& bin);
  void leavePumpPad(engine::GameObject& pad);
  void leaveUpgrade(engine::GameObject& pad);
  void pickUp(Fuel kind, engine::GameObject& can);
  void handOver(Fuel kind, engine::GameObject& vehicle);
  void dump(Fuel kind);

  idle::FencePushBack fence{0.1f, idle::FencePushBack::When::contactBegins};
  idle::PeriodicSave saving{1, 1};
  engine::Ref<engine::Animator> animator;
};

// A pay-in pad that opens the next pump.
class gasBuyPump : public engine::Behaviour {
 public:
  int32_t row = 0;
  int32_t needed = 0;
  bool done = false;
  int32_t pumpCount = 0;
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::TextMesh> text;

  void start() override;
  void update() override;

  void getCount();
};

// The production tank and its upgrade pad.
class gasProduction : public engine::Behaviour {
 public:
  int32_t productionUpgrade = 0;
  int32_t upgradeLevelDraw = 0;
  int32_t needed = 0;
  bool done = false;
  int32_t r = 0;
  float time = 0;
  std::vector<engine::Ref<engine::GameObject>> gas, lpg, diesel;
  engine::Template gasToSpawn, lpgToSpawn, dieselToSpawn;
  engine::Ref<engine::TextMesh> priceText, levelText;
  engine::Ref<engine::GameObject> buyCircle, infoTextObj;

  void start() override;
  void update() override;

  void spawn();
  void checkCount();
  void checkUpgrade();

  // The cans of a kind lying in the scene.
  int lying(Fuel kind) const;
};

// A fuel can.
class gasObj : public engine::Behaviour {
 public:
  int32_t type = 0;  // 0 gas, 1 LPG, 2 diesel
  engine::MaterialRef gas, lpg, diesel;

  void start() override;
};

// Sends one vehicle at a time along its lane.
class gasSpawner : public engine::Behaviour {
 public:
  int32_t row = 0;
  engine::Template carGas, carLpg, bus, truck;
  engine::Ref<engine::GameObject> spawnedObj;
  float r = 0;
  int32_t r2 = 0;

  void start() override;
  void update() override;

  void spawn();
  void checkObj();
};

class gasVehicle : public engine::Behaviour {
 public:
  int32_t fuelNeed = 0;
  int32_t addedFuel = 0;
  int32_t currentNeed = 0;
  bool inStation = false;
  bool canMove = true;
  bool done = false;
  bool truck = false;
  int32_t productionUpgrade = 0;
  engine::Ref<engine::GameObject> tank;
  engine::Ref<engine::TextMesh> text;
  engine::Template coin;
  engine::Ref<engine::GameObject> par;

  void start() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void checkNeed();
  // What the vehicle still needs, counted now.
  int32_t need() const { return fuelNeed - addedFuel; }
};

// A coin a served vehicle drops: it flies to the walker when near and pays 2.
class gasCoin : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> player;
  float flySpeed = 10;

  void start() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;
};
