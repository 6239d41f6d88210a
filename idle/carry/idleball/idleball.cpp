#include "idle/carry/idleball/idleball.h"

#include <cstddef>
#include <optional>

#include "common/contacts.h"
#include "common/effects.h"
#include "common/level_flow.h"
#include "idle/common/carry.h"
#include "idle/common/walker.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"

using namespace engine;

namespace {

constexpr float kSpeed = 4;
constexpr int32_t kCarryLimit = 20;   // balls the worker carries
constexpr int32_t kCannonLimit = 20;  // balls the cannon holds
constexpr float kMachineInterval = 0.1f;
constexpr float kReleaseInterval = 0.125f;
constexpr float kWinPause = 3.5f;
constexpr const char* kScene = "idleball";

// Launch speeds are so many units per frame of a 60 frames per second game, taken as that
// nominal frame whatever the frame rate, so balls fly alike on every device.
constexpr float kNominalFrame = 1.0f / 60;
constexpr float kFireSpeed = 325 * kNominalFrame;
constexpr float kCloneSpeed = 200 * kNominalFrame;
constexpr float kFirstShot = 2, kShotPeriod = 0.75f;
constexpr float kCubeInterval = 0.01f;

constexpr int32_t kDefaultCubes = 50;
constexpr int32_t kWonAtCubes = 5;
constexpr int32_t kCubeMoney = 2;

// A wall size for the level after `level`: 25 more per level up to level 6, then 250.
int32_t nextWall(int32_t level) { return level >= 1 && level <= 6 ? level * 25 + 50 : 250; }

// Cube colours by level; any level not listed is orange.
struct CubeColour {
  int32_t level;
  int32_t color;
};
constexpr CubeColour kCubeColours[] = {{2, 1}, {5, 1}, {8, 1}, {3, 2}, {6, 2}, {9, 2}};

// A machine ladder: the stat's value at each level and the price of the next level; the top
// step sells nothing.
constexpr int32_t kTop = -1;
template <class V>
struct MachineStep {
  V value;
  int32_t price;
};
constexpr MachineStep<float> kSpeedLadder[] = {{2.0f, 50}, {1.7f, 100}, {1.4f, 150}, {1.1f, 200}, {0.8f, kTop}};
constexpr MachineStep<int32_t> kCapacityLadder[] = {{10, 50}, {20, 100}, {30, 150}, {40, 200}, {50, kTop}};
constexpr int32_t kTopLevel = 5;

// Exact comparison finds every step: the values are set from these same constants.
template <class V, std::size_t N>
std::optional<std::size_t> stepOf(const MachineStep<V> (&ladder)[N], V value) {
  for (std::size_t i = 0; i < N; ++i)
    if (ladder[i].value == value) return i;
  return std::nullopt;
}

constexpr float kUpgradeInterval = 0.025f;
constexpr float kPurchasePause = 2;
constexpr vec3 kSpeedEffectAt{1.547f, 1, 0.239f};
constexpr vec3 kCapacityEffectAt{-1.538f, 1, 0.239f};
constexpr vec3 kGateEffectAt{-9.62f, 1.44f, 1.53f};
const quat kEffectRotation = euler(-90, 0, 0);

// The price of the gate's next step at multipliers 1 to 4; 5 is the top.
constexpr int32_t kMultiplierPrices[] = {75, 150, 225, 300};
constexpr int32_t kTopMultiplier = 5;
int32_t multiplierPrice(int32_t multiplier) {
  return multiplier >= 1 && multiplier < kTopMultiplier ? kMultiplierPrices[multiplier - 1] : 0;
}

// Where the gate's copies appear, from the gate, for multipliers 1 to 5.
struct CloneRow {
  int count;
  vec3 offsets[5];
};
constexpr CloneRow kClones[] = {
    {0, {}},
    {1, {{0, 0, -0.5f}}},
    {2, {{-0.4f, 0, -0.5f}, {0.4f, 0, -0.5f}}},
    {4, {{-0.4f, 0, -0.5f}, {0, 0, -0.5f}, {0.4f, 0, -0.5f}, {0, -0.4f, -0.5f}}},
    {5, {{-0.7f, 0, -0.5f}, {-0.35f, 0, -0.5f}, {0, 0, -0.5f}, {0.35f, 0, -0.5f}, {0.7f, 0, -0.5f}}},
};

// The glass's three drop points, below its top.
constexpr vec3 kGlassDrops[] = {{-0.15f, -0.5f, -0.15f}, {0, -0.5f, 0}, {0.15f, -0.5f, 0.15f}};

// Balls lying together at one point (on the worker, in the cannon) are laid out as a heap, four
// to a layer, so a player sees how many there are.
constexpr float kHeapSpacing = 0.3f;
constexpr float kHeapLayer = 0.26f;
vec3 heapOffset(std::size_t index) {
  float x = (static_cast<float>(index % 2) - 0.5f) * kHeapSpacing;
  float z = (static_cast<float>(index / 2 % 2) - 0.5f) * kHeapSpacing;
  return {x, static_cast<float>(index / 4) * kHeapLayer, z};
}
GameObject& heapBall(const Template& ball, GameObject& point, std::size_t index, GameObject* parent) {
  GameObject& b = instantiate(ball, point.transform().position(), parent);
  b.transform().setPosition(point.transform().transformPoint(heapOffset(index)));
  return b;
}

void removeNewest(std::vector<Ref<GameObject>>& balls) {
  if (balls.empty()) return;
  Ref<GameObject> newest = balls.back();
  balls.pop_back();
  if (GameObject* b = newest.get()) {
    b->setActive(false);
    destroy(*b);
  }
}

void launch(GameObject& ball, float speed) {
  if (auto* body = ball.get<Rigidbody>()) body->setVelocity({0, 0, speed});
}

idleballPlayer* workerOf(const Ref<GameObject>& o) { return o ? o->get<idleballPlayer>() : nullptr; }
idleballCannon* cannonOf(const Ref<GameObject>& o) { return o ? o->get<idleballCannon>() : nullptr; }
idleballMachine* machineOf(const Ref<GameObject>& o) { return o ? o->get<idleballMachine>() : nullptr; }

// One pay step of a machine row: a unit moves while the machine is not paused, and the row's
// stat goes up a step once its price is paid.
template <class V, std::size_t N>
void payRow(idleballMachine& m, const MachineStep<V> (&ladder)[N], V& stat, int32_t& level, int32_t& cost,
            vec3 effectAt) {
  std::optional<std::size_t> step = stepOf(ladder, stat);
  if (!step || ladder[*step].price == kTop) return;
  idleballPlayer* worker = workerOf(m.player);
  if (worker && worker->money > 0 && !m.done) {
    --worker->money;
    --cost;
  }
  if (cost > 0 || m.done) return;
  m.done = true;
  m.invoke(&idleballMachine::resetDone, kPurchasePause);
  kit::spawnEffect(m.upgradePar, effectAt, kEffectRotation);
  const MachineStep<V>& reached = ladder[*step + 1];
  stat = reached.value;
  level = static_cast<int32_t>(*step) + 2;
  cost = reached.price == kTop ? 0 : reached.price;
}

void writeRow(int32_t level, int32_t cost, const Ref<TextMesh>& levelText, const Ref<TextMesh>& costText) {
  bool top = level >= kTopLevel;
  levelText->text = top ? "MAX" : "LVL " + str(level);
  costText->text = top ? "" : "$" + str(cost);
}

}  // namespace

