/*
 * Plays the gas station scene headless and checks it through the public fields of its components,
 * the active state of its objects and the store. A test builds a GasStation, which fills the store
 * before it loads the scene, so saved values are in place when the components start. Most tests
 * then stop the spawners and the tank, put in their own cans and vehicles, and set the walker down
 * where a contact should begin. Effects show only after the world has stepped, so a change is
 * followed by steps or a timed wait before the check. The last test lets the scene run by itself
 * and walks the walker through a whole round of play.
 */
#include "idle/carry/gas/gas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "idle/common/walker_testing.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

// Indexed by the value of Fuel, so the order must match the enum.
const char* const kCanTags[] = {"gas", "lpg", "diesel"};

// The gas station, loaded headless.
struct GasStation {
  TestWorld t;
  playerGas* walker = nullptr;
  gasProduction* tank = nullptr;
  std::vector<gasSpawner*> spawners;

  // The preset must write to the store before load(), since the components read their saved values
  // from it.
  explicit GasStation(const std::function<void(Store&)>& preset = {}) {
    if (preset) preset(t.store());
    load();
  }
  // Also serves as a reload in the middle of a test: the store keeps what was saved, while the
  // component pointers are looked up afresh for the new scene.
  void load() {
    t.load("gas");
    walker = t.findComponent<playerGas>();
    tank = t.findComponent<gasProduction>();
    spawners = t.findComponents<gasSpawner>();
    t.step();
  }

  GameObject& object(const std::string& name) { return t.object(name); }
  gasBuyPump& pad(int n) { return *object("pump pad " + str(n)).get<gasBuyPump>(); }
  // No vehicles and no cans but the test's own.
  void quiet() {
    for (gasSpawner* s : spawners) s->cancelInvoke();
    // Only the drops are cancelled here; other calls the tank has scheduled keep running.
    tank->cancelInvoke(&gasProduction::spawn);
  }

  void moveTo(vec3 at) {
    // A jump at floor height, so nothing between the two places is touched. The steps after it let
    // the contacts at the new place take effect.
    walker->transform().setPosition({at.x, 0, at.z});
    t.step(2);
  }
  void moveTo(const std::string& zone) { moveTo(object(zone).transform().position()); }
  // A spot away from the zones. Going there ends a contact, so that the next moveTo can begin a
  // new one.
  void moveToOpenFloor() { moveTo(vec3(2, 0, -6)); }

  // A can of a kind lying at a point of the yard, and the walker taking it there.
  GameObject& dropCan(Fuel kind, vec3 at) {
    // In the order of Fuel, whose value is the index.
    const Template* templates[] = {&tank->gasToSpawn, &tank->lpgToSpawn, &tank->dieselToSpawn};
    GameObject& can = instantiate(*templates[static_cast<int>(kind)], at, kIdentity);
    t.step();
    return can;
  }
  // Ends on the open floor, so the next can dropped at the same point doesn't appear on top of the
  // walker.
  void take(Fuel kind) {
    dropCan(kind, {8, 0, -7});
    moveTo(vec3(8, 0, -7));
    moveToOpenFloor();
  }
  // A vehicle of the first lane's spawner standing at the first pump, needing `need`.
  gasVehicle& vehicleAtPump(int kind, int need) {
    gasSpawner& s = *spawners.front();
    // The index is 0 gas car, 1 LPG car, 2 bus, 3 truck. It isn't a Fuel value: 3 has no fuel of
    // its own, as trucks take diesel.
    const Template* templates[] = {&s.carGas, &s.carLpg, &s.bus, &s.truck};
    vec3 pump = object("pump").transform().position();
    vec3 turns[] = {{0, 90, 0}, {0, 90, 0}, {0, 90, 0}, {90, 0, 0}};
    GameObject& o = instantiate(*templates[kind], {pump.x + 1.5f, 1, pump.z}, turns[kind]);
    auto& v = *o.get<gasVehicle>();
    t.step();
    // Set after the first step, because the vehicle picks its own need when it starts and would
    // overwrite an earlier value.
    v.fuelNeed = need;
    t.step(2);
    return v;
  }
  // Beside the vehicle, where the walker's contact with it begins.
  void moveBeside(const gasVehicle& v) { moveTo(v.transform().position() + vec3(0, 0, -1.6f)); }

