/*
 * Moves the ladder runner and applies what it touches. A contact table sends each trigger to a
 * handler by tag; gates add steps to pending counts for width and height, and step chains work
 * these off one at a time, each step scheduling the next. Walls spend rungs through the same
 * pending count and lift the runner, while gaps and holes set flags that fixedUpdate turns into
 * falling. Width decides whether a gap is crossed; the rung count decides the walls and, in
 * lateUpdate, the loss at zero.
 */
#include "runners/gates/ladder/ladder.h"

#include "common/contacts.h"
#include "common/level_flow.h"
#include "runners/common/runner_motion.h"
#include "runners/gates/common/fat_gate.h"
#include "runners/gates/common/value_gates.h"

using namespace engine;

namespace {

constexpr float kForwardSpeed = 3.5f;
constexpr float kSteerSpeed = 9;
constexpr float kMinX = -1.1f;
constexpr float kMaxX = 1.1f;
constexpr float kFallSpeed = 8.5f;
constexpr float kStepEvery = 0.1f;
constexpr float kRapidStepEvery = 0.0001f;
constexpr float kWidthStep = 0.04f;  // x scale per width step
constexpr vec3 kEffectOffset{0, 1, 0};
constexpr float kFallAfter = 0.5f;
constexpr float kFailAfterFall = 1.25f;
constexpr float kSitDownAfter = 0.5f;
constexpr float kStandingHeight = 1;
constexpr int kDebugHeightDrop = 4;

// What a gate's `value` starts: a number of steps added to one pending count, and that
// count's step chain.
struct GateChain {
  int32_t value;
  int32_t ladderPlayer::*pending;
  void (ladderPlayer::*step)();
  int32_t steps;
};
constexpr GateChain kGoodGates[] = {
    {gates::kWidthValue, &ladderPlayer::widthToIncrease, &ladderPlayer::increaseWidth, 9},
    {gates::kHeightValue, &ladderPlayer::heightToIncrease, &ladderPlayer::increaseHeight, 7}};
constexpr GateChain kBadGates[] = {
    {gates::kWidthValue, &ladderPlayer::widthToDecrease, &ladderPlayer::decreaseWidth, 8},
    {gates::kHeightValue, &ladderPlayer::heightToDecrease, &ladderPlayer::decreaseHeight, 10}};

// A wall met with enough rungs: the rungs it takes, the ladder left leaning on it and how high
// the runner climbs.
struct WallRow {
  int32_t value;
  int32_t rungsUsed;
  Template ladderPlayer::*ladderLeft;
  vec3 offset;
  float lift;
};
// Each wall asks for one rung more than it uses, so a climb that is allowed does not by itself
// bring the count to zero and lose: at value 11, eleven rungs become one.
constexpr WallRow kWalls[] = {{6, 5, &ladderPlayer::lprefab, {0, 0, 0}, 1},
                              {11, 10, &ladderPlayer::lprefab2, {0, 0, -0.25f}, 2},
                              {16, 15, &ladderPlayer::lprefab3, {0, 0, -0.5f}, 3}};

// The count goes up before the first step, since a step that finds nothing pending ends the chain.
// On its own, a good width gate makes nine steps, the first at once and the ninth about 0.8 s
// later, and adds 9 * 0.04 = 0.36 to the x scale.
void startChain(ladderPlayer& player, const GateChain& chain) {
  player.*chain.pending += chain.steps;
  (player.*chain.step)();
}

}  // namespace

void ladderPlayer::start() {
  // Finish and failure stop the clock, so a reloaded scene has to start it again.
  Time::setTimeScale(1);
  ladderCount = 1;
  totalWidth = 1;
}

void ladderPlayer::update() {
  if (Input::getKeyDown("space")) {
    ++widthToIncrease;
    increaseWidth();
  }
  if (Input::getKeyDown("r")) {
    ++heightToIncrease;
    increaseHeight();
  }
  if (Input::getKeyDown("s")) {
    ++widthToDecrease;
    decreaseWidth();
  }
  if (Input::getKeyDown("g")) {
    heightToDecrease = kDebugHeightDrop;
    decreaseHeight();
  }
  desiredPos = runners::steer(transform(), joystick, kSteerSpeed);
  runners::clampX(transform(), kMinX, kMaxX);
}

void ladderPlayer::lateUpdate() {
  // After this frame's timed steps, so the frame whose step takes the last rung loses.
  if (ladderCount <= 0 && !done) {
    done = true;
    fail();
  }
}

void ladderPlayer::fixedUpdate() {
  // The done flag stops the forward run but not the fall, so a runner that has lost its footing
  // still sinks.
  if (began && !done) runners::moveForward(transform(), kForwardSpeed);
  if (fell || wc) transform().translate(-kUp * (kFallSpeed * Time::deltaTime()), Space::self);
}

void ladderPlayer::begin() {
  if (began) return;
  began = true;
  kit::hide(beginText);
}

// --- the step chains ---

void ladderPlayer::increaseWidth() {
  if (widthToIncrease <= 0) return;
  transform().setLocalScale(transform().localScale() + vec3(kWidthStep, 0, 0));
  --widthToIncrease;
  ++totalWidth;
  invoke(&ladderPlayer::increaseWidth, kStepEvery);
}

void ladderPlayer::decreaseWidth() {
  if (widthToDecrease <= 0) return;
  transform().setLocalScale(transform().localScale() - vec3(kWidthStep, 0, 0));
  --widthToDecrease;
  --totalWidth;
  invoke(&ladderPlayer::decreaseWidth, kStepEvery);
}

