/*
 * Tests the burger player in its real scenes. One group touches pickups, obstacles and the finish
 * directly and checks the count, the slots and the heights of the layers. Another checks which
 * scene follows each level, and the last plays both tracks from the begin button to the finish
 * with a steered joystick. The direct tests rely on stepping away after a contact, so that the
 * next touch counts as a new one.
 */
#include "runners/stacking/burger/burger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runners/gates/common/gate_scene_test.h"

using namespace engine;

namespace {

class BurgerTest : public gates::GateSceneTest<burgerPlayer> {
 protected:
  // Moves the runner behind the start, clear of the first row at z = 8, and steps so that the
  // contact ends. Without it a second touch of the same object would not enter its trigger again.
  void stepAside() {
    body().setPosition({0, 0, -5});
    t().step(2);
  }
  // Takes the nearest pickup with the tag, showing it again first, so one pickup serves many times.
  void take(const char* tag, int n = 1) {
    std::vector<GameObject*> items = tagged(tag);
    ASSERT_FALSE(items.empty()) << tag;
    GameObject* pickup = items.front();
    for (int i = 0; i < n; ++i) {
      pickup->setActive(true);
      touch(*pickup);
      EXPECT_FALSE(pickup->activeSelf());
      stepAside();
    }
  }
  // Counts only objects that are active along with all their parents.
  int live(const char* name) {
    int n = 0;
    for (const auto& o : t().world().objects()) n += o->name() == name && o->activeInHierarchy() ? 1 : 0;
    return n;
  }
  // Counts hidden layers as well, so a layer knocked off still adds to it.
  int layersMade() { return static_cast<int>(t().findComponents<burgerIngredient>().size()); }
  // Where a layer's look stands above the runner.
  float lookHeight(GameObject& layer) { return layer.transform().find("look")->position().y - body().position().y; }
};

TEST_F(BurgerTest, EachIngredientSettlesOneLayerHigherAndAnObstacleKnocksTheTopOneOff) {
  open("burger1");
  const char* order[] = {"meat", "cheese", "tomato", "greens"};
  // Paired by index with order above; a change to one needs the same change to the other.
  const float drops[] = {burgerObject::kDrop, burgerCheese::kDrop, burgerTomato::kDrop, burgerGreens::kDrop};
  for (const char* tag : order) take(tag);
  EXPECT_EQ(player->objectCount, 4);
  GameObject* stackParent = t().findAny("objects parent");
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(order[i]);
    GameObject& layer = *player->obj[static_cast<size_t>(i)];
    EXPECT_EQ(layer.name(), order[i]);
    EXPECT_EQ(layer.parent(), stackParent);
    // Lowered by its own amount, under a parent that moved it with the runner since.
    EXPECT_NEAR(layer.transform().position().y - body().position().y, 0.6f + 0.2f * i - drops[i], 1e-4f);
    // The drop cancels out in the look. For the cheese at i = 1 the origin stands at 0.8 - 3.3 =
    // -2.5, yet its look is at 0.8.
    EXPECT_NEAR(lookHeight(layer), 0.6f + 0.2f * i, 1e-4f);
    EXPECT_NEAR(layer.transform().position().z, body().position().z, 1e-4f);
  }
  for (size_t i = 4; i < player->obj.size(); ++i) EXPECT_FALSE(player->obj[i]) << "slot " << i + 1;

  // Taken now because the slot is given to another layer further down, while this object has to be
  // checked again after that.
  GameObject& greens = *player->obj[3];
  GameObject& obstacle = *tagged("obstacle").front();
  touch(obstacle);
  EXPECT_EQ(live("obstaclePar"), 1);
  EXPECT_FALSE(obstacle.activeSelf());
  EXPECT_FALSE(greens.activeSelf());
  EXPECT_EQ(player->objectCount, 3);
  stepAside();

  // The next layer takes the knocked-off one's slot and height; the old one stays, hidden.
  take("meat");
  EXPECT_EQ(player->obj[3]->name(), "meat");
  // Three layers were left, so the new one stands at 0.6 + 0.2 * 3 = 1.2, where the greens were.
  EXPECT_NEAR(lookHeight(*player->obj[3]), 1.2f, 1e-4f);
  EXPECT_FALSE(greens.activeSelf());
  // Four layers from the start and the new meat; the hidden greens are among them.
  EXPECT_EQ(layersMade(), 5);
  EXPECT_EQ(t().errors(), 0);
}

TEST_F(BurgerTest, PastTwentyTheCountRunsOnWithoutLayersAndObstaclesTakeNothingOff) {
  open("burger2");
  take("cheese", 21);
  EXPECT_EQ(player->objectCount, 21);
  EXPECT_EQ(layersMade(), 20);
  GameObject& top = *player->obj[19];
  // The twentieth layer was made on nineteen: 0.6 + 0.2 * 19 = 4.4. The 21st pickup only raised
  // the count.
  EXPECT_NEAR(lookHeight(top), 4.4f, 1e-4f);

  GameObject& obstacle = *tagged("obstacle").front();
  touch(obstacle);
  EXPECT_FALSE(obstacle.activeSelf());
  EXPECT_EQ(live("obstaclePar"), 1);
  EXPECT_EQ(player->objectCount, 21);
  EXPECT_TRUE(top.activeSelf());
  EXPECT_EQ(t().errors(), 0);
}

