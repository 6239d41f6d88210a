#include "bakery/bakery.h"

#include <algorithm>

#include "bakery/board.h"
#include "bakery/buildings.h"
#include "bakery/levels.h"
#include "common/counting.h"
#include "common/level_flow.h"
#include "idle/common/walker.h"
#include "platform/physics/rigidbody.h"

using namespace engine;
using bakery::Good;

namespace {

constexpr float kTakeGoodsDelay = 0.5f;
constexpr float kTaskCheckDelay = 0.5f;
constexpr float kNextLevelDelay = 3.5f;
constexpr float kSoldTextTime = 1.5f;

constexpr float kBill = 20;
constexpr float kBillInterval = 0.02f;
// Bills appear over the walker's head, at one of three places picked at random.
constexpr vec3 kBillOffsets[] = {{-0.5f, 6, 0}, {0, 6, 0}, {0.5f, 6, 0}};
constexpr vec3 kBillTurn{-90, 0, 0};
constexpr float kBillWait = 1.5f;
constexpr float kBillReachSquared = 70;
constexpr float kBillSpeed = 12.5f;

constexpr float kCutterRangeSquared = 400;  // 20 units around the middle of the mowing field
constexpr float kGrainPerBale = 100;
constexpr int32_t kMostHayForTheBoard = 7;

// clang-format off
// The capacity gauge's sprite (1 to 10) by carried total (rows 1 to 10) and capacity (columns
// 4 to 10); 0 leaves the sprite as it is.
constexpr int32_t kGaugeSprite[10][7] = {
    { 2,  2,  2,  2,  1,  1,  1},
    { 5,  3,  3,  3,  2,  2,  2},
    { 8,  7,  5,  4,  3,  3,  3},
    {10,  8,  7,  6,  5,  4,  4},
    { 0, 10,  8,  7,  6,  5,  5},
    { 0,  0, 10,  8,  7,  6,  6},
    { 0,  0,  0, 10,  8,  7,  7},
    { 0,  0,  0,  0, 10,  8,  8},
    { 0,  0,  0,  0,  0, 10,  9},
    { 0,  0,  0,  0,  0,  0, 10},
};
constexpr int32_t kGaugeLowestCapacity = 4;

// The blade and capacity rows build their level text from the value ("LVL " and the level).
constexpr idle::LadderStep<int32_t> kBladeSteps[] = {
    {1, nullptr, 500, 2},
    {2, nullptr, 1400, 3},
    {3},
};
// Speeds are compared exactly; 6.5 is exact in a float.
constexpr idle::LadderStep<float> kSpeedSteps[] = {
    {6, "LVL 1", 300, 6.5f},
    {6.5f, "LVL 2", 800, 7},
    {7, "LVL 3"},
};
constexpr idle::LadderStep<int32_t> kCapacitySteps[] = {
    {4, nullptr, 300, 5},
    {5, nullptr, 400, 6},
    {6, nullptr, 500, 7},
    {7, nullptr, 700, 8},
    {8, nullptr, 800, 9},
    {9, nullptr, 900, 10},
    {10},
};
// clang-format on
constexpr idle::UpgradeLadder<int32_t> kBladeLadder{kBladeSteps, idle::PriceRule::moreThan};
constexpr idle::UpgradeLadder<float> kSpeedLadder{kSpeedSteps, idle::PriceRule::moreThan};
constexpr idle::UpgradeLadder<int32_t> kCapacityLadder{kCapacitySteps, idle::PriceRule::moreThan};

constexpr const char* kUnlockKeys[] = {"cowsUnlocked", "pigsUnlocked",   "chickensUnlocked", "dairyUnlocked",
                                       "millUnlocked", "burgerUnlocked", "cakeUnlocked"};
constexpr int32_t playerBakery::*kUnlocks[] = {&playerBakery::cowsUnlocked,     &playerBakery::pigsUnlocked,
                                               &playerBakery::chickensUnlocked, &playerBakery::dairyUnlocked,
                                               &playerBakery::millUnlocked,     &playerBakery::burgerUnlocked,
                                               &playerBakery::cakeUnlocked};

// --- deliveries ---

// Each input of the building in its own order: the walker hands over what the building
// accepts now (all it carries when that is less), and the building takes it at once.
template <class B, void (B::*take)()>
void deliverTo(playerBakery& walker, GameObject& building) {
  B* b = building.get<B>();
  if (!b) return;
  for (const bakery::Input& in : b->inputs()) {
    int32_t& carried = walker.count(in.good);
    int32_t n = carried > *in.need ? *in.need : carried;
    carried -= n;
    walker.redraw(in.good);
    *in.delivered += n;
    (b->*take)();
    walker.invoke(&playerBakery::enableTakeGoods, kTakeGoodsDelay);
  }
}

struct DeliveryRow {
  const char* tag;
  Ref<GameObject> playerBakery::*building;
  void (*deliver)(playerBakery&, GameObject&);
};
const DeliveryRow kDeliveries[] = {
    {"cow manager", &playerBakery::cowManager, deliverTo<bakeryCowProduction, &bakeryCowProduction::takeHay>},
    {"pig delivery", &playerBakery::pigManager, deliverTo<bakeryPigProduction, &bakeryPigProduction::takeHay>},
    {"chicken delivery", &playerBakery::chickenManager,
     deliverTo<bakeryChickenProduction, &bakeryChickenProduction::takeHay>},
    {"mill delivery", &playerBakery::mill, deliverTo<bakeryMillProduction, &bakeryMillProduction::takeHay>},
    {"dairy", &playerBakery::dairy, deliverTo<bakeryDairy, &bakeryDairy::takeMilk>},
    {"burger delivery", &playerBakery::burgerManager,
     deliverTo<bakeryBurgerProduction, &bakeryBurgerProduction::takeGoods>},
    {"cake delivery", &playerBakery::cakeManager, deliverTo<bakeryCakeProduction, &bakeryCakeProduction::takeGoods>},
};

// --- animals ---

template <class Pen, int32_t Pen::*animals>
int32_t* animalCount(GameObject& building) {
  Pen* p = building.get<Pen>();
  return p ? &(p->*animals) : nullptr;
}
template <class Pen, void (Pen::*check)()>
void redrawPen(GameObject& building) {
  if (Pen* p = building.get<Pen>()) (p->*check)();
}

struct AnimalRow {
  const char* tag;
  Ref<GameObject> playerBakery::*menu;
  Ref<Text> playerBakery::*countText;
  const char* countLabel;
  Ref<Text> playerBakery::*priceText;
  int32_t price;
  Ref<GameObject> playerBakery::*building;
  const char* key;
  int32_t* (*animals)(GameObject&);
  void (*redraw)(GameObject&);
};
const AnimalRow kAnimals[] = {
    {"buyCow", &playerBakery::buyCowMenu, &playerBakery::cowCountText, "Cows owned:\n", &playerBakery::cowPriceText,
     250, &playerBakery::cowManager, "cowCount", animalCount<bakeryCowProduction, &bakeryCowProduction::cowCount>,
     redrawPen<bakeryCowProduction, &bakeryCowProduction::checkCow>},
    {"buyPig", &playerBakery::buyPigMenu, &playerBakery::pigCountText, "Pigs owned:\n", &playerBakery::pigPriceText,
     300, &playerBakery::pigManager, "pigCount", animalCount<bakeryPigProduction, &bakeryPigProduction::pigCount>,
     redrawPen<bakeryPigProduction, &bakeryPigProduction::checkPig>},
    {"buy chicken", &playerBakery::buyChickenMenu, &playerBakery::chickenCountText, "Chickens owned:\n",
     &playerBakery::chickenPriceText, 150, &playerBakery::chickenManager, "chickenCount",
     animalCount<bakeryChickenProduction, &bakeryChickenProduction::chickenCount>,
     redrawPen<bakeryChickenProduction, &bakeryChickenProduction::checkChicken>},
};

// A buy button: with money above the price and fewer than seven animals in the pen.
void buyAnimal(playerBakery& walker, const AnimalRow& row) {
  GameObject* building = (walker.*row.building).get();
  int32_t* animals = building ? row.animals(*building) : nullptr;
  if (!animals || walker.money <= static_cast<float>(row.price) || *animals >= bakery::kMaxAnimals) return;
  walker.money -= static_cast<float>(row.price);
  ++*animals;
  Prefs::setInt(row.key, *animals);
  idle::storeValue(idle::kMoneyKey, walker.money);
  row.redraw(*building);
}

}  // namespace

