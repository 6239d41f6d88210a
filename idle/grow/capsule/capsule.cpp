/*
 * Runs a loop of growing, cutting, collecting and selling. Growers raise their stacks on a timer;
 * the walking machine cuts a stack it touches and spawns a chunk, which flies to the intake and
 * adds its size to `collected` and `totalCollected`. Spawned capsules draw `collected` down, while
 * a sale turns `totalCollected` into level progress and falling money pieces, which pay `money`
 * once they have shrunk away. Growers, chunks and money reach the machine through a `player`
 * reference that may be missing, and repeated work runs on invoke timers.
 */
#include "idle/grow/capsule/capsule.h"

#include <string>

#include "common/effects.h"
#include "common/level_flow.h"
#include "common/minion_camera.h"
#include "idle/common/money.h"
#include "idle/common/walker.h"

using namespace engine;

namespace {

constexpr int kCapacity = 100000;
constexpr float kPushForce = 500;
constexpr float kKnifeSpeed = 200;
constexpr float kTurnRate = 700;

constexpr float kSaveEvery = 1;
constexpr float kCapsuleEvery = 0.04f;
// Kept below kCapsuleNeeds, so a payment cannot take the fill below zero: 5 in the machine leaves
// 1.
constexpr int kCapsuleCost = 4;
constexpr int kCapsuleNeeds = 5;  // in the machine before one is made
constexpr int kUnitsPerMoneyPiece = 10;
constexpr int kMoneyPerPiece = 2;
constexpr float kMoneyEvery = 0.025f;
constexpr float kMoneyDropHeight = 6;
constexpr float kMoneyOffsets[] = {-0.25f, 0, 0.25f};
constexpr float kNextAfter = 3.5f;

constexpr int kMaxSpawn = 60;
constexpr int kTallestStack = 14;  // a stack this high still grows one more step
constexpr float kGrowStep = 0.05f;
constexpr float kStartY = 0.2f;
constexpr float kCutDepth = -1.2f;

constexpr float kChunkHiddenAfter = 1.5f;
constexpr float kChunkReachSquared = 60;
constexpr float kChunkSpeed = 7.5f;
constexpr float kTouchedChunkSpeed = 10;
constexpr float kChunkShrink = 0.3f;
constexpr float kChunkSmallest = 0.1f;
constexpr float kShrinkEvery = 0.05f;

constexpr float kMoneyFliesAfter = 0.15f;
constexpr float kMoneySpeed = 7.5f;
constexpr float kMoneyShrink = 0.03f;
constexpr float kMoneySmallest = 0.01f;

constexpr float kGearRate = 250;
constexpr float kBallSpeed = 4.5f;
constexpr vec3 kDown{0, -1, 0};

// The level's target for the filled total, by the level counter; any other level needs the last.
struct Target {
  int level;
  int needed;
};
constexpr Target kTargets[] = {{1, 500}, {2, 1000}, {3, 3000}};
constexpr int kLaterTarget = 5000;

// The chunk a stack of `totalCapsules` growth steps is cut into: low stacks fly off with a
// cut effect and a push along the world's forward axis, high ones without the effect and
// pushed along the machine's own up axis. A stack above the last band is not cut.
struct Band {
  // Both ends are included, and the bands must not leave gaps, or a stack of a height in between
  // could not be cut.
  int lowest, highest;
  // A pointer to a member, so the table can be constant while each machine supplies its own
  // templates.
  Template capsulePlayer::*chunk;
  bool cutEffect;
  bool alongMachineUp;
};
constexpr Band kBands[] = {
    {0, 9, &capsulePlayer::c, true, false},    {10, 14, &capsulePlayer::c2, true, false},
    {15, 19, &capsulePlayer::c3, true, false}, {20, 24, &capsulePlayer::c4, false, true},
    {25, 29, &capsulePlayer::c5, false, true}, {30, 34, &capsulePlayer::c6, false, true},
    {35, 40, &capsulePlayer::c7, false, true},
};

// clang-format off
constexpr idle::LadderStep<float> kGrowSteps[] = {
    {0.4f, "LVL 1", 100, 0.35f},
    {0.35f, "LVL 2", 200, 0.3f},
    {0.3f, "LVL 3", 300, 0.25f},
    {0.25f, "LVL 4", 400, 0.2f},
    {0.2f, "LVL 5", 500, 0.15f},
    {0.15f, "LVL 6", 600, 0.1f},
    {0.1f, "LVL 7"},
};
// Each row ends with the value the next row begins with, 75 after 50 and 100 after 75, and the
// last row has none. start() sets knifeSpeed to 200, which is the LVL 7 row.
constexpr idle::LadderStep<float> kKnifeSteps[] = {
    {50, "LVL 1", 100, 75},
    {75, "LVL 2", 200, 100},
    {100, "LVL 3", 300, 125},
    {125, "LVL 4", 400, 150},
    {150, "LVL 5", 500, 175},
    {175, "LVL 6", 600, 200},
    {200, "LVL 7", 700, 225},
    {225, "LVL 8", 800, 250},
    {250, "LVL 9"},
};
constexpr idle::LadderStep<float> kWalkSteps[] = {
    {2.75f, "LVL 1", 100, 3},
    {3, "LVL 2", 200, 3.25f},
    {3.25f, "LVL 3", 300, 3.5f},
    {3.5f, "LVL 4", 400, 3.75f},
    {3.75f, "LVL 5", 500, 4},
    {4, "LVL 6"},
};
// The machine's room is set far above every rung, so this row never changes in play.
constexpr idle::LadderStep<int> kCapacitySteps[] = {
    {50, "LVL 1", 100, 100},
    {100, "LVL 2"},
};
// clang-format on
constexpr idle::UpgradeLadder<float> kGrowLadder{kGrowSteps, idle::PriceRule::atLeast};
constexpr idle::UpgradeLadder<float> kKnifeLadder{kKnifeSteps, idle::PriceRule::atLeast};
constexpr idle::UpgradeLadder<float> kWalkLadder{kWalkSteps, idle::PriceRule::atLeast};
constexpr idle::UpgradeLadder<int> kCapacityLadder{kCapacitySteps, idle::PriceRule::atLeast};

const Band* bandFor(int totalCapsules) {
  for (const Band& b : kBands)
    if (totalCapsules >= b.lowest && totalCapsules <= b.highest) return &b;
  return nullptr;
}

void hideAndDestroy(GameObject& o) {
  o.setActive(false);
  destroy(o);
}

capsulePlayer* machineOf(const Ref<GameObject>& player) { return player ? player->get<capsulePlayer>() : nullptr; }

}  // namespace

