#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/testing/test_world.h"
#include "platform/ui/ui.h"
#include "runners/common/level_flow.h"
#include "runners/common/lockout.h"
#include "runners/common/runner_motion.h"
#include "runners/common/scene_rotation.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Scene requests are recorded only for registered names.
void emptyScene(World&) {}
SceneRegistration track7{"runner steps track7", emptyScene};
SceneRegistration sceneOne{"runner steps one", emptyScene};

// A runner wired from the shared pieces in the reference order, with the flags that gate them.
class Runner : public Behaviour {
 public:
  bool began = false;
  bool done = false;
  bool canTake = true;
  int takes = 0;
  Ref<Joystick> joystick;
  vec3 desiredPos{0};

  void update() override {
    if (!done) desiredPos = runners::steer(transform(), joystick, 10);
    runners::clampX(transform(), -1.5f, 1.5f);
  }
  void fixedUpdate() override {
    if (began && !done) runners::moveForward(transform(), 5);
  }
  void take() {
    if (runners::takeLock(*this, canTake, &Runner::takeReset, 0.5f)) ++takes;
  }
  void takeReset() { canTake = true; }
};

class RunnerStepsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.build([this](World& w) {
      stick = &w.create("stick").add<Joystick>();
      runner = &w.create("runner").add<Runner>();
      runner->joystick = stick;
    });
  }
  vec3 pos() const { return runner->transform().position(); }
  TestWorld t;
  Joystick* stick = nullptr;
  Runner* runner = nullptr;
};

TEST_F(RunnerStepsTest, SteersOnWorldXAndZBeforeForwardMotionBegins) {
  stick->setAxes({0.6f, 0.8f});
  t.step();
  EXPECT_NEAR(runner->desiredPos.x, 0.6f * 10 * kFrame, 1e-5f);
  EXPECT_EQ(runner->desiredPos.y, 0);
  EXPECT_NEAR(runner->desiredPos.z, 0.8f * 10 * kFrame, 1e-5f);
  EXPECT_NEAR(pos().z, 0.8f * 10 * kFrame, 1e-5f);

  // Turning the runner leaves steering on world axes and forward motion on its own axis.
  runner->transform().setEulerAngles({0, 90, 0});
  runner->transform().setPosition({0, 0, 0});
  stick->setAxes({0, 0});
  runner->began = true;
  t.seconds(1);
  EXPECT_NEAR(pos().x, 1.5f, 1e-4f);  // own forward is world +x here, clamped
  EXPECT_NEAR(pos().z, 0, 1e-4f);
}

TEST_F(RunnerStepsTest, ForwardSpeedIsPerSecondOfGameTime) {
  runner->began = true;
  t.seconds(1);
  EXPECT_NEAR(pos().z, 5, 0.11f);  // fixed steps of 0.02 s against frames of 1/60 s
}

TEST_F(RunnerStepsTest, ClampHoldsWhileDoneAndSteeringAddsNothingAtTimeScaleZero) {
  runner->done = true;
  struct Case {
    float x, expected;
  };
  for (Case c : {Case{-3, -1.5f}, {-1.5f, -1.5f}, {0.2f, 0.2f}, {1.5f, 1.5f}, {2.75f, 1.5f}}) {
    runner->transform().setPosition({c.x, 0.5f, 4});
    t.step();
    EXPECT_EQ(pos(), vec3(c.expected, 0.5f, 4)) << "from " << c.x;
  }
  runner->done = false;
  runner->began = true;
  t.setTimeScale(0);
  stick->setAxes({1, 1});
  t.step(10);
  EXPECT_EQ(runner->desiredPos, vec3(0));
  EXPECT_EQ(pos(), vec3(1.5f, 0.5f, 4));
}

TEST_F(RunnerStepsTest, LockoutIgnoresGuardedContactsUntilTheResetIsDue) {
  runner->take();
  runner->take();
  EXPECT_EQ(runner->takes, 1);
  EXPECT_FALSE(runner->canTake);
  t.seconds(0.45f);
  runner->take();
  EXPECT_EQ(runner->takes, 1);
  t.seconds(0.1f);
  EXPECT_TRUE(runner->canTake);
  runner->take();
  EXPECT_EQ(runner->takes, 2);
}

TEST(LevelFlow, WinRaisesTheLevelReadAtCreationAndStopsTime) {
  TestWorld t;
  Ref<GameObject> panel, effect;
  t.build([&](World& w) {
    panel = &w.create("panel").setActive(false);
    effect = &w.create("effect").setActive(false);
  });
  EXPECT_EQ(runners::readLevel(), 1);
  t.setTimeScale(0);
  int level = runners::openLevel();
  EXPECT_EQ(level, 1);
  EXPECT_EQ(Time::timeScale(), 1);
  Prefs::setInt("level", 7);  // another game's win in between does not move this level
  bool done = false;
  runners::winLevel(done, panel, effect, level);
  EXPECT_TRUE(done);
  EXPECT_TRUE(panel->activeSelf() && effect->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(Prefs::getInt("level"), 2);
  runners::raiseLevel(std::numeric_limits<int>::max());
  EXPECT_EQ(Prefs::getInt("level"), std::numeric_limits<int>::max());
  EXPECT_EQ(runners::levelLabel(12), "Level 12");
  EXPECT_EQ(runners::levelLabel(-1), "Level -1");
  EXPECT_EQ(t.errors(), 0);
}

TEST(LevelFlow, FailShowsThePanelAndRestartReloadsTheActiveScene) {
  TestWorld t;
  t.followSceneLoads(false);
  Ref<GameObject> fail;
  t.build([&](World& w) { fail = &w.create("fail").setActive(false); }, "runner steps track7");
  bool done = false;
  runners::failLevel(done, fail);
  EXPECT_TRUE(done && fail->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0);
  runners::restartScene();
  t.step();
  EXPECT_EQ(t.requestedScene(), "runner steps track7");
}

TEST(SceneRotation, FixedLevelsThenARandomPickFromThePool) {
  const runners::SceneRotation rule{{"b", "a", "b"}, {"a", "b", "a"}};
  struct Case {
    int level;
    int draw;  // the random integer, when the rule draws one
    const char* scene;
  };
  const Case cases[] = {{-4, -1, ""}, {0, -1, ""}, {1, -1, "b"}, {2, -1, "a"}, {3, -1, "b"},
                        {4, 0, "a"},  {4, 1, "b"}, {9, 2, "a"},  {9, 3, ""}};
  for (const Case& c : cases) {
    TestWorld t;
    if (c.draw >= 0) Random::scriptInts({c.draw});
    EXPECT_EQ(runners::sceneFor(rule, c.level), c.scene) << "level " << c.level;
    Random::clearScript();
  }
  // Unscripted, each pool entry comes up with its share.
  TestWorld t;
  int counts[2] = {0, 0};
  for (int i = 0; i < 2000; ++i) ++counts[runners::sceneFor({{}, {"x", "y"}}, 3) == "x" ? 0 : 1];
  EXPECT_GT(counts[0], 850);
  EXPECT_GT(counts[1], 850);
}

TEST(SceneRotation, NextRequestsTheSceneAndNothingBelowLevelOne) {
  TestWorld t;
  t.followSceneLoads(false);
  t.build([](World&) {}, "here");
  runners::loadNext({{"runner steps one"}, {}}, 0);
  t.step();
  EXPECT_EQ(t.requestedScene(), "");
  runners::loadNext({{"runner steps one"}, {}}, 1);
  t.step();
  EXPECT_EQ(t.requestedScene(), "runner steps one");
}

}  // namespace
