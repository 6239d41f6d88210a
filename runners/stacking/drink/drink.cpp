/*
 * Runs the drink track: steers each frame, moves forward in fixed steps and changes the counts on
 * trigger contacts. The displays are refreshed by delayed calls, so update can floor a negative
 * count before it is shown. The finish stops time, which also holds the runner.
 */
#include "runners/stacking/drink/drink.h"

#include "common/level_flow.h"
#include "runners/common/lockout.h"
#include "runners/common/runner_motion.h"

using namespace engine;

namespace {

constexpr float kForwardSpeed = 8.25f;
constexpr float kSteerSpeed = 10;
constexpr float kMinX = -1.6f;
constexpr float kMaxX = 1.6f;
constexpr int kGlassesPerGate = 2;
constexpr float kTakeLockout = 0.4f;
// The displays catch up a little after the change, so the glass display sees the count after
// the frame's floor.
constexpr float kCheckDelay = 0.1f;

}  // namespace

void playerDrink::start() {
  Time::setTimeScale(1);
  // Copies the references, so bev has to be filled before start runs.
  glasses_.items.assign(bev.begin(), bev.end());
}

void playerDrink::update() {
  if (!done) desiredPos = runners::steer(transform(), joystick, kSteerSpeed);
  runners::clampX(transform(), kMinX, kMaxX);
  kit::floorCounter(bevCount);
}

void playerDrink::fixedUpdate() {
  if (began && !done) runners::moveForward(transform(), kForwardSpeed);
}

void playerDrink::onTriggerEnter(GameObject& other) {
  if (other.compareTag("good")) pour(+kGlassesPerGate);
  if (other.compareTag("bad")) pour(-kGlassesPerGate);
  if (other.compareTag("lemon")) takeLemon(other);
  if (other.compareTag("finish")) crossFinish();
}

// Good and bad gates share one lockout and stay where they are.
void playerDrink::pour(int glasses) {
  // After a good gate, a bad one met within 0.4 s is dropped entirely and not queued; resetTake
  // opens the lock again.
  if (!runners::takeLock(*this, canTake, &playerDrink::resetTake, kTakeLockout)) return;
  bevCount += glasses;
  invoke(&playerDrink::bevCheck, kCheckDelay);
}

void playerDrink::takeLemon(GameObject& lemon) {
  lemon.setActive(false);
  ++lemonCount;
  invoke(&playerDrink::lemonCheck, kCheckDelay);
}

void playerDrink::crossFinish() {
  kit::stopTime();
  kit::showAll({finishButton, winPar});
}

void playerDrink::begin() {
  began = true;
  kit::hide(beginButton);
}

void playerDrink::next() { Scenes::load("drink"); }

void playerDrink::restart() { kit::restartScene(); }

void playerDrink::resetTake() { canTake = true; }

void playerDrink::bevCheck() { glasses_.refreshFull(bevCount); }

void playerDrink::lemonCheck() {
  // Keeps the loop below inside lem: with a count of 4 it would read a fourth entry of three.
  if (lemonCount < 1 || lemonCount > static_cast<int>(lem.size())) return;
  for (int i = 0; i < lemonCount; ++i) kit::show(lem[static_cast<size_t>(i)]);
}
