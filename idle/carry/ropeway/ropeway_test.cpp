/*
 * Plays the cable car areas headless and checks money, upgrade ladders, cabins, queue, traffic and
 * the move to the next area. A test that needs a scene builds an Area, which presets the store,
 * loads the scene and finds the hub; the test then presses buttons, puts cabins into zones or lets
 * time pass. Results are read from component fields, label texts and the store. The preset has to
 * go in before the load, and money set on the hub by hand needs a step before the buttons follow
 * it.
 */
#include "idle/carry/ropeway/ropeway.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/render/mesh_renderer.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

// One area, loaded headless from a store the test may fill first. Scene loads are recorded.
struct Area {
  // Owns the scene. The hub pointer and the references handed out by the helpers point into this
  // world, so they last no longer than it does.
  TestWorld t;
  ropewayPlayer* hub = nullptr;

  explicit Area(const char* scene = "ropeway", const std::function<void(Store&)>& preset = {}) {
    // The store is filled before the load because the stored levels and money decide how the scene
    // starts; a value written afterwards would come too late for that.
    if (preset) preset(t.store());
    // Buying the next area asks for another scene. Recording the request instead of following it
    // keeps this scene, and with it the hub pointer, alive for the checks that come after.
    t.followSceneLoads(false);
    t.load(scene);
    hub = t.findComponent<ropewayPlayer>();
    // The first contacts come with the second frame's fixed step.
    t.step(2);
  }

  GameObject& object(const std::string& name) { return t.object(name); }
  Text& label(const std::string& name) { return *object(name).get<Text>(); }
  bool interactable(const std::string& button) { return object(button).get<Button>()->isInteractable(); }
  bool press(const std::string& button) { return t.click(object(button)); }
  // The type has to match the component on the object: the line scenes use the default, the circle
  // scenes need ropewayCartCircle named.
  template <class Cabin = ropewayCart>
  Cabin& cabin(const std::string& name = "cabin") {
    return *object(name).get<Cabin>();
  }
  ropewayCustomerSpawn& queue() { return *object("queue").get<ropewayCustomerSpawn>(); }
  // Puts a cabin into one of its stations' zones and lets the contact begin.
  void visit(ropewayCabin& cabin, const char* zone) {
    // Moving the cabin straight to the zone's centre skips the journey, so the tests do not depend
    // on travel times.
    cabin.transform().setPosition(object(zone).transform().position());
    t.step(2);
  }
  static bool drawn(const ropewayCabin& c) {
    // Service is judged by the renderers under the holder, since a cabin out of service keeps its
    // objects and goes on travelling. A single disabled renderer is enough to count as not drawn.
    for (MeshRenderer* r : c.holder->getAllInChildren<MeshRenderer>(true))
      if (!r->enabled()) return false;
    return true;
  }
};

// An empty reference, or one whose object has been destroyed, counts as not shown.
bool shown(const Ref<GameObject>& o) { return o && o->activeSelf(); }

TEST(RopewayEconomy, AFreshStoreStartsWithFifteenAndOneSeat) {
  Area a;
  EXPECT_EQ(a.hub->money, 15);
  EXPECT_EQ(a.label("money text").text, "15");
  EXPECT_EQ(a.hub->nextLevelMoney, 500);
  EXPECT_EQ(a.label("nextlevel price").text, "$500");
  EXPECT_EQ(a.hub->slider->maxValue(), 0.8f);
  struct Row {
    const char* name;
    const char* level;
    const char* price;
  };
  // The cheapest price is 25, so with 15 in hand none of the four buttons may be open.
  for (const Row& r : {Row{"capacity", "LVL 1", "$25"}, Row{"speed", "LVL 1", "$25"}, Row{"income", "LVL 1", "$30"},
                       Row{"vip", "0%", "$40"}}) {
    EXPECT_EQ(a.label(std::string(r.name) + " level").text, r.level) << r.name;
    EXPECT_EQ(a.label(std::string(r.name) + " price").text, r.price) << r.name;
    EXPECT_FALSE(a.interactable(std::string(r.name) + " button")) << r.name;
  }
  ropewayCart& first = a.cabin();
  EXPECT_TRUE(first.active);
  EXPECT_TRUE(Area::drawn(first));
  EXPECT_TRUE(shown(first.seat));
  EXPECT_FALSE(shown(first.seat2));
  // The second cabin exists from the start but is neither active nor drawn until the capacity
  // ladder reaches it.
  EXPECT_FALSE(a.cabin("cabin 2").active);
  EXPECT_FALSE(Area::drawn(a.cabin("cabin 2")));
  EXPECT_EQ(a.t.errors(), 0);
}