// --- the machine ---

void capsulePlayer::awake() {
  // Written before the read below, so the count starts at zero on each awake(), while the saved
  // money carries over.
  Prefs::setInt("totalFilled", 0);
  // The fallbacks used when nothing is saved are the first rungs of the ladders: 0.4, 50, 2.75 and
  // 50.
  growSpeed = Prefs::getFloat("growSpeed", 0.4f);
  knifeSpeed = Prefs::getFloat("knifeSpeed", 50);
  movespeed = Prefs::getFloat("movespeed", 2.75f);
  capacity = Prefs::getInt("capacity", 50);
  money = Prefs::getInt(idle::kMoneyKey, 0);
  level = kit::readLevel();
  totalFilled = Prefs::getInt("totalFilled", 0);
  invokeRepeating(&capsulePlayer::save, kSaveEvery, kSaveEvery);
  invokeRepeating(&capsulePlayer::spawnCapsule, 0, kCapsuleEvery);
}

void capsulePlayer::start() {
  // Replaces the saved capacity read in awake(), as the knife speed below does; grow speed and
  // walking speed keep their saved values.
  capacity = kCapacity;
  pushForce = kPushForce;
  knifeSpeed = kKnifeSpeed;
  // Stands unless a table row matches: level 2 gets 1000, level 4 keeps 5000.
  needed = kLaterTarget;
  for (const Target& t : kTargets)
    if (t.level == level) needed = t.needed;
  startPos = transform().position();
}

void capsulePlayer::fixedUpdate() {
  idle::stopDrift(gameObject());
  desiredPos = idle::walk(transform(), joystick, movespeed);
}

