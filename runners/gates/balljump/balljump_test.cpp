#include "runners/gates/balljump/balljump.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/physics/rigidbody.h"
#include "runners/gates/common/gate_scene_test.h"

using namespace engine;

namespace {

constexpr float kLockout = 1;

class BalljumpTest : public gates::GateSceneTest<balljumpPlayer> {
 protected:
  Rigidbody& rb() { return *player->getComponent<Rigidbody>(); }
  void jump() { t().find("jumpButton")->get<Button>()->click(); }

  // For the gate cases: time runs, but the stack hangs still wherever it is put and never
  // begins, so it only meets what it is put into.
  void holdStill() {
    t().setTimeScale(1);
    rb().isKinematic = true;
    rb().useGravity = false;
    t().step(2);
  }
  // Puts the bottom ball inside the object, then takes the stack out of everything again.
  void touch(const char* tag) { touch(*tagged(tag).front()); }
  void touch(GameObject& object) {
    GateSceneTest::touch(object, 0.3f);
    body().setPosition({0, 8, -3});
    t().step(3);
  }
  void touchGate(const char* tag) {
    touch(tag);
    t().seconds(kLockout);
  }
  // The ball display as a row of 0 and 1, `b` first.
  std::string balls() {
    std::string s;
    for (auto* f :
         {&player->b, &player->b2, &player->b3, &player->b4, &player->b5, &player->b6, &player->b7, &player->b8,
          &player->b9, &player->b10, &player->b11, &player->b12, &player->b13, &player->b14, &player->b15})
      s += (*f)->activeSelf() ? '1' : '0';
    return s;
  }
};

TEST_F(BalljumpTest, NothingMovesUntilTheFirstJumpWhichReplacesTheWholeVelocity) {
  open("balljump", 1);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(player->levelText->text, "Level 1");
  EXPECT_EQ(player->scoreText->text, "0/3");
  EXPECT_EQ(balls(), "100000000000000");
  vec3 start = body().position();
  t().seconds(1);
  EXPECT_EQ(body().position(), start);

  rb().setVelocity({2, 0, 3});  // drift the jump must end
  jump();
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_TRUE(player->began);
  EXPECT_FALSE(shown("beginButton"));
  EXPECT_EQ(rb().velocity(), vec3(0, 4.25f, 0));
  t().step(3);
  EXPECT_GT(body().position().y, start.y);
  EXPECT_EQ(body().position().x, start.x);

  // Every press sets the velocity again, in the air too; the debug key lifts harder.
  t().seconds(0.2f);
  jump();
  EXPECT_EQ(rb().velocity(), vec3(0, 4.25f, 0));
  t().tapKey("space");
  EXPECT_NEAR(rb().velocity().y, 5, 0.25f);
}

TEST_F(BalljumpTest, TheStackMovesForwardOnlyWhileInTheAir) {
  open("balljump", 1);
  jump();
  ASSERT_TRUE(t().stepUntil([&] { return !player->grounded && body().position().z > 0; }, 1));
  ASSERT_TRUE(t().stepUntil([&] { return player->grounded; }, 2));
  float landedZ = body().position().z;
  EXPECT_GT(landedZ, 2);
  t().seconds(1);
  EXPECT_TRUE(player->grounded);
  EXPECT_NEAR(body().position().z, landedZ, 0.01f);  // only the contact solver nudges it
  jump();
  t().seconds(0.4f);
  EXPECT_GT(body().position().z, landedZ);
}

TEST_F(BalljumpTest, BallGatesCountInSingleStepsAndTheZeroHookFails) {
  open("balljump", 1);
  holdStill();
  touchGate("good");
  EXPECT_EQ(player->ballCount, 4);
  EXPECT_EQ(balls(), "111100000000000");  // a jump of three would show only the fourth ball
  touch("bluff");
  touch("bluff");
  EXPECT_EQ(player->ballCount, 2);
  EXPECT_EQ(player->score, 2);
  EXPECT_EQ(balls(), "110000000000000");
  EXPECT_FALSE(shown("failButton"));

  // 2, 1, 0 (the fail), -1.
  touch("bad");
  EXPECT_EQ(player->ballCount, -1);
  EXPECT_EQ(balls(), "000000000000000");
  EXPECT_TRUE(shown("failButton"));
  EXPECT_EQ(Time::timeScale(), 0);
}

TEST_F(BalljumpTest, TheSharedLockoutLetsOneBallGateActPerSecond) {
  open("balljump", 1);
  holdStill();
  auto goods = tagged("good");
  touch("good");
  touch("good2");  // within the lockout: no effect, and the gate stands
  EXPECT_EQ(player->ballCount, 4);
  EXPECT_TRUE(tagged("good2").front()->activeSelf());
  touch("bluff");  // blocks have no lockout
  EXPECT_EQ(player->ballCount, 3);
  t().seconds(kLockout);
  touch("good2");
  EXPECT_EQ(player->ballCount, 7);
}

TEST_F(BalljumpTest, FifteenBallsOrMoreShowFourteen) {
  open("balljump", 1);
  holdStill();
  for (int i = 0; i < 5; ++i) touchGate("good");  // the gates stand: one gate serves again
  EXPECT_EQ(player->ballCount, 16);
  EXPECT_EQ(balls(), "111111111111110");
  touchGate("bad");
  EXPECT_EQ(player->ballCount, 13);
  EXPECT_EQ(balls(), "111111111111100");
}

TEST_F(BalljumpTest, TheWallTakesTwelveBalls) {
  struct Case {
    int goods;  // "good" gates taken first, three balls each
    int left;
    bool failed;
  };
  for (Case c : {Case{4, 1, false}, {3, -2, true}, {0, -11, true}}) {
    SCOPED_TRACE(c.goods);
    open("balljump2");
    holdStill();
    for (int i = 0; i < c.goods; ++i) touchGate("good");
    touch("wc");
    EXPECT_EQ(player->ballCount, c.left);
    EXPECT_EQ(shown("failButton"), c.failed);
    EXPECT_EQ(balls().front(), c.failed ? '0' : '1');
    EXPECT_EQ(balls().substr(1), "00000000000000");
  }
}

TEST_F(BalljumpTest, TheFinishComparesThePointsWithTheTarget) {
  struct Case {
    int blocks;
    bool won;
  };
  for (Case c : {Case{3, true}, {4, true}, {2, false}}) {
    SCOPED_TRACE(c.blocks);
    open("balljump", 4);
    holdStill();
    touchGate("good2");
    auto blocks = tagged("bluff");
    for (int i = 0; i < c.blocks; ++i) touch(*blocks[static_cast<size_t>(i)]);
    EXPECT_FALSE(blocks[0]->activeSelf());
    EXPECT_EQ(player->score, c.blocks);
    touch("finish");
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(shown("winButton"), c.won);
    EXPECT_EQ(shown("winPar"), c.won);
    EXPECT_EQ(shown("failButton"), !c.won);
    EXPECT_EQ(t().store().getInt("level"), c.won ? 5 : 4);
  }
}

TEST_F(BalljumpTest, NextFollowsTheBalljumpRotationAndRestartReloads) {
  expectNextScenes("balljump3", {{1, {}, "balljump2"},
                                 {2, {}, "balljump3"},
                                 {3, {}, "balljump4"},
                                 {4, {0}, "balljump2"},
                                 {5, {1}, "balljump3"},
                                 {6, {2}, "balljump4"},
                                 {7, {3}, "balljump"},
                                 {0, {}, ""}});
  open("balljump3");
  player->restart();
  t().step();
  EXPECT_EQ(t().requestedScene(), "balljump3");
}

TEST_F(BalljumpTest, PlayThroughHoppingFromTheGroundWins) {
  open("balljump", 1);
  bool over = t().stepUntil(
      [&] {
        if (shown("winButton") || shown("failButton")) return true;
        if (!player->began || player->grounded) jump();
        return false;
      },
      40);
  ASSERT_TRUE(over);
  EXPECT_TRUE(shown("winButton"));
  EXPECT_FALSE(shown("failButton"));
  // Single hops take the low gates (+3, +4) and every block (five), never the high gates.
  EXPECT_EQ(player->score, 5);
  EXPECT_EQ(player->ballCount, 3);
  EXPECT_EQ(balls(), "111000000000000");
  EXPECT_EQ(player->scoreText->text, "5/3");
  EXPECT_EQ(t().store().getInt("level"), 2);
  clickIn("winButton");
  t().step();
  EXPECT_EQ(t().requestedScene(), "balljump2");
}

}  // namespace
