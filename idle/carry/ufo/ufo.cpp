/*
 * Runs the harvest from the beam to the purse. A plant under the beam gathers charge in its
 * trigger callback and spends it in its update, shrinking and giving off grains. A grain flies to
 * the intake and raises a counter on the player, whose update turns it into a hold item, and the
 * sell pad turns items into money. Play begins with close and ends when the fuel is gone or the
 * census finds no plant left; `done` keeps both endings from happening in one run.
 */
#include "idle/carry/ufo/ufo.h"

#include "common/level_flow.h"
#include "common/scene_rotation.h"
#include "idle/common/walker.h"
#include "platform/render/mesh_renderer.h"

using namespace engine;

namespace {

constexpr float kMoveSpeed = 3.5f;
// The ladders below start from this capacity and from the base fuel, and goNext stores both for
// the next level, so the values must agree.
constexpr int kBaseCapacity = 75;
constexpr float kBaseFuel = 10;
// A base tank of 10 thus lasts about 18 seconds.
constexpr float kBurnRate = 0.55f;  // fuel a second
constexpr float kRestartAfter = 1.75f;
constexpr float kNextAfter = 3.5f;

// At this rate a grain is due about every sixteenth of a second and an hp step about every
// quarter.
constexpr float kBeamRate = 400;  // into both accumulators, a second
constexpr float kGrainAt = 25;
constexpr float kHpStepAt = 100;
constexpr float kGrainHeight = 0.5f;
constexpr vec3 kShrinkScale{0.019f, 0.155f, 0.019f};
// Scaling works about the plant's middle, so the foot would lift: 0.155 of 0.92 is 0.143, and half
// of that, 0.071, is the drop that keeps the foot on the ground.
constexpr float kShrinkDrop = 0.071f;
constexpr float kPreDecreaseEvery = 0.1f;

constexpr float kGoldSpeed = 13;
constexpr float kMoneySpeed = 5;

// clang-format off
// The tank sizes are whole numbers, which a float holds exactly.
constexpr idle::LadderStep<float> kFuelSteps[] = {
    {10, "LVL 1", 100, 12},
    {12, "LVL 2", 200, 14},
    {14, "LVL 3", 300, 16},
    {16, "LVL 4", 400, 18},
    {18, "LVL 5", 500, 20},
    {20, "LVL 6", 600, 22},
    {22, "LVL 7", 700, 24},
    {24, "LVL 8", 800, 26},
    {26, "LVL 9"},
};
constexpr idle::LadderStep<int> kCapacitySteps[] = {
    {75, "LVL 1", 200, 150},
    {150, "LVL 2", 500, 225},
    {225, "LVL 3", 1000, 300},
    {300, "LVL 4"},
};
// clang-format on
constexpr idle::UpgradeLadder<float> kFuelLadder{kFuelSteps, idle::PriceRule::atLeast, "$Max"};
constexpr idle::UpgradeLadder<int> kCapacityLadder{kCapacitySteps, idle::PriceRule::atLeast};
// The hold look of each capacity on the ladder, in the order of `c` to `c4`.
constexpr int kHoldLooks[] = {75, 150, 225, 300};

const kit::SceneRotation kRotation{{"ufo2", "ufo3", "ufo4"}, {"ufo3", "ufo4"}};

// The plant's colour and the shrink steps at the start, by the level counter; a colour of 0
// keeps the scene's, a draw from `fewest` to `most` steps (both included).
struct PlantStart {
  int level;
  int color;
  int fewest;
  int most;
};
// Level 4, for example, turns its plants pink and takes off 0 or 1 steps. A level past 7 has no
// row, so colour and steps stay as they were set.
constexpr PlantStart kPlantStarts[] = {
    {1, 1, 4, 4}, {2, 2, 3, 4}, {3, 0, 2, 4}, {4, 4, 0, 1}, {5, 0, 0, 2}, {6, 1, 1, 4}, {7, 2, 1, 4},
};

}  // namespace

// --- the UFO ---

void ufoPlayer::start() {
  movespeed = kMoveSpeed;
  level = kit::readLevel();
  money = Prefs::getInt(idle::kMoneyKey, 0);
  capacity = Prefs::getInt("capacity", kBaseCapacity);
  maxFuel = Prefs::getFloat("fuel", kBaseFuel);
  showHold();
  slider->setMaxValue(maxFuel);
  fuel = maxFuel;
  moneys.clear();
  golds.clear();
  kit::showLevel(levelText, level);
  kit::hide(fuelImage);
  census.start(*this, &ufoPlayer::save);
}

