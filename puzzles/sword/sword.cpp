/*
 * Turns blade contacts into a win or a fail. The census calls `checkCount()`, and the first count
 * with no plants and no fruits wins the level and schedules the next scene. The pit destroys
 * plants and the blade cuts fruits, so both lead to a win only through that count, while a bomb
 * calls `fail()` directly. `done` is set by both endings and stops the joystick's movement.
 */
#include "puzzles/sword/sword.h"

#include "common/level_flow.h"
#include "idle/common/walker.h"
#include "puzzles/common/level_flow.h"

using namespace engine;

namespace {

constexpr float kNextAfter = 2.5f;
constexpr float kRestartAfter = 1.5f;
constexpr float kCutFor = 2;

const puzzles::NextScene kNext{{{"sword", "sword6", "sword2", "sword4", "sword5", "sword7", "sword8"},
                                {"sword", "sword2", "sword5", "sword7", "sword8"}}};

}  // namespace

void swordPlayer::start() {
  level = kit::openLevel();
  plants.start(*this, &swordPlayer::checkCount);
}

void swordPlayer::begin() { kit::hide(startObj); }

void swordPlayer::fixedUpdate() {
  idle::stopDrift(gameObject());
  if (!done) desiredPos = mover.step(transform(), joystick);
}

void swordPlayer::update() { mover.turn(transform(), desiredPos); }

void swordPlayer::checkCount() {
  plantsLeft = plants.take();
  fruitsLeft = fruits.take();
  // Without the `done` test, each later empty census would win again, and a failed level could
  // still be won.
  if (plantsLeft.empty() && fruitsLeft.empty() && !done) {
    puzzles::winLevel(done, winButton, winPar, level);
    invoke(&swordPlayer::goNext, kNextAfter);
  }
}

// Every touch of a "bad" object schedules a restart, after a win too.
void swordPlayer::fail() {
  kit::show(failButton);
  invoke(&swordPlayer::restart, kRestartAfter);
  done = true;
}

void swordPlayer::goNext() { kNext.load(level); }

void swordPlayer::restart() { kit::restartScene(); }

void swordSword::onTriggerEnter(GameObject& other) {
  if (other.compareTag("wc")) {
    // The tag stays "wc", so the census goes on counting a cut fruit until it is destroyed.
    other.setLayer("orange");
    destroy(other, kCutFor);
  }
  if (other.compareTag("bad"))
    if (swordPlayer* p = parent ? parent->get<swordPlayer>() : nullptr) p->fail();
}

void swordPit::onTriggerEnter(GameObject& other) {
  if (!other.compareTag("good")) return;
  other.setActive(false);
  destroy(other);
}