  // Lists the slot numbers where a can of this kind is visible. Each kind has its own object for a
  // slot, so the numbers tell where in the stack the kind sits.
  std::vector<int> shownSlots(Fuel kind) {
    std::vector<int> shown;
    for (int s = 1; s <= 4; ++s)
      if (walker->slotOf(kind, s)->activeSelf()) shown.push_back(s);
    return shown;
  }
  int lying(Fuel kind) { return static_cast<int>(findAllWithTag(kCanTags[static_cast<int>(kind)]).size()); }
};

TEST(GasWalker, SlotsFillInPickUpOrderAndRepackByKindAfterAHandOver) {
  GasStation s;
  s.quiet();
  s.take(Fuel::lpg);
  s.take(Fuel::gas);
  EXPECT_EQ(s.shownSlots(Fuel::lpg), std::vector<int>{1});
  EXPECT_EQ(s.shownSlots(Fuel::gas), std::vector<int>{2});
  EXPECT_EQ(s.walker->totalCount, 2);

  // The car needs 3 and the walker has one LPG can, so it takes that one and stays unfinished.
  gasVehicle& car = s.vehicleAtPump(1, 3);
  ASSERT_TRUE(car.inStation);
  s.moveBeside(car);
  EXPECT_EQ(car.addedFuel, 1);
  EXPECT_EQ(s.walker->lpgCount, 0);
  EXPECT_EQ(s.shownSlots(Fuel::gas), std::vector<int>{1}) << "repacked: gas first";
  EXPECT_TRUE(s.shownSlots(Fuel::lpg).empty());
  s.moveToOpenFloor();

  // Pick-ups append without repacking. With gas in slot 1 after the hand-over, diesel goes to 2,
  // gas to 3 and LPG to 4, which the slot checks below rely on.
  s.take(Fuel::diesel);
  s.take(Fuel::gas);
  s.take(Fuel::lpg);
  EXPECT_EQ(s.walker->totalCount, 4);
  GameObject& fifth = s.dropCan(Fuel::diesel, {8, 0, -7});
  s.moveTo(vec3(8, 0, -7));
  EXPECT_TRUE(fifth.activeSelf()) << "a fifth can stays where it lies";
  EXPECT_TRUE(fifth.compareTag("diesel"));
  EXPECT_EQ(s.walker->totalCount, 4);
  EXPECT_EQ(s.shownSlots(Fuel::diesel), std::vector<int>{2});
  EXPECT_EQ(s.shownSlots(Fuel::lpg), std::vector<int>{4});

  s.moveTo("trash");
  EXPECT_EQ(s.walker->totalCount, 0);
  EXPECT_EQ(s.walker->gasCount + s.walker->lpgCount + s.walker->dieselCount, 0);
  for (Fuel kind : {Fuel::gas, Fuel::lpg, Fuel::diesel}) EXPECT_TRUE(s.shownSlots(kind).empty());
  EXPECT_EQ(s.walker->money, 0) << "the trash pays nothing";
  EXPECT_EQ(s.t.errors(), 0);
}

TEST(GasWalker, AVehicleTakesUpToWhatItStillNeedsAndNothingAway) {
  struct Case {
    int need;     // still needed at the hand-over
    int carried;  // gas cans
    int handed;
  };
  // In each row the cans handed over are the smaller of need and carried: need 6 with 3 carried
  // hands over 3, need 2 with 4 carried hands over 2.
  const Case cases[] = {{1, 4, 1}, {2, 4, 2}, {2, 1, 1}, {3, 4, 3}, {4, 4, 4}, {6, 3, 3}, {0, 4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "need " << c.need << ", carried " << c.carried);
    GasStation s;
    s.quiet();
    for (int i = 0; i < c.carried; ++i) s.take(Fuel::gas);
    // Needs below 2 are made from fuel already added. For need 1, fuelNeed is 2 and addedFuel 1;
    // for need 0 both are 2. The need thus stays above zero while vehicleAtPump steps the world.
    gasVehicle& car = s.vehicleAtPump(0, std::max(c.need, 2));
    car.addedFuel = std::max(c.need, 2) - c.need;
    EXPECT_EQ(car.currentNeed, 0) << "not yet refreshed: the hand-over counts the need itself";
    s.moveBeside(car);
    EXPECT_EQ(s.walker->gasCount, c.carried - c.handed);
    EXPECT_EQ(s.walker->totalCount, c.carried - c.handed);
    EXPECT_EQ(car.addedFuel, std::max(c.need, 2) - c.need + c.handed);
    EXPECT_EQ(static_cast<int>(s.shownSlots(Fuel::gas).size()), c.carried - c.handed);
    EXPECT_EQ(s.t.errors(), 0);
  }
}

