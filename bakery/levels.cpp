#include "bakery/levels.h"

#include <algorithm>

#include "bakery/board.h"
#include "common/level_flow.h"
#include "idle/common/carry.h"
#include "idle/common/money.h"

using namespace engine;
using bakery::Good;

namespace bakery {

namespace {

using P = playerBakery;

// clang-format off
const LevelRow kLevelRows[kLevels] = {
    {{&P::pigsUnlocker, &P::chickensUnlocker, &P::dairyUnlocker, &P::burgerUnlocker, &P::cakeUnlocker,
      &P::millUnlocker, &P::forestObj, &P::taskObj2, &P::taskObj3},
     "Unlock the cowshed", true, {{{Good::milk, 5}, {Good::milk}, {Good::milk}}}},
    {{&P::dairyUnlocker, &P::chickensUnlocker, &P::burgerUnlocker, &P::cakeUnlocker, &P::millUnlocker,
      &P::forestObj, &P::taskObj3},
     "Unlock the pigs to produce pork", true, {{{Good::milk, 5}, {Good::meat, 10}, {Good::milk}}}},
    {{&P::chickensUnlocker, &P::burgerUnlocker, &P::cakeUnlocker, &P::millUnlocker, &P::forestObj, &P::taskObj3},
     "Unlock the dairy to produce cheese", true, {{{Good::meat, 20}, {Good::cheese, 10}, {Good::milk}}}},
    {{&P::millUnlocker, &P::burgerUnlocker, &P::chickensUnlocker, &P::cakeUnlocker},
     "You can now visit the forest to cut trees", true, {{{Good::log, 20}, {Good::meat, 15}, {Good::milk, 15}}}},
    {{&P::chickensUnlocker, &P::cakeUnlocker},
     "Unlock the mill and burger house to produce burgers", false,
     {{{Good::burger, 20}, {Good::cheese, 15}, {Good::log, 15}}}},
    {{}, "Unlock the chickens to produce eggs", false, {{{Good::cake, 30}, {Good::burger, 20}, {Good::milk, 25}}}},
    {{}, nullptr, false, {{{Good::cake, 40}, {Good::log, 50}, {Good::cheese, 30}}}},
    {{}, nullptr, false, {{{Good::milk, 60}, {Good::meat, 50}, {Good::egg, 40}}}},
};
// clang-format on

}  // namespace

const UnlockRow* unlockRow(int32_t row) {
  return row >= 1 && row <= static_cast<int32_t>(std::size(kUnlockRows)) ? &kUnlockRows[row - 1] : nullptr;
}

const LevelRow* levelRow(int32_t level) { return level >= 1 && level <= kLevels ? &kLevelRows[level - 1] : nullptr; }

}  // namespace bakery

namespace {

constexpr float kUnlockInterval = 0.01f;
constexpr float kInterstitialDelay = 3.25f;
constexpr float kLevelInstTime = 3.5f;       // levels 2 to 6 show their instruction this long
constexpr float kTutorialEndTime = 3;        // the last tutorial line stays this long
constexpr int32_t kFirstShownInstLevel = 2;  // the first level keeps its instruction until the tutorial ends
constexpr int32_t kLastInstLevel = 6;
constexpr int32_t kFirstInterstitialLevel = 2;  // from here to the last level every start shows one
constexpr float kArrowKillDelay = 3.5f;

// The paid level-up, by farm level 1 to 4; money must be at least the price.
constexpr float kLevelUpPrices[] = {700, 1400, 3300, 5000};
constexpr const char* kFirstRunKeys[] = {"cowsFirst", "pigsFirst",   "chickensFirst", "dairyFirst",
                                         "millFirst", "burgerFirst", "cakeFirst"};
// The forest trip leaves these goods behind; cheese and logs go along.
constexpr Good kLeftForTheForest[] = {Good::hay,   Good::milk,   Good::meat, Good::egg,
                                      Good::flour, Good::burger, Good::cake};

}  // namespace

// --- the level's set-up ---

