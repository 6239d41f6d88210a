#include "battles/minion/minion.h"

#include "battles/common/collector.h"
#include "battles/crowd/minion.h"
#include "common/contacts.h"
#include "common/counting.h"
#include "common/level_flow.h"
#include "common/scene_rotation.h"
#include "idle/common/walker.h"

using namespace engine;

namespace {

// --- player ---

constexpr float kWalkSpeed = 4.8f;
constexpr float kZonePush = 0.1f;  // along -z, per fixed step inside a zone
const char* const kPushingZones[] = {"zone", "enemyZone"};

const kit::SceneRotation kRotation{{"minion2", "minion3"}, {"minion", "minion2", "minion3"}};

kit::CountDisplay carried(std::vector<Ref<GameObject>> row) { return kit::CountDisplay(std::move(row)); }

// --- rival ---

const collector::CollectorRules kRivalRules{3, 5, "crab", 50, {"good", "bad"}, 50};

// --- bases ---

constexpr float kDeveloperHp = 50;

// --- egg spawners ---

constexpr float kRespawnMin = 3;
constexpr float kRespawnMax = 6.5f;

}  // namespace

// --- player ---

void playerMinion::start() {
  level = kit::readLevel();
  kit::stopTime();
  animator_ = gameObject().getInChildren<Animator>(true);
  if (animator_) animator_->setController(animIdle);
}

void playerMinion::begin() {
  Time::setTimeScale(1);
  kit::hide(beginButton);
}

void playerMinion::fixedUpdate() {
  if (done) return;
  idle::stopDrift(gameObject());
  desiredPos = idle::walk(transform(), joystick, kWalkSpeed);
}

// The lose test comes first: both bases falling in one frame loses the level.
void playerMinion::update() {
  transform().setRotation(lookRotation(desiredPos));
  if (Time::deltaTime() > 0 && animator_) moveSpeed = idle::swapAnimation(animator_, desiredPos, animWalk, animIdle);
  const minionAncient* ours = ourAncient ? ourAncient->get<minionAncient>() : nullptr;
  const minionAncient* theirs = enemyAncient ? enemyAncient->get<minionAncient>() : nullptr;
  if (ours && ours->hp <= 0 && !done) kit::failLevel(done, loseButton);
  if (theirs && theirs->hp <= 0 && !done) kit::winLevel(done, winButton, winPar, level);
  kit::showLevel(levelText, level);
}

// The player leaves the spawner's tag as it is, so every new contact with the same "good"
// spawner gives one more egg, up to ten.
void playerMinion::onTriggerEnter(GameObject& other) {
  static const kit::TagContact<playerMinion> kContacts[] = {
      {"good", &playerMinion::takeAt},
      {"bluff", &playerMinion::hideBluff},
      {"ourZonePoint", &playerMinion::dropAt},
      {"obstacle", &playerMinion::hitObstacle},
  };
  kit::dispatchByTag(*this, kContacts, other);
}

void playerMinion::takeAt(GameObject& spawner) {
  if (eggCount > collector::kCarriedLimit - 1) return;
  if (minionEggSpawn* spawn = spawner.get<minionEggSpawn>()) spawn->trigger();
  ++eggCount;
  checkEgg();
}

void playerMinion::hideBluff(GameObject& object) { object.setActive(false); }

// The drop replaces the stock: what the spawner had not released yet is lost.
void playerMinion::dropAt(GameObject&) {
  if (minionEnemySpawner* side = spawner ? spawner->get<minionEnemySpawner>() : nullptr) side->count = eggCount;
  eggCount = 0;
  checkEgg();
}

void playerMinion::hitObstacle(GameObject&) { kit::failLevel(done, loseButton); }

void playerMinion::onTriggerStay(GameObject& other) {
  for (const char* tag : kPushingZones)
    if (other.compareTag(tag)) {
      vec3 p = transform().position();
      p.z -= kZonePush;
      transform().setPosition(p);
    }
}

void playerMinion::checkEgg() {
  carried({egg1, egg2, egg3, egg4, egg5, egg6, egg7, egg8, egg9, egg10}).refreshFull(eggCount);
}

void playerMinion::next() { kit::loadNext(kRotation, level); }

void playerMinion::restart() { kit::restartScene(); }

// --- bases ---

void minionAncient::onEnable() { crowd::enterRoster(*this); }

void minionAncient::onDisable() { crowd::leaveRoster(*this); }

void minionAncient::onDestroy() { crowd::dropFromRoster(*this); }

