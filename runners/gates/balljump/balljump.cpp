/*
 * Turns the ball stack's trigger contacts into balls, points and an end to the run. Time stands
 * still from start() until the first jump(), and again on a fail or at the finish. Gates, walls
 * and blocks all go through countBalls(), which steps the count by one and calls checkBall() at
 * each step; the display's zero hook then ends the run.
 */
#include "runners/gates/balljump/balljump.h"

#include "common/effects.h"
#include "common/level_flow.h"
#include "common/scene_rotation.h"
#include "runners/common/lockout.h"
#include "runners/common/runner_motion.h"
#include "runners/gates/common/value_gates.h"

using namespace engine;

namespace {

constexpr float kForwardSpeed = 3.85f;  // per frame time, only while airborne
constexpr vec3 kJump{0, 4.25f, 0};
constexpr vec3 kDebugJump{0, 5, 0};
constexpr float kGateLockout = 1;
// The display's last item is never shown: from this count on a refresh changes nothing.
constexpr int kShownBalls = 14;

// The ball gates stand; their shared lockout makes each act once.
constexpr gates::CountGate kBallGates[] = {{"good", 3}, {"good2", 4}, {"good3", 5}, {"bad", -3}};
// Outside kBallGates, so the wall neither waits for nor takes the gate lockout.
constexpr gates::CountGate kWc{"wc", -12};

// Levels 1 to 3 walk the first list in order, so level 1 leads to balljump2; later levels draw
// from the second.
const kit::SceneRotation kRotation{{"balljump2", "balljump3", "balljump4"},
                                   {"balljump2", "balljump3", "balljump4", "balljump"}};

}  // namespace

void balljumpPlayer::start() {
  // Frozen until the first jump.
  kit::stopTime();
  rb = getComponent<Rigidbody>();
  level = kit::readLevel();
  ballCount = 1;  // the scene shows `b` already
  kit::showLevel(levelText, level);
  balls_ = kit::CountDisplay({b, b2, b3, b4, b5, b6, b7, b8, b9, b10, b11, b12, b13, b14, b15});
  // Single steps make sure a falling count lands on 0: 2 balls at a -3 gate go 1, 0, -1.
  balls_.onZero = [this] {
    kit::stopTime();
    kit::show(failButton);
  };
}

void balljumpPlayer::jump() {
  if (!began) {
    Time::setTimeScale(1);
    kit::hide(beginButton);
    rb->setVelocity(kJump);
    began = true;
  }
  // The whole velocity is replaced, so a jump also ends any drift.
  rb->setVelocity(kJump);
}

void balljumpPlayer::update() {
  if (Input::getKeyDown("space")) rb->setVelocity(kDebugJump);
  if (began && !grounded && !onBlock) runners::moveForward(transform(), kForwardSpeed);
  scoreText->text = str(score) + "/" + str(needed);
}

void balljumpPlayer::onTriggerEnter(GameObject& other) {
  if (other.compareTag("ground")) grounded = true;
  // The tag is matched first, so other contacts never use up the lock.
  if (auto delta = gates::countGateDelta(kBallGates, other))
    if (runners::takeLock(*this, canTakeGood, &balljumpPlayer::resetTakeGood, kGateLockout)) countBalls(*delta);
  if (other.compareTag("bluff")) hitBlock(other);
  if (other.compareTag("finish")) finish();
  if (other.compareTag(kWc.tag)) countBalls(kWc.delta);
}

void balljumpPlayer::onTriggerExit(GameObject& other) {
  if (other.compareTag("ground")) {
    grounded = false;
    onBlock = false;
  }
  if (other.compareTag("bluff")) onBlock = false;
}

void balljumpPlayer::countBalls(int delta) {
  kit::countBy(ballCount, delta, [this] { checkBall(); });
}

void balljumpPlayer::hitBlock(GameObject& block) {
  block.setActive(false);
  onBlock = true;
  // Losing the last ball here fails the run, yet the point below still counts.
  countBalls(-1);
  ++score;
  kit::spawnEffect(destroyPar, transform().position());
}

void balljumpPlayer::finish() {
  kit::stopTime();
  if (score >= needed) {
    kit::showAll({winButton, winPar});
    kit::raiseLevel(level);
  } else {
    kit::show(failButton);
  }
}

void balljumpPlayer::checkBall() {
  // Going from 16 down by 3, the step to 15 is skipped, then 14 and 13 are drawn.
  if (ballCount > kShownBalls) return;
  balls_.refreshIncremental(ballCount);
}

void balljumpPlayer::resetTakeGood() { canTakeGood = true; }

void balljumpPlayer::next() { kit::loadNext(kRotation, level); }

void balljumpPlayer::restart() { kit::restartScene(); }