std::string* playerBakery::icon(Good good) {
  switch (good) {
    case Good::hay:
      return nullptr;
    case Good::milk:
      return &sprMilk;
    case Good::cheese:
      return &sprCheese;
    case Good::meat:
      return &sprMeat;
    case Good::egg:
      return &sprEgg;
    case Good::flour:
      return &sprFlour;
    case Good::burger:
      return &sprBurger;
    case Good::cake:
      return &sprCake;
    case Good::log:
      break;
  }
  return &sprLog;
}

std::array<Ref<GameObject>*, 6> playerBakery::levelInsts() {
  return {&level1inst, &level2inst, &level3inst, &level4inst, &level5inst, &level6inst};
}

// At scene start, once the stacks are drawn. A level whose set-up ran and whose tasks are all
// sold is completed again: the last sale's zeros may have been saved in the seconds before the
// reload to the next level, and leaving then must not keep the farm on this level for good.
void playerBakery::setUpLevel() {
  const bakery::LevelRow* row = bakery::levelRow(level);
  if (!row) return;
  if (level >= kFirstInterstitialLevel) invoke(&playerBakery::showInterstitial, kInterstitialDelay);
  for (bakery::ObjectOfWalker hidden : row->hidden)
    if (hidden) kit::setShown(this->*hidden, false);

  if (levelDone == level - 1) {
    levelDone = level;
    kit::setShown(moneyBulk, true);
    if (row->tutorial) tutorialText->text = row->tutorial;
    if (level <= kLastInstLevel) kit::setShown(*levelInsts()[static_cast<size_t>(level - 1)], true);
    if (row->arrow) kit::setShown(arrow, true);
    for (const bakery::TaskSlot& slot : row->slots)
      if (slot.units > 0) *task(slot.good) = slot.units;
    Prefs::setInt("levelDone", levelDone);
    storeTasks();
    if (level >= kFirstShownInstLevel && level <= kLastInstLevel)
      invoke(&playerBakery::disableLevelInst, kLevelInstTime);
  } else if (levelDone == level) {
    checkTask();
  }
}

// Each frame. A slot whose task is sold hides; none is shown again here.
void playerBakery::refreshTasks() {
  const bakery::LevelRow* row = bakery::levelRow(level);
  if (!row) return;
  const std::array<Ref<GameObject>, bakery::kTaskSlots> objects = {taskObj, taskObj2, taskObj3};
  const std::array<Ref<Text>, bakery::kTaskSlots> texts = {taskText, taskText2, taskText3};
  for (size_t i = 0; i < objects.size(); ++i) {
    const bakery::TaskSlot& slot = row->slots[i];
    if (slot.units == 0 || !objects[i]) continue;
    int32_t left = *task(slot.good);
    if (left >= 1) {
      if (auto* image = objects[i]->get<Image>()) image->sprite = *icon(slot.good);
      if (texts[i]) texts[i]->text = str(left);
    } else {
      objects[i]->setActive(false);
      if (texts[i]) texts[i]->text.clear();
    }
  }
}

void playerBakery::disableLevelInst() {
  tutorialText->text.clear();
  for (Ref<GameObject>* inst : levelInsts()) kit::setShown(*inst, false);
}

void playerBakery::showInterstitial() {}

// A milk sale ends the first level's tutorial.
void playerBakery::finishTutorial() {
  if (level != 1 || tutComplete > 4) return;
  tutComplete = 5;
  tutorialText->text = "Complete tasks to proceed to next levels";
  kit::setShown(arrow, false);
  invoke(&playerBakery::disableLevelInst, kTutorialEndTime);
}

// --- the pay-in pads ---

// One unit a link, or what is left of the balance or the price when that is less, so the
// balance never goes below 0.
void playerBakery::setUnlock() {
  bakeryUnlock* pad = curUnlocker ? curUnlocker->get<bakeryUnlock>() : nullptr;
  idle::TransferChain<playerBakery> chain{&playerBakery::setUnlock, kUnlockInterval};
  chain.step(*this, pad && money > 0 && pad->needed > 0, [&] {
    float unit = std::min({1.0f, money, pad->needed});
    money -= unit;
    pad->needed -= unit;
  });
}

// One payment at a time, however often the contact begins.
void playerBakery::enterUnlocker(GameObject& pad) {
  curUnlocker = &pad;
  cancelInvoke(&playerBakery::setUnlock);
  invoke(&playerBakery::setUnlock, kUnlockInterval);
}

