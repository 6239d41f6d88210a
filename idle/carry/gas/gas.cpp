/*
 * Runs a filling station: a tank drops cans of three fuels, the walker carries up to four and
 * hands them to vehicles stopped at a pump, and a filled vehicle drives on and leaves coins that
 * pay the walker. The money goes, 1 at a time, into pads that open pumps or into faster
 * production, which also raises what later vehicles need. Contacts and timers drive the work. The
 * classes share state through their fields: pads and tank hold a remaining price that the walker
 * counts down, and their own update acts when it reaches 0. Money, prices and levels are kept in
 * the preferences.
 */
#include "idle/carry/gas/gas.h"

#include <algorithm>

#include "common/contacts.h"
#include "common/level_flow.h"
#include "idle/common/carry.h"
#include "idle/common/walker.h"
#include "platform/render/mesh_renderer.h"

using namespace engine;

namespace {

constexpr float kSpeed = 4;
constexpr int32_t kSlots = 4;
// Each payment step moves 1, so a price of 100 takes at least about a second of standing there.
constexpr float kPayInterval = 0.01f;

// The order in which relocate packs the stack, starting at slot 1. The arrays indexed by a Fuel's
// value list gas, LPG and diesel in this order too.
constexpr Fuel kFuels[] = {Fuel::gas, Fuel::lpg, Fuel::diesel};

// The pump pads' keys and full prices by row; another row keeps the scene's price.
struct PumpRow {
  int32_t row;
  const char* key;
  int32_t price;
};
constexpr PumpRow kPumpRows[] = {{0, "pump1need", 100}, {1, "pump2need", 325}};

// The production ladder by level: seconds between cans, the price of the next level (none at
// the top) and the cans a vehicle created at that level needs, both bounds included.
struct ProductionStep {
  float interval;
  int32_t nextPrice;
  int32_t needMin, needMax;
};
constexpr ProductionStep kProduction[] = {{3.0f, 100, 2, 4}, {2.75f, 250, 3, 4}, {2.5f, 400, 3, 5}, {2.25f, 0, 4, 6}};
constexpr int32_t kTopProduction = 3;
// Clamped, so a stored level outside 0 to 3 uses the nearest row instead of reading past the
// table.
const ProductionStep& productionStep(int32_t level) { return kProduction[std::clamp(level, 0, kTopProduction)]; }

constexpr int kMostLying = 4;  // cans of one kind the tank lets lie
constexpr float kCanDropX = -1, kCanDropY = 4;
constexpr float kCanDropZ[] = {-4.5f, -6, -7.5};  // gas, LPG, diesel
constexpr float kFullRetry = 1;
constexpr float kUpgradePause = 1;
// Must keep the order of the tank's lists, because checkCount pairs tags and lists by index.
constexpr const char* kCanTags[] = {"gas", "lpg", "diesel"};

// Lanes by spawner row, and what each draw sends.
constexpr float kLaneZ[] = {0, 4, 8};
constexpr float kEntryX = 18;
// The vehicle is a pointer to member: each lane's spawner holds its own templates, and the table
// only says which field to use.
struct VehicleRow {
  engine::Template gasSpawner::*vehicle;
  float y;
  vec3 rotation;
};
// The truck is turned about x, not y, so its forward axis doesn't lie along the lane. This is why
// gasVehicle::update has a second direction of travel.
const VehicleRow kVehicles[] = {{&gasSpawner::carGas, 1.13f, {0, 90, 0}},
                                {&gasSpawner::carLpg, 1.05f, {0, 90, 0}},
                                {&gasSpawner::bus, 1.5f, {0, 90, 0}},
                                {&gasSpawner::truck, 0.7f, {90, 0, 0}}};
constexpr float kFirstVehicle = 1, kCheckPeriod = 1;
constexpr float kNextMin = 0.75f, kNextMax = 1.5f;

constexpr float kFirstNeedCheck = 4, kNeedPeriod = 0.5f;
constexpr float kDriveSpeed = 4;
constexpr float kCoinBehind = 2;
constexpr float kCoinFirstY = 0.55f, kCoinStep = 0.05f;
constexpr int32_t kCoinsPerCan = 2;
constexpr float kCoinValue = 2;
constexpr float kCoinRadiusSquared = 5;
constexpr vec3 kCoinAim{0, 1, 0};  // from the walker's feet

// Null both for an empty reference and for an object without the component, so callers need a
// single test.
playerGas* walkerOf(const Ref<GameObject>& o) { return o ? o->get<playerGas>() : nullptr; }
gasProduction* productionOf(const Ref<GameObject>& o) { return o ? o->get<gasProduction>() : nullptr; }

// What goes is gone: hidden first, so it leaves its contacts at once.
void remove(GameObject& o) {
  o.setActive(false);
  destroy(o);
}

}  // namespace