// --- the goods by kind ---

int32_t& playerBakery::count(Good good) {
  switch (good) {
    case Good::hay:
      return hayCount;
    case Good::milk:
      return milkCount;
    case Good::cheese:
      return cheeseCount;
    case Good::meat:
      return meatCount;
    case Good::egg:
      return eggCount;
    case Good::flour:
      return flourCount;
    case Good::burger:
      return burgerCount;
    case Good::cake:
      return cakeCount;
    case Good::log:
      break;
  }
  return logCount;
}

int32_t* playerBakery::task(Good good) {
  switch (good) {
    case Good::hay:
      return nullptr;
    case Good::milk:
      return &milkTask;
    case Good::cheese:
      return &cheeseTask;
    case Good::meat:
      return &meatTask;
    case Good::egg:
      return &eggTask;
    case Good::flour:
      return &flourTask;
    case Good::burger:
      return &burgerTask;
    case Good::cake:
      return &cakeTask;
    case Good::log:
      break;
  }
  return &logTask;
}

std::vector<Ref<GameObject>*> playerBakery::stack(Good good) {
  switch (good) {
    case Good::hay:
      return {&hay, &hay2, &hay3, &hay4, &hay5, &hay6, &hay7, &hay8, &hay9, &hay10};
    case Good::milk:
      return {&milk, &milk2, &milk3, &milk4, &milk5, &milk6, &milk7, &milk8, &milk9, &milk10};
    case Good::cheese:
      return {&cheese, &cheese2, &cheese3, &cheese4, &cheese5, &cheese6, &cheese7, &cheese8};
    case Good::meat:
      return {&meat, &meat2, &meat3, &meat4, &meat5, &meat6, &meat7, &meat8, &meat9, &meat10};
    case Good::egg:
      return {&egg, &egg2, &egg3, &egg4, &egg5, &egg6, &egg7, &egg8, &egg9, &egg10};
    case Good::flour:
      return {&flour, &flour2, &flour3, &flour4, &flour5, &flour6, &flour7, &flour8};
    case Good::burger:
      return {&burger, &burger2, &burger3, &burger4, &burger5, &burger6, &burger7, &burger8};
    case Good::cake:
      return {&cake, &cake2, &cake3, &cake4, &cake5, &cake6, &cake7, &cake8};
    case Good::log:
      break;
  }
  return {&log, &log2, &log3, &log4, &log5, &log6, &log7, &log8, &log9, &log10};
}

