/*
 * Plays the bridge runner in its scenes and checks plates, colours, animations and the ends of a
 * run. Most tests open a scene, then either touch objects picked by tag through the fixture or set
 * the count and refresh by hand, and compare the runner's fields with what the scene shows. The
 * parameterised test instead steers a whole run on both tracks by joystick, and the choice of the
 * next scene is checked without the fixture.
 */
#include "runners/stacking/bridge/bridge.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/render/mesh_renderer.h"
#include "runners/gates/common/gate_scene_test.h"
#include "runners/stacking/common/next_scene_testing.h"

using namespace engine;

namespace {

// Indexed by the runner's color, whose codes start at 1, so slot 0 is a filler.
const char* const kPlateTags[] = {"", "green", "blue", "orange"};

class BridgeTest : public gates::GateSceneTest<playerBridge> {
 protected:
  // Leaves the touched object behind, so that the next touch is a new contact and not the old one
  // going on.
  void stepAside() {
    body().setPosition({0, 0, -5});
    t().step(2);
  }
  void take(const char* tag) {
    auto items = tagged(tag);
    ASSERT_FALSE(items.empty()) << tag;
    touch(*items.front());
    stepAside();
  }
  std::string stack() {
    std::string s;
    for (const auto& plate : player->p) s += plate->activeSelf() ? '1' : '0';
    return s;
  }
  // The argument has to lie within 0 and 20: a negative number would turn into a huge string
  // length.
  static std::string row(int shown) { return std::string(shown, '1') + std::string(20 - shown, '0'); }
  float height() { return player->player->transform().position().y; }
  std::string motion() { return player->player->get<Animator>()->controller()->name; }
  static const MaterialRef& material(const Ref<GameObject>& o) {
    return o->getInChildren<MeshRenderer>(true)->material();
  }
};

TEST_F(BridgeTest, PlatesOfTheRunnersColourAddOthersTakeAwayAndTheCountHasNoFloor) {
  open("bridge");
  EXPECT_EQ(player->color, 1);
  take("green");
  EXPECT_EQ(player->plateCount, 1);
  EXPECT_EQ(stack(), row(1));
  EXPECT_FLOAT_EQ(height(), 0.6f);
  take("blue");
  take("orange");
  // One green, then two wrong colours: 1 - 1 - 1 = -1. checkPlate() ignores counts below 0, so
  // stack and height stay as the count of 0 left them.
  EXPECT_EQ(player->plateCount, -1);
  EXPECT_EQ(stack(), row(0));
  EXPECT_FLOAT_EQ(height(), 0.5f);
  t().step(2);
  EXPECT_EQ(player->plateCount, -1);

  // Below 0 a gap fails the run all the same.
  touch(*tagged("bluff").front());
  EXPECT_TRUE(player->done);
  EXPECT_TRUE(shown("failButton"));
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_FALSE(tagged("bluff").front()->get<MeshRenderer>()->enabled());
  EXPECT_EQ(t().errors(), 0);
}

TEST_F(BridgeTest, TheStackAndTheCharactersHeightFollowTheCountFromZeroToTwenty) {
  open("bridge");
  struct Case {
    int count;
    int shown;
    float height;
    const char* motion;
  };
  // 21 and -1 leave everything as the count before them left it.
  const Case cases[] = {{1, 1, 0.6f, "idle"}, {5, 5, 1.0f, "idle"},  {20, 20, 2.5f, "idle"}, {21, 20, 2.5f, "idle"},
                        {0, 0, 0.5f, "walk"}, {-1, 0, 0.5f, "walk"}, {12, 12, 1.7f, "walk"}, {1, 1, 0.6f, "idle"}};
  for (const Case& c : cases) {
    player->plateCount = c.count;
    player->checkPlate();
    EXPECT_EQ(stack(), row(c.shown)) << "at " << c.count;
    EXPECT_NEAR(height(), c.height, 1e-5f) << "at " << c.count;
    // Only counts 0 and 1 switch the animation, so 5 keeps the idle of 1, and 12, coming after 0,
    // keeps the walk at a height of 0.5 + 12 * 0.1 = 1.7.
    EXPECT_EQ(motion(), c.motion) << "at " << c.count;
  }
  // The character keeps to the runner's x and z.
  body().setPosition({1.2f, 0, 7});
  player->checkPlate();
  EXPECT_NEAR(player->player->transform().position().x, 1.2f, 1e-5f);
  EXPECT_NEAR(player->player->transform().position().z, 7, 1e-5f);
}

TEST_F(BridgeTest, AZoneRecoloursEveryPlateAndTheGapTakesTheColourOfTheMoment) {
  open("bridge");
  take("green");
  take("green");
  take("blueZone");
  EXPECT_EQ(player->color, 2);
  EXPECT_EQ(player->plateCount, 2);
  // The 18 hidden plates are checked too: they must already have the right colour when a higher
  // count shows them.
  for (const auto& plate : player->p) EXPECT_EQ(material(plate), player->blue);
  EXPECT_EQ(material(player->playerArm), player->blue);
  EXPECT_EQ(material(player->playerShort), player->blue);

  // Now green plates are the wrong ones and blue plates the right ones.
  take("green");
  EXPECT_EQ(player->plateCount, 1);
  take("blue");
  EXPECT_EQ(player->plateCount, 2);

  GameObject& gap = *tagged("bluff").front();
  touch(gap);
  EXPECT_EQ(player->plateCount, 1);
  EXPECT_EQ(stack(), row(1));
  MeshRenderer* laid = gap.get<MeshRenderer>();
  EXPECT_TRUE(laid->enabled());
  EXPECT_EQ(laid->material(), player->blue);
  EXPECT_FALSE(player->done);
  EXPECT_FALSE(shown("failButton"));

  take("orangeZone");
  for (const auto& plate : player->p) EXPECT_EQ(material(plate), player->orange);
  // Zones repaint only the runner and its stack, so a plate laid earlier keeps its colour.
  EXPECT_EQ(laid->material(), player->blue);
}

TEST_F(BridgeTest, TheFinishWinsWithTheTimeRunningAndTheCharacterDancing) {
  open("bridge", 4);
  ASSERT_TRUE(t().click(*player->beginButton));
  EXPECT_EQ(motion(), "walk");
  take("finish");
  EXPECT_TRUE(player->done);
  EXPECT_TRUE(shown("winButton") && shown("winPar"));
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(t().store().getInt("level"), 5);
  EXPECT_EQ(motion(), "dance");
  // `done` alone holds the runner.
  float z = body().position().z;
  t().step(30);
  EXPECT_FLOAT_EQ(body().position().z, z);
}

TEST(Bridge, NextFollowsTheLevelReadAtCreation) {
  struct Case {
    int level, draw;
    const char* scene;
  };
  // Level 1 takes the first list of the rotation; from level 2 on the draw is an index into the
  // second, so 0 gives "bridge" and 1 "bridge2"; level 0 asks for no scene.
  const Case cases[] = {{1, -1, "bridge2"}, {2, 0, "bridge"}, {2, 1, "bridge2"}, {5, 0, "bridge"}, {0, -1, ""}};
  for (const Case& c : cases)
    EXPECT_EQ(runners::nextSceneFrom<playerBridge>("bridge2", c.level, c.draw), c.scene) << "level " << c.level;
}

TEST_F(BridgeTest, RunningStraightDownTheMiddleRunsOutOfPlatesAtAGap) {
  open("bridge");
  ASSERT_TRUE(t().click(*player->beginButton));
  ASSERT_TRUE(t().stepUntil([&] { return shown("failButton"); }, 20));
  EXPECT_EQ(player->plateCount, 0);
  EXPECT_NEAR(body().position().z, 51, 2);
  clickIn("failButton");
  t().step();
  EXPECT_EQ(t().requestedScene(), "bridge");
}

class BridgePlay : public BridgeTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BridgePlay, TakingThePlatesOfItsColourCrossesEveryGapToTheFinish) {
  open(GetParam(), 2);
  ASSERT_TRUE(t().click(*player->beginButton));
  int gapsCrossed = 0;
  ASSERT_TRUE(t().stepUntil(
      [&] {
        // Looked up anew at each step, since crossing a colour zone changes which plates are the
        // right ones.
        player->joystick->setAxes(steerFor(tagged(kPlateTags[player->color]), 0.8f));
        return shown("winButton") || shown("failButton");
      },
      30));
  // crossGap() turns a gap's renderer on only when a plate is laid, so the enabled ones count the
  // gaps crossed.
  for (GameObject* gap : engine::findAllWithTag("bluff")) gapsCrossed += gap->get<MeshRenderer>()->enabled() ? 1 : 0;
  EXPECT_TRUE(shown("winButton"));
  EXPECT_EQ(gapsCrossed, 5);
  EXPECT_GT(player->plateCount, 3);
  EXPECT_EQ(t().store().getInt("level"), 3);
  EXPECT_EQ(t().errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Tracks, BridgePlay, ::testing::Values("bridge", "bridge2"));

}  // namespace
