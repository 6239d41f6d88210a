#include "runners/gates/tractorrun/tractorrun.h"

#include "common/contacts.h"
#include "common/counting.h"
#include "common/level_flow.h"
#include "common/scene_rotation.h"
#include "runners/common/lockout.h"
#include "runners/common/runner_motion.h"
#include "runners/gates/common/stop_station.h"

using namespace engine;

namespace {

constexpr float kForwardSpeed = 6.8f;
constexpr float kSteerSpeed = 13;
constexpr float kMinX = -2.3f;
constexpr float kMaxX = 2.3f;
constexpr float kBaleAt = 100;  // the meter must pass it
constexpr float kHayPickup = 55;
constexpr int kObstacle = -3;
constexpr int kCoinMultiplier = 3;
constexpr int kTopScoreLuck = 5;
constexpr float kGiveLock = 0.25f;
constexpr float kAnimalLock = 4;
constexpr float kObstacleLock = 1;
constexpr float kFeedInterval = 0.3f;
constexpr float kGoDelay = 0.05f;
constexpr float kHandOver = 0.29f;
constexpr float kFlightSpeed = 33;
constexpr float kFinishDelay = 0.25f;
constexpr float kHideDelay = 4;
constexpr float kRiseSpeed = 10;
constexpr vec3 kThrowTurn{0, -90, 0};

const kit::SceneRotation kRotation{{"tractorRun2", "tractorRun3", "tractorRun4"},
                                   {"tractorRun2", "tractorRun3", "tractorRun4"}};

constexpr int kStackSize = static_cast<int>(std::size(kBaleStack));
constexpr int kHiddenAtCreation = 6;

playerTractorRun* tractorOf(const Ref<GameObject>& player) {
  return player ? player->get<playerTractorRun>() : nullptr;
}

}  // namespace

// --- tractor ---

void playerTractorRun::start() {
  level = kit::openLevel();
  for (int i = 0; i < kHiddenAtCreation; ++i) kit::hide(this->*kBaleStack[i]);
}

void playerTractorRun::update() {
  if (!gates::halted(done, animalCollide)) desiredPos = runners::steer(transform(), joystick, kSteerSpeed);
  runners::clampX(transform(), kMinX, kMaxX);
  kit::showLevel(levelText, level);
  if (hay > kBaleAt) {
    countHay(+1);
    hay = 0;
  } else {
    kit::floorCounter(hay);
  }
  testWin();
}

void playerTractorRun::fixedUpdate() {
  if (began && !gates::halted(done, animalCollide)) runners::moveForward(transform(), kForwardSpeed);
}

// The win is deferred to the frame after the finish line: it comes when the bales are gone.
void playerTractorRun::testWin() {
  if (!finished || done || hayCount != 0) return;
  done = true;
  finalScore = Random::rangeInt(0, kTopScoreLuck + 1) + multiplier * finalHay;
  finalScoreText->text = "Final Score: " + str(finalScore);
  kit::stopTime();
  kit::showAll({winButton, winPar});
  kit::raiseLevel(level);
}

void playerTractorRun::onTriggerEnter(GameObject& other) {
  static const kit::TagContact<playerTractorRun> kContacts[] = {
      {"finish", &playerTractorRun::crossFinishLine}, {"coin", &playerTractorRun::takeCoin},
      {"animal", &playerTractorRun::reachAnimal},     {"obstacle", &playerTractorRun::hitObstacle},
      {"good", &playerTractorRun::gatherHay},
  };
  kit::dispatchByTag(*this, kContacts, other);
}

void playerTractorRun::crossFinishLine(GameObject&) {
  finished = true;
  finalHay = hayCount;
}

void playerTractorRun::takeCoin(GameObject&) {
  if (!runners::takeLock(*this, canGive, &playerTractorRun::resetGive, kGiveLock)) return;
  multiplier += kCoinMultiplier;
  countHay(-1);
}

// A fed animal is passed by, so one touched again on its way up never stops the tractor.
void playerTractorRun::reachAnimal(GameObject& station) {
  auto* animal = station.get<baleAnimal>();
  if (!animal || !canCollide) return;
  if (!gates::arriveAtStation(animalCollide, curAnimal, station, animal->fed())) return;
  runners::takeLock(*this, canCollide, &playerTractorRun::resetCollide, kAnimalLock);
  feed();
}

