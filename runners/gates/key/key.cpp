/*
 * Runs a runner who collects keys and spends them on doors. Reaching a door halts the runner and
 * starts giveKey() or giveKeyFinish(), which sends flying keys at a fixed interval. Each flying
 * key, a moment after it appears, takes one from the runner's keyCount and adds one to the door in
 * `curDoor`. A door with as many keys as locks swings open and the runner is released; the finish
 * door goes on taking keys. The run ends when the runner's count reaches zero, and `finished`
 * decides whether that is a win or a loss.
 */
#include "runners/gates/key/key.h"

#include "common/contacts.h"
#include "common/effects.h"
#include "common/level_flow.h"
#include "common/scene_rotation.h"
#include "runners/common/runner_motion.h"
#include "runners/gates/common/stop_station.h"
#include "runners/gates/common/value_gates.h"

using namespace engine;

namespace {

constexpr float kForwardSpeed = 5.5f;
constexpr float kSteerSpeed = 10;
constexpr float kMinX = -1;
constexpr float kMaxX = 1;
constexpr int kObstacle = -3;
constexpr float kKeyInterval = 0.3f;
constexpr float kReleaseDelay = 0.5f;
constexpr float kSwing = 176;  // degrees a second: 88 in the half second the door swings
constexpr float kSwingTime = 0.5f;
// Must stay below kKeyInterval. A key is then counted on both sides before the next step 0.3 s
// later looks at the counts; a longer time would let a further key leave on old numbers.
constexpr float kHandOver = 0.21f;
// In the 0.21 s before its hand-over a key covers at most 2.1 units. The hand-over goes by time
// and does not wait for the key to arrive.
constexpr float kFlightSpeed = 10;
constexpr float kKeySpin = 270;  // degrees a second
constexpr vec3 kDoorLock{-0.5f, 1.2f, 0};
constexpr vec3 kFinishDoorLock{0, 1.5f, 0};

const kit::SceneRotation kRotation{{"key2", "key3"}, {"key", "key2", "key3"}};

// The key shown in the locks of a door, by its lock count (row) and keys received (column).
constexpr Ref<GameObject> keyDoor::*kLockKeys[4][4] = {
    {&keyDoor::key, nullptr, nullptr, nullptr},
    {&keyDoor::key2, &keyDoor::key2b, nullptr, nullptr},
    {&keyDoor::key3, &keyDoor::key3b, &keyDoor::key3c, nullptr},
    {&keyDoor::key4, &keyDoor::key4b, &keyDoor::key4c, &keyDoor::key4d},
};
constexpr Ref<GameObject> keyDoor::*kLockSets[4] = {&keyDoor::lockParent, &keyDoor::lockParent2, &keyDoor::lockParent3,
                                                    &keyDoor::lockParent4};
constexpr Ref<GameObject> keyDoorFinish::*kFinishKeys[10] = {
    &keyDoorFinish::k,  &keyDoorFinish::k2, &keyDoorFinish::k3, &keyDoorFinish::k4, &keyDoorFinish::k5,
    &keyDoorFinish::k6, &keyDoorFinish::k7, &keyDoorFinish::k8, &keyDoorFinish::k9, &keyDoorFinish::k10};

// Null both for an empty reference and for an object without a keyPlayer, so callers need only one
// check.
keyPlayer* runnerOf(const Ref<GameObject>& player) { return player ? player->get<keyPlayer>() : nullptr; }

// The flight of both kinds of key: toward the runner's current door, then a spin about the
// world's downward axis.
void fly(Transform& key, const Ref<GameObject>& player, vec3 lockOffset) {
  // The door is looked up each frame, so a key whose runner has no current door only spins where
  // it is.
  keyPlayer* runner = runnerOf(player);
  if (runner && runner->curDoor) {
    vec3 to = runner->curDoor->transform().position() + lockOffset;
    key.setPosition(moveTowards(key.position(), to, kFlightSpeed * Time::deltaTime()));
  }
  key.rotateAround(key.position(), -kUp, kKeySpin * Time::deltaTime());
}

// The hand-over: one key off the runner, one into its current door, and the flying key gone.
template <class Door>
void handOver(GameObject& key, const Ref<GameObject>& player) {
  // The runner pays first and the door is credited second. If curDoor holds the other kind of
  // door, get<Door>() finds nothing and the key is spent without being counted there.
  if (keyPlayer* runner = runnerOf(player)) {
    --runner->keyCount;
    runner->checkKey();
    if (Door* door = runner->curDoor ? runner->curDoor->get<Door>() : nullptr) {
      ++door->keyCount;
      door->getKey();
    }
  }
  key.setActive(false);
}

}  // namespace