void minionAncient::update() {
  if (Input::getKey("space")) hp = kDeveloperHp;
  if (hpBar) hpBar->sprite = band();
}

// 90 and up shows the full bar, each ten below it one sprite less; 0 or below the empty one.
const std::string& minionAncient::band() const {
  const std::string* bands[] = {&hp1, &hp2, &hp3, &hp4, &hp5, &hp6, &hp7, &hp8, &hp9, &hp10};
  if (hp <= 0) return hpEmpty;
  int i = hp >= 90 ? 9 : static_cast<int>(hp / 10);
  return *bands[i];
}

// A punching unit of the other side drains the base as it drains a unit.
void minionAncient::onTriggerStay(GameObject& other) {
  auto drain = [&](const crowd::UnitRules& r, bool dead) {
    if (!dead && gameObject().compareTag(r.targetTag)) hp -= Random::rangeReal(r.damageMin, r.damageMax);
  };
  if (const minionOfOurs* u = other.get<minionOfOurs>()) drain(minionOfOurs::rules(), u->dead);
  if (const minionOfEnemy* u = other.get<minionOfEnemy>()) drain(minionOfEnemy::rules(), u->dead);
}

// --- rival ---

void minionOpponent::start() {
  collector::wake(*this, kRivalRules);
  invoke(&minionOpponent::begin, collector::kPickDelay);
}

void minionOpponent::getTarget() { collector::plan(*this, kRivalRules, eggCount); }

void minionOpponent::begin() { collector::walkToNearest(*this, kRivalRules); }

void minionOpponent::beginArea() { collector::walkToArea(*this, area); }

void minionOpponent::setCount() { eggsToCollect = collector::drawWanted(kRivalRules); }

void minionOpponent::update() { collector::frameStep(*this, kRivalRules, eggCount); }

void minionOpponent::onTriggerStay(GameObject& other) { collector::countStuck(*this, other, kRivalRules); }

void minionOpponent::onTriggerEnter(GameObject& other) {
  static const kit::TagContact<minionOpponent> kContacts[] = {
      {"bad", &minionOpponent::takeAt},
      {"crab", &minionOpponent::hideTarget},
      {"enemyZone", &minionOpponent::dropAt},
  };
  kit::dispatchByTag(*this, kContacts, other);
}

void minionOpponent::takeAt(GameObject& spawner) {
  if (!collector::canTake(eggCount, eggsToCollect)) return;
  spawner.setTag("Untagged");
  if (minionEggSpawn* spawn = spawner.get<minionEggSpawn>()) spawn->trigger();
  ++eggCount;
  checkEgg();
}

// A crab passed by on the way to the drop is gone too: its spawner brings it back with the
// next respawn, which this one asks for.
void minionOpponent::hideTarget(GameObject& egg) {
  egg.setTag("Untagged");
  egg.setActive(false);
  GameObject* holder = egg.transform().parent() ? &egg.transform().parent()->gameObject() : nullptr;
  if (minionEggSpawn* spawn = holder ? holder->get<minionEggSpawn>() : nullptr) spawn->trigger();
}

void minionOpponent::dropAt(GameObject&) {
  waitTime = 0;
  if (minionEnemySpawner* side = spawner ? spawner->get<minionEnemySpawner>() : nullptr) side->count = eggCount;
  eggCount = 0;
  checkEgg();
  setCount();
  invoke(&minionOpponent::getTarget, collector::kFirstSearch);
  invoke(&minionOpponent::begin, collector::kPickDelay);
}

void minionOpponent::checkEgg() {
  invoke(&minionOpponent::getTarget, collector::kPickDelay);
  carried({egg1, egg2, egg3, egg4, egg5, egg6, egg7, egg8, egg9, egg10}).refreshFull(eggCount);
}

// --- spawners ---

void minionOurSpawner::start() {
  invokeRepeating(&minionOurSpawner::spawn, crowd::kReleaseFirst, crowd::kReleasePeriod);
}

void minionOurSpawner::spawn() { crowd::release(*this, count, minion, zPos); }

void minionEggSpawn::start() { ownTag = gameObject().tag(); }

// Every pickup calls it; the respawns that follow all restore the same state.
void minionEggSpawn::trigger() { invoke(&minionEggSpawn::spawn, Random::rangeReal(kRespawnMin, kRespawnMax)); }

void minionEggSpawn::spawn() {
  gameObject().setTag(ownTag);
  if (!egg) return;
  egg->setTag(eggTag);
  egg->setActive(true);
}