void playerTractorRun::hitObstacle(GameObject&) {
  if (runners::takeLock(*this, canCollideObstacle, &playerTractorRun::resetObstacle, kObstacleLock))
    countHay(kObstacle);
}

void playerTractorRun::gatherHay(GameObject& pickup) {
  pickup.setActive(false);
  hay += kHayPickup;
}

// Single steps, each floored at 0 and followed by a refresh, so the stack never counts below
// its empty state and the win at exactly 0 stays reachable.
void playerTractorRun::countHay(int delta) {
  kit::countBy(hayCount, delta, [this] {
    kit::floorCounter(hayCount);
    checkHay();
  });
}

void playerTractorRun::checkHay() {
  int n = hayCount;
  if (n < 0 || n > kStackSize) return;
  if (n == 0) {
    kit::hide(hay1);
    return;
  }
  for (int i = 0; i < n; ++i) kit::show(this->*kBaleStack[i]);
  if (n < kStackSize) kit::hide(this->*kBaleStack[n]);
}

void playerTractorRun::feed() {
  auto* animal = curAnimal ? curAnimal->get<baleAnimal>() : nullptr;
  if (!animal) return;
  auto step =
      gates::transferStep(*this, &playerTractorRun::feed, kFeedInterval, hayCount, animal->fed(), [this] { hayFly(); });
  if (step == gates::Transfer::complete) invoke(&playerTractorRun::setGo, kGoDelay);
  if (step == gates::Transfer::outOfItems && animalCollide && !animal->fed()) {
    kit::stopTime();
    kit::show(failButton);
  }
}

// From the top shown bale, so a stack past its 22 shown bales throws from the 22nd.
void playerTractorRun::hayFly() {
  if (!hayPrefab || hayCount < 1) return;
  int top = hayCount < kStackSize ? hayCount : kStackSize;
  const Ref<GameObject>& from = this->*kBaleStack[top - 1];
  GameObject& bale = instantiate(hayPrefab, from->transform().position(), kThrowTurn);
  if (auto* b = bale.get<baleHay>()) b->animal = curAnimal;
}

// The animal releases the tractor itself.
void playerTractorRun::setGo() {}

void playerTractorRun::resetCollide() { canCollide = true; }
void playerTractorRun::resetObstacle() { canCollideObstacle = true; }
void playerTractorRun::resetGive() { canGive = true; }

void playerTractorRun::begin() {
  kit::hide(beginButton);
  began = true;
}

void playerTractorRun::next() { kit::loadNext(kRotation, level); }

void playerTractorRun::restart() { kit::restartScene(); }

// --- animals ---

void baleAnimal::update() {
  hungerText->text = str(food) + "/" + str(hunger);
  if (!finished && !leaving_ && fed()) {
    leaving_ = true;
    invoke(&baleAnimal::setFinish, kFinishDelay);
    invoke(&baleAnimal::destroy, kHideDelay);
  }
  if (finished) transform().translate(kUp * (kRiseSpeed * Time::deltaTime()), Space::self);
}

void baleAnimal::setFinish() {
  finished = true;
  playerTractorRun* tractor = tractorOf(player);
  // Only the tractor stopped here is released: it may already stand at the next animal.
  if (!tractor || tractor->curAnimal.get() != &gameObject()) return;
  gates::releaseFromStation(tractor->animalCollide, tractor->curAnimal);
  tractor->canCollide = true;
}

void baleAnimal::destroy() { gameObject().setActive(false); }

// --- flying bales ---

// Scheduled as the bale is made, not at its first frame, so the hand-over is due before the
// tractor's next transfer step 0.3 s after the throw, whichever phase of the frame threw it.
void baleHay::awake() {
  player = findWithTag("Player");
  canFly = true;
  invoke(&baleHay::give, kHandOver);
}

void baleHay::update() {
  if (!canFly || !animal) return;
  transform().setPosition(
      moveTowards(transform().position(), animal->transform().position(), kFlightSpeed * Time::deltaTime()));
}

void baleHay::give() {
  if (playerTractorRun* tractor = tractorOf(player)) tractor->countHay(-1);
  if (auto* a = animal ? animal->get<baleAnimal>() : nullptr) ++a->food;
  gameObject().setActive(false);
}