TEST(RopewayEconomy, MoneyJustBelowAPriceShowsRoundedButDoesNotBuy) {
  // In tenths 24.96 becomes 25.0 and is shown as 25, yet it is still 0.04 short of the price.
  Area a("ropeway", [](Store& s) { s.setFloat("money", 24.96f); });
  a.t.step();
  EXPECT_EQ(a.label("money text").text, "25");
  EXPECT_FALSE(a.interactable("capacity button"));
  // Called past the disabled button, to check that the purchase itself compares the money with the
  // price.
  a.hub->upgradeRopeway();
  EXPECT_EQ(a.hub->capacity, 1);
  EXPECT_FLOAT_EQ(a.hub->money, 24.96f);

  // Exactly the price is enough. The step after it lets the button open before it is pressed.
  a.hub->money = 25;
  a.t.step();
  ASSERT_TRUE(a.press("capacity button"));
  EXPECT_EQ(a.hub->capacity, 2);
  EXPECT_EQ(a.hub->money, 0);
  // The purchase has to reach the store as well as the hub, or the new level would be lost with
  // the scene.
  EXPECT_EQ(a.t.store().getInt("capacity"), 2);
  EXPECT_EQ(a.t.store().getFloat("money"), 0);
  EXPECT_EQ(a.label("capacity level").text, "LVL 2");
  EXPECT_EQ(a.label("capacity price").text, "$50");
  EXPECT_EQ(a.cabin().capacity, 2);
  EXPECT_TRUE(shown(a.cabin().seat2));
}

TEST(RopewayEconomy, MoneyTextRoundsTenthsHalfToEven) {
  struct Case {
    float money;
    const char* text;
  };
  // 12.25 and 12.75 are exact in binary, so they are true ties: 12.25 goes down to the even 12.2
  // and 12.75 up to the even 12.8. A tenth of zero is dropped, so 24.96 gives 25 and not 25.0.
  for (const Case& c : {Case{15, "15"}, Case{12.34f, "12.3"}, Case{12.25f, "12.2"}, Case{12.75f, "12.8"},
                        Case{24.96f, "25"}, Case{0, "0"}, Case{1234.56f, "1234.6"}})
    EXPECT_EQ(ropewayPlayer::moneyLabel(c.money), c.text) << c.money;
}

TEST(RopewayEconomy, ASpeedFromAnotherGameIsOnNoStep) {
  Area a("ropeway", [](Store& s) {
    s.setFloat("speed", 3.5f);
    s.setFloat("money", 1000);
  });
  // 3.5 lies above 3.25, the speed at which this ladder is full, and matches none of its steps.
  // The cabins still travel at it.
  EXPECT_FLOAT_EQ(a.hub->totalSpeed, 3.5f);
  EXPECT_EQ(a.label("speed level").text, "LVL 1") << "as the scene set it";
  EXPECT_TRUE(a.interactable("speed button"));
  // The button opens because the money is there, but with no step to go on from, the press changes
  // neither speed nor money.
  ASSERT_TRUE(a.press("speed button"));
  EXPECT_EQ(a.hub->speed, 3.5f);
  EXPECT_EQ(a.hub->money, 1000);
  // A speed off the ladder does not count as a maxed ladder either.
  EXPECT_EQ(a.hub->nextlevel, 0);
}

