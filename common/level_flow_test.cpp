/*
 * Checks the level flow and the scene rotation together in test worlds. The first tests walk a
 * level through opening, win, fail and restart, reading back the stored counter, the time scale
 * and the panels. The others pick scenes from a fixed list and a random pool, with scripted draws
 * where the exact pick matters, and look at which scene was requested after a step.
 */
#include "common/level_flow.h"

#include <gtest/gtest.h>

#include <limits>

#include "common/scene_rotation.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

// Scene requests are recorded only for registered names.
void emptyScene(World&) {}
SceneRegistration track7{"level flow track7", emptyScene};
SceneRegistration sceneOne{"level flow one", emptyScene};

TEST(LevelFlow, WinRaisesTheLevelReadAtCreationAndStopsTime) {
  TestWorld t;
  Ref<GameObject> panel, effect;
  t.build([&](World& w) {
    panel = &w.create("panel").setActive(false);
    effect = &w.create("effect").setActive(false);
  });
  // Nothing is stored yet, so this is the default of 1.
  EXPECT_EQ(kit::readLevel(), 1);
  t.setTimeScale(0);
  int level = kit::openLevel();
  EXPECT_EQ(level, 1);
  EXPECT_EQ(Time::timeScale(), 1);
  Prefs::setInt("level", 7);  // another game's win in between does not move this level
  bool done = false;
  kit::winLevel(done, panel, effect, level);
  EXPECT_TRUE(done);
  EXPECT_TRUE(panel->activeSelf() && effect->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0);
  // The level read at opening was 1, so the win stores 2 over the 7.
  EXPECT_EQ(Prefs::getInt("level"), 2);
  kit::raiseLevel(std::numeric_limits<int>::max());
  // Adding one to the largest int would overflow, so the counter must stay where it is.
  EXPECT_EQ(Prefs::getInt("level"), std::numeric_limits<int>::max());
  EXPECT_EQ(kit::levelLabel(12), "Level 12");
  EXPECT_EQ(kit::levelLabel(-1), "Level -1");
  EXPECT_EQ(t.errors(), 0);
}

TEST(LevelFlow, FailShowsThePanelAndRestartReloadsTheActiveScene) {
  TestWorld t;
  t.followSceneLoads(false);
  Ref<GameObject> fail;
  t.build([&](World& w) { fail = &w.create("fail").setActive(false); }, "level flow track7");
  bool done = false;
  kit::failLevel(done, fail);
  EXPECT_TRUE(done && fail->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0);
  kit::restartScene();
  t.step();
  EXPECT_EQ(t.requestedScene(), "level flow track7");
}

TEST(SceneRotation, FixedLevelsThenARandomPickFromThePool) {
  const kit::SceneRotation rule{{"b", "a", "b"}, {"a", "b", "a"}};
  struct Case {
    int level;
    int draw;  // the random integer, when the rule draws one
    const char* scene;
  };
  // Levels 1 to 3 take the fixed list in order. From level 4 on the draw indexes the pool {"a",
  // "b", "a"}: 1 gives "b", 2 gives "a", and 3, past its end, gives an empty name, as do levels
  // below 1. A draw of -1 means none is scripted.
  const Case cases[] = {{-4, -1, ""}, {0, -1, ""}, {1, -1, "b"}, {2, -1, "a"}, {3, -1, "b"},
                        {4, 0, "a"},  {4, 1, "b"}, {9, 2, "a"},  {9, 3, ""}};
  for (const Case& c : cases) {
    TestWorld t;
    if (c.draw >= 0) Random::scriptInts({c.draw});
    EXPECT_EQ(kit::sceneFor(rule, c.level), c.scene) << "level " << c.level;
    // Clears the script so that a scripted draw can't reach the next case.
    Random::clearScript();
  }
  // Unscripted, each pool entry comes up with its share.
  TestWorld t;
  int counts[2] = {0, 0};
  for (int i = 0; i < 2000; ++i) ++counts[kit::sceneFor({{}, {"x", "y"}}, 3) == "x" ? 0 : 1];
  // An even pick gives about 1000 of 2000 to each entry with a standard deviation near 22, so a
  // fair draw practically never falls to 850.
  EXPECT_GT(counts[0], 850);
  EXPECT_GT(counts[1], 850);
}

TEST(SceneRotation, NextRequestsTheSceneAndNothingBelowLevelOne) {
  TestWorld t;
  t.followSceneLoads(false);
  t.build([](World&) {}, "here");
  kit::loadNext({{"level flow one"}, {}}, 0);
  t.step();
  EXPECT_EQ(t.requestedScene(), "");
  kit::loadNext({{"level flow one"}, {}}, 1);
  t.step();
  EXPECT_EQ(t.requestedScene(), "level flow one");
}

}  // namespace
