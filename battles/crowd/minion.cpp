/*
 * Drives both sides of the minion battle through one class template, with the side choosing its
 * row of rules. A timed check takes a snapshot of the foes, a moment later the unit picks one and
 * walks to it, and contact stops the walk and starts the drain. The frame update notices spent hit
 * points, parks the unit and hides it shortly after. Touching a ball adds copies of the unit, and
 * the spawner releases new ones on its own timer.
 */
#include "battles/crowd/minion.h"

#include <algorithm>

#include "battles/crowd/multiplier_ball.h"

using namespace engine;

namespace {

using crowd::Side;

constexpr float kCheckFirst = 1;
constexpr float kCheckPeriod = 1;

// Indexed by the numeric value of Side, so the rows must follow its order. The radius is squared:
// a foe 22 away (484) can be picked, one 23 away (529) cannot.
const crowd::UnitRules kRules[] = {
    /* ours  */ {"enemyMinion", 500, 0.25f, 0.4f, {-500, -500, -500}},
    /* enemy */ {"ourMinion", 500, 0.35f, 0.45f, {500, -500, 500}},
};

// Where the copies of a unit that touched a ball stand, from the unit, in this order.
constexpr vec2 kCopyOffsets[] = {{0, 0.25f}, {0, -0.25f}, {0.25f, 0}, {-0.25f, 0}, {0.25f, 0.25f}};
constexpr int kMinMultiplier = 2;
// A ball of n makes n - 1 copies, so 6 uses all five offsets; a higher limit needs more offsets or
// the loop reads past the table.
constexpr int kMaxMultiplier = 6;

constexpr float kReleaseZ[] = {22.5f, 21, 19.5f};

}  // namespace

template <Side S>
const crowd::UnitRules& minionUnit<S>::rules() {
  return kRules[static_cast<int>(S)];
}

template <Side S>
void minionUnit<S>::start() {
  // With no foe on the field yet, the first search waits for the repeating check.
  if (crowd::lookForFoe(*this, rules())) invoke(&minionUnit::getTarget, crowd::kSearchDelay);
  crowd::takeAgent(*this);
  invokeRepeating(&minionUnit::checkTarget, kCheckFirst, kCheckPeriod);
  crowd::animate(*this, animWalk);
}

template <Side S>
void minionUnit<S>::onEnable() {
  crowd::enterRoster(*this);
}

template <Side S>
void minionUnit<S>::onDisable() {
  crowd::leaveRoster(*this);
}

template <Side S>
void minionUnit<S>::onDestroy() {
  // Leaving on disable keeps the unit known to searches begun earlier; destruction must drop it
  // entirely.
  crowd::dropFromRoster(*this);
}

template <Side S>
void minionUnit<S>::update() {
  crowd::checkDeath(*this);
}

template <Side S>
void minionUnit<S>::onTriggerEnter(GameObject& other) {
  crowd::meetFoe(*this, other, rules());
  if (other.compareTag(crowd::kBallTag)) multiplyAt(other);
}

template <Side S>
void minionUnit<S>::onTriggerStay(GameObject& other) {
  using Foe = minionUnit<S == Side::ours ? Side::enemy : Side::ours>;
  crowd::drainFoe<Foe>(*this, other, rules());
}

template <Side S>
void minionUnit<S>::onTriggerExit(GameObject& other) {
  crowd::leaveFoe(*this, other, rules());
}

// Hiding the ball ends its contacts, so it serves the first unit that touches it.
template <Side S>
void minionUnit<S>::multiplyAt(GameObject& ball) {
  int n = crowd::multiplierOf(ball);
  // Outside the range, or without a template, no copies are made but the ball still goes.
  if (n >= kMinMultiplier && n <= kMaxMultiplier && minion) {
    vec3 here = transform().position();
    for (int i = 0; i < n - 1; ++i) {
      vec2 offset = kCopyOffsets[i];
      instantiate(minion, here + vec3(offset.x, 0, offset.y), kIdentity);
    }
  }
  ball.setActive(false);
}

template <Side S>
void minionUnit<S>::getTarget() {
  crowd::snapshotTargets(*this, rules());
}

template <Side S>
void minionUnit<S>::begin() {
  crowd::pickAndWalk(*this, rules());
}

template <Side S>
void minionUnit<S>::checkTarget() {
  crowd::checkTarget(*this, rules());
}

template <Side S>
void minionUnit<S>::move() {
  crowd::park(*this, rules());
}

template <Side S>
void minionUnit<S>::kill() {
  crowd::hide(*this);
}

template class minionUnit<Side::ours>;
template class minionUnit<Side::enemy>;

// --- the minion battle's spawner ---

void minionEnemySpawner::start() {
  invokeRepeating(&minionEnemySpawner::spawn, crowd::kReleaseFirst, crowd::kReleasePeriod);
}

void minionEnemySpawner::spawn() { crowd::release(*this, count, minion, zPos); }

void crowd::release(Behaviour& spawner, int& count, const Template& minion, float& zPos) {
  zPos = kReleaseZ[std::clamp(Random::rangeInt(0, 3), 0, 2)];
  // The count is the spawner's own field, so once it reaches zero later ticks only redraw zPos.
  if (count <= 0) return;
  --count;
  vec3 at = spawner.transform().position();
  instantiate(minion, {at.x, at.y, zPos}, kIdentity);
}
