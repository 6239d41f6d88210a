/*
 * Runs a crossroads level from the two lane picks to the end of the fight. `stage` ties it
 * together: pickObj raises it, the camera polls it to know how far to travel, and at `finalStage`
 * update builds the navigation mesh and has the fight button shown. Until the fight the player's
 * units hold their places around the moving `squadAt`, and gates copy units that pass. The button
 * sets `fightBegan`, which sends them after targets through the shared crowd code; the enemy's
 * units wait for `enemyCanAttack`. A periodic search by tag then decides the result.
 */
#include "battles/xroad/xroad.h"

#include <cmath>

#include "common/level_flow.h"
#include "common/scene_kit.h"
#include "common/scene_rotation.h"
#include "platform/nav/nav_mesh.h"

using namespace engine;

namespace {

// --- opening and selector ---

constexpr float kMoveCamAt = 0.75f;
constexpr float kSelectAt = 2.5f;
constexpr float kCheckFirst = 5;
constexpr float kCheckPeriod = 1;
constexpr float kSecondForkPause = 1.1f;

struct Intervals {
  int level;
  float firstTime, secondTime;
};
constexpr Intervals kIntervals[] = {{1, 0.8f, 0.7f}, {2, 0.7f, 0.6f}, {3, 0.6f, 0.5f}, {4, 0.5f, 0.4f}};
constexpr Intervals kLaterIntervals{0, 0.45f, 0.35f};

// --- the fight ---

constexpr float kFightButtonDelay = 2.2f;
constexpr float kEnemyAttackDelay = 9.25f;

const kit::SceneRotation kRotation{{"xroad2", "xroad3", "xroad4", "xroad5", "xroad6"},
                                   {"xroad3", "xroad4", "xroad5", "xroad6"}};

// --- the squad before the fight ---

// Fast enough that an army sent on through the second fork right after the first pick is past
// the second gate when the fight button shows (2.2 s after that pick).
constexpr float kMarchSpeed = 5;

// --- camera ---

struct Stop {
  int target;
  float speed;
  float xroadCamera::*z;
};
constexpr Stop kStops[] = {{1, 5, &xroadCamera::zPos}, {2, 5, &xroadCamera::zPos2}, {3, 2.4f, &xroadCamera::zPos3}};
constexpr float kBackTo = -3.009845f;
constexpr float kBackSpeed = 10;

// --- units ---

constexpr float kMinionCheckPeriod = 0.25f;
constexpr float kEnemyCheckPeriod = 0.75f;
// Seconds from a unit's start until a gate may copy it. The forks are 9.5 apart, 1.9 s at the
// march speed of 5, so a copy made at the first is unlocked by the second, but not while still in
// the gate it came from.
constexpr float kFirstMultiply = 1.5f;
constexpr float kMultiplyLock = 1;

const crowd::UnitRules kMinionRules{"enemyMinion", 5000, 0.35f, 0.45f, {500, -500, 500}};
const crowd::UnitRules kEnemyRules{"ourMinion", 50, 0.45f, 0.55f, {500, -500, 500}};

playerxRoad* playerOf(const Ref<GameObject>& player) { return player ? player->get<playerxRoad>() : nullptr; }

}  // namespace

// --- opening ---

void playerxRoad::start() {
  level = kit::openLevel();
  invoke(&playerxRoad::moveCam, kMoveCamAt);
  invoke(&playerxRoad::selectPick, kSelectAt);
  invokeRepeating(&playerxRoad::checkMinion, kCheckFirst, kCheckPeriod);
  kit::showLevel(levelText, level);
  // Kept when no row matches: level 2 gets 0.7 and 0.6 s, while level 9 stays at 0.45 and 0.35 s.
  Intervals times = kLaterIntervals;
  for (const Intervals& row : kIntervals)
    if (row.level == level) times = row;
  firstTime = times.firstTime;
  secondTime = times.secondTime;
}

// --- selector ---

void playerxRoad::selectPick() {
  if (stage == 1) pickFirst();
  if (stage == 2) pickSecond();
}

