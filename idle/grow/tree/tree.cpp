/*
 * Runs the tree cutting from the first touch of the blade to the next stage. A tree loses hp while
 * a cutter stays in it, and when none is left it reports its index to the walker, which stores it
 * as felled and adds wood to the pile. Selling pays for the whole load at once and lets the
 * visible pile run down on a timer. The stored tree flags carry progress over a reload: awake
 * reads them before start hides the felled trees, and when all are zero the exit leads to the next
 * stage.
 */
#include "idle/grow/tree/tree.h"

#include <algorithm>
#include <string>

#include "common/level_flow.h"
#include "idle/common/money.h"
#include "idle/common/upgrade.h"
#include "idle/common/walker.h"
#include "idle/grow/common/harvest.h"
#include "platform/render/mesh_renderer.h"

using namespace engine;

namespace {

constexpr float kSpeed = 3.75f;
constexpr float kSalePrice = 2.5f;
constexpr float kSoldShown = 1;
constexpr float kSellStep = 0.0015f;
// Wood a felled tree puts on the pile.
constexpr float kWoodPerTree = 50;

constexpr float kHpPerStep = 0.2f;
// The upper bound of the random range is excluded, so on average one cutting step in 13 throws
// chips.
constexpr int kChipChance = 13;
constexpr float kChipOffset = 1.25f;
constexpr float kResizeEvery = 0.5f;
constexpr vec3 kAway{0, 100, 0};
constexpr float kKillAfter = 1;
constexpr int kLastStage = 18;

using Step = idle::LadderStep<int>;
// Each step gives a level, its price and the level it leads to; the last has no price and ends the
// ladder. The four lengths match the four blade models.
constexpr Step kLengthSteps[] = {{1, nullptr, 800, 2}, {2, nullptr, 2100, 3}, {3, nullptr, 6000, 4}, {4}};
constexpr Step kPowerSteps[] = {{1, nullptr, 600, 2},     {2, nullptr, 1300, 3},    {3, nullptr, 3000, 4},
                                {4, nullptr, 5000, 5},    {5, nullptr, 7500, 6},    {6, nullptr, 10000, 7},
                                {7, nullptr, 13000, 8},   {8, nullptr, 17000, 9},   {9, nullptr, 20000, 10},
                                {10, nullptr, 25000, 11}, {11, nullptr, 30000, 12}, {12}};
constexpr idle::UpgradeLadder<int> kLengthLadder{kLengthSteps, idle::PriceRule::atLeast, "Max Level"};
constexpr idle::UpgradeLadder<int> kPowerLadder{kPowerSteps, idle::PriceRule::atLeast, "Max Level"};

std::string treeKey(int n) { return "tree" + str(n); }

}  // namespace

namespace tree {

// Power 0 gives 0.5, power 3 gives 0.35 and power 5 gives 0.25, against 3.75 on open ground.
// Anything above 5 blocks the walker.
float speedInTree(int actualPower) {
  if (actualPower > 5) return 0;
  return 0.5f - 0.05f * static_cast<float>(std::max(actualPower, 0));
}

// Shrinks the tree in bands of ten hp: 94 gives 0.475, 42 gives 0.35 and anything below 10 gives
// 0.25. When it returns false the scale is left untouched, so a barely cut tree keeps its built
// size.
bool scaleForHp(float hp, float& scale) {
  if (hp >= 95 || hp < 0) return false;
  int band = std::min(static_cast<int>(hp / 10), 9);
  scale = 0.25f + 0.025f * static_cast<float>(band);
  return true;
}

}  // namespace tree

// --- the walker ---

void playerTree::awake() { checkTree(); }

void playerTree::checkTree() {
  // A tree with no stored value counts as standing. Keys count from 1, the array from 0.
  for (int n = 1; n <= tree::kTrees; ++n) t[static_cast<size_t>(n - 1)] = Prefs::getInt(treeKey(n), 1);
}

void playerTree::start() {
  capacity = Prefs::getFloat("capacity", 350);
  money = Prefs::getFloat(idle::kMoneyKey, 0);
  length = Prefs::getInt("length", 1);
  power = Prefs::getInt("power", 1);
  stage = Prefs::getInt("stage", 1);
  rb = gameObject().get<Rigidbody>();
  if (soldText) soldText->text = "";
  showBlade();
  for (size_t i = 0; i < tr.size() && i < t.size(); ++i)
    if (t[i] == 0) kit::setShown(tr[i], false);
}

