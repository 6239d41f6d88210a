#include "runners/stacking/bee/bee.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/counting.h"
#include "runners/gates/common/gate_scene_test.h"

using namespace engine;

namespace {

// Past a row by this much, the swarm is clear of everything in it.
constexpr float kClearOfRow = 1.0f;

class BeeTest : public gates::GateSceneTest<playerBee> {
 protected:
  void swarmOf(int n) {
    kit::countBy(player->beeCount, n - player->beeCount, [this] { player->checkBee(); });
  }
  void stepAside() {
    body().setPosition({0, 0, -5});
    t().step(2);
  }
  int beesShown() {
    int n = 0;
    for (const auto& b : player->b) n += b->activeSelf() ? 1 : 0;
    return n;
  }
  // Steers toward the next of `targets`, keeping the lane until clear of the row it is in.
  bool fly(const std::vector<GameObject*>& targets, float seconds) {
    return t().stepUntil(
        [&] {
          player->joystick->setAxes(steerFor(targets, kClearOfRow));
          return player->done || Time::timeScale() == 0;
        },
        seconds);
  }
};

TEST_F(BeeTest, PickupsStayAndCountAgainEachTimeAndTheSwarmCapsAt31) {
  open("bee");
  GameObject& flowers = *tagged("good").front();
  touch(flowers);
  stepAside();
  touch(flowers);
  stepAside();
  EXPECT_TRUE(flowers.activeSelf());
  EXPECT_EQ(player->beeCount, 7);
  EXPECT_EQ(beesShown(), 7);

  GameObject& honey = *tagged("good2").front();
  for (int i = 0; i < 5; ++i) {
    touch(honey);
    stepAside();
  }
  EXPECT_EQ(player->beeCount, 31);
  EXPECT_EQ(beesShown(), 31);

  // From the cap, hazards count down one bee at a time with the display following.
  touch(*tagged("bad2").front());
  EXPECT_EQ(player->beeCount, 24);
  EXPECT_EQ(beesShown(), 24);
  EXPECT_EQ(t().errors(), 0);
}

TEST_F(BeeTest, NoBeesLeftBeforeTheLineFailsEveryFrameWithTimeStopped) {
  open("bee");
  GameObject& spider = *tagged("bad").front();
  touch(spider);
  EXPECT_EQ(player->beeCount, 0);
  EXPECT_TRUE(shown("failButton"));
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_FALSE(player->done);
  EXPECT_FALSE(shown("winButton"));
  // `done` stays false, so the loss is taken again every frame: time cannot be restarted.
  t().setTimeScale(1);
  t().step();
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(t().store().getInt("level", -1), -1);
  clickIn("failButton");
  t().step();
  EXPECT_EQ(t().requestedScene(), "bee");
}

TEST_F(BeeTest, PastTheLineEachFlowerTakesABeeAndTheLastOneWinsWithTimeRunning) {
  open("bee", 3);
  swarmOf(5);
  touch(*tagged("finish").front());
  EXPECT_TRUE(player->finished);
  EXPECT_FALSE(player->done);
  std::vector<GameObject*> field = tagged("bluff");
  ASSERT_GE(field.size(), 32u);  // more flowers than the largest swarm

  // Flying on through the flowers, each lands one bee and shows it.
  player->begin();
  ASSERT_TRUE(t().stepUntil([&] { return player->done; }, 10));
  for (size_t i = 0; i < field.size(); ++i)
    EXPECT_EQ(field[i]->get<beeFlower>()->bee->activeSelf(), i < 5) << "flower " << i;
  EXPECT_EQ(player->beeCount, 0);
  EXPECT_TRUE(shown("winButton") && shown("winPar"));
  EXPECT_FALSE(shown("failButton"));
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(t().store().getInt("level"), 4);

  // `done` alone stops the swarm; the time runs on and no second win comes.
  vec3 at = body().position();
  t().store().setInt("level", 3);
  t().seconds(1);
  EXPECT_EQ(body().position(), at);
  EXPECT_EQ(t().store().getInt("level"), 3);
  EXPECT_EQ(t().errors(), 0);
}

TEST_F(BeeTest, AtTheLineWithTooFewFlowersTheSwarmFliesOn) {
  open("bee");
  swarmOf(31);
  std::vector<GameObject*> field = tagged("bluff");
  for (size_t i = 3; i < field.size(); ++i) field[i]->setActive(false);
  player->begin();
  body().setPosition({0, 0, tagged("finish").front()->transform().position().z - 1});
  t().seconds(8);
  EXPECT_EQ(player->beeCount, 28);
  EXPECT_FALSE(player->done);
  EXPECT_FALSE(shown("winButton"));
  EXPECT_GT(body().position().z, field.back()->transform().position().z);
}

class BeePlay : public BeeTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BeePlay, FollowingTheFlowersWinsAndFlyingIntoTheFireLoses) {
  open(GetParam(), 2);
  std::vector<GameObject*> beds = tagged("good");
  for (GameObject* g : tagged("good2")) beds.push_back(g);
  ASSERT_TRUE(t().click(*player->beginButton));
  ASSERT_TRUE(fly(beds, 40));
  EXPECT_TRUE(player->done);
  EXPECT_TRUE(shown("winButton"));
  EXPECT_EQ(t().store().getInt("level"), 3);
  clickIn("winButton");
  t().step();
  EXPECT_EQ(t().requestedScene(), "bee");

  open(GetParam(), 2);
  player->begin();
  ASSERT_TRUE(fly({tagged("bad2").front()}, 40));
  EXPECT_TRUE(shown("failButton"));
  EXPECT_FALSE(player->finished);
  EXPECT_EQ(t().errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Tracks, BeePlay, ::testing::Values("bee", "bee2"));

}  // namespace