// Shows one side and calls itself again until pickObj cancels it. The flip at the end leaves
// `pickLeft` naming the side to show next, so between calls it is the opposite of the gate on
// show.
void playerxRoad::pickFirst() {
  kit::show(pickButton);
  invoke(&playerxRoad::pickFirst, firstTime);
  firstLeft->setActive(pickLeft);
  firstRight->setActive(!pickLeft);
  pickLeft = !pickLeft;
}

// Alternates the two gates of the road picked first. A true `pickLeft` shows the right gate on the
// right road but the left gate on the left road; since pickObj resets it to false, secondRightLeft
// or secondLeftRight comes first.
void playerxRoad::pickSecond() {
  kit::show(pickButton);
  invoke(&playerxRoad::pickSecond, secondTime);
  const Ref<GameObject>& shown =
      decision1 == 1 ? (pickLeft ? secondRightRight : secondRightLeft) : (pickLeft ? secondLeftLeft : secondLeftRight);
  const Ref<GameObject>& other =
      decision1 == 1 ? (pickLeft ? secondRightLeft : secondRightRight) : (pickLeft ? secondLeftRight : secondLeftLeft);
  kit::show(shown);
  kit::hide(other);
  pickLeft = !pickLeft;
}

// The option on show at the press stays and the army sets off through it.
void playerxRoad::pickObj() {
  if (stage == 1) {
    cancelInvoke(&playerxRoad::pickFirst);
    stage = 2;
    kit::hide(pickButton);
    // Has to be read before `pickLeft` is reset. With the left gate on show the flag has already
    // flipped to false, giving 0; the right gate gives 1.
    decision1 = pickLeft ? 1 : 0;
    pickLeft = false;
    invoke(&playerxRoad::pickSecond, kSecondForkPause);
    marchThrough({firstLeft, firstRight});
  } else if (stage == 2) {
    cancelInvoke(&playerxRoad::pickSecond);
    stage = 3;
    kit::hide(pickButton);
    pickLeft = false;
    // The first fork's gates are left out: the one picked there is still active, and its legs
    // would be added a second time.
    marchThrough({secondRightRight, secondRightLeft, secondLeftLeft, secondLeftRight});
  }
}

// A pick made while the army is still on its way adds to its way, so it passes every gate picked.
void playerxRoad::marchThrough(std::initializer_list<Ref<GameObject>> options) {
  for (const Ref<GameObject>& option : options) {
    if (!option || !option->activeSelf()) continue;
    for (const Route& route : routes)
      if (route.option == option) legs_.insert(legs_.end(), route.legs.begin(), route.legs.end());
  }
}

void playerxRoad::fixedUpdate() {
  if (!marching() || fightBegan) return;
  vec3 to{legs_[march_].x, squadAt.y, legs_[march_].z};
  vec3 gap = to - squadAt;
  float step = kMarchSpeed * Time::deltaTime();
  float left = glm::length(gap);
  // Snapping to the point when no more than a step is left prevents an overshoot and keeps the
  // division below from meeting a distance of 0.
  if (left <= step) {
    squadAt = to;
    ++march_;
  } else {
    squadAt += gap * (step / left);
  }
}

// --- camera ---

void playerxRoad::moveCam() {
  // The two flags are set as a pair, here and in reverseCam; with both true the camera's
  // fixedUpdate would drive it both ways at once.
  if (xroadCamera* cam = cam1->get<xroadCamera>()) {
    cam->goBack = false;
    cam->canGo = true;
  }
}

void playerxRoad::reverseCam() {
  if (xroadCamera* cam = cam1->get<xroadCamera>()) {
    cam->goBack = true;
    cam->canGo = false;
  }
}

void xroadCamera::start() {
  zPos = 4.76f;
  zPos2 = 12.5f;
  zPos3 = 22.5f;
  invokeRepeating(&xroadCamera::getTarget, 0, 1);
}

void xroadCamera::getTarget() {
  if (playerxRoad* p = playerOf(player)) target = p->stage;
}