// Stores the four ladders with `maxed` of them at the top (capacity, speed, income, VIP in
// that order) and the rest at their first step.
void presetLadders(Store& s, int level, int maxed, float money) {
  s.setInt("level", level);
  // With maxed at 2, for example, capacity is 6 and speed 3.25, while income stays at 1 and VIP at
  // 0.
  s.setInt("capacity", maxed > 0 ? 6 : 1);
  s.setFloat("speed", maxed > 1 ? 3.25f : 1.5f);
  s.setInt("income", maxed > 2 ? 6 : 1);
  s.setInt("vip", maxed > 3 ? 30 : 0);
  s.setFloat("money", money);
}

// The first scene asks for three full ladders and the others here for four, each with at least 500
// in hand. The row at level 9 shows that the first scene keeps its lower demand when the rotation
// comes back to it.
TEST(RopewayNextArea, NeedsAtLeastTheAreasLaddersMaxedAnd500) {
  struct Case {
    const char* scene;
    int level;
    int maxed;
    float money;
    bool open;
  };
  const Case cases[] = {
      {"ropeway", 1, 4, 600, true},        {"ropeway", 1, 3, 600, true},      {"ropeway", 1, 2, 600, false},
      {"ropeway", 1, 3, 499.9f, false},    {"ropeway", 9, 3, 500, true},      {"ropeway winter", 2, 3, 600, false},
      {"ropeway winter", 2, 4, 600, true}, {"ropeway city", 3, 4, 500, true},
  };
  for (const Case& c : cases) {
    // A new Area for each case means a new world and store, so no purchase carries over into the
    // next row.
    Area a(c.scene, [&](Store& s) { presetLadders(s, c.level, c.maxed, c.money); });
    std::string what = std::string(c.scene) + " level " + str(c.level) + " maxed " + str(c.maxed);
    EXPECT_EQ(a.hub->nextlevel, c.maxed) << what;
    EXPECT_EQ(a.interactable("nextlevel button"), c.open) << what;
    // The hint goes with the ladders alone, whatever the money.
    EXPECT_EQ(a.label("nextlevel info").text.empty(), c.maxed >= (std::string(c.scene) == "ropeway" ? 3 : 4)) << what;
    // Called directly, so in the closed cases it is buyNext itself that must refuse and leave the
    // stored level alone.
    a.hub->buyNext();
    EXPECT_EQ(a.t.store().getInt("level"), c.open ? c.level + 1 : c.level) << what;
  }
}

TEST(RopewayNextArea, BuyingResetsTheKeysAndMovesOnAfterThreeSeconds) {
  Area a("ropeway winter", [](Store& s) { presetLadders(s, 2, 4, 612.3f); });
  ASSERT_TRUE(a.press("nextlevel button"));
  Store& s = a.t.store();
  EXPECT_EQ(s.getInt("level"), 3);
  EXPECT_EQ(s.getInt("capacity"), 1);
  EXPECT_EQ(s.getFloat("speed"), 1.5f);
  EXPECT_EQ(s.getInt("income"), 1);
  EXPECT_EQ(s.getInt("vip"), 0);
  // The 112.3 left over from 612.3 after the price of 500 is not carried on; the next area starts
  // with 15, like a fresh store.
  EXPECT_EQ(s.getFloat("money"), 15);
  EXPECT_TRUE(a.object("finish particles").activeSelf());
  EXPECT_FALSE(a.object("money text").activeSelf());
  // 2.9 s and then 0.2 s more put the scene request between 2.9 and 3.1 s after the purchase.
  a.t.seconds(2.9f);
  EXPECT_EQ(s.getFloat("money"), 15) << "the periodic save is over";
  EXPECT_EQ(a.t.requestedScene(), "");
  a.t.seconds(0.2f);
  EXPECT_EQ(a.t.requestedScene(), "ropeway city");
}