void capsulePlayer::update() {
  if (fullText) fullText->setActive(!hasRoom());
  idle::showMoney(moneyText, money);
  needText->text = "Collected: " + str(totalFilled) + "/" + str(needed);
  // Chunks add their whole size, which can carry the fill past capacity, so it is trimmed here;
  // totalCollected is not.
  if (collected > capacity) collected = capacity;
  idle::turnToward(transform(), desiredPos, kTurnRate);
  // `done` lets the win run once; the total stays at or above the target, so without it the level
  // would be raised every frame.
  if (totalFilled >= needed && !done) {
    done = true;
    kit::showAll({winButton, winPar});
    kit::raiseLevel(level);
    Prefs::setInt("totalFilled", 0);
    invoke(&capsulePlayer::goNext, kNextAfter);
  }
}

void capsulePlayer::onTriggerEnter(GameObject& other) {
  if (other.compareTag("wc")) cut(other);
  if (other.compareTag("bluff")) pushBluff(other);
  if (other.compareTag("sell")) sell(other);
  stand.contactBegan(other, upgradeMenu);
}

void capsulePlayer::onTriggerStay(GameObject& other) {
  fence.apply(transform(), other, idle::FencePushBack::When::contactPersists);
  if (stand.contactPersists(other)) writeRows();
}

void capsulePlayer::onTriggerExit(GameObject& other) { stand.contactEnded(other, upgradeMenu); }

// Only a "wc" object standing directly under a grower is a stack to cut.
void capsulePlayer::cut(GameObject& wc) {
  if (!hasRoom() || !canCut) return;
  GameObject* holder = wc.parent();
  capsuleGrower* grower = holder ? holder->get<capsuleGrower>() : nullptr;
  if (!grower) return;
  // Chosen from the height before getCut() zeroes it: 12 growth steps fall in the 10 to 14 band
  // and use c2 with the effect.
  const Band* band = bandFor(grower->totalCapsules);
  if (!band) return;
  const Template& chunk = this->*band->chunk;
  vec3 at = grower->transform().position();
  GameObject* made = chunk ? &instantiate(chunk, at) : nullptr;
  if (band->cutEffect) kit::spawnEffect(cutPar, at);
  vec3 push = (band->alongMachineUp ? transform().up() : kForward) * pushForce;
  if (auto* body = made ? made->get<Rigidbody>() : nullptr) body->addForce(push);
  grower->getCut();
  if (auto* stopper = cutStopper ? cutStopper->get<capsuleDontcut>() : nullptr) stopper->disable();
}

// A capsule thrown about by the machine; anything without a body or a parent is left alone.
void capsulePlayer::pushBluff(GameObject& bluff) {
  auto* body = bluff.get<Rigidbody>();
  GameObject* holder = bluff.parent();
  if (!body || !holder) return;
  body->useGravity = true;
  kit::spawnEffect(cutPar, holder->transform().position());
  body->addForce(kForward * pushForce);
  body->useGravity = true;
}

// Pieces still to drop from an earlier sale are kept: a sale adds its own to them.
void capsulePlayer::sell(GameObject& /*zone*/) {
  // Walking into the zone with nothing collected leaves loose capsules and pending money alone.
  if (totalCollected < 1) return;
  totalFilled += totalCollected;
  // Rounds down for each sale: 37 units drop 3 pieces, worth 6 money, while all 37 count toward
  // the target.
  moneyToSpawn += totalCollected / kUnitsPerMoneyPiece;
  totalCollected = 0;
  // A pending call means the chain from an earlier sale is still running and will drop the added
  // pieces; a second chain would double the rate.
  if (!isInvoking(&capsulePlayer::spawnMoney)) spawnMoney();
  for (GameObject* o : findAllWithTag("bluff")) hideAndDestroy(*o);
}

void capsulePlayer::spawnMoney() {
  if (moneyToSpawn <= 0) return;
  vec3 p = transform().position();
  // The range has to match the length of kMoneyOffsets.
  float d = kMoneyOffsets[Random::rangeInt(0, 3)];
  instantiate(moneyPrefab, {p.x + d, p.y + kMoneyDropHeight, p.z});
  --moneyToSpawn;
  // Drops one piece per call and books the next; the call that finds none left ends the chain.
  invoke(&capsulePlayer::spawnMoney, kMoneyEvery);
}