// --- the walker ---

void playerGas::start() {
  money = Prefs::getFloat(idle::kMoneyKey, 0);
  pumpCount = Prefs::getInt("pumpCount", 0);
  animator = gameObject().getInChildren<Animator>(true);
  saving.start(*this, &playerGas::savePrefs);
  // Restores the pumps bought earlier. A count of 2 passes both tests, so both pumps show and both
  // pads are hidden.
  if (pumpCount >= 1) {
    kit::show(pump);
    kit::hide(pumpBuy);
  }
  if (pumpCount >= 2) {
    kit::show(pump2);
    kit::hide(pumpBuy2);
  }
}

void playerGas::fixedUpdate() {
  idle::stopDrift(gameObject());
  desiredPos = idle::walk(transform(), joystick, kSpeed);
}

void playerGas::update() {
  idle::turnToward(transform(), desiredPos);
  if (animator) moveSpeed = idle::swapAnimation(animator, desiredPos, animWalk, animIdle);
  idle::showMoney(moneyText, money);
  if (Input::getKeyDown("g")) dumpGas();
  if (Input::getKeyDown("l")) dumpLpg();
  if (Input::getKeyDown("d")) dumpDiesel();
}

void playerGas::onTriggerEnter(GameObject& other) {
  static const kit::TagContact<playerGas> kContacts[] = {
      {"gas", &playerGas::takeGas},           {"lpg", &playerGas::takeLpg},          {"diesel", &playerGas::takeDiesel},
      {"gas car", &playerGas::serveGasCar},   {"lpg car", &playerGas::serveLpgCar},  {"bus", &playerGas::serveBus},
      {"buy pump", &playerGas::reachPumpPad}, {"upgrade", &playerGas::reachUpgrade}, {"trash", &playerGas::reachTrash}};
  // A tag from the table is fully handled here; what is left goes to the fence push-back.
  if (kit::dispatchByTag(*this, kContacts, other)) return;
  fence.apply(transform(), other, idle::FencePushBack::When::contactBegins);
}

void playerGas::onTriggerExit(GameObject& other) {
  static const kit::TagContact<playerGas> kContacts[] = {{"buy pump", &playerGas::leavePumpPad},
                                                         {"upgrade", &playerGas::leaveUpgrade}};
  kit::dispatchByTag(*this, kContacts, other);
}

void playerGas::takeGas(GameObject& can) { pickUp(Fuel::gas, can); }
void playerGas::takeLpg(GameObject& can) { pickUp(Fuel::lpg, can); }
void playerGas::takeDiesel(GameObject& can) { pickUp(Fuel::diesel, can); }
void playerGas::serveGasCar(GameObject& vehicle) { handOver(Fuel::gas, vehicle); }
void playerGas::serveLpgCar(GameObject& vehicle) { handOver(Fuel::lpg, vehicle); }
void playerGas::serveBus(GameObject& vehicle) { handOver(Fuel::diesel, vehicle); }

int32_t& playerGas::countOf(Fuel kind) {
  int32_t* counts[] = {&gasCount, &lpgCount, &dieselCount};
  return *counts[static_cast<int>(kind)];
}

// Slots count from 1 to 4 through the whole stack, not per kind: with 2 gas cans carried, a first
// diesel can uses objDiesel3. A number outside that range would read past the table.
Ref<GameObject>& playerGas::slotOf(Fuel kind, int slot) {
  Ref<GameObject>* slots[3][kSlots] = {{&objGas, &objGas2, &objGas3, &objGas4},
                                       {&objLpg, &objLpg2, &objLpg3, &objLpg4},
                                       {&objDiesel, &objDiesel2, &objDiesel3, &objDiesel4}};
  return *slots[static_cast<int>(kind)][slot - 1];
}

// The new can goes on top; the stack is repacked by kind only at the next removal.
void playerGas::pickUp(Fuel kind, GameObject& can) {
  // With four cans carried, the new one stays lying where it is.
  if (totalCount >= kSlots) return;
  kit::show(slotOf(kind, totalCount + 1));
  // Without its tag the can is no longer found by checkCount, even if it still exists for a moment
  // after destroy.
  can.setTag("Untagged");
  remove(can);
  ++countOf(kind);
  ++totalCount;
}