TEST_F(BurgerTest, AnObstacleOnAnEmptyStackOnlySpawnsItsEffect) {
  open("burger1");
  GameObject& obstacle = *tagged("obstacle").front();
  touch(obstacle);
  EXPECT_FALSE(obstacle.activeSelf());
  EXPECT_EQ(live("obstaclePar"), 1);
  EXPECT_EQ(player->objectCount, 0);
  EXPECT_EQ(layersMade(), 0);
  EXPECT_EQ(t().errors(), 0);
}

TEST_F(BurgerTest, TheFinishRatesTheCountAndPutsTheBunTopOnAStackOfTwentyOrLess) {
  struct Case {
    int count;
    const char* text;
  };
  const Case cases[] = {{0, "A small size burger"},    {3, "A small size burger"},    {4, "A medium size burger!"},
                        {7, "A medium size burger!"},  {8, "A big size burger!!"},    {11, "A big size burger!!"},
                        {12, "A huge size burger!!!"}, {20, "A huge size burger!!!"}, {25, "A huge size burger!!!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    open("burger1", 3);
    // Setting the count alone is enough, since crossFinish reads no slot of the stack.
    player->objectCount = c.count;
    touch(*tagged("finish").front());
    EXPECT_EQ(player->finishText->text, c.text);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(shown("winButton") && shown("winPar"));
    // The stop at the finish comes from the time scale, not from this flag.
    EXPECT_FALSE(player->done);
    // The stored level goes up to 4 while the text still shows the level being played.
    EXPECT_EQ(t().store().getInt("level"), 4);
    EXPECT_EQ(player->levelText->text, "Level 3");
    std::vector<burgerHead*> tops = t().findComponents<burgerHead>();
    if (c.count > 20) {
      EXPECT_TRUE(tops.empty());
    } else {
      // With 20 layers the bun top's origin ends at 0.6 + 4 - 1.2 = 3.4 above the runner.
      ASSERT_EQ(tops.size(), 1u);
      EXPECT_NEAR(tops.front()->transform().position().y - body().position().y,
                  0.6f + 0.2f * c.count - burgerHead::kDrop, 1e-4f);
      EXPECT_EQ(tops.front()->parentO.get(), t().findAny("objects parent"));
    }
  }
}

TEST(Burger, NextFollowsTheLevelReadAtCreation) {
  struct Case {
    // The draw is the scripted random index into the later-level scenes; -1 means none is
    // scripted.
    int level, draw;
    const char* scene;
  };
  const Case cases[] = {{1, -1, "burger2"}, {2, -1, "burger1"}, {3, -1, "burger2"},
                        {4, 0, "burger1"},  {9, 1, "burger2"},  {0, -1, ""}};
  for (const Case& c : cases) {
    TestWorld t;
    t.followSceneLoads(false);
    t.store().setInt("level", c.level);
    ASSERT_TRUE(t.load("burger1"));
    // Lets start() read the stored level before next() uses it.
    t.step();
    if (c.draw >= 0) Random::scriptInts({c.draw});
    t.findComponent<burgerPlayer>()->next();
    t.step();
    EXPECT_EQ(t.requestedScene(), c.scene) << "level " << c.level;
  }
}

class BurgerPlay : public BurgerTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // Runs to the finish steering for the targets, and returns the verdict.
  std::string runFor(const std::vector<GameObject*>& targets) {
    EXPECT_TRUE(t().click(*player->beginButton));
    EXPECT_TRUE(t().stepUntil(
        [&] {
          player->joystick->setAxes(steerFor(targets, 0.8f));
          // crossFinish sets the time scale to 0, which marks the end of the run.
          return Time::timeScale() == 0;
        },
        30));
    EXPECT_TRUE(shown("winButton"));
    EXPECT_EQ(t().findComponents<burgerHead>().size(), 1u);
    return player->finishText->text;
  }
};

TEST_P(BurgerPlay, TakingEveryIngredientBuildsAHugeBurger) {
  open(GetParam(), 2);
  std::vector<GameObject*> food;
  for (const char* tag : {"meat", "cheese", "tomato", "greens"})
    for (GameObject* g : tagged(tag)) food.push_back(g);
  // The tracks hold 13 and 15 ingredients: at least the 12 a huge burger takes, and within the 20
  // that still get a bun top.
  EXPECT_EQ(runFor(food), "A huge size burger!!!");
  EXPECT_EQ(player->objectCount, static_cast<int>(food.size()));
  clickIn("winButton");
  t().step();
  // Level 2 leads to burger1 on either track, as the choice goes by level and not by the current
  // scene.
  EXPECT_EQ(t().requestedScene(), "burger1");
  EXPECT_EQ(t().errors(), 0);
}

TEST_P(BurgerPlay, RunningIntoTheObstaclesLeavesASmallBurger) {
  open(GetParam(), 1);
  // Food met on the way may still be taken, so the test asks for a small burger, not an empty one.
  EXPECT_EQ(runFor(tagged("obstacle")), "A small size burger");
  EXPECT_LE(player->objectCount, 3);
  EXPECT_EQ(t().errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Tracks, BurgerPlay, ::testing::Values("burger1", "burger2"));

}  // namespace
