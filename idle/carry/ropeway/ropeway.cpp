/*
 * Runs an idle cable car economy in which a hub object holds the money and upgrade levels and the
 * other objects read them. Cabins move each frame at the hub's total speed, and trigger contacts
 * do the rest: one tag advances the route, one claims passengers from the front of the queue, one
 * starts the drop chain that adds fares to the hub's money. Boarding and dropping run as timed
 * chains, in which a method schedules its own next call. The queue's claimed count keeps two
 * cabins from taking the same passenger while the slower removal catches up.
 */
#include "idle/carry/ropeway/ropeway.h"

#include <algorithm>
#include <cmath>

#include "common/effects.h"
#include "common/level_flow.h"
#include "idle/common/money.h"
#include "idle/common/upgrade.h"
#include "platform/render/mesh_renderer.h"

using namespace engine;

namespace {

constexpr float kStartMoney = 15;
constexpr float kStartSpeed = 1.5f;
constexpr float kNextAreaPrice = 500;
constexpr float kSliderMax = 0.8f;
constexpr float kTapStep = 0.09f;
// A tap counts while the boost is at most this, so one more kTapStep ends no higher than 0.80,
// which is kSliderMax. Change the three together.
constexpr float kTapCeiling = 0.71f;
constexpr float kTapHintDelay = 4.5f;
constexpr int kTapHintShows = 2;
constexpr float kGoNextDelay = 3;

// clang-format off
constexpr idle::LadderStep<int> kCapacitySteps[] = {
    {1, "LVL 1", 25, 2}, {2, "LVL 2", 50, 3}, {3, "LVL 3", 100, 4}, {4, "LVL 4", 200, 5}, {5, "LVL 5", 400, 6},
    {6, "LVL 6"},
};
// Every speed is a multiple of 0.25, which a float holds exactly.
constexpr idle::LadderStep<float> kSpeedSteps[] = {
    {1.5f, "LVL 1", 25, 1.75f}, {1.75f, "LVL 2", 50, 2}, {2, "LVL 3", 75, 2.25f}, {2.25f, "LVL 4", 100, 2.5f},
    {2.5f, "LVL 5", 150, 2.75f}, {2.75f, "LVL 6", 200, 3}, {3, "LVL 7", 300, 3.25f}, {3.25f, "LVL 8"},
};
// Value, label, price and next value: income 1 costs 30 to raise to 2. A new step here also needs
// a new entry in kFares.
constexpr idle::LadderStep<int> kIncomeSteps[] = {
    {1, "LVL 1", 30, 2}, {2, "LVL 2", 70, 3}, {3, "LVL 3", 120, 4}, {4, "LVL 4", 180, 5}, {5, "LVL 5", 250, 6},
    {6, "LVL 6"},
};
// The value is a chance in percent, which the queue compares with a roll from 1 to 100.
constexpr idle::LadderStep<int> kVipSteps[] = {
    {0, "0%", 40, 5}, {5, "5%", 80, 10}, {10, "10%", 120, 15}, {15, "15%", 160, 20}, {20, "20%", 200, 25},
    {25, "25%", 240, 30}, {30, "30%"},
};

// What a passenger pays at each income level, a regular one and a VIP.
struct Fare {
  float regular;
  float vip;
};
// Indexed by income less one, so income 3 pays 10.4 for a regular passenger and 11.6 for a VIP.
constexpr Fare kFares[] = {{10, 11}, {10.2f, 11.3f}, {10.4f, 11.6f}, {10.6f, 11.9f}, {10.8f, 12.2f}, {11, 12.5f}};

// The area after the one completed; every other level goes to "ropeway winter".
struct NextArea {
  int completed;
  const char* scene;
};
constexpr NextArea kNextAreas[] = {{2, "ropeway city"},  {5, "ropeway city"},    {3, "ropeway cliff"},
                                   {7, "ropeway cliff"}, {4, "ropeway airport"}, {8, "ropeway"}};
// clang-format on
constexpr const char* kDefaultNextArea = "ropeway winter";

constexpr idle::UpgradeLadder<int> kCapacityLadder{kCapacitySteps, idle::PriceRule::atLeast, "MAX"};
constexpr idle::UpgradeLadder<float> kSpeedLadder{kSpeedSteps, idle::PriceRule::atLeast, "MAX"};
constexpr idle::UpgradeLadder<int> kIncomeLadder{kIncomeSteps, idle::PriceRule::atLeast, "MAX"};
constexpr idle::UpgradeLadder<int> kVipLadder{kVipSteps, idle::PriceRule::atLeast, "MAX"};

// Must equal the last value of kCapacitySteps: the hub compares the capacity with it to count that
// ladder as maxed, and the cabin layout has rows up to it.
constexpr int kTopCapacity = 6;
constexpr int kQueueLimit = 10;
constexpr int kInitialPassengers = 3;
constexpr float kBoardingPush = 500;  // times the frame time, along the passenger's back
constexpr float kBoardingStep = 0.2f;
constexpr float kDroppedSpeed = 1.1f;
// At kDroppedSpeed this gives about 13.2 units of walking before the passenger is destroyed.
constexpr float kDroppedLife = 12;
constexpr float kCarSpeed = 5;
constexpr float kCarLife = 30;
constexpr float kTramSpeed = 20;
constexpr float kTramLife = 10;

// The scenes whose cabins run on a circle route; the others run a line route.
bool circleRoute() {
  const std::string& s = Scenes::active();
  return s == "ropeway winter" || s == "ropeway cliff";
}

template <class V>
bool atTop(const idle::UpgradeLadder<V>& ladder, V value) {
  const idle::LadderStep<V>* s = ladder.find(value);
  // A value that is on no step gives false, so it does not count towards opening the next area.
  return s && s->top();
}

// A ladder's button takes a press at its top and off its steps too; the press then buys nothing.
template <class V>
void refreshButton(const Ref<GameObject>& button, const idle::UpgradeLadder<V>& ladder, V value, float money) {
  Button* b = button ? button->get<Button>() : nullptr;
  if (!b) return;
  const idle::LadderStep<V>* s = ladder.find(value);
  b->interactable = !s || s->top() || ladder.affordable(*s, money);
}

ropewayCabin* cabinOf(const Ref<GameObject>& o) { return o ? o->get<ropewayCabin>() : nullptr; }
ropewayPlayer* hubOf(const Ref<GameObject>& o) { return o ? o->get<ropewayPlayer>() : nullptr; }

}  // namespace