// A vehicle takes no more than it still needs, counted at the hand-over: its refreshed need
// is 0 before its first refresh and after it is paid, and would take every can for nothing.
void playerGas::handOver(Fuel kind, GameObject& vehicle) {
  auto* v = vehicle.get<gasVehicle>();
  // This runs only when a contact begins, so a vehicle touched while still driving in takes
  // nothing and has to be touched again at the pump.
  if (!v || !v->inStation) return;
  int32_t& carried = countOf(kind);
  int32_t n = v->need();
  if (carried <= 0 || n <= 0) return;
  // With a need of 4 or more all carried cans go, which can't be too many, as at most 4 are
  // carried. With 3 carried, a need of 2 takes 2 and leaves 1, and a need of 6 takes all 3.
  int32_t handed = n <= 3 ? std::min(carried, n) : carried;
  carried -= handed;
  totalCount -= handed;
  v->addedFuel += handed;
  relocate();
}

void playerGas::reachPumpPad(GameObject& pad) {
  // Set before the timer, because buyPump reads the pad from here. Leaving cancels the timer and
  // then forgets the pad.
  curBuyPump = &pad;
  invoke(&playerGas::buyPump, kPayInterval);
}
void playerGas::leavePumpPad(GameObject&) {
  cancelInvoke(&playerGas::buyPump);
  curBuyPump = nullptr;
}
void playerGas::reachUpgrade(GameObject&) { invoke(&playerGas::upgradeProduction, kPayInterval); }
void playerGas::leaveUpgrade(GameObject&) { cancelInvoke(&playerGas::upgradeProduction); }

void playerGas::reachTrash(GameObject&) {
  gasCount = lpgCount = dieselCount = totalCount = 0;
  relocate();
}

// Repacks the stack from slot 1 without gaps: 1 gas and 2 diesel cans show objGas, objDiesel2 and
// objDiesel3. Each kind's slots are hidden before the new ones show, so no old place stays
// visible. It only follows the counts, so callers change those first.
void playerGas::relocate() {
  int slot = 1;
  for (Fuel kind : kFuels) {
    int32_t count = countOf(kind);
    for (int s = 1; s <= kSlots; ++s) kit::hide(slotOf(kind, s));
    for (int32_t i = 0; i < count && slot <= kSlots; ++i) kit::show(slotOf(kind, slot++));
  }
}

void playerGas::dump(Fuel kind) {
  // The total is lowered before the count is cleared, since it needs the old count.
  totalCount -= countOf(kind);
  countOf(kind) = 0;
  for (int s = 1; s <= kSlots; ++s) kit::hide(slotOf(kind, s));
  relocate();
}
void playerGas::dumpGas() { dump(Fuel::gas); }
void playerGas::dumpLpg() { dump(Fuel::lpg); }
void playerGas::dumpDiesel() { dump(Fuel::diesel); }

void playerGas::buyPump() {
  auto* pad = curBuyPump ? curBuyPump->get<gasBuyPump>() : nullptr;
  // The chain object is built anew for each step and holds no progress; that lies in the pad's
  // price and the walker's money. Both fall by 1 together, so a walker who leaves half way has
  // paid for exactly what the price has dropped.
  idle::TransferChain<playerGas>{&playerGas::buyPump, kPayInterval}.step(*this, pad && money > 0 && pad->needed > 0,
                                                                         [&] {
                                                                           --pad->needed;
                                                                           money -= 1;
                                                                         });
}

void playerGas::upgradeProduction() {
  gasProduction* tank = productionOf(gasTank);
  // The tank's done flag holds for a second after an upgrade, and during it no money is taken for
  // the next level.
  idle::TransferChain<playerGas>{&playerGas::upgradeProduction, kPayInterval}.step(
      *this, tank && money > 0 && tank->needed > 0 && !tank->done, [&] {
        --tank->needed;
        money -= 1;
      });
}

void playerGas::savePrefs() { idle::storeValue(idle::kMoneyKey, money); }

// --- a pump pad ---

void gasBuyPump::start() {
  // Loads what is still to be paid, or the full price if nothing is stored: a first pad left at 40
  // resumes at 40. From then on getCount stores the remainder every second.
  for (const PumpRow& p : kPumpRows)
    if (p.row == row) needed = Prefs::getInt(p.key, p.price);
  invokeRepeating(&gasBuyPump::getCount, 1, 1);
}

void gasBuyPump::getCount() {
  if (playerGas* walker = walkerOf(player)) pumpCount = walker->pumpCount;
  for (const PumpRow& p : kPumpRows)
    if (p.row == row) Prefs::setInt(p.key, needed);
}