std::array<std::string*, 10> playerBakery::gaugeSprites() {
  return {&cImage, &cImage2, &cImage3, &cImage4, &cImage5, &cImage6, &cImage7, &cImage8, &cImage9, &cImage10};
}

// Shows exactly the first N objects for N from 0 to the stack's size (milk also hides all of
// its objects below 0; other counts outside leave them) and stores the count. A full stack
// blocks pickups: hay is full at the capacity, the others when every object shows.
void playerBakery::redraw(Good good) {
  const bakery::GoodRow& row = bakery::row(good);
  int32_t n = count(good);
  Prefs::setInt(row.countKey, n);
  std::vector<Ref<GameObject>> objects;
  for (Ref<GameObject>* o : stack(good)) objects.push_back(*o);
  kit::CountDisplay display(std::move(objects));
  display.refreshFull(good == Good::milk && n < 0 ? 0 : n);
  int32_t full = good == Good::hay ? capacity : row.stackSize;
  if (n == full) canTakeGoods = false;
}

void playerBakery::checkHay() { redraw(Good::hay); }
void playerBakery::checkMilk() { redraw(Good::milk); }
void playerBakery::checkCheese() { redraw(Good::cheese); }
void playerBakery::checkMeat() { redraw(Good::meat); }
void playerBakery::checkEgg() { redraw(Good::egg); }
void playerBakery::checkFlour() { redraw(Good::flour); }
void playerBakery::checkBurger() { redraw(Good::burger); }
void playerBakery::checkCake() { redraw(Good::cake); }
void playerBakery::checkLog() { redraw(Good::log); }