// --- the hub ---

void ropewayPlayer::start() {
  level = Prefs::getInt(kit::kLevelKey, 1);
  capacity = Prefs::getInt("capacity", 1);
  income = Prefs::getInt("income", 1);
  vipProbability = Prefs::getInt("vip", 0);
  speed = Prefs::getFloat("speed", kStartSpeed);
  money = Prefs::getFloat(idle::kMoneyKey, kStartMoney);
  // The balance is loaded before the periodic save starts, so the save writes back the loaded
  // money and not the field's default.
  idle::PeriodicSave{1, 1}.start(*this, &ropewayPlayer::save);
  if (slider) slider->setMaxValue(kSliderMax);

  // A row holds just its own change, so all rows up to the capacity are replayed. Capacity 5 on a
  // line route: rows 2 and 3 bring the first cabin to three seats, row 4 brings in the second, row
  // 5 gives that one two seats.
  for (int l = 1; l <= std::min(capacity, kTopCapacity); ++l) applyCapacityRow(l);
  // The count of maxed ladders is not stored. It is rebuilt here from the loaded values, and
  // afterwards an upgrade method adds one when its purchase reaches the top.
  if (capacity == kTopCapacity) ++nextlevel;
  if (atTop(kSpeedLadder, speed)) ++nextlevel;
  if (atTop(kIncomeLadder, income)) ++nextlevel;
  if (atTop(kVipLadder, vipProbability)) ++nextlevel;
  writeLabels();
  if (nextlevelPriceText) nextlevelPriceText->text = "$" + str(static_cast<int>(kNextAreaPrice));
  nextLevelMoney = kNextAreaPrice;
}