void playerTree::showBlade() {
  const Ref<GameObject>* blades[] = {&blade1, &blade2, &blade3, &blade4};
  // A stored length outside 1 to 4 shows no blade and never indexes past the four models.
  if (length >= 1 && length <= 4) kit::setShown(*blades[length - 1], true);
}

void playerTree::fixedUpdate() {
  if (!done) {
    idle::stopDrift(gameObject());
    float speed = treeCollided ? tree::speedInTree(actualPower) : kSpeed;
    // Inside a tree too heavy to enter, the walk is skipped and the direction zeroed.
    desiredPos = speed > 0 ? idle::walk(transform(), joystick, speed) : vec3(0);
  }
  // Each standing tree adds its flag of 1, so the sum reaches zero only when the whole wood is
  // felled.
  proceedCheck = 0;
  for (int32_t flag : t) proceedCheck += flag;
  if (proceedCheck == 0) canProceed = true;
}

void playerTree::update() {
  idle::turnToward(transform(), desiredPos);
  // The clamp returns the capacity itself when the load is over it, which makes the exact
  // comparison for "Full!" below reliable.
  collected = std::clamp(collected, 0.0f, capacity);
  idle::showMoney(moneyText, money);
  if (fullText) {
    if (collected == capacity)
      fullText->text = "Full!";
    else if (collected < capacity)
      fullText->text = "";
  }
  writeRows();
}

void playerTree::writeRows() {
  // A level outside the ladder leaves the row's texts as they are. The level text is written here,
  // so the ladder gets an empty reference for it and fills in only the price.
  if (length >= 1 && length <= 4) {
    if (lengthLevelText) lengthLevelText->text = "LVL " + str(length);
    kLengthLadder.writeRow(length, Ref<Text>(), lengthPriceText);
  }
  if (power >= 1 && power <= 12) {
    if (powerLevelText) powerLevelText->text = "LVL " + str(power);
    kPowerLadder.writeRow(power, Ref<Text>(), powerPriceText);
  }
}

void playerTree::onTriggerEnter(GameObject& other) {
  if (auto side = fence.side(other, idle::FencePushBack::When::contactBegins)) fence.push(transform(), *side);
  if (other.compareTag("coin") && canProceed) {
    Prefs::setInt("stage", stage + 1);
    // Every tree has to be stored as standing before the load, or the new stage would start with
    // the felled wood of the old one.
    for (int n = 1; n <= tree::kTrees; ++n) Prefs::setInt(treeKey(n), 1);
    Scenes::load("tree");
  }
  // showSold holds off another sale while the sum is on screen. A load of 100 wood pays 250.
  if (other.compareTag("sell") && !showSold && collected > 0) {
    showSold = true;
    float amount = collected * kSalePrice;
    if (soldText) soldText->text = "+ $" + str(amount);
    money += amount;
    idle::storeValue(idle::kMoneyKey, money);
    // Credited in full now: the pile runs down on its own count, so walking in again while it
    // drains finds nothing left to sell.
    pileCount = collected;
    collected = 0;
    sellAll();
    invoke(&playerTree::disableSoldText, kSoldShown);
  }
}

void playerTree::onTriggerStay(GameObject& other) {
  if (other.compareTag("tree")) {
    // Set on every step of contact, not just on entry: when the walker leaves one tree while still
    // inside another, the exit clears the flag and the next stay sets it again.
    treeCollided = true;
    if (auto* tt = other.get<treeTree>()) actualPower = tt->actualPower;
  }
  if (other.compareTag("case")) kit::setShown(buyMenu, true);
}

void playerTree::onTriggerExit(GameObject& other) {
  if (other.compareTag("tree")) treeCollided = false;
  if (other.compareTag("case")) kit::setShown(buyMenu, false);
}

void playerTree::movementReset() { treeCollided = false; }

void playerTree::disableSoldText() {
  if (soldText) soldText->text = "";
  showSold = false;
}

// Takes one unit off the pile and books the next call itself, so the run ends when the count is
// used up.
void playerTree::sellAll() {
  if (pileCount <= 0) {
    pileCount = 0;
    return;
  }
  pileCount -= 1;
  invoke(&playerTree::sellAll, kSellStep);
  checkCollected(pileCount);
}

