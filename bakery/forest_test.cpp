/*
 * Plays the forest trip headless, from chips dropped on the walker to a full walk in, felling and
 * out. The Forest fixture fills the store before the scene loads, and the tests then act through
 * chips, the joystick and simulated time. Their waits are set around the chip's clock: it may fly
 * after 1 second and goes 8 seconds later. Scene changes are noted and not followed, so a test
 * that wants the farm loads it itself.
 */
#include "bakery/forest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "bakery/bakery.h"
#include "idle/common/walker_testing.h"
#include "idle/grow/tree/tree.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

// The "bakery forest" scene, loaded headless.
struct Forest {
  TestWorld t;
  bakeryForestPlayer* p = nullptr;

  explicit Forest(const std::function<void(Store&)>& preset = {}) {
    // The preset has to come before the load, because the walker reads its counts from the store
    // only in start.
    if (preset) preset(t.store());
    t.followSceneLoads(false);
    t.load("bakery forest");
    p = t.findComponent<bakeryForestPlayer>();
    t.step();
  }
  treeTree& nearestTree() {
    // The scene must hold at least one tree, since best stays null without one.
    treeTree* best = nullptr;
    float d = 1e9f;
    for (treeTree* tt : t.findComponents<treeTree>()) {
      float dd = magnitude(tt->transform().position() - p->transform().position());
      if (dd < d) d = dd, best = tt;
    }
    return *best;
  }
  // A chip of the trees' own template, `ahead` units in front of the walker.
  GameObject& chipAt(float ahead) {
    vec3 at = p->transform().position() + vec3(0, 0.5f, ahead);
    return instantiate(nearestTree().particle, at, kIdentity);
  }
  void chips(int n) {
    // Chips made at the walker's own spot touch it at once, so two steps are enough and the
    // one-second wait before flight does not matter.
    for (int i = 0; i < n; ++i) chipAt(0);
    t.step(2);
  }
  int logsShown() {
    int n = 0;
    for (auto* l : {&p->log, &p->log2, &p->log3, &p->log4, &p->log5, &p->log6, &p->log7, &p->log8, &p->log9, &p->log10})
      n += (*l)->activeSelf() ? 1 : 0;
    return n;
  }
};

TEST(ForestLogs, ThirtyThreeChipsGiveNoLogAndTheThirtyFourthGivesOne) {
  Forest f;
  // 33 chips at 3 points each make 99, one short of a log; the next brings 102.
  f.chips(33);
  EXPECT_EQ(f.p->collected, 99);
  EXPECT_EQ(f.p->logCount, 0);
  f.chips(1);
  EXPECT_EQ(f.p->logCount, 1);
  EXPECT_EQ(f.p->collected, 0) << "points above a log are dropped";
  EXPECT_EQ(f.logsShown(), 1);
  EXPECT_EQ(f.t.store().getInt("logCount"), 1);
}

TEST(ForestLogs, AFullStackTakesNoChipsAndStopsTheCutter) {
  Forest f([](Store& s) {
    s.setInt("capacity", 4);
    s.setInt("logCount", 4);
  });
  EXPECT_EQ(f.logsShown(), 4) << "the carried logs show at once";
  Ref<GameObject> near = &f.chipAt(0);
  // At 3 units this chip is well inside the flying reach, so only the full stack can hold it back.
  Ref<GameObject> far = &f.chipAt(3);
  vec3 farAt = far->transform().position();
  f.t.seconds(1.5f);
  EXPECT_TRUE(near->activeSelf()) << "a full walker's chip stays";
  EXPECT_EQ(far->transform().position(), farAt) << "and does not fly";
  EXPECT_EQ(f.p->collected, 0);

  auto* cutter = f.t.findComponent<bakeryForestBlade>();
  EXPECT_FALSE(cutter->working);
  // By now the cutter's check at 1 second has copied 4 logs and a capacity of 4, so it is still
  // because the stack is full. A working cutter would turn 100 degrees in the half second that
  // follows.
  quat still = cutter->transform().localRotation();
  f.t.seconds(0.5f);
  EXPECT_EQ(cutter->transform().localRotation(), still);

  // 1.5 + 0.5 + 6.5 makes 8.5 seconds, just short of the chip's end at 1 + 8 = 9; the extra second
  // below passes it.
  f.t.seconds(6.5f);
  EXPECT_TRUE(near && far) << "still there 8.5 s after they were thrown";
  f.t.seconds(1);
  EXPECT_FALSE(near) << "untaken chips go 8 s after they could fly";
  EXPECT_FALSE(far);
  EXPECT_EQ(f.p->collected, 0);
  EXPECT_EQ(f.p->logCount, 4);
}

TEST(ForestLogs, AChipOutOfTheWalkersReachStaysPutAndGoes) {
  Forest f;
  // 8 units ahead gives a squared distance of at least 64, beyond the limit of 45, though the
  // walker has room.
  Ref<GameObject> chip = &f.chipAt(8);
  vec3 at = chip->transform().position();
  f.t.seconds(8.5f);
  ASSERT_TRUE(chip);
  EXPECT_EQ(chip->transform().position(), at);
  f.t.seconds(1);
  EXPECT_FALSE(chip);
  EXPECT_EQ(f.p->collected, 0);
}

