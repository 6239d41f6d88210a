#include "idle/carry/water/water.h"

#include "common/contacts.h"
#include "common/level_flow.h"
#include "idle/common/walker.h"

using namespace engine;

namespace {

constexpr float kSpeed = 3;
constexpr float kWalkerTurnRate = 600;
constexpr float kTruckTurnRate = 400;
constexpr int kWalkerCap = 13;
constexpr int kTruckCap = 36;
// The squared distance from the well beyond which the truck counts as away from it.
constexpr float kAtWell = 30;
constexpr int kPickupsPerTree = 10;
constexpr vec3 kMoneyAbove{0, 3, 0};
constexpr int kBottlesAtWell = 3;
constexpr float kProduceEvery = 0.4f;
constexpr float kSettleStep = 0.1f;
constexpr int kSettleSteps = 2;
// The three bottle places at the well, in the world.
constexpr vec3 kPlaces[] = {{-0.486f, 0.528f, -0.891f}, {0, 0.528f, -1.063f}, {0.526f, 0.528f, -0.891f}};

template <class T>
T* part(const Ref<GameObject>& o) {
  return o ? o->get<T>() : nullptr;
}

}  // namespace

// --- switching ---

void waterController::update() {
  if (Input::getKeyDown("g")) switch_();
}

// Bottles still carried are lost when the walker climbs into the truck.
void waterController::switch_() {
  if (!inVehicle) {
    inVehicle = true;
    kit::show(camVehicle);
    kit::hide(camPlayer);
    if (auto* walker = part<waterPlayer>(player)) {
      walker->waterCount = 0;
      walker->removeAllWater();
    }
    kit::hide(player);
    return;
  }
  inVehicle = false;
  player->transform().setPosition(playerSpawnPos->transform().position());
  kit::show(player);
  kit::hide(camVehicle);
  kit::show(camPlayer);
}

// --- the walker ---

void waterPlayer::start() { animator = gameObject().getInChildren<Animator>(true); }

bool waterPlayer::driving() const {
  auto* c = part<waterController>(controller);
  return c && c->inVehicle;
}

void waterPlayer::fixedUpdate() {
  idle::stopDrift(gameObject());
  desiredPos = driving() ? vec3(0) : idle::walk(transform(), joystick, kSpeed);
}

void waterPlayer::update() {
  if (animator) animCalculationSpeed = idle::swapAnimation(animator, desiredPos, animWalk, animIdle);
  idle::turnToward(transform(), desiredPos, kWalkerTurnRate);
  // "a", "v" and "r" are read and do nothing here; the truck answers "a" and "r".
  if (Input::getKeyDown("t")) {
    kit::hide(waterPup);
    if (w.size() > 0) kit::show(w.items[0]);
  }
  if (Input::getKeyDown("y")) {
    kit::show(waterPup);
    if (w.size() > 0) kit::hide(w.items[0]);
    kit::hide(milkPup);
    kit::show(m);
  }
  if (Input::getKeyDown("space")) kit::showAll({pickup, smokePar});
}

void waterPlayer::onTriggerEnter(GameObject& other) {
  static const kit::TagContact<waterPlayer> kContacts[] = {
      {"bluff", &waterPlayer::takeBottle}, {"olive", &waterPlayer::waterTree}, {"trigger", &waterPlayer::reachTruck}};
  kit::dispatchByTag(*this, kContacts, other);
}

void waterPlayer::onTriggerExit(GameObject& other) {
  if (other.compareTag("trigger")) leaveTruck(other);
}

void waterPlayer::takeBottle(GameObject& bottle) {
  if (waterCount > kWalkerCap - 1) return;
  ++waterCount;
  checkWater();
  bottle.setActive(false);
  if (auto* source = part<waterWell>(well)) {
    --source->waterCount;
    source->cancelInvoke(&waterWell::produce);
    source->setProduction();
  }
}

// One bottle waters one tree.
void waterPlayer::waterTree(GameObject& tree) {
  if (waterCount < 1) return;
  --waterCount;
  checkWater();
  curCustomer = &tree;
  moneyToSpawn = kPickupsPerTree;
  spawnMoney();
}

// Away from the well the truck is unloaded; at the well it is loaded; at exactly the border
// nothing happens.
void waterPlayer::reachTruck(GameObject&) {
  auto* truck = part<waterPickup>(vehicle);
  if (!truck) return;
  if (truck->curDistance > kAtWell) {
    if (truck->waterCount >= 1 && waterCount <= kWalkerCap - 1) {
      vehicleCollided = true;
      fromVehicle.enter(*this, true);
    }
  } else if (truck->curDistance < kAtWell) {
    if (truck->waterCount <= kTruckCap - 1 && waterCount >= 1) {
      vehicleCollided = true;
      toVehicle.enter(*this, true);
    }
  }
}

