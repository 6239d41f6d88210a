#include "battles/multiply/multiply.h"

#include <algorithm>

#include "battles/crowd/multiplier_ball.h"
#include "common/level_flow.h"
#include "common/scene_rotation.h"

using namespace engine;

namespace {

// --- ball ---

constexpr float kBallSpeed = 45;
constexpr int kDraws = 10;  // the draw a is 0 to 9
constexpr int kFirstMultiplier = 2;
// How many of the ten draws give "X2", "X3", ... "X6", by level 1, 2, 3 and 4 or more.
constexpr int kMultiplierShares[][5] = {
    {6, 4, 0, 0, 0},
    {4, 4, 2, 0, 0},
    {3, 3, 3, 1, 0},
    {0, 3, 3, 3, 1},
};

int multiplierFor(int level, int draw) {
  const int* shares = kMultiplierShares[std::min(level, 4) - 1];
  int upTo = 0;
  for (int i = 0; i < 5; ++i) {
    upTo += shares[i];
    if (draw < upTo) return kFirstMultiplier + i;
  }
  return 0;  // a draw outside 0 to 9 (only a scripted generator) keeps the scene value
}

// --- aimer ---

constexpr float kTurnSpeed = 22;  // degrees per second

// --- spawners ---

constexpr float kMinFirstRelease = 0.5f;
constexpr float kMaxFirstRelease = 2;
constexpr float kOurInterval = 1.25f;
struct SpawnerLevel {
  int ourCount;
  int enemyCount;
  float enemyInterval;
};
// Levels 1, 2, 3 and 4 or more.
constexpr SpawnerLevel kSpawnerLevels[] = {{25, 15, 1.4f}, {16, 17, 1.2f}, {13, 20, 1.0f}, {9, 25, 0.65f}};

const SpawnerLevel* spawnerLevel(int level) { return level < 1 ? nullptr : &kSpawnerLevels[std::min(level, 4) - 1]; }

// --- controller ---

constexpr vec3 kBallInHand{0, 0.7f, -4.176f};
constexpr float kReload = 0.75f;
constexpr float kCheckFirst = 1;
constexpr float kCheckPeriod = 1;

const kit::SceneRotation kRotation{{"multiply2", "multiply3"}, {"multiply", "multiply2", "multiply3"}};

int spawnerCount(const Ref<GameObject>& spawner, int fallback) {
  const multiplySpawner* s = spawner ? spawner->get<multiplySpawner>() : nullptr;
  return s ? s->count : fallback;
}

}  // namespace

// --- ball ---

void multiplyBall::start() {
  level = kit::readLevel();
  path = findWithTag("path");
  int draw = Random::rangeInt(0, kDraws);
  if (level < 1) return;
  int n = multiplierFor(level, draw);
  if (n == 0) return;
  multiply = n;
  if (text) text->text = "X" + str(multiply);
}

void multiplyBall::move() {
  const multiplyPath* aimer = path ? path->get<multiplyPath>() : nullptr;
  target = aimer ? aimer->touchObj : Ref<GameObject>();
  canMove = true;
}

// A ball fired before the aimer passed any spot has nowhere to go and stays.
void multiplyBall::update() {
  if (!canMove || !target) return;
  Transform& t = transform();
  t.setPosition(moveTowards(t.position(), target->transform().position(), kBallSpeed * Time::deltaTime()));
}

void multiplyBall::onTriggerStay(GameObject& other) {
  if (other.compareTag("bluff")) gameObject().setActive(false);
}

int crowd::multiplierOf(const GameObject& ball) {
  const multiplyBall* b = ball.get<multiplyBall>();
  return b ? b->multiply : 0;
}

// --- aimer ---

void multiplyPath::update() {
  Transform& t = transform();
  t.rotateAround(t.position(), moveRight ? kUp : -kUp, kTurnSpeed * Time::deltaTime());
}

void multiplyPath::onTriggerEnter(GameObject& other) {
  if (other.compareTag("coin")) touchObj = &other;
  if (other.compareTag("good")) moveRight = false;
  if (other.compareTag("good2")) moveRight = true;
}

// --- spawners ---

void multiplySpawner::start() {
  level = kit::readLevel();
  r = Random::rangeReal(kMinFirstRelease, kMaxFirstRelease);
  if (type == 1) invoke(&multiplySpawner::spawnEnemy, r);
  if (type == 0) invoke(&multiplySpawner::spawn, r);
  if (const SpawnerLevel* row = spawnerLevel(level)) count = type == 1 ? row->enemyCount : row->ourCount;
}

// The count drops before the test, so a count of N releases N - 1 units and ends at 0.
void multiplySpawner::spawn() {
  r = kOurInterval;
  --count;
  if (count <= 0) return;
  instantiate(ourMinion, transform().position(), kIdentity);
  invoke(&multiplySpawner::spawn, r);
}

void multiplySpawner::spawnEnemy() {
  if (const SpawnerLevel* row = spawnerLevel(level)) r = row->enemyInterval;
  --count;
  if (count <= 0) return;
  instantiate(enemyMinion, transform().position(), kIdentity);
  invoke(&multiplySpawner::spawnEnemy, r);
}

// --- controller ---

// The level waits, spawners, units and aimer included, until the begin button.
void playerMultiply::awake() { Time::setTimeScale(0); }

void playerMultiply::start() {
  checkMinion();
  level = kit::readLevel();
  kit::showLevel(levelText, level);
  invokeRepeating(&playerMultiply::checkMinion, kCheckFirst, kCheckPeriod);
}

void playerMultiply::begin() {
  kit::hide(beginButton);
  Time::setTimeScale(1);
}

void playerMultiply::fire() {
  if (!canFire) return;
  if (multiplyBall* ball = ballToFire ? ballToFire->get<multiplyBall>() : nullptr) ball->move();
  canFire = false;
  invoke(&playerMultiply::getBall, kReload);
}

void playerMultiply::getBall() {
  ballToFire = &instantiate(newBall, kBallInHand, kIdentity);
  canFire = true;
}

// The end tests see the units and the spawners only through this check.
void playerMultiply::checkMinion() {
  ourObj = findWithTag("ourMinion");
  enemyObj = findWithTag("enemyMinion");
  ourCount = spawnerCount(ourSpawner, ourCount);
  enemyCount = spawnerCount(enemySpawner, enemyCount);
}

// The fail is tested first: when both sides run out together the level is lost.
void playerMultiply::update() {
  if (ourCount == 0 && !ourObj && !done) kit::failLevel(done, failButton);
  if (enemyCount == 0 && !enemyObj && !done) kit::winLevel(done, winButton, winPar, level);
}

void playerMultiply::next() { kit::loadNext(kRotation, level); }

void playerMultiply::restart() { kit::restartScene(); }