void ropewayPlayer::update() {
  // The keys change the fields directly, outside the ladders, so no money is taken and nextlevel
  // stays as it is.
  if (Input::getKeyDown("a")) {
    ++capacity;
    setRopeways();
  }
  if (Input::getKeyDown("s")) speed += 1;
  if (Input::getKeyDown("space") && curseObj) curseObj->setActive(!curseObj->activeSelf());
  if (Input::getKeyDown("p")) world().saveScreenshot();

  // Cabins read this sum and not speed itself, so upgrades and taps both reach them through it:
  // speed 1.5 with one tap gives 1.59.
  totalSpeed = speed + speedup;
  if (moneyText) moneyText->text = moneyLabel(money);
  // The hint goes as soon as enough ladders are maxed, while the button below may still be waiting
  // for the money.
  if (nextlevel >= laddersToMax() && nextlevelInfoText) nextlevelInfoText->text = "";

  refreshButton(capacityButton, kCapacityLadder, capacity, money);
  refreshButton(speedButton, kSpeedLadder, speed, money);
  refreshButton(incomeButton, kIncomeLadder, income, money);
  refreshButton(vipButton, kVipLadder, vipProbability, money);
  if (Button* b = nextlevelButton ? nextlevelButton->get<Button>() : nullptr) b->interactable = nextAreaOpen();
}

// The first area offers three ladders to max and every later one four. Requiring at least that
// many keeps the area open to a player who maxed more, with one rule for the hint and the button.
int ropewayPlayer::laddersToMax() const { return Scenes::active() == "ropeway" ? 3 : 4; }

bool ropewayPlayer::nextAreaOpen() const { return money >= nextLevelMoney && nextlevel >= laddersToMax(); }

std::string ropewayPlayer::moneyLabel(float money) {
  // Works in tenths: 12.25 is 122.5 tenths, and as 122 is even it stays 122; 12.75 is 127.5
  // tenths, and the odd 127 goes up to 128.
  float tenths = money * 10;
  float whole = std::floor(tenths);
  float rest = tenths - whole;
  if (rest > 0.5f || (rest == 0.5f && std::fmod(whole, 2.0f) != 0)) whole += 1;
  return str(whole * 0.1f);
}

const char* ropewayPlayer::sceneAfter(int completed) {
  // Completing level 3 finds "ropeway cliff"; levels 1, 6 and those from 9 on have no entry and
  // fall through to the default.
  for (const NextArea& n : kNextAreas)
    if (n.completed == completed) return n.scene;
  return kDefaultNextArea;
}

void ropewayPlayer::writeLabels() {
  kCapacityLadder.writeRow(capacity, capacityLevelText, capacityPriceText);
  kSpeedLadder.writeRow(speed, speedLevelText, speedPriceText);
  kIncomeLadder.writeRow(income, incomeLevelText, incomePriceText);
  kVipLadder.writeRow(vipProbability, vipLevelText, vipPriceText);
}

void ropewayPlayer::upgradeRopeway() {
  // A refused purchase must leave here, or a press at the top would count the ladder as maxed a
  // second time.
  if (!kCapacityLadder.buy(capacity, "capacity", money)) return;
  writeLabels();
  if (capacity == kTopCapacity) ++nextlevel;
  setRopeways();
}

void ropewayPlayer::upgradeSpeed() {
  if (!kSpeedLadder.buy(speed, "speed", money)) return;
  writeLabels();
  if (atTop(kSpeedLadder, speed)) ++nextlevel;
}

// The fare is looked up when a passenger is dropped, so a purchase also raises the pay for those
// already riding.
void ropewayPlayer::upgradeIncome() {
  if (!kIncomeLadder.buy(income, "income", money)) return;
  writeLabels();
  if (atTop(kIncomeLadder, income)) ++nextlevel;
}

// The chance is read when a passenger spawns, so those already in the queue keep their kind.
void ropewayPlayer::upgradeVip() {
  if (!kVipLadder.buy(vipProbability, "vip", money)) return;
  writeLabels();
  if (atTop(kVipLadder, vipProbability)) ++nextlevel;
}

void ropewayPlayer::setRopeways() { applyCapacityRow(capacity); }

