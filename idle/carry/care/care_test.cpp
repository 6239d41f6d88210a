/*
 * Plays the care home headless and checks stored settings, the counters, serving, the bin, the
 * residents' tasks and the pay. A fixture loads the scene into a test world, finds the carer and
 * moves it from zone to zone, so that the game's own contacts start and stop the work. Where a
 * test needs a known task, it opens the room on a chosen row, since the random timers would
 * otherwise decide what is wanted and when. Expected figures such as 10 carried, 0.15 per item or
 * 70 of pay repeat the game's constants and change with them.
 */
#include "idle/carry/care/care.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "idle/common/walker_testing.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

// The care home, loaded headless.
struct CareHome {
  TestWorld t;
  carePlayer* carer = nullptr;

  // The preset writes to the store before the scene loads, so a test's values are there by the
  // time the components start.
  explicit CareHome(const std::function<void(Store&)>& preset = {}) {
    if (preset) preset(t.store());
    t.load("care");
    carer = t.findComponent<carePlayer>();
    t.step();
  }

  GameObject& object(const std::string& name) { return t.object(name); }
  careResident& resident(int n) { return *object("resident " + str(n)).get<careResident>(); }

  // Puts the carer onto a zone and lets the contact begin.
  void moveTo(vec3 at) {
    // The target's height is dropped, so the carer stays on the floor. It is placed directly,
    // without walking, and the two steps let the old contact end and the new one begin.
    carer->transform().setPosition({at.x, 0, at.z});
    t.step(2);
  }
  void moveTo(const std::string& zone) { moveTo(object(zone).transform().position()); }
  // The hall's middle, which no zone covers: the nearest edge, that of the counters' zones, is at
  // z = -2.4.
  void moveToOpenFloor() { moveTo(vec3(0, 0, 0)); }
  // Stands at a counter until `n` of its goods are carried more.
  void fetch(const std::string& zone, int n) {
    // The goal is fixed before the move, since the first item is already handed over while moveTo
    // steps. With 2 carried and n = 2 the wait ends at 4, and the carer leaves before the next
    // item comes 0.4 s later.
    int goal = carer->breadCount + carer->milkCount + n;
    moveTo(zone);
    // A failed ASSERT leaves only this helper, so the calling test goes on with the carer still in
    // the zone.
    ASSERT_TRUE(t.stepUntil([&] { return carer->breadCount + carer->milkCount == goal; }, 10)) << zone;
    moveToOpenFloor();
  }
  // Opens a resident's room on task row `row`, in place of its own timer.
  void open(careResident& r, int row) {
    // The room's own timer is cancelled first, or it could give another task over this one. The
    // script fixes the draw of the row and is cleared afterwards, so later draws are random again.
    r.cancelInvoke(&careResident::giveTask);
    Random::scriptInts({row});
    r.giveTask();
    Random::clearScript();
  }
  bool walkTo(vec3 at, float reach = 0.4f) { return idle::walkTo(t, carer->transform(), at, reach); }
};