TEST(RopewayNextArea, AreasRotateByTheLevelCompleted) {
  // Indexed by the completed level minus one: finishing level 1 leads to winter, finishing level 8
  // back to the first scene. From level 9 to 12 the answer stays winter.
  const char* expected[] = {"ropeway winter", "ropeway city",   "ropeway cliff",  "ropeway airport",
                            "ropeway city",   "ropeway winter", "ropeway cliff",  "ropeway",
                            "ropeway winter", "ropeway winter", "ropeway winter", "ropeway winter"};
  for (int level = 1; level <= 12; ++level)
    EXPECT_EQ(std::string(ropewayPlayer::sceneAfter(level)), expected[level - 1]) << level;
}

TEST(RopewayCabins, LayoutFollowsTheStoredCapacity) {
  struct Line {
    bool secondActive;
    int firstSeats, secondSeats;
  };
  // Levels 1 to 3 fill the first cabin seat by seat, level 4 brings in the second with one seat,
  // and levels 5 and 6 fill that one.
  const Line line[] = {{false, 1, 1}, {false, 2, 1}, {false, 3, 1}, {true, 3, 1}, {true, 3, 2}, {true, 3, 3}};
  for (int level = 1; level <= 6; ++level) {
    Area a("ropeway", [&](Store& s) { s.setInt("capacity", level); });
    const Line& l = line[level - 1];
    ropewayCart& first = a.cabin();
    ropewayCart& second = a.cabin("cabin 2");
    EXPECT_EQ(first.capacity, l.firstSeats) << level;
    EXPECT_EQ(shown(first.seat2), l.firstSeats >= 2) << level;
    EXPECT_EQ(shown(first.seat3), l.firstSeats >= 3) << level;
    EXPECT_EQ(second.active, l.secondActive) << level;
    EXPECT_EQ(Area::drawn(second), l.secondActive) << level;
    EXPECT_EQ(second.capacity, l.secondSeats) << level;
    // A cabin out of service already has a capacity of 1, so its hidden seat is what tells it
    // apart from a working one.
    EXPECT_EQ(shown(second.seat), l.secondActive) << level;
    EXPECT_EQ(shown(second.seat3), l.secondSeats >= 3) << level;
    // Level 6 is the top of the capacity ladder and counts as one maxed ladder; the other three
    // are at their start.
    EXPECT_EQ(a.hub->nextlevel, level == 6 ? 1 : 0) << level;
  }
  for (int level = 1; level <= 6; ++level) {
    Area c("ropeway cliff", [&](Store& s) { s.setInt("capacity", level); });
    for (int k = 1; k <= 6; ++k) {
      auto& solo = c.cabin<ropewayCartCircle>(k == 1 ? "soloR" : "soloR" + str(k));
      // On a circle route each level adds a whole single-seat cabin, so level k has cabins 1 to k
      // in service.
      EXPECT_EQ(solo.active, k <= level) << level << " cabin " << k;
      EXPECT_EQ(shown(solo.seat), k <= level) << level << " cabin " << k;
    }
  }
}

TEST(RopewayCabins, CapacityPurchasesBringCabinsIntoService) {
  Area a("ropeway winter", [](Store& s) {
    s.setInt("capacity", 2);
    s.setFloat("money", 50);
  });
  auto& third = a.cabin<ropewayCartCircle>("soloR3");
  EXPECT_FALSE(third.active);
  // The step from level 2 to 3 costs 50, which is just what the preset provides.
  ASSERT_TRUE(a.press("capacity button"));
  EXPECT_TRUE(third.active);
  EXPECT_TRUE(Area::drawn(third));
  EXPECT_FALSE(a.cabin<ropewayCartCircle>("soloR4").active);
}