// One row of the cabin layout: a circle route adds a single-seat cabin per level; a line route
// fills the first cabin to three seats, then brings in the second and fills it.
void ropewayPlayer::applyCapacityRow(int l) {
  if (circleRoute()) {
    // Level 2 maps to index 0 and level 6 to index 4; level 1 adds nothing, and the range check
    // keeps the index inside the array.
    const Ref<GameObject>* solos[] = {&soloR2, &soloR3, &soloR4, &soloR5, &soloR6};
    if (l >= 2 && l <= kTopCapacity)
      if (ropewayCabin* cabin = cabinOf(*solos[l - 2])) cabin->enterService();
    return;
  }
  ropewayCabin* first = cabinOf(ropeway);
  ropewayCabin* second = cabinOf(ropeway2);
  if ((l == 2 || l == 3) && first) {
    first->capacity = l;
    first->showSeats(l);
  }
  if (l >= 4 && l <= kTopCapacity && second) {
    second->enterService();
    // Row 4 leaves the second cabin's capacity as it stands; rows 5 and 6 set it to 2 and 3.
    if (l > 4) {
      second->capacity = l - 3;
      second->showSeats(l - 3);
    }
  }
}

void ropewayPlayer::speedUp() {
  // From a boost of 0, eight taps count and bring it to 0.72. The ninth is over the ceiling and
  // returns before it touches the hint.
  if (speedup > kTapCeiling) return;
  speedup += kTapStep;
  kit::hide(speedUpText);
  // Restarting the wait at each counted tap makes the hint appear only after 4.5 seconds without
  // one, and no further wait begins once it has been shown twice.
  cancelInvoke(&ropewayPlayer::displaySpeedUpText);
  if (tapTextShown < kTapHintShows) invoke(&ropewayPlayer::displaySpeedUpText, kTapHintDelay);
}

void ropewayPlayer::displaySpeedUpText() {
  kit::show(speedUpText);
  ++tapTextShown;
}

void ropewayPlayer::buyNext() {
  if (!nextAreaOpen()) return;
  money -= nextLevelMoney;
  // Only the stored level moves on. The field keeps the completed number, because goNext looks up
  // the scene with it after the delay.
  Prefs::setInt(kit::kLevelKey, level + 1);
  if (Button* b = nextlevelButton ? nextlevelButton->get<Button>() : nullptr) b->interactable = false;
  Prefs::setInt("vip", 0);
  Prefs::setInt("capacity", 1);
  // The periodic save has to stop before the starting money is stored; otherwise it would write
  // the remaining balance over it during the delay before the scene changes.
  cancelInvoke(&ropewayPlayer::save);
  Prefs::setFloat("speed", kStartSpeed);
  Prefs::setFloat(idle::kMoneyKey, kStartMoney);
  Prefs::setInt("income", 1);
  kit::show(finishPar);
  if (moneyText) moneyText->gameObject().setActive(false);
  invoke(&ropewayPlayer::goNext, kGoNextDelay);
}

void ropewayPlayer::checkRewardedSpeed() {}
void ropewayPlayer::rewardSpeed() {}
void ropewayPlayer::openSettings() {}
void ropewayPlayer::rewardedSpeedExpire() { speedup = 0; }

void ropewayPlayer::save() { idle::storeValue(idle::kMoneyKey, money); }

void ropewayPlayer::goNext() { Scenes::load(sceneAfter(level)); }

// --- the cabins ---

void ropewayCabin::enterService() {
  if (holder)
    for (MeshRenderer* r : holder->getAllInChildren<MeshRenderer>(true)) r->setEnabled(true);
  // This flag gates boarding and dropping but not movement: a cabin outside service still travels,
  // so it appears wherever on the route it has got to.
  active = true;
  kit::show(seatModel(0));
}

void ropewayCabin::showSeats(int n) {
  // Capped at the kind's seat count, since seatModel does not check its index.
  for (int i = 0; i < std::min(n, maxSeats()); ++i) kit::show(seatModel(i));
}

void ropewayCabin::update() {
  // The index grows by contact, in onTriggerEnter. With four waypoints, index 4 becomes 0 in this
  // frame while the cabin keeps its old target, and the next frame picks waypoint 0. A negative
  // index leaves the target alone.
  if (targetIndex >= waypointCount())
    targetIndex = 0;
  else if (targetIndex >= 0)
    target = waypoint(targetIndex);
  if (!target) return;
  ropewayPlayer* hub = hubOf(player);
  float step = (hub ? hub->totalSpeed : 0) * Time::deltaTime();
  vec3 to = target->transform().position();
  vec3 at = moveTowards(transform().position(), to, step);
  transform().setPosition(at);
  // The direction runs from the waypoint to the cabin, so the cabin's forward axis points away
  // from where it is heading.
  transform().setRotation(lookRotation(at - to, kUp));
}