// --- the worker ---

void idleballPlayer::start() {
  level = kit::readLevel();
  money = Prefs::getInt(idle::kMoneyKey, 0);
  animator = gameObject().getInChildren<Animator>(true);
  saving.start(*this, &idleballPlayer::save);
}

void idleballPlayer::fixedUpdate() {
  idle::stopDrift(gameObject());
  desiredPos = idle::walk(transform(), joystick, kSpeed);
}

void idleballPlayer::update() {
  idle::turnToward(transform(), desiredPos);
  if (animator) moveSpeed = idle::swapAnimation(animator, desiredPos, animWalk, animIdle);
  idle::showMoney(moneyText, money);
  // A ball to look at, not carried: it is no count and no one takes it.
  if (Input::getKeyDown("space")) carryBall();
}

void idleballPlayer::onTriggerEnter(GameObject& other) {
  static const kit::TagContact<idleballPlayer> kContacts[] = {{"machine", &idleballPlayer::reachMachine},
                                                              {"speed upgrade", &idleballPlayer::reachUpgrade},
                                                              {"capacity upgrade", &idleballPlayer::reachUpgrade},
                                                              {"good", &idleballPlayer::reachMultiplier},
                                                              {"cannon", &idleballPlayer::reachCannon}};
  kit::dispatchByTag(*this, kContacts, other);
}

