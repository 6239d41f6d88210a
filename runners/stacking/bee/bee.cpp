#include "runners/stacking/bee/bee.h"

#include "common/level_flow.h"
#include "common/scene_rotation.h"
#include "runners/common/count_bounds.h"
#include "runners/common/runner_motion.h"

using namespace engine;

namespace {

constexpr float kForwardSpeed = 6.25f;
constexpr float kSteerSpeed = 10;
constexpr float kMinX = -1.5f;
constexpr float kMaxX = 1.5f;
constexpr int kMostBees = 31;

const kit::SceneRotation kRotation{{"bee2", "bee"}, {"bee", "bee2"}};

// Bees each tag adds (or takes); the touched objects stay on the track.
struct Change {
  const char* tag;
  int bees;
};
const Change kChanges[] = {{"good", +3}, {"good2", +6}, {"bad", -4}, {"bad2", -7}};

}  // namespace

// --- runner controller ---

void playerBee::start() {
  level = kit::openLevel();
  beeCount = 1;
  bees_.items.assign(b.begin(), b.end());
}

void playerBee::update() {
  kit::showLevel(levelText, level);
  if (!done) desiredPos = runners::steer(transform(), joystick, kSteerSpeed);
  runners::clampX(transform(), kMinX, kMaxX);
  checkCount();
}

void playerBee::fixedUpdate() {
  if (began && !done) runners::moveForward(transform(), kForwardSpeed);
}

void playerBee::onTriggerEnter(GameObject& other) {
  for (const Change& c : kChanges)
    if (other.compareTag(c.tag)) count(c.bees);
  if (other.compareTag("bluff")) pollinate(other);
  if (other.compareTag("finish")) finished = true;
}

void playerBee::count(int delta) {
  kit::countBy(beeCount, delta, [this] { checkBee(); });
}

void playerBee::pollinate(GameObject& flower) {
  if (auto* f = flower.get<beeFlower>()) f->activate();
  count(-1);
}

// Out of bees before the line is a loss that leaves `done` unset, so it is taken again every
// frame; past the line it is the win, which leaves the time running and stops the runner by
// `done` alone.
void playerBee::checkCount() {
  if (!runners::boundCount(beeCount, kMostBees) || beeCount != 0) return;
  if (!finished) {
    kit::show(failButton);
    kit::stopTime();
  } else if (!done) {
    kit::showAll({winButton, winPar});
    done = true;
    kit::raiseLevel(level);
  }
}

void playerBee::begin() {
  began = true;
  kit::hide(beginButton);
}

void playerBee::next() { kit::loadNext(kRotation, level); }

void playerBee::restart() { kit::restartScene(); }

void playerBee::checkBee() { bees_.refreshIncremental(beeCount); }

// --- flowers ---

void beeFlower::activate() { kit::show(bee); }
