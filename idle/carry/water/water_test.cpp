/*
 * Runs the water delivery game headless and checks the rules of its bottles, transfers and money.
 * Each test builds its own Delivery, which loads the scene, looks up the four main components and
 * steps once, so no counts carry over between tests. Most tests teleport the walker and set counts
 * directly, then let time run and compare both the counts and the bottle displays. The last test
 * instead walks and drives the whole route from well to grove, so it depends on the other rules
 * working together.
 */
#include "idle/carry/water/water.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "idle/common/walker_testing.h"
#include "platform/render/camera.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

// The water scene, loaded headless.
struct Delivery {
  TestWorld t;
  waterController* controller = nullptr;
  waterPlayer* walker = nullptr;
  waterPickup* truck = nullptr;
  waterWell* well = nullptr;

  Delivery() {
    t.load("water");
    controller = t.findComponent<waterController>();
    walker = t.findComponent<waterPlayer>();
    truck = t.findComponent<waterPickup>();
    well = t.findComponent<waterWell>();
    t.step();
  }

  GameObject& object(const std::string& name) { return t.object(name); }
  // A taken bottle is only switched off, not destroyed, so standing bottles are counted by
  // activity rather than by how many exist.
  int activeBottles() {
    int n = 0;
    for (auto* b : t.findComponents<waterWaterPrefab>()) n += b->gameObject().activeInHierarchy() ? 1 : 0;
    return n;
  }
  // The height is dropped to 0, so the position of a tree or a zone can be passed as it is. The
  // steps give the triggers time to report the new contacts before a test reads the counts.
  void place(vec3 at) {
    walker->transform().setPosition({at.x, 0, at.z});
    t.step(2);
  }
  void toOpenField() { place({-8, 0, 6}); }
  vec3 loadZone() { return object("load zone").transform().position(); }
  // Counted up one by one, as the transfers do, so the displays follow.
  void setCounts(int inTruck, int carried) {
    // The difference may be negative: a walker going from 13 to 0 is counted by -13.
    kit::countBy(truck->waterCount, inTruck - truck->waterCount, [&] { truck->checkWater(); });
    kit::countBy(walker->waterCount, carried - walker->waterCount, [&] { walker->checkWater(); });
  }
};

// Where the walker touches only the bottle at the first place.
constexpr vec3 kFrontOfFirst{-0.486f, 0, -0.34f};

TEST(WaterWell, StopsAtThreeAndRestartsAfterATake) {
  Delivery d;
  // Bottles come at about 0.4, 0.8 and 1.2 s. The call at 1.6 s finds three standing and returns
  // without scheduling another, so nothing is pending afterwards.
  d.t.seconds(3);
  EXPECT_EQ(d.well->waterCount, 3);
  EXPECT_EQ(d.activeBottles(), 3);
  // A set merges equal values, so three entries prove three different places. The third bottle
  // reaches its own by moving twice, from the first place to the second and then to the third.
  std::set<float> xs;
  for (auto* b : d.t.findComponents<waterWaterPrefab>()) xs.insert(b->transform().position().x);
  EXPECT_EQ(xs, (std::set<float>{-0.486f, 0, 0.526f})) << "each bottle on a place of its own";
  EXPECT_FALSE(d.well->isInvoking(&waterWell::produce));

  // A full walker leaves the bottle where it stands.
  d.setCounts(0, 13);
  d.place(kFrontOfFirst);
  EXPECT_EQ(d.walker->waterCount, 13);
  EXPECT_EQ(d.activeBottles(), 3);

  // The walker has to leave the bottle first: a take happens on entering its trigger, and standing
  // in it with free hands again would not count as entering.
  d.toOpenField();
  d.setCounts(0, 0);
  d.place(kFrontOfFirst);
  EXPECT_EQ(d.walker->waterCount, 1);
  EXPECT_TRUE(d.walker->w.shown(1));
  EXPECT_EQ(d.well->waterCount, 2);
  d.toOpenField();
  // The take cancels any pending production and schedules a new one. 0.25 s is still short of the
  // 0.4 s delay; the further 0.3 s below makes 0.55 s and passes it.
  d.t.seconds(0.25f);
  EXPECT_EQ(d.well->waterCount, 2) << "production restarts 0.4 s after the take";
  d.t.seconds(0.3f);
  EXPECT_EQ(d.well->waterCount, 3);
  d.t.seconds(1);
  EXPECT_EQ(d.well->waterCount, 3);
  EXPECT_EQ(d.activeBottles(), 3);
  EXPECT_EQ(d.t.errors(), 0);
}