void ropewayCabin::onTriggerEnter(GameObject& other) {
  if (other.compareTag("bluff")) ++targetIndex;
  if (other.compareTag("wc") && active) board();
  if (other.compareTag("coin") && active && took) dropOff();
}

// Only the passengers who wait board, so a short queue fills fewer seats and pays for fewer.
void ropewayCabin::board() {
  // Set before the checks, so a cabin that finds no one waiting still passes through dropOff, with
  // nobody to pay for.
  took = true;
  if (capacity < 1 || capacity > maxSeats()) return;
  auto* queue = customerSpawner ? customerSpawner->get<ropewayCustomerSpawn>() : nullptr;
  if (!queue) return;
  ropewayCustomerSpawn::Boarding b = queue->board(capacity);
  boarded = b.count;
  vipCount += b.vips;
  // VIP figures take the first seats: three boarded with one VIP show a VIP in seat 0 and regular
  // passengers in seats 1 and 2.
  for (int i = 0; i < boarded; ++i) kit::show(i < vipCount ? vip(i) : regular(i));
}

void ropewayCabin::dropOff() {
  // Which figure a seat showed is not recorded, so both are hidden in every seat.
  for (int i = 0; i < maxSeats(); ++i) {
    kit::hide(regular(i));
    kit::hide(vip(i));
  }
  if (capacity >= 1 && capacity <= maxSeats()) {
    // The first passenger leaves at once and the rest follow by timer. A line cabin with three
    // drops them at 0, 0.2 and 0.4 seconds, and a last call finds none left and ends the chain.
    customersToDrop = boarded;
    boarded = 0;
    dropCustomer();
  }
  took = false;
}

void ropewayCabin::dropCustomer() {
  if (customersToDrop <= 0) return;
  const Ref<GameObject>* points[] = {&dropPoint, &dropPoint2, &dropPoint3};
  const Ref<GameObject>& at = *points[Random::rangeInt(0, 3)];
  // VIPs leave first. At income 3, a load of three with one VIP earns 11.6, then 10.4 twice, 32.4
  // in all.
  bool isVip = vipCount > 0;
  if (isVip) {
    --vipCount;
    // Marks just the passenger of this call as a VIP for the fare below, and is cleared at the
    // end.
    ++vipIncome;
  }
  const Template& walker = isVip ? droppedVip : droppedCustomer;
  if (at && walker) instantiate(walker, at->transform().position());
  if (dropPoint) kit::spawnEffect(isVip ? goldPar : dollarPar, dropPoint->transform().position());
  --customersToDrop;
  invoke(&ropewayCabin::dropCustomer, dropInterval());

  ropewayPlayer* hub = hubOf(player);
  // The range check guards the index into kFares; an income outside the table pays nothing.
  if (hub && hub->income >= 1 && hub->income <= static_cast<int>(std::size(kFares))) {
    const Fare& fare = kFares[hub->income - 1];
    hub->money += vipIncome > 0 ? fare.vip : fare.regular;
  }
  vipIncome = 0;
}

// The index is not checked here: update passes 0 to waypointCount() - 1. The seat lookups below
// rely in the same way on callers staying under maxSeats().
Ref<GameObject> ropewayCart::waypoint(int i) const {
  const Ref<GameObject>* points[] = {&p, &p2, &p3, &p4};
  return *points[i];
}
Ref<GameObject> ropewayCart::regular(int i) const {
  const Ref<GameObject>* figures[] = {&c, &c2, &c3};
  return *figures[i];
}
Ref<GameObject> ropewayCart::vip(int i) const {
  const Ref<GameObject>* figures[] = {&v, &v2, &v3};
  return *figures[i];
}
Ref<GameObject> ropewayCart::seatModel(int i) const {
  const Ref<GameObject>* seats[] = {&seat, &seat2, &seat3};
  return *seats[i];
}

// --- the queue ---

void ropewayCustomer::start() {
  point = findWithTag("point");
  agent = gameObject().get<NavMeshAgent>();
  if (agent && point) agent->setDestination(point->transform().position());
  animate(animWalk);
}

