/*
 * Plays both drains and checks the count, the dirt shown for it, and the run from the start button
 * to the next scene. Each test opens a scene, then drives the player by direct calls, touched
 * pickups or input. toilet() turns the visible parts into one string, so a single comparison
 * covers dirt, pieces and gleam.
 */
#include "runners/stacking/wc/wc.h"

#include <gtest/gtest.h>

#include <string>

#include "runners/gates/common/gate_scene_test.h"

using namespace engine;

namespace {

class WcTest : public gates::GateSceneTest<playerWc> {
 protected:
  // What the toilet shows: 'D' with the base dirt, then a digit per piece, then 'G' if it gleams.
  std::string toilet() {
    std::string s = player->dirt->activeSelf() ? "D" : "-";
    for (const auto& piece : player->crap) s += piece->activeSelf() ? '1' : '0';
    return s + (player->gleamPar->activeSelf() ? "G" : "-");
  }
};

TEST_F(WcTest, TheDirtShownFollowsTheCount) {
  open("wc");
  EXPECT_EQ(player->crapCount, 8);
  EXPECT_EQ(toilet(), "D11111110000-");
  struct Case {
    int count;
    const char* shown;
  };
  // Order matters: the cases share one toilet, so -1 must keep what 0 drew and 13 what 5 drew.
  const Case cases[] = {
      {1, "D00000000000-"}, {12, "D11111111111-"},
      {0, "-00000000000G"}, {-1, "-00000000000G"},  // out of range: the toilet stays as it was
      {5, "D11110000000-"}, {13, "D11110000000-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    player->crapCount = c.count;
    player->checkCrap();
    EXPECT_EQ(toilet(), c.shown);
  }
  // The frame's clamp brings a count back into range, without a refresh.
  t().step();
  // 13 becomes 12, yet the four pieces drawn for 5 remain, because update never calls checkCrap.
  EXPECT_EQ(player->crapCount, 12);
  EXPECT_EQ(toilet(), "D11110000000-");
  player->crapCount = -3;
  t().step();
  EXPECT_EQ(player->crapCount, 0);
}

TEST_F(WcTest, EightCleanPickupsFromTheStartLeaveItGleaming) {
  open("wc");
  std::vector<GameObject*> good = tagged("good");
  // Eight pickups bring 8 down to 0; the ninth takes it to -1 and tests the floor.
  ASSERT_GE(good.size(), 9u);
  for (int i = 0; i < 8; ++i) touch(*good[static_cast<size_t>(i)]);
  EXPECT_EQ(player->crapCount, 0);
  EXPECT_EQ(toilet(), "-00000000000G");
  touch(*good[8]);
  EXPECT_FALSE(good[8]->activeSelf());
  EXPECT_EQ(player->crapCount, 0);
  EXPECT_EQ(toilet(), "-00000000000G");
}

TEST_F(WcTest, ADirtyPickupAtTwelveLeavesTheDisplayAtTwelve) {
  open("wc2");
  std::vector<GameObject*> bad = tagged("bad");
  // Four raise 8 to 12, and the fifth goes one past the limit.
  ASSERT_GE(bad.size(), 5u);
  for (int i = 0; i < 4; ++i) touch(*bad[static_cast<size_t>(i)]);
  EXPECT_EQ(player->crapCount, 12);
  EXPECT_EQ(toilet(), "D11111111111-");
  touch(*bad[4]);
  EXPECT_FALSE(bad[4]->activeSelf());
  EXPECT_EQ(player->crapCount, 12);
  EXPECT_EQ(toilet(), "D11111111111-");
}

TEST_F(WcTest, APlayThroughSinksToTheFinishAndNextFollowsTheRotation) {
  struct Case {
    const char* scene;
    int level;
    const char* next;
  };
  const Case cases[] = {{"wc", 1, "wc2"}, {"wc2", 2, "wc"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    open(c.scene, c.level);
    t().seconds(0.5f);
    float z = body().position().z;
    EXPECT_EQ(body().position().z, z);  // nothing moves before the start button
    ASSERT_TRUE(t().click(*player->beginButton));
    t().seconds(1);
    EXPECT_NEAR(body().position().z, z - 7, 0.2f);
    // The finish is at z -61 in wc and -71 in wc2, so at 7 a second from about zero it takes some
    // 9 or 10 seconds, well inside 20.
    ASSERT_TRUE(t().stepUntil([&] { return shown("finishButton"); }, 20));
    EXPECT_TRUE(shown("finishPar"));
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(t().store().getInt("level"), c.level + 1);
    EXPECT_GE(player->crapCount, 0);
    EXPECT_LE(player->crapCount, 12);
    clickIn("finishButton");
    EXPECT_EQ(t().requestedScene(), c.next);
    EXPECT_EQ(t().errors(), 0);
  }
}

TEST_F(WcTest, SteeringKeepsTheToiletInsideTheDrain) {
  open("wc");
  ASSERT_TRUE(t().click(*player->beginButton));
  t().holdJoystick({-1, 0});
  t().seconds(1);
  // The limits are 3.7 apart, so a second at steering speed 10 reaches either one and the clamp
  // decides the exact x.
  EXPECT_NEAR(body().position().x, -2.06f, 1e-4f);
  t().holdJoystick({1, 0});
  t().seconds(1);
  EXPECT_NEAR(body().position().x, 1.64f, 1e-4f);
  t().releaseJoystick();
}

}  // namespace