TEST(CareStart, CapacityIsTenWhateverIsStoredAndSpeedFollowsTheStore) {
  struct Case {
    const char* name;
    int storedCapacity;  // 0 stores nothing
    float storedSpeed;   // 0 stores nothing
    float speed;
  };
  const Case cases[] = {{"defaults", 0, 0, 4.25f}, {"another game's values", 3, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CareHome h([&](Store& s) {
      if (c.storedCapacity) s.setInt("capacity", c.storedCapacity);
      if (c.storedSpeed != 0) s.setFloat("speed", c.storedSpeed);
    });
    EXPECT_EQ(h.carer->capacity, 10);
    EXPECT_EQ(h.t.store().getInt("capacity"), 10);
    EXPECT_EQ(h.carer->movespeed, c.speed);
    vec3 from = h.carer->transform().position();
    // One second of full tilt must cover the speed in units, within 5 percent: 4.04 to 4.46 for
    // 4.25. The hall reaches 6.5 to that side, so no fence cuts the walk short.
    h.t.holdJoystick({1, 0});
    h.t.seconds(1);
    EXPECT_NEAR(h.carer->transform().position().x - from.x, c.speed, c.speed * 0.05f);
    EXPECT_EQ(h.t.errors(), 0);
  }
}

TEST(CareCarry, BothCountersGiveBreadUntilFullAndLeavingACounterEndsItsChain) {
  CareHome h;
  // The milk counter's zone laid over the bread counter's: both touched at once.
  h.object("milk zone").transform().setPosition(h.object("bread zone").transform().position());
  h.moveTo("bread zone");
  EXPECT_EQ(h.carer->breadCount, 2) << "each contact starts a chain of its own";
  // Two chains bring 2 breads every 0.4 s, so the 8 still lacking take about 1.6 s.
  h.t.seconds(2.5f);
  EXPECT_EQ(h.carer->breadCount, 10);
  EXPECT_EQ(h.carer->milkCount, 0);
  EXPECT_FALSE(h.carer->isInvoking(&carePlayer::increase));
  EXPECT_EQ(h.carer->breads.size(), 10u);
  for (auto& b : h.carer->breads) EXPECT_EQ(b->parent(), &h.carer->gameObject());
  // The stack point starts at height 0.85 and rises 0.15 with each item, so ten items put it at
  // 2.35.
  EXPECT_NEAR(h.carer->spawnPos->transform().localPosition().y - 0.85f, 10 * 0.15f, 1e-4f);

  CareHome leaving;
  leaving.moveTo("milk zone");
  leaving.t.seconds(0.5f);  // at 0 and 0.4 s
  leaving.moveToOpenFloor();
  // Long enough for about five more milks, had leaving the zone not stopped the chain.
  leaving.t.seconds(2);
  EXPECT_EQ(leaving.carer->milkCount, 2);
  EXPECT_FALSE(leaving.carer->isInvoking(&carePlayer::increase));
  EXPECT_EQ(leaving.t.errors(), 0);
}

TEST(CareCarry, ServingGivesTheWantedBreadsFirstNewestOfEachKindAndTheBinTakesTheRest) {
  CareHome h;
  careResident& r = h.resident(1);
  h.open(r, 0);  // 3 breads
  h.moveTo("resident 1");
  EXPECT_FALSE(h.carer->isInvoking(&carePlayer::remove)) << "nothing carried: the chain ends at once";
  h.moveToOpenFloor();

  // The kinds are fetched in turn, giving 4 breads and 2 milks mixed in one pile, so the order of
  // serving can't simply follow the pile.
  h.fetch("milk zone", 1);
  h.fetch("bread zone", 2);
  h.fetch("milk zone", 1);
  h.fetch("bread zone", 2);
  GameObject* firstBread = h.carer->breads[0].get();
  GameObject* firstMilk = h.carer->milks[0].get();
  float top = h.carer->spawnPos->transform().localPosition().y;

  h.moveTo("resident 1");
  // The three breads go at about 0, 0.3 and 0.6 s; the time left shows that nothing more is taken.
  h.t.seconds(1.5f);
  EXPECT_EQ(r.breadTask, 0);
  EXPECT_EQ(h.carer->breadCount, 1);
  EXPECT_EQ(h.carer->milkCount, 2) << "a bread-only task takes no milk";
  EXPECT_EQ(h.carer->breads[0].get(), firstBread) << "the newest breads went first";
  EXPECT_NEAR(h.carer->spawnPos->transform().localPosition().y, top - 3 * 0.15f, 1e-4f);
  h.moveToOpenFloor();

  h.moveTo("trash bin");
  // The bin takes an item every 0.15 s: the last bread at contact, the newer milk at 0.15 s and
  // the older one only at 0.3 s, after these checks.
  h.t.seconds(0.2f);
  EXPECT_EQ(h.carer->breadCount, 0) << "breads are dropped first";
  EXPECT_EQ(h.carer->milks.size(), 1u);
  EXPECT_EQ(h.carer->milks[0].get(), firstMilk) << "then the newest milk";
  h.t.seconds(0.3f);
  EXPECT_EQ(h.carer->milkCount, 0);
  EXPECT_EQ(h.carer->money, 0) << "the bin pays nothing";
  EXPECT_EQ(h.t.errors(), 0);
}

TEST(CareResident, AFulfilledTaskReleasesTenPickupsThatPayTheCarerStandingThere) {
  CareHome h;
  careResident& r = h.resident(2);
  h.open(r, 3);  // 4 breads and 2 milks for 10 pickups
  EXPECT_EQ(r.breadTask, 4);
  EXPECT_EQ(r.milkTask, 2);
  EXPECT_TRUE(h.object("door open 2").activeSelf());
  EXPECT_TRUE(h.object("task board 2").activeSelf());
  h.fetch("bread zone", 4);
  h.fetch("milk zone", 2);

  // Standing in the doorway, the carer overlaps every pickup where it is released.
  h.moveTo("resident 2");
  std::vector<double> released;
  size_t seen = 0;
  ASSERT_TRUE(h.t.stepUntil(
      [&] {
        // Notes the time of each pickup not counted before. The highest count so far is kept, so a
        // pickup that is collected, which lowers the count, doesn't cause another to be noted
        // twice.
        auto pickups = h.t.findComponents<barberMoney>();
        for (size_t i = seen; i < pickups.size(); ++i) released.push_back(Time::time());
        seen = std::max(seen, pickups.size());
        return h.object("door closed 2").activeSelf();
      },
      10));
  // Asserted rather than expected, because released.back() below needs a filled vector.
  ASSERT_EQ(released.size(), 10u);
  for (size_t i = 1; i < released.size(); ++i) EXPECT_NEAR(released[i] - released[i - 1], 0.15, 0.02);
  EXPECT_NEAR(Time::time() - released.back(), 0.15, 0.02) << "the door closes 0.15 s after the last";
  EXPECT_FALSE(h.object("task board 2").activeSelf());
  EXPECT_FALSE(h.object("resident figure 2").activeSelf());
  EXPECT_TRUE(r.done);

  h.t.seconds(2);
  EXPECT_EQ(h.carer->money, 100);
  EXPECT_TRUE(h.t.findComponents<barberMoney>().empty());
  // Another second would show a pickup paying twice, and it gives the periodic save time to write
  // the 100.
  h.t.seconds(1);
  EXPECT_EQ(h.carer->money, 100) << "each pickup pays once";
  EXPECT_EQ(h.t.store().getInt("money"), 100) << "saved within a second";
  EXPECT_EQ(h.t.errors(), 0);
}

TEST(CareResident, ATimedOutTaskClosesUnpaidAndLeftoverMilkStaysWanted) {
  CareHome h;
  careResident& r = h.resident(3);
  TextMesh& time = *h.object("time text 3").get<TextMesh>();
  h.open(r, 2);  // 2 breads and 2 milks in 25 s
  h.t.step(2);
  EXPECT_EQ(time.text, "24") << "the first second goes at once";
  h.fetch("bread zone", 1);
  h.moveTo("resident 3");
  h.moveToOpenFloor();
  EXPECT_EQ(r.breadTask, 1);

  ASSERT_TRUE(h.t.stepUntil([&] { return r.time == 1; }, 30));
  // One more step gives the text time to follow the countdown.
  h.t.step();
  EXPECT_EQ(time.text, "1");
  h.t.seconds(1.1f);
  EXPECT_EQ(r.time, 0);
  EXPECT_EQ(time.text, "") << "blank at 0";
  EXPECT_TRUE(r.done);
  EXPECT_TRUE(h.object("door closed 3").activeSelf());
  EXPECT_FALSE(h.object("door open 3").activeSelf());
  EXPECT_TRUE(h.t.findComponents<barberMoney>().empty()) << "no pay";
  // Closing leaves the milk count as it was, so row 0 below ends up with its own 3 breads and the
  // old 2 milks.
  EXPECT_EQ(r.milkTask, 2);

  h.open(r, 0);  // a bread-only row: the milk left over is still wanted
  EXPECT_EQ(r.breadTask, 3);
  EXPECT_EQ(r.milkTask, 2);
  EXPECT_TRUE(h.object("milk icon 3").activeSelf());
  h.t.step();
  EXPECT_EQ(h.object("milk text 3").get<TextMesh>()->text, "2");
  EXPECT_EQ(h.t.errors(), 0);
}

TEST(CareResident, RoomsOpenWithinSevenSecondsAtAnyLevel) {
  CareHome h([](Store& s) { s.setInt("level", 4); });
  // No draw is scripted, so the rooms open at their own random moments; the extra 0.1 s lets the
  // latest one show.
  h.t.seconds(7.1f);
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    careResident& r = h.resident(n);
    EXPECT_EQ(r.level, 4);
    EXPECT_FALSE(r.done);
    EXPECT_GT(r.breadTask, 0);
    EXPECT_TRUE(h.object("door open " + str(n)).activeSelf());
  }
}