// One look shows, the one of the capacity; a capacity off the ladder changes none.
void ufoPlayer::showHold() {
  const Ref<GameObject>* looks[] = {&c, &c2, &c3, &c4};
  int shown = -1;
  for (int i = 0; i < 4; ++i)
    if (kHoldLooks[i] == capacity) shown = i;
  if (shown < 0) return;
  for (int i = 0; i < 4; ++i) (*looks[i])->setActive(i == shown);
}

void ufoPlayer::close() {
  kit::hide(upgradeMenu);
  kit::hide(beginButton);
  kit::show(fuelImage);
  began = true;
}

void ufoPlayer::fixedUpdate() {
  idle::stopDrift(gameObject());
  if (began && !done) desiredPos = idle::walk(transform(), joystick, movespeed);
}

void ufoPlayer::update() {
  idle::turnToward(transform(), desiredPos);
  // The counter serves as a flag: however many money grains came in since the last update, one
  // item is made. Gold works the same way.
  if (tempMoney > 0) {
    takeIntoHold(moneys, moneyPrefab);
    tempMoney = 0;
  }
  if (tempGold > 0) {
    takeIntoHold(golds, goldPrefab);
    tempGold = 0;
  }
  fullText->text = holdHasRoom() ? "" : "Capacity Full!";
  idle::showMoney(moneyText, money);
  writeRows();
  // Burning stops while the hold is full, so flying a full hold to the pad costs no fuel.
  if (began && !done && holdHasRoom()) fuel -= kBurnRate * Time::deltaTime();
  if (!done && fuel <= 0) outOfFuel();
  slider->setValue(fuel);
  if (addMoney > 0) {
    money += addMoney;
    addMoney = 0;
  }
}

// Each item also raises `collected` by one, so the count keeps step with the two lists; without a
// spawn point neither changes.
void ufoPlayer::takeIntoHold(std::vector<Ref<GameObject>>& kind, const Template& item) {
  if (!spawnPos) return;
  kind.emplace_back(&instantiate(item, spawnPos->transform().position(), &gameObject()));
  ++collected;
}

// The hold is paid here, once: a sale still running is stopped and the hold emptied, so
// nothing it held is sold again.
void ufoPlayer::outOfFuel() {
  done = true;
  kit::show(outFuelPanel);
  invoke(&ufoPlayer::restart, kRestartAfter);
  money += collected;
  idle::storeValue(idle::kMoneyKey, money);
  cancelInvoke(&ufoPlayer::remove);
  emptyHold();
}

void ufoPlayer::emptyHold() {
  // The loop body is empty because give does the work: money items go until none is left, then
  // gold.
  if (spawnPos)
    while (hold.give(moneys, spawnPos->transform()) || hold.give(golds, spawnPos->transform())) {
    }
  collected = 0;
}

void ufoPlayer::onTriggerEnter(GameObject& other) {
  if (other.compareTag("sell")) sale.enter(*this, true);
}

void ufoPlayer::onTriggerExit(GameObject& other) {
  if (other.compareTag("sell")) sale.leave(*this);
}

// Money items go first, newest first; each one sold brings 1.
void ufoPlayer::remove() {
  auto& kind = moneys.empty() ? golds : moneys;
  sale.step(*this, spawnPos && !kind.empty(), [&] {
    hold.give(kind, spawnPos->transform());
    --collected;
    ++addMoney;
  });
}

void ufoPlayer::writeRows() {
  kFuelLadder.writeRow(maxFuel, fuelLevelText, fuelPriceText);
  kCapacityLadder.writeRow(capacity, capacityLevelText, capacityPriceText);
}

// A full tank of the new size.
void ufoPlayer::upgradeFuel() {
  // A refused purchase changes nothing. Going from a tank of 10 to 12 for $100 also sets the fuel
  // to 12.
  if (!kFuelLadder.buy(maxFuel, "fuel", money)) return;
  fuel = maxFuel;
  slider->setMaxValue(maxFuel);
}

void ufoPlayer::upgradeCapacity() {
  if (kCapacityLadder.buy(capacity, "capacity", money)) showHold();
}