// Waits for the queue to fill to `n`, and makes the front ones VIPs as `vips` says.
void queueUp(Area& a, size_t n, std::initializer_list<bool> vips = {}) {
  // The assertion ends this helper alone on a timeout; the calling test goes on with its own
  // checks.
  ASSERT_TRUE(a.t.stepUntil([&] { return a.queue().customers.size() >= n; }, 20));
  size_t i = 0;
  // Type 2 is a VIP and 1 a regular. Overwriting the type fixes what chance decided at the spawn.
  // The list must not be longer than n, or the index would run past the waiting customers.
  for (bool vip : vips) a.queue().customers[i++]->get<ropewayCustomer>()->type = vip ? 2 : 1;
}

TEST(RopewayCabins, VipsSitFirstAndAreDroppedAndPaidFirst) {
  struct Case {
    int capacity;
    std::initializer_list<bool> front;  // the queue's front passengers, VIP or not
    const char* figures;                // seat by seat: v, c, or - for empty
    float pay;
  };
  // With income at level 1 a regular pays 10 and a VIP 11. In the row with a VIP, a regular and a
  // VIP in front, the figures are vvc: both VIPs move to the first seats and the load brings 11 +
  // 11 + 10 = 32.
  const Case cases[] = {
      {1, {false}, "c--", 10},
      {1, {true}, "v--", 11},
      {2, {true, false}, "vc-", 21},
      {2, {true, true}, "vv-", 22},
      {3, {false, false, false}, "ccc", 30},
      {3, {true, false, false}, "vcc", 31},
      {3, {true, false, true}, "vvc", 32},
      {3, {true, true, true}, "vvv", 33},
  };
  for (const Case& c : cases) {
    Area a("ropeway", [&](Store& s) { s.setInt("capacity", c.capacity); });
    ropewayCart& cart = a.cabin();
    a.visit(cart, "drop-off zone");  // what it took at the start is paid off first
    a.t.seconds(1);
    // Four waiting is one more than the largest load here, so the cabin fills its seats in each
    // case.
    queueUp(a, 4, c.front);
    // Read before boarding and after the earlier load is paid off, so the difference holds this
    // one trip.
    float before = a.hub->money;
    a.visit(cart, "boarding zone");
    const Ref<GameObject> regular[] = {cart.c, cart.c2, cart.c3};
    const Ref<GameObject> vip[] = {cart.v, cart.v2, cart.v3};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(shown(vip[i]), c.figures[i] == 'v') << c.figures << " seat " << i + 1;
      EXPECT_EQ(shown(regular[i]), c.figures[i] == 'c') << c.figures << " seat " << i + 1;
    }
    a.visit(cart, "drop-off zone");
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(shown(vip[i]) || shown(regular[i])) << c.figures;
    // The sum is read a second later, so that fares paid after the first contact are in it too.
    a.t.seconds(1);
    EXPECT_NEAR(a.hub->money - before, c.pay, 1e-3f) << c.figures;
    // The extra one is the passenger from the start, dropped on the first visit and still in the
    // scene.
    EXPECT_EQ(a.t.findComponents<ropewayDroppedCustomer>().size(), static_cast<size_t>(c.capacity) + 1) << c.figures;
  }
}

TEST(RopewayCabins, IncomeLevelsPayTheirFares) {
  // Each income level adds 0.2 to the fare, so level 4 pays 10 + 3 * 0.2 = 10.6. The load is the
  // one regular who boarded at the start.
  const float regular[] = {10, 10.2f, 10.4f, 10.6f, 10.8f, 11};
  for (int income = 1; income <= 6; ++income) {
    Area a("ropeway", [&](Store& s) { s.setInt("income", income); });
    ropewayCart& cart = a.cabin();
    float before = a.hub->money;
    a.visit(cart, "drop-off zone");
    EXPECT_NEAR(a.hub->money - before, regular[income - 1], 1e-4f) << income;
  }
}

