/*
 * Runs a hook that sinks, is steered sideways and hangs what it touches on a line, along with the
 * spawners and swimmers around it. Once `begin` sets `began`, the hook starts to move and the
 * spawners, which poll that flag, start their own repeating timers. Contacts are routed by tag: a
 * swimmer ends in `hang`, which adds to `value`, and the finish adds `value` to the totals read
 * from `Prefs` in `start`. Each hung copy attaches itself to the hook in its own `start`.
 */
#include "runners/stacking/fish/fish.h"

#include "common/contacts.h"
#include "common/level_flow.h"
#include "runners/common/runner_motion.h"

using namespace engine;

namespace {

constexpr float kSinkSpeed = 7;
constexpr vec3 kOwnDown{0, -1, 0};
constexpr float kSteerSpeed = 10;
constexpr float kMinX = -1.7f;
constexpr float kMaxX = 1.7f;
// Places on the line: catches after the last one only count.
constexpr int kLinePlaces = 13;
constexpr float kLineStep = 0.2f;
constexpr const char* kTotalKey = "total";
constexpr const char* kBestKey = "best";

constexpr float kFirstRateMax = 1.5f;
constexpr float kRateMin = 0.75f;
constexpr float kRateMax = 2;
constexpr float kSpawnAside = 5;
constexpr float kSwimMin = 0.035f;
constexpr float kSwimMax = 0.07f;
constexpr float kAngleMax = 179;

std::string trialLabel(int level) { return "Trial " + std::to_string(level); }

}  // namespace

// --- the hook ---

void playerFish::start() {
  level = kit::openLevel();
  totalValue = Prefs::getInt(kTotalKey, 0);
  best = Prefs::getInt(kBestKey, 0);
}

void playerFish::update() {
  // Steering comes before the clamp, so a push past an edge is pulled back to 1.7 within the same
  // update.
  if (!done) desiredPos = runners::steer(transform(), joystick, kSteerSpeed);
  runners::clampX(transform(), kMinX, kMaxX);
  if (levelText) levelText->text = trialLabel(level);
}

void playerFish::fixedUpdate() {
  if (began && !done) runners::moveForward(transform(), kSinkSpeed, kOwnDown);
}

void playerFish::onTriggerEnter(GameObject& other) {
  static const kit::TagContact<playerFish> kContacts[] = {
      {"fish", &playerFish::catchFish}, {"fish2", &playerFish::catchFish2},    {"crab", &playerFish::catchCrab},
      {"boot", &playerFish::catchBoot}, {"spawner", &playerFish::passSpawner}, {"finish", &playerFish::reachFinish},
  };
  kit::dispatchByTag(*this, kContacts, other);
}

void playerFish::catchFish(GameObject& swimmer) { hang(swimmer, objFish, 25); }
void playerFish::catchFish2(GameObject& swimmer) { hang(swimmer, objFish2, 15); }
void playerFish::catchCrab(GameObject& swimmer) { hang(swimmer, objCrab, 3); }
void playerFish::catchBoot(GameObject& swimmer) { hang(swimmer, objBoot, 0); }

// The swimmer itself is hidden and a separate copy is hung in its place. Places are counted from
// `objCount` before it goes up: the first catch sits 0.2 from the hook toward -z, the thirteenth
// 13 * 0.2 = 2.6.
void playerFish::hang(GameObject& swimmer, const Template& hung, int worth) {
  swimmer.setActive(false);
  if (objCount >= 0 && objCount < kLinePlaces) {
    vec3 hook = transform().position();
    float z = hook.z - kLineStep * static_cast<float>(objCount + 1);
    world().instantiate(hung, {hook.x, hook.y, z}, kIdentity);
  }
  ++objCount;
  value += worth;
}

void playerFish::passSpawner(GameObject& spawner) { spawner.setActive(false); }

void playerFish::reachFinish(GameObject&) {
  kit::stopTime();
  kit::showAll({finishPar, finishButton});
  // The stored level goes up while the `level` field stays, so the label keeps the number of the
  // level just played.
  kit::raiseLevel(level);
  valueText->text = "Worth: $" + std::to_string(value);
  displayTotal = value + totalValue;
  totalText->text = "Total Worth Till Now: $" + std::to_string(displayTotal);
  Prefs::setInt(kTotalKey, displayTotal);
  // A tie leaves the stored record alone. With a best of 40, a worth of 55 is shown and written,
  // while 25 shows 40 and writes nothing.
  if (best >= value) {
    bestText->text = "Highest Worth Record: $" + std::to_string(best);
  } else {
    bestText->text = "Highest Worth Record: $" + std::to_string(value);
    Prefs::setInt(kBestKey, value);
  }
}

void playerFish::begin() {
  began = true;
  kit::hide(beginButton);
}

void playerFish::next() { Scenes::load("fish"); }

// --- spawners ---

void fishSpawn::start() {
  player = findWithTag("Player");
  rate = Random::rangeReal(0, kFirstRateMax);
}

void fishSpawn::update() {
  if (began) return;
  auto* hook = player ? player->get<playerFish>() : nullptr;
  if (!hook || !hook->began) return;
  // Set before the first `invoke`, so later updates return early and one spawner never runs two
  // chains.
  began = true;
  invoke(&fishSpawn::spawn, rate);
}

// Draws the kind first and the next delay second, then books its own next call. The bands give
// fish 15 in 100, `fish2` 25, crab 25 and boot 35; a draw of exactly 15 is already a `fish2`.
void fishSpawn::spawn() {
  float r = Random::rangeReal(0, 100);
  rate = Random::rangeReal(kRateMin, kRateMax);
  invoke(&fishSpawn::spawn, rate);
  spawnObj = r < 15 ? &fish : r < 40 ? &fish2 : r < 65 ? &crab : &boot;
  world().instantiate(*spawnObj, transform().position() + vec3(kSpawnAside, 0, 0), kIdentity);
}

// --- swimmers ---

void fishObjMove::start() { moveSpeed = Random::rangeReal(kSwimMin, kSwimMax); }

void fishObjMove::fixedUpdate() { transform().translate({-moveSpeed, 0, 0}, Space::self); }

void fishObjMove::onTriggerEnter(GameObject& other) {
  if (other.compareTag("destroyer")) gameObject().setActive(false);
}

// --- hung catches ---

void fishPuppet::start() {
  player = findWithTag("Player");
  if (player) gameObject().setParent(player.get());
  angle = Random::rangeReal(0, kAngleMax);
}
