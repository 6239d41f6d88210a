/*
 * Cuts the farm's grass and brings it back. The cutter copies the walker's carried counts on a
 * timer and spins only while there is room for hay and nothing else is carried; a tuft it touches
 * asks whether it is working before it pays grain. Cut tufts are switched off and not destroyed,
 * so regrowth only has to switch them on again. A bulk does so once all its members are gone, a
 * grass parent once enough of its zones have been walked into.
 */
#include "bakery/grass.h"

#include "bakery/bakery.h"
#include "common/effects.h"

using namespace engine;

namespace {

constexpr float kCheckFirst = 1;
constexpr float kCheckPeriod = 0.75f;
constexpr float kSpinRate = 200;  // degrees a second
constexpr float kGrainPerTuft = 3.25f;
constexpr vec3 kCutEffectOffset{0, 1, 0};
constexpr float kRegrowMin = 5, kRegrowMax = 10;
constexpr float kGrassPeriod = 20;
constexpr float kTouchCheckFirst = 1;
constexpr float kTouchCheckPeriod = 1;
constexpr int32_t kTouchesToRegrow = 3;

playerBakery* walkerOf(const Ref<GameObject>& player) { return player ? player->get<playerBakery>() : nullptr; }

}  // namespace

// --- the cutter ---

void burgerObstacle::start() {
  player = findWithTag("Player");
  invokeRepeating(&burgerObstacle::check, kCheckFirst, kCheckPeriod);
}

void burgerObstacle::check() {
  playerBakery* w = walkerOf(player);
  // Without a walker the last copies stand, and update goes on deciding from them.
  if (!w) return;
  hayCount = static_cast<float>(w->hayCount);
  capacity = static_cast<float>(w->capacity);
  cheeseCount = static_cast<float>(w->cheeseCount);
  milkCount = static_cast<float>(w->milkCount);
  meatCount = static_cast<float>(w->meatCount);
  eggCount = static_cast<float>(w->eggCount);
  flourCount = static_cast<float>(w->flourCount);
  burgerCount = static_cast<float>(w->burgerCount);
  cakeCount = static_cast<float>(w->cakeCount);
  logCount = static_cast<float>(w->logCount);
}

void burgerObstacle::update() {
  bool othersEmpty = milkCount == 0 && cheeseCount == 0 && meatCount == 0 && eggCount == 0 && flourCount == 0 &&
                     burgerCount == 0 && cakeCount == 0 && logCount == 0;
  // A single egg stops the cutter even with hay at 0. The counts are whole numbers held as floats,
  // so comparing them with 0 is exact.
  working = hayCount < capacity && othersEmpty;
  if (working && target)
    transform().rotateAround(target->transform().position(), transform().right(), kSpinRate * Time::deltaTime());
}

// --- a tuft ---

void bakeryPlant::start() { player = findWithTag("Player"); }

void bakeryPlant::onTriggerEnter(GameObject& other) {
  if (!other.compareTag("bluff")) return;
  auto* cutter = other.get<burgerObstacle>();
  // The tag alone does not cut: a cutter at rest passes through and leaves the tuft standing.
  if (!cutter || !cutter->working) return;
  if (playerBakery* w = walkerOf(player)) w->grain += kGrainPerTuft;
  gameObject().setActive(false);
  kit::spawnEffect(particle, transform().position() + kCutEffectOffset, kIdentity);
}

// --- a regrowth group ---

std::array<Ref<GameObject>*, 20> bakeryBulk::members() {
  return {&p1,  &p2,  &p3,  &p4,  &p5,  &p6,  &p7,  &p8,  &p9,  &p10,
          &p11, &p12, &p13, &p14, &p15, &p16, &p17, &p18, &p19, &p20};
}

// Drawn once, so a group keeps its delay for every regrowth while groups differ from each other.
void bakeryBulk::start() { r = Random::rangeReal(kRegrowMin, kRegrowMax); }

void bakeryBulk::update() {
  if (done) return;
  // A member that no longer exists counts as cut, so a group that lost one still regrows.
  for (Ref<GameObject>* m : members())
    if (*m && (*m)->activeSelf()) return;
  // Marks a regrowth as pending; without it every frame until spawn would queue another one.
  done = true;
  invoke(&bakeryBulk::spawn, r);
}

void bakeryBulk::spawn() {
  for (Ref<GameObject>* m : members())
    if (*m) (*m)->setActive(true);
  done = false;
}

// --- a grass parent ---

std::array<Ref<GameObject>*, 5> bakeryGrassParent::zones() { return {&touch, &touch2, &touch3, &touch4, &touch5}; }

void bakeryGrassParent::start() {
  invoke(&bakeryGrassParent::spawn, kGrassPeriod);
  invokeRepeating(&bakeryGrassParent::checkTouch, kTouchCheckFirst, kTouchCheckPeriod);
}

void bakeryGrassParent::checkTouch() {
  totalTouch = 0;
  for (Ref<GameObject>* z : zones())
    if (auto* t = *z ? (*z)->get<bakeryGrassTouch>() : nullptr) totalTouch += t->touched;
}

void bakeryGrassParent::spawn() {
  // Booked before the test below, so a round with too few touches does not end the cycle.
  invoke(&bakeryGrassParent::spawn, kGrassPeriod);
  if (totalTouch < kTouchesToRegrow) return;
  for (const Ref<GameObject>& g : grasses)
    if (g) g->setActive(true);
  // Clearing the flags makes the next regrowth need new visits. totalTouch keeps its old sum until
  // checkTouch recounts within a second, long before the next round.
  for (Ref<GameObject>* z : zones())
    if (auto* t = *z ? (*z)->get<bakeryGrassTouch>() : nullptr) t->touched = 0;
}

void bakeryGrassTouch::onTriggerEnter(GameObject& other) {
  // Set and not added to, so walking into one zone again and again still counts as one of the
  // three touches needed.
  if (other.compareTag("Player")) touched = 1;
}