TEST(RopewayQueue, AShortQueueBoardsOnlyThoseWhoWait) {
  // At the start the first cabin stands in the boarding zone with one passenger placed.
  LogCapture log;
  // The log capture is already running here, so errors logged while the scene loads are counted as
  // well.
  Area a("ropeway", [](Store& s) { s.setInt("capacity", 3); });
  ropewayCart& cart = a.cabin();
  EXPECT_TRUE(cart.took);
  // There are three seats, but the count follows the passengers who were there; the two empty
  // seats must neither show a figure nor be paid.
  EXPECT_EQ(cart.boarded, 1);
  EXPECT_TRUE(shown(cart.c));
  EXPECT_FALSE(shown(cart.c2));
  EXPECT_FALSE(shown(cart.c3));
  float before = a.hub->money;
  a.visit(cart, "drop-off zone");
  a.t.seconds(1);
  EXPECT_FLOAT_EQ(a.hub->money - before, 10) << "one passenger, paid once";
  EXPECT_EQ(a.t.findComponents<ropewayDroppedCustomer>().size(), 1u);
  EXPECT_EQ(log.count(LogLevel::error), 0);
}

TEST(RopewayQueue, CabinsBoardingTogetherKeepTheirOwnCounts) {
  Area a("ropeway");
  ropewayCustomerSpawn& q = a.queue();
  a.t.seconds(0.3f);  // the start's one boarded, the two others placed
  ASSERT_TRUE(a.t.stepUntil([&] { return q.customers.size() == 4; }, 10));
  // No earlier boarding may still hold a claim, or the four would not all be free for the two
  // calls below.
  ASSERT_EQ(q.claimed, 0);
  q.customers[2]->get<ropewayCustomer>()->type = 2;
  // With spawning stopped, the queue can only shrink from here on.
  q.cancelInvoke(&ropewayCustomerSpawn::spawn);
  ropewayCustomerSpawn::Boarding first = q.board(3);
  // The second call comes while the first three are still leaving. It must see them as claimed and
  // get the one that is left, not the same three again.
  ropewayCustomerSpawn::Boarding second = q.board(3);
  EXPECT_EQ(first.count, 3);
  EXPECT_EQ(first.vips, 1);
  EXPECT_EQ(second.count, 1);
  EXPECT_EQ(second.vips, 0);
  a.t.seconds(1.5f);
  EXPECT_TRUE(q.customers.empty());
  EXPECT_EQ(q.claimed, 0);
  EXPECT_EQ(q.board(3).count, 0);
  // A removal count left over with an empty queue has to be dropped without touching the list.
  q.destroyCount = 2;
  q.remove();
  EXPECT_EQ(q.destroyCount, 0) << "nobody to remove";
  a.t.step();
  EXPECT_EQ(a.t.errors(), 0);
}

// Leaves the queue to itself: no cabin boards and no traffic draws random numbers.
void quietQueue(Area& a) {
  a.cabin().active = false;
  // The traffic draws from the same random numbers as the queue and would use up values a test has
  // scripted.
  a.object("traffic").get<ropewayVehicleSpawner>()->cancelInvoke();
}

TEST(RopewayQueue, GrowsToTenFromRegularsAtFirst) {
  Area a;
  quietQueue(a);
  // Twenty seconds is more than the queue needs to fill, so the size shows the limit. With a VIP
  // chance of 0 the newcomers are all regulars.
  a.t.seconds(20);
  EXPECT_EQ(a.queue().customers.size(), 10u);
  for (auto& c : a.queue().customers) EXPECT_EQ(c->get<ropewayCustomer>()->type, 1);
}