void ufoPlayer::save() {
  idle::storeValue(idle::kMoneyKey, money);
  // Money is stored on each call, but the win needs an empty census and happens once; `done` also
  // blocks it after the fuel has run out.
  if (!census.none() || done) return;
  done = true;
  kit::showAll({nextButton, winPar});
  kit::raiseLevel(level);
  invoke(&ufoPlayer::goNext, kNextAfter);
  idle::storeValue(idle::kMoneyKey, money);
}

// Every level starts from the base hold and tank.
void ufoPlayer::goNext() {
  kit::raiseLevel(level);
  kit::loadNext(kRotation, level >= 1 ? level : static_cast<int>(kRotation.fixed.size()) + 1);
  money += collected;
  idle::storeValue(idle::kMoneyKey, money);
  idle::storeValue("capacity", kBaseCapacity);
  idle::storeValue("fuel", kBaseFuel);
}

// Unlike goNext, this leaves the stored capacity and fuel alone, so the retry reads whatever was
// stored.
void ufoPlayer::restart() { kit::restartScene(); }

// --- a plant ---

ufoPlayer* ufoPlant::ufo() const { return player ? player->get<ufoPlayer>() : nullptr; }

void ufoPlant::start() {
  player = findWithTag("Player");
  level = kit::readLevel();
  for (const PlantStart& s : kPlantStarts)
    if (s.level == level) {
      if (s.color) color = s.color;
      // The draw leaves out its upper bound, hence the added 1: for 3 to 4 steps the call is (3,
      // 5).
      preDecrease = Random::rangeInt(s.fewest, s.most + 1);
    }
  const MaterialRef looks[] = {green, green, yellow, blue, pink};
  if (color >= 0 && color <= 4)
    for (MeshRenderer* r : gameObject().getAllInChildren<MeshRenderer>()) r->setMaterial(looks[color]);
  if (preDecrease > 0) invoke(&ufoPlant::preDecreaseIt, kPreDecreaseEvery);
}

void ufoPlant::preDecreaseIt() {
  if (preDecrease <= 0) return;
  --preDecrease;
  --hp;
  shrink();
  if (preDecrease > 0) invoke(&ufoPlant::preDecreaseIt, kPreDecreaseEvery);
}

// This gathers charge and leaves the spending to update. With a full hold the plants gain nothing,
// so the crop waits until there is room.
void ufoPlant::onTriggerStay(GameObject& other) {
  ufoPlayer* u = ufo();
  if (!other.compareTag("bluff") || !u || !u->holdHasRoom()) return;
  float gain = kBeamRate * Time::deltaTime();
  minus += gain;
  grainMinus += gain;
}

void ufoPlant::update() {
  if (grainMinus >= kGrainAt) {
    const Template* grains[] = {&grainGreen, &grainGreen, &grainYellow, &grainBlue, &grainPink};
    if (color >= 0 && color <= 4) instantiate(*grains[color], transform().position() + vec3(0, kGrainHeight, 0));
    grainMinus = 0;
  }
  if (minus >= kHpStepAt) {
    minus = 0;
    --hp;
    shrink();
    if (hp <= 0) {
      gameObject().setActive(false);
      destroy(gameObject());
    }
  }
}

void ufoPlant::shrink() {
  Transform& t = transform();
  t.setLocalScale(t.localScale() - kShrinkScale);
  t.translate({0, -kShrinkDrop, 0}, Space::world);
}

// --- a grain ---

void ufoGrain::start() {
  player = findWithTag("Player");
  trigger = findWithTag("trigger");
}

void ufoGrain::onTriggerStay(GameObject& other) {
  auto* ufo = player ? player->get<ufoPlayer>() : nullptr;
  if (!other.compareTag("bluff") || !ufo || !ufo->holdHasRoom() || !trigger) return;
  // Gold flies faster than money; a grain of another colour gets speed 0 and stays where it is.
  float speed = color == 2 ? kGoldSpeed : color == 1 ? kMoneySpeed : 0;
  transform().setPosition(
      moveTowards(transform().position(), trigger->transform().position(), speed * Time::deltaTime()));
}

void ufoGrain::onTriggerEnter(GameObject& other) {
  bool intake = other.compareTag("trigger");
  if (intake) {
    auto* ufo = player ? player->get<ufoPlayer>() : nullptr;
    // A grain raises just a counter; ufoPlayer::update makes the item. One that ends in the water
    // raises none.
    if (ufo && color == 2) ++ufo->tempGold;
    if (ufo && color == 1) ++ufo->tempMoney;
  }
  if (intake || other.compareTag("water")) {
    gameObject().setActive(false);
    destroy(gameObject());
  }
}
