#include "runners/gates/dualhole/dualhole.h"

#include "common/level_flow.h"
#include "common/scene_rotation.h"
#include "runners/common/runner_motion.h"
#include "runners/gates/common/orbit_pair.h"

using namespace engine;

namespace {

// The camera of the game scrolls at the same speed.
constexpr float kForwardSpeed = 4.5f;
constexpr float kWrongMoneyFailsAfter = 0.25f;
constexpr float kMoneyFallsFor = 3;

// Which tag each hole type takes.
struct HoleKind {
  int32_t type;
  const char* takes;
};
constexpr HoleKind kHoleKinds[] = {{1, "dollar"}, {2, "coin"}};

const kit::SceneRotation kRotation{{"dualhole2", "dualhole3"}, {"dualhole", "dualhole2", "dualhole3"}};

}  // namespace

// --- the runner ---

void dualholePlayer::start() { level = kit::openLevel(); }

void dualholePlayer::fixedUpdate() {
  if (began) runners::moveForward(transform(), kForwardSpeed);
  gates::OrbitTurn turn =
      gates::turnPair(joystick, leftHole->transform(), rightHole->transform(), pivot->transform().position());
  spd = turn.spd;
  moveSpd = turn.moveSpd;
  desiredPos = turn.desiredPos;
}

void dualholePlayer::onTriggerEnter(GameObject& other) {
  if (!other.compareTag("Finish")) return;
  kit::showAll({winButton, winPar});
  kit::raiseLevel(level);
  kit::stopTime();
}

void dualholePlayer::begin() {
  if (began) return;
  began = true;
  kit::hide(beginText);
}

void dualholePlayer::fail() {
  kit::show(failButton);
  kit::stopTime();
}

void dualholePlayer::next() {
  // Levels below the first draw from the pool, as the levels past the fixed scenes do.
  int drawn = static_cast<int>(kRotation.fixed.size()) + 1;
  kit::loadNext(kRotation, level >= 1 ? level : drawn);
}

void dualholePlayer::restart() { kit::restartScene(); }

// --- the holes ---

void dualholeHole::onTriggerEnter(GameObject& other) {
  for (const HoleKind& k : kHoleKinds)
    if (other.compareTag(k.takes) && type != k.type) invoke(&dualholeHole::fail, kWrongMoneyFailsAfter);
}

void dualholeHole::fail() {
  if (auto* p = player ? player->get<dualholePlayer>() : nullptr) p->fail();
}

// --- the money ---

void dualholeMoney::onTriggerEnter(GameObject& other) {
  if (!other.compareTag("trigger")) return;
  collided = true;
  // The ground does not meet this layer, so the money drops into the hole.
  gameObject().setLayer("pass through");
  invoke(&dualholeMoney::die, kMoneyFallsFor);
}

void dualholeMoney::die() {
  gameObject().setActive(false);
  destroy(gameObject());
}