void capsulePlayer::spawnCapsule() {
  if (collected < kCapsuleNeeds || !spawnPoint) return;
  instantiate(capsulePrefab, spawnPoint->transform().position(), &gameObject());
  collected -= kCapsuleCost;
}

void capsulePlayer::writeRows() {
  kGrowLadder.writeRow(growSpeed, growLevelText, growPriceText);
  kKnifeLadder.writeRow(knifeSpeed, knifeLevelText, knifePriceText);
  kWalkLadder.writeRow(movespeed, speedLevelText, speedPriceText);
  kCapacityLadder.writeRow(capacity, capacityLevelText, capacityPriceText);
}

void capsulePlayer::upgradeGrowSpeed() { kGrowLadder.buy(growSpeed, "growSpeed", money); }
void capsulePlayer::upgradeKnifeSpeed() { kKnifeLadder.buy(knifeSpeed, "knifeSpeed", money); }
void capsulePlayer::upgradeMoveSpeed() { kWalkLadder.buy(movespeed, "movespeed", money); }
void capsulePlayer::upgradeCapacity() { kCapacityLadder.buy(capacity, "capacity", money); }

void capsulePlayer::close() { idle::UpgradeStand::close(upgradeMenu); }

void capsulePlayer::disableCut() {
  canCut = false;
  // A repeated call starts the half second over; otherwise the earlier timer would allow cutting
  // too soon.
  cancelInvoke(&capsulePlayer::enableCut);
  invoke(&capsulePlayer::enableCut, 0.5f);
}

void capsulePlayer::enableCut() { canCut = true; }

void capsulePlayer::save() {
  idle::storeValue(idle::kMoneyKey, money);
  idle::storeValue("totalFilled", totalFilled);
}

void capsulePlayer::goNext() { Scenes::load(level == 1 ? "capsul cut2" : "capsul cut3"); }

// --- a grower ---

void capsuleGrower::start() {
  maxSpawn = kMaxSpawn;
  yPos = kStartY;
  invokeRepeating(&capsuleGrower::getSpeed, 0, 1);
  invoke(&capsuleGrower::grow, growSpeed);
}

void capsuleGrower::getSpeed() {
  if (capsulePlayer* m = machineOf(player)) growSpeed = m->growSpeed;
}

void capsuleGrower::grow() {
  // A stack at its cap keeps the timer running without growing. From zero, growth stops after 15
  // steps, a rise of 0.75, which cut() turns into c3.
  if (totalCapsules <= kTallestStack && maxSpawn > 0 && capsule) {
    capsule->transform().translate({0, kGrowStep, 0}, Space::world);
    ++totalCapsules;
    --maxSpawn;
  }
  // Booked anew with the current growSpeed, so a rate fetched by getSpeed() applies from the next
  // wait on, with no timer restarted.
  invoke(&capsuleGrower::grow, growSpeed);
}

void capsuleGrower::update() {
  // Growth stops at 15 of the 60 allowed steps, so it is getCut() setting maxSpawn to zero that
  // leads here and cancels the timer.
  if (maxSpawn > 0 || done) return;
  done = true;
  cancelInvoke(&capsuleGrower::grow);
}

void capsuleGrower::getCut() {
  if (capsule) {
    vec3 p = capsule->transform().position();
    capsule->transform().setPosition({p.x, kCutDepth, p.z});
  }
  totalCapsules = 0;
  maxSpawn = 0;
  yPos = kStartY;
}

// --- a chunk ---

capsulePlayer* capsuleCapsule::machine() const { return machineOf(player); }

void capsuleCapsule::awake() {
  player = findWithTag("Player");
  insider = findWithTag("insider");
  invoke(&capsuleCapsule::setFly, kChunkHiddenAfter);
}

