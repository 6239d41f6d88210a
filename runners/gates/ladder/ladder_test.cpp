/*
 * Plays the ladder runner inside its built scene and checks counts, shown rungs, panels and height
 * as game time advances. A test opens the track, puts the runner on an object found by tag and
 * value, then steps frames until a chain of 0.1 s steps has run. The fixture's growTo and widenTo
 * prepare a ladder by setting the player's pending count and starting its own chain, so they
 * depend on an opened scene. The last test walks the whole track along a list of lanes instead of
 * touching single pieces.
 */
#include "runners/gates/ladder/ladder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runners/gates/common/fat_gate.h"
#include "runners/gates/common/gate_scene_test.h"

using namespace engine;

namespace {

constexpr float kStanding = 1;
// At x = 1.1 the 0.8 wide runner covers 0.7 to 1.5, so it meets the gate or hole of that side and
// stays clear of the other lane.
constexpr float kLane = 1.1f;
constexpr float kEnd = 1e9f;  // past the end of any track

class LadderTest : public gates::GateSceneTest<ladderPlayer> {
 protected:
  // Hides the base open, which takes a scene name and a level; a test that needs a stored level
  // calls the base one directly.
  void open() { GateSceneTest::open("ladder"); }
  // The gates of this tag and value, nearest the start first.
  std::vector<GameObject*> gatesOf(const char* tag, int value) {
    std::vector<GameObject*> out;
    for (GameObject* g : tagged(tag))
      if (g->get<fatGate>()->value == value) out.push_back(g);
    return out;
  }
  // Finds a wall or a gap by its value, whichever component the object has. It returns a
  // reference, so a value that is not on the track throws.
  GameObject& piece(const char* tag, int value) {
    for (GameObject* g : tagged(tag)) {
      auto* wall = g->get<ladderBlock>();
      auto* gap = g->get<ladderFall>();
      if ((wall && wall->value == value) || (gap && gap->value == value)) return *g;
    }
    throw std::runtime_error("no such piece");
  }
  void step(GameObject& o) { touch(o, kStanding); }
  // The rung sections shown, as a count of the leading ones; -1 when a hidden one comes
  // before a shown one.
  int rungsShown() {
    int n = 0;
    for (const auto& r : player->ladders) {
      if (!r->activeSelf()) break;
      ++n;
    }
    // A shown rung above a hidden one gives -1, which no expected count equals, so a hole in the
    // ladder fails the comparison.
    for (size_t i = static_cast<size_t>(n); i < player->ladders.size(); ++i)
      if (player->ladders[i]->activeSelf()) return -1;
    return n;
  }
  // Grows the ladder to `rungs` through its own chain.
  void growTo(int rungs) {
    // The pending count is the difference: from 1 to 8 rungs it is 7. The target has to lie above
    // the present count, since the chain started here grows the ladder.
    player->heightToIncrease = rungs - player->ladderCount;
    player->increaseHeight();
    ASSERT_TRUE(t().stepUntil([&] { return player->ladderCount == rungs; }, 5));
  }
  void widenTo(int width) {
    player->widthToIncrease = width - player->totalWidth;
    player->increaseWidth();
    ASSERT_TRUE(t().stepUntil([&] { return player->totalWidth == width; }, 5));
  }
};

// The gate is worth seven steps, 1 to 8: one falls within the touch and six follow. The last two
// samples stay at 8, which shows that the chain has ended.
TEST_F(LadderTest, AHeightGateAddsItsFirstRungAtOnceThenOneATenthOfASecond) {
  open();
  EXPECT_EQ(rungsShown(), 1);
  EXPECT_EQ(player->ladderCount, 1);
  GameObject& gate = *gatesOf("good", gates::kHeightValue).front();
  step(gate);
  EXPECT_FALSE(gate.activeSelf());
  // The contact came inside the last of the touch's frames.
  EXPECT_EQ(player->ladderCount, 2);
  EXPECT_EQ(rungsShown(), 2);
  std::vector<int> counts;
  for (int i = 0; i < 8; ++i) {
    t().seconds(0.1f);
    counts.push_back(player->ladderCount);
  }
  EXPECT_EQ(counts, (std::vector<int>{3, 4, 5, 6, 7, 8, 8, 8}));
  EXPECT_EQ(rungsShown(), 8);
  EXPECT_EQ(player->heightToIncrease, 0);
  EXPECT_FALSE(player->isInvoking(&ladderPlayer::increaseHeight));
  EXPECT_EQ(player->totalWidth, 1);
}

// The gate takes ten steps from a ladder of eight rungs, so two are left over when the count
// reaches 0.
TEST_F(LadderTest, ABadHeightGateLosesInTheFrameTheLastRungGoes) {
  open();
  growTo(8);
  step(*gatesOf("bad", gates::kHeightValue).front());
  EXPECT_EQ(player->ladderCount, 7);
  bool failedEarly = false;
  // The check runs after each frame and remembers whether the fail panel was up while rungs were
  // left, which a look at the end state would miss.
  ASSERT_TRUE(t().stepUntil(
      [&] {
        if (player->ladderCount > 0 && shown("failButton")) failedEarly = true;
        return player->ladderCount == 0;
      },
      2));
  EXPECT_FALSE(failedEarly);
  EXPECT_TRUE(shown("failButton"));
  EXPECT_TRUE(player->done);
  EXPECT_EQ(Time::timeScale(), 0);
  // Two steps were still due; none reaches below the first rung.
  EXPECT_EQ(player->heightToDecrease, 2);
  // The loss stopped time. It has to run again here, or the leftover steps could not come due and
  // the checks below would prove nothing.
  t().setTimeScale(1);
  t().seconds(0.5f);
  EXPECT_EQ(player->ladderCount, 0);
  EXPECT_EQ(rungsShown(), 0);
  EXPECT_EQ(player->heightToDecrease, 2);
}

// The lift is the wall's value divided by 5 and rounded down: 6 gives 1, 11 gives 2, 16 gives 3.
// The case of 20 rungs at 11 shows that it follows the wall and not the ladder; the last two cases
// are one rung short.
TEST_F(LadderTest, AWallTakesItsRungsLiftsTheRunnerAndLeavesALadder) {
  struct Case {
    int rungs;
    int wall;
    bool climbs;
    float lift;
  };
  for (Case c : {Case{6, 6, true, 1},
                 {11, 11, true, 2},
                 {16, 16, true, 3},
                 {20, 11, true, 2},
                 {10, 11, false, 0},
                 {5, 6, false, 0}}) {
    SCOPED_TRACE(std::to_string(c.rungs) + " at " + std::to_string(c.wall));
    open();
    growTo(c.rungs);
    GameObject& wall = piece("block", c.wall);
    step(wall);
    if (!c.climbs) {
      EXPECT_TRUE(shown("failButton"));
      EXPECT_TRUE(player->done);
      EXPECT_EQ(player->ladderCount, c.rungs);
      continue;
    }
    EXPECT_NEAR(body().position().y, kStanding + c.lift, 1e-5f);
    ASSERT_NE(t().find("ladder left"), nullptr);
    // The rungs go one a frame.
    t().step(c.wall);
    // A wall uses one rung fewer than it asks for: 6 at 6 leaves 1, and 20 at 11 leaves 10.
    int left = c.rungs - (c.wall - 1);
    EXPECT_EQ(player->ladderCount, left);
    EXPECT_EQ(rungsShown(), left);
    t().seconds(0.5f);
    EXPECT_NEAR(body().position().y, kStanding, 1e-5f);
    EXPECT_FALSE(shown("failButton"));
    EXPECT_FALSE(player->done);
  }
}

// A width equal to the gap's value is enough: 5 and 9 cross the gap of 5, and 4 falls.
TEST_F(LadderTest, AGapTooWideForTheLadderSwallowsTheRunner) {
  struct Case {
    int width;
    bool falls;
  };
  for (Case c : {Case{5, false}, {4, true}, {9, false}}) {
    SCOPED_TRACE(c.width);
    open();
    widenTo(c.width);
    // A width step adds 0.04 to the runner's x scale, so width 5 gives 1.16.
    EXPECT_NEAR(body().localScale().x, 1 + 0.04f * static_cast<float>(c.width - 1), 1e-5f);
    step(piece("fall", 5));
    // The fall is marked at the touch. The waits then bracket what follows: done comes between
    // 0.45 and 0.55 s, the fail panel between 1.15 and 1.3 s.
    EXPECT_EQ(player->fell, c.falls);
    t().seconds(0.45f);
    EXPECT_FALSE(player->done);
    t().seconds(0.1f);
    EXPECT_EQ(player->done, c.falls);
    EXPECT_EQ(body().position().y < 0, c.falls);
    t().seconds(0.6f);
    EXPECT_FALSE(shown("failButton"));
    t().seconds(0.15f);
    EXPECT_EQ(shown("failButton"), c.falls);
  }
}

TEST_F(LadderTest, AHoleSwallowsTheRunnerAndItsFloorStopsTheFall) {
  open();
  step(*tagged("wc").front());
  EXPECT_TRUE(player->wc);
  EXPECT_TRUE(player->done);
  ASSERT_TRUE(t().stepUntil([&] { return !player->wc; }, 1));  // the pit's floor
  float y = body().position().y;
  // The pit's floor lies 4.5 below the track and the runner's origin 1 above its feet, so it stops
  // well under -2.
  EXPECT_LT(y, -2);
  ASSERT_TRUE(t().stepUntil([&] { return shown("failButton"); }, 1));
  EXPECT_EQ(body().position().y, y);
}

TEST_F(LadderTest, ASecondGateOfOneKindRunsASecondChainOnTheSameCount) {
  open();
  auto taller = gatesOf("good", gates::kHeightValue);
  // Three gates are needed because a gate is switched off once touched.
  ASSERT_GE(taller.size(), 3u);
  step(*taller[0]);
  ASSERT_TRUE(t().stepUntil([&] { return player->ladderCount == 4; }, 1));
  step(*taller[1]);
  EXPECT_EQ(player->ladderCount, 5);
  // At count 4 three of the first seven steps are done and four are due. The second gate makes
  // that eleven and takes one at once, leaving ten.
  EXPECT_EQ(player->heightToIncrease, 10);
  // Two chains: the ten steps left take half a second, not one.
  float took = 0;
  ASSERT_TRUE(t().stepUntil(
      [&] {
        took += 1.0f / 60;
        return player->ladderCount == 15;
      },
      1));
  EXPECT_GT(took, 0.4f);
  EXPECT_LT(took, 0.6f);
  EXPECT_EQ(rungsShown(), 15);
  t().seconds(0.3f);
  EXPECT_EQ(player->ladderCount, 15);

  // The width grows in its own chain, side by side with the height's.
  step(*gatesOf("good", gates::kWidthValue).front());
  step(*taller[2]);
  t().seconds(0.4f);
  // Width goes from 1 to 10 and height from 15 to 22. The bands are loose because the touches use
  // up frames of their own.
  EXPECT_GT(player->totalWidth, 4);
  EXPECT_LT(player->totalWidth, 10);
  EXPECT_GT(player->ladderCount, 18);
  EXPECT_LT(player->ladderCount, 22);
  t().seconds(1);
  EXPECT_EQ(player->totalWidth, 10);
  EXPECT_EQ(player->ladderCount, 22);
}

TEST_F(LadderTest, TheRungsNeverGoPastTheEndOfTheLadder) {
  open();
  int top = static_cast<int>(player->ladders.size());
  growTo(top);
  player->heightToIncrease = 3;
  player->increaseHeight();
  t().seconds(0.5f);
  EXPECT_EQ(player->ladderCount, top);
  // Steps that find no rung left to show stay pending, and the chain does not arm itself again.
  EXPECT_EQ(player->heightToIncrease, 3);
  EXPECT_FALSE(player->isInvoking(&ladderPlayer::increaseHeight));
}

TEST_F(LadderTest, TheFinishWinsAndLeavesTheLevelCounterAlone) {
  GateSceneTest::open("ladder", 4);
  step(*tagged("Finish").front());
  EXPECT_TRUE(shown("winButton"));
  EXPECT_TRUE(shown("winPar"));
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(t().store().getInt("level"), 4);
  clickIn("winButton");
  t().step();
  EXPECT_EQ(t().requestedScene(), "ladder");
}

TEST_F(LadderTest, PlayThroughAlongTheRouteWinsAndTheMiddleOfTheTrackLoses) {
  struct Case {
    std::vector<Leg> route;
    bool won;
  };
  // The won route takes the five taller gates and one wider gate and passes both holes in the
  // other lane. Its rungs run 1, 8, 3 after the first wall, 10, 17, 7 after the second, 14, 21 and
  // 6 after the third. On the middle line the runner is wide enough to reach both gates of a pair.
  const Case cases[] = {
      {{{9, -kLane}, {16, kLane}, {29, -kLane}, {37, kLane}, {50, -kLane}, {60, kLane}, {kEnd, -kLane}}, true},
      {{{kEnd, 0}}, false},
  };
  for (const Case& c : cases) {
    open();
    EXPECT_TRUE(shown("beginText"));
    // The runner must stand still until START is clicked.
    t().seconds(0.5f);
    EXPECT_EQ(body().position().z, 0);
    t().find("beginText")->get<Button>()->click();
    EXPECT_FALSE(shown("beginText"));
    ASSERT_TRUE(runRoute(c.route, 40));
    EXPECT_EQ(shown("winButton"), c.won);
    EXPECT_EQ(shown("failButton"), !c.won);
    if (c.won) {
      EXPECT_EQ(player->ladderCount, 6);  // 1 + 7 x 5, less 5, 10 and 15 for the three walls
      EXPECT_EQ(player->totalWidth, 10);
    }
  }
}

}  // namespace