// Updates the logs at exact tens while the count falls by one: at 40 log 4 is shown and log 5
// hidden, and at 0 the last log goes. It relies on whole numbers; a jump past a ten would leave a
// log showing, which is why treeCut uses showPile.
void playerTree::checkCollected(float value) {
  auto pile = [this](int k) -> const Ref<GameObject>& {
    static const Ref<GameObject> none;
    return k >= 1 && k <= static_cast<int>(c.size()) ? c[static_cast<size_t>(k - 1)] : none;
  };
  if (value == 0) kit::setShown(pile(1), false);
  for (int k = 1; k < tree::kPile; ++k)
    if (value == static_cast<float>(10 * k)) {
      kit::setShown(pile(k), true);
      kit::setShown(pile(k + 1), false);
    }
  if (value == static_cast<float>(10 * tree::kPile)) kit::setShown(pile(tree::kPile), true);
}

void playerTree::showPile(float value) {
  // Sets every log from the total, whatever was shown before: 50 wood shows logs 1 to 5 and hides
  // the rest.
  for (size_t k = 0; k < c.size(); ++k) kit::setShown(c[k], static_cast<float>(10 * (k + 1)) <= value);
}

void playerTree::treeCut(int index) {
  if (index < 1 || index > tree::kTrees) return;
  t[static_cast<size_t>(index - 1)] = 0;
  Prefs::setInt(treeKey(index), 0);
  // A sale still running the pile down would hide the new wood: the pile shows what is carried.
  cancelInvoke(&playerTree::sellAll);
  pileCount = 0;
  // Wood beyond the capacity is lost, though the tree still counts as felled.
  collected = std::min(collected + kWoodPerTree, capacity);
  showPile(collected);
}

void playerTree::upgradeLength() {
  const Ref<GameObject>* blades[] = {&blade1, &blade2, &blade3, &blade4};
  // Kept because a successful purchase changes length, and the old blade must be hidden before the
  // new one shows.
  int old = length;
  if (!kLengthLadder.buy(length, "length", money)) return;
  kit::setShown(*blades[old - 1], false);
  kit::setShown(*blades[length - 1], true);
}

void playerTree::upgradePower() { kPowerLadder.buy(power, "power", money); }

// --- the tree ---

void treeTree::start() {
  invokeRepeating(&treeTree::resize, kResizeEvery, kResizeEvery);
  player = findWithTag("Player");
  stage = 1;
  type = 2;
}

void treeTree::onTriggerStay(GameObject& other) {
  if (!grow::isCutter(other)) return;
  // The damage comes before the chance of chips, so the early return below skips only the effect.
  // Ten hp take 50 steps of contact.
  hp -= kHpPerStep;
  if (Random::rangeInt(0, kChipChance) != 0) return;
  vec3 p = transform().position();
  // Right, left and near side of the trunk, all at the same height.
  vec3 offsets[] = {{kChipOffset, kChipOffset, 0}, {-kChipOffset, kChipOffset, 0}, {0, kChipOffset, -kChipOffset}};
  vec3 at = p + offsets[Random::rangeInt(0, 3)];
  if (particle) instantiate(particle, at, kIdentity);
}

void treeTree::resize() {
  float scale = 0;
  if (tree::scaleForHp(hp, scale)) transform().setLocalScale(vec3(scale));
}

// The killed flag makes the wood count once, since the tree stays active with no hp for another
// second. It is lifted out of reach at once and switched off later.
void treeTree::update() {
  if (hp > 0 || killed) return;
  killed = true;
  transform().setPosition(kAway);
  invoke(&treeTree::kill, kKillAfter);
  if (auto* walker = player ? player->get<playerTree>() : nullptr) walker->treeCut(index);
}

void treeTree::kill() { gameObject().setActive(false); }

// --- the ground ---

void treeCube::start() {
  stage = Prefs::getInt("stage", 1);
  if (stage < 1 || stage > kLastStage) return;
  auto* mesh = gameObject().get<MeshRenderer>();
  if (!mesh) return;
  const MaterialRef* byRest[] = {&matPink, &matGreen, &matBlue};
  // The remainder cycles the colours: stage 1 is green, 2 blue, 3 pink, and 4 green again.
  mesh->setMaterial(*byRest[stage % 3]);
}