void capsuleCapsule::update() {
  capsulePlayer* m = machine();
  if (!m || !m->hasRoom() || !insider) return;
  vec3 at = transform().position();
  vec3 to = insider->transform().position();
  vec3 gap = to - at;
  // Compared as squares to save a root: 60 is a reach of about 7.75 units. A touched chunk,
  // handled below, follows at any distance and faster.
  if (!touched && canFly && glm::dot(gap, gap) < kChunkReachSquared)
    transform().setPosition(moveTowards(at, to, kChunkSpeed * Time::deltaTime()));
  else if (touched)
    transform().setPosition(moveTowards(at, to, kTouchedChunkSpeed * Time::deltaTime()));
}

void capsuleCapsule::onTriggerEnter(GameObject& other) {
  capsulePlayer* m = machine();
  if (!other.compareTag("trigger") || !canFly || touched || !m || !m->hasRoom()) return;
  // Set before decrease(), which books itself again; a second contact would otherwise start
  // another shrink and credit the chunk twice.
  touched = true;
  decrease();
}

// A chunk that was not caught in time is gone; one already shrinking into the intake
// finishes and is credited.
void capsuleCapsule::setFly() {
  gameObject().setActive(false);
  if (!touched) destroy(gameObject());
}

void capsuleCapsule::decrease() {
  capsulePlayer* m = machine();
  Transform& t = transform();
  // Shrinks by 0.3 every 0.05 s: from 0.95 to 0.65, 0.35 and 0.05, then the fourth call credits
  // the machine. If the machine fills up or goes missing midway, the shrinking ends at the next
  // call.
  if (t.localScale().x > kChunkSmallest && m && m->hasRoom()) {
    t.setLocalScale(t.localScale() - vec3(kChunkShrink));
    invoke(&capsuleCapsule::decrease, kShrinkEvery);
    return;
  }
  if (Random::rangeInt(0, 2) == 0) kit::spawnEffect(par, t.position());
  if (m) {
    m->collected += size;
    m->totalCollected += size;
  }
  hideAndDestroy(gameObject());
}

// --- a money piece ---

void capsuleMoney::awake() {
  player = findWithTag("Player");
  insider = findWithTag("insider");
  invoke(&capsuleMoney::setFly, kMoneyFliesAfter);
}

void capsuleMoney::setFly() { canFly = true; }

void capsuleMoney::update() {
  // Unlike a chunk, money flies from any distance and even while the machine is full.
  if (!canFly || !insider) return;
  transform().setPosition(
      moveTowards(transform().position(), insider->transform().position(), kMoneySpeed * Time::deltaTime()));
}

void capsuleMoney::onTriggerEnter(GameObject& other) {
  if (other.compareTag("trigger")) decrease();
}

void capsuleMoney::decrease() {
  capsulePlayer* m = machineOf(player);
  Transform& t = transform();
  // A full machine ends the shrinking early but is still paid; without a machine the piece
  // disappears unpaid.
  if (t.localScale().x > kMoneySmallest && m && m->hasRoom()) {
    t.setLocalScale(t.localScale() - vec3(kMoneyShrink));
    invoke(&capsuleMoney::decrease, kShrinkEvery);
    return;
  }
  if (m) m->money += kMoneyPerPiece;
  hideAndDestroy(gameObject());
}

// --- small behaviours ---

void capsuleGear::update() {
  // The pivot is the gear's own position, so it spins in place; leftRotate only flips the axis.
  vec3 axis = leftRotate ? kDown : kUp;
  transform().rotateAround(transform().position(), axis, kGearRate * Time::deltaTime());
}

void capsuleDontcut::start() { canDisable = false; }
void capsuleDontcut::enable() { canDisable = true; }
void capsuleDontcut::disable() {}
void capsuleDontcut::onTriggerEnter(GameObject& /*other*/) {}

void capsuleBall::fixedUpdate() { desiredPos = idle::walk(transform(), joystick, kBallSpeed); }

void capsuleBall::update() {
  if (!Input::getKeyDown("space")) return;
  // The camera and knife are handled first, as the ball switches itself off last.
  if (auto* follow = cam ? cam->get<minionCamera>() : nullptr) follow->setKnife();
  if (knife) knife->setActive(true);
  gameObject().setActive(false);
}
