/*
 * Plays the cake runner in its own scenes and checks what the player ends up seeing. The fixture
 * moves the runner's body onto a tagged object, lets the trigger handlers run, then parks the body
 * clear of the track before the next touch. Where a test needs an exact count, it writes the
 * counters and calls the refresh methods itself. Layers and toppings are compared as strings of 1
 * and 0, lowest layer or first topping first. The last suite steers through a whole run on both
 * tracks.
 */
#include "runners/stacking/cake/cake.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runners/gates/common/gate_scene_test.h"

using namespace engine;

namespace {

class CakeTest : public gates::GateSceneTest<playerCake> {
 protected:
  // Parks the body at z = -5, behind the first row at z = 7, so that it leaves the trigger it
  // touched and the next touch counts as a new entry.
  void stepAside() {
    body().setPosition({0, 0, -5});
    t().step(2);
  }
  // Looks the tag up afresh each round, because the handler deactivates the item just taken. A
  // failed assertion here leaves only this helper, so the calling test goes on.
  void take(const char* tag, int n) {
    for (int i = 0; i < n; ++i) {
      auto items = tagged(tag);
      ASSERT_FALSE(items.empty()) << tag;
      touch(*items.front());
      stepAside();
    }
  }
  std::string layers() {
    std::string s;
    for (const auto& l : player->cake) s += l->activeSelf() ? '1' : '0';
    return s;
  }
  // The strawberries shown on layer 10, 9, 8 or 7, as a row of eight.
  std::string strawberries(playerCake::Strawberries playerCake::*layer) {
    std::string s;
    for (const auto& b : player->*layer) s += b->activeSelf() ? '1' : '0';
    return s;
  }
};

TEST_F(CakeTest, LayersFollowTheCountInTheFullFormAndNothingElse) {
  open("cake");
  EXPECT_EQ(layers(), "0000000000");
  struct Case {
    int count;
    const char* layers;
  };
  // The order matters: 11 and -1 are out of range and leave the display as the case before them
  // set it, so both still show the seven layers of count 7. Zero is in range and clears the cake.
  const Case cases[] = {{3, "1110000000"},  {10, "1111111111"}, {7, "1111111000"}, {11, "1111111000"},
                        {-1, "1111111000"}, {0, "0000000000"},  {1, "1000000000"}};
  for (const Case& c : cases) {
    player->cakeCount = c.count;
    player->checkCake();
    EXPECT_EQ(layers(), c.layers) << "at " << c.count;
  }
}

TEST_F(CakeTest, AnObstacleAtOneLayerLeavesItShowingUntilTheNextSlice) {
  open("cake");
  take("good", 1);
  EXPECT_EQ(layers(), "1000000000");
  touch(*tagged("obstacle").front());
  // The hit refreshed the display with 1 - 2 = -1, which changes nothing, and the later flooring
  // to 0 in `update` does no refresh. That is why the layer still shows.
  EXPECT_EQ(player->cakeCount, 0);  // -1 for the rest of that frame
  EXPECT_EQ(layers(), "1000000000");
  stepAside();
  take("good", 1);
  EXPECT_EQ(player->cakeCount, 1);
  EXPECT_EQ(layers(), "1000000000");
  take("good", 2);
  EXPECT_EQ(layers(), "1110000000");
}

TEST_F(CakeTest, ToppingsGoOnTheTopLayerOnlyFromSevenLayersAndTheirCountsCarryOn) {
  open("cake");
  // Five layers are too few for `topLayer`, so the toppings taken next are counted but not shown.
  take("good", 5);
  take("straw", 1);
  take("kiwi", 1);
  EXPECT_EQ(player->strawCount, 1);
  EXPECT_EQ(player->kiwiCount, 1);
  for (auto layer :
       {&playerCake::cake7straw, &playerCake::cake8straw, &playerCake::cake9straw, &playerCake::cake10straw})
    EXPECT_EQ(strawberries(layer), "00000000");

  player->cakeCount = 7;
  player->checkCake();
  for (int i = 0; i < 2; ++i) {  // strawberries 2 and 3 go onto layer 7
    ++player->strawCount;
    player->checkStraw();
  }
  // The strawberry taken too early used up number 1, so numbers 2 and 3 fill the second and third
  // places.
  EXPECT_EQ(strawberries(&playerCake::cake7straw), "01100000");
  ++player->kiwiCount;
  player->checkKiwi();
  EXPECT_TRUE(player->cake7kiwi[1]->activeSelf());

  // An eighth layer covers them; the numbering runs on there.
  take("good", 1);
  EXPECT_EQ(layers(), "1111111100");
  // This is strawberry 4, so it shows in the fourth place of layer 8, and layer 7 keeps its two.
  take("straw", 1);
  EXPECT_EQ(strawberries(&playerCake::cake8straw), "00010000");
  EXPECT_EQ(strawberries(&playerCake::cake7straw), "01100000");
  for (int i = 0; i < 5; ++i) {  // strawberries 5 to 9
    ++player->strawCount;
    player->checkStraw();
  }
  EXPECT_EQ(strawberries(&playerCake::cake8straw), "00011111");  // a ninth shows nothing more

  // Hidden under an obstacle's blow, a layer keeps its toppings for when it comes back.
  touch(*tagged("obstacle").front());
  stepAside();
  EXPECT_EQ(layers(), "1111110000");
  EXPECT_EQ(strawberries(&playerCake::cake7straw), "01100000");
  // The strawberry is still active itself; only its parent layer is hidden, which is what brings
  // it back with the layer.
  EXPECT_FALSE(player->cake7straw[1]->activeInHierarchy());
  EXPECT_EQ(t().errors(), 0);
}

TEST(Cake, NextFollowsTheLevelReadAtCreation) {
  struct Case {
    int level, draw;
    const char* scene;
  };
  // Levels 1 and 2 walk through the fixed list; from level 3 on the scripted draw is the index
  // into the second list. A draw of -1 means that none is scripted.
  const Case cases[] = {{1, -1, "cake2"}, {2, -1, "cake"}, {3, 1, "cake2"}, {6, 0, "cake"}, {0, -1, ""}};
  for (const Case& c : cases) {
    TestWorld t;
    t.followSceneLoads(false);
    t.store().setInt("level", c.level);
    ASSERT_TRUE(t.load("cake"));
    t.step();
    if (c.draw >= 0) Random::scriptInts({c.draw});
    t.findComponent<playerCake>()->next();
    t.step();
    EXPECT_EQ(t.requestedScene(), c.scene) << "level " << c.level;
  }
}

class CakePlay : public CakeTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CakePlay, BuildsTheCakeDecoratesItAndWinsAtTheFinish) {
  open(GetParam(), 2);
  std::vector<GameObject*> pickups = tagged("good");
  for (const char* tag : {"straw", "kiwi"})
    for (GameObject* g : tagged(tag)) pickups.push_back(g);
  ASSERT_TRUE(t().click(*player->beginButton));
  ASSERT_TRUE(t().stepUntil(
      [&] {
        player->joystick->setAxes(steerFor(pickups, 1.0f));
        return Time::timeScale() == 0;
      },
      40));
  // The track "cake" has just nine slices, so the run there must take them all and hit no
  // obstacle.
  EXPECT_GE(player->cakeCount, 9);
  EXPECT_GE(player->strawCount, 3);
  EXPECT_GE(player->kiwiCount, 1);
  int toppings = 0;
  for (auto* row : {&player->cake10straw, &player->cake9straw, &player->cake8straw, &player->cake7straw})
    for (const auto& b : *row) toppings += b->activeSelf() ? 1 : 0;
  EXPECT_GT(toppings, 0);
  EXPECT_TRUE(shown("finishButton") && shown("finishPar"));
  EXPECT_FALSE(player->done);
  EXPECT_EQ(t().store().getInt("level"), 3);
  clickIn("finishButton");
  t().step();
  // The stored level is now 3, but `next` still goes by the 2 read at the start, which leads to
  // "cake" from either track.
  EXPECT_EQ(t().requestedScene(), "cake");
  EXPECT_EQ(t().errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Tracks, CakePlay, ::testing::Values("cake", "cake2"));

}  // namespace
