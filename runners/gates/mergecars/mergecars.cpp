/*
 * Runs the merge-cars level from trigger contacts, timers and per-frame updates. A contact's tag
 * decides whether the runner picks up, crashes or finishes; a pickup adds a car to its tier's
 * list, lays out the row and schedules a merge of pairs. Cars find the runner by tag and keep
 * firing until its `over` flag is set, which also stops steering and forward motion. Nuts reach
 * blocks through the "wc" tag: the contact lowers the block's hit points, and the block's next
 * update breaks it.
 */
#include "runners/gates/mergecars/mergecars.h"

#include <span>

#include "common/contacts.h"
#include "common/effects.h"
#include "common/level_flow.h"
#include "runners/common/runner_motion.h"

using namespace engine;

namespace {

constexpr float kSteerSpeed = 10;
// Over kSpinFor this makes 750 * 0.5 = 375 degrees, a little more than one turn, so resetRotate
// has to square the car up afterwards.
constexpr float kSpinSpeed = 750;  // degrees per second
constexpr float kMergeAfter = 0.35f;
constexpr float kSpinFor = 0.5f;
constexpr float kCarPulse = 0.1f;
constexpr float kCarPulseFor = 0.125f;
constexpr float kClampEvery = 1;
constexpr float kRestartAfter = 3;
// Must match the name under which the scene is registered, or the restart finds no scene.
constexpr const char* kScene = "merge cars";

constexpr vec3 kMuzzle{0, 0.4f, 0.75f};
// With kNutLasts this sets the range: 20 * 1.5 = 30 units.
constexpr float kNutSpeed = 20;
constexpr float kNutLasts = 1.5f;

constexpr float kBlockPulse = 0.06f;
constexpr float kBlockPulseFor = 0.1f;
constexpr float kRewardY = 0.5f;

// Tier t's car template and list, t from 1.
struct Tier {
  Template mergecarsPlayer::*prefab;
  std::vector<Ref<GameObject>> mergecarsPlayer::*list;
};
// Indexed by tier - 1. The template names skip a number but the lists do not, so tier 4 pairs
// cPrefab5 with carList4.
constexpr Tier kTiers[] = {
    {&mergecarsPlayer::cPrefab, &mergecarsPlayer::carList},   {&mergecarsPlayer::cPrefab2, &mergecarsPlayer::carList2},
    {&mergecarsPlayer::cPrefab3, &mergecarsPlayer::carList3}, {&mergecarsPlayer::cPrefab5, &mergecarsPlayer::carList4},
    {&mergecarsPlayer::cPrefab6, &mergecarsPlayer::carList5}, {&mergecarsPlayer::cPrefab7, &mergecarsPlayer::carList6},
};
constexpr int kTopTier = 6;

// The row's x offsets from the runner, by car count; other counts leave the cars where they are.
constexpr float kRow1[] = {0};
constexpr float kRow2[] = {-0.575f, 0.575f};
constexpr float kRow3[] = {-1, 0, 1};
constexpr float kRow4[] = {-1.5f, -0.5f, 0.5f, 1.5f};
// The index is the car count itself, hence the empty entry for 0 cars.
constexpr std::span<const float> kRows[] = {{}, kRow1, kRow2, kRow3, kRow4};

// The lane half-width by car count; other counts get kWideLane.
struct Lane {
  size_t cars;
  float xClamp;
};
// The clamp applies to the runner, so a wider row needs a smaller one: the outermost car's centre
// reaches 0.575 + 1.6 = 2.175 with two cars, 2.2 with three and 2.3 with four.
constexpr Lane kLanes[] = {{2, 1.6f}, {3, 1.2f}, {4, 0.8f}};
constexpr float kWideLane = 2;

// Adds to the scale instead of multiplying, so the opposite delta undoes it: 1 goes to 1.1 and
// back to 1, where factors of 1.1 and 0.9 would end at 0.99.
void scaleBy(const Ref<GameObject>& object, float delta) {
  Transform& t = object->transform();
  t.setLocalScale(t.localScale() + vec3(delta));
}

}  // namespace

// --- the runner ---

void mergecarsPlayer::start() {
  over = false;
  for (const Tier& tier : kTiers) (this->*tier.list).clear();
  addCar(1);
  invokeRepeating(&mergecarsPlayer::setXclamp, kClampEvery, kClampEvery);
}

void mergecarsPlayer::update() {
  if (!over) desiredPos = runners::steer(transform(), joystick, kSteerSpeed);
  // Comes after steering, so that this frame's move cannot leave the runner outside the lane.
  runners::clampX(transform(), -xClamp, xClamp);
  if (rotateCar && carToRotate) carToRotate->transform().rotate(kUp, kSpinSpeed * Time::deltaTime(), Space::world);
  if (Input::getKeyDown("p")) world().saveScreenshot();
}

void mergecarsPlayer::fixedUpdate() {
  if (!over) runners::moveForward(transform(), speed);
}

void mergecarsPlayer::onTriggerEnter(GameObject& other) {
  static const kit::TagContact<mergecarsPlayer> kContacts[] = {
      {"coin", &mergecarsPlayer::pickUp}, {"trigger", &mergecarsPlayer::crash}, {"Finish", &mergecarsPlayer::finish}};
  kit::dispatchByTag(*this, kContacts, other);
}

void mergecarsPlayer::pickUp(GameObject& pickup) {
  kit::spawnEffect(whitePar, transform().position());
  searchCars();
  auto* p = pickup.get<mergecarsPuppetCar>();
  // A pickup without the component counts as tier 0: it sparkles and disappears but adds no car.
  int tier = p ? p->type : 0;
  if (tier >= 1 && tier <= kTopTier) {
    addCar(tier);
    repositionCars();
    // The delay lets further pickups arrive first, and merge then works on the lists as they stand
    // at that moment.
    invoke(&mergecarsPlayer::merge, kMergeAfter);
  }
  pickup.setActive(false);
}

