/*
 * Checks the shared motion steps and the lockout together on a small `Runner` behaviour. Each
 * frame it steers and then clamps, while forward motion runs in the fixed step; `began` and `done`
 * gate these calls from outside, as the steps test no flags themselves. The tests set the flags
 * and the stick by hand and let game time pass.
 */
#include <gtest/gtest.h>

#include "platform/testing/test_world.h"
#include "platform/ui/ui.h"
#include "runners/common/lockout.h"
#include "runners/common/runner_motion.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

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
    // Clamping after steering corrects an overshoot in the same frame. It stands outside the
    // `done` test, so the limits hold after the end too.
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
      // Wired during the build, because `update()` reads the joystick from the first frame on.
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
  // At 5 units per second the runner would reach x 5, so the clamp at 1.5 decides where it ends.
  t.seconds(1);
  EXPECT_NEAR(pos().x, 1.5f, 1e-4f);  // own forward is world +x here, clamped
  EXPECT_NEAR(pos().z, 0, 1e-4f);
}

TEST_F(RunnerStepsTest, ForwardSpeedIsPerSecondOfGameTime) {
  runner->began = true;
  t.seconds(1);
  // One fixed step moves 5 x 0.02 = 0.1, so the tolerance accepts one step more or less.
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
  // Both flags now allow motion, which leaves the zero time scale as the only thing holding the
  // runner at x 1.5, where the last case put it.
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
  // 0.45 s is still inside the 0.5 s lockout. The take that follows must not postpone the reset,
  // which is due 0.05 s later.
  t.seconds(0.45f);
  runner->take();
  EXPECT_EQ(runner->takes, 1);
  t.seconds(0.1f);
  EXPECT_TRUE(runner->canTake);
  runner->take();
  EXPECT_EQ(runner->takes, 2);
}

}  // namespace
