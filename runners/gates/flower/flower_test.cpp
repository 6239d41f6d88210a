#include "runners/gates/flower/flower.h"

#include <gtest/gtest.h>

#include <string>

#include "runners/gates/common/gate_scene_test.h"

using namespace engine;

namespace {

class FlowerTest : public gates::GateSceneTest<flowerPlayer> {
 protected:
  // The stage display as a row of 0 and 1, in field order.
  std::string stages() {
    std::string s;
    for (auto* f : {&player->branch, &player->leaf, &player->leaf2, &player->flower, &player->flower2, &player->flower3,
                    &player->flower4, &player->flower5, &player->flower6, &player->flower7, &player->flower8,
                    &player->flower9, &player->flower10, &player->flower11})
      s += (*f)->activeSelf() ? '1' : '0';
    return s;
  }
};

TEST_F(FlowerTest, PlayThroughTakingEveryWaterGateWinsWithAFullFlower) {
  open("flower1", 1);
  EXPECT_EQ(stages(), "00000000000000");
  EXPECT_EQ(player->levelText->text, "Level 1");
  t().seconds(1);
  EXPECT_EQ(body().position().z, 0);  // nothing runs before the begin button

  t().find("beginButton")->get<Button>()->click();
  EXPECT_FALSE(shown("beginButton"));
  auto* stick = t().findComponent<Joystick>();
  // Steer for the nearest water gate the runner has not yet left behind; it changes lanes only
  // once clear of a row, or it would clip the row's other gate.
  const auto waters = tagged("water");
  bool won = t().stepUntil(
      [&] {
        if (Time::timeScale() == 0) return true;
        stick->setAxes(steerFor(waters, 0.6f));
        return false;
      },
      20);
  ASSERT_TRUE(won);
  EXPECT_EQ(player->flowerCount, 13);
  EXPECT_EQ(stages(), "00001111111111");
  EXPECT_TRUE(shown("winButton"));
  EXPECT_TRUE(shown("winParticle"));
  EXPECT_EQ(player->finishText->text, "Nice job!");
  EXPECT_EQ(t().store().getInt("level"), 2);
  EXPECT_FALSE(player->done);  // the time scale alone holds the runner

  clickIn("winButton");
  t().step();
  EXPECT_EQ(t().requestedScene(), "flower2");
}

TEST_F(FlowerTest, EachWaterGateGrowsOneStageThroughTheStageTable) {
  open("flower1", 1);
  const char* rows[] = {
      "10000000000000",  // 1 branch
      "11000000000000",  // 2 branch, leaf
      "10100000000000",  // 3 branch, leaf2
      "00010000000000",  // 4 flower alone
      "00001100000000",  // 5 flower2, flower3
      "00001110000000", "00001111000000", "00001111100000", "00001111110000",
      "00001111111000", "00001111111100", "00001111111110",
      "00001111111111",  // 13
      "00001111111111",  // 14 shows the row of 13, and the next frame clamps
  };
  auto waters = tagged("water");
  ASSERT_EQ(waters.size(), std::size(rows));
  for (size_t i = 0; i < waters.size(); ++i) {
    touch(*waters[i]);
    EXPECT_FALSE(waters[i]->activeSelf());
    EXPECT_EQ(stages(), rows[i]) << "after gate " << i + 1;
  }
  EXPECT_EQ(player->flowerCount, 13);
  // Cutting from the clamped 13 takes the flower down to 12 at once.
  touch(*tagged("scissors").front());
  EXPECT_EQ(player->flowerCount, 12);
  EXPECT_EQ(stages(), "00001111111110");
}

TEST_F(FlowerTest, ScissorsAtZeroChangeNothingAndTheCountComesBackToZero) {
  open("flower1", 1);
  auto scissors = tagged("scissors");
  touch(*scissors[0]);
  EXPECT_FALSE(scissors[0]->activeSelf());
  EXPECT_EQ(player->flowerCount, 0);
  EXPECT_EQ(stages(), "00000000000000");
  touch(*tagged("water").front());
  EXPECT_EQ(player->flowerCount, 1);
}

TEST_F(FlowerTest, TheFinishGradesTheFlower) {
  struct Case {
    int stage;
    const char* grade;
  };
  for (Case c : {Case{0, "Not bad!"},
                 {3, "Not bad!"},
                 {4, "Good job!"},
                 {7, "Good job!"},
                 {8, "Nice job!"},
                 {13, "Nice job!"}}) {
    SCOPED_TRACE(c.stage);
    open("flower2", 5);
    player->flowerCount = c.stage;
    touch(*tagged("finish").front());
    EXPECT_EQ(player->finishText->text, c.grade);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(shown("winButton"));
    EXPECT_EQ(t().store().getInt("level"), 6);
  }
}

TEST_F(FlowerTest, NextFollowsTheFlowerRotation) {
  expectNextScenes("flower1", {{1, {}, "flower2"},
                               {2, {}, "flower1"},
                               {3, {}, "flower2"},
                               {4, {0}, "flower1"},
                               {9, {1}, "flower2"},
                               {0, {}, ""}});
}

}  // namespace
