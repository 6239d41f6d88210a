/*
 * Plays the mowing field without a display and checks the cutter, the tufts, both ways of
 * regrowing and a full mow-and-sell run. Each test builds its own Field, so no state passes
 * between tests. A test writes the walker's counts, moves tufts or walks the walker, lets frames
 * or seconds pass, and then reads grain, hay and active flags. The waits matter: the cutter works
 * from copied counts, and regrowth runs on timers, so a check made too early sees the old state.
 */
#include "bakery/grass.h"

#include <gtest/gtest.h>

#include "bakery/bakery.h"
#include "idle/common/walker_testing.h"
#include "platform/core/objects.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

// The farm, loaded headless from a fresh store, with the walker standing far from the field.
struct Field {
  TestWorld t;
  playerBakery* walker = nullptr;

  Field() {
    t.followSceneLoads(false);
    t.load("bakery");
    walker = t.findComponent<playerBakery>();
    t.step();
  }
  // Looked up afresh at each call and dereferenced unchecked: the blade's first child must carry
  // the cutter, or the test crashes instead of failing an expectation.
  burgerObstacle& cutter() { return *walker->blade->transform().child(0).gameObject().get<burgerObstacle>(); }
  vec3 reelAt() { return cutter().transform().position(); }
  // Puts the walker where its cutter is over the field, away from every tuft.
  void standByTheField() {
    vec3 middle = t.findAny("midfield")->transform().position();
    walker->transform().setPosition(middle + vec3(0, 0, -16));
    t.step(2);
  }
  // Moves a tuft under the reel and lets the contact begin.
  void bringUnderReel(bakeryPlant& tuft) {
    // The reel's position is read at the moment of the call, so the walker must already stand in
    // place. A tuft that isn't cut stays under the reel afterwards.
    tuft.transform().setPosition(reelAt() - vec3(0, 0.3f, 0));
    t.step(2);
  }
  std::vector<bakeryPlant*> tufts() { return t.findComponents<bakeryPlant>(); }
};

// Counts members that still exist and are switched on themselves. A destroyed member's reference
// tests false, so it adds 0 instead of being dereferenced.
int shownOf(bakeryBulk& group) {
  int n = 0;
  for (auto* m : group.members()) n += *m && (*m)->activeSelf();
  return n;
}

TEST(BakeryMowing, TheFieldHoldsGroupsOfTwentyAndTwoGrassParents) {
  Field f;
  auto groups = f.t.findComponents<bakeryBulk>();
  ASSERT_EQ(groups.size(), 12u);
  for (bakeryBulk* g : groups) {
    EXPECT_EQ(shownOf(*g), 20);
    EXPECT_GE(g->r, 5);
    EXPECT_LE(g->r, 10);
  }
  auto parents = f.t.findComponents<bakeryGrassParent>();
  // Twelve groups of 20 and two parents of 120 both come to 240 grass references.
  ASSERT_EQ(parents.size(), 2u);
  for (bakeryGrassParent* p : parents) {
    EXPECT_EQ(p->grasses.size(), 120u);
    for (auto* z : p->zones()) EXPECT_NE((*z)->get<bakeryGrassTouch>(), nullptr);
  }
  vec3 middle = f.t.findAny("midfield")->transform().position();
  for (bakeryPlant* tuft : f.tufts()) {
    vec3 gap = tuft->transform().position() - middle;
    // The gap is squared, so 400 means less than 20 units from the middle.
    EXPECT_LT(glm::dot(gap, gap), 400) << "every tuft lies where the walker shows its cutter";
  }
}