TEST(WaterTruck, LoadsAtTheWellUnloadsAwayAndDoesNothingAtTheBorder) {
  struct Case {
    const char* name;
    vec3 offset;  // the truck from the well; squared length against 30
    int truckStart, walkerStart;
    int truckEnd, walkerEnd;
  };
  // The offsets give 64 for {8, 0, 0}, 20 for {4, 0, 2} and 4 + 1 + 25 = 30 for {2, 1, 5}.
  // Unloading 20 into an empty walker stops at 13 and leaves 7; loading 10 onto 30 stops at 36 and
  // leaves 4.
  const Case cases[] = {
      {"away: unloads up to the walker's 13", {8, 0, 0}, 20, 0, 7, 13},
      {"away: the truck runs dry", {8, 0, 0}, 3, 5, 0, 8},
      {"at the well: loads up to the truck's 36", {4, 0, 2}, 30, 10, 36, 4},
      {"at the well: the walker runs dry", {4, 0, 2}, 0, 4, 4, 0},
      {"exactly 30: nothing", {2, 1, 5}, 5, 5, 5, 5},
      {"full walker away: nothing", {8, 0, 0}, 5, 13, 5, 13},
      {"full truck at the well: nothing", {4, 0, 2}, 36, 5, 36, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Delivery d;
    d.toOpenField();
    d.truck->transform().setPosition(d.well->transform().position() + c.offset);
    d.setCounts(c.truckStart, c.walkerStart);
    // The truck works out its distance from the well in update, and the walker reads it only on
    // entering the zone. Without this step the direction could be chosen from the truck's old
    // position.
    d.t.step();
    d.place(d.loadZone());
    // The longest case moves 13 bottles at 0.15 s each, about 2 s, so by now every transfer has
    // ended by its own limit.
    d.t.seconds(6);
    EXPECT_EQ(d.truck->waterCount, c.truckEnd);
    EXPECT_EQ(d.walker->waterCount, c.walkerEnd);
    EXPECT_EQ(d.walker->w.leadingShown(), c.walkerEnd);
    EXPECT_EQ(d.truck->w.leadingShown(), c.truckEnd);
    EXPECT_EQ(d.t.errors(), 0);
  }

  // Leaving the zone ends the transfer.
  Delivery d;
  // Ten bottles need about 1.5 s to load, so the transfer is still under way when the walker
  // leaves after 0.2 s.
  d.setCounts(0, 10);
  d.place(d.loadZone());
  EXPECT_TRUE(d.walker->vehicleCollided);
  d.t.seconds(0.2f);
  d.toOpenField();
  EXPECT_FALSE(d.walker->vehicleCollided);
  int loaded = d.truck->waterCount;
  // One bottle goes over on entering and the next 0.15 s later.
  EXPECT_GE(loaded, 2);
  d.t.seconds(1);
  EXPECT_EQ(d.truck->waterCount, loaded);
}

TEST(WaterSwitch, EmptiesTheWalkerSwapsCamerasAndControl) {
  Delivery d;
  d.walker->waterCount = 5;
  d.walker->checkWater();
  EXPECT_EQ(Camera::main(), d.controller->camPlayer->get<Camera>());
  // The button leads into the truck and the "g" key further down leads out, so both ways of
  // switching are exercised.
  ASSERT_TRUE(d.t.click(d.object("switch")));
  EXPECT_TRUE(d.controller->inVehicle);
  EXPECT_EQ(d.walker->waterCount, 0);
  EXPECT_FALSE(d.walker->gameObject().activeSelf());
  for (int i = 1; i <= 13; ++i) EXPECT_FALSE(d.walker->w.shown(i)) << i;
  EXPECT_EQ(Camera::main(), d.controller->camVehicle->get<Camera>());

  vec3 truckFrom = d.truck->transform().position();
  d.t.holdJoystick({0, 1});
  d.t.seconds(1);
  d.t.releaseJoystick();
  // At speed 3, one second of full stick covers 3 units along z; the tolerance allows for the
  // length of a step.
  EXPECT_NEAR(d.truck->transform().position().z - truckFrom.z, 3, 0.2f);

  d.t.tapKey("g");
  d.t.step();
  EXPECT_FALSE(d.controller->inVehicle);
  EXPECT_TRUE(d.walker->gameObject().activeSelf());
  vec3 spawn = d.controller->playerSpawnPos->transform().position();
  EXPECT_NEAR(distance(d.walker->transform().position(), spawn), 0, 0.2f);
  EXPECT_EQ(Camera::main(), d.controller->camPlayer->get<Camera>());
  EXPECT_EQ(d.walker->waterCount, 0) << "the lost bottles stay lost";
  EXPECT_EQ(d.t.errors(), 0);
}

TEST(WaterGrove, OneBottleWatersATreeForTenPickupsThatWaitWhileTheWalkerDrives) {
  Delivery d;
  d.walker->waterCount = 2;
  d.walker->checkWater();
  GameObject& tree = d.object("olive 1");
  d.place(tree.transform().position());
  EXPECT_EQ(d.walker->waterCount, 1);
  EXPECT_TRUE(d.walker->w.shown(1));
  EXPECT_FALSE(d.walker->w.shown(2));
  d.controller->switch_();  // the walker hides while the pickups fly
  // Ten pickups 0.09 s apart take about 0.9 s, and the tree is hidden by the step after the last
  // one. The payout has to finish although the walker is hidden.
  d.t.seconds(1.2f);
  EXPECT_FALSE(tree.activeSelf());
  auto money = d.t.findComponents<waterMoney>();
  ASSERT_EQ(money.size(), 10u);
  vec3 at = money[0]->transform().position();
  // A pickup drops a player that is no longer active, and its update returns before moving when it
  // has none, so the positions can be compared exactly below.
  EXPECT_FALSE(money[0]->player);
  d.t.seconds(1);
  EXPECT_EQ(money[0]->transform().position(), at) << "nothing to follow: it stays put";
  EXPECT_EQ(d.t.errors(), 0);

  // Without a bottle a tree gives nothing.
  d.controller->switch_();
  d.walker->waterCount = 0;
  d.walker->checkWater();
  d.place(d.object("olive 2").transform().position());
  d.t.seconds(1);
  EXPECT_TRUE(d.object("olive 2").activeSelf());
  // Collected pickups are hidden, not destroyed, so the number stays at 10 unless the dry tree has
  // paid out.
  EXPECT_EQ(d.t.findComponents<waterMoney>().size(), 10u);
}

TEST(WaterPlay, WellToTruckToGroveAndTheMoneyReachesTheWalker) {
  Delivery d;
  d.t.seconds(1.5f);
  ASSERT_TRUE(idle::walkTo(d.t, d.walker->transform(), {0, 0, -0.95f}, 0.2f));
  // Only three bottles stand at the well at once, so a fourth proves that production resumed after
  // a take.
  ASSERT_TRUE(d.t.stepUntil([&] { return d.walker->waterCount >= 4; }, 10));
  ASSERT_TRUE(idle::walkTo(d.t, d.walker->transform(), d.loadZone(), 0.3f));
  ASSERT_TRUE(d.t.stepUntil([&] { return d.walker->waterCount == 0; }, 5));
  // Read from the truck instead of assumed to be 4, since more bottles may be picked up before the
  // walker gets away.
  int loaded = d.truck->waterCount;
  EXPECT_GE(loaded, 4);

  d.controller->switch_();
  ASSERT_TRUE(idle::walkTo(d.t, d.truck->transform(), {6, 0, 10}, 0.4f));
  EXPECT_GT(d.truck->curDistance, 30);
  d.controller->switch_();
  d.t.step(2);
  ASSERT_TRUE(idle::walkTo(d.t, d.walker->transform(), d.loadZone(), 0.3f));
  ASSERT_TRUE(d.t.stepUntil([&] { return d.truck->waterCount == 0; }, 5));
  // No bottle is lost or gained on the way. This needs a load of at most 13, or the walker would
  // fill up before the truck is empty.
  EXPECT_EQ(d.walker->waterCount, loaded);

  GameObject& tree = d.object("olive 4");
  ASSERT_TRUE(idle::walkTo(d.t, d.walker->transform(), tree.transform().position(), 0.3f));
  EXPECT_EQ(d.walker->waterCount, loaded - 1);
  d.t.seconds(1);
  EXPECT_FALSE(tree.activeSelf());
  // Pickups appear 3 units above the tree and fly at 1 unit per second, so they need seconds to
  // come down to the walker.
  ASSERT_TRUE(d.t.stepUntil(
      [&] {
        for (auto* m : d.t.findComponents<waterMoney>())
          if (m->gameObject().activeSelf()) return false;
        return true;
      },
      8))
      << "every pickup reaches the walker";
  EXPECT_EQ(d.t.errors(), 0);
}

}  // namespace
