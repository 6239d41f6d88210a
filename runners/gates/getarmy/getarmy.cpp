/*
 * Drives a runner whose army level, count, is shown as one vehicle out of nine. Contacts are
 * dispatched by tag to raise(), lower() or finish(); the first two change the count and call
 * setArmy(), which swaps the vehicle and starts a short spin carried out in fixedUpdate(). The
 * finish sets done, which ends steering and forward motion, and loads the next scene after a
 * delay. A second behaviour keeps the camera rig over the runner.
 */
#include "runners/gates/getarmy/getarmy.h"

#include "common/contacts.h"
#include "common/counting.h"
#include "common/effects.h"
#include "common/level_flow.h"
#include "runners/common/runner_motion.h"
#include "runners/gates/common/gate_displays.h"
using namespace engine;

namespace {

constexpr float kSteerSpeed = 10;
constexpr float kMinX = -2;
constexpr float kMaxX = 2;
constexpr int kLowestArmy = 1;
constexpr float kSpinSpeed = 1000;  // degrees per second
// At 1000 degrees per second this gives 375 degrees, a little over one full turn.
constexpr float kSpinTime = 0.375f;
constexpr float kNextDelay = 3;
constexpr const char* kNextScene = "get gun";
// The vehicle shown for any army level past the table.
constexpr int kTopVehicle = 8;

}  // namespace

void getarmyPlayer::start() {
  done = false;
  shallRotate = false;
  count = 1;  // the scene shows the catapult already, so there is no refresh here
}

void getarmyPlayer::update() {
  if (!done) desiredPos = runners::steer(transform(), joystick, kSteerSpeed);
  runners::clampX(transform(), kMinX, kMaxX);
  kit::floorCounter(count, kLowestArmy);
  if (Input::getKeyDown("p")) world().saveScreenshot();
}

void getarmyPlayer::fixedUpdate() {
  if (!done) runners::moveForward(transform(), speed);
  if (shallRotate && objToRotate)
    objToRotate->transform().rotateAround(transform().position(), kUp, kSpinSpeed * Time::deltaTime());
}

void getarmyPlayer::onTriggerEnter(GameObject& other) {
  static const kit::TagContact<getarmyPlayer> kContacts[] = {
      {"trigger", &getarmyPlayer::raise},
      {"trigger 2", &getarmyPlayer::lower},
      {"Finish", &getarmyPlayer::finish},
  };
  kit::dispatchByTag(*this, kContacts, other);
}

void getarmyPlayer::raise(GameObject& gate) {
  kit::countBy(count, +1, [this] { setArmy(); });
  gate.setActive(false);
  gateEffects(goodPar);
}

void getarmyPlayer::lower(GameObject& gate) {
  // Tested before subtracting, so the level never drops below 1 and setArmy() never gets a
  // negative index: 4 becomes 2, while 3, 2 and 1 all become 1.
  count = count > 2 ? count - 2 : 1;
  setArmy();
  gate.setActive(false);
  gateEffects(badPar);
}

void getarmyPlayer::finish(GameObject&) {
  done = true;
  invoke(&getarmyPlayer::gonext, kNextDelay);
  kit::show(winPar);
}

void getarmyPlayer::gateEffects(const Template& effect) {
  kit::spawnEffect(effect, transform().position());
  kit::spawnEffect(whitePar, transform().position());
}

void getarmyPlayer::setArmy() {
  const Ref<GameObject> vehicles[] = {catapult, cannon, recon, apc, tank, rocket, helicopter, aircraft, stealth};
  // Levels start at 1 and the array at 0. Level 11 gives index 10, past the table, and shows entry
  // 8, the stealth.
  objToRotate = gates::showOneOf(vehicles, count - 1, kTopVehicle);
  shallRotate = true;
  // Each gate schedules its own stop; the first one due ends the spin, even of a later gate.
  invoke(&getarmyPlayer::stopRotate, kSpinTime);
}

void getarmyPlayer::stopRotate() { shallRotate = false; }

void getarmyPlayer::gonext() { Scenes::load(kNextScene); }

// Copies x and z but keeps the rig's own y. Running in lateUpdate() lets it read the position
// after the runner's update() has steered and clamped it.
void getgunFollow::lateUpdate() {
  if (!player) return;
  vec3 target = player->transform().position();
  vec3 own = transform().position();
  transform().setPosition({target.x, own.y, target.z});
}