// The pump opened is the next one the walker lacks, counted now: a copy up to a second old
// would open the first pump twice when both pads are paid within that second.
void gasBuyPump::update() {
  text->text = "$" + str(needed);
  if (needed > 0 || done) return;
  // Set before the purchase, so that it runs once although the price stays at 0 in later frames.
  done = true;
  playerGas* walker = walkerOf(player);
  if (!walker) return;
  pumpCount = walker->pumpCount;
  // Both tests read the copy taken above, which doesn't change between them, so one purchase opens
  // one pump: the first at 0, the second at 1.
  if (pumpCount == 0) kit::show(walker->pump);
  if (pumpCount == 1) kit::show(walker->pump2);
  walker->pumpCount = pumpCount + 1;
  Prefs::setInt("pumpCount", walker->pumpCount);
  gameObject().setActive(false);
}

// --- the production tank ---

void gasProduction::start() {
  productionUpgrade = Prefs::getInt("productionUpgrade", 0);
  needed = Prefs::getInt("productionNeed", kProduction[0].nextPrice);
  // Levels count from 0 in the code and from 1 on the sign.
  upgradeLevelDraw = productionUpgrade + 1;
  invoke(&gasProduction::spawn, 1);
  invokeRepeating(&gasProduction::checkCount, 0, 1);
  if (productionUpgrade >= kTopProduction) {
    kit::hide(buyCircle);
    kit::hide(infoTextObj);
  }
}

// The lists are rebuilt once a second and may still hold cans picked up since, so only those that
// exist and are active count.
int gasProduction::lying(Fuel kind) const {
  const std::vector<Ref<GameObject>>* lists[] = {&gas, &lpg, &diesel};
  int n = 0;
  for (const Ref<GameObject>& can : *lists[static_cast<int>(kind)]) n += can && can->activeInHierarchy();
  return n;
}

// A new can joins its list at once, so no kind gets a fifth between two counts.
void gasProduction::spawn() {
  // Read at each spawn, so an upgrade shortens the wait after the next can, not the one already
  // running.
  time = productionStep(productionUpgrade).interval;
  // Has to come before the draw: with 4 cans of each kind lying, the loop below would find no free
  // kind and never end.
  if (lying(Fuel::gas) >= kMostLying && lying(Fuel::lpg) >= kMostLying && lying(Fuel::diesel) >= kMostLying) {
    invoke(&gasProduction::spawn, kFullRetry);
    return;
  }
  // The upper bound is exclusive, so r is 0, 1 or 2. A kind that is full is drawn again.
  do r = Random::rangeInt(0, 3);
  while (lying(static_cast<Fuel>(r)) >= kMostLying);
  const Template* templates[] = {&gasToSpawn, &lpgToSpawn, &dieselToSpawn};
  std::vector<Ref<GameObject>>* lists[] = {&gas, &lpg, &diesel};
  lists[r]->emplace_back(instantiate(*templates[r], {kCanDropX, kCanDropY, kCanDropZ[r]}, kIdentity));
  invoke(&gasProduction::spawn, time);
}

void gasProduction::checkCount() {
  Prefs::setInt("productionNeed", needed);
  std::vector<Ref<GameObject>>* lists[] = {&gas, &lpg, &diesel};
  for (int k = 0; k < 3; ++k) {
    // Rebuilt from the tags, so picked-up cans drop out and those added by spawn aren't listed
    // twice.
    lists[k]->clear();
    for (GameObject* can : findAllWithTag(kCanTags[k])) lists[k]->emplace_back(can);
  }
}

void gasProduction::checkUpgrade() { done = false; }

void gasProduction::update() {
  // Paying 100 at level 0 gives level 1 and a new price of 250. At the top no new price is set and
  // it stays at 0, so the level test is what ends the upgrades.
  if (needed <= 0 && !done && productionUpgrade < kTopProduction) {
    done = true;
    invoke(&gasProduction::checkUpgrade, kUpgradePause);
    ++productionUpgrade;
    Prefs::setInt("productionUpgrade", productionUpgrade);
    upgradeLevelDraw = productionUpgrade + 1;
    if (productionUpgrade < kTopProduction) {
      needed = productionStep(productionUpgrade).nextPrice;
      // Stored along with the new level. Otherwise a restart before the next checkCount would load
      // that level with the old, nearly paid price and grant another upgrade for little or
      // nothing.
      Prefs::setInt("productionNeed", needed);
    } else {
      kit::hide(buyCircle);
      kit::hide(infoTextObj);
    }
  }
  bool top = productionUpgrade >= kTopProduction;
  priceText->text = top ? "" : "$" + str(needed);
  levelText->text = top ? "MAX" : "LVL " + str(upgradeLevelDraw);
}

