/*
 * Moves a runner along a track where gates add to or take from a flower's stage count. A touched
 * gate is looked up by tag in kGates, its delta changes flowerCount, and the new count picks the
 * row of kStages to show. Forward motion waits for begin(); the finish stops time, raises the
 * level and grades the count. The count can leave 0 to 13 for a moment, because update() clamps it
 * only on the next frame.
 */
#include "runners/gates/flower/flower.h"

#include <climits>

#include "common/counting.h"
#include "common/effects.h"
#include "common/level_flow.h"
#include "common/scene_rotation.h"
#include "runners/common/runner_motion.h"
#include "runners/gates/common/gate_displays.h"
#include "runners/gates/common/value_gates.h"

using namespace engine;
using gates::stageRange;
using gates::stageRow;

namespace {

constexpr float kForwardSpeed = 8;
constexpr float kSteerSpeed = 10;
constexpr float kMinX = -1.7f;
constexpr float kMaxX = 1.7f;
constexpr int kTopStage = 13;
// Gate effects burst a little ahead of the runner, where it is about to be.
constexpr vec3 kEffectOffset{0, 0.35f, 2.75f};

// Items of the stage display, in field order.
enum FlowerItem {
  kBranch,
  kLeaf,
  kLeaf2,
  kFlower,
  kFlower2,
  kFlower3,
  kFlower4,
  kFlower5,
  kFlower6,
  kFlower7,
  kFlower8,
  kFlower9,
  kFlower10,
  kFlower11
};

// Stage v shows row v; the stages above 13 show row 13.
constexpr gates::StageRow kStages[kTopStage + 1] = {
    0,
    stageRow({kBranch}),
    stageRow({kBranch, kLeaf}),
    stageRow({kBranch, kLeaf2}),
    stageRow({kFlower}),
    stageRange(kFlower2, kFlower3),
    stageRange(kFlower2, kFlower4),
    stageRange(kFlower2, kFlower5),
    stageRange(kFlower2, kFlower6),
    stageRange(kFlower2, kFlower7),
    stageRange(kFlower2, kFlower8),
    stageRange(kFlower2, kFlower9),
    stageRange(kFlower2, kFlower10),
    stageRange(kFlower2, kFlower11),
};

struct FlowerGate {
  gates::CountGate gate;
  Template flowerPlayer::*effect;
};
constexpr FlowerGate kGates[] = {
    {{"scissors", -1}, &flowerPlayer::scissorsParticle},
    {{"water", +1}, &flowerPlayer::waterParticle},
};

// The finish grade: the first row whose top stage the flower does not pass.
struct Grade {
  int upTo;
  const char* text;
};
// Rows must rise in upTo, since finish() takes the first match: 7 fails the 3 and gets "Good
// job!", 8 falls through to the last row. INT_MAX lets that row match whatever is left, so a text
// is always set.
constexpr Grade kGrades[] = {{3, "Not bad!"}, {7, "Good job!"}, {INT_MAX, "Nice job!"}};

const kit::SceneRotation kRotation{{"flower2", "flower1", "flower2"}, {"flower1", "flower2"}};

}  // namespace

void flowerPlayer::awake() { level = kit::openLevel(); }

void flowerPlayer::start() {
  flowerCount = 0;
  // The scene builder does not hide the stage objects; row 0 is empty, so this first refresh
  // clears them away.
  checkFlower();
}

void flowerPlayer::update() {
  if (!done) desiredPos = runners::steer(transform(), joystick, kSteerSpeed);
  runners::clampX(transform(), kMinX, kMaxX);
  flowerCount = clamp(flowerCount, 0, kTopStage);
  kit::showLevel(levelText, level);
}

void flowerPlayer::fixedUpdate() {
  if (began && !done) runners::moveForward(transform(), kForwardSpeed);
}

void flowerPlayer::onTriggerEnter(GameObject& other) {
  for (const FlowerGate& g : kGates)
    if (other.compareTag(g.gate.tag)) grow(other, g.gate.delta, this->*g.effect);
  if (other.compareTag("finish")) finish();
}

void flowerPlayer::grow(GameObject& gate, int delta, const Template& effect) {
  gate.setActive(false);
  kit::spawnEffect(effect, transform().position() + kEffectOffset, kIdentity);
  // The redraw comes before the clamp in update(): a water gate at 13 shows stage 14, which is
  // drawn as row 13, and the next frame brings the count back to 13.
  kit::countBy(flowerCount, delta, [this] { checkFlower(); });
}

void flowerPlayer::finish() {
  kit::showAll({winParticle, winButton});
  kit::stopTime();
  kit::raiseLevel(level);
  for (const Grade& g : kGrades)
    if (flowerCount <= g.upTo) {
      finishText->text = g.text;
      break;
    }
}

void flowerPlayer::begin() {
  kit::hide(beginButton);
  began = true;
}

void flowerPlayer::next() { kit::loadNext(kRotation, level); }

// Position i in items must be enumerator i of FlowerItem, because the rows of kStages refer to
// items by that number.
void flowerPlayer::checkFlower() {
  const Ref<GameObject> items[] = {branch,  leaf,    leaf2,   flower,  flower2, flower3,  flower4,
                                   flower5, flower6, flower7, flower8, flower9, flower10, flower11};
  gates::showStage(items, kStages, flowerCount);
}