// The cutter judges from copies of the walker's counts: a milk picked up stops it within
// 0.75 s, tufts it meets meanwhile still add grain, and it starts again once the milk is gone.
TEST(BakeryMowing, TheCutterFollowsTheWalkersCountsWithALag) {
  Field f;
  f.standByTheField();
  EXPECT_FALSE(f.cutter().working) << "nothing is copied before the first second";
  f.t.seconds(1);
  ASSERT_TRUE(f.cutter().working);
  quat before = f.cutter().transform().rotation();
  f.t.step(10);
  EXPECT_NE(f.cutter().transform().rotation(), before) << "a working cutter spins";

  auto tufts = f.tufts();
  f.walker->milkCount = 1;
  // A single frame, so that the cutter still holds the old milk count of 0 when the first tuft
  // arrives.
  f.t.step();
  ASSERT_TRUE(f.cutter().working) << "the next copy is not due yet";
  f.bringUnderReel(*tufts[0]);
  EXPECT_FALSE(tufts[0]->gameObject().activeSelf()) << "a cut in the lag still counts";
  EXPECT_FLOAT_EQ(f.walker->grain, 3.25f);
  // One full copying interval, so a copy falls inside the wait wherever in the interval it began.
  f.t.seconds(0.75f);
  EXPECT_FALSE(f.cutter().working);
  before = f.cutter().transform().rotation();
  f.bringUnderReel(*tufts[1]);
  EXPECT_TRUE(tufts[1]->gameObject().activeSelf()) << "a stopped cutter leaves the tuft";
  EXPECT_EQ(f.cutter().transform().rotation(), before);

  f.walker->milkCount = 0;
  f.t.seconds(0.8f);
  EXPECT_TRUE(f.cutter().working);
  // Milk is back at 0 here, so only the lack of room for hay can stop the cutter.
  f.walker->hayCount = f.walker->capacity;
  f.t.seconds(0.8f);
  EXPECT_FALSE(f.cutter().working) << "a full hay stack stops it too";
  EXPECT_EQ(f.t.errors(), 0);
}

TEST(BakeryMowing, ThirtyOneCutsMakeOneBaleAndTheRestIsLost) {
  Field f;
  f.standByTheField();
  f.t.seconds(1);
  auto tufts = f.tufts();
  // Cut tufts are hidden, not destroyed, so the list taken once stays valid. Thirty cuts of 3.25
  // give 97.5, still short of a bale; the next makes 100.75, which yields one bale and leaves
  // grain at 0 instead of carrying a remainder.
  for (int i = 0; i < 30; ++i) f.bringUnderReel(*tufts[static_cast<size_t>(i)]);
  EXPECT_FLOAT_EQ(f.walker->grain, 97.5f);
  EXPECT_EQ(f.walker->hayCount, 0);
  f.bringUnderReel(*tufts[30]);
  EXPECT_EQ(f.walker->hayCount, 1);
  EXPECT_EQ(f.walker->grain, 0);
  EXPECT_TRUE((*f.walker->stack(bakery::Good::hay)[0])->activeSelf());
}

TEST(BakeryRegrowth, AGroupComesBackOnlyWhenAllTwentyAreCutAfterItsOwnDelay) {
  Field f;
  bakeryBulk& group = *f.t.findComponents<bakeryBulk>()[0];
  auto members = group.members();
  for (size_t i = 0; i < 19; ++i) (*members[i])->setActive(false);
  // Longer than the largest delay a group may have, 10 s, so a group that wrongly counted nineteen
  // as enough would have come back by now.
  f.t.seconds(12);
  EXPECT_EQ(shownOf(group), 1) << "nineteen cut: nothing happens";
  EXPECT_FALSE(group.done);

  // The second round shows that the group arms itself again after regrowing and that its delay
  // isn't drawn anew.
  for (int visit = 0; visit < 2; ++visit) {
    for (auto* m : members) (*m)->setActive(false);
    f.t.step();
    EXPECT_TRUE(group.done);
    // Stops 0.1 s before the group is due; the next wait ends about 0.1 s after it. With a delay
    // of 7 s the checks fall near 6.9 s and 7.1 s.
    f.t.seconds(group.r - 0.1f);
    EXPECT_EQ(shownOf(group), 0) << "visit " << visit;
    f.t.seconds(0.2f);
    EXPECT_EQ(shownOf(group), 20) << "the same delay every time, visit " << visit;
    EXPECT_FALSE(group.done);
  }
}

