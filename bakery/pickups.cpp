/*
 * Moves finished goods from a building's stock to the walker's stack. A constant row per kind
 * names the building's tag, a function that finds its count, the squared reach and the speed. A
 * pickup looks up both objects at start, flies toward the walker while updating, and hands its
 * unit over on trigger contact. Flight and handover ask the same mayTake rule, so a product does
 * not approach a walker who would refuse it. The cow behaviour at the end is separate and runs on
 * two timed calls that schedule each other.
 */
#include "bakery/pickups.h"

#include "bakery/bakery.h"
#include "bakery/buildings.h"
#include "idle/common/pickup.h"
#include "platform/core/animator.h"

using namespace engine;
using bakery::Good;

namespace bakery {

namespace {

constexpr float kMilkSpeedMin = 10;
constexpr float kMilkSpeedMax = 15;
constexpr float kSpeed = 12.5f;

// The returned count points at the building's own number, so give() lowers it in place. Without
// the component both pointers stay null, and give() then skips the building's side.
template <class Building>
ProductCount penCount(GameObject& o) {
  auto* b = o.get<Building>();
  if (!b) return {};
  Pen pen = b->pen();
  return {pen.products, pen.kind->productCountKey};
}

template <class Building>
ProductCount houseCount(GameObject& o) {
  auto* b = o.get<Building>();
  if (!b) return {};
  auto inputs = b->inputs();
  House house = b->house(inputs);
  return {house.products, house.kind->productCountKey};
}

}  // namespace

// The row's speed is 0 because bakeryMilk overrides speed() with its own drawn value. The squared
// reach of 11 is about 3.3 units.
const PickupRow kMilkRow{Good::milk, "cowManager", penCount<bakeryCowProduction>, 11, 0};
const PickupRow kMeatRow{Good::meat, "pigManager", penCount<bakeryPigProduction>, 11, kSpeed};
const PickupRow kEggRow{Good::egg, "chicken manager", penCount<bakeryChickenProduction>, 11, kSpeed};
const PickupRow kCheeseRow{Good::cheese, "dairyy", houseCount<bakeryDairy>, 9.5f, kSpeed};
const PickupRow kFlourRow{Good::flour, "mill", houseCount<bakeryMillProduction>, 8.5f, kSpeed};
const PickupRow kBurgerRow{Good::burger, "burger manager", houseCount<bakeryBurgerProduction>, 9.5f, kSpeed};
const PickupRow kCakeRow{Good::cake, "cake manager", houseCount<bakeryCakeProduction>, 9, kSpeed};

bool mayTake(playerBakery& walker, Good good) {
  if (!walker.canTakeGoods) return false;
  for (const GoodRow& row : kGoods)
    if (row.good != good && walker.count(row.good) != 0) return false;
  return walker.count(good) < walker.capacity;
}

void ProductPickup::start() {
  player = findWithTag("Player");
  building = findWithTag(row_.buildingTag);
}

playerBakery* ProductPickup::walker() const { return player ? player->get<playerBakery>() : nullptr; }

void ProductPickup::update() {
  pos = transform().position();
  playerBakery* w = walker();
  if (!w) return;
  vec3 to = player->transform().position();
  diff = to - pos;
  if (!mayTake(*w, row_.good)) return;
  idle::FlyIn{.radiusSquared = row_.radiusSquared, .speed = speed()}.approach(transform(), to, to);
}

void ProductPickup::onTriggerEnter(GameObject& other) {
  if (other.compareTag("Player")) give();
}
void ProductPickup::onTriggerStay(GameObject& other) {
  if (other.compareTag("Player")) give();
}

void ProductPickup::give() {
  playerBakery* w = walker();
  if (given_ || !w || !mayTake(*w, row_.good)) return;
  // Set before anything else changes, because enter and stay contacts can both arrive for the same
  // product.
  given_ = true;
  // From here mayTake refuses other products too, until canTakeGoods is set again.
  w->canTakeGoods = false;
  w->enableTakeGoods();
  ++w->count(row_.good);
  // Stored with the walker's count, so a scene left before the building's next tick cannot
  // keep the unit on both sides.
  if (ProductCount b = building ? row_.buildingCount(*building) : ProductCount{}; b.count) {
    --*b.count;
    Prefs::setInt(b.key, *b.count);
  }
  w->redraw(row_.good);
  gameObject().setActive(false);
  destroy(gameObject());
}

void addPickup(GameObject& product, Good good) {
  switch (good) {
    case Good::milk:
      product.add<bakeryMilk>();
      break;
    case Good::meat:
      product.add<bakeryMeat>();
      break;
    case Good::egg:
      product.add<bakeryEgg>();
      break;
    case Good::cheese:
      product.add<bakeryCheese>();
      break;
    case Good::flour:
      product.add<bakeryFlour>();
      break;
    case Good::burger:
      product.add<bakeryBurger>();
      break;
    case Good::cake:
      product.add<bakeryCake>();
      break;
    case Good::hay:
    case Good::log:
      break;
  }
}

}  // namespace bakery

bakeryMilk::bakeryMilk() : ProductPickup(bakery::kMilkRow) {}
void bakeryMilk::start() {
  // This override hides the base start, which finds the walker and the building, so it has to be
  // called here.
  ProductPickup::start();
  flySpeed = Random::rangeReal(bakery::kMilkSpeedMin, bakery::kMilkSpeedMax);
}
bakeryMeat::bakeryMeat() : ProductPickup(bakery::kMeatRow) {}
bakeryEgg::bakeryEgg() : ProductPickup(bakery::kEggRow) {}
bakeryCheese::bakeryCheese() : ProductPickup(bakery::kCheeseRow) {}
bakeryFlour::bakeryFlour() : ProductPickup(bakery::kFlourRow) {}
bakeryBurger::bakeryBurger() : ProductPickup(bakery::kBurgerRow) {}
bakeryCake::bakeryCake() : ProductPickup(bakery::kCakeRow) {}

// --- the animals ---

namespace {
constexpr float kCowPlays = 6;
constexpr float kCowRestMin = 1;
constexpr float kCowRestMax = 3;
}  // namespace

void bakeryCow::start() {
  play(false);
  animate();
}

void bakeryCow::animate() {
  play(true);
  invoke(&bakeryCow::stopAnimate, kCowPlays);
}

void bakeryCow::stopAnimate() {
  float rest = Random::rangeReal(kCowRestMin, kCowRestMax);
  play(false);
  invoke(&bakeryCow::animate, rest);
}

void bakeryCow::play(bool on) {
  // A cow without an Animator still keeps its timers running; there is just nothing to switch.
  if (auto* animator = getComponent<Animator>()) animator->setEnabled(on);
}
