#include "runners/gates/dualnumbers/dualnumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "runners/gates/common/gate_scene_test.h"

using namespace engine;

namespace {

class DualnumbersTest : public gates::GateSceneTest<dualnumbersPlayer> {
 protected:
  void SetUp() override {
    open("dualnumbers");
    left = player->leftNumber->get<dualnumbersNumber>();
    right = player->rightNumber->get<dualnumbersNumber>();
  }
  // The runner stands, so track objects can be brought to the characters.
  void standStill() {
    player->canMove = false;
    t().step();
  }
  // The value and its display, which must agree: one digit shown, or n9 above 9.
  static void setNumber(dualnumbersNumber& n, int v) {
    n.number = v;
    for (int d = 0; d <= 9; ++d) digit(n, d)->setActive(d == std::min(v, 9));
  }
  static Ref<GameObject>& digit(dualnumbersNumber& n, int d) {
    Ref<GameObject>* digits[] = {&n.n0, &n.n1, &n.n2, &n.n3, &n.n4, &n.n5, &n.n6, &n.n7, &n.n8, &n.n9};
    return *digits[d];
  }
  // The digits shown, as a string.
  static std::string shownDigits(dualnumbersNumber& n) {
    std::string s;
    for (int d = 0; d <= 9; ++d)
      if (digit(n, d)->activeSelf()) s += std::to_string(d);
    return s;
  }
  // The nearest object with the tag, moved onto the character (`shift` off its centre), with
  // the number given.
  GameObject& bring(const char* tag, dualnumbersNumber& n, int number, vec3 shift = vec3(0)) {
    GameObject& object = *tagged(tag).front();
    if (auto* g = object.get<dualnumbersGate>()) g->number = number;
    if (auto* o = object.get<dualnumbersObstacle>()) o->number = number;
    object.transform().setPosition(n.transform().position() + shift);
    return object;
  }
  // Steps frame by frame while the character's value changes, noting each value and the
  // scaled time it appeared at; ends when nothing changed for a second or the run stopped.
  struct Change {
    int number;
    float at;
  };
  std::vector<Change> watch(dualnumbersNumber& n) {
    std::vector<Change> seen;
    int last = n.number;
    float quiet = 0;
    while (quiet < 1 && Time::timeScale() > 0) {
      t().step();
      quiet += 1.0f / 60;
      if (n.number != last) {
        seen.push_back({n.number, Time::time()});
        last = n.number;
        quiet = 0;
      }
    }
    return seen;
  }

  dualnumbersNumber* left = nullptr;
  dualnumbersNumber* right = nullptr;
};

constexpr float kFrame = 1.0f / 60;

TEST_F(DualnumbersTest, GatesAddOrTakeByTagAndCharacterType) {
  struct Case {
    const char* tag;
    int onType1;  // the left character
    int onType2;  // the right one
  };
  for (Case c : {Case{"trigger", -2, 2}, {"trigger 2", 2, -2}, {"trigger 3", 2, 2}}) {
    for (bool toLeft : {true, false}) {
      SCOPED_TRACE(std::string(c.tag) + (toLeft ? " on the left" : " on the right"));
      SetUp();
      standStill();
      dualnumbersNumber& n = toLeft ? *left : *right;
      dualnumbersNumber& other = toLeft ? *right : *left;
      GameObject& gate = bring(c.tag, n, 2);
      t().seconds(0.5f);
      EXPECT_EQ(n.number, 3 + (toLeft ? c.onType1 : c.onType2));
      EXPECT_EQ(shownDigits(n), std::to_string(n.number));
      EXPECT_EQ(other.number, 3);  // hidden at its first contact, the gate acts once
      EXPECT_FALSE(gate.activeSelf());
    }
  }
}

TEST_F(DualnumbersTest, GatesShowTheirNumberAndObstaclesTheirStrength) {
  for (GameObject* g : tagged("trigger 3")) {
    auto* gate = g->get<dualnumbersGate>();
    EXPECT_EQ(gate->text->text, "+" + std::to_string(gate->number));
  }
  auto* obstacle = tagged("trigger 4").front()->get<dualnumbersObstacle>();
  EXPECT_EQ(obstacle->text->text, std::to_string(obstacle->number));
  obstacle->number = 17;
  t().step();
  EXPECT_EQ(obstacle->text->text, "17");
}

TEST_F(DualnumbersTest, ThreeAgainstATakeOfFiveCountsDownToZeroAndFails) {
  standStill();
  bring("trigger", *left, 5);
  std::vector<Change> seen = watch(*left);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].number, 2);
  EXPECT_EQ(seen[1].number, 1);
  EXPECT_EQ(seen[2].number, 0);
  EXPECT_NEAR(seen[1].at - seen[0].at, 0.15f, kFrame);
  EXPECT_NEAR(seen[2].at - seen[1].at, 0.15f, kFrame);
  EXPECT_EQ(shownDigits(*left), "0");
  EXPECT_TRUE(shown("failText"));
  EXPECT_EQ(Time::timeScale(), 0);
  t().seconds(1);
  EXPECT_EQ(left->numberToRemove, 2);  // the remaining steps never run
  EXPECT_EQ(left->number, 0);

  t().followSceneLoads(true);
  clickIn("failText");
  t().step(2);
  EXPECT_EQ(t().requestedScene(), "dualnumbers");
  EXPECT_EQ(Time::timeScale(), 1);  // the reloaded run is not frozen
  EXPECT_FALSE(shown("failText"));
  EXPECT_EQ(t().findComponent<dualnumbersPlayer>()->leftNumber->get<dualnumbersNumber>()->number, 3);
}

