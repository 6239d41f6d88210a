/*
 * Carries the harvest from cut to sale. A cut crystal spawns a flying piece, while a cut plant is
 * thrown and is itself the piece; each credited contact adds to a pending counter on the tractor,
 * which turns pending pieces into stack items. Pieces fly to the tractor's lastDollar, shared by
 * both stacks. Sales take one item per timer step, and save(), run once a second, ends the level
 * when no object tagged "good" is left and both stacks are empty.
 */
#include "idle/grow/tractor/tractor.h"

#include <array>
#include <string>

#include "common/level_flow.h"
#include "common/scene_rotation.h"
#include "idle/common/money.h"
#include "idle/common/upgrade.h"
#include "idle/common/walker.h"

using namespace engine;

namespace {

constexpr float kSpeed = 4.5f;
constexpr int32_t kDollarRoom = 100;
constexpr int32_t kDollarPrice = 3, kDiamondPrice = 10;
constexpr float kSellInterval = 0.05f;
constexpr float kBladeRate = 300;
constexpr float kBladeCheck = 0.1f;
// Each decay step takes 1 off the speed, so a single press runs the rotor for about 500 x 0.0085 =
// 4.25 seconds.
constexpr float kRotorStart = 500;
constexpr float kRotorDecay = 0.0085f;
constexpr float kPieceSpeed = 7;
constexpr float kPlantSpeed = 10;
constexpr float kPlantStep = 0.25f;
constexpr float kThrow = 1000;
constexpr float kSaveFirst = 0, kSavePeriod = 1;
constexpr float kNextAfter = 3;
constexpr int32_t kCapacityRoomStep = 6, kDiamondRoomStep = 2;

// blade: level n costs 100 x (n + 1) up to 11; capacity: 50 x (n + 2) up to 17.
template <int Top, int Base, int Extra>
constexpr std::array<idle::LadderStep<int>, Top> ladder() {
  std::array<idle::LadderStep<int>, Top> steps{};
  // Slot n - 1 holds level n with the price of leaving it and the level that follows. Blade level
  // 1 costs 200 and level 11 costs 1200; capacity level 17 costs 950.
  for (int n = 1; n < Top; ++n) steps[n - 1] = {n, nullptr, Base * (n + Extra), n + 1};
  steps[Top - 1] = {Top};
  return steps;
}
constexpr auto kBladeSteps = ladder<12, 100, 1>();
constexpr auto kCapacitySteps = ladder<18, 50, 2>();
constexpr idle::UpgradeLadder<int> kBladeLadder{kBladeSteps, idle::PriceRule::atLeast};
constexpr idle::UpgradeLadder<int> kCapacityLadder{kCapacitySteps, idle::PriceRule::atLeast};

const kit::SceneRotation kRotation{{"tractor2", "tractor3", "tractor4", "tractor5"}, {"tractor2", "tractor5"}};

playerTractor* tractorOf(const Ref<GameObject>& o) { return o ? o->get<playerTractor>() : nullptr; }

// Credited pieces are destroyed: they are the field's harvest and never come back.
void taken(GameObject& piece) {
  // The flag changes at once and the contact callbacks test it, so a piece that touches two
  // collectors together is credited only once.
  piece.setActive(false);
  destroy(piece);
}

}  // namespace

// --- the tractor ---

void playerTractor::start() {
  // Reset before it is read below, so each scene starts with blade 1, the model left visible by
  // the builder.
  Prefs::setInt("blade", 1);
  level = kit::readLevel();
  capacityLevel = Prefs::getInt("capacity", 1);
  bladeLevel = Prefs::getInt("blade", 1);
  money = Prefs::getInt(idle::kMoneyKey, 0);
  // Two per level, the same step upgradeCapacity() adds, so a saved level gives the same room
  // again.
  diamondCapacity = 2 * capacityLevel;
  dollarCapacity = kDollarRoom;
  invokeRepeating(&playerTractor::save, kSaveFirst, kSavePeriod);
  // With no item yet, pieces aim at the tractor itself, and credits() accepts the player's object
  // as the stack's top.
  lastDollar = &gameObject();
}

void playerTractor::fixedUpdate() {
  idle::stopDrift(gameObject());
  desiredPos = idle::walk(transform(), joystick, kSpeed);
}

void playerTractor::update() {
  idle::turnToward(transform(), desiredPos);
  const char* message = nullptr;
  if (!plants.empty()) {
    if (!dollarRoom() || !diamondRoom()) message = "Capacity Full!";
  } else if (collected > 0 || diamondCount > 0) {
    message = "Sell to Complete the Level";
  }
  if (fullObj) fullObj->setActive(message != nullptr);
  fullText->text = message ? message : "";
  idle::showMoney(moneyText, money);
}