// --- runner controller ---

void keyPlayer::start() {
  keyCount = 1;  // the scene shows `k` already
  level = kit::openLevel();
  kit::showLevel(levelText, level);
  // The order matters: the place in this list is the count at which a key is shown.
  keys_ = kit::CountDisplay({k, k2, k3, k4, k5, k6, k7, k8, k9, k10, k11, k12, k13, k14, k15});
  // Running out of keys is the single end of the run. After the finish line it means that the
  // finish door has taken them all, which wins; before it, the runner has nothing left to open
  // doors with.
  keys_.onZero = [this] {
    kit::stopTime();
    if (finished) {
      kit::showAll({winButton, winPar});
      kit::raiseLevel(level);
    } else {
      kit::show(failButton);
    }
  };
}

void keyPlayer::update() {
  if (!gates::halted(done, doorCollide)) desiredPos = runners::steer(transform(), joystick, kSteerSpeed);
  runners::clampX(transform(), kMinX, kMaxX);
}

void keyPlayer::fixedUpdate() {
  if (began && !gates::halted(done, doorCollide)) runners::moveForward(transform(), kForwardSpeed);
}

void keyPlayer::onTriggerEnter(GameObject& other) {
  static const kit::TagContact<keyPlayer> kContacts[] = {
      {"door", &keyPlayer::reachDoor},         {"door finish", &keyPlayer::reachFinishDoor},
      {"good", &keyPlayer::takeKey},           {"obstacle", &keyPlayer::hitObstacle},
      {"finish", &keyPlayer::crossFinishLine},
  };
  kit::dispatchByTag(*this, kContacts, other);
}

// `curDoor` is set on arrival, before giveKey() reads it.
void keyPlayer::reachDoor(GameObject& station) {
  auto* door = station.get<keyDoor>();
  if (door && gates::arriveAtStation(doorCollide, curDoor, station, door->done)) giveKey();
}

void keyPlayer::reachFinishDoor(GameObject& station) {
  auto* door = station.get<keyDoorFinish>();
  if (door && gates::arriveAtStation(doorCollide, curDoor, station, door->done)) giveKeyFinish();
}

void keyPlayer::takeKey(GameObject& key) {
  // Hidden at once, so the same key cannot be picked up twice.
  key.setActive(false);
  kit::spawnEffect(keyPar, transform().position());
  countKeys(+1);
}

// The obstacle stands and has no lockout.
void keyPlayer::hitObstacle(GameObject&) { countKeys(kObstacle); }

// Only notes the crossing. The runner keeps going to the finish door, and the result waits until
// the keys run out.
void keyPlayer::crossFinishLine(GameObject&) { finished = true; }

void keyPlayer::countKeys(int delta) {
  kit::countBy(keyCount, delta, [this] { checkKey(); });
}

// Has to follow a change of keyCount, because both the shown keys and the end of the run hang on
// it. handOver() changes the count directly and so calls this itself.
void keyPlayer::checkKey() { keys_.refreshIncremental(keyCount); }