TEST(GasWalker, OnlyAVehicleAtAPumpTakesAndOnlyItsOwnFuel) {
  GasStation s;
  s.quiet();
  s.take(Fuel::gas);
  s.take(Fuel::diesel);
  // A bus on its way, not yet at the pump.
  gasSpawner& lane = *s.spawners.front();
  GameObject& bus = instantiate(lane.bus, {12, 1.5f, 0}, vec3(0, 90, 0));
  s.t.step();
  // Holds the bus where it is, so it can't reach the pump while the walker stands beside it.
  bus.get<gasVehicle>()->canMove = false;
  s.moveBeside(*bus.get<gasVehicle>());
  EXPECT_EQ(s.walker->dieselCount, 1);
  s.moveToOpenFloor();

  gasVehicle& truck = s.vehicleAtPump(3, 2);
  EXPECT_TRUE(truck.gameObject().compareTag("bus")) << "a truck takes diesel";
  s.moveBeside(truck);
  EXPECT_EQ(truck.addedFuel, 1);
  EXPECT_EQ(s.walker->dieselCount, 0);
  // The truck needs 2 and got one diesel can; the gas can must not fill the rest.
  EXPECT_EQ(s.walker->gasCount, 1);
  EXPECT_EQ(s.t.errors(), 0);
}

TEST(GasVehicle, APaidVehicleDropsTwoCoinsACanThatFlyToTheWalkerAndDrivesToTheExit) {
  GasStation s;
  s.quiet();
  gasVehicle& car = s.vehicleAtPump(1, 3);
  EXPECT_EQ(car.text->text, "0/3");
  // A Ref can be tested after the object is destroyed, which the wait at the end depends on; the
  // plain reference car can't.
  Ref<GameObject> carObject = &car.gameObject();
  vec3 at = car.transform().position();
  // Paid with the walker far off, to see where the coins lie.
  car.addedFuel = 3;
  s.t.step();
  std::vector<gasCoin*> coins = s.t.findComponents<gasCoin>();
  ASSERT_EQ(coins.size(), 6u);
  // The coins form a stack 0.05 apart: the first lies at height 0.55, the sixth at 0.80.
  for (size_t i = 0; i < coins.size(); ++i) {
    vec3 c = coins[i]->transform().position();
    EXPECT_NEAR(c.x, at.x, 0.1f);
    EXPECT_NEAR(c.z, at.z - 2, 1e-4f);
    EXPECT_NEAR(c.y, 0.55f + 0.05f * static_cast<float>(i), 1e-4f);
  }
  EXPECT_TRUE(car.done);
  EXPECT_TRUE(car.par->activeSelf());
  EXPECT_EQ(car.text->text, "");
  s.t.seconds(1);
  EXPECT_EQ(s.t.findComponents<gasCoin>().size(), 6u) << "out of reach, they lie";

  s.moveTo(coins.front()->transform().position() + vec3(0, 0, -1));
  ASSERT_TRUE(s.t.stepUntil([&] { return s.t.findComponents<gasCoin>().empty(); }, 3));
  // Six coins at 2 each, starting from no money.
  EXPECT_EQ(s.walker->money, 12);
  ASSERT_TRUE(s.t.stepUntil([&] { return !carObject; }, 10)) << "gone at the exit";
  EXPECT_EQ(s.t.errors(), 0);
}