void xroadCamera::fixedUpdate() {
  float z = transform().position().z;
  // The stop whose number equals the stage applies: at stage 2 the rig moves at 5 units a second
  // until its z reaches 12.5, then stands.
  if (canGo)
    for (const Stop& stop : kStops)
      if (stop.target == target && z < this->*stop.z)
        transform().setPosition(transform().position() + transform().forward() * (stop.speed * Time::deltaTime()));
  if (goBack && transform().position().z > kBackTo)
    transform().setPosition(transform().position() - transform().forward() * (kBackSpeed * Time::deltaTime()));
}

// --- the fight ---

void playerxRoad::update() {
  // `canFight` lets this happen once. The scene leaves the surfaces disabled, so they are switched
  // on before the rebuild that makes the mesh from them.
  if (stage == finalStage && !canFight) {
    canFight = true;
    std::vector<GameObject*> field;
    for (const Ref<GameObject>& s : surfaces) {
      if (!s) continue;
      for (NavSurface* surface : s->getAllInChildren<NavSurface>(true)) surface->setEnabled(true);
      field.push_back(s.get());
    }
    NavMesh::rebuild(field);
    reverseCam();
    invoke(&playerxRoad::setFightButton, kFightButtonDelay);
  }
  // The armies are judged only by a check made since the fight began, so a press of the fight
  // button does not meet the last check's empty result.
  if (!fightBegan || !checkedInFight_ || done) return;
  // The enemy is looked at first, so a check that finds both sides gone counts as a win. `done`
  // keeps the level from being raised again in later frames.
  if (!enemy) {
    done = true;
    kit::show(winButton);
    kit::show(winPar);
    kit::raiseLevel(level);
    kit::stopTime();
  } else if (!our) {
    done = true;
    kit::show(failButton);
    kit::stopTime();
  }
}

void playerxRoad::setFightButton() { kit::show(fightButton); }

void playerxRoad::fight() {
  fightBegan = true;
  moveCam();
  invoke(&playerxRoad::letEnemyAttack, kEnemyAttackDelay);
  kit::hide(fightButton);
}

void playerxRoad::letEnemyAttack() { enemyCanAttack = true; }

void playerxRoad::checkMinion() {
  our = findWithTag("ourMinion");
  enemy = findWithTag("enemyMinion");
  if (fightBegan) checkedInFight_ = true;
}

void playerxRoad::next() { kit::loadNext(kRotation, level); }

void playerxRoad::restart() { kit::restartScene(); }

// --- the player's units ---

const crowd::UnitRules& xroadMinion::rules() { return kMinionRules; }

void xroadMinion::start() {
  crowd::takeAgent(*this);
  player = findWithTag("Player");
  invoke(&xroadMinion::resetMultiply, kFirstMultiply);
  // Measured when the unit starts, so a copy can join in mid-march: with `squadAt` at z 9.2 and
  // the copy at z 9.7, it stays 0.5 ahead of that point from then on.
  if (playerxRoad* p = playerOf(player)) offset_ = transform().position() - p->squadAt;
  crowd::animate(*this, kit::idleController());
}

void xroadMinion::resetMultiply() { canMultiply = true; }

void xroadMinion::onEnable() { crowd::enterRoster(*this); }
void xroadMinion::onDisable() { crowd::leaveRoster(*this); }
void xroadMinion::onDestroy() { crowd::dropFromRoster(*this); }

void xroadMinion::update() {
  playerxRoad* p = playerOf(player);
  if (!began && p && p->fightBegan) {
    began = true;
    invokeRepeating(&xroadMinion::checkTarget, 0, kMinionCheckPeriod);
  }
  crowd::checkDeath(*this);
}

// Until the fight the unit keeps its place in the squad.
void xroadMinion::fixedUpdate() {
  playerxRoad* p = playerOf(player);
  if (began || dead || collided || !p) return;
  transform().setPosition(p->squadAt + offset_);
  if (p->marching() != walking_) {
    walking_ = p->marching();
    crowd::animate(*this, walking_ ? animWalk : kit::idleController());
  }
}

void xroadMinion::onTriggerEnter(GameObject& other) {
  crowd::meetFoe(*this, other, rules());
  // A unit still locked since its start is passed over; otherwise the 1 s call set here could
  // unlock a new copy before its own 1.5 s are up.
  if (other.compareTag("good") && canMultiply) {
    canMultiply = false;
    invoke(&xroadMinion::resetMultiply, kMultiplyLock);
  }
}

