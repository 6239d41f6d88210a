/*
 * Plays whole sword levels headless and checks the scene order, the census, the fail path and one
 * real sweep. Each test builds a `SwordLevel`, empties the field or puts the blade on an object,
 * then lets game time run past the delays it wants to see. The waits are tuned to a first census
 * about 1 s after the start, a next scene 2.5 s after a win and a restart 1.5 s after a bomb, so
 * changing one of those delays breaks several tests.
 */
#include "puzzles/sword/sword.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "idle/common/walker_testing.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

// One sword level, loaded headless. Scene loads are only recorded.
struct SwordLevel {
  TestWorld t;
  swordPlayer* player = nullptr;

  // The level goes into the store before the load, because the player reads it in `start()`.
  explicit SwordLevel(const char* scene = "sword", int level = 1) {
    t.store().setInt("level", level);
    t.followSceneLoads(false);
    t.load(scene);
    player = t.findComponent<swordPlayer>();
    t.step();
  }
  GameObject& object(const std::string& name) { return t.object(name); }
  bool shown(const std::string& name) { return object(name).activeInHierarchy(); }
  // Takes every plant and fruit away, as if swept.
  void clearField() {
    // These are the two tags the win depends on; bombs stay in place for tests that need one after
    // the win.
    for (const char* tag : {"good", "wc"})
      for (GameObject* o : findAllWithTag(tag)) {
        o->setActive(false);
        destroy(*o);
      }
  }
  // Puts the blade on an object and lets the contact begin.
  void touch(GameObject& o) {
    // The blade is a child of the player, so the whole player is shifted by the gap between blade
    // and object.
    vec3 blade = object("blade").transform().position();
    player->transform().translate(o.transform().position() - blade, Space::world);
    t.step(3);
  }
};

TEST(SwordRotation, LevelsOneToSevenHaveTheirScenesAndEveryOtherDrawsAmongFive) {
  struct Case {
    int level;
    int pick;  // scripted, or -1
    const char* scene;
  };
  // Level 2 asks for "sword6" and leaves 3 in the store. Levels 0, -4, 8 and 30 lie outside one to
  // seven, so the scripted pick indexes the list of five instead: pick 2 gives "sword5".
  const Case cases[] = {{1, -1, "sword"},  {2, -1, "sword6"}, {3, -1, "sword2"}, {4, -1, "sword4"},
                        {5, -1, "sword5"}, {6, -1, "sword7"}, {7, -1, "sword8"}, {8, 0, "sword"},
                        {8, 1, "sword2"},  {0, 2, "sword5"},  {-4, 3, "sword7"}, {30, 4, "sword8"}};
  for (const Case& c : cases) {
    SwordLevel l("sword", c.level);
    l.clearField();
    if (c.pick >= 0) Random::scriptInts({c.pick});
    l.t.seconds(1);
    ASSERT_TRUE(l.player->done) << c.level;
    EXPECT_EQ(l.t.store().getInt("level"), c.level + 1);
    l.t.seconds(2.5f);
    EXPECT_EQ(l.t.requestedScene(), c.scene) << c.level;
  }
  for (int level : {8, 0, 12}) {
    SwordLevel l("sword", level);
    l.clearField();
    // Covers the census at about 1 s and the 2.5 s wait after it.
    l.t.seconds(3.6f);
    const std::string& s = l.t.requestedScene();
    EXPECT_TRUE(s == "sword" || s == "sword2" || s == "sword5" || s == "sword7" || s == "sword8") << s;
  }
}

TEST(SwordCensus, AnEmptyFieldIsWonAtTheFirstCensusWithTimeRunning) {
  SwordLevel l("sword", 3);
  l.clearField();
  l.t.seconds(0.9f);
  EXPECT_FALSE(l.player->done);
  l.t.seconds(0.15f);
  EXPECT_TRUE(l.player->done);
  EXPECT_TRUE(l.shown("winButton"));
  EXPECT_TRUE(l.shown("winPar"));
  EXPECT_EQ(l.t.store().getInt("level"), 4);
  EXPECT_EQ(l.t.world().timeScale(), 1);
  EXPECT_TRUE(l.player->plantsLeft.empty());
  EXPECT_EQ(l.t.errors(), 0);
}

