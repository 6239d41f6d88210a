/*
 * Runs a walker that fires tongues forward, and the tables, food, body and finish blocks it meets.
 * The player's timer clones a tongue template; a tongue entering a table's trigger lowers that
 * table's need, and at zero the table frees its food, which homes in on the player and is eaten on
 * contact. Food and diet gates change two blend-shape weights on the body, which leaves a number
 * that the player copies in its update and compares at the finish blocks. Firing waits for
 * begin(), and a loss comes from a table's contact or from the body's repeating size check.
 */
#include "runners/gates/fat/fat.h"

#include <algorithm>
#include <span>

#include "common/contacts.h"
#include "common/effects.h"
#include "common/level_flow.h"
#include "common/scene_rotation.h"
#include "runners/common/runner_motion.h"
#include "runners/gates/common/fat_gate.h"
#include "runners/gates/common/value_gates.h"

using namespace engine;

namespace {

constexpr float kForwardSpeed = 3;
constexpr float kSteerSpeed = 9;
constexpr float kMinX = -1.5f;
constexpr float kMaxX = 1.5f;
constexpr float kStartFireRate = 0.22f;
constexpr float kStartLifetime = 1.25f;
// A shorter interval would only fire in every frame; a tongue needs a lifetime of its own.
constexpr float kMinFireRate = 0.02f;
// A tongue's death is scheduled this long after its start, so the floor keeps that delay from
// going negative.
constexpr float kMinLifetime = 0;
constexpr float kDebugSlowerFire = 0.05f;
constexpr float kAimSpread = 3;  // degrees either side of the tongue's own heading
constexpr vec3 kMouth{0, 0.5f, 0.2f};
constexpr vec3 kEffectOffset{0, 1.45f, 0.26f};

// What a gate's `value` changes, by its tag.
constexpr fatGateEffect kGoodGates[] = {{gates::kHeightValue, -0.03f, 0, false}, {gates::kWidthValue, 0, 0.1f, false}};
// A bad gate costs twice what a good one gives: one 0.06 undoes two of -0.03.
constexpr fatGateEffect kBadGates[] = {
    {gates::kHeightValue, 0.06f, 0, false}, {gates::kWidthValue, 0, -0.2f, false}, {3, 0, 0, true}};

// Blocks 1 to 7 take a body up to their limit; block 8 takes a body above the last of them.
constexpr float kBlockLimits[] = {40, 80, 120, 160, 200, 240, 280};
constexpr int kLastBlock = 8;
// Values between 280 and 281 meet no block, but the weights move in tens, so a body that started
// at 0 goes from 280 to 290 or further.
constexpr float kLastBlockAtLeast = 281;

// Leaving level 1 loads fat2 and leaving level 2 loads fat3; later levels draw from the second
// list.
const kit::SceneRotation kRotation{{"fat2", "fat3"}, {"fat", "fat2", "fat3"}};

// What a food of each value does to the body.
struct FoodGrowth {
  int32_t value;
  void (fatBody::*grow)();
};
constexpr FoodGrowth kFoodGrowth[] = {{3, &fatBody::increase3}, {2, &fatBody::increase2}, {1, &fatBody::increase}};

// Blend-shape weights 1 and 2 of the body.
constexpr int kWeight1 = 1;
constexpr int kWeight2 = 2;
constexpr float kFirstSizeCheck = 1;
constexpr float kSizeCheckEvery = 0.5f;
// One diet gate takes a fresh body to -50, which passes; a second takes it to -100, which loses.
constexpr float kTooThin = -60;

constexpr float kTongueSpeed = 9;

// A table's need and its two foods, by table kind.
struct TableKind {
  int32_t value;
  int minNeeded, maxNeeded;  // both included
  int firstFood;             // the kind's foods are this one and the next
};
constexpr TableKind kTableKinds[] = {{1, 10, 14, 0}, {2, 15, 20, 2}, {3, 23, 32, 4}};
constexpr float kSinkPerHit = 0.0475f;
constexpr float kBump = 0.04f;
constexpr float kBumpFor = 0.1f;
constexpr float kTableTurn = 20;  // degrees per second

// Faster than the runner's 3, so freed food catches up even with a runner walking away from it.
constexpr float kFoodSpeed = 5;
constexpr vec3 kFoodTarget{0, 1.5f, 0};

template <class T>
T* behaviourOf(const Ref<GameObject>& object) {
  return object ? object->get<T>() : nullptr;
}

}  // namespace

// --- the runner ---

void fatPlayer::start() {
  level = kit::openLevel();
  // Replaces whatever the fields held, so a run starts from these two values.
  fireRate = kStartFireRate;
  lifetime = kStartLifetime;
  animator_ = gameObject().getInChildren<Animator>(true);
}