// --- the scene's life ---

void playerBakery::start() {
  level = kit::readLevel();
  money = Prefs::getFloat(idle::kMoneyKey, 0);
  bladeCount = Prefs::getInt("blade", 1);
  moveSpeed = Prefs::getFloat("moveSpeed", 6);
  for (const bakery::GoodRow& row : bakery::kGoods) count(row.good) = Prefs::getInt(row.countKey, 0);
  capacity = Prefs::getInt("capacity", 4);
  for (size_t i = 0; i < std::size(kUnlocks); ++i) this->*kUnlocks[i] = Prefs::getInt(kUnlockKeys[i], 0);
  for (const bakery::GoodRow& row : bakery::kGoods)
    if (row.taskKey) *task(row.good) = Prefs::getInt(row.taskKey, 0);
  levelDone = Prefs::getInt("levelDone", 0);

  soldText->text.clear();
  for (const bakery::GoodRow& row : bakery::kGoods) redraw(row.good);
  if (bladeCount >= 1 && bladeCount <= 4) showCutter();
  setUpLevel();
  for (const bakery::GoodRow& row : bakery::kGoods)
    if (count(row.good) >= 1) canTakeGoods = false;
  saving.start(*this, &playerBakery::saveMoney);
}

void playerBakery::fixedUpdate() {
  // Solid walls push the walker back and leave it a speed of its own; the walk is its only motion.
  idle::stopDrift(gameObject());
  desiredPos = idle::walk(transform(), joystick, moveSpeed);
}

void playerBakery::update() {
  capacityToDraw = capacity - 3;
  kit::floorCounter(hayCount);
  kit::floorCounter(milkCount);
  for (const bakery::GoodRow& row : bakery::kGoods)
    if (row.taskKey) kit::floorCounter(*task(row.good));

  if (midfield) {
    vec3 diff = transform().position() - midfield->transform().position();
    if (glm::dot(diff, diff) >= kCutterRangeSquared) {
      for (const auto& model : {blade, blade2, blade3}) model->setActive(false);
    } else {
      // The cutter works for hay only: with any other good carried it is left as it is.
      bool onlyHay = true;
      for (const bakery::GoodRow& row : bakery::kGoods)
        if (row.good != Good::hay && count(row.good) != 0) onlyHay = false;
      if (onlyHay) showCutter();
    }
  }

  if (hayCount < capacity && grain >= kGrainPerBale) {
    ++hayCount;
    grain = 0;
    checkHay();
  }

  drawGauge();
  idle::showMoney(moneyText, money);
  refreshTasks();
  idle::turnToward(transform(), desiredPos);
}

void playerBakery::showCutter() {
  if (bladeCount == 1) blade->setActive(true);
  if (bladeCount == 2) blade2->setActive(true);
  if (bladeCount == 3 || bladeCount == 4) blade3->setActive(true);
}

// The gauge shows from the first unit carried on and hides when nothing is; between, only its
// sprite changes, so a total that jumps from nothing to two or more leaves it hidden.
void playerBakery::drawGauge() {
  totalGoods = 0;
  for (const bakery::GoodRow& row : bakery::kGoods) totalGoods += count(row.good);
  if (totalGoods == 0) {
    capacityImage->setActive(false);
    capacityTextObj->setActive(false);
    return;
  }
  if (totalGoods < 1 || totalGoods > 10) return;
  if (totalGoods == 1) {
    capacityImage->setActive(true);
    capacityTextObj->setActive(true);
  }
  int32_t column = capacity - kGaugeLowestCapacity;
  if (column < 0 || column >= 7) return;
  int32_t sprite = kGaugeSprite[totalGoods - 1][column];
  if (sprite == 0) return;
  if (auto* image = capacityImage->get<Image>()) image->sprite = *gaugeSprites()[static_cast<size_t>(sprite - 1)];
}

// --- contacts ---

