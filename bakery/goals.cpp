// The merge board's goals: the layouts that bring exactly the animals a goal needs, the goal
// test after every drop, the met goal's rewards, the board's own level and its two unlocks.
#include <algorithm>
#include <vector>

#include "bakery/bakery.h"
#include "bakery/board.h"
#include "common/level_flow.h"
#include "idle/common/money.h"

using namespace engine;
using namespace bakery;

namespace {

constexpr float kBoardColumns[] = {-222, -74, 74, 222};
constexpr float kBoardRows[] = {213, 64, -82, -231};
constexpr vec3 kGoalRow[] = {{-112, 373, 0}, {-38, 373, 0}, {38, 373, 0}, {112, 373, 0}};
constexpr float kGoalParTime = 2;

// The two cell orders, one drawn at each scene start.
constexpr int kCellOrders[2][kCells] = {
    {2, 7, 4, 12, 9, 1, 8, 10, 3, 5, 6, 11, 15, 16, 13, 14},
    {7, 3, 10, 4, 8, 5, 14, 1, 6, 11, 15, 12, 2, 9, 16, 13},
};

// Animals of one kind on a run of the cell order's entries (1-based, both ends included).
struct AnimalRun {
  Template bakeryMerger::*prefab = nullptr;
  int first = 0, last = -1;
};
struct GoalLayout {
  int32_t goal;
  Template bakeryMerger::*icon;
  int firstPlace, lastPlace;  // of the goal row, 1 to 4
  AnimalRun animals[2];
};
// By the number of goals met, 0 to 7.
const GoalLayout kLayouts[] = {
    {1, &bakeryMerger::milkGoal, 2, 3, {{&bakeryMerger::cowPrefab, 1, 2}}},
    {2, &bakeryMerger::meatGoal, 1, 3, {{&bakeryMerger::pigPrefab, 1, 3}}},
    {3, &bakeryMerger::eggGoal, 1, 3, {{&bakeryMerger::chickenPrefab, 1, 3}}},
    {4, &bakeryMerger::milkGoal, 1, 4, {{&bakeryMerger::cowPrefab, 1, 4}}},
    {5, &bakeryMerger::cheeseGoal, 2, 3, {{&bakeryMerger::cowPrefab, 1, 4}}},
    {6, &bakeryMerger::flourGoal, 1, 4, {{&bakeryMerger::millPrefab, 1, 4}}},
    {7, &bakeryMerger::burgerGoal, 2, 3, {{&bakeryMerger::millPrefab, 5, 6}, {&bakeryMerger::pigPrefab, 7, 8}}},
    {8, &bakeryMerger::cakeGoal, 2, 3, {{&bakeryMerger::cowPrefab, 1, 4}, {&bakeryMerger::chickenPrefab, 5, 6}}},
};
// From the ninth goal on, one of these at random.
const GoalLayout kRandomLayouts[] = {
    kLayouts[3],
    kLayouts[4],
    kLayouts[5],
    {7, &bakeryMerger::burgerGoal, 2, 3, {{&bakeryMerger::millPrefab, 1, 2}, {&bakeryMerger::pigPrefab, 3, 4}}},
    kLayouts[7],
};

struct GoalTest {
  int32_t goal;
  int32_t bakeryMerger::*count;
  int32_t needed;
  const char* tag;
  int32_t playerBakery::*walkerCount;
  void (playerBakery::*redraw)();
  bool levelUpOffer;
};
const GoalTest kGoalTests[] = {
    {1, &bakeryMerger::milkCount, 2, "milk", &playerBakery::milkCount, &playerBakery::checkMilk, true},
    {2, &bakeryMerger::meatCount, 3, "meat", &playerBakery::meatCount, &playerBakery::checkMeat, true},
    {3, &bakeryMerger::eggCount, 3, "egg", &playerBakery::eggCount, &playerBakery::checkEgg, true},
    {4, &bakeryMerger::milkCount, 4, "milk", &playerBakery::milkCount, &playerBakery::checkMilk, false},
    {5, &bakeryMerger::cheeseCount, 2, "cheese", &playerBakery::cheeseCount, &playerBakery::checkCheese, true},
    {6, &bakeryMerger::flourCount, 4, "flour", &playerBakery::flourCount, &playerBakery::checkFlour, false},
    {7, &bakeryMerger::burgerCount, 2, "burger", &playerBakery::burgerCount, &playerBakery::checkBurger, true},
    {8, &bakeryMerger::cakeCount, 2, "cake", &playerBakery::cakeCount, &playerBakery::checkCake, false},
};

constexpr int32_t bakeryMerger::*kProductCounts[] = {
    &bakeryMerger::milkCount,   &bakeryMerger::meatCount,   &bakeryMerger::eggCount, &bakeryMerger::flourCount,
    &bakeryMerger::cheeseCount, &bakeryMerger::burgerCount, &bakeryMerger::cakeCount};

constexpr float kCowPrice = 300;
constexpr float kDairyPrice = 400;
constexpr int32_t kDairyLevel = 2;

GameObject& place(const Template& t, vec3 at, GameObject* parent) {
  GameObject& o = instantiate(t, parent);
  o.transform().setLocalPosition(at);
  return o;
}

// The objects of the board that a met goal removes: its own tokens and icons only, never the
// farm's goods of the same tag, and also while the board is hidden.
std::vector<GameObject*> boardChildren(GameObject* board, const char* tag, bool tokens) {
  std::vector<GameObject*> out;
  if (!board) return out;
  for (Transform* child : board->transform().children()) {
    GameObject& o = child->gameObject();
    if (o.isDestroyed() || !o.activeSelf() || !o.compareTag(tag)) continue;
    if (tokens != (o.get<bakeryMergeObject>() != nullptr)) continue;
    out.push_back(&o);
  }
  return out;
}

}  // namespace

