/*
 * Moves a steered runner whose pile of items grows and shrinks through two self-repeating calls. A
 * gate adds 25 to a pending count, and `addMoney` or `removeMoney` then settles one item per call
 * and books the next until nothing is pending. Meanwhile `mixPos` keeps changing the lane in which
 * the next item drops. The items are children of the runner and freeze some seconds after they
 * start.
 */
#include "runners/stacking/getmoney/getmoney.h"

#include "runners/common/runner_motion.h"

using namespace engine;

namespace {

constexpr float kSteerSpeed = 9;
constexpr float kMaxX = 2;
constexpr int32_t kPerGate = 25;
constexpr float kChainStep = 0.025f;
constexpr float kMixFirst = 0.5f;
constexpr float kMixEvery = 0.025f;
constexpr float kLaneX = 0.7f;
constexpr float kDollarDrop = 1.5f;
constexpr float kDiamondDrop = 2.5f;
constexpr float kSettleAfter = 4;

}  // namespace

// --- the runner ---

void getmoneyrunPlayer::start() {
  xSpawnPos = -kLaneX;
  getDollar = true;
  moneys.clear();
  invokeRepeating(&getmoneyrunPlayer::mixPos, kMixFirst, kMixEvery);
}

void getmoneyrunPlayer::update() {
  desiredPos = runners::steer(transform(), joystick, kSteerSpeed);
  runners::clampX(transform(), -kMaxX, kMaxX);
  if (money < 0) money = 0;
  // Space switches later items from dollars to diamonds; items already in the pile stay as they
  // are.
  if (Input::getKeyDown("space")) getDollar = false;
}

void getmoneyrunPlayer::fixedUpdate() { runners::moveForward(transform(), speed); }

void getmoneyrunPlayer::onTriggerEnter(GameObject& other) {
  bool good = other.compareTag("trigger");
  if (!good && !other.compareTag("trigger 2")) return;
  if (good) {
    moneyToAdd += kPerGate;
    addMoney();
  } else {
    moneyToRemove += kPerGate;
    removeMoney();
  }
  const Template& effect = good ? goodPar : badPar;
  if (effect) instantiate(effect, other.transform().position());
  other.setActive(false);
}

// Drops one item and books the next 0.025 s later. A single gate's 25 items thus take 24 * 0.025 =
// 0.6 s from first to last.
void getmoneyrunPlayer::addMoney() {
  if (moneyToAdd <= 0) return;
  const Template& prefab = getDollar ? dollarPrefab : diamondPrefab;
  vec3 p = transform().position();
  vec3 at{p.x + xSpawnPos, p.y + (getDollar ? kDollarDrop : kDiamondDrop), p.z};
  moneys.push_back(&instantiate(prefab, at, &gameObject()));
  ++money;
  --moneyToAdd;
  invoke(&getmoneyrunPlayer::addMoney, kChainStep);
}

// With the pile empty the chain stops, and what is left waits for the next gate.
void getmoneyrunPlayer::removeMoney() {
  // Items leave from the back of `moneys`, so the newest goes first.
  if (moneyToRemove <= 0 || moneys.empty()) return;
  Ref<GameObject> last = moneys.back();
  moneys.pop_back();
  if (last) {
    last->setActive(false);
    destroy(*last);
  }
  --moneyToRemove;
  --money;
  invoke(&getmoneyrunPlayer::removeMoney, kChainStep);
}

void getmoneyrunPlayer::mixPos() {
  // Exact float comparison works because `xSpawnPos` is only assigned these same constants; any
  // other value would match no branch and stay put.
  if (xSpawnPos == -kLaneX)
    xSpawnPos = 0;
  else if (xSpawnPos == 0)
    xSpawnPos = kLaneX;
  else if (xSpawnPos == kLaneX)
    xSpawnPos = -kLaneX;
}

// Hides the objects listed in `dollars`; the pile in `moneys` and its count are not touched.
void getmoneyrunPlayer::removeAllDollars() {
  for (const Ref<GameObject>& d : dollars)
    if (d) d->setActive(false);
}

// --- items ---

void getmoneyrunObj::awake() {
  yPos = transform().position().y;
  rb = gameObject().get<Rigidbody>();
}

void getmoneyrunObj::start() { invoke(&getmoneyrunObj::setKinematic, kSettleAfter); }

// Stops physics from moving the item, so it no longer falls or gets pushed within the pile.
void getmoneyrunObj::setKinematic() {
  if (!rb) return;
  rb->isKinematic = true;
  rb->useGravity = false;
}

// Restores just the height recorded in `awake`; x and z stay where the item is now.
void getmoneyrunObj::setToStart() {
  vec3 p = transform().position();
  transform().setPosition({p.x, yPos, p.z});
}
