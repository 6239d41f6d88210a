/*
 * Runs the public toilets headless and checks spawning, sitting, paying, cleaning, unlocking and
 * upgrades by their effects. A test presets the store, loads the scene, then steps the world while
 * it places the attendant or single customers where a contact should begin. It judges the outcome
 * from public fields, active objects, label texts and saved integers. Most tests first stop the
 * spawner, so that customers arriving on their own don't disturb the counts and balances. Loading
 * again on the same store plays the part of a restart.
 */
#include "idle/carry/toilets/toilets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "idle/common/walker_testing.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

// The first toilet carries no number in its object name: row 1 gives "toilet", row 4 gives "toilet
// 4".
std::string toiletName(int row) { return row == 1 ? "toilet" : "toilet " + str(row); }

// The public toilets, loaded headless.
struct ToiletHall {
  TestWorld t;
  toiletPlayer* attendant = nullptr;
  toiletCustomerSpawn* spawner = nullptr;

  // The preset must be written before the load, because the scene takes its balance and open
  // toilets from the store as it starts.
  explicit ToiletHall(const std::function<void(Store&)>& preset = {}) {
    if (preset) preset(t.store());
    load();
  }
  // Can be called again in mid-test: the store keeps its values, while the attendant and spawner
  // are looked up afresh. References to other components taken before a second load must be looked
  // up again too.
  void load() {
    t.load("toilets");
    attendant = t.findComponent<toiletPlayer>();
    spawner = t.findComponent<toiletCustomerSpawn>();
    t.step();
  }
  // No customers but the test's own.
  void quiet() { spawner->cancelInvoke(); }

  GameObject& object(const std::string& name) { return t.object(name); }
  toiletClo& toilet(int row) { return *object(toiletName(row)).get<toiletClo>(); }
  toiletUnlock& pad(int row) { return *object("toilet pad " + str(row)).get<toiletUnlock>(); }
  toiletWorker& worker() { return *object("worker").get<toiletWorker>(); }
  // Counts only customers that are active in the scene, so an inactive one doesn't raise a peak.
  std::vector<toiletCustomer*> customers() {
    std::vector<toiletCustomer*> out;
    for (toiletCustomer* c : t.findComponents<toiletCustomer>())
      if (c->gameObject().activeInHierarchy()) out.push_back(c);
    return out;
  }
  // Uses the spawner's own template but bypasses its timer and cap, so it still works after
  // quiet().
  toiletCustomer& customerAt(vec3 at) { return *instantiate(spawner->customer, at, kIdentity).get<toiletCustomer>(); }

  // Puts the attendant somewhere and lets the contacts begin.
  void moveTo(vec3 at) {
    // Height is forced to 0, so a zone's own position can be passed whatever its height.
    attendant->transform().setPosition({at.x, 0, at.z});
    t.step(2);
  }
  void moveTo(const std::string& zone) { moveTo(object(zone).transform().position()); }
  // Away from the zones used here. Going there ends the current contact, which a test needs before
  // the same zone can see a new one begin.
  void moveToOpenFloor() { moveTo(vec3(0, 0, -6)); }
  // Refreshes the look along with the value: dirt 0 shows dirtSp, 1 shows dirtSp2 and 3 shows
  // dirtSp4.
  void setDirt(int row, int dirt) {
    toilet(row).dirt = dirt;
    toilet(row).checkDirt();
  }
};

// Row 1 is left out because it is open without a saved flag.
void openAll(Store& st) {
  for (int row = 2; row <= 6; ++row) st.setInt("toilet" + str(row), 1);
}

TEST(ToiletSpawner, KeepsAtMostThreeCustomersWithoutACashierAndSixWithOne) {
  struct Case {
    const char* name;
    int cashier;
    int most;
  };
  for (Case c : {Case{"no cashier", 0, 3}, Case{"cashier", 1, 6}}) {
    SCOPED_TRACE(c.name);
    ToiletHall s(openAll);
    // Nobody is paid, so everyone who comes stays.
    s.attendant->cashier = c.cashier;
    int peak = 0;
    // 150 seconds at 60 steps each. Even at the longest delay of 11 s, three customers need only
    // about 33 s, so the cap is reached and then held for a long time.
    for (int i = 0; i < 150 * 60; ++i) {
      s.t.step();
      peak = std::max(peak, static_cast<int>(s.customers().size()));
    }
    // The peak is sampled after each step, so even a brief overshoot would fail here.
    EXPECT_EQ(peak, c.most);
    EXPECT_EQ(s.spawner->totalCustomer, c.most);
    EXPECT_EQ(s.t.errors(), 0);
  }
}

