/*
 * Drives the sushi scenes through their triggers and checks the counts, the displays, the score
 * and the choice of the next scene. Most tests touch tagged objects one by one through the
 * fixture, which moves the waiter clear after each; the last steers whole runs on both tracks.
 */
#include "runners/stacking/sushi/sushi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runners/gates/common/gate_scene_test.h"

using namespace engine;

namespace {

class SushiTest : public gates::GateSceneTest<playerSushi> {
 protected:
  // Leaves the trigger, so that the next touch counts as a new entry, and gives update a chance to
  // floor the sushi count. The spot lies behind the start, away from the items.
  void stepAside() {
    body().setPosition({0, 0, -5});
    t().step(2);
  }
  // The list is gathered once, before the first touch, because each item taken goes inactive.
  void take(const char* tag, int n) {
    auto items = tagged(tag);
    ASSERT_GE(static_cast<int>(items.size()), n);
    for (int i = 0; i < n; ++i) {
      touch(*items[static_cast<size_t>(i)]);
      stepAside();
    }
  }
  std::string cups() {
    std::string s;
    for (const auto& c : player->c) s += c->activeSelf() ? '1' : '0';
    return s;
  }
  int sushiShown() {
    int n = 0;
    for (const auto& s : player->s) n += s->activeSelf() ? 1 : 0;
    return n;
  }
};

TEST_F(SushiTest, ABadWithNoCupsOwesOneAndTheNextCupOnlyPaysItBack) {
  open("sushi");
  take("good", 2);
  touch(*tagged("bad").front());
  stepAside();
  EXPECT_EQ(player->sushiCount, 0);  // -4 for the rest of that frame
  EXPECT_EQ(player->cupCount, -1);
  EXPECT_EQ(sushiShown(), 0);
  take("coin", 1);
  EXPECT_EQ(player->cupCount, 0);
  EXPECT_EQ(cups(), "000");  // the refresh at 0 hides c1 rather than showing a cup
  take("coin", 1);
  EXPECT_EQ(cups(), "100");
  EXPECT_EQ(t().errors(), 0);
}

TEST_F(SushiTest, TheScoreIsTheMultiplierTimesWhatCrossedTheLine) {
  struct Case {
    const char* what;
    int sushi, cups;
    bool caseBeforeLine;
    int score;
  };
  // In the last case the early table leaves 13 - 12 = 1 sushi and 3 - 3 = 0 cups, which is what
  // the line stores. The same table met again raises the multiplier to 2, hence 2 * (0 + 1).
  const Case cases[] = {
      {"nothing carried: no table is reached, the score is 0", 0, 0, false, 0},
      {"cups but no sushi: still no table", 0, 2, false, 0},
      {"13 sushi take two tables", 13, 2, false, 2 * (2 + 13)},
      // The table first served before the line is served again when the waiter walks on.
      {"a table before the line counts too", 13, 3, true, 2 * (0 + 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Level 5 is what the text still shows after the win, while the store already holds 6.
    open("sushi", 5);
    take("good", c.sushi);
    take("coin", c.cups);
    if (c.caseBeforeLine) {
      touch(*tagged("case").front());
      stepAside();
      EXPECT_EQ(player->multiplier, 1);
      EXPECT_EQ(player->cupCount, c.cups - 3);
      EXPECT_EQ(player->sushiCount, c.sushi - 12);
    }
    touch(*tagged("finish").front());
    // The waiter walks on along its own right axis, which the scene points along the track.
    player->begin();
    ASSERT_TRUE(t().stepUntil([&] { return player->done; }, 10));
    EXPECT_EQ(player->finalScore, c.score);
    EXPECT_EQ(player->finalText->text, "You earned $" + str(c.score));
    EXPECT_TRUE(shown("winButton") && shown("winPar"));
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(t().store().getInt("level"), 6);
    EXPECT_EQ(player->levelText->text, "Level 5");
  }
}

TEST(Sushi, NextFollowsTheLevelReadAtCreation) {
  struct Case {
    int level, draw;
    const char* scene;
  };
  // A draw of -1 means no random number is scripted, as levels 1 and 2 have a fixed scene. Levels
  // 3 and 8 take theirs from the draw, 0 for the first name and 1 for the second; level 0 requests
  // nothing.
  const Case cases[] = {{1, -1, "sushi"}, {2, -1, "sushi2"}, {3, 0, "sushi"}, {8, 1, "sushi2"}, {0, -1, ""}};
  for (const Case& c : cases) {
    TestWorld t;
    t.followSceneLoads(false);
    t.store().setInt("level", c.level);
    ASSERT_TRUE(t.load("sushi2"));
    t.step();
    if (c.draw >= 0) Random::scriptInts({c.draw});
    t.findComponent<playerSushi>()->next();
    t.step();
    EXPECT_EQ(t.requestedScene(), c.scene) << "level " << c.level;
  }
}

// The fixture is already a gtest test class, so the parameter comes in through the interface
// alone.
class SushiPlay : public SushiTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SushiPlay, CollectsCrossesServesTheTablesAndWins) {
  open(GetParam(), 1);
  std::vector<GameObject*> food = tagged("good");
  const int sushi = static_cast<int>(food.size());
  for (GameObject* g : tagged("coin")) food.push_back(g);
  // Enough tables past the line for the fullest tray the track allows.
  EXPECT_GE(12 * static_cast<int>(tagged("case").size()), std::max(48, sushi));
  ASSERT_TRUE(t().click(*player->beginButton));
  ASSERT_TRUE(t().stepUntil(
      [&] {
        player->joystick->setAxes(steerFor(food, 1.0f));
        return player->done;
      },
      40));
  EXPECT_EQ(player->finalSushi, sushi);
  EXPECT_GT(player->multiplier, 0);
  EXPECT_EQ(player->finalScore, player->multiplier * (player->finalCup + player->finalSushi));
  // Rounds up to whole tables: 13 sushi give 24 / 12 = 2, and 16 give 27 / 12, also 2.
  EXPECT_EQ(player->multiplier, (player->finalSushi + 11) / 12);
  clickIn("winButton");
  t().step();
  // The run was opened at level 1, and next still goes by that level after the win, so both tracks
  // lead to "sushi".
  EXPECT_EQ(t().requestedScene(), "sushi");
  EXPECT_EQ(t().errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Tracks, SushiPlay, ::testing::Values("sushi", "sushi2"));

}  // namespace