void bakeryMerger::start() {
  for (int k = 0; k < kCells; ++k) pos[static_cast<size_t>(k)] = {kBoardColumns[k % 4], kBoardRows[k / 4], 0};
  std::copy(std::begin(kGoalRow), std::end(kGoalRow), gPos.begin());
  level = Prefs::getInt("levell", 1);
  finishedGoal = Prefs::getInt("finishedGoal", 0);
  goal = Prefs::getInt("goal", 0);
  setRandomPos();
  setGoal();
  if (level >= 2) kit::setShown(pigPuppet, true);
  if (level >= 3) kit::setShown(chickenPuppet, true);
  if (Prefs::getInt("cowUnlock", 0) == 1) kit::setShown(cowImage, true);
}

void bakeryMerger::setRandomPos() {
  const int* order = kCellOrders[Random::rangeInt(0, 2)];
  for (size_t i = 0; i < kCells; ++i) rPos[i] = pos[static_cast<size_t>(order[i] - 1)];
}

void bakeryMerger::setGoal() {
  // A stored count below zero has no layout of its own: it starts from the first goal.
  const GoalLayout& l = finishedGoal < 8
                            ? kLayouts[std::max(finishedGoal, 0)]
                            : kRandomLayouts[Random::rangeInt(0, static_cast<int>(std::size(kRandomLayouts)))];
  goal = l.goal;
  GameObject* board = subCanvas.get();
  for (int spot = l.firstPlace; spot <= l.lastPlace; ++spot)
    place(this->*l.icon, gPos[static_cast<size_t>(spot - 1)], board).setTag("goal");
  for (const AnimalRun& run : l.animals)
    for (int entry = run.first; entry <= run.last; ++entry)
      place(this->*run.prefab, rPos[static_cast<size_t>(entry - 1)], board);
}

void bakeryMerger::checkGoal() {
  const GoalTest* test = nullptr;
  for (const GoalTest& t : kGoalTests)
    if (t.goal == goal) test = &t;
  if (!test || this->*test->count < test->needed) return;

  for (GameObject* product : boardChildren(subCanvas.get(), test->tag, true)) {
    product->get<bakeryMergeObject>()->decollide();
    destroy(*product);
  }
  for (GameObject* icon : boardChildren(subCanvas.get(), "goal", false)) destroy(*icon);

  kit::setShown(subCanvas, false);
  kit::setShown(goalPar, true);
  invoke(&bakeryMerger::resetPar, kGoalParTime);

  for (int32_t bakeryMerger::*count : kProductCounts) this->*count = 0;

  if (auto* walker = player ? player->get<playerBakery>() : nullptr)
    for (int32_t i = 0; i < test->needed; ++i) {
      ++(walker->*test->walkerCount);
      (walker->*test->redraw)();
    }

  ++finishedGoal;
  ++goal;
  Prefs::setInt("finishedGoal", finishedGoal);
  Prefs::setInt("goal", goal);

  setGoal();

  if (test->levelUpOffer) {
    kit::setShown(levelUpObj, true);
    kit::setShown(selfCollideObj, false);
    kit::setShown(gleamPar, true);
  }
}

void bakeryMerger::resetPar() { kit::setShown(goalPar, false); }

void bakeryMerger::levelUp() {
  Prefs::setInt("levell", level + 1);
  Scenes::load(kBoardScene);
}

// --- the unlock panel ---

void bakeryMerger::openUnlockMenu() { kit::setShown(unlockPanel, true); }
void bakeryMerger::closeUnlockMenu() { kit::setShown(unlockPanel, false); }

// Each unlock is bought once: a second press with money to spare takes nothing.
void bakeryMerger::unlockCow() {
  auto* walker = player ? player->get<playerBakery>() : nullptr;
  if (!walker || Prefs::getInt("cowUnlock", 0) == 1 || !(walker->money > kCowPrice)) return;
  walker->money -= kCowPrice;
  idle::storeValue(idle::kMoneyKey, walker->money);
  Prefs::setInt("cowUnlock", 1);
  kit::setShown(cowImage, true);
}

void bakeryMerger::unlockDairy() {
  auto* walker = player ? player->get<playerBakery>() : nullptr;
  if (!walker || Prefs::getInt("dairyUnlock", 0) == 1 || !(walker->money > kDairyPrice) || level < kDairyLevel) return;
  walker->money -= kDairyPrice;
  idle::storeValue(idle::kMoneyKey, walker->money);
  Prefs::setInt("dairyUnlock", 1);
}