// --- a can ---

void gasObj::start() {
  const MaterialRef* materials[] = {&gas, &lpg, &diesel};
  // A type outside the three keeps the material the can came with.
  if (type < 0 || type > 2) return;
  if (Transform* body = transform().find("body"))
    if (auto* r = body->gameObject().get<MeshRenderer>()) r->setMaterial(*materials[type]);
}

// --- a lane's spawner ---

void gasSpawner::start() { invoke(&gasSpawner::spawn, kFirstVehicle); }

void gasSpawner::update() {
  if (Input::getKeyDown("space")) checkObj();
}

void gasSpawner::spawn() {
  r2 = Random::rangeInt(0, 4);
  // The methods spawn and checkObj keep each other going by timer: the lane is looked at a second
  // after spawning, and again every second until the vehicle is gone.
  invoke(&gasSpawner::checkObj, kCheckPeriod);
  if (row < 0 || row > 2) return;
  const VehicleRow& v = kVehicles[r2];
  spawnedObj = &instantiate(this->*v.vehicle, {kEntryX, v.y, kLaneZ[row]}, v.rotation);
}

void gasSpawner::checkObj() {
  // A vehicle that was removed or hidden counts as gone, and the next one follows 0.75 to 1.5 s
  // later.
  if (!spawnedObj || !spawnedObj->activeInHierarchy()) {
    r = Random::rangeReal(kNextMin, kNextMax);
    invoke(&gasSpawner::spawn, r);
  } else {
    invoke(&gasSpawner::checkObj, kCheckPeriod);
  }
}

// --- a vehicle ---

void gasVehicle::start() {
  tank = findWithTag("tank");
  // The level is read once, so an upgrade doesn't change the need of vehicles already on the road.
  if (gasProduction* p = productionOf(tank)) productionUpgrade = p->productionUpgrade;
  const ProductionStep& step = productionStep(productionUpgrade);
  // The + 1 brings in the upper bound, which the draw excludes: level 0 gives 2, 3 or 4 cans.
  fuelNeed = Random::rangeInt(step.needMin, step.needMax + 1);
  invokeRepeating(&gasVehicle::checkNeed, kFirstNeedCheck, kNeedPeriod);
}

void gasVehicle::checkNeed() { currentNeed = fuelNeed - addedFuel; }

void gasVehicle::onTriggerEnter(GameObject& other) {
  // A pump halts the vehicle and lets handOver serve it, until update sends it on. A destroyer
  // removes it, which checkObj then takes as a free lane.
  if (other.compareTag("pump")) {
    inStation = true;
    canMove = false;
  }
  if (other.compareTag("destroyer")) remove(gameObject());
}

void gasVehicle::update() {
  text->text = addedFuel < fuelNeed ? str(addedFuel) + "/" + str(fuelNeed) : "";
  // The vehicle still counts as in the station when it drives off, so done is what keeps the coins
  // from being released again in each frame.
  if (inStation && addedFuel >= fuelNeed && !done) {
    canMove = true;
    done = true;
    kit::show(par);
    vec3 at = transform().position();
    // Two coins worth 2 for each can: a need of 3 leaves 6 coins worth 12, piled from height 0.55
    // to 0.8.
    for (int32_t i = 0; i < kCoinsPerCan * fuelNeed; ++i)
      instantiate(coin, {at.x, kCoinFirstY + kCoinStep * static_cast<float>(i), at.z - kCoinBehind}, vec3(90, 0, 0));
  }
  if (!canMove) return;
  // With the rotations in kVehicles, the right axis for the truck and the forward axis for the
  // others point along +x; negated, they drive the vehicles toward falling x from the entry at 18.
  vec3 along = truck ? -transform().right() : -transform().forward();
  transform().setPosition(transform().position() + along * (kDriveSpeed * Time::deltaTime()));
}

// --- a coin ---

void gasCoin::start() { player = findWithTag("Player"); }

void gasCoin::update() {
  if (!player) return;
  idle::FlyIn fly{.delay = 0, .radiusSquared = kCoinRadiusSquared, .speed = flySpeed};
  vec3 target = player->transform().position();
  fly.approach(transform(), target, target + kCoinAim);
}

void gasCoin::onTriggerEnter(GameObject& other) {
  // A collected coin is deactivated at once by remove, so the activeSelf test keeps a second
  // contact in the same step from paying again.
  if (!other.compareTag("Player") || !gameObject().activeSelf()) return;
  if (playerGas* walker = walkerOf(player)) walker->money += kCoinValue;
  remove(gameObject());
}
