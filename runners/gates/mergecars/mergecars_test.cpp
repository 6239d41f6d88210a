#include "runners/gates/mergecars/mergecars.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "runners/gates/common/gate_scene_test.h"

using namespace engine;

namespace {

class MergecarsTest : public gates::GateSceneTest<mergecarsPlayer> {
 protected:
  // The runner stands, so pickups and blocks can be brought to it.
  void SetUp() override {
    open("merge cars");
    player->speed = 0;
  }
  // How many cars each tier's list holds, tiers 1 to 6.
  std::vector<size_t> tiers() {
    return {player->carList.size(),  player->carList2.size(), player->carList3.size(),
            player->carList4.size(), player->carList5.size(), player->carList6.size()};
  }
  // A pickup of the tier put onto the runner, taken at the next physics step.
  void give(int tier) {
    GameObject& p = *pickups().front();
    p.get<mergecarsPuppetCar>()->type = tier;
    p.transform().setPosition(body().position());
    ASSERT_TRUE(t().stepUntil([&] { return !p.activeSelf(); }, 0.2f));
  }
  // The pickups still on the track, leaving out the rewards inside blocks.
  std::vector<GameObject*> pickups() {
    std::vector<GameObject*> out;
    for (GameObject* p : tagged("coin"))
      if (!p->parent()) out.push_back(p);
    return out;
  }
  // The cars' x offsets from the runner, in the order the row is laid out.
  std::vector<float> offsets() {
    std::vector<float> out;
    for (GameObject* car : findAllWithTag("car")) out.push_back(car->transform().position().x - body().position().x);
    return out;
  }
  // Steps to just past the next tick of the lane width, which every tick sets anew; the wide
  // lane meanwhile leaves the runner where it is.
  void toNextClampTick() {
    constexpr float kUnset = 99;
    player->xClamp = kUnset;
    ASSERT_TRUE(t().stepUntil([&] { return player->xClamp != kUnset; }, 1.1f));
  }
};

TEST_F(MergecarsTest, TheRunStartsWithOneTierOneCarAndTwoOfATierMergeIntoTheNext) {
  EXPECT_EQ(tiers(), (std::vector<size_t>{1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(offsets(), std::vector<float>{0});
  give(1);
  EXPECT_EQ(offsets(), (std::vector<float>{-0.575f, 0.575f}));
  t().seconds(0.2f);
  EXPECT_EQ(tiers()[0], 2u);  // the merge waits 0.35 s
  t().seconds(0.2f);
  EXPECT_EQ(tiers(), (std::vector<size_t>{0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(offsets(), std::vector<float>{0});
  EXPECT_EQ(player->carToRotate.get(), findAllWithTag("car").front());
  EXPECT_TRUE(player->rotateCar);
  t().seconds(0.55f);
  // It spun, then stands square and pulses 0.1 larger for 0.125 s.
  EXPECT_FALSE(player->rotateCar);
  EXPECT_NEAR(glm::dot(player->carToRotate->transform().rotation(), kIdentity), 1, 1e-5f);
  EXPECT_NEAR(player->carToRotate->transform().localScale().x, 1.1f, 1e-5f);
  t().seconds(0.15f);
  EXPECT_NEAR(player->carToRotate->transform().localScale().x, 1, 1e-5f);
}

TEST_F(MergecarsTest, MergesCascadeUpwardInOneCall) {
  struct Case {
    std::vector<int> pickups;  // all within the 0.35 s wait
    std::vector<size_t> after;
  };
  const Case cases[] = {
      {{2, 1}, {0, 0, 1, 0, 0, 0}},  // two tier-1 and a tier-2 make a tier-3
      {{1, 1}, {3, 0, 0, 0, 0, 0}},  // three of a tier never merge
      {{6, 6}, {1, 0, 0, 0, 0, 2}},  // nor does tier 6
      {{3}, {1, 0, 1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pickups.size());
    SetUp();
    for (int tier : c.pickups) give(tier);
    t().seconds(1.5f);
    EXPECT_EQ(tiers(), c.after);
    size_t cars = 0;
    for (size_t n : c.after) cars += n;
    EXPECT_EQ(findAllWithTag("car").size(), cars);
  }
}

TEST_F(MergecarsTest, TheRowIsLaidOutForOneToFourCarsAndTheLaneNarrowsAtTheNextTick) {
  struct Step {
    int tier;
    std::vector<float> offsets;
    float xClamp;
  };
  const Step steps[] = {
      {2, {-0.575f, 0.575f}, 1.6f},
      {3, {-1, 0, 1}, 1.2f},
      {4, {-1.5f, -0.5f, 0.5f, 1.5f}, 0.8f},
      // Five cars are left where they stand, the new one at the runner.
      {5, {-1.5f, -0.5f, 0.5f, 1.5f, 0}, 2},
  };
  toNextClampTick();
  EXPECT_EQ(player->xClamp, 2);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.tier);
    toNextClampTick();
    float before = player->xClamp;
    give(s.tier);
    EXPECT_THAT(offsets(), testing::Pointwise(testing::FloatNear(1e-5f), s.offsets));
    EXPECT_EQ(player->xClamp, before);  // until the next tick
    t().seconds(1);
    EXPECT_EQ(player->xClamp, s.xClamp);
    EXPECT_EQ(findAllWithTag("car").size(), s.offsets.size());  // no merge
  }
}

TEST_F(MergecarsTest, TheLaneHoldsTheRunner) {
  for (int tier : {2, 3, 4}) give(tier);
  t().seconds(1.1f);
  EXPECT_EQ(player->xClamp, 0.8f);
  t().holdJoystick({1, 0});
  t().seconds(0.5f);
  EXPECT_EQ(body().position().x, 0.8f);
}

TEST_F(MergecarsTest, ABlockOfThreeBreaksAtTheThirdNutAndLeavesItsReward) {
  player->over = true;  // the row holds its fire
  auto* platform = t().findComponent<mergecarsPlatform>();
  GameObject& block = platform->gameObject();
  Ref<GameObject> reward = platform->c;
  platform->hp = 3;
  vec3 at{2.2f, 0, 8};
  block.transform().setPosition(at);
  t().step();
  const Template& nut = t().findComponent<mergecarsCar>()->nut;
  for (int shot = 1; shot <= 3; ++shot) {
    SCOPED_TRACE(shot);
    GameObject& n = instantiate(nut, at + vec3(0, 0.5f, -2));
    ASSERT_TRUE(t().stepUntil([&] { return !n.activeSelf(); }, 1));
    t().step();
    EXPECT_EQ(platform->hp, 3 - shot);
    EXPECT_EQ(block.activeSelf(), shot < 3);
  }
  EXPECT_TRUE(platform->done);
  ASSERT_TRUE(reward);
  EXPECT_TRUE(reward->activeInHierarchy());
  EXPECT_EQ(reward->parent(), nullptr);
  EXPECT_LT(glm::distance(reward->transform().position(), vec3(at.x, 0.5f, at.z)), 1e-5f);
  t().seconds(1);
  EXPECT_TRUE(reward->activeInHierarchy());
}

TEST_F(MergecarsTest, NoNutFliesAfterTheFinishOrACrashAndSpentNutsAreGone) {
  for (const char* tag : {"Finish", "trigger"}) {
    SCOPED_TRACE(tag);
    SetUp();
    t().seconds(1);
    EXPECT_FALSE(t().findComponents<mergecarsNut>().empty());
    // The barriers are the "trigger" objects that carry no block.
    GameObject* end = nullptr;
    for (GameObject* o : tagged(tag))
      if (!o->get<mergecarsPlatform>()) end = end ? end : o;
    ASSERT_NE(end, nullptr);
    touch(*end);
    EXPECT_TRUE(player->over);
    t().seconds(2);
    EXPECT_TRUE(t().findComponents<mergecarsNut>().empty());
    vec3 stopped = body().position();
    t().seconds(1.1f);
    EXPECT_EQ(body().position(), stopped);
    EXPECT_TRUE(t().findComponents<mergecarsNut>().empty());
  }
  EXPECT_TRUE(shown("failText"));
  EXPECT_EQ(t().requestedScene(), "merge cars");  // 3 s after the crash
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(MergecarsTest, PlayThroughToTheFinish) {
  player->speed = 5;
  // Lanes by depth: the first pickup, the tier-2 pickup on the right, the first block's gap,
  // the left lane past the long barrier, the middle block, the last pickup.
  const std::vector<Leg> route = {{15, 0}, {24, 1.2f}, {36, 0}, {62, -1.1f}, {75, 0}, {1000, -1.2f}};
  auto* stick = t().findComponent<Joystick>();
  bool ended = t().stepUntil(
      [&] {
        if (shown("winButton") || shown("failText")) return true;
        vec3 p = body().position();
        auto leg = std::find_if(route.begin(), route.end(), [&](const Leg& l) { return p.z < l.untilZ; });
        stick->setAxes({std::clamp((leg->x - p.x) * 4, -1.0f, 1.0f), 0});
        return false;
      },
      30);
  ASSERT_TRUE(ended);
  EXPECT_TRUE(shown("winButton"));
  EXPECT_FALSE(shown("failText"));
  EXPECT_TRUE(shown("winPar"));
  for (auto* b : t().findComponents<mergecarsPlatform>()) EXPECT_TRUE(b->done);
  EXPECT_EQ(tiers(), (std::vector<size_t>{0, 0, 0, 1, 1, 0}));

  clickIn("winButton");
  t().step();
  EXPECT_EQ(t().requestedScene(), "merge cars");
}

}  // namespace
