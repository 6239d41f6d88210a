#pragma once
// The cable car: cabins run by themselves along a cable route, board the passengers queueing
// at the station, drop them at the far end and earn money for each. The player only presses
// buttons: four upgrade ladders (capacity, speed, income, VIP chance), a tap that speeds the
// cabins up a little, and, once the area's ladders are maxed and 500 is saved, the next area,
// where upgrades and money start over. There is no fail and no win panel.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/ui/widgets.h"

// The economy and interface hub.
class ropewayPlayer : public engine::Behaviour {
 public:
  int32_t capacity = 1;
  int32_t income = 1;
  int32_t vipProbability = 0;
  int32_t level = 1;
  int32_t nextlevel = 0;
  int32_t tapTextShown = 0;
  float speed = 1.5f;
  float speedup = 0;
  float totalSpeed = 0;
  float money = 15;
  float nextLevelMoney = 0;
  engine::Ref<engine::GameObject> ropeway, ropeway2;
  engine::Ref<engine::GameObject> soloR2, soloR3, soloR4, soloR5, soloR6;
  engine::Ref<engine::GameObject> capacityButton, incomeButton, speedButton, vipButton, nextlevelButton;
  engine::Ref<engine::GameObject> finishPar;
  engine::Ref<engine::GameObject> curseObj;
  engine::Ref<engine::GameObject> speedUpText;
  engine::Ref<engine::Text> moneyText;
  engine::Ref<engine::Text> capacityPriceText, capacityLevelText, speedPriceText, speedLevelText, incomePriceText,
      incomeLevelText, vipPriceText, vipLevelText;
  engine::Ref<engine::Text> nextlevelInfoText, nextlevelPriceText;
  engine::Ref<engine::Slider> slider;

  void start() override;
  void update() override;

  void upgradeRopeway();
  void upgradeSpeed();
  void upgradeIncome();
  void upgradeVip();
  void speedUp();
  void buyNext();
  void checkRewardedSpeed();
  void rewardSpeed();
  void openSettings();
  void rewardedSpeedExpire();

  void save();
  void displaySpeedUpText();
  void goNext();

  // How many ladders must be at their top before the next area can be bought, in this scene.
  int laddersToMax() const;
  bool nextAreaOpen() const;
  // The money text: the balance rounded to tenths, halves to the even neighbour.
  static std::string moneyLabel(float money);
  // The scene of the area after `completed`.
  static const char* sceneAfter(int completed);

 private:
  void setRopeways();
  void applyCapacityRow(int level);
  void writeLabels();
};

// What the two kinds of cabin share: travel along the waypoints, boarding, the drop chain
// and the pay. `seats` and `waypoints` hold the kind's own fields in order.
class ropewayCabin : public engine::Behaviour {
 public:
  bool took = false;
  bool active = false;
  int32_t targetIndex = 0;
  int32_t capacity = 1;
  int32_t customersToDrop = 0;
  int32_t vipCount = 0;
  int32_t vipIncome = 0;
  // Passengers who boarded at the last stop: at most the capacity, and no more than waited.
  int32_t boarded = 0;
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> customerSpawner;
  engine::Template droppedCustomer, droppedVip;
  engine::Template dollarPar, goldPar;
  engine::Ref<engine::GameObject> dropPoint, dropPoint2, dropPoint3;
  engine::Ref<engine::GameObject> holder;

  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;

  // Brought into service by the hub: its body shows and it takes passengers.
  void enterService();
  void showSeats(int n);
  // The drop chain: one passenger at a drop point each interval, paid on leaving.
  void dropCustomer();

 protected:
  virtual int waypointCount() const = 0;
  virtual engine::Ref<engine::GameObject> waypoint(int i) const = 0;
  // The most the kind boards at once; a capacity above it boards no one.
  virtual int maxSeats() const = 0;
  virtual engine::Ref<engine::GameObject> regular(int seat) const = 0;
  virtual engine::Ref<engine::GameObject> vip(int seat) const = 0;
  virtual engine::Ref<engine::GameObject> seatModel(int seat) const = 0;
  virtual float dropInterval() const = 0;

