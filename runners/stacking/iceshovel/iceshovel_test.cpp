/*
 * Checks iceShovel in its scenes, from single pickups up to whole runs. The helpers touch an
 * object, move the runner away and step, so update() has turned a full ball into a scoop before
 * anything is compared. Balls and cone are read as strings of shown and hidden objects, sizes as
 * the x scale. Where a test needs scoops but not the way to them, it sets iceCount and latestBall
 * and calls addIce() itself, in the order update() does.
 */
#include "runners/stacking/iceshovel/iceshovel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/mesh_renderer.h"
#include "runners/gates/common/gate_scene_test.h"
#include "runners/stacking/common/next_scene_testing.h"

using namespace engine;

namespace {

// Indexed by the player's colour code, which starts at 1; the first entry only fills place 0.
const char* const kPickupTags[] = {"", "green", "orange", "blue"};

class ShovelTest : public gates::GateSceneTest<iceShovel> {
 protected:
  // Ends the contact, so that the next touch is a new one, and gives update() the frames in which
  // it checks the ball sizes.
  void stepAside() {
    body().setPosition({0, 0, -5});
    t().step(2);
  }
  void take(GameObject& o) {
    touch(o);
    stepAside();
  }
  // The first `n` pickups of the tag still on the track, nearest first.
  void takeFirst(const char* tag, int n) {
    std::vector<GameObject*> all = tagged(tag);
    // A failed ASSERT returns from this helper only; the calling test carries on, marked as
    // failed.
    ASSERT_GE(static_cast<int>(all.size()), n) << tag;
    for (int i = 0; i < n; ++i) take(*all[static_cast<size_t>(i)]);
  }
  // Which balls show, green, brown, pink.
  std::string balls() {
    std::string s;
    for (const auto* b : {&player->greenBall, &player->brownBall, &player->pinkBall})
      s += (*b)->activeSelf() ? '1' : '0';
    return s;
  }
  static float scale(const Ref<GameObject>& ball) { return ball->transform().localScale().x; }
  std::string cone() {
    std::string s(1, player->oBegin->activeSelf() ? '1' : '0');
    s += ' ';
    for (const auto& o : player->o) s += o->activeSelf() ? '1' : '0';
    return s;
  }
  static const MaterialRef& material(const Ref<GameObject>& o) {
    return o->getInChildren<MeshRenderer>(true)->material();
  }
};

// Green grows by 0.016 a pickup from 0.5, brown and pink by 0.015: a scoop at the 32nd green
// pickup and at the 34th brown or pink one.
TEST_F(ShovelTest, ABallBecomesAScoopAtItsThirtySecondOrThirtyFourthPickup) {
  struct Case {
    const char* zone;
    int colour;
    int pickups;
    Ref<GameObject> iceShovel::*ball;
    MaterialRef iceShovel::*scoop;
  };
  // A null zone means the green the player starts with. The counts follow from the growth: 0.5 +
  // 32 * 0.016 = 1.012 and 0.5 + 34 * 0.015 = 1.01 are the first sizes past 1.
  const Case cases[] = {{nullptr, 1, 32, &iceShovel::greenBall, &iceShovel::matGreen},
                        {"orangeZone", 2, 34, &iceShovel::brownBall, &iceShovel::matBrown}};
  for (const Case& c : cases) {
    open("ice shovel");
    if (c.zone) take(*tagged(c.zone).front());
    ASSERT_EQ(player->color, c.colour);
    const Ref<GameObject>& ball = player->*c.ball;
    // One pickup short of a scoop the ball is at 0.996 for green or 0.995 for brown, inside the
    // narrow band checked below.
    takeFirst(kPickupTags[c.colour], c.pickups - 1);
    EXPECT_EQ(player->iceCount, 0) << c.colour;
    EXPECT_TRUE(ball->activeSelf());
    EXPECT_LE(scale(ball), 1);
    EXPECT_GT(scale(ball), 0.99f);
    EXPECT_EQ(cone(), "0 000000000000");
    takeFirst(kPickupTags[c.colour], 1);
    EXPECT_EQ(player->iceCount, 1) << c.colour;
    EXPECT_EQ(player->latestBall, 0);
    EXPECT_FALSE(ball->activeSelf());
    EXPECT_FLOAT_EQ(scale(ball), 0.5f);
    EXPECT_EQ(cone(), "1 000000000000");
    EXPECT_EQ(material(player->oBegin), player->*c.scoop);
  }
}

TEST_F(ShovelTest, AZoneChangesTheBallsColourAndKeepsItsSize) {
  open("ice shovel");
  takeFirst("green", 10);
  float size = scale(player->greenBall);
  // Ten green pickups: 0.5 + 10 * 0.016.
  EXPECT_NEAR(size, 0.66f, 1e-4f);
  take(*tagged("orangeZone").front());
  EXPECT_EQ(player->color, 2);
  EXPECT_EQ(balls(), "010");
  EXPECT_FLOAT_EQ(scale(player->brownBall), size);
  EXPECT_EQ(material(player->shovel), player->matNormalBrown);
  take(*tagged("blueZone").front());
  EXPECT_EQ(balls(), "001");
  EXPECT_FLOAT_EQ(scale(player->pinkBall), size);
  EXPECT_EQ(material(player->shovel), player->matNormalPink);
  // The pink ball grows on from there.
  takeFirst("blue", 1);
  // Growth adds to the size carried over: 0.66 + 0.015 = 0.675.
  EXPECT_NEAR(scale(player->pinkBall), size + 0.015f, 1e-5f);
}

TEST_F(ShovelTest, AWrongColourOrAnObstacleLosesTheBallButKeepsTheScoops) {
  open("ice shovel");
  // Makes one scoop directly, sparing the 32 pickups it would take, so the test can show that
  // losing a ball leaves it alone.
  player->iceCount = 1;
  player->latestBall = 1;
  player->addIce();
  takeFirst("green", 5);
  ASSERT_EQ(balls(), "100");
  // The runner is still green, so an orange pickup costs it the ball and remains on the track.
  GameObject& wrong = *tagged("orange").front();
  take(wrong);
  EXPECT_TRUE(wrong.activeSelf());
  EXPECT_EQ(balls(), "000");
  for (const auto* b : {&player->greenBall, &player->brownBall, &player->pinkBall}) EXPECT_FLOAT_EQ(scale(*b), 0.5f);
  EXPECT_EQ(player->iceCount, 1);
  EXPECT_EQ(cone(), "1 000000000000");

  // Builds a new ball, from 0.5 to 0.58, so that the obstacle has something to take.
  takeFirst("green", 5);
  GameObject& obstacle = *tagged("obstacle").front();
  take(obstacle);
  EXPECT_TRUE(obstacle.activeSelf());
  EXPECT_EQ(balls(), "000");
  EXPECT_FLOAT_EQ(scale(player->greenBall), 0.5f);
  EXPECT_EQ(cone(), "1 000000000000");
}

TEST_F(ShovelTest, ScoopsPastTheTwelfthCountWithoutShowingAndTheFinishTellsThem) {
  open("ice shovel", 2);
  const char* const expected[] = {"1 000000000000", "0 110000000000", "0 111000000000"};
  for (int n = 1; n <= 13; ++n) {
    player->iceCount = n;
    // Cycles through the colours: n = 1 gives 2 (brown), n = 2 gives 3 (pink), n = 3 gives 1
    // (green). Hence the brown and pink expected in the first two slots.
    player->latestBall = 1 + n % 3;
    player->addIce();
    EXPECT_EQ(player->latestBall, 0);
    if (n <= 3) {
      EXPECT_EQ(cone(), expected[n - 1]);
    }
  }
  // The thirteenth call found no slot left, yet the message at the finish still says 13, because
  // it is written from iceCount.
  EXPECT_EQ(cone(), "0 111111111111");
  EXPECT_EQ(material(player->o[0]), player->matBrown);  // the first scoop's colour
  EXPECT_EQ(material(player->o[1]), player->matPink);
  touch(*tagged("finish").front());
  EXPECT_EQ(player->countText->text, "You collected 13 ice cream balls");
  EXPECT_TRUE(player->done);
  EXPECT_TRUE(shown("winButton") && shown("winPar"));
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(t().store().getInt("level"), 3);
}

TEST_F(ShovelTest, TheDebugKeyGrowsTheGreenBall) {
  open("ice shovel");
  EXPECT_EQ(player->countText->text, "");
  // The key adds 0.002 in each frame it is held, so ten steps take the ball from 0.5 to 0.52.
  t().holdKey("space");
  t().step(10);
  t().releaseKey("space");
  EXPECT_NEAR(scale(player->greenBall), 0.52f, 1e-4f);
}

TEST(Shovel, NextFollowsTheLevelReadAtCreation) {
  struct Case {
    int level, draw;
    const char* scene;
  };
  // The first list covers levels 1 and 2, where no draw is needed; at level 3 the draw is an index
  // into the second list, 0 for "ice1" and 1 for "iceTwo".
  const Case cases[] = {{1, -1, "ice1"}, {2, -1, "iceTwo"}, {3, 0, "ice1"}, {3, 1, "iceTwo"}, {0, -1, ""}};
  for (const Case& c : cases)
    EXPECT_EQ(runners::nextSceneFrom<iceShovel>("iceTwo", c.level, c.draw), c.scene) << "level " << c.level;
}

class ShovelPlay : public ShovelTest, public ::testing::WithParamInterface<const char*> {};

// Winning at level 1 must lead to "ice1", the entry for the level read when the scene opened. The
// entry for the raised level 2 would be "iceTwo", so the last scene check tells the two apart.
TEST_P(ShovelPlay, FollowsItsColourIntoAScoopForEachZoneAndWins) {
  open(GetParam(), 1);
  ASSERT_TRUE(t().click(*player->beginButton));
  ASSERT_TRUE(t().stepUntil(
      [&] {
        // The target tag is looked up again at each step, because a zone on the way changes color
        // and with it the pickups worth steering for.
        player->joystick->setAxes(steerFor(tagged(kPickupTags[player->color]), 0.5f));
        return Time::timeScale() == 0;
      },
      45));
  EXPECT_GE(player->iceCount, 3);
  EXPECT_EQ(player->countText->text, "You collected " + str(player->iceCount) + " ice cream balls");
  EXPECT_TRUE(shown("winButton"));
  clickIn("winButton");
  t().step();
  EXPECT_EQ(t().requestedScene(), "ice1");
  EXPECT_EQ(t().errors(), 0);
}

// Runs the play test once for each scene name, so both tracks must offer enough pickups for three
// scoops.
INSTANTIATE_TEST_SUITE_P(Tracks, ShovelPlay, ::testing::Values("ice shovel", "iceTwo"));

}  // namespace