void fatPlayer::update() {
  if (Input::getKeyDown("space"))
    if (fatBody* b = fatBodyOf()) b->increase();
  if (Input::getKeyDown("s")) fireRate += kDebugSlowerFire;
  // Steering comes before the clamp, so a move past the edge is pulled back within the same
  // update.
  desiredPos = runners::steer(transform(), joystick, kSteerSpeed);
  runners::clampX(transform(), kMinX, kMaxX);
  // The finish blocks judge this copy, so a change to the body counts from the next update on.
  if (fatBody* b = fatBodyOf()) bodyChub = b->bodyChub;
}

void fatPlayer::fixedUpdate() {
  // Depends on began alone: done must not stop the walk, or the runner could not reach a later
  // block.
  if (began) runners::moveForward(transform(), kForwardSpeed);
}

void fatPlayer::begin() {
  // A second call would start a second chain of fire() beside the first.
  if (began) return;
  kit::hide(startText);
  began = true;
  if (animator_) animator_->setController(animWalk);
  invoke(&fatPlayer::fire, fireRate);
}

// Schedules itself again after each shot, so a changed fireRate applies from the next interval.
// Once done is set the chain ends here.
void fatPlayer::fire() {
  if (!began || done) return;
  if (tongue) {
    float spread = Random::rangeReal(-kAimSpread, kAimSpread);
    vec3 at = transform().position() + kMouth;
    // The copy keeps the template's heading, turned a little about the vertical.
    Template aimed{tongue.name, [this, spread, at](GameObject& root) {
                     // The template builds first so that its yaw can be read back: one built at 90
                     // degrees leaves between 87 and 93.
                     tongue.build(root);
                     vec3 angles = root.transform().eulerAngles();
                     angles.y += spread;
                     root.transform().setPositionAndRotation(at, euler(angles));
                   }};
    GameObject& copy = instantiate(aimed);
    // Has to be set before the tongue's start() runs, which schedules its death from this value.
    if (auto* t = copy.get<fatTongue>()) t->lifetime = lifetime;
  }
  invoke(&fatPlayer::fire, fireRate);
}

void fatPlayer::onTriggerEnter(GameObject& other) {
  // Tables are absent because they handle the contact with the runner themselves.
  static const kit::TagContact<fatPlayer> kContacts[] = {{"food", &fatPlayer::eat},
                                                         {"good", &fatPlayer::takeGood},
                                                         {"bad", &fatPlayer::takeBad},
                                                         {"Finish", &fatPlayer::reachBlock}};
  kit::dispatchByTag(*this, kContacts, other);
}

void fatPlayer::eat(GameObject& food) {
  auto* f = food.get<fatFood>();
  // Food still on its table has canFly false and cannot be eaten.
  if (!f || !f->canFly) return;
  fatBody* b = fatBodyOf();
  for (const FoodGrowth& row : kFoodGrowth)
    if (b && row.value == f->value) (b->*row.grow)();
  food.setActive(false);
  destroy(food);
  showEffect(yummyPar);
}

void fatPlayer::takeGood(GameObject& gate) { takeGate(gate, "good", kGoodGates, goodPar); }

void fatPlayer::takeBad(GameObject& gate) { takeGate(gate, "bad", kBadGates, badPar); }

void fatPlayer::takeGate(GameObject& gate, const char* tag, std::span<const fatGateEffect> effects,
                         const Template& effect) {
  auto* g = gates::componentGate<fatGate>(gate, tag);
  if (!g) return;
  for (const fatGateEffect& e : effects)
    if (e.value == g->value) {
      // From 0.22, six good height gates leave 0.04; the seventh would leave 0.01 and is held at
      // 0.02.
      fireRate = std::max(fireRate + e.fireRate, kMinFireRate);
      lifetime = std::max(lifetime + e.lifetime, kMinLifetime);
      if (fatBody* b = fatBodyOf(); b && e.slim) b->decrease();
    }
  // A taken gate is hidden, not destroyed, so activating it again makes it usable again.
  gate.setActive(false);
  showEffect(effect);
}

// The first block ends the firing whether or not its limit is met. With bodyChub 100, blocks 1 and
// 2 (40 and 80) let the runner pass and block 3 (120) wins.
void fatPlayer::reachBlock(GameObject& block) {
  done = true;
  cancelInvoke(&fatPlayer::fire);
  auto* finish = block.get<fatFinish>();
  if (!finish) return;
  int v = finish->value;
  bool met = false;
  if (v >= 1 && v < kLastBlock) met = bodyChub <= kBlockLimits[v - 1];
  if (v == kLastBlock) met = bodyChub >= kLastBlockAtLeast;
  // A limit not met: the runner walks on to the next block.
  if (met) win();
}

void fatPlayer::win() { kit::winLevel(done, winButton, winPar, level); }

void fatPlayer::fail() {
  kit::stopTime();
  kit::show(failButton);
}

void fatPlayer::next() {
  // Levels below the first draw from the pool, as the levels past the fixed scenes do.
  int drawn = static_cast<int>(kRotation.fixed.size()) + 1;
  kit::loadNext(kRotation, level >= 1 ? level : drawn);
}

void fatPlayer::restart() { kit::restartScene(); }

