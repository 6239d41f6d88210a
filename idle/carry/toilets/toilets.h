#pragma once
// The public toilets: customers arrive on their own, walk to a free toilet that is not too
// dirty, sit on it for a while (which makes it dirtier), walk to a pay point and wait there. A
// payment sweep sends the waiting customers out and drops three coins of 10 for each. The
// attendant carries detergent bottles from the dispenser to clean the toilets, runs the sweep
// at the pay zone until a cashier is hired, pays the pads that open toilets 2 to 6 and buys a
// cashier, a faster dispenser, a worker and worker speed. The hired worker cleans on its own.
#include <cstdint>

#include "idle/common/fence.h"
#include "idle/common/money.h"
#include "idle/common/pickup.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/ui/joystick.h"
#include "platform/ui/widgets.h"

class toiletCustomer;

class toiletClo : public engine::Behaviour {
 public:
  bool full = false;
  int32_t dirt = 0;  // 0 clean, 4 too dirty to be used
  int32_t row = 0;   // 1 to 6
  engine::Ref<engine::GameObject> dirtSp, dirtSp2, dirtSp3, dirtSp4, dirtSp5;
  engine::Ref<engine::GameObject> gleamPar;

  void start() override;
  void update() override;

  void checkDirt();
  void saveDirt();
  void disablePar();
};

class toiletPoint : public engine::Behaviour {
 public:
  bool full = false;
  engine::Ref<engine::GameObject> curCustomer;

  void onTriggerEnter(engine::GameObject& other) override;
  void onTriggerExit(engine::GameObject& other) override;

  // A customer chose this point: it stays full for that customer until a sweep pays it, so no
  // other customer is sent here while it walks over.
  void reserve(engine::GameObject& customer);
  bool reservedFor(const engine::GameObject& customer) const { return reservedBy.get() == &customer; }
  // Whether the customer it was kept for is still on its way.
  bool awaited() const;

 private:
  engine::Ref<engine::GameObject> reservedBy;
};

class toiletCustomer : public engine::Behaviour {
 public:
  bool atClo = false;
  bool doneClo = false;
  bool paid = false;
  engine::Ref<engine::GameObject> curWc;
  engine::Ref<engine::GameObject> curPoint;
  engine::Ref<engine::GameObject> wc, wc2, wc3, wc4, wc5, wc6;
  engine::Ref<engine::GameObject> point, point2, point3, point4, wander, destroyer, spawner;
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Controller animWalk, animIdle, animSit;

  void start() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void begin();
  void beginCheck();
  void atWander();
  void getToilets();
  void getUp();
  void goPay();
  void goDestroy();

 private:
  void sitDown(engine::GameObject& toilet);
  void stopAtPoint(engine::GameObject& payPoint);
  void leave();
  void walkTo(const engine::Ref<engine::GameObject>& place);
  void animate(const engine::Controller& controller);
  bool retrying = false;
  bool gone = false;
};

class toiletCustomerSpawn : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> player;
  engine::Template customer;
  int32_t totalCustomer = 0;

  void start() override;

  void spawn();
};

// Runs a payment sweep every 1.25 s once it is hired.
class toiletCashier : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> point, point2, point3, point4;
  engine::Template coin;
  engine::Ref<engine::GameObject> sellPar;

  void start() override;

  void checkPayment();
  void disableSellPar();
};

// A coin of a payment, worth 10: a fly-in pickup toward the cashier or the attendant.
class toiletCoin : public engine::Behaviour {
 public:
  bool canFly = false;
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> cashierObj;
  int32_t cashier = 0;

  void start() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void setFly();

 private:
  idle::FlyIn fly{0.5f, 7.5f, 8, "Player"};
};

// A pay-in pad that opens toilet `row`.
class toiletUnlock : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> player;
  int32_t row = 0;  // 2 to 6
  int32_t needed = 0;
  bool done = false;
  engine::Ref<engine::TextMesh> priceText;

  void start() override;
  void update() override;

  void saveNeeded();
};

class toiletPlayer : public engine::Behaviour {
 public:
  int32_t money = 0;
  int32_t detCount = 0;  // 0 to 4
  int32_t cashier = 0;
  int32_t workerCount = 0;
  float detSpawnSpeed = 0.22f;
  float workerSpeed = 0.75f;
  int32_t toilet2 = 0, toilet3 = 0, toilet4 = 0, toilet5 = 0, toilet6 = 0;
  int32_t totalToilet = 1;
  int32_t tutorialDone = 0;
  engine::Ref<engine::GameObject> curUnlock;
  float moveSpeed = 0;
  engine::vec3 desiredPos{0};
  engine::Ref<engine::GameObject> detObj, detObj2, detObj3, detObj4;
  engine::Ref<engine::GameObject> clo2, clo3, clo4, clo5, clo6;
  engine::Ref<engine::GameObject> unlock2, unlock3, unlock4, unlock5, unlock6;
  engine::Ref<engine::GameObject> point, point2, point3, point4;
  engine::Template coin;
  engine::Ref<engine::GameObject> sellPar;
  engine::Ref<engine::GameObject> cashierObj, workerObj, payzone, upgradeMenu, tutorial;
  engine::Ref<engine::Text> moneyText, cashierPriceText, detSpeedPriceText, detSpeedLevelText, workerPriceText,
      workerSpeedPriceText, workerSpeedLevelText;
  engine::Controller animWalk, animIdle;
  engine::Ref<engine::Joystick> joystick;

  void start() override;
  void fixedUpdate() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;
  void onTriggerStay(engine::GameObject& other) override;
  void onTriggerExit(engine::GameObject& other) override;

  void setDet();
  void setClo();
  void payUnlock();
  void save();
  void disableTutorial();
  void disableSellPar();

  void buyCashier();
  void buyDetSpawnSpeed();
  void buyWorker();
  void buyWorkerSpeed();
  void close();

 private:
  void clean(engine::GameObject& toilet);
  void sweep(engine::GameObject& zone);
  void writeRows();

  idle::FencePushBack fence{0.065f, idle::FencePushBack::When::contactBegins};
  idle::PeriodicSave saving{2, 2};
  engine::Ref<engine::Animator> animator;
};

// The detergent dispenser: while the attendant stands at it, a lit segment runs along its
// loading indicator and a bottle drops at every ninth step.
class toiletDetergantSpawn : public engine::Behaviour {
 public:
  engine::Template detergant;
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> load, load2, load3, load4, load5, load6, load7, load8;
  int32_t spawnStep = 0;  // 0 to 8
  float speed = 0.22f;

  void start() override;
  void onTriggerEnter(engine::GameObject& other) override;
  void onTriggerExit(engine::GameObject& other) override;

  void getSpeed();
  void spawn();

 private:
  void hideSegments();
};

// A detergent bottle lying where it dropped.
class toiletDetergant : public engine::Behaviour {
 public:
  void onTriggerEnter(engine::GameObject& other) override;
};

// The hired worker: loads bottles at the supply point and cleans the dirty toilets it reaches.
class toiletWorker : public engine::Behaviour {
 public:
  int32_t detCount = 0;  // 0 to 3
  bool wentDet = false;
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> detPoint;
  engine::Ref<engine::GameObject> wc, wc2, wc3, wc4, wc5, wc6;
  engine::Ref<engine::GameObject> det, det2, det3;
  engine::Controller animWalk, animIdle;

  void start() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;
  void onTriggerStay(engine::GameObject& other) override;
  void onTriggerExit(engine::GameObject& other) override;

  void getSpeed();
  void getToilets();
  void goDet();
  void receiveDet();
  void goWc();
  void goWcCheck();
  void setDet();
};
