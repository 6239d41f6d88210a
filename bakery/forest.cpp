/*
 * Runs the walker, its spinning cutter and the chips that feed its stack. A chip pays points into
 * the walker's collected count on contact, and the walker's next update with room trades them for
 * a log, redraws the stack and stores the count. One rule governs both ends: a walker without room
 * draws in and takes no chips, and its cutter stands still. Chips ask the walker directly, while
 * the cutter works from copies refreshed on a timer and so follows a little late.
 */
#include "bakery/forest.h"

#include "common/level_flow.h"
#include "idle/common/walker.h"

using namespace engine;

namespace {

constexpr float kSideSpeedInTree = 0.1f, kForwardSpeedInTree = 0.5f;
constexpr int32_t kPointsPerLog = 100;
constexpr int32_t kPointsPerChip = 3;
constexpr int32_t kStackShown = 10;
constexpr float kPushLeft = 0.072f, kPushRight = 0.071f, kPushUp = 0.07f, kPushDown = 0.07f;

constexpr float kCheckFirst = 1, kCheckEvery = 0.75f;
constexpr float kCutterRate = 200;

constexpr float kFlyAfter = 1;
// Compared with a squared distance, which saves a root: the reach is about 6.7 units.
constexpr float kFlyReachSquared = 45;
constexpr float kChipSpeed = 15;
// A chip is taken within a second of flying when the walker has room and stands near; one that
// a full walker cannot take, or that landed out of its reach, would otherwise stay for good and
// the forest would fill with chips as its trees are cut.
constexpr float kExpireAfterFlying = 8;

bakeryForestPlayer* walkerOf(const Ref<GameObject>& o) { return o ? o->get<bakeryForestPlayer>() : nullptr; }

void gone(GameObject& chip) {
  // Switching the chip off first lets onTriggerEnter turn down a further contact, so one chip
  // cannot pay twice.
  chip.setActive(false);
  destroy(chip);
}

}  // namespace

// --- the walker ---

void bakeryForestPlayer::start() {
  bladeCount = Prefs::getInt("blade", 1);
  moveSpeed = Prefs::getFloat("moveSpeed", 6);
  logCount = Prefs::getInt("logCount", 0);
  capacity = Prefs::getInt("capacity", 4);
  if (bladeCount == 1) kit::setShown(blade, true);
  if (bladeCount == 2) kit::setShown(blade2, true);
  if (bladeCount == 3 || bladeCount == 4) kit::setShown(blade3, true);
  checkLog();
}

void bakeryForestPlayer::checkLog() {
  const Ref<GameObject>* logs[] = {&log, &log2, &log3, &log4, &log5, &log6, &log7, &log8, &log9, &log10};
  // With 3 logs, objects 0 to 2 show and the rest hide. A count outside 0 to 10 leaves the objects
  // as they were but is still stored.
  if (logCount >= 0 && logCount <= kStackShown)
    for (int i = 0; i < kStackShown; ++i) kit::setShown(*logs[i], i < logCount);
  Prefs::setInt("logCount", logCount);
}

void bakeryForestPlayer::fixedUpdate() {
  idle::stopDrift(gameObject());
  float across = treeCollided ? kSideSpeedInTree : moveSpeed;
  float along = treeCollided ? kForwardSpeedInTree : moveSpeed;
  float dt = Time::deltaTime();
  // This is the step for one tick along the world's axes, not a position; update reads it again to
  // turn the walker the way it moves.
  desiredPos = joystick ? vec3(joystick->horizontal() * across * dt, 0, joystick->vertical() * along * dt) : vec3(0);
  transform().translate(desiredPos, Space::world);
}

void bakeryForestPlayer::update() {
  idle::turnToward(transform(), desiredPos);
  if (room() && collected >= kPointsPerLog) {
    // Points over the price are dropped: 34 chips make 102 points, which buy one log and leave 0.
    collected = 0;
    ++logCount;
    checkLog();
  }
}

void bakeryForestPlayer::onTriggerEnter(GameObject& other) {
  if (other.compareTag("forest")) Scenes::load("bakery");
  if (other.compareTag("fenceLeft")) repositionLeft();
  if (other.compareTag("fenceRight")) repositionRight();
  if (other.compareTag("fenceUp")) repositionUp();
  if (other.compareTag("fenceDown")) repositionDown();
}

void bakeryForestPlayer::onTriggerStay(GameObject& other) {
  // Set on every stay, not just on entry: when the walker overlaps two trees, leaving one clears
  // the flag and the other's next stay sets it again.
  if (other.compareTag("tree")) treeCollided = true;
}

void bakeryForestPlayer::onTriggerExit(GameObject& other) {
  if (other.compareTag("tree")) treeCollided = false;
}

void bakeryForestPlayer::repositionLeft() { transform().translate({kPushLeft, 0, 0}, Space::world); }
void bakeryForestPlayer::repositionRight() { transform().translate({-kPushRight, 0, 0}, Space::world); }
void bakeryForestPlayer::repositionUp() { transform().translate({0, 0, -kPushUp}, Space::world); }
void bakeryForestPlayer::repositionDown() { transform().translate({0, 0, kPushDown}, Space::world); }

// --- the cutter ---

void bakeryForestBlade::start() {
  player = findWithTag("Player");
  invokeRepeating(&bakeryForestBlade::check, kCheckFirst, kCheckEvery);
}

void bakeryForestBlade::check() {
  if (bakeryForestPlayer* p = walkerOf(player)) {
    capacity = static_cast<float>(p->capacity);
    logCount = static_cast<float>(p->logCount);
  }
}

void bakeryForestBlade::update() {
  // Both copies are 0 until the first check, and 0 < 0 keeps the cutter still for that first
  // second.
  working = logCount < capacity;
  if (working && target)
    transform().rotateAround(target->transform().position(), transform().right(), kCutterRate * Time::deltaTime());
}

// --- the wood chip ---

void treeParticle::awake() {
  invoke(&treeParticle::fly, kFlyAfter);
  player = findWithTag("Player");
}

void treeParticle::fly() {
  canFly = true;
  invoke(&treeParticle::expire, kExpireAfterFlying);
}

void treeParticle::expire() { gone(gameObject()); }

void treeParticle::update() {
  bakeryForestPlayer* p = walkerOf(player);
  if (!canFly || !p || !p->room()) return;
  pos = p->transform().position();
  diff = pos - transform().position();
  // Tested each frame, so a chip stops in mid-flight if the walker gets out of reach or fills up.
  if (glm::dot(diff, diff) >= kFlyReachSquared) return;
  transform().setPosition(moveTowards(transform().position(), pos, kChipSpeed * Time::deltaTime()));
}

void treeParticle::onTriggerEnter(GameObject& other) {
  if (!gameObject().activeSelf()) return;
  if (other.compareTag("water")) {
    gone(gameObject());
    return;
  }
  if (!other.compareTag("Player")) return;
  bakeryForestPlayer* p = other.get<bakeryForestPlayer>();
  // canFly is not asked here: a chip that touches a walker with room is taken even in its first
  // second.
  if (!p || !p->room()) return;
  p->collected += kPointsPerChip;
  gone(gameObject());
}