fatBody* fatPlayer::fatBodyOf() const { return behaviourOf<fatBody>(body); }

void fatPlayer::showEffect(const Template& effect) {
  if (effect) instantiate(effect, transform().position() + kEffectOffset, &gameObject());
}

// --- the body ---

void fatBody::start() {
  skinnedMeshRenderer = getComponent<BlendShapes>();
  invokeRepeating(&fatBody::checkSize, kFirstSizeCheck, kSizeCheckEvery);
}

void fatBody::increase() { change(30, 60); }
void fatBody::increase2() { change(40, 80); }
// Exactly what decrease() takes away, so one large food makes up for one diet gate.
void fatBody::increase3() { change(50, 100); }
void fatBody::decrease() { change(-50, -100); }

void fatBody::change(float weight1, float weight2) {
  float w1 = skinnedMeshRenderer->weight(kWeight1);
  float w2 = skinnedMeshRenderer->weight(kWeight2);
  skinnedMeshRenderer->setWeight(kWeight1, w1 + weight1);
  skinnedMeshRenderer->setWeight(kWeight2, w2 + weight2);
  // The weight before this change, so the runner's judge trails the body by one change.
  bodyChub = w1;
}

// Polled, not checked on change, so a body may be too thin for up to half a second before the
// loss. Exactly -60 already loses.
void fatBody::checkSize() {
  if (skinnedMeshRenderer->weight(kWeight1) > kTooThin) return;
  if (auto* p = behaviourOf<fatPlayer>(player)) p->fail();
}

// --- tongues ---

void fatTongue::start() { invoke(&fatTongue::death, lifetime); }

// Moves along its own left axis, so the yaw given at firing sets the path. The starting lifetime
// of 1.25 s gives a range of 11.25 units.
void fatTongue::update() { transform().translate(-kRight * (kTongueSpeed * Time::deltaTime()), Space::self); }

void fatTongue::death() {
  gameObject().setActive(false);
  destroy(gameObject());
}

// --- food tables ---

void fatTable::start() {
  for (const TableKind& kind : kTableKinds)
    if (kind.value == value) {
      // The upper end of rangeInt is left out, hence the + 1: kind 1 draws 10 to 14.
      needed = static_cast<float>(Random::rangeInt(kind.minNeeded, kind.maxNeeded + 1));
      foodIndex = kind.firstFood + Random::rangeInt(0, 2);
    }
  if (foodIndex >= 0 && static_cast<size_t>(foodIndex) < foods.size()) food = foods[static_cast<size_t>(foodIndex)];
  kit::show(food);
  // The food carries the table's kind, which decides how much eating it adds.
  if (auto* f = behaviourOf<fatFood>(food)) f->value = value;
  // With a need of 10 this is 0.475, so the table drops 2.565 now and its ten hits bring the total
  // to 3.04.
  firstDecrease = needed * kSinkPerHit;
  // Every table ends its last hit the same depth below where it was placed, whatever its need.
  transform().translate({0, -(totalDecreaseSize - firstDecrease), 0}, Space::world);
}

void fatTable::update() {
  if (needed >= 0) text->text = str(needed);
  if (needed <= 0 && !done) release();
  transform().rotateAround(transform().position(), kUp, kTableTurn * Time::deltaTime());
}

void fatTable::release() {
  done = true;
  if (food) {
    // Detached before the table is destroyed, or the food would go with its parent.
    food->setParent(nullptr);
    if (auto* f = food->get<fatFood>()) f->canFly = true;
  }
  // The number is listed separately because the scene does not make it a child of the table.
  for (GameObject* gone : {textStuff.get(), &gameObject()})
    if (gone) {
      gone->setActive(false);
      destroy(*gone);
    }
}

void fatTable::onTriggerEnter(GameObject& other) {
  if (other.compareTag("tongue")) takeHit(other);
  if (other.compareTag("Player"))
    if (auto* p = behaviourOf<fatPlayer>(player)) p->fail();
}

void fatTable::takeHit(GameObject& tongue) {
  needed -= 1;
  kit::spawnEffect(tonguePar, tongue.transform().position());
  tongue.setActive(false);
  destroy(tongue);
  decrease();
  // The bump is added here and the same amount subtracted later, so hits closer than 0.1 s stack
  // up and still return to the original scale.
  transform().setLocalScale(transform().localScale() + vec3(kBump));
  invoke(&fatTable::decreaseEffect, kBumpFor);
}

void fatTable::decrease() { transform().translate({0, -kSinkPerHit, 0}, Space::world); }

void fatTable::decreaseEffect() { transform().setLocalScale(transform().localScale() - vec3(kBump)); }

// --- food ---

void fatFood::update() {
  if (!canFly || !player) return;
  if (gameObject().parent()) gameObject().setParent(nullptr);
  vec3 target = player->transform().position() + kFoodTarget;
  transform().setPosition(moveTowards(transform().position(), target, kFoodSpeed * Time::deltaTime()));
}