void ropewayCustomer::update() {
  // A passenger destroyed in front ends no contact, so its going is seen here.
  bool waiting = agent && !agent->enabled() && !pointCollided;
  // destroyCustomer deactivates a passenger before destroying it, so an inactive blocker counts as
  // gone just as a null one does.
  if (waiting && !(blocker && blocker->activeInHierarchy())) walkOn();
}

void ropewayCustomer::onTriggerEnter(GameObject& other) {
  if (other.compareTag("wc")) {
    if (agent) agent->setEnabled(false);
    animate(animIdle);
    blocker = &other;
  }
  if (other.compareTag("point")) {
    animate(animIdle);
    // Stays set from here on, which keeps the passenger standing: both ways into walkOn test it
    // first.
    pointCollided = true;
    if (agent) agent->setEnabled(false);
  }
}

void ropewayCustomer::onTriggerExit(GameObject& other) {
  if (other.compareTag("wc") && !pointCollided) walkOn();
}

void ropewayCustomer::walkOn() {
  blocker = nullptr;
  if (agent) {
    // The agent is switched on before it gets its destination again, so the request goes to an
    // enabled agent.
    agent->setEnabled(true);
    if (point) agent->setDestination(point->transform().position());
  }
  animate(animWalk);
}

void ropewayCustomer::animate(const Controller& c) {
  if (auto* a = gameObject().getInChildren<Animator>(true); a && c) a->setController(c);
}

void ropewayCustomerSpawn::start() {
  customers.clear();
  // The first regular spawn comes at 0.5 seconds, after the initial three, which are placed within
  // about 0.1 seconds and so stand at the front of the list.
  invokeRepeating(&ropewayCustomerSpawn::spawn, 0.5f, 1.5f);
  preSpawnCount = kInitialPassengers;
  spawnStart();
}

void ropewayCustomerSpawn::spawnStart() {
  if (preSpawnCount <= 0) return;
  const vec3 places[] = {startPos3, startPos2, startPos};  // by the count left, 1 to 3
  if (customerPrefab) customers.push_back(&instantiate(customerPrefab, places[std::min(preSpawnCount, 3) - 1]));
  // Counted down even when there is no prefab, so the chain ends in any case.
  --preSpawnCount;
  invoke(&ropewayCustomerSpawn::spawnStart, 0.05f);
}

void ropewayCustomerSpawn::spawn() {
  // Claimed passengers stay in the list until they are destroyed, so they still count towards the
  // limit.
  if (static_cast<int>(customers.size()) >= kQueueLimit) return;
  const vec3 places[] = {pos, pos2, pos3};
  vec3 at = places[Random::rangeInt(0, 3)];
  ropewayPlayer* hub = hubOf(player);
  // The upper bound is exclusive, so the roll is 1 to 100. A chance of 0 yields no VIP, and 30
  // yields one on rolls 1 to 30.
  bool isVip = Random::rangeInt(1, 101) <= (hub ? hub->vipProbability : 0);
  const Template& t = isVip ? vipPrefab : customerPrefab;
  if (t) customers.push_back(&instantiate(t, at));
}

ropewayCustomerSpawn::Boarding ropewayCustomerSpawn::board(int seats) {
  Boarding b;
  // With 8 in the list and 2 claimed, 6 are waiting. A cabin with 3 seats takes indexes 2 to 4,
  // and claimed becomes 5.
  int waiting = static_cast<int>(customers.size()) - claimed;
  b.count = std::clamp(seats, 0, std::max(waiting, 0));
  for (int i = claimed; i < claimed + b.count; ++i) {
    auto* c = customers[static_cast<size_t>(i)] ? customers[static_cast<size_t>(i)]->get<ropewayCustomer>() : nullptr;
    if (c && c->type == 2) ++b.vips;
  }
  claimed += b.count;
  // Must be read before destroyCount grows, or the chain would look busy and never start. The
  // isInvoking test covers the gap after the last removal, when the count is 0 but one more call
  // is pending; starting then would run two chains at once.
  bool chainRunning = destroyCount > 0 || isInvoking(&ropewayCustomerSpawn::remove);
  destroyCount += b.count;
  if (!chainRunning) remove();
  return b;
}

