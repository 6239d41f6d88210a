#include "runners/gates/getarmy/getarmy.h"

#include "runners/common/counting.h"
#include "runners/common/level_flow.h"
#include "runners/common/runner_motion.h"
#include "runners/gates/common/gate_displays.h"
#include "runners/gates/common/value_gates.h"

using namespace engine;

namespace {

constexpr float kSteerSpeed = 10;
constexpr float kMinX = -2;
constexpr float kMaxX = 2;
constexpr int kLowestArmy = 1;
constexpr float kSpinSpeed = 1000;  // degrees per second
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
  runners::floorCounter(count, kLowestArmy);
  if (Input::getKeyDown("p")) world().saveScreenshot();
}

void getarmyPlayer::fixedUpdate() {
  if (!done) runners::moveForward(transform(), speed);
  if (shallRotate && objToRotate)
    objToRotate->transform().rotateAround(transform().position(), kUp, kSpinSpeed * Time::deltaTime());
}

void getarmyPlayer::onTriggerEnter(GameObject& other) {
  if (other.compareTag("trigger")) {
    runners::countBy(count, +1, [this] { setArmy(); });
    other.setActive(false);
    gateEffects(goodPar);
  }
  if (other.compareTag("trigger 2")) {
    count = count > 2 ? count - 2 : 1;
    setArmy();
    other.setActive(false);
    gateEffects(badPar);
  }
  if (other.compareTag("Finish")) {
    done = true;
    invoke(&getarmyPlayer::gonext, kNextDelay);
    runners::show(winPar);
  }
}

void getarmyPlayer::gateEffects(const Template& effect) {
  gates::spawnEffect(effect, transform().position());
  gates::spawnEffect(whitePar, transform().position());
}

void getarmyPlayer::setArmy() {
  const Ref<GameObject> vehicles[] = {catapult, cannon, recon, apc, tank, rocket, helicopter, aircraft, stealth};
  objToRotate = gates::showOneOf(vehicles, count - 1, kTopVehicle);
  shallRotate = true;
  // Each gate schedules its own stop; the first one due ends the spin, even of a later gate.
  invoke(&getarmyPlayer::stopRotate, kSpinTime);
}

void getarmyPlayer::stopRotate() { shallRotate = false; }

void getarmyPlayer::gonext() { Scenes::load(kNextScene); }

void getgunFollow::lateUpdate() {
  if (!player) return;
  vec3 target = player->transform().position();
  vec3 own = transform().position();
  transform().setPosition({target.x, own.y, target.z});
}