void xroadMinion::onTriggerStay(GameObject& other) { crowd::drainFoe<xroadEnemy>(*this, other, rules()); }
void xroadMinion::onTriggerExit(GameObject& other) { crowd::leaveFoe(*this, other, rules()); }

void xroadMinion::checkTarget() { crowd::checkTarget(*this, rules()); }
void xroadMinion::getTarget() { crowd::snapshotTargets(*this, rules()); }
void xroadMinion::begin() { crowd::pickAndWalk(*this, rules()); }
void xroadMinion::move() { crowd::park(*this, rules()); }
void xroadMinion::kill() { crowd::hide(*this); }

// --- the enemy's units ---

const crowd::UnitRules& xroadEnemy::rules() { return kEnemyRules; }

void xroadEnemy::start() {
  crowd::takeAgent(*this);
  player = findWithTag("Player");
  crowd::animate(*this, kit::idleController());
}

void xroadEnemy::onEnable() { crowd::enterRoster(*this); }
void xroadEnemy::onDisable() { crowd::leaveRoster(*this); }
void xroadEnemy::onDestroy() { crowd::dropFromRoster(*this); }

void xroadEnemy::update() {
  playerxRoad* p = playerOf(player);
  // Works as for the player's units, but waits for `enemyCanAttack`, 9.25 s after the fight
  // button, and looks for targets every 0.75 s instead of every 0.25 s.
  if (!beganFight && p && p->enemyCanAttack) {
    beganFight = true;
    invokeRepeating(&xroadEnemy::checkTarget, 0, kEnemyCheckPeriod);
  }
  crowd::checkDeath(*this);
}

void xroadEnemy::onTriggerEnter(GameObject& other) { crowd::meetFoe(*this, other, rules()); }
void xroadEnemy::onTriggerStay(GameObject& other) { crowd::drainFoe<xroadMinion>(*this, other, rules()); }
void xroadEnemy::onTriggerExit(GameObject& other) { crowd::leaveFoe(*this, other, rules()); }

void xroadEnemy::checkTarget() { crowd::checkTarget(*this, rules()); }
void xroadEnemy::getTarget() { crowd::snapshotTargets(*this, rules()); }
void xroadEnemy::begin() { crowd::pickAndWalk(*this, rules()); }
void xroadEnemy::move() { crowd::park(*this, rules()); }
void xroadEnemy::kill() { crowd::hide(*this); }

// --- multiplier gates ---

std::vector<vec2> copyOffsets(int type) {
  static const std::vector<vec2> kOffsets[] = {
      {{0.25f, 0.2f}},
      {{0.25f, 0.2f}, {-0.25f, 0.3f}},
      {{0.5f, 0.2f}, {0.25f, 0.3f}, {-0.25f, 0.5f}},
      {{-0.25f, 0.2f}, {0.25f, 0.3f}, {-0.5f, 0.4f}, {-0.5f, 0.5f}},
      {{-0.25f, 0.2f}, {0.25f, 0.3f}, {-0.5f, 0.4f}, {-0.5f, 0.5f}, {0.75f, 0.6f}},
      {{0.25f, 0.2f}, {-0.25f, 0.3f}, {-0.5f, 0.4f}, {0.5f, 0.6f}, {0.75f, 0.6f}, {-0.75f, 0.7f}},
  };
  if (type < 2 || type > 7) return {};
  return kOffsets[type - 2];
}

// The gate leaves the unit's own lock alone: a unit stays multipliable through it.
void xroadMultiplier::onTriggerEnter(GameObject& other) {
  if (!other.compareTag("ourMinion")) return;
  const xroadMinion* unit = other.get<xroadMinion>();
  if (!unit || !unit->canMultiply) return;
  // Copies are placed around the gate, not around the unit that entered it.
  vec3 at = transform().position();
  for (vec2 offset : copyOffsets(type)) instantiate(minion, at + vec3(offset.x, 0, offset.y), kIdentity);
}
