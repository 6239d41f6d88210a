#include "runners/gates/dualhole/dualhole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "runners/gates/common/gate_scene_test.h"

using namespace engine;

namespace {

class DualholeTest : public gates::GateSceneTest<dualholePlayer> {
 protected:
  // Where the left (dollar) hole stands about the pivot, in degrees: -90 on the left, 0 ahead,
  // 90 on the right.
  float pairAngle() {
    vec3 d = player->leftHole->transform().position() - player->pivot->transform().position();
    return glm::degrees(std::atan2(d.x, d.z));
  }
  // Runs with the pair turned, for each run of money ahead, so that each money meets its own
  // hole, until a panel shows; true when one did.
  bool playThrough() {
    auto* stick = t().findComponent<Joystick>();
    press("beginText");
    return t().stepUntil(
        [&] {
          if (shown("winButton") || shown("failButton")) return true;
          stick->setAxes({std::clamp(wrap(wantedAngle() - pairAngle()) / 20, -1.0f, 1.0f), 0});
          return false;
        },
        30);
  }
  // Puts the money into the hole and steps until the two have met.
  void drop(GameObject& money, GameObject& hole) {
    money.transform().setPosition(hole.transform().position());
    ASSERT_TRUE(t().stepUntil([&] { return money.get<dualholeMoney>()->collided; }, 1));
  }
  GameObject& first(const char* tag) { return *tagged(tag).front(); }

 private:
  static float wrap(float degrees) { return std::remainder(degrees, 360.0f); }
  // The nearest money not yet behind the pair decides: the dollar hole goes to its lane, or
  // ahead for money in the middle, and behind for a coin there.
  float wantedAngle() {
    float z = body().position().z;
    GameObject* next = nullptr;
    for (const char* tag : {"dollar", "coin"})
      for (GameObject* m : tagged(tag))
        if (!m->get<dualholeMoney>()->collided && m->transform().position().z > z - 1 &&
            (!next || m->transform().position().z < next->transform().position().z))
          next = m;
    if (!next) return pairAngle();
    float x = next->transform().position().x;
    bool dollar = next->compareTag("dollar");
    if (std::abs(x) < 0.5f) return dollar ? 0 : 180;
    return (x < 0) == dollar ? -90 : 90;
  }
};

TEST_F(DualholeTest, AFullStickForOneSecondRevolvesBothHolesThreeHundredDegrees) {
  open("dualhole", 1);
  quat facing = player->rightHole->transform().rotation();
  float before = pairAngle();
  t().holdJoystick({1, 0});
  t().seconds(1);
  // Standing still: the pair turns before the start, and the runner stays put.
  EXPECT_EQ(body().position().z, 0);
  EXPECT_FLOAT_EQ(player->moveSpd, 300);
  EXPECT_EQ(player->desiredPos, vec2(1, 0));
  // 50 fixed steps of 6 degrees, give or take the step that a frame boundary moves.
  EXPECT_NEAR(std::remainder(pairAngle() - before - 300, 360.0f), 0, 6.5f);
  vec3 pivot = player->pivot->transform().position();
  vec3 left = player->leftHole->transform().position() - pivot;
  vec3 right = player->rightHole->transform().position() - pivot;
  EXPECT_NEAR(glm::length(left), 1.2f, 1e-4f);
  EXPECT_NEAR(glm::length(left + right), 0, 1e-4f);
  // Neither hole spins about itself.
  EXPECT_NEAR(glm::dot(player->leftHole->transform().rotation(), facing), 1, 1e-5f);
  EXPECT_NEAR(glm::dot(player->rightHole->transform().rotation(), facing), 1, 1e-5f);

  t().holdJoystick({-0.5f, 0});
  t().step(2);
  EXPECT_FLOAT_EQ(player->moveSpd, -150);
}

TEST_F(DualholeTest, WrongMoneyFailsAQuarterSecondLaterAndRightMoneyNever) {
  open("dualhole", 1);
  Ref<GameObject> dollar = &first("dollar");
  drop(*dollar, *player->leftHole);
  EXPECT_EQ(dollar->layer(), Layers::index("pass through"));
  t().seconds(1);
  EXPECT_FALSE(shown("failButton"));
  EXPECT_LT(dollar->transform().position().y, -1);  // fell through the ground
  t().seconds(2.1f);
  EXPECT_FALSE(dollar);  // gone 3 s after it met the hole

  GameObject& coin = first("coin");
  drop(coin, *player->leftHole);
  float met = Time::time();
  // Right money after the wrong one does not save the run.
  drop(*tagged("dollar").back(), *player->leftHole);
  ASSERT_TRUE(t().stepUntil([&] { return shown("failButton"); }, 1));
  EXPECT_NEAR(Time::time() - met, 0.25f, 1.0f / 60 + 0.02f);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_FALSE(shown("winButton"));

  clickIn("failButton");
  t().step();
  EXPECT_EQ(t().requestedScene(), "dualhole");
}

TEST_F(DualholeTest, TheFinishBeforeAPendingFailWins) {
  open("dualhole2", 2);
  drop(first("dollar"), *player->rightHole);
  touch(first("Finish"));
  EXPECT_TRUE(shown("winButton"));
  EXPECT_TRUE(shown("winPar"));
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(t().store().getInt("level"), 3);
  t().seconds(1);
  EXPECT_FALSE(shown("failButton"));
  EXPECT_FALSE(player->done);
}

TEST_F(DualholeTest, PlayThroughEachScene) {
  struct Case {
    const char* scene;
    int level;
    const char* next;
  };
  for (Case c : {Case{"dualhole", 1, "dualhole2"}, {"dualhole2", 2, "dualhole3"}, {"dualhole3", 3, "dualhole2"}}) {
    SCOPED_TRACE(c.scene);
    open(c.scene, c.level);
    ASSERT_TRUE(playThrough());
    EXPECT_TRUE(shown("winButton"));
    EXPECT_FALSE(shown("beginText"));
    EXPECT_EQ(t().store().getInt("level"), c.level + 1);
    for (const char* tag : {"dollar", "coin"})
      for (GameObject* m : tagged(tag)) EXPECT_TRUE(m->get<dualholeMoney>()->collided) << "a " << tag << " left lying";
    Random::scriptInts({1});
    clickIn("winButton");
    t().step();
    EXPECT_EQ(t().requestedScene(), c.next);
    Random::clearScript();
  }
}

TEST_F(DualholeTest, RunningWithoutTurningLosesAtTheFirstSwap) {
  open("dualhole", 1);
  press("beginText");
  ASSERT_TRUE(t().stepUntil([&] { return shown("failButton"); }, 10));
  EXPECT_FALSE(shown("winButton"));
  EXPECT_LT(body().position().z, 20);
}

TEST_F(DualholeTest, NextFollowsTheRotation) {
  expectNextScenes("dualhole", {{1, {}, "dualhole2"},
                                {2, {}, "dualhole3"},
                                {3, {0}, "dualhole"},
                                {7, {2}, "dualhole3"},
                                {0, {1}, "dualhole2"},
                                {-4, {0}, "dualhole"}});
}

}  // namespace