TEST(SwordCensus, ACutFruitCountsUntilItIsDestroyedTwoSecondsLater) {
  SwordLevel l("sword2");
  for (GameObject* o : findAllWithTag("good")) {
    o->setActive(false);
    destroy(*o);
  }
  std::vector<GameObject*> fruits = findAllWithTag("wc");
  ASSERT_FALSE(fruits.empty());
  // Leaves a single fruit, so the census depends on that one alone.
  for (size_t i = 1; i < fruits.size(); ++i) {
    fruits[i]->setActive(false);
    destroy(*fruits[i]);
  }
  Ref<GameObject> fruit = fruits[0];
  // The touch comes at about 0.3 s, so the fruit is destroyed at about 2.3 s. The censuses at 1 s
  // and 2 s still find it, and the one at 3 s wins.
  l.t.seconds(0.3f);
  l.touch(*fruit);
  EXPECT_EQ(fruit->layer(), Layers::index("orange"));
  float y = fruit->transform().position().y;
  l.t.seconds(0.7f);
  EXPECT_LT(fruit->transform().position().y, y - 0.5f) << "a cut fruit drops through the field";
  EXPECT_EQ(l.player->fruitsLeft.size(), 1u);
  EXPECT_FALSE(l.player->done);
  l.t.seconds(1);
  EXPECT_EQ(l.player->fruitsLeft.size(), 1u) << "still there at the census 1.7 s after the touch";
  EXPECT_FALSE(l.player->done);
  l.t.seconds(1);
  EXPECT_FALSE(fruit);
  EXPECT_TRUE(l.player->done);
}

TEST(SwordFail, ABombFailsAndABombAfterTheWinStillReloads) {
  {
    SwordLevel l("sword4");
    // Objects are numbered across all patches in order: 7 x 3 plants and 5 x 3 fruits take 1 to
    // 36, so 37 is the first bomb.
    l.touch(l.object("bomb 37"));
    EXPECT_TRUE(l.player->done);
    EXPECT_TRUE(l.shown("failButton"));
    // The stick is held after the fail, so only `done` can keep the player in place.
    l.t.holdJoystick({1, 0});
    l.t.seconds(0.2f);
    vec3 at = l.player->transform().position();
    l.t.seconds(0.5f);
    EXPECT_LT(distance(l.player->transform().position(), at), 0.01f) << "the mover stops";
    l.t.seconds(0.9f);
    EXPECT_EQ(l.t.requestedScene(), "sword4");
    EXPECT_EQ(l.t.store().getInt("level"), 1);
  }
  {
    SwordLevel l("sword4", 4);
    l.clearField();
    l.t.seconds(1.05f);
    ASSERT_TRUE(l.player->done);
    // The win at about 1 s has the next scene due at about 3.5 s; this touch has the restart due
    // at about 2.6 s, which therefore comes first. The stored level is already 5, since the win
    // counted.
    l.touch(l.object("bomb 37"));
    l.t.seconds(1.3f);
    EXPECT_EQ(l.t.world().sceneRequests(), 0);
    l.t.seconds(0.3f);
    EXPECT_EQ(l.t.requestedScene(), "sword4") << "the restart comes before the next scene";
    EXPECT_EQ(l.t.store().getInt("level"), 5);
  }
}

// The first scene played to its win: lanes from the near edge to the far one push the plants
// over the far edge, and the pit takes them.
TEST(SwordPlay, TheFirstFieldIsSweptToItsWin) {
  SwordLevel l;
  ASSERT_TRUE(l.t.click(l.object("beginButton")));
  EXPECT_FALSE(l.shown("startObj"));
  const Transform& at = l.player->transform();
  for (int pass = 0; pass < 6 && !l.player->done; ++pass)
    for (float x = -5; x <= 5.5f && !l.player->done; x += 1.25f) {
      // Lanes lie 1.25 apart and the blade is 2.4 wide, so neighbouring sweeps overlap. Walking to
      // z 8.6 carries the blade, 0.9 ahead of the player, past the field's edge at 9.
      idle::walkTo(l.t, at, {x, 0, -8}, 0.3f, 8);
      idle::walkTo(l.t, at, {x, 0, 8.6f}, 0.3f, 8);
    }
  // Long enough for one more census after the last plant is gone.
  l.t.seconds(1.1f);
  EXPECT_TRUE(l.player->done);
  EXPECT_GT(l.t.world().time(), 10) << "a sweep takes a while";
  EXPECT_EQ(findAllWithTag("good").size(), 0u);
  EXPECT_TRUE(l.shown("winButton"));
  l.t.seconds(2.6f);
  EXPECT_EQ(l.t.requestedScene(), "sword");
  EXPECT_EQ(l.t.errors(), 0);
}

}  // namespace