TEST(BakeryRegrowth, AGroupMissingAMemberCountsItAsCut) {
  Field f;
  bakeryBulk& group = *f.t.findComponents<bakeryBulk>()[0];
  auto members = group.members();
  destroy(**members[0]);
  f.t.step();
  // Starts at 1 because the first member no longer exists.
  for (size_t i = 1; i < members.size(); ++i) (*members[i])->setActive(false);
  f.t.seconds(group.r + 0.2f);
  EXPECT_EQ(shownOf(group), 19);
  EXPECT_EQ(f.t.errors(), 0);
}

// Periods end at 20 s, 40 s, ... after the scene starts.
TEST(BakeryRegrowth, AGrassParentNeedsThreeOfItsFiveZonesInAPeriod) {
  Field f;
  f.walker->milkCount = 1;  // keeps the cutter still while the walker crosses the field
  bakeryGrassParent& parent = *f.t.findComponents<bakeryGrassParent>()[0];
  auto zones = parent.zones();
  auto touched = [&](size_t z) { return (*zones[z])->get<bakeryGrassTouch>()->touched; };
  // Steps onto a zone and off again, so that each crossing begins a new contact and the walker
  // doesn't rest in a zone between crossings.
  auto cross = [&](size_t z) {
    f.walker->transform().setPosition((*zones[z])->transform().position());
    f.t.step(2);
    f.walker->transform().setPosition({-1, 0, -9});
    f.t.step(2);
  };
  // Five tufts of one group, too few for the group's own regrowth.
  for (size_t i = 0; i < 5; ++i) parent.grasses[i]->setActive(false);
  cross(0);
  cross(1);
  // The third zone is included to show that crossing the first two doesn't touch it by accident,
  // which would spoil the two-zone case.
  EXPECT_EQ(touched(0) + touched(1) + touched(2), 2);
  // Waits up to a fixed point on the clock, since the crossings have already used some of the
  // period.
  f.t.seconds(20.5f - Time::time());
  EXPECT_FALSE(parent.grasses[0]->activeSelf()) << "two zones are not enough";
  EXPECT_EQ(parent.totalTouch, 2);
  EXPECT_EQ(touched(0) + touched(1), 2) << "the flags stay";

  // One more crossing is enough: the two flags kept from the first period make it three.
  cross(2);
  f.t.seconds(39.5f - Time::time());
  EXPECT_FALSE(parent.grasses[0]->activeSelf());
  f.t.seconds(1);
  for (size_t i = 0; i < 5; ++i) EXPECT_TRUE(parent.grasses[i]->activeSelf());
  for (size_t z = 0; z < zones.size(); ++z) EXPECT_EQ(touched(z), 0);
  f.t.seconds(1.1f);
  EXPECT_EQ(parent.totalTouch, 0) << "recounted from the cleared zones";
}

// From a fresh store: walk into the field, mow two columns of tufts into hay, sell it.
TEST(BakeryPlay, MowHayFromAFreshStoreAndSellIt) {
  Field f;
  playerBakery& w = *f.walker;
  vec3 middle = f.t.findAny("midfield")->transform().position();
  auto walkTo = [&](vec3 at) { return idle::walkTo(f.t, w.transform(), at, 0.3f, 15); };
  for (float x : {-4.5f, -3.5f, -2.5f}) {
    ASSERT_TRUE(walkTo(middle + vec3(x, 0, -13)));
    ASSERT_TRUE(walkTo(middle + vec3(x, 0, 11)));
    ASSERT_TRUE(walkTo(middle + vec3(x, 0, -13)));
  }
  EXPECT_GE(w.hayCount, 2);
  // Remembered before the sale, which empties the stack.
  int hay = w.hayCount;
  ASSERT_TRUE(walkTo(f.t.findAny("sell zone")->transform().position()));
  EXPECT_EQ(w.hayCount, 0);
  // The balance is compared only once no money object is left in the scene. Two bales, for
  // example, must then have brought exactly 20.
  ASSERT_TRUE(f.t.stepUntil([&] { return f.t.findComponents<bakeryMoney>().empty(); }, 5));
  EXPECT_EQ(w.money, 10.0f * static_cast<float>(hay));
  EXPECT_EQ(f.t.errors(), 0);
}

}  // namespace