void keyPlayer::giveKey() {
  // Looked up afresh on each call, since this method is also the one that transferStep() is given
  // to repeat.
  auto* door = curDoor ? curDoor->get<keyDoor>() : nullptr;
  if (!door) return;
  auto step = gates::transferStep(*this, &keyPlayer::giveKey, kKeyInterval, keyCount, door->done, [this] { keyFly(); });
  if (step == gates::Transfer::complete) {
    // Drops a key that is still due to leave, so an open door gets no extra one. The door starts
    // to swing at the hand-over, 0.21 s after the last key left. With this step at 0.3 s, the
    // release comes at 0.8 s, shortly after the swing ends at about 0.71 s.
    cancelInvoke(&keyPlayer::keyFly);
    invoke(&keyPlayer::setGo, kReleaseDelay);
  }
}

// The finish door never completes: keys go every 0.3 s until none is left, and no release.
void keyPlayer::giveKeyFinish() {
  auto* door = curDoor ? curDoor->get<keyDoorFinish>() : nullptr;
  if (!door) return;
  auto step = gates::transferStep(*this, &keyPlayer::giveKeyFinish, kKeyInterval, keyCount, door->done,
                                  [this] { keyFlyFinish(); });
  if (step == gates::Transfer::complete) cancelInvoke(&keyPlayer::keyFlyFinish);
}

// Only creates the flying key. keyCount stays as it is until that key's give() runs.
void keyPlayer::keyFly() {
  if (keyPrefab) instantiate(keyPrefab, transform().position());
}

void keyPlayer::keyFlyFinish() {
  if (keyPrefabFinish) instantiate(keyPrefabFinish, transform().position());
}

void keyPlayer::setGo() { gates::releaseFromStation(doorCollide, curDoor); }

void keyPlayer::begin() {
  began = true;
  kit::hide(beginButton);
}

void keyPlayer::next() { kit::loadNext(kRotation, level); }

void keyPlayer::restart() { kit::restartScene(); }

// --- doors ---

void keyDoor::start() {
  // The guard keeps the index inside the four lock sets; a door with another count shows no locks.
  if (lockCount >= 1 && lockCount <= 4) kit::show(this->*kLockSets[lockCount - 1]);
}

void keyDoor::update() {
  // `done` makes this run once and is also what giveKey() reads to stop sending keys.
  if (keyCount == lockCount && !done) {
    done = true;
    canRotate = true;
    invoke(&keyDoor::stopRotate, kSwingTime);
  }
  // The swing advances by frame time until stopRotate() fires, so the final angle is close to 88
  // degrees and can differ by about a frame's turn.
  if (canRotate) transform().rotateAround(transform().position(), kUp, kSwing * Time::deltaTime());
}

void keyDoor::getKey() {
  // A count above lockCount would reach the null entries of the table. With 3 locks and 2 keys the
  // entry is row 2, column 1, which is key3b.
  if (lockCount < 1 || lockCount > 4 || keyCount < 1 || keyCount > lockCount) return;
  kit::show(this->*kLockKeys[lockCount - 1][keyCount - 1]);
}

void keyDoor::stopRotate() { canRotate = false; }

void keyDoorFinish::getKey() {
  // Keys beyond the tenth are still counted by handOver() but have no figure to show.
  if (keyCount >= 1 && keyCount <= 10) kit::show(this->*kFinishKeys[keyCount - 1]);
}

// --- flying keys ---

void keyKey::start() {
  player = findWithTag("Player");
  if (player) followOffset = transform().position() - player->transform().position();
  // The hand-over is set when the key appears, so it happens even if the key never moves.
  invoke(&keyKey::give, kHandOver);
}

void keyKey::update() {
  if (canFly) fly(transform(), player, kDoorLock);
}

void keyKey::give() { handOver<keyDoor>(gameObject(), player); }

void keyKeyFinish::start() {
  player = findWithTag("Player");
  if (player) followOffset = transform().position() - player->transform().position();
  invoke(&keyKeyFinish::give, kHandOver);
}

void keyKeyFinish::update() {
  if (canFly) fly(transform(), player, kFinishDoorLock);
}

// Differs from keyKey only in the door type it credits and the lock it flies to.
void keyKeyFinish::give() { handOver<keyDoorFinish>(gameObject(), player); }
