/*
 * Checks the scene choice, the joystick mover with the fence push-back, and the win and fail
 * steps, in small worlds built in code. The mover needs a walker component of its own, since
 * walking and the push-back belong to fixed steps and turning to frames. Distances are therefore
 * worked out from the number of fixed steps that ran, not from the number of frames.
 */
#include "puzzles/common/level_flow.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/scene_kit.h"
#include "idle/common/fence.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/testing/test_world.h"
#include "puzzles/common/mover.h"

using namespace engine;

namespace {

const puzzles::NextScene kNext{{{"a1", "a2", "a3"}, {"p1", "p2", "p3", "p4"}}};

TEST(PuzzleNextScene, FixedScenesFirstThenAnEvenPickForEveryOtherLevel) {
  TestWorld t;
  EXPECT_EQ(kNext.sceneFor(1), "a1");
  EXPECT_EQ(kNext.sceneFor(3), "a3");
  std::set<std::string> drawn;
  // 0 and -5 lie below the fixed list, 4 and 99 past it. Over 800 draws an even pick has
  // practically no chance of missing one of four scenes.
  for (int level : {0, -5, 4, 99})
    for (int i = 0; i < 200; ++i) {
      std::string s = kNext.sceneFor(level);
      EXPECT_EQ(s[0], 'p') << level;
      drawn.insert(s);
    }
  EXPECT_EQ(drawn.size(), 4u) << "the upper bound is excluded and every pick comes up";
  // The scripted 2 serves as the index into the pool, so level 7 gets the third scene.
  Random::scriptInts({2});
  EXPECT_EQ(kNext.sceneFor(7), "p3");
}

// A walker that uses the shared mover and the fence push-back at every fixed step.
class fenceWalker : public Behaviour {
 public:
  Ref<Joystick> joystick;
  // Written by the fixed step and read by the frame's turn, so a frame without a fixed step still
  // turns toward the last one.
  vec3 desiredPos{0};
  puzzles::JoystickMover mover{4, 400};
  idle::FencePushBack fence{0.07f};
  void fixedUpdate() override { desiredPos = mover.step(transform(), joystick); }
  void update() override { mover.turn(transform(), desiredPos); }
  void onTriggerStay(GameObject& other) override {
    fence.apply(transform(), other, idle::FencePushBack::When::contactPersists);
  }
};

TEST(PuzzleMover, WalksByTheJoystickTurnsAtItsRateAndIsPushedBackPerFixedStep) {
  TestWorld t;
  t.build([](World& w) {
    w.create("fenceLeft").at({-5, 0, 0}).setTag("fenceLeft").add<BoxCollider>(vec3(2, 2, 2)).isTrigger = true;
    GameObject& walker = w.create("walker").at({0, 0, 0});
    walker.add<BoxCollider>(vec3(0.5f)).isTrigger = true;
    walker.add<fenceWalker>().joystick = &kit::joystick(kit::canvas(w));
  });
  auto* walker = t.findComponent<fenceWalker>();
  Transform& at = walker->transform();
  t.holdJoystick({0, 1});
  int steps = 0;
  for (int i = 0; i < 30; ++i) {
    t.step();
    steps += t.world().lastFrame().fixedSteps;
  }
  // Speed 4 over a 0.02 s step gives 0.08 per fixed step.
  EXPECT_NEAR(at.position().z, 4 * 0.02f * static_cast<float>(steps), 1e-4f);
  EXPECT_NEAR(at.eulerAngles().y, 0, 1e-3f);
  t.holdJoystick({1, 0});
  // Stops at the first frame that turned, so the angle holds a single frame's turn: 400 / 60,
  // about 6.67 degrees.
  ASSERT_TRUE(t.stepUntil([&] { return at.eulerAngles().y > 0.01f; }, 1));
  EXPECT_NEAR(at.eulerAngles().y, 400.0f / 60, 0.05f) << "turned by at most the rate in a frame";
  t.seconds(0.5f);
  EXPECT_NEAR(at.eulerAngles().y, 90, 1e-3f);
  t.releaseJoystick();
  t.step(3);
  float heading = at.eulerAngles().y;
  t.step(3);
  EXPECT_EQ(at.eulerAngles().y, heading) << "a zero step keeps the rotation";

  at.setPosition({-4.5f, 0, 0});
  // Lets the contact begin before x is read, so the six measured frames hold only steady pushes of
  // 0.07 per fixed step; the joystick is released and adds nothing.
  t.step(2);
  float x = at.position().x;
  steps = 0;
  for (int i = 0; i < 6; ++i) {
    t.step();
    steps += t.world().lastFrame().fixedSteps;
  }
  EXPECT_NEAR(at.position().x - x, 0.07f * static_cast<float>(steps), 1e-4f);
}

TEST(PuzzleLevelFlow, AWinRaisesTheLevelReadAtTheStartAndLeavesTimeRunning) {
  TestWorld t;
  t.build([](World& w) {
    w.create("win").setActive(false);
    w.create("effect").setActive(false);
    w.create("fail").setActive(false);
  });
  // The stored 9 differs from the 4 passed in, so reading back 5 shows that a win writes its
  // argument plus one and does not raise the stored counter.
  t.store().setInt("level", 9);
  bool done = false;
  puzzles::winLevel(done, t.findAny("win"), t.findAny("effect"), 4);
  EXPECT_TRUE(done);
  EXPECT_TRUE(t.findAny("win")->activeSelf());
  EXPECT_TRUE(t.findAny("effect")->activeSelf());
  EXPECT_EQ(t.store().getInt("level"), 5);
  EXPECT_EQ(t.world().timeScale(), 1);
  bool failed = false;
  puzzles::failLevel(failed, t.findAny("fail"));
  EXPECT_TRUE(failed);
  EXPECT_TRUE(t.findAny("fail")->activeSelf());
  EXPECT_EQ(t.world().timeScale(), 1);
}

}  // namespace
