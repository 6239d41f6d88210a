/*
 * Steering happens in update, the forward run in fixedUpdate, and each gate touched changes the
 * speed and has checkSpeed choose the animation and wind to match. start plays the first animation
 * itself and leaves the wind objects as they are until the first gate.
 */
#include "runners/stacking/runrun/runrun.h"

#include "runners/common/runner_motion.h"
#include "runners/gates/common/puppet.h"

using namespace engine;

namespace {

constexpr float kStartSpeed = 2;
constexpr float kSteerSpeed = 10;
constexpr float kMaxX = 2;
constexpr float kFaster = 1;
constexpr float kSlower = 2;

}  // namespace

void runrunPlayer::start() {
  speed = kStartSpeed;
  gates::animatePuppet(puppet, anim);
}

void runrunPlayer::update() {
  if (!done) desiredPos = runners::steer(transform(), joystick, kSteerSpeed);
  runners::clampX(transform(), -kMaxX, kMaxX);
  if (Input::getKeyDown("p")) world().saveScreenshot();
}

// Forward at any speed, a negative one running backward.
void runrunPlayer::fixedUpdate() { runners::moveForward(transform(), speed); }

void runrunPlayer::onTriggerEnter(GameObject& other) {
  bool faster = other.compareTag("trigger");
  if (!faster && !other.compareTag("trigger 2")) return;
  if (whitePar) instantiate(whitePar, transform().position());
  speed += faster ? kFaster : -kSlower;
  checkSpeed();
}

// From 7 on the last band stays as it was.
void runrunPlayer::checkSpeed() {
  struct Band {
    float below;
    const Controller* animation;
    int wind;  // 0 none, else windPar, windPar2 or windPar3
  };
  const Band bands[] = {{3, &anim, 0}, {4, &anim2, 1}, {5, &anim3, 2}, {6, &anim4, 3}, {7, &anim5, 3}};
  // The first band whose limit lies above the speed wins, so the list must stay in rising order. A
  // speed of 3 fails the limit 3 and lands in the band below 4, with anim2 and windPar.
  for (const Band& b : bands) {
    if (speed >= b.below) continue;
    gates::animatePuppet(puppet, *b.animation);
    const Ref<GameObject>* winds[] = {&windPar, &windPar2, &windPar3};
    for (int k = 0; k < 3; ++k)
      if (*winds[k]) (*winds[k])->setActive(b.wind == k + 1);
    return;
  }
}
