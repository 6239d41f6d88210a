/*
 * Checks the shared gate-runner pieces in small worlds built in code, without loading a scene. Tag
 * lookup is tested on bare objects, and the displays on four items whose active flags are read
 * back as a string. The stop stations need a running world: a test runner drives into a trigger,
 * hands items over by timed calls and is let go by a further timed call. The cube stack functions
 * are called directly on three slots, from filling the column to laying it out and dropping a
 * cube.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/testing/test_world.h"
#include "runners/common/runner_motion.h"
#include "runners/gates/common/cube_stack.h"
#include "runners/gates/common/gate_displays.h"
#include "runners/gates/common/stop_station.h"
#include "runners/gates/common/value_gates.h"

using namespace engine;

namespace {

// --- value gates ---

struct TestGate : Behaviour {
  int value = 0;
};

TEST(ValueGates, CountGatesAreToldApartByTag) {
  TestWorld t;
  // The vector may share its name with the namespace: before `::` only namespaces, types and
  // templates are looked up. Its order is that of the tags below, which the indices in the checks
  // rely on.
  std::vector<GameObject*> gates;
  t.build([&](World& w) {
    for (const char* tag : {"good", "good2", "bad", "Good", "Untagged"}) gates.push_back(&w.create(tag).setTag(tag));
  });
  // "good" twice: the first row counts.
  const gates::CountGate table[] = {{"good", 3}, {"good2", 4}, {"bad", -3}, {"good", 99}};
  EXPECT_EQ(gates::countGateDelta(table, *gates[0]), 3);
  // "good2" has to match as a whole tag; a prefix match would stop at the "good" row and give 3.
  EXPECT_EQ(gates::countGateDelta(table, *gates[1]), 4);
  EXPECT_EQ(gates::countGateDelta(table, *gates[2]), -3);
  EXPECT_EQ(gates::countGateDelta(table, *gates[3]), std::nullopt);  // tags are case-sensitive
  EXPECT_EQ(gates::countGateDelta(table, *gates[4]), std::nullopt);
}

TEST(ValueGates, ComponentGateNeedsTheTagAndTheComponent) {
  TestWorld t;
  GameObject *full = nullptr, *bare = nullptr, *other = nullptr;
  t.build([&](World& w) {
    full = &w.create("full").setTag("good");
    full->add<TestGate>().value = 7;
    bare = &w.create("bare").setTag("good");
    other = &w.create("other").setTag("bad");
    other->add<TestGate>();
  });
  // An assertion that ends the test, because the next line dereferences the same result.
  ASSERT_NE(gates::componentGate<TestGate>(*full, "good"), nullptr);
  EXPECT_EQ(gates::componentGate<TestGate>(*full, "good")->value, 7);
  EXPECT_EQ(gates::componentGate<TestGate>(*bare, "good"), nullptr);
  EXPECT_EQ(gates::componentGate<TestGate>(*other, "good"), nullptr);
}

// --- displays ---

class GateDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.build([this](World& w) {
      for (int i = 0; i < 4; ++i) items.push_back(&w.create("item" + std::to_string(i)));
    });
  }
  // One character per item, item 0 first. The leftmost character is therefore bit 0 of a stage
  // row, the reverse of how a binary number is written.
  std::string row() const {
    std::string s;
    for (const auto& item : items) s += item->activeSelf() ? '1' : '0';
    return s;
  }
  // Declared before the Refs, so the world is destroyed after them.
  TestWorld t;
  std::vector<Ref<GameObject>> items;
};

TEST_F(GateDisplayTest, StageDisplaySetsEveryItemFromItsRow) {
  using gates::stageRange;
  using gates::stageRow;
  // As numbers the rows are 0, 1, 5, 8 and 14. Row 2, for instance, is 1 | 4 = 5 and shows items 0
  // and 2, which reads "1010".
  const gates::StageRow rows[] = {0, stageRow({0}), stageRow({0, 2}), stageRow({3}), stageRange(1, 3)};
  struct Case {
    int value;
    const char* row;
  };
  // In order, from all items shown: jumps need no single steps; above the top shows the top
  // row; below 0 keeps whatever shows.
  const Case cases[] = {{2, "1010"}, {0, "0000"}, {3, "0001"}, {9, "0111"}, {-1, "0111"}, {1, "1000"}, {4, "0111"}};
  for (const Case& c : cases) {
    gates::showStage(items, rows, c.value);
    EXPECT_EQ(row(), c.row) << "at " << c.value;
  }
}

TEST_F(GateDisplayTest, OneOfDisplayShowsExactlyOneWithAFallback) {
  struct Case {
    int index;
    const char* row;
    int shown;
  };
  // The cases run on the same items, so each starts with the previous one still showing. Indices 4
  // and -1 lie outside the four items and fall back to item 3.
  const Case cases[] = {{0, "1000", 0}, {2, "0010", 2},  {3, "0001", 3},
                        {4, "0001", 3}, {-1, "0001", 3}, {1, "0100", 1}};
  for (const Case& c : cases) {
    GameObject* shown = gates::showOneOf(items, c.index, 3);
    EXPECT_EQ(row(), c.row) << "at " << c.index;
    EXPECT_EQ(shown, items[static_cast<size_t>(c.shown)].get()) << "at " << c.index;
  }
}

// --- stop stations ---

constexpr float kInterval = 0.3f;
constexpr float kRelease = 0.5f;
constexpr float kSpeed = 5;

struct TestStation : Behaviour {
  int received = 0;
  int need = 0;
  // With need 0 a station is complete before anything is received, which the pass-through test
  // uses.
  bool complete() const { return received >= need; }
};

// A runner wired from the station protocol: it stops at a "station", hands one item per
// step over and runs on after the release delay.
struct TestRunner : Behaviour {
  bool done = false;
  bool atStation = false;  // the stop flag
  int items = 0;
  int steps = 0;
  bool outOfItems = false;
  Ref<GameObject> curStation;

  void fixedUpdate() override {
    if (!gates::halted(done, atStation)) runners::moveForward(transform(), kSpeed);
  }
  void onTriggerEnter(GameObject& other) override {
    if (!other.compareTag("station")) return;
    auto* s = other.get<TestStation>();
    // The arrival must come first: it sets curStation, which give() reads. Calling give() directly
    // hands the first item over at once instead of after an interval.
    if (s && gates::arriveAtStation(atStation, curStation, other, s->complete())) give();
  }
  void give() {
    ++steps;
    // After a release the Ref is empty, so a late call only counts a step.
    TestStation* s = curStation ? curStation->get<TestStation>() : nullptr;
    if (!s) return;
    // complete() is evaluated before the item is handed over, so the step that brings the last
    // item still reports `passed`. It takes one more step to report `complete`.
    auto step = gates::transferStep(*this, &TestRunner::give, kInterval, items, s->complete(), [&] {
      --items;
      ++s->received;
    });
    if (step == gates::Transfer::complete) invoke(&TestRunner::setGo, kRelease);
    // No release is scheduled here, so the stop flag stays set.
    if (step == gates::Transfer::outOfItems) outOfItems = true;
  }
  void setGo() { gates::releaseFromStation(atStation, curStation); }
};

class StopStationTest : public ::testing::Test {
 protected:
  void build(int items, int need) {
    t.build([&](World& w) {
      GameObject& r = w.create("runner").at({0, 0, 0});
      r.add<BoxCollider>(vec3(1)).isTrigger = true;
      r.add<Rigidbody>().isKinematic = true;
      runner = &r.add<TestRunner>();
      runner->items = items;
      GameObject& s = w.create("station").setTag("station").at({0, 0, 3});
      s.add<BoxCollider>(vec3(2, 2, 0.5f)).isTrigger = true;
      station = &s.add<TestStation>();
      station->need = need;
    });
  }
  float z() const { return runner->transform().position().z; }
  TestWorld t;
  TestRunner* runner = nullptr;
  TestStation* station = nullptr;
};

TEST_F(StopStationTest, HaltsTheRunnerUntilTheStationIsServedAndReleasesIt) {
  // Two items must be left over at the end, because transferStep tests for empty hands before it
  // tests for completion.
  build(5, 3);
  ASSERT_TRUE(t.stepUntil([&] { return runner->atStation; }, 2));
  EXPECT_EQ(station->received, 1);  // the first item goes at arrival
  float stoppedAt = z();
  // Steps fall about 0, 0.3, 0.6 and 0.9 s after arrival and the checks near 0.35, 0.65 and 0.95
  // s; the extra 0.05 keeps frame rounding from deciding them.
  t.seconds(kInterval + 0.05f);
  EXPECT_EQ(station->received, 2);
  EXPECT_EQ(runner->items, 3);
  t.seconds(kInterval);
  EXPECT_EQ(station->received, 3);
  // Exact equality is meant: a halted runner gets no forward move at all.
  EXPECT_EQ(z(), stoppedAt);
  // The step after completion finds the station served and schedules the release.
  t.seconds(kInterval);
  EXPECT_TRUE(runner->atStation);
  EXPECT_FALSE(runner->isInvoking(&TestRunner::give));
  t.seconds(kRelease + 0.05f);
  EXPECT_FALSE(runner->atStation);
  EXPECT_FALSE(runner->curStation);
  EXPECT_EQ(station->received, 3);
  EXPECT_EQ(runner->items, 2);
  t.seconds(0.2f);
  EXPECT_GT(z(), stoppedAt);
}

TEST_F(StopStationTest, ACompleteStationIsPassedThrough) {
  build(2, 0);
  t.seconds(1.5f);
  // Unhalted, 1.5 s at speed 5 covers 7.5, well past the station at 3.
  EXPECT_GT(z(), 5);
  EXPECT_EQ(runner->steps, 0);
  EXPECT_EQ(runner->items, 2);
}

TEST_F(StopStationTest, RunningOutOfItemsEndsTheStepsAndLeavesTheRunnerStopped) {
  build(2, 4);
  ASSERT_TRUE(t.stepUntil([&] { return runner->atStation; }, 2));
  t.seconds(3);
  EXPECT_EQ(station->received, 2);
  EXPECT_EQ(runner->items, 0);
  EXPECT_TRUE(runner->outOfItems);
  // Two steps hand over one item each; the third finds nothing left and schedules no other.
  EXPECT_EQ(runner->steps, 3);
  EXPECT_FALSE(runner->isInvoking(&TestRunner::give));
  EXPECT_TRUE(runner->atStation);
}

// --- cube stacks ---

TEST(CubeStack, TakesCubesOnlyIntoTheColumnAndLaysThemUnderTheRider) {
  TestWorld t;
  GameObject *runner = nullptr, *rider = nullptr;
  t.build([&](World& w) {
    runner = &w.create("runner").at({2, 0, 5});
    rider = &w.create("rider", runner);
  });
  Ref<GameObject> c1, c2, c3;
  Ref<GameObject>* slots[] = {&c1, &c2, &c3};
  const Template cube{"cube", [](GameObject&) {}};
  // The count is the number of cubes already held, so 0 to 2 name a free slot of the three and 3
  // means a full column.
  for (int count : {-1, 3, 4}) EXPECT_EQ(gates::stackCube(slots, count, cube, *runner), nullptr) << count;
  EXPECT_FALSE(c1 || c2 || c3);

  GameObject* first = gates::stackCube(slots, 0, cube, *runner);
  GameObject* second = gates::stackCube(slots, 1, cube, *runner);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(c1.get(), first);
  EXPECT_EQ(second->tag(), "c2");
  EXPECT_EQ(second->parent(), runner);
  // The expected heights fit 1 + 0.5 * (n - k) for cube k of n, with the rider 0.25 above cube 1:
  // for n = 2 that is 1.5, 1 and 1.75.
  gates::layColumn(slots, 2, rider->transform(), {1, 0.5f, 0.25f});
  EXPECT_EQ(first->transform().position(), vec3(2, 1.5f, 5));
  EXPECT_EQ(second->transform().position(), vec3(2, 1, 5));
  EXPECT_EQ(rider->transform().position(), vec3(2, 1.75f, 5));
  // A column counted past its cubes passes over the empty slot; counts outside change nothing.
  gates::layColumn(slots, 3, rider->transform(), {1, 0.5f, 0.25f});
  // Counted as three, cube 1 rises to 1 + 0.5 * 2 = 2, although slot 3 is empty.
  EXPECT_EQ(first->transform().position().y, 2);
  for (int n : {0, 4, -2}) gates::layColumn(slots, n, rider->transform(), {1, 0.5f, 0.25f});
  EXPECT_EQ(rider->transform().position().y, 2.25f);

  // Slots are numbered from 1 here, unlike the count given to stackCube: 3 is the empty slot and
  // the others lie outside.
  for (int k : {0, 3, 4, -1}) gates::dropSlot(slots, k);
  EXPECT_TRUE(c1 && c2);
  gates::dropSlot(slots, 2);
  EXPECT_FALSE(c2);
  EXPECT_FALSE(second->activeInHierarchy());
  EXPECT_EQ(t.errors(), 0);
}

}  // namespace
