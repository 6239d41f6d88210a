/*
 * Moves the toilet and keeps its look in step with one number, crapCount. Steering and the clamps
 * on x and on the count run each frame, while sinking runs in the fixed step once begin has been
 * called. Contacts are sorted by tag, and a pickup's handler changes the count by one and redraws
 * through checkCrap.
 */
#include "runners/stacking/wc/wc.h"

#include "common/contacts.h"
#include "common/level_flow.h"
#include "common/scene_rotation.h"
#include "runners/common/runner_motion.h"

using namespace engine;

namespace {

constexpr float kSinkSpeed = 7;
// The toilet's quarter turn about x maps local y to world +z, so this axis leads toward world -z.
constexpr vec3 kOwnDown{0, -1, 0};
constexpr float kSteerSpeed = 10;
constexpr float kMinX = -2.06f;
constexpr float kMaxX = 1.64f;
constexpr int kStartDirt = 8;
constexpr int kMostDirt = 12;

const kit::SceneRotation kRotation{{"wc2", "wc"}, {"wc", "wc2"}};

}  // namespace

void playerWc::start() {
  pieces_.items.assign(crap.begin(), crap.end());
  crapCount = kStartDirt;
  checkCrap();
  level = kit::openLevel();
}

void playerWc::update() {
  if (!done) desiredPos = runners::steer(transform(), joystick, kSteerSpeed);
  runners::clampX(transform(), kMinX, kMaxX);
  // A dirty pickup at 12 gives 13, which checkCrap ignores, so trimming it here needs no redraw;
  // floorCounter does the same for -1.
  if (crapCount > kMostDirt) crapCount = kMostDirt;
  kit::floorCounter(crapCount);
}

void playerWc::fixedUpdate() {
  if (began && !done) runners::moveForward(transform(), kSinkSpeed, kOwnDown);
}

void playerWc::onTriggerEnter(GameObject& other) {
  static const kit::TagContact<playerWc> kContacts[] = {
      {"bad", &playerWc::takeBad},
      {"good", &playerWc::takeGood},
      {"finish", &playerWc::reachFinish},
  };
  kit::dispatchByTag(*this, kContacts, other);
}

void playerWc::takeBad(GameObject& pickup) {
  pickup.setActive(false);
  ++crapCount;
  checkCrap();
}

void playerWc::takeGood(GameObject& pickup) {
  pickup.setActive(false);
  --crapCount;
  checkCrap();
}

void playerWc::reachFinish(GameObject&) {
  kit::show(finishButton);
  kit::stopTime();
  kit::raiseLevel(level);
  kit::show(finishPar);
}

void playerWc::begin() {
  began = true;
  kit::hide(beginButton);
}

void playerWc::next() { kit::loadNext(kRotation, level); }

// Counts outside the dirt's range come from a contact before the frame's clamp: they leave
// the toilet as it was.
void playerWc::checkCrap() {
  int n = crapCount;
  if (n < 0 || n > kMostDirt) return;
  bool clean = n == 0;
  if (dirt) dirt->setActive(!clean);
  // One unit is the base dirt, so 8 shows 7 pieces and 12 shows all 11.
  pieces_.refreshFull(clean ? 0 : n - 1);
  if (gleamPar) gleamPar->setActive(clean);
}