// Walking off stores what the pad received together with the balance that paid it.
void playerBakery::leaveUnlocker() {
  if (bakeryUnlock* pad = curUnlocker ? curUnlocker->get<bakeryUnlock>() : nullptr) pad->save();
  curUnlocker = Ref<GameObject>();
  cancelInvoke(&playerBakery::setUnlock);
}

// --- the paid level-up and the forest ---

// The board's own level-up comes first and asks for its scene; a paid farm level-up then asks
// for the farm, and the last request of the frame is the one loaded.
void playerBakery::levelUp() {
  bakeryMerger* board = mergeManager ? mergeManager->get<bakeryMerger>() : nullptr;
  if (!board) return;
  board->levelUp();
  if (level < 1 || level > static_cast<int32_t>(std::size(kLevelUpPrices))) return;
  float price = kLevelUpPrices[level - 1];
  if (money < price) return;
  money -= price;
  idle::storeValue(idle::kMoneyKey, money);
  kit::raiseLevel(level);
  clearStoredTasks();
  for (const char* key : kFirstRunKeys) Prefs::setInt(key, 0);
  for (const bakery::UnlockRow& row : bakery::kUnlockRows) Prefs::setFloat(row.neededKey, row.price);
  Scenes::load(bakery::kFarmScene);
}

void playerBakery::goToForest() {
  saveMoney();
  for (Good good : kLeftForTheForest) Prefs::setInt(bakery::row(good).countKey, 0);
  Scenes::load(bakery::kForestScene);
}

// --- the guide arrow ---

void bakeryArrow::start() {
  auto* walker = player ? player->get<playerBakery>() : nullptr;
  if (walker && walker->level > 1) invoke(&bakeryArrow::kill, kArrowKillDelay);
}

void bakeryArrow::kill() { gameObject().setActive(false); }

// The arrow's forward axis points away from the target, so its tip, modelled on its back,
// points at it.
void bakeryArrow::update() {
  auto* walker = player ? player->get<playerBakery>() : nullptr;
  if (!walker) return;
  switch (walker->level) {
    case 1:
      if (walker->tutComplete <= 1) target_ = &cow;
      if (walker->tutComplete >= 3) target_ = &sellPoint;
      break;
    case 2:
      target_ = &pig;
      break;
    case 3:
      target_ = &dairy;
      break;
    case 4:
      target_ = &forest;
      break;
    default:
      break;
  }
  if (!target_) return;
  vec3 at = transform().position();
  transform().lookAt(2.0f * at - *target_);
}

// --- the pay-in pad ---

void bakeryUnlock::start() {
  player = findWithTag("Player");
  invokeRepeating(&bakeryUnlock::save, 2, 2);
  invoke(&bakeryUnlock::getDone, 0.1f);
  if (const bakery::UnlockRow* r = bakery::unlockRow(row)) needed = Prefs::getFloat(r->neededKey, r->price);
}

void bakeryUnlock::getDone() {
  if (auto* walker = player ? player->get<playerBakery>() : nullptr) levelDone = walker->levelDone;
}

void bakeryUnlock::update() {
  auto* walker = player ? player->get<playerBakery>() : nullptr;
  if (!done && needed <= 0) {
    done = true;
    if (const bakery::UnlockRow* r = bakery::unlockRow(row)) {
      Prefs::setInt(r->unlockKey, 1);
      Prefs::setFloat(r->neededKey, needed);
      if (walker) {
        idle::storeValue(idle::kMoneyKey, walker->money);
        kit::setShown(walker->*r->building, true);
      }
    }
    gameObject().setActive(false);
    return;
  }
  if (priceText) priceText->text = "$" + str(needed);
}

void bakeryUnlock::save() {
  const bakery::UnlockRow* r = bakery::unlockRow(row);
  if (!r) return;
  Prefs::setFloat(r->neededKey, needed);
  auto* walker = player ? player->get<playerBakery>() : nullptr;
  if (walker && walker->curUnlocker.get() == &gameObject()) idle::storeValue(idle::kMoneyKey, walker->money);
}
