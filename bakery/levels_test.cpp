/*
 * Checks the farm's levels from their set-up to their end, along with the task slots, pay-in pads,
 * tutorial arrow, forest trip and paid level-up. Each test starts a Farm from a preset store,
 * changes the walker's fields or moves the walker onto a zone, and then compares the live objects
 * with what was stored. A reload starts the farm again from that store, which shows what survives
 * a restart; the walker has to be read from the Farm again afterwards. Many presets keep one task
 * unsold, because a level that is set up and has nothing left to sell completes at once.
 */
#include "bakery/levels.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "bakery/board.h"
#include "bakery/buildings.h"
#include "bakery/farm_testing.h"
#include "idle/common/walker_testing.h"
#include "platform/testing/test_world.h"

using namespace engine;
using bakery::Good;
using bakery::testing::Farm;

namespace {

// The eight goods that can be a task; hay has none.
const char* const kTaskKeys[] = {"milkTask",  "meatTask",   "eggTask",  "cheeseTask",
                                 "flourTask", "burgerTask", "cakeTask", "logTask"};
// Names of objects in the farm scene, so renaming a pad there breaks the lookups here.
const char* const kPadNames[] = {"cowshed pad", "pig pen pad",      "chicken coop pad", "dairy pad",
                                 "mill pad",    "burger house pad", "cake house pad"};

// Leaves out zeros, so a missing key and a sold task look the same. Comparing the whole map
// therefore also proves that no task beyond the expected ones is set.
std::map<std::string, int> storedTasks(Farm& f) {
  std::map<std::string, int> out;
  for (const char* key : kTaskKeys)
    if (int n = f.t.store().getInt(key, 0)) out[key] = n;
  return out;
}

// Asks for the state in the hierarchy, so a pad counts as hidden also when only a parent of it is
// switched off.
bool padShown(Farm& f, const char* name) { return f.object(name).activeInHierarchy(); }

// What one level must look like right after its set-up. The pads and the forest must look the same
// on later visits, while the tutorial line and the arrow belong to the set-up alone.
struct LevelCase {
  int level;
  std::map<std::string, int> tasks;
  const char* tutorial;
  bool arrow;
  std::vector<const char*> padsShown;  // the rest stay hidden on the level
  bool forest;
  // Slots without units are skipped by the refresh, so they disappear only if the level's hidden
  // list names them. Level 1 hides the second and third slot this way and leaves one.
  int slotsShown;
};
// Levels 0 and 9 lie just outside the table of 1 to 8. They have no row, so nothing is hidden or
// set up, and all three slots stay as the scene has them.
const LevelCase kLevelCases[] = {
    {0,
     {},
     "",
     false,
     {"cowshed pad", "pig pen pad", "chicken coop pad", "dairy pad", "mill pad", "burger house pad", "cake house pad"},
     true,
     3},
    {1, {{"milkTask", 5}}, "Unlock the cowshed", true, {"cowshed pad"}, false, 1},
    {2,
     {{"milkTask", 5}, {"meatTask", 10}},
     "Unlock the pigs to produce pork",
     true,
     {"cowshed pad", "pig pen pad"},
     false,
     2},
    {3,
     {{"meatTask", 20}, {"cheeseTask", 10}},
     "Unlock the dairy to produce cheese",
     true,
     {"cowshed pad", "pig pen pad", "dairy pad"},
     false,
     2},
    {4,
     {{"logTask", 20}, {"milkTask", 15}, {"meatTask", 15}},
     "You can now visit the forest to cut trees",
     true,
     {"cowshed pad", "pig pen pad", "dairy pad"},
     true,
     3},
    {5,
     {{"burgerTask", 20}, {"cheeseTask", 15}, {"logTask", 15}},
     "Unlock the mill and burger house to produce burgers",
     false,
     {"cowshed pad", "pig pen pad", "dairy pad", "mill pad", "burger house pad"},
     true,
     3},
    {6,
     {{"milkTask", 25}, {"burgerTask", 20}, {"cakeTask", 30}},
     "Unlock the chickens to produce eggs",
     false,
     {"cowshed pad", "pig pen pad", "chicken coop pad", "dairy pad", "mill pad", "burger house pad", "cake house pad"},
     true,
     3},
    {7,
     {{"cheeseTask", 30}, {"cakeTask", 40}, {"logTask", 50}},
     "",
     false,
     {"cowshed pad", "pig pen pad", "chicken coop pad", "dairy pad", "mill pad", "burger house pad", "cake house pad"},
     true,
     3},
    {8,
     {{"eggTask", 40}, {"milkTask", 60}, {"meatTask", 50}},
     "",
     false,
     {"cowshed pad", "pig pen pad", "chicken coop pad", "dairy pad", "mill pad", "burger house pad", "cake house pad"},
     true,
     3},
    {9,
     {},
     "",
     false,
     {"cowshed pad", "pig pen pad", "chicken coop pad", "dairy pad", "mill pad", "burger house pad", "cake house pad"},
     true,
     3},
};

class BakeryLevels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(BakeryLevels, TheSetUpRunsOnceAndEveryVisitHidesTheLevelsObjects) {
  const LevelCase& c = GetParam();
  // A stored "levelDone" one below the level is what makes the set-up run.
  Farm f({{"level", c.level}, {"levelDone", c.level - 1}});
  playerBakery& w = *f.walker;
  bool setUp = c.level >= 1 && c.level <= 8;
  EXPECT_EQ(storedTasks(f), c.tasks);
  // Outside 1 to 8 the preset value must stand: level 0 keeps -1 and level 9 keeps 8.
  EXPECT_EQ(f.t.store().getInt("levelDone"), setUp ? c.level : c.level - 1);
  EXPECT_EQ(w.tutorialText->text, c.tutorial);
  EXPECT_EQ(w.arrow->activeSelf(), c.arrow);
  EXPECT_EQ(w.moneyBulk->activeSelf(), setUp);
  for (const char* pad : kPadNames) {
    // The view makes the search compare text; two plain character pointers would be compared by
    // address.
    bool shown = std::find(c.padsShown.begin(), c.padsShown.end(), std::string_view(pad)) != c.padsShown.end();
    EXPECT_EQ(padShown(f, pad), shown) << pad;
  }
  EXPECT_EQ(w.forestObj->activeSelf(), c.forest);
  int slots = w.taskObj->activeSelf() + w.taskObj2->activeSelf() + w.taskObj3->activeSelf();
  EXPECT_EQ(slots, c.slotsShown);
  if (setUp) {
    EXPECT_EQ(w.taskText->text, str(bakery::levelRow(c.level)->slots[0].units));
  }