void idleballPlayer::onTriggerStay(GameObject& other) {
  fence.apply(transform(), other, idle::FencePushBack::When::contactPersists);
}

void idleballPlayer::onTriggerExit(GameObject& other) {
  static const kit::TagContact<idleballPlayer> kContacts[] = {{"machine", &idleballPlayer::leaveMachine},
                                                              {"speed upgrade", &idleballPlayer::leaveUpgrade},
                                                              {"capacity upgrade", &idleballPlayer::leaveUpgrade},
                                                              {"good", &idleballPlayer::leaveMultiplier},
                                                              {"cannon", &idleballPlayer::leaveCannon}};
  kit::dispatchByTag(*this, kContacts, other);
}

void idleballPlayer::reachMachine(GameObject& zone) {
  curMachine = &zone;
  invoke(&idleballPlayer::getBallsFromMachine, kMachineInterval);
}
void idleballPlayer::leaveMachine(GameObject&) {
  curMachine = nullptr;
  cancelInvoke(&idleballPlayer::getBallsFromMachine);
}

void idleballPlayer::reachUpgrade(GameObject& pad) {
  curUpgrade = &pad;
  if (auto* u = pad.get<idleballUpgrade>()) u->upgrade();
}
void idleballPlayer::leaveUpgrade(GameObject& pad) {
  if (auto* u = pad.get<idleballUpgrade>()) u->stop();
  curUpgrade = nullptr;
}

// The gate's pad lies beside the gate as its child.
void idleballPlayer::reachMultiplier(GameObject& pad) {
  curMultiplier = &pad;
  if (auto* gate = pad.getInParent<idleballMultiplier>()) gate->upgrade();
}
void idleballPlayer::leaveMultiplier(GameObject& pad) {
  if (auto* gate = pad.getInParent<idleballMultiplier>()) gate->stop();
  curMultiplier = nullptr;
}

void idleballPlayer::reachCannon(GameObject& zone) {
  curCannon = &zone;
  releaseBall();
}
void idleballPlayer::leaveCannon(GameObject&) { curCannon = nullptr; }

// The machine stays polled while the worker stands there, full hands or an empty glass alike.
void idleballPlayer::getBallsFromMachine() {
  if (!curMachine) return;
  if (auto* m = machineOf(curMachine)) m->release();
  invoke(&idleballPlayer::getBallsFromMachine, kMachineInterval);
}

void idleballPlayer::releaseBall() {
  idleballCannon* c = cannonOf(cannon);
  idle::TransferChain<idleballPlayer> chain{&idleballPlayer::releaseBall, kReleaseInterval};
  chain.step(*this, ballCount > 0 && curCannon && c && c->ballCount < kCannonLimit, [&] {
    removeNewest(balls);
    --ballCount;
    c->getBall();
  });
}

void idleballPlayer::getBall() {
  balls.emplace_back(carryBall());
  ++ballCount;
}

GameObject& idleballPlayer::carryBall() { return heapBall(ballPrefab, *spawnPoint, balls.size(), &gameObject()); }

void idleballPlayer::next() {
  Prefs::setInt("cubeCount", nextWall(level));
  kit::raiseLevel(level);
  kit::showAll({winButton, winPar});
  invoke(&idleballPlayer::gonext, kWinPause);
}

