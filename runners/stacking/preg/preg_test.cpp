/*
 * Plays the pregnancy runner in its real scenes and checks health, months, belly, win, loss and
 * the choice of the next scene. Most tests open a scene, then either set the player's public
 * fields or bring the runner into contact with one tagged object, and read the result from the
 * player and the interface. A change to health needs a step before the bar and the buttons follow,
 * since update() derives them. The parameterised test instead steers through each whole track with
 * the joystick.
 */
#include "runners/stacking/preg/preg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/camera.h"
#include "runners/gates/common/gate_scene_test.h"
#include "runners/stacking/common/next_scene_testing.h"

using namespace engine;

namespace {

class PregTest : public gates::GateSceneTest<playerPreg> {
 protected:
  // Ends the current contact. At z = -5 the runner is well behind the first row of pickups at z =
  // 6, so the next touch is a fresh one.
  void stepAside() {
    body().setPosition({0, 0, -5});
    t().step(2);
  }
  void take(GameObject& o) {
    touch(o);
    stepAside();
  }
  // One digit for each belly object in order, 1 when active: "110000" means `ball` and `ball2`.
  std::string belly() {
    std::string s;
    for (const auto& b : player->ball) s += b->activeSelf() ? '1' : '0';
    return s;
  }
  // Which of `bar1` to `bar11` the health bar shows, from 1.
  int barShown() {
    // Exact comparison works because update() copies these values unchanged. The picture is left
    // out, being the same in all eleven looks.
    for (size_t i = 0; i < player->bar.size(); ++i)
      if (player->healthBar->fillAmount == player->bar[i].fill && player->healthBar->colour == player->bar[i].colour)
        return static_cast<int>(i) + 1;
    // No look matched; real bars count from 1.
    return 0;
  }
};

TEST_F(PregTest, TheHealthBarShowsElevenBandsAndNoHealthLeftLoses) {
  struct Case {
    float health;
    int bar;
  };
  // Values on and just beside the band floors: 90 still gives bar 1, while 89.99 gives bar 2.
  const Case cases[] = {{100, 1}, {90, 1}, {89.99f, 2}, {55, 5}, {10, 9}, {9.99f, 10}, {0.01f, 10}, {0, 11}, {-1, 11}};
  for (const Case& c : cases) {
    // Reopened for each case, because a loss stops the time and hides the display.
    open("preg");
    ASSERT_TRUE(t().click(*player->beginButton));
    player->health = c.health;
    t().step();
    EXPECT_EQ(barShown(), c.bar) << c.health;
    bool lost = c.bar == 11;
    EXPECT_EQ(shown("failButton"), lost) << c.health;
    EXPECT_EQ(Time::timeScale(), lost ? 0 : 1) << c.health;
    EXPECT_EQ(player->pregCanvas->activeSelf(), !lost) << c.health;
  }
}

TEST_F(PregTest, FoodBadThingsAndMonthsAtTheirContacts) {
  open("preg");
  EXPECT_EQ(player->health, 45);
  ASSERT_TRUE(t().click(*player->beginButton));
  EXPECT_TRUE(player->pregCanvas->activeSelf());
  take(*tagged("good").front());
  EXPECT_FLOAT_EQ(player->health, 49);
  take(*tagged("bad").front());
  // 49 - 15 = 34, which reaches the floor of 30 but not 40, hence bar 7.
  EXPECT_FLOAT_EQ(player->health, 34);
  EXPECT_EQ(barShown(), 7);
  take(*tagged("case").front());
  EXPECT_EQ(player->month, 2);
  EXPECT_EQ(player->timeText->text, "Month 2");
  EXPECT_EQ(belly(), "100000");
  EXPECT_EQ(t().errors(), 0);
}

TEST_F(PregTest, EachBellyShowsAtItsMonthAndStays) {
  open("preg");
  // The belly after reaching months 2 to 10.
  const char* const expected[] = {"100000", "100000", "110000", "111000", "111100",
                                  "111110", "111110", "111111", "111111"};
  // Months 3, 8 and 10 have no belly object of their own, so the string repeats there.
  for (const char* want : expected) {
    ++player->month;
    player->checkMonth();
    EXPECT_EQ(belly(), want) << "month " << player->month;
  }
  // Losing hides the belly with the display.
  player->health = 0;
  t().step();
  EXPECT_EQ(belly(), "000000");
}

TEST_F(PregTest, TheFinishWinsWhateverTheMonthWithTheTimeRunning) {
  open("preg", 2);
  ASSERT_TRUE(t().click(*player->beginButton));
  take(*tagged("finish").front());
  EXPECT_TRUE(player->done);
  EXPECT_TRUE(shown("finishButton"));
  EXPECT_FALSE(player->pregCanvas->activeSelf());
  EXPECT_FALSE(player->cam1->activeSelf());
  EXPECT_EQ(Camera::main()->gameObject().name(), player->cam2->name());
  EXPECT_TRUE(player->cam2->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(t().store().getInt("level"), 3);
  EXPECT_EQ(player->month, 1);
}

TEST(Preg, NextFollowsTheLevelReadAtCreation) {
  struct Case {
    int level, draw;
    const char* scene;
  };
  // Levels 1 and 2 have a fixed successor, level 3 follows the draw, and level 0 requests no
  // scene.
  const Case cases[] = {{1, -1, "preg2"}, {2, -1, "preg"}, {3, 0, "preg"}, {3, 1, "preg2"}, {0, -1, ""}};
  for (const Case& c : cases)
    EXPECT_EQ(runners::nextSceneFrom<playerPreg>("preg", c.level, c.draw), c.scene) << "level " << c.level;
}

class PregPlay : public PregTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PregPlay, EatsWellGrowsTheBellyAndWins) {
  open(GetParam(), 1);
  ASSERT_TRUE(t().click(*player->beginButton));
  // Taken once at the start, so that a pickup taken stays the target until it is passed.
  std::vector<GameObject*> targets = tagged("good");
  for (GameObject* g : tagged("case")) targets.push_back(g);
  // The condition also steers, setting the joystick anew on each call. It ends on a loss too, so
  // the check below tells which came.
  ASSERT_TRUE(t().stepUntil(
      [&] {
        player->joystick->setAxes(steerFor(targets, 0.6f));
        return shown("finishButton") || shown("failButton");
      },
      30));
  EXPECT_TRUE(shown("finishButton"));
  // preg2 has nine months, three of them beside food. Choosing the food each time still leaves
  // six, and 1 + 6 = 7.
  EXPECT_GE(player->month, 7);
  EXPECT_GT(player->health, 45);
  clickIn("finishButton");
  t().step();
  EXPECT_EQ(t().requestedScene(), "preg2");
  EXPECT_EQ(t().errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Tracks, PregPlay, ::testing::Values("preg", "preg2"));

TEST_F(PregTest, TakingTheBadThingsLosesAtExactlyNoHealth) {
  open("preg");
  ASSERT_TRUE(t().click(*player->beginButton));
  std::vector<GameObject*> bad = tagged("bad");
  // 45 - 3 × 15 = 0, and health of exactly 0 already counts as lost.
  for (int i = 0; i < 3; ++i) take(*bad[static_cast<size_t>(i)]);
  EXPECT_FLOAT_EQ(player->health, 0);
  EXPECT_TRUE(shown("failButton"));
  EXPECT_EQ(Time::timeScale(), 0);
  clickIn("failButton");
  t().step();
  EXPECT_EQ(t().requestedScene(), "preg");
}

}  // namespace