 private:
  void board();
  void dropOff();
};

// A three-seat cabin of a line route with four waypoints.
class ropewayCart : public ropewayCabin {
 public:
  engine::Ref<engine::GameObject> c, c2, c3;
  engine::Ref<engine::GameObject> v, v2, v3;
  engine::Ref<engine::GameObject> seat, seat2, seat3;
  engine::Ref<engine::GameObject> p, p2, p3, p4;

 protected:
  int waypointCount() const override { return 4; }
  engine::Ref<engine::GameObject> waypoint(int i) const override;
  int maxSeats() const override { return 3; }
  engine::Ref<engine::GameObject> regular(int seat) const override;
  engine::Ref<engine::GameObject> vip(int seat) const override;
  engine::Ref<engine::GameObject> seatModel(int seat) const override;
  float dropInterval() const override { return 0.2f; }
};

// A single-seat cabin of a circle route with twenty-eight waypoints.
class ropewayCartCircle : public ropewayCabin {
 public:
  static constexpr int kWaypoints = 28;

  engine::Ref<engine::GameObject> c, v, seat;
  // p, p2 ... p28.
  engine::Ref<engine::GameObject> p[kWaypoints];

 protected:
  int waypointCount() const override { return kWaypoints; }
  engine::Ref<engine::GameObject> waypoint(int i) const override { return p[i]; }
  int maxSeats() const override { return 1; }
  engine::Ref<engine::GameObject> regular(int) const override { return c; }
  engine::Ref<engine::GameObject> vip(int) const override { return v; }
  engine::Ref<engine::GameObject> seatModel(int) const override { return seat; }
  float dropInterval() const override { return 0.25f; }
};

// A queueing passenger.
class ropewayCustomer : public engine::Behaviour {
 public:
  bool pointCollided = false;
  int32_t type = 1;
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<engine::GameObject> point;
  engine::Controller animWalk, animIdle;
  // The passenger it waits behind; once that one is gone (boarded) it walks on.
  engine::Ref<engine::GameObject> blocker;

  void start() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;
  void onTriggerExit(engine::GameObject& other) override;

 private:
  void walkOn();
  void animate(const engine::Controller& c);
};

// The station queue.
class ropewayCustomerSpawn : public engine::Behaviour {
 public:
  int32_t destroyCount = 0;
  int32_t preSpawnCount = 0;
  std::vector<engine::Ref<engine::GameObject>> customers;
  engine::Ref<engine::GameObject> player;
  engine::Template customerPrefab, vipPrefab;
  engine::vec3 pos{0}, pos2{0}, pos3{0};
  engine::vec3 startPos{0}, startPos2{0}, startPos3{0};
  // Passengers at the front that cabins have taken and the boarding chain has not yet
  // removed; a cabin boards only from those behind them.
  int32_t claimed = 0;

  void start() override;

  void spawnStart();
  void spawn();
  void remove();
  void destroyCustomer();

  // A cabin with `seats` free takes as many of the waiting passengers as it can: they are
  // claimed for it at once and leave the queue one by one. Returns how many, and their VIPs.
  struct Boarding {
    int count = 0;
    int vips = 0;
  };
  Boarding board(int seats);
};

// A passenger left at the drop-off, walking away.
class ropewayDroppedCustomer : public engine::Behaviour {
 public:
  bool walkOver = false;
  engine::Ref<engine::GameObject> airportFlyObj;

  void start() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void die();
};

// A car or a tram passing by.
class ropewayBackgroundVehicle : public engine::Behaviour {
 public:
  int32_t type = 0;
  int32_t direction = 0;

  void start() override;
  void update() override;

  void die();
};

class ropewayVehicleSpawner : public engine::Behaviour {
 public:
  engine::Template car2, tram;
  engine::vec3 carPosRight{0}, carPosLeft{0}, tramPos{0};

  void start() override;

  void spawnTram();
  void spawnCar();
};