void mergecarsPlayer::crash(GameObject&) {
  over = true;
  kit::show(failText);
  invoke(&mergecarsPlayer::gonext, kRestartAfter);
}

void mergecarsPlayer::finish(GameObject&) {
  over = true;
  kit::showAll({winPar, winButton});
}

// The tier must be 1 to kTopTier, as it indexes kTiers unchecked. The car becomes a child of the
// runner and so rides along with it.
GameObject& mergecarsPlayer::addCar(int tier) {
  const Tier& t = kTiers[tier - 1];
  GameObject& car = instantiate(this->*t.prefab, transform().position(), &gameObject());
  (this->*t.list).push_back(&car);
  return car;
}

void mergecarsPlayer::searchCars() {
  totalCars.clear();
  for (GameObject* car : findAllWithTag("car")) totalCars.push_back(car);
}

void mergecarsPlayer::repositionCars() {
  searchCars();
  // Five or more cars have no layout, so a new one stays at the runner's position where addCar put
  // it.
  if (totalCars.size() >= std::size(kRows)) return;
  std::span<const float> offsets = kRows[totalCars.size()];
  vec3 at = transform().position();
  for (size_t i = 0; i < offsets.size(); ++i) totalCars[i]->transform().setPosition(at + vec3(offsets[i], 0, 0));
}

void mergecarsPlayer::merge() {
  // Upward in one call, so a merge that completes the next tier's pair merges it at once.
  for (int tier = 1; tier < kTopTier; ++tier) {
    std::vector<Ref<GameObject>>& list = this->*kTiers[tier - 1].list;
    // Exactly two merge; a list of three is left alone. With two tier-1 cars and one tier-2, this
    // pass brings tier 2 to two cars and the next turns them into a tier-3.
    if (list.size() != 2) continue;
    for (Ref<GameObject>& car : list) {
      // The pair has to be out of the tag search before repositionCars runs below, or the row
      // would be laid out for too many cars.
      car->setActive(false);
      destroy(*car);
    }
    list.clear();
    GameObject& merged = addCar(tier + 1);
    repositionCars();
    carToRotate = &merged;
    rotateCar = true;
    // Despite its name, setRotate starts the size pulse; resetRotate ends the spin at the same
    // delay, so the car stands square while it is enlarged.
    invoke(&mergecarsPlayer::setRotate, kSpinFor);
    invoke(&mergecarsPlayer::resetRotate, kSpinFor);
  }
}

void mergecarsPlayer::setRotate() {
  if (!carToRotate) return;
  scaleBy(carToRotate, kCarPulse);
  invoke(&mergecarsPlayer::decreaseEffect, kCarPulseFor);
}

void mergecarsPlayer::resetRotate() {
  rotateCar = false;
  if (carToRotate) carToRotate->transform().setRotation(euler({0, 0, 0}));
}

void mergecarsPlayer::decreaseEffect() {
  if (carToRotate) scaleBy(carToRotate, -kCarPulse);
}

// Works from totalCars as last searched, so a pickup or merge changes the lane at the next tick,
// up to a second later.
void mergecarsPlayer::setXclamp() {
  xClamp = kWideLane;
  for (const Lane& lane : kLanes)
    if (lane.cars == totalCars.size()) xClamp = lane.xClamp;
}

void mergecarsPlayer::gonext() { Scenes::load(kScene); }

// --- the cars and their nuts ---

void mergecarsCar::start() {
  player = findWithTag("Player");
  fire();
}

// Each shot schedules the next. Once the run is over it returns without doing so, which ends the
// chain for good.
void mergecarsCar::fire() {
  auto* runner = player ? player->get<mergecarsPlayer>() : nullptr;
  if (!runner || runner->over) return;
  kit::spawnEffect(nut, transform().position() + kMuzzle);
  invoke(&mergecarsCar::fire, time);
}

void mergecarsNut::start() { invoke(&mergecarsNut::die, kNutLasts); }

// Moves along the nut's own forward axis, so its rotation at launch sets the course.
void mergecarsNut::update() { transform().translate(kForward * (kNutSpeed * Time::deltaTime()), Space::self); }

void mergecarsNut::die() {
  gameObject().setActive(false);
  // Spent nuts would otherwise pile up over a run.
  destroy(gameObject());
}

// --- the blocks ---

void mergecarsPlatform::onTriggerEnter(GameObject& other) {
  if (!other.compareTag("wc")) return;
  other.setActive(false);
  pulse();
  // Breaking is left to update, which also brings hp back to 0 if several nuts land before it
  // runs.
  --hp;
}

void mergecarsPlatform::update() {
  if (Input::getKeyDown("a")) pulse();
  text->text = str(hp);
  // `done` lets the break happen once, so the reward is not moved again.
  if (hp > 0 || done) return;
  hp = 0;
  done = true;
  vec3 at = transform().position();
  c->transform().setPosition({at.x, kRewardY, at.z});
  // Its own object now, the reward stays on the track when the block goes.
  c->setParent(nullptr);
  gameObject().setActive(false);
}

// Every hit grows the block by 0.06 and schedules the matching shrink 0.1 s later.
void mergecarsPlatform::pulse() {
  scaleBy(&gameObject(), kBlockPulse);
  invoke(&mergecarsPlatform::decreaseEffect, kBlockPulseFor);
}

void mergecarsPlatform::decreaseEffect() { scaleBy(&gameObject(), -kBlockPulse); }