  // A visit after the set-up: the stored tasks stand and nothing of the set-up shows again.
  if (setUp) f.t.store().setInt(c.tasks.begin()->first, 1);
  f.reload();
  playerBakery& again = *f.walker;
  if (setUp) {
    EXPECT_EQ(f.t.store().getInt(c.tasks.begin()->first), 1);
    EXPECT_EQ(f.t.store().getInt("levelDone"), c.level);
  }
  EXPECT_EQ(again.tutorialText->text, "");
  EXPECT_FALSE(again.arrow->activeSelf());
  EXPECT_FALSE(again.moneyBulk->activeSelf());
  for (const char* pad : kPadNames) {
    bool shown = std::find(c.padsShown.begin(), c.padsShown.end(), std::string_view(pad)) != c.padsShown.end();
    EXPECT_EQ(padShown(f, pad), shown) << pad;
  }
  EXPECT_FALSE(again.levelCompleteCanvas->activeSelf());
  EXPECT_EQ(f.t.errors(), 0);
}

// The level number makes each case's name unique, which GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(EveryLevel, BakeryLevels, ::testing::ValuesIn(kLevelCases),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// Each listed slot shows its good's picture and the units left, and hides once they are sold.
TEST(BakeryTasks, SlotsFollowTheirTasks) {
  Farm f({{"level", 4}, {"levelDone", 3}});
  playerBakery& w = *f.walker;
  EXPECT_EQ(w.taskObj->get<Image>()->sprite, "log");
  EXPECT_EQ(w.taskText->text, "20");
  EXPECT_EQ(w.taskObj2->get<Image>()->sprite, "meat");
  EXPECT_EQ(w.taskObj3->get<Image>()->sprite, "milk");
  EXPECT_EQ(w.taskText3->text, "15");
  // Below 1 counts as sold: the slot must hide and clear its text, and the task itself must not
  // stay negative.
  w.meatTask = -3;
  f.t.step();
  EXPECT_FALSE(w.taskObj2->activeSelf());
  EXPECT_EQ(w.taskText2->text, "");
  EXPECT_EQ(w.meatTask, 0) << "raised to 0";
  // The refresh would write the text of an open task again, but it doesn't switch the slot's
  // object back on.
  w.meatTask = 4;
  f.t.step();
  EXPECT_FALSE(w.taskObj2->activeSelf()) << "the refresh never shows a slot";
}

TEST(BakeryTasks, AfterTheLastLevelSellingChangesNoTask) {
  Farm f({{"level", 9}, {"levelDone", 8}, {"milkCount", 3}});
  // A marker text: without a level row the refresh returns before it writes to a slot, so the 7
  // must survive.
  f.walker->taskText->text = "7";
  f.moveTo("sell zone");
  // Longer than the roughly 4 s between a level's last sale and its reload, so a wrongly completed
  // level would show here.
  f.t.seconds(5);
  EXPECT_EQ(f.walker->milkTask, 0);
  EXPECT_EQ(f.walker->taskText->text, "7");
  EXPECT_FALSE(f.walker->levelCompleteCanvas->activeSelf());
  EXPECT_EQ(f.t.requestedScene(), "");
}

// The last sale's zeros may be saved before the reload to the next level; leaving then, the
// next start completes the level instead of keeping the farm on it.
TEST(BakeryLevelEnd, LeavingAfterTheZerosWereSavedCompletesAtTheNextStart) {
  // Five milk exactly meet the first level's task, so a single visit to the sell zone finishes it.
  Farm f({{"milkCount", 5}});
  ASSERT_EQ(f.walker->milkTask, 5);
  f.moveTo("sell zone");
  f.t.seconds(2.2f);  // the periodic save has stored the zeros; the reload is still 1.8 s away
  // The default of -1 tells a stored zero from a key that was never written.
  ASSERT_EQ(f.t.store().getInt("milkTask", -1), 0);
  ASSERT_EQ(f.t.requestedScene(), "");
  // The level is already marked as set up, so this start doesn't hand out tasks again; it finds
  // them all sold and completes the level.
  f.reload();
  EXPECT_TRUE(f.walker->levelCompleteCanvas->activeSelf());
  EXPECT_EQ(f.walker->levelCompleteText->text, "Level 1\n Complete!");
  // Together with the next wait this brackets the request: not yet at 3.4 s, made by 3.6 s.
  f.t.seconds(3.4f);
  EXPECT_EQ(f.t.requestedScene(), "");
  f.t.seconds(0.2f);
  EXPECT_EQ(f.t.requestedScene(), "bakery");
  EXPECT_EQ(f.t.store().getInt("level"), 2);
  // The stored level is now 2 while "levelDone" is still 1, so this start sets up the second
  // level.
  f.reload();
  EXPECT_EQ(f.walker->level, 2);
  EXPECT_EQ(storedTasks(f), (std::map<std::string, int>{{"milkTask", 5}, {"meatTask", 10}}));
  EXPECT_EQ(f.t.errors(), 0);
}

// --- the pay-in pads ---

TEST(BakeryPads, PayUnitByUnitStopAtNoMoneyAndResume) {
  Farm f({{"money", 120}});
  playerBakery& w = *f.walker;
  auto* pad = f.object("cowshed pad").get<bakeryUnlock>();
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(pad->priceText->text, "$300");
  f.moveTo("cowshed pad");
  // Money paid in and the pad's receipt are stored together whenever either is stored.
  for (int frame = 0; frame < 180; ++frame) {
    // Checked after every frame, so a save that wrote only one of the two amounts fails in the
    // frame it happens. After 50 units, for example, 70 is left and the pad needs 250, which again
    // differs by -180.
    f.t.step();
    if (f.t.store().hasKey("money")) {
      // What left the balance is what the pad received: 120 - 300 whichever way it stands.
      ASSERT_EQ(f.t.store().getFloat("money") - f.t.store().getFloat("cowUnlockNeeded", 300), -180) << frame;
    }
  }
  EXPECT_EQ(w.money, 0);
  EXPECT_EQ(pad->needed, 180);
  EXPECT_EQ(pad->priceText->text, "$180");
  // Stepping off is itself a save, so the stored amounts must match without waiting for the
  // periodic one.
  f.leave();
  EXPECT_EQ(f.t.store().getFloat("cowUnlockNeeded"), 180);
  EXPECT_EQ(f.t.store().getFloat("money"), 0);

  // The pad still needs 180, so 20.5 must remain. The half also shows that the balance isn't
  // rounded to whole units.
  w.money = 200.5f;
  f.moveTo("cowshed pad");
  ASSERT_TRUE(f.t.stepUntil([&] { return f.shown("cowshed"); }, 5));
  EXPECT_FLOAT_EQ(w.money, 20.5f);
  EXPECT_EQ(f.t.store().getInt("cowsUnlocked"), 1);
  EXPECT_EQ(f.t.store().getFloat("cowUnlockNeeded"), 0);
  EXPECT_FLOAT_EQ(f.t.store().getFloat("money"), 20.5f) << "stored with the completion, not at the next save";
  EXPECT_FALSE(padShown(f, "cowshed pad"));

  // Nothing is paid this time: the pad reads its stored 0 at the start, and its first update shows
  // the building and hides the pad.
  f.reload();
  EXPECT_TRUE(f.shown("cowshed")) << "a paid pad shows its building in the first frame";
  EXPECT_FALSE(padShown(f, "cowshed pad"));
  EXPECT_EQ(f.t.errors(), 0);
}

TEST(BakeryPads, AFractionalBalancePaysWhatIsLeftAndNoMore) {
  // The pig pen pad is hidden on level 1, hence level 2. One milk task is left open so that the
  // level doesn't complete during the test. The payment is the smallest of 1, 2.5 and 0.25, which
  // leaves 2.25.
  Farm f({{"money", 2.5f}, {"pigUnlockNeeded", 0.25f}, {"level", 2}, {"levelDone", 2}, {"milkTask", 1}});
  f.moveTo("pig pen pad");
  f.t.seconds(1);
  EXPECT_FLOAT_EQ(f.walker->money, 2.25f) << "the pad took only what it still needed";
  EXPECT_TRUE(f.shown("pig pen"));

  // Here the balance is the smallest amount: 0.5 is paid at once, the pad goes from 300 to 299.5,
  // and the chain stops at exactly 0.
  Farm g({{"money", 0.5f}});
  g.moveTo("cowshed pad");
  g.t.seconds(1);
  EXPECT_EQ(g.walker->money, 0);
  EXPECT_EQ(g.object("cowshed pad").get<bakeryUnlock>()->priceText->text, "$299.5");
}

// --- the tutorial and the arrow ---

// The arrow points at its target when its back does: its forward axis looks away from it.
float aimError(playerBakery& w, vec3 target) {
  vec3 at = w.arrow->transform().position();
  vec3 back = -w.arrow->transform().forward();
  vec3 to = target - at;
  // Height is dropped from both directions, so only the heading counts. The target must not lie
  // straight above or below the arrow, as a zero vector can't be normalized.
  to.y = 0;
  // The distance between two unit vectors: 0 for the same heading, 2 for the opposite one. The
  // limit of 0.01 used below allows a little over half a degree.
  return glm::length(glm::normalize(vec3(back.x, 0, back.z)) - glm::normalize(to));
}

// The step is written to the walker's tutorial counter, which the arrow reads only on level 1.
struct ArrowCase {
  int level;
  int step;
  const char* target;
};
// Step 2 of level 1 is left out because it names no target; the arrow then keeps the one it had.
const ArrowCase kArrowCases[] = {{1, 0, "cowshed pad"}, {1, 3, "sell zone"}, {1, 4, "sell zone"},
                                 {2, 0, "pig pen pad"}, {3, 0, "dairy pad"}, {4, 0, "forest zone"}};

TEST(BakeryTutorial, TheArrowPointsAtTheTargetOfTheLevelAndStep) {
  for (const ArrowCase& c : kArrowCases) {
    SCOPED_TRACE(std::to_string(c.level) + " " + c.target);
    Farm f({{"level", c.level}, {"levelDone", c.level - 1}});
    playerBakery& w = *f.walker;
    // The arrow aims at points stored in its own fields. Taking the position from the scene object
    // also catches a stored point that no longer matches the object.
    vec3 target = f.object(c.target).transform().position();
    w.tutComplete = c.step;
    // Away from the starting place, so the arrow has to turn for the new position.
    f.moveTo(vec3(-3, 0, -12));
    EXPECT_LT(aimError(w, target), 0.01f);
    f.t.seconds(3.6f);
    EXPECT_EQ(w.arrow->activeSelf(), c.level == 1) << "past the first level the arrow goes after 3.5 s";
  }
}

TEST(BakeryTutorial, SellingMilkEndsItAndTheInstructionGoes) {
  Farm f({{"milkCount", 2}});
  playerBakery& w = *f.walker;
  EXPECT_TRUE(w.level1inst->activeSelf());
  // The highest step at which a sale still ends the tutorial; from 5 on the sale changes nothing
  // here.
  w.tutComplete = 4;
  f.moveTo("sell zone");
  EXPECT_EQ(w.tutComplete, 5);
  EXPECT_EQ(w.tutorialText->text, "Complete tasks to proceed to next levels");
  EXPECT_FALSE(w.arrow->activeSelf());
  // Just short of the 3 s the last line stays, and the next wait passes it. Two milk sold out of
  // five leave the task open, so no level end interferes.
  f.t.seconds(2.9f);
  EXPECT_TRUE(w.level1inst->activeSelf());
  f.t.seconds(0.2f);
  EXPECT_EQ(w.tutorialText->text, "");
  EXPECT_FALSE(w.level1inst->activeSelf());

  Farm later({{"level", 2}, {"levelDone", 1}, {"milkCount", 2}});
  EXPECT_TRUE(later.walker->level2inst->activeSelf());
  later.moveTo("sell zone");
  EXPECT_EQ(later.walker->tutComplete, 0) << "only the first level has a tutorial";
  later.t.seconds(3.5f);
  EXPECT_FALSE(later.walker->level2inst->activeSelf());
  EXPECT_EQ(later.walker->tutorialText->text, "");
}

// --- the forest and the paid level-up ---

TEST(BakeryForest, TheZoneLeavesAllButCheeseAndLogsBehind) {
  // Level 4 is the first of the eight levels that leaves the forest zone visible. The open milk
  // task keeps the level from completing.
  std::map<std::string, float> preset = {{"level", 4}, {"levelDone", 4}, {"milkTask", 1}};
  // Every good starts at 2, so a count that was reset can be told from one that was kept.
  for (const bakery::GoodRow& row : bakery::kGoods) preset[row.countKey] = 2;
  Farm f(preset);
  // Set up before the walker enters the zone, so that it catches an error logged by the scene
  // request.
  LogCapture log;
  ASSERT_TRUE(f.walker->forestObj->activeSelf());
  f.moveTo("forest zone");
  for (const bakery::GoodRow& row : bakery::kGoods) {
    bool kept = row.good == Good::cheese || row.good == Good::log;
    EXPECT_EQ(f.t.store().getInt(row.countKey), kept ? 2 : 0) << row.countKey;
  }
  // The forest's scene may not be in this build; then asking for it is logged by its name.
  if (SceneRegistry::find(bakery::kForestScene))
    EXPECT_EQ(f.t.requestedScene(), bakery::kForestScene);
  else
    EXPECT_GE(log.count(LogLevel::error, "\"bakery forest\""), 1);
}

// Gives the walker the board that the paid level-up looks for first; without one that step returns
// before any price is checked. The Farm must exist before this and outlive it, since the object
// belongs to the Farm's world.
struct MergeManager {
  bakeryMerger* board;
  explicit MergeManager(Farm& f) {
    GameObject& manager = f.t.world().create("merge manager");
    board = &manager.add<bakeryMerger>();
    f.walker->mergeManager = &manager;
  }
};

struct LevelUpCase {
  int level;
  float money;
  bool paid;
};
// Three cases hold exactly the price, which must be enough and leaves 0. Level 2 costs 1400 and is
// one short. Level 5 has no price, so no balance can pay for it.
const LevelUpCase kLevelUpCases[] = {
    {1, 700, true}, {2, 1399, false}, {3, 3300, true}, {4, 5000, true}, {5, 99999, false}};

TEST(BakeryLevelUp, PaysTheLevelsPriceAndResetsTheFarm) {
  for (const LevelUpCase& c : kLevelUpCases) {
    SCOPED_TRACE(c.level);
    Farm f({{"level", c.level},
            {"levelDone", c.level},
            {"money", c.money},
            {"cowsFirst", 1},
            {"millFirst", 1},
            {"cowUnlockNeeded", 0},
            {"milkTask", 3},
            {"levell", 2}});
    // The first visit has no board, so even a sufficient balance must not be spent.
    f.moveTo("level up zone");
    EXPECT_EQ(f.t.store().getInt("levell", 0), 2) << "without a board the zone changes nothing";
    MergeManager m(f);
    // The walker has to leave first, because the zone acts when a contact begins and not while it
    // lasts.
    f.leave();
    f.moveTo("level up zone");
    // The board raises its own level, stored under "levell", whether or not the farm can pay.
    EXPECT_EQ(f.t.store().getInt("levell"), 3);
    EXPECT_EQ(f.t.store().getInt("level", c.level), c.paid ? c.level + 1 : c.level);
    EXPECT_EQ(f.t.store().getInt("cowsFirst"), c.paid ? 0 : 1);
    EXPECT_EQ(f.t.store().getInt("millFirst"), c.paid ? 0 : 1);
    EXPECT_EQ(f.t.store().getFloat("cowUnlockNeeded"), c.paid ? 300 : 0);
    // The default of -1 shows that an unpaid visit doesn't write the cake pad's price at all.
    EXPECT_EQ(f.t.store().getFloat("cakeUnlockNeeded", -1), c.paid ? 500 : -1);
    EXPECT_EQ(f.t.store().getInt("milkTask"), c.paid ? 0 : 3);
    if (c.paid) {
      EXPECT_EQ(f.t.store().getFloat("money"), 0);
      EXPECT_EQ(f.t.requestedScene(), "bakery") << "the farm's request comes after the board's";
    }
  }
}

TEST(BakeryLevelUp, TheNextStartIsTheNewLevelWithItsOwnTasksOnly) {
  Farm f({{"level", 3}, {"levelDone", 3}, {"money", 3300}, {"meatTask", 4}, {"cowUnlockNeeded", 0}});
  MergeManager m(f);
  f.moveTo("level up zone");
  // The paid level-up raised the level to 4 and left "levelDone" at 3, so this start runs the new
  // level's set-up.
  f.reload();
  EXPECT_EQ(f.walker->level, 4);
  EXPECT_EQ(storedTasks(f), (std::map<std::string, int>{{"logTask", 20}, {"milkTask", 15}, {"meatTask", 15}}));
  // The preset of 0 had the cowshed paid; the level-up put the full price back, so it must be
  // bought again.
  EXPECT_FALSE(f.shown("cowshed")) << "every pad is at its full price again";
  EXPECT_EQ(f.object("cowshed pad").get<bakeryUnlock>()->priceText->text, "$300");
}

// --- the first level played through ---

// From a fresh store: take the first money, unlock the cowshed, mow, feed the cow, collect and
// sell milk until the tasks are met; the farm then reloads on the second level.
TEST(BakeryPlay, TheFirstLevelFromStartToTheSecond) {
  Farm f;
  playerBakery& w = *f.walker;
  auto walkTo = [&](vec3 at) { return idle::walkTo(f.t, w.transform(), at, 0.3f, 15); };
  EXPECT_EQ(w.tutorialText->text, "Unlock the cowshed");

  ASSERT_TRUE(walkTo(f.object("money bulk").transform().position()));
  // The first money is exactly the cowshed's price, which is why the balance must be 0 after the
  // purchase.
  ASSERT_TRUE(f.t.stepUntil([&] { return w.money == 300; }, 5));
  ASSERT_TRUE(walkTo(f.object("cowshed pad").transform().position()));
  ASSERT_TRUE(f.t.stepUntil([&] { return f.shown("cowshed"); }, 8));
  f.t.step();  // the cowshed starts in the frame after it shows
  EXPECT_EQ(w.money, 0);
  EXPECT_EQ(w.tutorialText->text, "Cut grass and feed the cow");

  auto* cow = f.object("cowshed").getInChildren<bakeryCowProduction>();
  vec3 middle = f.object("midfield").transform().position();
  vec3 slot = f.object("cowshed").transform().position() + vec3(-0.5f, 0, -5.3f);
  // Kept across rounds, so the next round goes on where the last one stopped instead of starting
  // on columns just mown.
  float column = -4.5f;
  // The limit of six rounds turns a production chain that yields nothing into a failed test
  // instead of an endless loop.
  for (int round = 0; round < 6 && w.milkTask > 0; ++round) {
    SCOPED_TRACE(round);
    // Twelve passes cover all ten columns and two of them a second time, which gives up if the hay
    // stack still isn't full.
    for (int pass = 0; w.hayCount < w.capacity && pass < 12; ++pass) {
      ASSERT_TRUE(walkTo(middle + vec3(column, 0, -13)));
      ASSERT_TRUE(walkTo(middle + vec3(column, 0, 11)));
      // Runs from -4.5 to 4.5 in steps of 1 and then wraps around. Halves are exact in floating
      // point, so the comparison at the end is reliable.
      column = column >= 4.5f ? -4.5f : column + 1;
    }
    ASSERT_GE(w.hayCount, 1);
    ASSERT_TRUE(walkTo(f.object("cowshed delivery").transform().position()));
    ASSERT_TRUE(f.t.stepUntil([&] { return cow->hay <= 0; }, 60)) << "the cow uses up its stock";
    ASSERT_TRUE(walkTo(slot));
    ASSERT_TRUE(f.t.stepUntil([&] { return cow->milkCount == 0; }, 5));
    ASSERT_TRUE(walkTo(f.object("sell zone").transform().position()));
    EXPECT_EQ(w.milkCount, 0);
  }
  // Fails here if the rounds ran out before the task was met, instead of waiting for a reload that
  // won't come.
  ASSERT_EQ(w.milkTask, 0);
  ASSERT_TRUE(f.t.stepUntil([&] { return f.t.requestedScene() == "bakery"; }, 5));
  EXPECT_EQ(w.levelCompleteText->text, "Level 1\n Complete!");
  EXPECT_EQ(f.t.errors(), 0);

  f.reload();
  EXPECT_EQ(f.walker->level, 2);
  EXPECT_EQ(f.walker->tutorialText->text, "Unlock the pigs to produce pork");
  // Finishing a level by its tasks keeps paid buildings, unlike the paid level-up, which resets
  // every pad.
  EXPECT_TRUE(f.shown("cowshed"));
  EXPECT_EQ(storedTasks(f), (std::map<std::string, int>{{"milkTask", 5}, {"meatTask", 10}}));
}

}  // namespace