void playerBakery::onTriggerEnter(GameObject& other) {
  if (fence.apply(transform(), other, idle::FencePushBack::When::contactBegins)) idle::stopDrift(gameObject());
  for (const DeliveryRow& row : kDeliveries)
    if (other.compareTag(row.tag))
      if (GameObject* building = (this->*row.building).get()) row.deliver(*this, *building);
  if (other.compareTag("merge zone")) handOverHay();
  if (other.compareTag("sell")) sell();
  if (other.compareTag("unlocker")) enterUnlocker(other);
  if (other.compareTag("levelup")) levelUp();
  if (other.compareTag("forest")) goToForest();
  for (const auto& menu : {buyBladeMenu, buySpeedMenu, buyCapacityMenu, closeButton}) stand.contactBegan(other, menu);
}

void playerBakery::onTriggerStay(GameObject& other) {
  if (stand.contactPersists(other)) writeRows();
  for (const AnimalRow& row : kAnimals) {
    if (!other.compareTag(row.tag)) continue;
    (this->*row.menu)->setActive(true);
    GameObject* building = (this->*row.building).get();
    if (int32_t* animals = building ? row.animals(*building) : nullptr)
      (this->*row.countText)->text = row.countLabel + str(*animals);
    (this->*row.priceText)->text = "$" + str(row.price);
  }
}

void playerBakery::onTriggerExit(GameObject& other) {
  if (other.compareTag("merge zone")) kit::setShown(mergeMenu, false);
  if (other.compareTag("unlocker")) leaveUnlocker();
  for (const auto& menu : {buyBladeMenu, buySpeedMenu, buyCapacityMenu, closeButton}) stand.contactEnded(other, menu);
  for (const AnimalRow& row : kAnimals)
    if (other.compareTag(row.tag)) (this->*row.menu)->setActive(false);
}

// The board takes 1 to 7 bales, as many of them as it has free cells for, and the walker keeps
// the rest; more than 7 it refuses whole. The farm scene has no board, and there the menu shows
// and nothing is handed over.
void playerBakery::handOverHay() {
  kit::setShown(mergeMenu, true);
  bakeryMerger* board = mergeManager ? mergeManager->get<bakeryMerger>() : nullptr;
  if (!board || hayCount < 1 || hayCount > kMostHayForTheBoard) return;
  int32_t bales = std::min(hayCount, board->freeCells());
  board->hayCount += bales;
  board->placeGrass();
  for (; bales > 0; --bales) {
    --hayCount;
    checkHay();
  }
}

// --- selling and bills ---

void playerBakery::sell() {
  for (Good good : bakery::kSellOrder) {
    int32_t& n = count(good);
    if (n < 1) continue;
    int32_t* goodTask = task(good);
    if (goodTask && *goodTask > 0) {
      *goodTask -= n;
      invoke(&playerBakery::checkTask, kTaskCheckDelay);
    }
    if (good == Good::milk) finishTutorial();
    float value = static_cast<float>(n) * static_cast<float>(bakery::row(good).price);
    // A sale joins whatever is still being paid out, so sales close together all pay in full.
    forSoldText += value;
    soldText->text = "+$" + str(value);
    cancelInvoke(&playerBakery::disableSoldText);
    invoke(&playerBakery::disableSoldText, kSoldTextTime);
    if (!isInvoking(&playerBakery::createMoney)) {
      nextBillAt = Time::time();
      createMoney();
    }
    n = 0;
    redraw(good);
    invoke(&playerBakery::enableTakeGoods, kTakeGoodsDelay);
    sellPar->setActive(true);
    return;
  }
}

// One bill per 0.02 s of the payout, 20 each and the rest of a sale in the last one. Every
// bill that is due by now is made, so a slow frame makes several and the payout keeps its pace.
void playerBakery::createMoney() {
  float now = Time::time();
  while (forSoldText > 0 && nextBillAt <= now + 1e-4f) {
    vec3 at = transform().position() + kBillOffsets[Random::rangeInt(0, 3)];
    float value = std::min(kBill, forSoldText);
    GameObject& bill = instantiate(moneyObj, at, kBillTurn);
    if (auto* b = bill.get<bakeryMoney>()) b->value = value;
    forSoldText -= value;
    nextBillAt += kBillInterval;
  }
  if (forSoldText > 0) invoke(&playerBakery::createMoney, nextBillAt - now);
}

void playerBakery::disableSoldText() {
  soldText->text.clear();
  sellPar->setActive(false);
}