TEST_F(DualnumbersTest, DisplayStaysOnNineAboveNine) {
  standStill();
  setNumber(*left, 8);
  bring("trigger 2", *left, 3);  // 9, 10, 11
  t().seconds(0.6f);
  EXPECT_EQ(left->number, 11);
  EXPECT_EQ(shownDigits(*left), "9");
  setNumber(*left, 10);
  bring("trigger", *left, 1);
  t().seconds(0.3f);
  EXPECT_EQ(left->number, 9);
  EXPECT_EQ(shownDigits(*left), "9");
  bring("trigger", *left, 1);
  t().seconds(0.3f);
  EXPECT_EQ(left->number, 8);
  EXPECT_EQ(shownDigits(*left), "8");
}

TEST_F(DualnumbersTest, AnObstacleFightsTheCharacterDownAndReleasesTheRunner) {
  struct Case {
    int character;
    int strength;
    int left;
    bool released;
  };
  for (Case c : {Case{6, 4, 2, true}, {4, 4, 0, false}}) {
    SCOPED_TRACE(c.character);
    SetUp();
    standStill();
    player->canMove = true;
    setNumber(*left, c.character);
    // The obstacle spans the track: off to the left, it reaches the left character alone.
    GameObject& block = bring("trigger 4", *left, c.strength, {-2.1f, 0, 0});
    ASSERT_TRUE(t().stepUntil([&] { return !player->canMove; }, 1));
    float contact = Time::time();
    EXPECT_EQ(left->obstacle.get(), &block);
    bool releasedInTime = t().stepUntil([&] { return player->canMove || Time::timeScale() == 0; }, 2);
    ASSERT_TRUE(releasedInTime);
    EXPECT_EQ(player->canMove, c.released);
    EXPECT_EQ(left->number, c.left);
    EXPECT_EQ(right->number, 3);
    if (c.released) {
      EXPECT_NEAR(Time::time() - contact, 0.6f, kFrame + 0.02f);
      EXPECT_FALSE(block.activeSelf());
      EXPECT_EQ(block.get<dualnumbersObstacle>()->number, 0);
      EXPECT_FALSE(left->obstacle);
    } else {
      EXPECT_TRUE(shown("failText"));
      EXPECT_TRUE(block.activeSelf());
    }
  }
}

TEST_F(DualnumbersTest, BothCharactersOnOneObstacleEachLoseItsStrength) {
  standStill();
  setNumber(*left, 7);
  setNumber(*right, 8);
  // Level with the runner, the obstacle meets the pair side by side.
  GameObject& block = *tagged("trigger 4").front();
  block.get<dualnumbersObstacle>()->number = 4;
  block.transform().setPosition(body().position());
  ASSERT_TRUE(t().stepUntil([&] { return !block.activeSelf(); }, 2));
  EXPECT_TRUE(player->canMove);
  // Two countdowns beat it in half the time; the second contact read it one step down.
  t().seconds(0.5f);
  std::multiset<int> losses{7 - left->number, 8 - right->number};
  EXPECT_EQ(losses, (std::multiset<int>{3, 4}));
}

TEST_F(DualnumbersTest, RunningWithoutTurningLosesAtTheFirstObstacle) {
  ASSERT_TRUE(t().stepUntil([&] { return shown("failText"); }, 20));
  EXPECT_FALSE(shown("winButton"));
  EXPECT_LT(body().position().z, 26);
}

TEST_F(DualnumbersTest, PlayThroughToTheFinish) {
  // The pair's heading, as the left (red) character's angle about the runner, for each stretch
  // of the track: -90 keeps red on the left, 90 swaps the pair, 0 puts red ahead to fight.
  struct Leg {
    float untilZ;
    float angle;
  };
  const std::vector<Leg> route = {{12, -90}, {20, 90}, {28, 0}, {44, -90}, {52, 180}, {1000, 90}};
  auto* stick = t().findComponent<Joystick>();
  bool ended = t().stepUntil(
      [&] {
        if (shown("winButton") || shown("failText")) return true;
        float z = body().position().z;
        auto leg = std::find_if(route.begin(), route.end(), [&](const Leg& l) { return z < l.untilZ; });
        vec3 d = player->leftNumber->transform().position() - body().position();
        float now = glm::degrees(std::atan2(d.x, d.z));
        stick->setAxes({std::clamp(std::remainder(leg->angle - now, 360.0f) / 20, -1.0f, 1.0f), 0});
        return false;
      },
      40);
  ASSERT_TRUE(ended);
  EXPECT_TRUE(shown("winButton"));
  EXPECT_FALSE(shown("failText"));
  EXPECT_GT(left->number, 0);
  EXPECT_GT(right->number, 0);
  EXPECT_EQ(Time::timeScale(), 0);

  clickIn("winButton");
  t().step();
  EXPECT_EQ(t().requestedScene(), "dualnumbers");
}

}  // namespace
