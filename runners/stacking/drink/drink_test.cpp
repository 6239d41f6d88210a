/*
 * Tests the drink runner in its built scene: the gates and their lockout, the delayed displays,
 * the win and a whole run. The helpers count what is visible, apart from bevCount and lemonCount,
 * so a display that lags can be told from a wrong count. Waits of 0.15 s carry a test past the
 * display delay of 0.1 s.
 */
#include "runners/stacking/drink/drink.h"

#include <gtest/gtest.h>

#include <vector>

#include "runners/gates/common/gate_scene_test.h"

using namespace engine;

namespace {

class DrinkTest : public gates::GateSceneTest<playerDrink> {
 protected:
  int glasses() {
    int n = 0;
    for (const auto& g : player->bev) n += g->activeSelf() ? 1 : 0;
    return n;
  }
  int lemons() {
    int n = 0;
    for (const auto& l : player->lem) n += l->activeSelf() ? 1 : 0;
    return n;
  }
  // The runner's first frames in a gate of the tag, in the nearest row that has one.
  void enter(const char* tag) {
    GameObject& gate = *tagged(tag).front();
    vec3 at = gate.transform().position();
    // Takes x and z from the gate but stays at ground height, whatever the gate's own y is.
    body().setPosition({at.x, 0, at.z});
    t().step(2);
  }
};

TEST_F(DrinkTest, AGoodAndABadGateWithinTheLockoutCountOnlyTheFirst) {
  open("drink");
  enter("good");
  EXPECT_EQ(player->bevCount, 2);
  EXPECT_FALSE(player->canTake);
  t().seconds(0.15f);
  EXPECT_EQ(glasses(), 2);  // the display catches up 0.1 s after the gate
  // Only about 0.15 s after the good gate, so still inside the lockout of 0.4 s.
  enter("bad");
  EXPECT_EQ(player->bevCount, 2);
  EXPECT_EQ(glasses(), 2);
  t().seconds(0.3f);
  EXPECT_TRUE(player->canTake);
  // The runner has to leave the bad gate first, since only entering a trigger counts and standing
  // in it does not.
  body().setPosition({0, 0, -5});
  t().step(2);
  enter("bad");
  EXPECT_EQ(player->bevCount, 0);
  t().seconds(0.15f);
  EXPECT_EQ(glasses(), 0);
  EXPECT_TRUE(tagged("good").front()->activeSelf());  // the gates stay
}

TEST_F(DrinkTest, ASpillFromNoGlassesFloorsBeforeTheDelayedRefreshHidesEveryGlass) {
  open("drink");
  player->bevCount = 3;
  player->bevCheck();
  ASSERT_EQ(glasses(), 3);
  player->bevCount = 0;  // the glasses still show three
  enter("bad");
  EXPECT_EQ(player->bevCount, 0);  // -2 for the rest of the contact's frame
  EXPECT_EQ(glasses(), 3);
  t().seconds(0.15f);
  EXPECT_EQ(glasses(), 0);
}

TEST_F(DrinkTest, LemonsShowOneToThreeAndAFourthChangesNothing) {
  open("drink");
  std::vector<GameObject*> found = tagged("lemon");
  ASSERT_EQ(found.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    touch(*found[static_cast<size_t>(i)]);
    EXPECT_FALSE(found[static_cast<size_t>(i)]->activeSelf());
    t().seconds(0.15f);
    EXPECT_EQ(lemons(), i + 1);
  }
  // The track holds three lemons, so a fourth can only be set by hand.
  player->lemonCount = 4;
  player->lemonCheck();
  EXPECT_EQ(lemons(), 3);
}

TEST_F(DrinkTest, TheWinWritesNoLevelAndNextAlwaysLoadsDrink) {
  for (int level : {1, 2, 5}) {
    SCOPED_TRACE(level);
    open("drink", level);
    touch(*tagged("finish").front());
    EXPECT_TRUE(shown("finishButton") && shown("winPar"));
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_FALSE(player->done);
    EXPECT_EQ(t().store().getInt("level"), level);
    clickIn("finishButton");
    t().step();
    EXPECT_EQ(t().requestedScene(), "drink");
  }
}

TEST_F(DrinkTest, PlayThroughTheGoodGatesFillsTheColumnAndWins) {
  open("drink");
  std::vector<GameObject*> targets = tagged("good");
  for (GameObject* l : tagged("lemon")) targets.push_back(l);
  ASSERT_TRUE(t().click(*player->beginButton));
  ASSERT_TRUE(t().stepUntil(
      [&] {
        player->joystick->setAxes(steerFor(targets, 1.0f));
        return Time::timeScale() == 0;
      },
      30));
  // Eight good gates give 16. The count may go higher, while the display ends at its sixteen
  // glasses.
  EXPECT_GE(player->bevCount, 16);
  EXPECT_EQ(glasses(), 16);
  EXPECT_EQ(lemons(), 3);
  EXPECT_TRUE(shown("finishButton"));
  // Reading back the fallback of -1 shows that no level was stored.
  EXPECT_EQ(t().store().getInt("level", -1), -1);
  // Time at a stand: the runner stays where it won.
  vec3 at = body().position();
  t().seconds(1);
  EXPECT_EQ(body().position(), at);
  EXPECT_EQ(t().errors(), 0);
}

}  // namespace
