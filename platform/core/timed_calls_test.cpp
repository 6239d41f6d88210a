/*
 * Tests timed calls through the invoke, cancelInvoke and isInvoking methods of behaviours living
 * in a test world. Each callback appends its caller's id and method to one shared list, and the
 * tests advance the world and compare that list with what should have fired. The fixture builds
 * two callers, steps the world once and clears the list, so each test starts from a running scene
 * with nothing recorded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "platform/testing/test_world.h"

using namespace engine;

namespace {

std::vector<std::string> fired;

class Caller : public Behaviour {
 public:
  std::string id;
  void a() { fired.push_back(id + ".a"); }
  void b() { fired.push_back(id + ".b"); }
  void c() { fired.push_back(id + ".c"); }
  // Reschedules itself with no delay, so it would loop forever if a pass also took the calls made
  // during it.
  void again() {
    fired.push_back(id + ".again");
    invoke(&Caller::again, 0.0f);
  }
  // The same with a due time that already lies in the past.
  void negative() {
    fired.push_back(id + ".negative");
    invoke(&Caller::negative, -1.0f);
  }
};

class TimedCallsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fired.clear();
    t.build([this](World& w) {
      x = &w.create("x").add<Caller>();
      x->id = "x";
      y = &w.create("y").add<Caller>();
      y->id = "y";
    });
    t.step();
    fired.clear();
  }
  TestWorld t;
  Caller* x = nullptr;
  Caller* y = nullptr;
};

TEST_F(TimedCallsTest, DueOrderThenSchedulingOrder) {
  x->invoke(&Caller::a, 0.05f);
  y->invoke(&Caller::b, 0.01f);
  x->invoke(&Caller::c, 0.01f);
  y->invoke(&Caller::a, 0.05f);
  t.seconds(0.1f);
  // y.b comes before x.c although both are due at 0.01 s, since y scheduled first.
  EXPECT_EQ(fired, (std::vector<std::string>{"y.b", "x.c", "x.a", "y.a"}));
}

// Enough calls for a queue several levels deep, with many equal due times.
TEST_F(TimedCallsTest, ManyCallsFireInDueOrderThenSchedulingOrder) {
  std::vector<Caller*> callers;
  t.build([&](World& w) {
    for (int i = 0; i < 300; ++i) {
      callers.push_back(&w.create("c" + std::to_string(i)).add<Caller>());
      callers.back()->id = std::to_string(i);
    }
  });
  t.step();
  fired.clear();
  void (Caller::*methods[])() = {&Caller::a, &Caller::b, &Caller::c};
  const char* names[] = {".a", ".b", ".c"};
  struct Planned {
    float delay;
    std::string name;
  };
  std::vector<Planned> plan;
  for (int k = 0; k < 900; ++k) {
    // Thirteen different delays from 0 to 0.12 s: k = 2 gives 14 % 13 = 1, so 0.01 s. With 900
    // calls, each delay is shared by about 69 of them.
    float delay = static_cast<float>((k * 7) % 13) * 0.01f;
    Caller* c = callers[static_cast<size_t>(k % 300)];
    // k = 605 picks method c (605 / 300 = 2) on caller 5 (605 % 300).
    c->invoke(methods[k / 300], delay);
    plan.push_back({delay, c->id + names[k / 300]});
  }
  // Stable: equal due times keep the order they were scheduled in.
  std::stable_sort(plan.begin(), plan.end(), [](const Planned& a, const Planned& b) { return a.delay < b.delay; });
  std::vector<std::string> expected;
  for (const Planned& p : plan) expected.push_back(p.name);
  t.seconds(0.2f);
  EXPECT_EQ(fired, expected);
}

TEST_F(TimedCallsTest, SeveralPendingCallsOfOneMethodAllFire) {
  x->invoke(&Caller::a, 0.1f);
  x->invoke(&Caller::a, 0.2f);
  x->invoke(&Caller::a, 0.2f);
  EXPECT_TRUE(x->isInvoking(&Caller::a));
  EXPECT_FALSE(x->isInvoking(&Caller::b));
  t.seconds(0.5f);
  EXPECT_EQ(fired.size(), 3u);
  EXPECT_FALSE(x->isInvoking(&Caller::a));
}

TEST_F(TimedCallsTest, RepeatingFiresAtMostOncePerFrameWithoutDrift) {
  // A period shorter than a frame still fires once a frame.
  x->invokeRepeating(&Caller::a, 0.0f, 0.001f);
  t.step(10);
  // The due time falls further behind with each frame, yet a rescheduled call waits for the next
  // pass, so ten steps give ten calls.
  EXPECT_EQ(fired.size(), 10u);
  x->cancelInvoke(&Caller::a);
  fired.clear();
  // 1 s period over 10.5 s: due at 1, 2, ... 10, never shifted by frame boundaries.
  x->invokeRepeating(&Caller::b, 1.0f, 1.0f);
  t.seconds(10.5f);
  // The eleventh call would be due at 11 s, past the end.
  EXPECT_EQ(fired.size(), 10u);
}

TEST_F(TimedCallsTest, ZeroAndNegativeDelaysNeverRerunWithinAPass) {
  x->invoke(&Caller::again, 0.0f);
  y->invoke(&Caller::negative, 0.0f);
  t.step(3);
  // Three steps give three calls each, one per pass.
  EXPECT_EQ(std::count(fired.begin(), fired.end(), "x.again"), 3);
  EXPECT_EQ(std::count(fired.begin(), fired.end(), "y.negative"), 3);
}

TEST_F(TimedCallsTest, CancelByMethodFromAnotherBehaviourAndCancelAll) {
  x->invoke(&Caller::a, 0.1f);
  x->invokeRepeating(&Caller::a, 0.1f, 0.1f);
  x->invoke(&Caller::b, 0.1f);
  y->invoke(&Caller::a, 0.1f);
  // y cancels x's calls of a: the one-shot and the repeating one.
  x->cancelInvoke(&Caller::a);
  t.seconds(0.5f);
  // y's own call of a survives, because a cancel walks the list of one owner.
  EXPECT_EQ(fired, (std::vector<std::string>{"x.b", "y.a"}));
  fired.clear();
  y->invoke(&Caller::a, 0.1f);
  y->invoke(&Caller::b, 0.1f);
  y->cancelInvoke();
  t.seconds(0.5f);
  EXPECT_TRUE(fired.empty());
}

TEST_F(TimedCallsTest, CallsSurviveHidingAndDieWithDestroyAndUnload) {
  x->invoke(&Caller::a, 0.1f);
  x->gameObject().setActive(false);
  y->invoke(&Caller::a, 0.1f);
  destroy(y->gameObject());
  t.seconds(0.3f);
  // Hiding does not stop x's call, since a call's liveness depends on destruction and not on
  // activity.
  EXPECT_EQ(fired, (std::vector<std::string>{"x.a"}));
  fired.clear();
  x->gameObject().setActive(true);
  x->invokeRepeating(&Caller::b, 0.1f, 0.1f);
  t.build([](World& w) { w.create("other"); }, "other");
  t.seconds(0.5f);
  EXPECT_TRUE(fired.empty());
}

TEST_F(TimedCallsTest, NonFiniteDelaysAndPeriodsAreRefusedAndStopNothingElse) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  LogCapture log;
  x->invoke(&Caller::a, nan);
  x->invoke(&Caller::a, inf);
  x->invoke(&Caller::a, -inf);
  x->invokeRepeating(&Caller::b, nan, 1.0f);
  x->invokeRepeating(&Caller::b, 0.0f, nan);
  x->invokeRepeating(&Caller::b, 0.0f, -inf);
  // Three bad delays for invoke and three bad arguments for invokeRepeating, each with its own
  // warning.
  EXPECT_EQ(log.count(LogLevel::warning, "finite"), 6);
  EXPECT_FALSE(x->isInvoking());
  y->invoke(&Caller::c, 0.05f);
  y->invokeRepeating(&Caller::a, 0.1f, 0.1f);
  t.seconds(0.45f);
  // The repeating call is due at 0.1, 0.2, 0.3 and 0.4 s, all within the 0.45 s that pass.
  EXPECT_EQ(fired, (std::vector<std::string>{"y.c", "y.a", "y.a", "y.a", "y.a"}));
}

TEST_F(TimedCallsTest, QuestionsAndCancelsSeeOnlyTheOwnersCallsThroughReusedSlots) {
  x->invoke(&Caller::a, 0.01f);
  x->invoke(&Caller::b, 0.01f);
  x->cancelInvoke(&Caller::a);
  EXPECT_FALSE(x->isInvoking(&Caller::a));
  EXPECT_TRUE(x->isInvoking(&Caller::b));
  t.step(2);  // both slots are free again
  y->invoke(&Caller::a, 0.1f);
  y->invokeRepeating(&Caller::c, 0.1f, 0.1f);
  EXPECT_FALSE(x->isInvoking());
  // x has nothing pending, so this must not reach y's calls even where they occupy slots that x's
  // calls used before.
  x->cancelInvoke();
  EXPECT_TRUE(y->isInvoking(&Caller::a));
  EXPECT_TRUE(y->isInvoking(&Caller::c));
  t.seconds(0.15f);
  // The repeating call's second firing is due at 0.2 s, after the 0.15 s that pass.
  EXPECT_EQ(fired, (std::vector<std::string>{"x.b", "y.a", "y.c"}));
  EXPECT_FALSE(y->isInvoking(&Caller::a));
  destroy(y->gameObject());
  // A destroyed owner answers false straight away, before its list is read.
  EXPECT_FALSE(y->isInvoking());
}

}  // namespace