void ropewayCustomerSpawn::remove() {
  if (destroyCount <= 0) return;
  if (customers.empty()) {
    destroyCount = 0;
    return;
  }
  if (const Ref<GameObject>& front = customers.front())
    front->transform().translate(-front->transform().forward() * (kBoardingPush * Time::deltaTime()), Space::world);
  // Both calls are due after the same delay, and the destruction is scheduled first, so that the
  // next remove finds a new passenger at the front.
  invoke(&ropewayCustomerSpawn::destroyCustomer, kBoardingStep);
  --destroyCount;
  invoke(&ropewayCustomerSpawn::remove, kBoardingStep);
}

void ropewayCustomerSpawn::destroyCustomer() {
  if (customers.empty()) return;
  // Copied before the erase, which would leave a reference to the first element invalid.
  Ref<GameObject> front = customers.front();
  customers.erase(customers.begin());
  // The list and the claim shrink together, so the unclaimed passengers still begin at index
  // claimed.
  claimed = std::max(claimed - 1, 0);
  if (front) {
    front->setActive(false);
    destroy(*front);
  }
}

// --- passengers dropped off ---

void ropewayDroppedCustomer::start() {
  // In other scenes this stays as the scene set it; when it is null, update simply walks the
  // passenger straight ahead.
  if (Scenes::active() == "ropeway airport") airportFlyObj = findWithTag("wander");
  invoke(&ropewayDroppedCustomer::die, kDroppedLife);
}

void ropewayDroppedCustomer::update() {
  float step = kDroppedSpeed * Time::deltaTime();
  // Heads for the object between the "trigger" and "wander" contacts. The rotation is not changed
  // on the way, so afterwards the passenger goes on in the direction it already faced.
  if (walkOver && airportFlyObj)
    transform().setPosition(moveTowards(transform().position(), airportFlyObj->transform().position(), step));
  else
    transform().translate(transform().forward() * step, Space::world);
}

void ropewayDroppedCustomer::onTriggerEnter(GameObject& other) {
  if (other.compareTag("trigger")) walkOver = true;
  if (other.compareTag("wander")) walkOver = false;
}

void ropewayDroppedCustomer::die() {
  gameObject().setActive(false);
  destroy(gameObject());
}

// --- traffic ---

void ropewayBackgroundVehicle::start() {
  // At their speeds, type 0 covers about 150 units in its life and type 1 about 200. Other types
  // get no timer and do not move.
  if (type == 0) invoke(&ropewayBackgroundVehicle::die, kCarLife);
  if (type == 1) invoke(&ropewayBackgroundVehicle::die, kTramLife);
}

void ropewayBackgroundVehicle::update() {
  float dt = Time::deltaTime();
  if (type == 0 && (direction == 0 || direction == 1))
    transform().translate(-transform().forward() * (kCarSpeed * dt), Space::world);
  if (type == 1) transform().translate(transform().right() * (kTramSpeed * dt), Space::world);
}

void ropewayBackgroundVehicle::die() {
  gameObject().setActive(false);
  destroy(gameObject());
}

void ropewayVehicleSpawner::start() {
  invoke(&ropewayVehicleSpawner::spawnTram, Random::rangeReal(0, 7));
  invoke(&ropewayVehicleSpawner::spawnCar, Random::rangeReal(0, 2));
}

void ropewayVehicleSpawner::spawnTram() {
  if (tram) instantiate(tram, tramPos);
  // Scheduled outside the check, so the loop goes on even without a template.
  invoke(&ropewayVehicleSpawner::spawnTram, Random::rangeReal(3, 12));
}

void ropewayVehicleSpawner::spawnCar() {
  if (car2) {
    // An even chance between 0 and 1. The left car is turned by 270 degrees, and as update moves a
    // vehicle along its own axes, that turn also sets its course.
    if (Random::rangeInt(0, 2) == 1) {
      GameObject& car = instantiate(car2, carPosLeft, euler(0, 270, 0));
      if (auto* v = car.get<ropewayBackgroundVehicle>()) v->direction = 1;
    } else {
      instantiate(car2, carPosRight);
    }
  }
  invoke(&ropewayVehicleSpawner::spawnCar, Random::rangeReal(0.7f, 3.25f));
}