void playerBakery::enableTakeGoods() {
  canTakeGoods = true;
  sellPar->setActive(false);
}

// --- upgrades and animals ---

void playerBakery::writeRows() {
  bladeLevelText->text = "LVL " + str(bladeCount);
  kBladeLadder.writeRow(bladeCount, Ref<Text>(), bladePriceText);
  kSpeedLadder.writeRow(moveSpeed, speedLevelText, speedPriceText);
  capacityLevelText->text = "LVL " + str(capacityToDraw);
  kCapacityLadder.writeRow(capacity, Ref<Text>(), capacityPriceText);
}

void playerBakery::closeMenus() {
  for (const auto& menu : {buyBladeMenu, buySpeedMenu, buyCapacityMenu, closeButton}) idle::UpgradeStand::close(menu);
}

void playerBakery::buyBlade() {
  int32_t from = bladeCount;
  if (kBladeLadder.buy(bladeCount, "blade", money)) setBlade(from, bladeCount);
}

void playerBakery::setBlade(int32_t from, int32_t to) {
  const Ref<GameObject> models[] = {blade, blade2, blade3};
  models[from - 1]->setActive(false);
  models[to - 1]->setActive(true);
}

void playerBakery::buySpeed() { kSpeedLadder.buy(moveSpeed, "moveSpeed", money); }
void playerBakery::buyCapacity() { kCapacityLadder.buy(capacity, "capacity", money); }
void playerBakery::buyCow() { buyAnimal(*this, kAnimals[0]); }
void playerBakery::buyPig() { buyAnimal(*this, kAnimals[1]); }
void playerBakery::buyChicken() { buyAnimal(*this, kAnimals[2]); }

// --- saving and the level's end ---

void playerBakery::saveMoney() {
  idle::storeValue(idle::kMoneyKey, money);
  // The pad being paid into stores what it received with the balance that paid it.
  if (auto* pad = curUnlocker ? curUnlocker->get<bakeryUnlock>() : nullptr) pad->save();
  storeTasks();
}

void playerBakery::storeTasks() {
  for (const bakery::GoodRow& row : bakery::kGoods)
    if (row.taskKey) Prefs::setInt(row.taskKey, *task(row.good));
}

void playerBakery::clearStoredTasks() {
  for (const bakery::GoodRow& row : bakery::kGoods)
    if (row.taskKey) Prefs::setInt(row.taskKey, 0);
}

void playerBakery::checkTask() {
  totalTaskCount = 0;
  for (const bakery::GoodRow& row : bakery::kGoods)
    if (row.taskKey) totalTaskCount += *task(row.good);
  if (totalTaskCount > 0) return;
  levelCompletePar->setActive(true);
  levelCompleteCanvas->setActive(true);
  levelCompleteText->text = "Level " + str(level) + "\n Complete!";
  invoke(&playerBakery::goNextLevel, kNextLevelDelay);
}

void playerBakery::goNextLevel() {
  saveMoney();
  kit::raiseLevel(level);
  clearStoredTasks();
  Scenes::load(bakery::kFarmScene);
}

// --- the bill ---

void bakeryMoney::start() {
  player = findWithTag("Player");
  invoke(&bakeryMoney::setFly, kBillWait);
}

void bakeryMoney::setFly() { canFly = true; }

void bakeryMoney::update() {
  if (!canFly || !player) return;
  vec3 to = player->transform().position();
  vec3 diff = to - transform().position();
  if (glm::dot(diff, diff) >= kBillReachSquared) return;
  transform().setPosition(moveTowards(transform().position(), to, kBillSpeed * Time::deltaTime()));
}

// Touching pays also before the bill may fly.
void bakeryMoney::onTriggerEnter(GameObject& other) {
  if (other.compareTag("Player")) give();
}
void bakeryMoney::onTriggerStay(GameObject& other) {
  if (other.compareTag("Player")) give();
}

void bakeryMoney::give() {
  if (given_) return;
  auto* walker = player ? player->get<playerBakery>() : nullptr;
  if (!walker) return;
  given_ = true;
  walker->money += value;
  gameObject().setActive(false);
  destroy(gameObject());
}