void idleballPlayer::gonext() { Scenes::load(kScene); }

void idleballPlayer::save() { idle::storeValue(idle::kMoneyKey, money); }

// --- the ball machine ---

void idleballMachine::start() {
  spawnSpeed = Prefs::getFloat("machineSpeed", kSpeedLadder[0].value);
  capacity = Prefs::getInt("machineCapacity", kCapacityLadder[0].value);
  capacityCost = Prefs::getInt("capacityCost", kCapacityLadder[0].price);
  speedCost = Prefs::getInt("speedCost", kSpeedLadder[0].price);
  if (auto s = stepOf(kSpeedLadder, spawnSpeed)) speedLevel = static_cast<int32_t>(*s) + 1;
  if (auto s = stepOf(kCapacityLadder, capacity)) capacityLevel = static_cast<int32_t>(*s) + 1;
  invoke(&idleballMachine::spawn, spawnSpeed);
  invokeRepeating(&idleballMachine::save, 1, 1);
}

// A full glass waits for room; the timer runs on at the current interval.
void idleballMachine::spawn() {
  invoke(&idleballMachine::spawn, spawnSpeed);
  if (total >= capacity) return;
  vec3 at = glassParent->transform().position() + kGlassDrops[Random::rangeInt(0, 3)];
  balls.emplace_back(instantiate(ballPrefab, at));
  ++total;
}

void idleballMachine::update() {
  text->text = str(total) + "/" + str(capacity);
  writeRow(speedLevel, speedCost, speedLevelText, speedCostText);
  writeRow(capacityLevel, capacityCost, capacityLevelText, capacityCostText);
}

void idleballMachine::release() {
  idleballPlayer* worker = workerOf(player);
  if (balls.empty() || !worker || worker->ballCount >= kCarryLimit) return;
  removeNewest(balls);
  --total;
  worker->getBall();
}

void idleballMachine::upgradeSpeed() { payRow(*this, kSpeedLadder, spawnSpeed, speedLevel, speedCost, kSpeedEffectAt); }

void idleballMachine::upgradeCapacity() {
  payRow(*this, kCapacityLadder, capacity, capacityLevel, capacityCost, kCapacityEffectAt);
}

void idleballMachine::resetDone() { done = false; }

void idleballMachine::save() {
  Prefs::setInt("capacityCost", capacityCost);
  Prefs::setInt("speedCost", speedCost);
  Prefs::setFloat("machineSpeed", spawnSpeed);
  Prefs::setInt("machineCapacity", capacity);
}

// --- the machine's pads ---

// Polled while the worker stands on the pad, paused purchases and all.
void idleballUpgrade::upgrade() {
  invoke(&idleballUpgrade::upgrade, kUpgradeInterval);
  idleballMachine* m = machineOf(machine);
  if (!m) return;
  if (type == 0)
    m->upgradeSpeed();
  else
    m->upgradeCapacity();
}

void idleballUpgrade::stop() { cancelInvoke(&idleballUpgrade::upgrade); }

void idleballUpgrade::begin() { upgrade(); }

// --- the cannon and its wall ---

void idleballCannon::start() {
  cubeCount = Prefs::getInt("cubeCount", kDefaultCubes);
  cubeToSpawn = cubeCount;
  invoke(&idleballCannon::save, 1);
  spawnCube();
}

void idleballCannon::update() {
  if (Input::getKeyDown("h")) fire();
}

void idleballCannon::spawnCube() {
  if (cubeToSpawn > 0) {
    instantiate(cubePrefab, spawnPoint->transform().position());
    --cubeToSpawn;
  }
  if (cubeToSpawn > 0)
    invoke(&idleballCannon::spawnCube, kCubeInterval);
  else
    invokeRepeating(&idleballCannon::fire, kFirstShot, kShotPeriod);
}

void idleballCannon::fire() {
  if (ballCount <= 0) return;
  launch(instantiate(ballPrefab, throwPoint->transform().position()), kFireSpeed);
  --ballCount;
  removeNewest(balls);
}