TEST(RopewayQueue, ADrawUpToTheVipChanceSpawnsAVip) {
  Area a("ropeway", [](Store& s) { s.setInt("vip", 30); });
  quietQueue(a);
  // Spawn point, then kind: 30 is a VIP, 31 is not.
  Random::scriptInts({0, 30, 1, 31});
  // This spans two spawns, and each takes two of the four scripted numbers.
  a.t.seconds(2.1f);
  // The start's first passenger has boarded; two placed ones and two spawned wait.
  ASSERT_EQ(a.queue().customers.size(), 4u);
  EXPECT_EQ(a.queue().customers[2]->get<ropewayCustomer>()->type, 2);
  EXPECT_EQ(a.queue().customers[3]->get<ropewayCustomer>()->type, 1);
}

TEST(RopewayTap, EightTapsReachTheCeilingAndTheHintReturnsTwice) {
  Area a;
  Ref<GameObject> hint = a.hub->speedUpText;
  EXPECT_TRUE(hint->activeSelf());
  ASSERT_TRUE(a.press("tap button"));
  EXPECT_FALSE(hint->activeSelf());
  // 4.4 s and then 0.2 s more place the hint's return between 4.4 and 4.6 s after the tap.
  a.t.seconds(4.4f);
  EXPECT_FALSE(hint->activeSelf());
  a.t.seconds(0.2f);
  EXPECT_TRUE(hint->activeSelf());
  ASSERT_TRUE(a.press("tap button"));
  a.t.seconds(4.7f);
  EXPECT_TRUE(hint->activeSelf());
  // Two returns are the limit, so after the third tap the hint stays away.
  EXPECT_EQ(a.hub->tapTextShown, 2);
  ASSERT_TRUE(a.press("tap button"));
  a.t.seconds(6);
  EXPECT_FALSE(hint->activeSelf()) << "twice per scene load";

  // Three taps came before and seven follow, ten in all, yet the boost ends at 0.72. The cabins
  // then travel at 1.5 + 0.72 = 2.22.
  for (int i = 3; i < 10; ++i) ASSERT_TRUE(a.press("tap button"));
  EXPECT_NEAR(a.hub->speedup, 0.72f, 1e-5f);
  EXPECT_NEAR(a.hub->totalSpeed, 1.5f + 0.72f, 1e-5f);
}

TEST(RopewayCabins, TravelAtTheHubsSpeedRoundTheirWaypoints) {
  Area a("ropeway winter");
  auto& solo = a.cabin<ropewayCartCircle>("soloR");
  auto& hidden = a.cabin<ropewayCartCircle>("soloR6");
  vec3 at = solo.transform().position();
  vec3 hiddenAt = hidden.transform().position();
  a.t.seconds(1);
  // The distance is measured straight across the ring's corners, a little less than the way
  // travelled; hence the wide tolerance.
  EXPECT_NEAR(distance(at, solo.transform().position()), 1.5f, 0.15f);
  EXPECT_GT(distance(hiddenAt, hidden.transform().position()), 1.3f) << "out of service it travels too";
  // At 1.5 a second this is about 90 units on a ring of about 41, more than two rounds, so the
  // waypoint index has to have wrapped.
  a.t.seconds(60);
  EXPECT_GT(solo.targetIndex, 0);
  EXPECT_LE(solo.targetIndex, ropewayCartCircle::kWaypoints);
  EXPECT_EQ(a.t.errors(), 0);
}