void playerTractor::onTriggerEnter(GameObject& other) {
  if (other.compareTag("sell")) {
    // One visit sells one kind: diamonds start only if no dollars are left on entry, and the
    // dollar chain does not go on to them.
    if (collected > 0)
      sellDollars();
    else if (diamondCount > 0)
      sellDiamonds();
  }
  if (idle::UpgradeStand::isStand(other)) kit::show(upgradeMenu);
}

void playerTractor::onTriggerStay(GameObject& other) {
  if (auto side = fence.side(other, idle::FencePushBack::When::contactPersists)) fence.push(transform(), *side);
  if (idle::UpgradeStand::isStand(other)) writeRows();
}

void playerTractor::onTriggerExit(GameObject& other) {
  if (other.compareTag("sell")) {
    cancelInvoke(&playerTractor::sellDollars);
    cancelInvoke(&playerTractor::sellDiamonds);
  }
  if (idle::UpgradeStand::isStand(other)) kit::hide(upgradeMenu);
}

// Called after each single piece, since convert() acts only when the pending count equals the
// ratio.
void playerTractor::checkBale() { dollarStack().convert(tempCollected, collected, lastDollar); }
void playerTractor::checkDiamonds() { diamondStack().convert(tempDiamond, diamondCount, lastDollar); }

void playerTractor::sellDollars() {
  // Two dollars sell on the first call and 0.05 seconds later; the third call finds the stack
  // empty, makes the tractor the target again and ends the chain.
  if (!dollarStack().sellOne(collected, lastDollar)) {
    lastDollar = &gameObject();
    cancelInvoke(&playerTractor::sellDollars);
    return;
  }
  money += kDollarPrice;
  invoke(&playerTractor::sellDollars, kSellInterval);
}

void playerTractor::sellDiamonds() {
  if (!diamondStack().sellOne(diamondCount, lastDollar)) {
    lastDollar = &gameObject();
    cancelInvoke(&playerTractor::sellDiamonds);
    return;
  }
  money += kDiamondPrice;
  invoke(&playerTractor::sellDiamonds, kSellInterval);
}

void playerTractor::writeRows() {
  bladeLevelText->text = "LVL " + str(bladeLevel);
  capacityLevelText->text = "LVL " + str(capacityLevel);
  kBladeLadder.writeRow(bladeLevel, Ref<Text>(), bladePriceText);
  kCapacityLadder.writeRow(capacityLevel, Ref<Text>(), capacityPriceText);
}

void playerTractor::upgradeBlade() {
  if (kBladeLadder.buy(bladeLevel, "blade", money)) setBlade();
}

void playerTractor::upgradeCapacity() {
  if (!kCapacityLadder.buy(capacityLevel, "capacity", money)) return;
  dollarCapacity += kCapacityRoomStep;
  diamondCapacity += kDiamondRoomStep;
}

void playerTractor::close() { idle::UpgradeStand::close(upgradeMenu); }

void playerTractor::setBlade() {
  const Ref<GameObject>* blades[] = {&b, &b2, &b3, &b4, &b5, &b6, &b7, &b8, &b9, &b10, &b11, &b12};
  for (int n = 1; n <= 12; ++n)
    if (*blades[n - 1]) (*blades[n - 1])->setActive(n == bladeLevel);
}

void playerTractor::save() {
  idle::storeValue(idle::kMoneyKey, money);
  plants = findAllWithTag("good");
  // save() keeps repeating after the win, so `done` stops it from raising the level and scheduling
  // goNext() again.
  if (!plants.empty() || collected != 0 || diamondCount != 0 || done) return;
  done = true;
  kit::showAll({winObj, winPar});
  kit::raiseLevel(level);
  invoke(&playerTractor::goNext, kNextAfter);
}

// Level 0 and below take the pool's pick like the levels past the chain.
void playerTractor::goNext() {
  // Four fixed scenes make this 5, so a level of 0 is passed on as 5.
  int past = static_cast<int>(kRotation.fixed.size()) + 1;
  kit::loadNext(kRotation, level >= 1 ? level : past);
}

// --- the cutters ---

void harvestBlade::start() { invokeRepeating(&harvestBlade::check, 0, kBladeCheck); }

void harvestBlade::check() {
  if (playerTractor* p = tractorOf(player)) canRotate = p->dollarRoom() && p->diamondRoom();
}

void harvestBlade::update() {
  if (canRotate && target) grow::spinCutter(transform(), target->transform(), kBladeRate);
}

void harvestBladeParent::start() { rotation = transform().rotation(); }
// Runs after the frame's updates and undoes the turn inherited from the tractor. The blade's own
// spin is local to this parent and stays.
void harvestBladeParent::lateUpdate() { transform().setRotation(rotation); }

