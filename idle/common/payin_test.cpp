/*
 * Runs the pay-in rule on a small pad behaviour in a test world with its own store. Each case
 * optionally seeds a stored price, sets a balance, starts and cancels the pay chain as a walker
 * would, and then compares price, balance, unlock count and stored value.
 */
#include "idle/common/payin.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/testing/test_world.h"

using namespace engine;

namespace {

// A pad with the rule's own shape: a pay chain, its cancel and a poll that counts unlocks.
class Pad : public Behaviour {
 public:
  idle::PayInPad rule{"padCost", 100};
  int32_t cost = 0;
  bool done = false;
  int unlocks = 0;
  int32_t balance = 0;

  void start() override {
    cost = rule.read(cost);
    rule.startPolling(*this, &Pad::check);
  }
  // Passes itself as the link, so each paid unit schedules this method again.
  void unlock() { rule.pay(*this, &Pad::unlock, balance, cost); }
  void stopUnlock() { idle::PayInPad::stop(*this, &Pad::unlock); }
  void check() {
    if (rule.poll(done, cost)) ++unlocks;
  }
};

struct PadField {
  TestWorld t;
  Pad* pad = nullptr;
  explicit PadField(std::optional<int> stored = std::nullopt, int balance = 0) {
    // Seeded before the world is built, because the pad reads its price on start.
    if (stored) t.store().setInt("padCost", *stored);
    t.build([&](World& w) { pad = &w.create("pad").add<Pad>(); });
    pad->balance = balance;
    // The first poll is due after 0 seconds, so it has run when the constructor returns.
    t.step();
  }
  // Stands on the pad for `s` seconds, then steps off.
  void stand(float s) {
    pad->unlock();
    t.seconds(s);
    pad->stopUnlock();
  }
};

TEST(PayInPad, TakesOneUnitPerIntervalWhileBothBalanceAndPriceLast) {
  struct Case {
    const char* name;
    int balance;
    int remaining;
    int balanceAfter;
    int unlocks;
  };
  const Case cases[] = {
      {"no money takes nothing", 0, 100, 0, 0},
      {"a short balance pays what it has", 30, 70, 0, 0},
      {"the price paid leaves the rest", 150, 0, 50, 1},
      {"exactly the price", 100, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PadField f(std::nullopt, c.balance);
    EXPECT_EQ(f.pad->cost, 100);
    // 100 units at 0.05 s take about 5 s, and the last second leaves room for the poll that
    // unlocks.
    f.stand(6);
    EXPECT_EQ(f.pad->cost, c.remaining);
    EXPECT_EQ(f.pad->balance, c.balanceAfter);
    EXPECT_EQ(f.pad->unlocks, c.unlocks);
    EXPECT_EQ(idle::PayInPad::text(f.pad->cost), "$" + str(c.remaining));
    EXPECT_EQ(f.t.store().getInt("padCost", -1), c.remaining);
    EXPECT_EQ(f.t.errors(), 0);
  }
}

TEST(PayInPad, PaysOnePer50msStopsOffThePadAndGoesOnLater) {
  PadField f(std::nullopt, 1000);
  f.pad->unlock();
  EXPECT_EQ(f.pad->cost, 99) << "the first unit at the contact itself";
  f.t.seconds(0.5f);
  f.pad->stopUnlock();
  // Ten more intervals fit in 0.5 s, so 99 falls to about 89; the tolerance allows for step
  // rounding.
  EXPECT_NEAR(f.pad->cost, 89, 1);
  int left = f.pad->cost;
  f.t.seconds(0.3f);
  EXPECT_EQ(f.pad->cost, left) << "nothing while off the pad";
  EXPECT_EQ(f.t.store().getInt("padCost", -1), left) << "stored within a poll";

  f.stand(10);
  EXPECT_EQ(f.pad->cost, 0);
  EXPECT_EQ(f.pad->balance, 1000 - 100);
  f.t.seconds(1);
  EXPECT_EQ(f.pad->unlocks, 1) << "once, however long it polls";
}

TEST(PayInPad, AStoredPriceOfZeroOrLessUnlocksAtTheFirstPoll) {
  for (int stored : {0, -20}) {
    SCOPED_TRACE(stored);
    PadField f(stored);
    EXPECT_EQ(f.pad->unlocks, 1);
    EXPECT_EQ(f.t.store().getInt("padCost", 99), stored);
  }
  // A part-paid price resumes at 40 instead of the full 100.
  PadField partly(40);
  EXPECT_EQ(partly.pad->cost, 40);
  EXPECT_EQ(partly.pad->unlocks, 0);
}

}  // namespace