TEST(RopewayTraffic, CarsDriveBothWaysAndTramsCross) {
  Area a;
  auto* spawner = a.object("traffic").get<ropewayVehicleSpawner>();
  spawner->cancelInvoke();
  std::vector<ropewayBackgroundVehicle*> before = a.t.findComponents<ropewayBackgroundVehicle>();
  // One number per car picks its side: 1 drives toward +x, 0 toward -x. The spawner's own timers
  // are cancelled first so they cannot take these values.
  Random::scriptInts({1, 0});
  spawner->spawnCar();
  spawner->spawnCar();
  spawner->spawnTram();
  // Cancelled once more after the spawns by hand, so that no other vehicle joins during the waits
  // below.
  spawner->cancelInvoke();
  std::vector<ropewayBackgroundVehicle*> v = a.t.findComponents<ropewayBackgroundVehicle>();
  ASSERT_EQ(v.size(), before.size() + 3);
  // This counts on the search listing the three newcomers last, in the order they were spawned.
  ropewayBackgroundVehicle* left = v[v.size() - 3];
  ropewayBackgroundVehicle* right = v[v.size() - 2];
  ropewayBackgroundVehicle* tram = v[v.size() - 1];
  EXPECT_EQ(left->direction, 1);
  EXPECT_EQ(right->direction, 0);
  EXPECT_EQ(tram->type, 1);
  vec3 l0 = left->transform().position(), r0 = right->transform().position(), t0 = tram->transform().position();
  a.t.seconds(1);
  EXPECT_NEAR(left->transform().position().x - l0.x, 5, 0.2f);
  EXPECT_NEAR(right->transform().position().x - r0.x, -5, 0.2f);
  EXPECT_NEAR(tram->transform().position().x - t0.x, 20, 0.5f);
  // References notice when an object is destroyed. The raw component pointers do not, so they are
  // not used after the long wait.
  Ref<GameObject> tramObject = &tram->gameObject();
  Ref<GameObject> carObject = &left->gameObject();
  a.t.seconds(9.1f);
  EXPECT_FALSE(tramObject) << "a tram lives 10 s";
  EXPECT_TRUE(carObject) << "a car 30 s";
}

TEST(RopewayAirport, DroppedPassengersWalkToThePlane) {
  Area a("ropeway airport");
  ropewayCart& cart = a.cabin();
  a.visit(cart, "drop-off zone");
  std::vector<ropewayDroppedCustomer*> dropped = a.t.findComponents<ropewayDroppedCustomer>();
  // The one passenger aboard is the one who boarded at the start.
  ASSERT_EQ(dropped.size(), 1u);
  Ref<GameObject> walker = &dropped[0]->gameObject();
  a.t.seconds(0.5f);
  EXPECT_TRUE(dropped[0]->walkOver);
  EXPECT_EQ(dropped[0]->airportFlyObj.get(), &a.object("plane"));
  // 0.5 s plus at most 11 s stays below the walker's life of 12 s, so the component pointer is
  // still good while it is polled. After that only the reference is read.
  ASSERT_TRUE(a.t.stepUntil([&] { return !dropped[0]->walkOver; }, 11));
  a.t.seconds(12);
  EXPECT_FALSE(walker) << "gone after 12 s";
}

TEST(RopewayPlay, EarnsTheLastLadderAndBuysTheNextArea) {
  Area a("ropeway city", [](Store& s) {
    s.setInt("level", 3);
    s.setInt("capacity", 6);
    s.setFloat("speed", 3.25f);
    s.setInt("income", 6);
    // One step below the top of 30, so a single purchase completes the fourth ladder.
    s.setInt("vip", 25);
    s.setFloat("money", 0);
  });
  EXPECT_EQ(a.hub->nextlevel, 3);
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(a.press("tap button"));
  // From here the money comes from the cabins running their normal route. The limits of 120 and
  // 200 s keep a stalled route from hanging the test.
  ASSERT_TRUE(a.t.stepUntil([&] { return a.interactable("vip button"); }, 120));
  ASSERT_TRUE(a.press("vip button"));
  EXPECT_EQ(a.label("vip level").text, "30%");
  EXPECT_EQ(a.label("vip price").text, "MAX");
  EXPECT_EQ(a.hub->nextlevel, 4);
  ASSERT_TRUE(a.t.stepUntil([&] { return a.interactable("nextlevel button"); }, 200));
  ASSERT_TRUE(a.press("nextlevel button"));
  a.t.seconds(3.1f);
  EXPECT_EQ(a.t.requestedScene(), "ropeway cliff");
  EXPECT_EQ(a.t.store().getInt("level"), 4);
  EXPECT_EQ(a.t.errors(), 0);
}

}  // namespace