void releaseToCut::setCut() {
  canCut = true;
  speed = kRotorStart;
  decreaseSpeed();
}

// Each press starts one more chain, so a second press while it runs down makes it run down faster.
void releaseToCut::decreaseSpeed() {
  if (speed > 0) {
    speed -= 1;
    invoke(&releaseToCut::decreaseSpeed, kRotorDecay);
    return;
  }
  // The first chain to find the speed at 0 also cancels the steps still waiting from other
  // presses.
  canCut = false;
  cancelInvoke(&releaseToCut::decreaseSpeed);
}

void releaseToCut::update() {
  if (canCut && target) grow::spinCutter(transform(), target->transform(), speed);
}

// --- harvestables and pieces ---

void moneyharvestDiamond::start() {
  player = findWithTag("Player");
  // save() counts the unharvested field by this tag; without it the level could end with crystals
  // standing.
  gameObject().setTag("good");
  float x = static_cast<float>(Random::rangeInt(-20, 20));
  float y = static_cast<float>(Random::rangeInt(-45, 45));
  transform().setRotation(euler(x, y, 0));
}

void moneyharvestDiamond::onTriggerEnter(GameObject& other) {
  playerTractor* p = tractorOf(player);
  if (!grow::isCutter(other) || !p || !p->diamondRoom() || !gameObject().activeSelf()) return;
  instantiate(moneyPrefab, transform().position(), transform().rotation());
  taken(gameObject());
}

void moneyHarvestedDiamond::start() {
  player = findWithTag("Player");
  canFly = true;
}
void moneyHarvestedDiamond::setFly() { canFly = true; }

void moneyHarvestedDiamond::update() {
  playerTractor* p = tractorOf(player);
  // Without room for diamonds the piece waits where it is and flies on once there is room.
  if (canFly && p && p->diamondRoom() && p->lastDollar)
    grow::flyToward(transform(), p->lastDollar->transform().position(), kPieceSpeed);
}

void moneyHarvestedDiamond::onTriggerEnter(GameObject& other) {
  playerTractor* p = tractorOf(player);
  if (!p || !gameObject().activeSelf() || !grow::credits(other, canFly, p->lastDollar.get())) return;
  ++p->tempDiamond;
  p->checkDiamonds();
  taken(gameObject());
}

void tractorMoney::start() {
  player = findWithTag("Player");
  canFly = true;
}
void tractorMoney::setFly() { canFly = true; }

void tractorMoney::update() {
  playerTractor* p = tractorOf(player);
  if (canFly && p && p->dollarRoom() && p->lastDollar)
    grow::flyToward(transform(), p->lastDollar->transform().position(), kPieceSpeed);
}

void tractorMoney::onTriggerEnter(GameObject& other) {
  playerTractor* p = tractorOf(player);
  if (!p || !gameObject().activeSelf() || !grow::credits(other, canFly, p->lastDollar.get())) return;
  ++p->tempCollected;
  p->checkBale();
  taken(gameObject());
}

void moneyharvestPlant::start() {
  canFly = false;
  rb = gameObject().get<Rigidbody>();
  player = findWithTag("Player");
  gameObject().setTag("good");
  decreaseCount = Random::rangeInt(0, 5);
  decrease();
}

void moneyharvestPlant::decrease() {
  // A count of 3 lowers a plant from height 1 to 0.25.
  for (int i = 0; i < decreaseCount; ++i) transform().setPosition(transform().position() - vec3(0, kPlantStep, 0));
}

void moneyharvestPlant::setFly() { canFly = true; }

void moneyharvestPlant::update() {
  playerTractor* p = tractorOf(player);
  bool flying = canFly && p && p->dollarRoom() && p->lastDollar;
  // Gravity is off in flight, so that it does not work against the straight path set by
  // flyToward().
  if (rb) rb->useGravity = !flying;
  if (flying) grow::flyToward(transform(), p->lastDollar->transform().position(), kPlantSpeed);
}

void moneyharvestPlant::onTriggerEnter(GameObject& other) {
  playerTractor* p = tractorOf(player);
  if (!p || !gameObject().activeSelf()) return;
  if (grow::isCutter(other)) {
    auto* rotor = cutter ? cutter->get<releaseToCut>() : nullptr;
    if (rotor && rotor->canCut && p->dollarRoom() && rb) {
      // A kinematic body ignores forces, so this must come before the throw.
      rb->isKinematic = false;
      rb->useGravity = true;
      rb->addForce(transform().forward() * kThrow, ForceMode::force);
    }
    return;
  }
  if (!grow::credits(other, canFly, p->lastDollar.get())) return;
  // Plants share the dollar counter with tractorMoney, so they are stacked and sold as dollars.
  ++p->tempCollected;
  p->checkBale();
  taken(gameObject());
}