void ladderPlayer::increaseHeight() {
  // ladderCount is also the index of the next hidden rung: with one rung, ladders[1] is shown.
  // With no slot left the chain stops and the rest stays pending.
  if (heightToIncrease <= 0 || !showRung()) return;
  ++ladderCount;
  --heightToIncrease;
  invoke(&ladderPlayer::increaseHeight, kStepEvery);
}

void ladderPlayer::decreaseHeight() { takeRung(&ladderPlayer::decreaseHeight, kStepEvery); }

void ladderPlayer::decreaseHeightRapidly() { takeRung(&ladderPlayer::decreaseHeightRapidly, kRapidStepEvery); }

// Both height-losing chains step here; each passes itself as the call to repeat, which keeps its
// own pace until the pending count is used up or no rung is left.
void ladderPlayer::takeRung(void (ladderPlayer::*again)(), float delay) {
  if (heightToDecrease <= 0 || !hideRung()) return;
  --ladderCount;
  --heightToDecrease;
  invoke(again, delay);
}

bool ladderPlayer::showRung() {
  if (ladderCount < 0 || static_cast<size_t>(ladderCount) >= ladders.size()) return false;
  kit::show(ladders[static_cast<size_t>(ladderCount)]);
  return true;
}

bool ladderPlayer::hideRung() {
  if (ladderCount < 1 || static_cast<size_t>(ladderCount) > ladders.size()) return false;
  kit::hide(ladders[static_cast<size_t>(ladderCount) - 1]);
  return true;
}

// --- the track ---

void ladderPlayer::onTriggerEnter(GameObject& other) {
  static const kit::TagContact<ladderPlayer> kContacts[] = {
      {"good", &ladderPlayer::takeGood},   {"bad", &ladderPlayer::takeBad},   {"fall", &ladderPlayer::reachGap},
      {"wc", &ladderPlayer::dropIntoHole}, {"Finish", &ladderPlayer::finish}, {"bluff", &ladderPlayer::land},
      {"block", &ladderPlayer::climb}};
  kit::dispatchByTag(*this, kContacts, other);
}

void ladderPlayer::onTriggerExit(GameObject& other) {
  // Leaving a gap ends only the gap's fall; wc holds until the runner lands.
  if (other.compareTag("fall")) fell = false;
}

void ladderPlayer::takeGood(GameObject& gate) {
  auto* g = gates::componentGate<fatGate>(gate, "good");
  if (!g) return;
  for (const GateChain& chain : kGoodGates)
    if (chain.value == g->value) startChain(*this, chain);
  gate.setActive(false);
  spawnEffect(goodPar);
}

void ladderPlayer::takeBad(GameObject& gate) {
  auto* g = gates::componentGate<fatGate>(gate, "bad");
  if (!g) return;
  for (const GateChain& chain : kBadGates)
    if (chain.value == g->value) startChain(*this, chain);
  gate.setActive(false);
  spawnEffect(badPar);
}

void ladderPlayer::reachGap(GameObject& gap) {
  auto* f = gap.get<ladderFall>();
  // A ladder at least as wide as the gap carries the runner over. Width starts at 1, so one good
  // width gate, 1 + 9 = 10, crosses a gap of value 10 once all its steps have run.
  if (wc || !f || totalWidth >= f->value) return;
  // The runner keeps moving forward for 0.5 s while sinking, until fall sets done; the loss
  // follows 1.25 s after entry.
  invoke(&ladderPlayer::fall, kFallAfter);
  invoke(&ladderPlayer::fail, kFailAfterFall);
  fell = true;
}

void ladderPlayer::dropIntoHole(GameObject&) {
  if (fell) return;
  // Unlike at a gap, the forward run stops at once, and lateUpdate no longer checks the rungs.
  done = true;
  invoke(&ladderPlayer::fail, kFailAfterFall);
  wc = true;
}

void ladderPlayer::finish(GameObject&) {
  kit::showAll({winPar, winButton});
  kit::stopTime();
}

void ladderPlayer::land(GameObject&) {
  // The fall stops; the calls it scheduled still run.
  fell = false;
  wc = false;
}

void ladderPlayer::climb(GameObject& wall) {
  auto* b = wall.get<ladderBlock>();
  if (!b) return;
  if (ladderCount < b->value) {
    fail();
    done = true;
    return;
  }
  for (const WallRow& row : kWalls) {
    if (row.value != b->value) continue;
    // Added to whatever is still pending; the first rung goes at once and the rest through the
    // quick chain.
    heightToDecrease += row.rungsUsed;
    decreaseHeightRapidly();
    // Read before the lift, so the ladder left behind is placed from the runner's height at the
    // foot of the wall.
    vec3 at = transform().position();
    if (const Template& left = this->*row.ladderLeft) instantiate(left, at + row.offset);
    transform().setPosition(at + vec3(0, row.lift, 0));
    invoke(&ladderPlayer::sitDown, kSitDownAfter);
  }
}

void ladderPlayer::fall() { done = true; }

void ladderPlayer::fail() {
  kit::stopTime();
  kit::show(failButton);
}

void ladderPlayer::sitDown() {
  vec3 p = transform().position();
  // Only the height is reset; x and z are read now because the runner may have moved on since the
  // climb.
  transform().setPosition({p.x, kStandingHeight, p.z});
}

void ladderPlayer::next() { kit::restartScene(); }

void ladderPlayer::restart() { kit::restartScene(); }

void ladderPlayer::spawnEffect(const Template& effect) {
  if (effect) instantiate(effect, transform().position() + kEffectOffset, &gameObject());
}