void idleballCannon::getBall() {
  balls.emplace_back(heapBall(puppetBall, *puppetSpawnPoint, balls.size(), nullptr));
  ++ballCount;
}

void idleballCannon::save() {
  Prefs::setInt("cubeCount", cubeCount);
  invoke(&idleballCannon::save, 1);
  if (cubeCount > kWonAtCubes || done) return;
  done = true;
  if (idleballPlayer* worker = workerOf(player)) worker->next();
  cancelInvoke(&idleballCannon::save);
}

// --- a cube ---

void idleballCube::start() {
  level = kit::readLevel();
  cannon = findWithTag("cannon");
  player = findWithTag("Player");
  hp = 1;
  color = 0;
  for (const CubeColour& c : kCubeColours)
    if (c.level == level) color = c.color;
  const MaterialRef* materials[] = {&orange, &green, &pink};
  if (auto* r = gameObject().get<MeshRenderer>()) r->setMaterial(*materials[color]);
}

// A ball is used up by the first cube it hits, also when it meets two in one step.
void idleballCube::onCollisionEnter(const Collision& c) {
  GameObject& ball = c.gameObject();
  if (!ball.compareTag("ball") || !ball.activeInHierarchy()) return;
  --hp;
  ball.setActive(false);
  destroy(ball);
}

void idleballCube::update() {
  if (hp > 0 || done) return;
  done = true;
  const Template* effects[] = {&orangePar, &greenPar, &pinkPar};
  kit::spawnEffect(*effects[color], transform().position());
  if (idleballCannon* c = cannonOf(cannon)) --c->cubeCount;
  if (idleballPlayer* worker = workerOf(player)) worker->money += kCubeMoney;
  gameObject().setActive(false);
  destroy(gameObject());
}

// --- the multiplier gate ---

void idleballMultiplier::start() {
  multiplier = Prefs::getInt("multiplier", 1);
  cost = Prefs::getInt("multiplierCost", kMultiplierPrices[0]);
  if (multiplier >= kTopMultiplier) kit::hide(upgradeParent);
  invokeRepeating(&idleballMultiplier::save, 3, 1);
}

void idleballMultiplier::update() {
  multiplierText->text = "X" + str(multiplier);
  costText->text = "$" + str(cost);
}

// The ball that came flies on; its copies are never copied again.
void idleballMultiplier::onTriggerEnter(GameObject& other) {
  if (!other.compareTag("ball")) return;
  auto* ball = other.get<idleballBall>();
  if (!ball || ball->multiplied || multiplier < 1 || multiplier > kTopMultiplier) return;
  const CloneRow& row = kClones[multiplier - 1];
  for (int i = 0; i < row.count; ++i) {
    GameObject& clone = instantiate(ballPrefab, transform().position() + row.offsets[i]);
    if (auto* b = clone.get<idleballBall>()) b->multiplied = true;
    launch(clone, kCloneSpeed);
  }
}

// The chain ends at a balance of 0 and right after a purchase, when no unit moves.
void idleballMultiplier::upgrade() {
  idleballPlayer* worker = workerOf(player);
  if (worker && worker->money > 0 && !done) {
    --worker->money;
    --cost;
    invoke(&idleballMultiplier::upgrade, kUpgradeInterval);
  }
  if (cost > 0 || multiplier >= kTopMultiplier || done) return;
  done = true;
  invoke(&idleballMultiplier::resetDone, kPurchasePause);
  kit::spawnEffect(upgradePar, kGateEffectAt, kEffectRotation);
  ++multiplier;
  cost = multiplierPrice(multiplier);
  if (multiplier >= kTopMultiplier) kit::hide(upgradeParent);
}

void idleballMultiplier::stop() { cancelInvoke(&idleballMultiplier::upgrade); }

void idleballMultiplier::resetDone() { done = false; }

void idleballMultiplier::save() {
  Prefs::setInt("multiplier", multiplier);
  Prefs::setInt("multiplierCost", cost);
}