TEST(CarePlay, WalkToTheCountersServeAResidentAndCollectThePay) {
  CareHome h([](Store& s) { s.setInt("money", 40); });
  careResident& r = h.resident(1);
  h.open(r, 2);  // 2 breads and 2 milks
  auto zoneAt = [&](const char* name) { return h.object(name).transform().position(); };

  ASSERT_TRUE(h.walkTo(zoneAt("bread zone")));
  ASSERT_TRUE(h.t.stepUntil([&] { return h.carer->breadCount == 2; }, 5));
  ASSERT_TRUE(h.walkTo(zoneAt("milk zone")));
  ASSERT_TRUE(h.t.stepUntil([&] { return h.carer->milkCount == 2; }, 5));
  ASSERT_TRUE(h.walkTo(zoneAt("resident 1")));
  ASSERT_TRUE(h.t.stepUntil([&] { return r.done; }, 5));
  // Row 2 pays 7 pickups of 10, on top of the 40 loaded from the store.
  ASSERT_TRUE(h.t.stepUntil([&] { return h.carer->money == 40 + 70; }, 5));
  // The counters go on giving until the carer has walked off, so it may hold more than the 2 and 2
  // wanted. The bin takes the surplus.
  ASSERT_TRUE(h.walkTo(zoneAt("trash bin")));
  ASSERT_TRUE(h.t.stepUntil([&] { return h.carer->breadCount + h.carer->milkCount == 0; }, 2));
  h.t.seconds(1);
  EXPECT_EQ(h.object("money text").get<Text>()->text, "110");
  EXPECT_EQ(h.t.store().getInt("money"), 110);
  EXPECT_EQ(h.t.errors(), 0);
}

}  // namespace