TEST(GasVehicle, NeedsFollowTheTankLevelAtCreation) {
  struct Case {
    int level;
    int least, most;
  };
  const Case cases[] = {{0, 2, 4}, {1, 3, 4}, {2, 3, 5}, {3, 4, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    GasStation s([&](Store& st) { st.setInt("productionUpgrade", c.level); });
    s.quiet();
    // Both ends of the range must turn up in the 40 draws, so the test catches a range that is too
    // narrow as well as one too wide.
    int least = 99, most = 0;
    for (int i = 0; i < 40; ++i) {
      GameObject& o =
          instantiate(s.spawners.front()->carGas, {40, 1, 40.0f + 5 * static_cast<float>(i)}, vec3(0, 90, 0));
      o.get<gasVehicle>()->canMove = false;
      s.t.step();
      int need = o.get<gasVehicle>()->fuelNeed;
      least = std::min(least, need);
      most = std::max(most, need);
      destroy(o);
    }
    EXPECT_EQ(least, c.least);
    EXPECT_EQ(most, c.most);
  }
}

TEST(GasVehicle, TheNeedShownIsRefreshedFromFourSecondsOnEveryHalfSecond) {
  GasStation s;
  s.quiet();
  gasVehicle& car = s.vehicleAtPump(0, 4);
  car.addedFuel = 1;
  // A few frames have already passed in vehicleAtPump, so this ends just short of four seconds.
  // The next wait crosses four and shows 4 - 1 = 3; the last one crosses 4.5.
  s.t.seconds(3.8f);
  EXPECT_EQ(car.currentNeed, 0);
  s.t.seconds(0.3f);
  EXPECT_EQ(car.currentNeed, 3);
  car.addedFuel = 2;
  s.t.seconds(0.55f);
  EXPECT_EQ(car.currentNeed, 2);
}

TEST(GasPumps, PadsPayInHundredthsOpenThePumpsInTurnAndAReloadRestoresThem) {
  GasStation s([](Store& st) { st.setFloat("money", 500); });
  s.quiet();
  EXPECT_EQ(s.pad(1).text->text, "$100");
  EXPECT_EQ(s.pad(2).text->text, "$325");
  EXPECT_FALSE(s.object("pump 2").activeSelf());
  EXPECT_FALSE(s.object("pump 3").activeSelf());
  s.moveTo("pump pad 2");
  s.t.seconds(1);
  s.moveToOpenFloor();
  int needed = s.pad(2).needed;
  // The interval is shorter than a frame, so the frame rate sets the pace: about 60 units in a
  // second, leaving roughly 265.
  EXPECT_NEAR(needed, 325 - 60, 3) << "one unit a frame at 0.01 s";
  EXPECT_FLOAT_EQ(s.walker->money, 500 - (325 - needed));
  s.t.seconds(1.1f);
  EXPECT_EQ(s.pad(2).needed, needed) << "off the pad it stops at once";
  EXPECT_EQ(s.t.store().getInt("pump2need"), needed);

  // The second pad paid first opens the first pump; the other pad then the second.
  s.moveTo("pump pad 2");
  ASSERT_TRUE(s.t.stepUntil([&] { return s.walker->pumpCount == 1; }, 6));
  // The number of pumps already opened picks the next pump, not the pad that was paid.
  EXPECT_TRUE(s.object("pump 2").activeSelf());
  EXPECT_FALSE(s.object("pump pad 2").activeSelf());
  s.moveTo("pump pad 1");
  ASSERT_TRUE(s.t.stepUntil([&] { return s.walker->pumpCount == 2; }, 3));
  EXPECT_TRUE(s.object("pump 3").activeSelf());
  EXPECT_EQ(s.t.store().getInt("pumpCount"), 2);
  // 500 - 325 - 100 = 75.
  EXPECT_FLOAT_EQ(s.walker->money, 75);
  // Gives the periodic save time to write the money before the reload reads it.
  s.t.seconds(1.1f);

  s.load();
  EXPECT_EQ(s.walker->pumpCount, 2);
  EXPECT_TRUE(s.object("pump 2").activeSelf());
  EXPECT_TRUE(s.object("pump 3").activeSelf());
  EXPECT_FALSE(s.object("pump pad 1").activeSelf());
  EXPECT_FALSE(s.object("pump pad 2").activeSelf());
  EXPECT_FLOAT_EQ(s.walker->money, 75);
  EXPECT_EQ(s.t.errors(), 0);
}

TEST(GasPumps, TwoPadsPaidWithinASecondOpenBothPumps) {
  GasStation s([](Store& st) {
    st.setFloat("money", 10);
    st.setInt("pump1need", 1);
    st.setInt("pump2need", 1);
  });
  s.quiet();
  // Each pad lacks one unit, so both are paid within a few frames. A count refreshed only now and
  // then would still read 0 for the second pad and open pump 2 twice.
  s.moveTo("pump pad 1");
  s.moveTo("pump pad 2");
  s.t.step(2);
  EXPECT_EQ(s.walker->pumpCount, 2);
  EXPECT_TRUE(s.object("pump 2").activeSelf());
  EXPECT_TRUE(s.object("pump 3").activeSelf());
  EXPECT_EQ(s.t.store().getInt("pumpCount"), 2);
}

TEST(GasTank, NeverDropsAFifthCanOfAKindAndLooksAgainEverySecond) {
  GasStation s([](Store& st) { st.setInt("productionUpgrade", 3); });
  // quiet() would stop the tank too, and its drops are what is tested here.
  for (gasSpawner* sp : s.spawners) sp->cancelInvoke();
  s.t.seconds(45);
  for (Fuel kind : {Fuel::gas, Fuel::lpg, Fuel::diesel}) EXPECT_EQ(s.lying(kind), 4);
  EXPECT_EQ(s.t.findComponents<gasObj>().size(), 12u);
  EXPECT_TRUE(s.tank->isInvoking(&gasProduction::spawn));

  // Taking one LPG can lets the next drop be LPG.
  std::vector<GameObject*> lpg = findAllWithTag("lpg");
  s.moveTo(lpg.front()->transform().position());
  s.moveToOpenFloor();
  // The walker may touch several cans of the pile at once, so the checks use the number really
  // taken.
  int taken = s.walker->lpgCount;
  ASSERT_GE(taken, 1);
  EXPECT_EQ(s.lying(Fuel::lpg), 4 - taken);
  // Allows 1.1 seconds for a full tank to look again and 2.3 for each can taken: with two taken,
  // 5.7 seconds.
  ASSERT_TRUE(s.t.stepUntil([&] { return s.lying(Fuel::lpg) == 4; }, 1.1f + 2.3f * static_cast<float>(taken)));
  EXPECT_EQ(s.lying(Fuel::gas), 4);
  EXPECT_EQ(s.lying(Fuel::diesel), 4);
  s.t.seconds(3);
  EXPECT_EQ(s.t.findComponents<gasObj>().size(), 12u);
  EXPECT_EQ(s.t.errors(), 0);
}

TEST(GasTank, ALevelBoughtPausesThePadAndSpeedsUpTheDropsAfterTheOneScheduled) {
  GasStation s([](Store& st) {
    st.setFloat("money", 50);
    st.setInt("productionNeed", 10);
  });
  for (gasSpawner* sp : s.spawners) sp->cancelInvoke();
  std::vector<double> drops;
  size_t seen = 0;
  // The condition always returns false, so this runs for the full time and notes the moment
  // whenever the number of cans grows. The list and the last count carry over from one call to the
  // next.
  auto watch = [&](float seconds) {
    s.t.stepUntil(
        [&] {
          size_t n = s.t.findComponents<gasObj>().size();
          if (n > seen) drops.push_back(Time::time());
          seen = n;
          return false;
        },
        seconds);
  };
  watch(4.5f);  // drops at 1 and 4
  EXPECT_EQ(s.tank->levelText->text, "LVL 1");
  EXPECT_EQ(s.tank->priceText->text, "$10");
  s.moveTo("production pad");
  ASSERT_TRUE(s.t.stepUntil([&] { return s.tank->productionUpgrade == 1; }, 1));
  EXPECT_EQ(s.tank->needed, 250);
  EXPECT_EQ(s.tank->levelText->text, "LVL 2");
  EXPECT_EQ(s.t.store().getInt("productionUpgrade"), 1);
  EXPECT_EQ(s.t.store().getInt("productionNeed"), 250);
  float money = s.walker->money;
  EXPECT_FLOAT_EQ(money, 40);
  s.moveToOpenFloor();
  s.moveTo("production pad");
  s.t.seconds(0.5f);
  EXPECT_FLOAT_EQ(s.walker->money, money) << "paused for a second after the purchase";
  s.moveToOpenFloor();
  // Together with the half second before, this passes the one-second pause, so the pad takes money
  // again.
  s.t.seconds(0.6f);
  s.moveTo("production pad");
  s.t.seconds(0.3f);
  EXPECT_LT(s.walker->money, money);
  s.moveToOpenFloor();
  // Nothing is recorded between the two watches, which works because the third drop is due only at
  // about 7 seconds. The drops then come at about 1, 4, 7 and 9.75.
  watch(7);
  ASSERT_GE(drops.size(), 4u);
  EXPECT_NEAR(drops[1] - drops[0], 3, 0.05);
  EXPECT_NEAR(drops[2] - drops[1], 3, 0.05) << "the drop already scheduled keeps the old pace";
  EXPECT_NEAR(drops[3] - drops[2], 2.75, 0.05);
  EXPECT_EQ(s.t.errors(), 0);
}

TEST(GasPlay, ServeVehiclesAtTheFirstPumpThenBuyTheSecond) {
  GasStation s([](Store& st) { st.setFloat("money", 70); });
  playerGas& w = *s.walker;
  // Walks instead of jumping, so whatever lies on the way is touched too.
  auto walkTo = [&](vec3 at) { return idle::walkTo(s.t, w.transform(), at, 0.5f); };
  const char* const kinds[] = {"gas car", "lpg car", "bus"};
  // The walker is 30 short, which takes eight cans at 4 each. The limit of 12 vehicles ends the
  // loop if the money doesn't grow.
  for (int served = 0; w.money < 100 && served < 12; ++served) {
    SCOPED_TRACE(served);
    // The vehicle at the first pump, and the fuel it takes.
    gasVehicle* car = nullptr;
    ASSERT_TRUE(s.t.stepUntil(
        [&] {
          for (gasVehicle* v : s.t.findComponents<gasVehicle>())
            if (v->inStation && !v->done && v->transform().position().z < 1) car = v;
          return car != nullptr;
        },
        20));
    int kind = 0;
    // The tags are in the order of Fuel, which makes the cast below valid. A truck carries the bus
    // tag and so counts as diesel.
    for (int k = 0; k < 3; ++k)
      if (car->gameObject().compareTag(kinds[k])) kind = k;
    Fuel fuel = static_cast<Fuel>(kind);
    int need = car->need();
    // Empties the walker first. Leftover cans of other kinds would take up slots, and the loop
    // below could then never reach the need.
    ASSERT_TRUE(walkTo(s.object("trash").transform().position()));
    while (w.countOf(fuel) < need) {
      std::vector<GameObject*> cans;
      ASSERT_TRUE(s.t.stepUntil(
          [&] {
            cans = findAllWithTag(kCanTags[kind]);
            return !cans.empty();
          },
          30));
      // Along the can's row, so no other kind's pile is touched on the way.
      vec3 can = cans.front()->transform().position();
      ASSERT_TRUE(walkTo(can + vec3(2, 0, 0)));
      ASSERT_TRUE(walkTo(can));
      s.t.step(3);
    }
    float before = w.money;
    ASSERT_TRUE(walkTo(car->transform().position() + vec3(0, 0, -1.7f)));
    ASSERT_TRUE(s.t.stepUntil([&] { return car->done; }, 2));
    ASSERT_TRUE(s.t.stepUntil([&] { return s.t.findComponents<gasCoin>().empty(); }, 4));
    EXPECT_FLOAT_EQ(w.money, before + 4.0f * static_cast<float>(need)) << "two coins of 2 a can";
  }
  ASSERT_GE(w.money, 100);
  ASSERT_TRUE(walkTo(s.object("pump pad 1").transform().position()));
  ASSERT_TRUE(s.t.stepUntil([&] { return w.pumpCount == 1; }, 3));
  EXPECT_TRUE(s.object("pump 2").activeSelf());
  // The second pump stands at z = 4, so a vehicle halted there shows that the newly opened pump is
  // in use.
  ASSERT_TRUE(s.t.stepUntil(
      [&] {
        for (gasVehicle* v : s.t.findComponents<gasVehicle>())
          if (v->inStation && std::abs(v->transform().position().z - 4) < 0.1f) return true;
        return false;
      },
      30))
      << "the second lane's vehicles stop at its pump now";
  EXPECT_EQ(s.object("money text").get<Text>()->text, str(w.money));
  EXPECT_EQ(s.t.errors(), 0);
}

}  // namespace