void waterPlayer::leaveTruck(GameObject&) {
  vehicleCollided = false;
  fromVehicle.leave(*this);
  toVehicle.leave(*this);
}

void waterPlayer::removeAllWater() {
  for (auto& bottle : w.items) kit::hide(bottle);
}

void waterPlayer::checkWater() { w.refreshIncremental(waterCount); }

void waterPlayer::getWaterFromVehicle() {
  auto* truck = part<waterPickup>(vehicle);
  if (!truck) return;
  fromVehicle.step(*this, truck->waterCount > 0 && waterCount <= kWalkerCap - 1, [&] {
    ++waterCount;
    --truck->waterCount;
    checkWater();
    truck->checkWater();
  });
}

void waterPlayer::giveWaterToVehicle() {
  auto* truck = part<waterPickup>(vehicle);
  if (!truck) return;
  toVehicle.step(*this, truck->waterCount <= kTruckCap - 1 && waterCount > 0, [&] {
    --waterCount;
    ++truck->waterCount;
    checkWater();
    truck->checkWater();
  });
}

void waterPlayer::spawnMoney() {
  if (!curCustomer) return;
  if (money.step(*this, moneyToSpawn > 0, [&] {
        --moneyToSpawn;
        instantiate(moneyObj, curCustomer->transform().position() + kMoneyAbove);
      }))
    return;
  kit::hide(curCustomer);
  curCustomer = nullptr;
}

// --- the truck ---

bool waterPickup::driving() const {
  auto* c = part<waterController>(controller);
  return c && c->inVehicle;
}

void waterPickup::fixedUpdate() { desiredPos = driving() ? idle::walk(transform(), joystick, kSpeed) : vec3(0); }

void waterPickup::update() {
  idle::turnToward(transform(), desiredPos, kTruckTurnRate);
  if (Input::getKeyDown("a")) {
    ++waterCount;
    checkWater();
  }
  if (Input::getKeyDown("r")) {
    --waterCount;
    checkWater();
  }
  pos = transform().position();
  if (well) diff = well->transform().position() - pos;
  curDistance = dot(diff, diff);
}

void waterPickup::checkWater() { w.refreshIncremental(waterCount); }

// --- the well ---

void waterWell::start() {
  pos = kPlaces[0];
  pos2 = kPlaces[1];
  pos3 = kPlaces[2];
  invoke(&waterWell::produce, kProduceEvery);
}

void waterWell::produce() {
  if (waterCount > kBottlesAtWell - 1) return;
  instantiate(waterPrefab, pos);
  ++waterCount;
  invoke(&waterWell::produce, kProduceEvery);
}

void waterWell::setProduction() { invoke(&waterWell::produce, kProduceEvery); }

// --- a bottle ---

void waterWaterPrefab::start() {
  pos = kPlaces[0];
  pos2 = kPlaces[1];
  pos3 = kPlaces[2];
  invoke(&waterWaterPrefab::count, kSettleStep);
}

void waterWaterPrefab::count() {
  if (counter <= kSettleSteps) {
    ++counter;
    invoke(&waterWaterPrefab::count, kSettleStep);
    return;
  }
  done = true;
}

void waterWaterPrefab::onTriggerEnter(GameObject& other) {
  if (done || !other.compareTag("bluff")) return;
  // The older bottle, about to settle when the next one lands on it, keeps its place: only the
  // newcomer moves on, so two bottles never leave together for the same place.
  auto* landed = other.get<waterWaterPrefab>();
  if (landed && !landed->done && landed->counter <= counter) return;
  transform().setPosition(placeCheck == 0 ? pos2 : pos3);
  placeCheck = 1;
  counter = 0;
}

// --- a money pickup ---

void waterMoney::start() { findPlayer(); }

// The walker is hidden while the truck is driven: the pickup then waits where it is and looks
// again, rather than reading through nothing.
void waterMoney::findPlayer() {
  if (player && player->activeInHierarchy()) return;
  player = nullptr;
  if (GameObject* p = findWithTag("Player")) player = p;
}

void waterMoney::update() {
  findPlayer();
  if (!player) return;
  transform().setPosition(moveTowards(transform().position(), player->transform().position(), Time::deltaTime()));
}

void waterMoney::onTriggerEnter(GameObject& other) {
  if (other.compareTag("Player")) gameObject().setActive(false);
}