TEST(ToiletSpawner, DrawsItsDelayFromTheRangeOfTheCashierAndTheOpenToilets) {
  struct Case {
    const char* name;
    int cashier;
    int totalToilet;
    float from, to;
  };
  // The case without a cashier has all six toilets open, to show that open toilets alone don't
  // shorten the delay.
  const Case cases[] = {
      {"no cashier", 0, 6, 4, 11}, {"cashier, two toilets", 1, 2, 3, 7}, {"cashier, three", 1, 3, 2, 5.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ToiletHall s;
    s.attendant->cashier = c.cashier;
    // A stand-in that never counts itself, so no cap holds the spawner back.
    s.spawner->customer = Template{"probe", [](GameObject&) {}};
    std::vector<float> at;
    size_t seen = 0;
    float now = 0;
    // With gaps of at most 11 s, 400 s gives at least 36 arrivals, well above the 20 asked for
    // below.
    while (now < 400) {
      // Written again before each step, so the spawner sees the count of this case whatever the
      // attendant works out for itself.
      s.attendant->totalToilet = c.totalToilet;
      s.t.step();
      now += 1.0f / 60;
      size_t probes = 0;
      for (auto& o : s.t.world().objects())
        if (o->name() == "probe") ++probes;
      // A rise in the number of probes marks an arrival. Probes are never removed, so the count
      // can't fall and hide one.
      if (probes > seen) at.push_back(now);
      seen = probes;
    }
    ASSERT_GT(at.size(), 20u);
    float shortest = 1e9f, longest = 0;
    // Starts at 1 because a gap needs an earlier arrival; the wait before the first one isn't
    // measured.
    for (size_t i = 1; i < at.size(); ++i) {
      shortest = std::min(shortest, at[i] - at[i - 1]);
      longest = std::max(longest, at[i] - at[i - 1]);
    }
    // Arrival times are known only to one step, about 0.017 s, hence the tolerance of 0.02.
    EXPECT_GE(shortest, c.from - 0.02f);
    EXPECT_LE(longest, c.to + 0.02f);
    // The extremes must also come within a second of both ends. For 4 to 11 that means a gap under
    // 5 and one over 10, so a constant delay inside the range would fail.
    EXPECT_LT(shortest, c.from + 1);
    EXPECT_GT(longest, c.to - 1);
  }
}

TEST(ToiletSpawner, StopsForAnyOtherCashierValue) {
  ToiletHall s;
  s.attendant->cashier = 2;
  // Far longer than the longest delay of 11 s, so an empty hall means the spawner has stopped.
  s.t.seconds(30);
  EXPECT_TRUE(s.customers().empty());
}

TEST(ToiletCustomer, SitsOnTheFirstUsableToiletItTouchesAndDirtiesIt) {
  struct Case {
    const char* name;
    int firstDirt;
    bool firstFull;
    int sitsOn;
  };
  const Case cases[] = {
      {"clean", 0, false, 1}, {"dirty but usable", 3, false, 1}, {"too dirty", 4, false, 2}, {"occupied", 0, true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Toilet 2 is open in all cases, so a customer turned away from the first has somewhere to go.
    ToiletHall s([](Store& st) { st.setInt("toilet2", 1); });
    s.quiet();
    s.setDirt(1, c.firstDirt);
    s.toilet(1).full = c.firstFull;
    vec3 spawn = s.object("customer spawner").transform().position();
    toiletCustomer& cu = s.customerAt(spawn);
    ASSERT_TRUE(s.t.stepUntil([&] { return cu.atClo; }, 20));
    toiletClo& seat = s.toilet(c.sitsOn);
    EXPECT_EQ(cu.curWc.get(), &seat.gameObject());
    EXPECT_TRUE(seat.full);
    vec3 p = cu.transform().position();
    // The seated pose has a fixed x and height, while z follows the toilet with an offset of 0.25.
    EXPECT_FLOAT_EQ(p.x, 1.25f);
    EXPECT_FLOAT_EQ(p.y, 0.884f);
    EXPECT_FLOAT_EQ(p.z, seat.transform().position().z + 0.25f);
    // Read while the customer is still sitting. The rise checked below therefore happens when it
    // gets up, not when it sits down.
    int before = seat.dirt;
    s.t.seconds(2.6f);
    EXPECT_FALSE(cu.atClo);
    EXPECT_TRUE(cu.doneClo);
    EXPECT_FALSE(seat.full);
    EXPECT_EQ(seat.dirt, before + 1);
    // dirtSp2 stands for dirt 1 alone: it shows after 0 becomes 1 and stays hidden after 3 becomes
    // 4.
    EXPECT_TRUE(seat.dirtSp2 && (seat.dirt == 1) == seat.dirtSp2->activeSelf());
  }
}

TEST(ToiletCustomer, OnTheLeftRowSitsFacingTheOtherWay) {
  ToiletHall s([](Store& st) { st.setInt("toilet4", 1); });
  s.quiet();
  // Dirt 4 rules out the first toilet, which leaves only toilet 4.
  s.setDirt(1, 4);
  toiletCustomer& cu = s.customerAt(s.object("toilet 4").transform().position());
  s.t.step(3);
  ASSERT_TRUE(cu.atClo);
  vec3 p = cu.transform().position();
  // Both x and the z offset have the opposite sign to the other row.
  EXPECT_FLOAT_EQ(p.x, -1.25f);
  EXPECT_FLOAT_EQ(p.z, s.toilet(4).transform().position().z - 0.25f);
}

TEST(ToiletPayment, ASweepSendsTheCustomerOutAndPaysThreeCoinsOfTen) {
  ToiletHall s;
  s.quiet();
  toiletCustomer& cu = s.customerAt(s.object("toilet").transform().position());
  // A disabled agent means the customer has stopped walking; doneClo makes sure that this stop
  // comes after the toilet.
  ASSERT_TRUE(s.t.stepUntil([&] { return cu.doneClo && !cu.agent->enabled(); }, 20)) << "waits at its point";
  auto* point = s.object("pay point").get<toiletPoint>();
  EXPECT_TRUE(point->full);
  EXPECT_EQ(point->curCustomer.get(), &cu.gameObject());

  // The contact with the zone is enough to run a sweep, so the results can be checked without
  // waiting.
  s.moveTo("payzone");
  EXPECT_TRUE(cu.paid);
  EXPECT_FALSE(point->full);
  EXPECT_EQ(s.t.findComponents<toiletCoin>().size(), 3u);
  EXPECT_TRUE(s.attendant->sellPar->activeSelf());
  s.t.seconds(3);
  EXPECT_EQ(s.attendant->money, 30);
  EXPECT_TRUE(s.t.findComponents<toiletCoin>().empty()) << "taken coins are gone";
  EXPECT_FALSE(s.attendant->sellPar->activeSelf());
  ASSERT_TRUE(s.t.stepUntil([&] { return s.spawner->totalCustomer == 0; }, 20)) << "it walks out";
  EXPECT_TRUE(s.t.findComponents<toiletCustomer>().empty()) << "and is gone";
}

TEST(ToiletPayment, TwoCustomersFinishingTogetherAreBothPaid) {
  ToiletHall s([](Store& st) { st.setInt("toilet4", 1); });
  s.quiet();
  toiletCustomer& a = s.customerAt(s.object("toilet").transform().position());
  toiletCustomer& b = s.customerAt(s.object("toilet 4").transform().position());
  // Both sit down within the same few steps and so get up together, which makes them choose a pay
  // point at nearly the same time.
  s.t.step(3);
  ASSERT_TRUE(a.atClo && b.atClo);
  ASSERT_TRUE(s.t.stepUntil([&] { return !a.agent->enabled() && !b.agent->enabled() && a.doneClo; }, 20));
  // The reservation has to keep the second customer off the first one's point, or one sweep
  // couldn't pay both.
  EXPECT_NE(a.curPoint.get(), b.curPoint.get());
  s.moveTo("payzone");
  EXPECT_TRUE(a.paid && b.paid);
  s.t.seconds(3);
  // Two customers at three coins of 10 each.
  EXPECT_EQ(s.attendant->money, 60);
  EXPECT_TRUE(s.t.stepUntil([&] { return s.spawner->totalCustomer == 0; }, 20));
}

TEST(ToiletPayment, TheCashierSweepsAndItsCoinsFlyToIt) {
  ToiletHall s([](Store& st) { st.setInt("money", 250); });
  s.quiet();
  s.attendant->buyCashier();
  EXPECT_EQ(s.attendant->money, 50);
  EXPECT_EQ(s.t.store().getInt("cashier"), 1);
  EXPECT_FALSE(s.attendant->payzone->activeSelf());
  toiletCustomer& cu = s.customerAt(s.object("toilet").transform().position());
  // The attendant never goes to the pay zone here, so only the cashier's own sweep can have paid.
  ASSERT_TRUE(s.t.stepUntil([&] { return cu.paid; }, 20));
  s.t.seconds(3);
  EXPECT_EQ(s.attendant->money, 80);
  s.attendant->buyCashier();
  EXPECT_EQ(s.attendant->money, 80) << "a second press takes nothing";
}

TEST(ToiletCleaning, UsesTheSmallerOfBottlesAndDirtForTheAttendantAndTheWorker) {
  ToiletHall s([](Store& st) { st.setInt("money", 300); });
  s.quiet();
  s.attendant->buyWorker();
  toiletWorker& w = s.worker();
  s.t.step();
  // Stops the worker's timed calls and its walking, after a step that lets it start. From here it
  // moves only where the test puts it.
  w.cancelInvoke();
  w.agent->setEnabled(false);
  vec3 toilet = s.object("toilet").transform().position();
  for (int bottles = 1; bottles <= 4; ++bottles)
    for (int dirt = 1; dirt <= 4; ++dirt) {
      SCOPED_TRACE("bottles " + str(bottles) + ", dirt " + str(dirt));
      // With 3 bottles and dirt 2, two are used: the toilet ends at 0 and one bottle stays in
      // hand.
      int used = std::min(bottles, dirt);
      s.setDirt(1, dirt);
      s.attendant->detCount = bottles;
      s.moveTo(toilet);
      EXPECT_EQ(s.toilet(1).dirt, dirt - used);
      EXPECT_EQ(s.attendant->detCount, bottles - used);
      EXPECT_EQ(s.attendant->detObj->activeSelf(), bottles - used >= 1);
      // The attendant must be gone before the dirt is set again, or its leftover bottles could
      // clean what is meant for the worker.
      s.moveToOpenFloor();
      // The worker holds at most three bottles.
      if (bottles > 3) continue;
      s.setDirt(1, dirt);
      w.detCount = bottles;
      w.transform().setPosition(toilet);
      s.t.step(3);
      EXPECT_EQ(s.toilet(1).dirt, dirt - used);
      EXPECT_EQ(w.detCount, bottles - used);
      // Ends the worker's contact, so the next round begins a new one.
      w.transform().setPosition({-3, 0, -7});
      s.t.step(2);
    }
  s.setDirt(1, 3);
  s.attendant->detCount = 0;
  s.moveTo(toilet);
  EXPECT_EQ(s.toilet(1).dirt, 3) << "no bottles, no cleaning";
  EXPECT_TRUE(s.toilet(1).dirtSp4->activeSelf());
}

TEST(ToiletCleaning, TheHiredWorkerLoadsThreeBottlesAndCleansADirtyToilet) {
  ToiletHall s([](Store& st) { st.setInt("money", 300); });
  s.quiet();
  s.setDirt(1, 2);
  s.attendant->buyWorker();
  EXPECT_EQ(s.attendant->money, 0);
  EXPECT_EQ(s.t.store().getInt("workerCount"), 1);
  toiletWorker& w = s.worker();
  ASSERT_TRUE(s.t.stepUntil([&] { return w.detCount == 3; }, 20));
  EXPECT_TRUE(w.det3->activeSelf());
  ASSERT_TRUE(s.t.stepUntil([&] { return s.toilet(1).dirt == 0; }, 40));
  // Three bottles less the two units of dirt.
  EXPECT_EQ(w.detCount, 1);
  EXPECT_TRUE(s.toilet(1).dirtSp->activeSelf());
  EXPECT_EQ(s.t.errors(), 0);
}

TEST(ToiletDispenser, DropsBottlesOntoTheAttendantUntilItCarriesFour) {
  ToiletHall s;
  s.quiet();
  s.moveTo("dispenser");
  ASSERT_TRUE(s.t.stepUntil([&] { return s.attendant->detCount == 4; }, 10));
  EXPECT_TRUE(s.attendant->detObj4->activeSelf());
  // Standing on at the dispenser with full hands must neither add a fifth bottle nor leave one on
  // the floor.
  s.t.seconds(3);
  EXPECT_EQ(s.attendant->detCount, 4);
  EXPECT_TRUE(s.t.findComponents<toiletDetergant>().empty()) << "no bottle lies about";
  s.moveToOpenFloor();
  auto& d = *s.object("dispenser").get<toiletDetergantSpawn>();
  // Leaving resets the loading indicator, so the next visit starts from its first step.
  EXPECT_EQ(d.spawnStep, 0);
  EXPECT_FALSE(d.load->activeSelf());
}

TEST(ToiletUnlock, PaysFromTheBalanceNeverBelowZeroAndOpensItsToilet) {
  ToiletHall s([](Store& st) { st.setInt("money", 30); });
  s.quiet();
  toiletUnlock& pad = s.pad(2);
  EXPECT_EQ(pad.priceText->text, "$75");
  EXPECT_EQ(s.pad(6).needed, 400);
  s.moveTo("toilet pad 2");
  s.t.seconds(3);
  EXPECT_EQ(s.attendant->money, 0);
  // The price of 75 less the 30 that was available.
  EXPECT_EQ(pad.needed, 45);
  // The default of -1 tells a saved zero from a balance that was never saved.
  EXPECT_EQ(s.t.store().getInt("money", -1), 0);
  s.moveToOpenFloor();
  // The pad's remaining amount reaches the store with a delay, so the test waits just over a
  // second.
  s.t.seconds(1.1f);
  EXPECT_EQ(s.t.store().getInt("toiletNeeded2"), 45);

  s.attendant->money = 500;
  s.moveTo("toilet pad 2");
  ASSERT_TRUE(s.t.stepUntil([&] { return !pad.gameObject().activeSelf(); }, 10));
  s.t.seconds(1);
  EXPECT_EQ(pad.needed, 0);
  // Only the remaining 45 is taken from the 500; what was paid earlier still counts.
  EXPECT_EQ(s.attendant->money, 455);
  EXPECT_TRUE(s.object("toilet 2").activeSelf());
  EXPECT_EQ(s.t.store().getInt("toilet2"), 1);
  EXPECT_EQ(s.attendant->totalToilet, 2);

  s.load();
  EXPECT_TRUE(s.object("toilet 2").activeSelf()) << "stays open";
  EXPECT_FALSE(s.object("toilet pad 2").activeSelf());
  EXPECT_EQ(s.attendant->totalToilet, 2);
}

TEST(ToiletUpgrades, AReloadDropsTheCashierAndTheWorkerAndTopsTheDispenser) {
  ToiletHall s([](Store& st) { st.setInt("money", 700); });
  s.quiet();
  s.moveTo("upgrade");
  EXPECT_TRUE(s.attendant->upgradeMenu->activeSelf());
  EXPECT_EQ(s.attendant->detSpeedLevelText->text, "LVL 4");
  EXPECT_EQ(s.attendant->detSpeedPriceText->text, "Max");
  EXPECT_EQ(s.attendant->cashierPriceText->text, "$200");
  EXPECT_EQ(s.attendant->workerPriceText->text, "$300");
  EXPECT_EQ(s.attendant->workerSpeedPriceText->text, "$100");
  // The dispenser is already at its top level, so this press must cost nothing.
  s.attendant->buyDetSpawnSpeed();
  s.attendant->buyWorkerSpeed();
  s.t.step(2);
  EXPECT_EQ(s.attendant->money, 600) << "only the worker speed is sold";
  EXPECT_EQ(s.attendant->workerSpeedLevelText->text, "LVL 2");
  EXPECT_EQ(s.attendant->workerPriceText->text, "$300") << "worker speed does not hire";
  s.attendant->buyCashier();
  s.attendant->buyWorker();
  s.t.step(2);
  // 700 less 100 for worker speed, 200 for the cashier and 300 for the worker.
  EXPECT_EQ(s.attendant->money, 100);
  EXPECT_EQ(s.attendant->cashierPriceText->text, "Hired");
  EXPECT_EQ(s.attendant->workerPriceText->text, "Hired");
  EXPECT_TRUE(s.attendant->cashierObj->activeSelf());
  EXPECT_TRUE(s.attendant->workerObj->activeSelf());
  s.moveToOpenFloor();
  EXPECT_FALSE(s.attendant->upgradeMenu->activeSelf());

  s.load();
  // The hires are lost on a reload without a refund, while the balance and the worker's speed are
  // kept.
  EXPECT_EQ(s.attendant->cashier, 0);
  EXPECT_EQ(s.attendant->workerCount, 0);
  EXPECT_FLOAT_EQ(s.attendant->detSpawnSpeed, 0.1f);
  EXPECT_FLOAT_EQ(s.attendant->workerSpeed, 1.25f);
  EXPECT_EQ(s.attendant->money, 100);
  EXPECT_FALSE(s.attendant->cashierObj->activeSelf());
  EXPECT_FALSE(s.attendant->workerObj->activeSelf());
  EXPECT_TRUE(s.attendant->payzone->activeSelf());
  EXPECT_EQ(s.t.store().getInt("tutorial"), 1);
  EXPECT_FALSE(s.attendant->tutorial->activeSelf()) << "the hint shows only the first time";
}

// An hour of an attendant who fetches soap, cleans, collects, opens toilets and hires help.
TEST(ToiletPlay, AnHourOfPlayKeepsTheObjectCountBounded) {
  ToiletHall s;
  toiletPlayer& a = *s.attendant;
  std::vector<size_t> counts;
  float played = 0;
  // Counts only the time spent staying; the few steps taken by each move come on top.
  auto stay = [&](float seconds) {
    s.t.seconds(seconds);
    played += seconds;
  };
  while (played < 3600) {
    s.moveTo("dispenser");
    stay(4);
    for (int row = 1; row <= 6; ++row) {
      GameObject& toilet = s.object(toiletName(row));
      if (!toilet.activeSelf() || toilet.get<toiletClo>()->dirt == 0) continue;
      s.moveTo(toilet.transform().position());
      stay(0.2f);
      s.moveToOpenFloor();
    }
    // Once a cashier is hired the pay zone is switched off, so the visit is needed only before
    // that.
    if (a.cashier == 0) {
      s.moveTo("payzone");
      stay(2);
    }
    for (int row = 2; row <= 6; ++row)
      if (s.object("toilet pad " + str(row)).activeSelf() && a.money > 0) {
        s.moveTo("toilet pad " + str(row));
        stay(1);
        // One pad per round, lowest row first, so the money isn't spread over several toilets.
        break;
      }
    // Pressed each round whatever the balance: a purchase that can't be afforded or is already
    // owned must change nothing.
    a.buyCashier();
    a.buyWorker();
    a.buyWorkerSpeed();
    s.moveToOpenFloor();
    stay(3);
    // Sampled at the same point of each round, so the counts can be compared.
    counts.push_back(s.t.world().objects().size());
  }
  EXPECT_EQ(a.cashier, 1);
  EXPECT_EQ(a.workerCount, 1);
  EXPECT_GE(a.totalToilet, 3);
  auto half = static_cast<std::ptrdiff_t>(counts.size() / 2);
  size_t early = *std::max_element(counts.begin(), counts.begin() + half);
  size_t late = *std::max_element(counts.begin() + half, counts.end());
  // The allowance covers customers, coins and bottles that happen to be around. A round takes at
  // most about 11 s, so there are over 300 of them, and a leak of one object per round would
  // exceed 40 by far.
  EXPECT_LE(late, early + 40) << "objects pile up";
  EXPECT_EQ(s.t.errors(), 0);
}

}  // namespace