TEST(ForestLogs, ChipsFlyToAWalkerWithRoomAfterASecond) {
  Forest f;
  Ref<GameObject> chip = &f.chipAt(3);
  vec3 at = chip->transform().position();
  f.t.seconds(0.8f);
  EXPECT_EQ(chip->transform().position(), at);
  // At 15 units a second the 3 units take at most 0.2 seconds, so the chip lands well before 1.8
  // seconds.
  f.t.seconds(1);
  EXPECT_FALSE(chip) << "taken and gone";
  EXPECT_EQ(f.p->collected, 3);
  auto* cutter = f.t.findComponent<bakeryForestBlade>();
  EXPECT_TRUE(cutter->working);
}

TEST(ForestWalk, InsideATreeTheWalkerCreepsSidewaysAndAlong) {
  // Each pair holds the stick's axes and the distance expected after one second at the speeds used
  // inside a tree.
  const std::pair<vec2, vec3> moves[] = {{{1, 0}, {0.1f, 0, 0}}, {{0, 1}, {0, 0, 0.5f}}};
  for (auto [axes, step] : moves) {
    // A fresh scene for each direction keeps the first move from shifting the start of the second.
    Forest f;
    treeTree& tt = f.nearestTree();
    f.p->transform().setPosition(tt.transform().position());
    // The walker was placed by hand, so the trigger needs these steps to report the tree and set
    // the slow speed.
    f.t.step(2);
    ASSERT_TRUE(f.p->treeCollided);
    vec3 from = f.p->transform().position();
    f.t.holdJoystick(axes);
    f.t.seconds(1);
    f.t.releaseJoystick();
    vec3 moved = f.p->transform().position() - from;
    EXPECT_NEAR(moved.x, step.x, 0.02f);
    EXPECT_NEAR(moved.z, step.z, 0.03f);
  }
}

// In with two logs, fell a tree until its chips make a third, and back out to the farm.
TEST(ForestPlay, CutATreeForALogAndTakeItBackToTheFarm) {
  Forest f([](Store& s) { s.setInt("logCount", 2); });
  EXPECT_EQ(f.logsShown(), 2);
  const Transform& walker = f.p->transform();
  treeTree& tt = f.nearestTree();
  ASSERT_TRUE(idle::walkTo(f.t, walker, tt.transform().position() - vec3(0, 0, 2.6f)));
  // So slight a push turns the walker to face the tree while it creeps only 0.12 units a second at
  // the default speed of 6, which keeps the cutter on the trunk.
  f.t.holdJoystick({0, 0.02f});
  ASSERT_TRUE(f.t.stepUntil([&] { return f.p->logCount == 3; }, 30));
  f.t.releaseJoystick();
  EXPECT_EQ(f.logsShown(), 3);
  GameObject& exit = f.t.object("forest");
  // Through a gap between two columns of trees, clear of the pond.
  for (vec3 at : {vec3(2, 0, -8), vec3(2, 0, 12)}) ASSERT_TRUE(idle::walkTo(f.t, walker, at));
  // The walk may end short of the exit's centre, because entering the zone's edge already asks for
  // the farm.
  ASSERT_TRUE(
      idle::walkTo(f.t, walker, exit.transform().position(), 0.4f, 20, [&] { return !f.t.requestedScene().empty(); }));
  EXPECT_EQ(f.t.requestedScene(), "bakery");
  EXPECT_EQ(f.t.store().getInt("logCount"), 3);
  EXPECT_EQ(f.t.errors(), 0);
}

// Logs made in the forest are the farm's: the farm walker starts with them on its stack, and
// cheese carried in comes back out untouched.
TEST(ForestTrip, TheFarmWalkerStartsWithTheForestsLogs) {
  Forest f([](Store& s) {
    s.setInt("logCount", 1);
    s.setInt("cheeseCount", 2);
  });
  EXPECT_EQ(f.logsShown(), 1);
  f.chips(34);
  ASSERT_EQ(f.p->logCount, 2);
  // The farm loads from the same store, which checkLog has already written. The fixture's walker
  // belongs to the forest, so the checks below use the farmer found here.
  ASSERT_TRUE(f.t.load("bakery"));
  f.t.step();
  auto* farmer = f.t.findComponent<playerBakery>();
  ASSERT_NE(farmer, nullptr);
  EXPECT_EQ(farmer->logCount, 2);
  EXPECT_EQ(farmer->cheeseCount, 2);
  int shown = 0;
  for (auto* l : {&farmer->log, &farmer->log2, &farmer->log3, &farmer->log4, &farmer->log5, &farmer->log6,
                  &farmer->log7, &farmer->log8, &farmer->log9, &farmer->log10})
    shown += (*l)->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(f.t.errors(), 0);
}

}  // namespace
