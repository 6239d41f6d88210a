/*
 * Plays the real fat scenes in a simulated world and checks the rules through what they leave
 * behind: weights, positions, shown panels, stored level and requested scene. Most tests use a
 * fixture that opens a scene at a given level, then touches objects or lets time run; the test of
 * the tables' draws builds its own world for each seed instead. Expected numbers are written out
 * here, so a tuning change in the game has to be repeated in them.
 */
#include "runners/gates/fat/fat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "runners/gates/common/fat_gate.h"
#include "runners/gates/common/gate_scene_test.h"

using namespace engine;

namespace {

// Repeats the sink per hit that fat.cpp keeps to itself; the two must change together.
constexpr float kSink = 0.0475f;
// A runner 0.9 wide covers 0.65 to 1.55 here, clear of a table in the other lane, whose near edge
// is at -0.35.
constexpr float kLane = 1.1f;
constexpr float kEnd = 1e9f;  // past the end of any track

class FatTest : public gates::GateSceneTest<fatPlayer> {
 protected:
  fatBody& belly() { return *player->body->get<fatBody>(); }
  float weight1() { return belly().skinnedMeshRenderer->weight(1); }
  // Sorted by z, so front() is the table nearest the start.
  std::vector<fatTable*> tables() {
    std::vector<fatTable*> out = t().findComponents<fatTable>();
    std::sort(out.begin(), out.end(),
              [](fatTable* a, fatTable* b) { return a->transform().position().z < b->transform().position().z; });
    return out;
  }
  // With several tables of one value this returns the nearest. It throws when there is none, which
  // ends the test at the cause.
  fatTable& table(int value) {
    for (fatTable* table : tables())
      if (table->value == value) return *table;
    throw std::runtime_error("no table of that value");
  }
  // The first gate with this tag and value, nearest the start.
  GameObject& gate(const char* tag, int value) {
    for (GameObject* g : tagged(tag))
      if (g->get<fatGate>()->value == value) return *g;
    throw std::runtime_error("no such gate");
  }
  // A tongue thrown at the table from a little way before it, flying as the runner's do.
  void shoot(fatTable& table) {
    vec3 at = table.transform().position();
    GameObject& tongue = instantiate(player->tongue, {at.x, 0.5f, at.z - 2});
    // At 9 units per second, one second is ample for the 2 units to the table.
    tongue.get<fatTongue>()->lifetime = 1;
  }
  bool over() { return shown("winButton") || shown("failButton"); }
  // Takes the gate `times` times, showing it again before each.
  void takeAgain(GameObject& gate, int times) {
    for (int i = 0; i < times; ++i) {
      // Taking a gate hides it, so it has to come back before the next touch.
      gate.setActive(true);
      touch(gate);
    }
  }
};

TEST_F(FatTest, TheJudgeTrailsTheBodyByOneChangeSoTheFirstSmallFoodStillWinsAtBlockOne) {
  open("fat", 1);
  fatTable& first = table(1);
  Ref<GameObject> food = first.food;
  Ref<GameObject> number = first.textStuff;
  // Skips the shooting: the table polls its need in update() and releases on the next step.
  first.needed = 0;  // emptied: its food flies to the frog, which is standing at the start
  t().step();
  EXPECT_FALSE(number);
  EXPECT_EQ(food->parent(), nullptr);
  // The reference turns empty once the food is eaten and destroyed. About 16 units at 5 per second
  // take some 3.2 s.
  ASSERT_TRUE(t().stepUntil([&] { return !food; }, 5));
  EXPECT_EQ(weight1(), 30);
  EXPECT_EQ(belly().skinnedMeshRenderer->weight(2), 60);
  // The body went from 0 to 30, and bodyChub holds the weight before the change.
  EXPECT_EQ(belly().bodyChub, 0);
  EXPECT_EQ(player->bodyChub, 0);

  touch(*tagged("Finish").front());
  EXPECT_TRUE(shown("winButton"));
  EXPECT_TRUE(shown("winPar"));
  EXPECT_EQ(Time::timeScale(), 0);
  // The store moves on to level 2, while the next scene is chosen from the level just played, 1,
  // which gives fat2.
  EXPECT_EQ(t().store().getInt("level"), 2);
  clickIn("winButton");
  t().step();
  EXPECT_EQ(t().requestedScene(), "fat2");
}

TEST_F(FatTest, EachFinishBlockTakesTheBodiesUpToItsLimit) {
  struct Case {
    float chub;
    int winsAt;
  };
  // Pairs such as 40 and 41 or 280 and 281 sit on both sides of a limit; 100 passes 40 and 80 and
  // stops at 120.
  for (Case c : {Case{0, 1}, {40, 1}, {-200, 1}, {41, 2}, {100, 3}, {280, 7}, {281, 8}, {300, 8}}) {
    SCOPED_TRACE(c.chub);
    open("fat", 1);
    belly().bodyChub = c.chub;
    // One update copies the body's number to the player, which is what the blocks compare.
    t().step();
    auto blocks = tagged("Finish");
    ASSERT_EQ(blocks.size(), 8u);
    for (int v = 1; v <= c.winsAt; ++v) {
      EXPECT_EQ(blocks[static_cast<size_t>(v - 1)]->get<fatFinish>()->value, v);
      EXPECT_FALSE(shown("winButton")) << "before block " << v;
      touch(*blocks[static_cast<size_t>(v - 1)]);
      // Set from the first block on, even where its limit is not met.
      EXPECT_TRUE(player->done);
    }
    EXPECT_TRUE(shown("winButton"));
    EXPECT_EQ(t().store().getInt("level"), 2);
  }
}

TEST_F(FatTest, PastTheFirstBlockTheFrogWalksOnWithoutFiring) {
  open("fat", 1);
  // Over the limits 40 and 80 and within 120, so block 3 is the one that wins.
  belly().bodyChub = 100;
  t().find("startText")->get<Button>()->click();
  EXPECT_FALSE(shown("startText"));
  // Long enough for two shots at 0.22 s apart.
  t().seconds(0.5f);
  EXPECT_FALSE(tagged("tongue").empty());
  touch(*tagged("Finish").front());
  EXPECT_FALSE(player->isInvoking(&fatPlayer::fire));
  // The frog walks through block 2 on its own and wins at block 3; the tongues in flight die.
  ASSERT_TRUE(t().stepUntil([&] { return over(); }, 3));
  EXPECT_TRUE(shown("winButton"));
  auto blocks = tagged("Finish");
  EXPECT_GT(body().position().z, blocks[1]->transform().position().z);
  EXPECT_LT(body().position().z, blocks[2]->transform().position().z);
  EXPECT_EQ(Time::timeScale(), 0);
  // The win stopped time, so it has to run again for the tongues to reach the end of their 1.25 s.
  t().setTimeScale(1);
  t().seconds(1.5f);
  EXPECT_TRUE(tagged("tongue").empty());
}

TEST_F(FatTest, TonguesFlyFromTheMouthAtTheRateAndForTheLifetimeOfTheRunner) {
  open("fat", 1);
  t().seconds(1);
  EXPECT_EQ(body().position().z, 0);  // nothing walks or fires before the start button
  EXPECT_TRUE(tagged("tongue").empty());
  player->begin();
  EXPECT_EQ(player->animWalk, player->gameObject().getInChildren<Animator>()->controller());
  // The first tongue comes one interval after begin(), at 0.22 s, not at once.
  ASSERT_TRUE(t().stepUntil([&] { return !tagged("tongue").empty(); }, 0.3f));
  GameObject& first = *tagged("tongue").front();
  EXPECT_EQ(first.get<fatTongue>()->lifetime, 1.25f);
  float yaw = first.transform().eulerAngles().y;
  // The template faces 90 degrees and the aim strays by up to 3 either way; the hundredth allows
  // for rounding.
  EXPECT_GE(yaw, 87 - 0.01f);
  EXPECT_LE(yaw, 93 + 0.01f);
  Ref<GameObject> tongue = &first;
  t().seconds(1);
  EXPECT_TRUE(tongue);
  EXPECT_GT(tongue->transform().position().z, 8);  // down the track, along its left axis
  // Takes the tongue's age to about 1.3 s, just past its lifetime of 1.25 s.
  t().seconds(0.3f);
  EXPECT_FALSE(tongue);
  // A steady 0.22 s between tongues: about five alive at once.
  EXPECT_NEAR(static_cast<float>(tagged("tongue").size()), 1.25f / 0.22f, 1);
}

TEST_F(FatTest, GatesChangeTheIntervalAndTheLifetimeWithinTheirFloors) {
  open("fat", 1);
  GameObject& faster = gate("good", gates::kHeightValue);
  ASSERT_EQ(faster.get<fatGate>()->text->text.substr(0, 8), "Height\n+");  // the label's feet are for show
  touch(faster);
  EXPECT_FALSE(faster.activeSelf());
  EXPECT_FLOAT_EQ(player->fireRate, 0.19f);
  // Eight of them would take the interval below zero; it stops at one physics step.
  takeAgain(faster, 7);
  EXPECT_EQ(player->fireRate, 0.02f);

  GameObject& shorter = gate("bad", gates::kWidthValue);
  GameObject& longer = gate("good", gates::kWidthValue);
  touch(longer);
  EXPECT_FLOAT_EQ(player->lifetime, 1.35f);
  // 1.35 less seven times 0.2 would be -0.05, so the floor of 0 shows.
  takeAgain(shorter, 7);
  EXPECT_EQ(player->lifetime, 0);
  GameObject& slower = gate("bad", gates::kHeightValue);
  touch(slower);
  // Counted up from the floor: 0.02 + 0.06.
  EXPECT_FLOAT_EQ(player->fireRate, 0.08f);
  EXPECT_FALSE(slower.activeSelf());
  EXPECT_EQ(weight1(), 0);  // none of these touch the body
}

TEST_F(FatTest, TwoDietGatesMakeTheFrogTooThinWithinHalfASecond) {
  open("fat2", 1);
  auto diets = std::vector<GameObject*>{};
  for (GameObject* g : tagged("bad"))
    if (g->get<fatGate>()->value == 3) diets.push_back(g);
  ASSERT_EQ(diets.size(), 2u);
  // The first check runs at 1 s and the others follow every 0.5 s, which is why the loss below
  // must show within half a second.
  t().seconds(1.1f);  // the size checks are running
  touch(*diets[0]);
  EXPECT_EQ(weight1(), -50);
  t().seconds(1);
  EXPECT_FALSE(shown("failButton"));  // -50 is still thick enough
  touch(*diets[1]);
  EXPECT_EQ(weight1(), -100);
  EXPECT_EQ(belly().bodyChub, -50);
  ASSERT_TRUE(t().stepUntil([&] { return shown("failButton"); }, 0.5f));
  EXPECT_EQ(Time::timeScale(), 0);
  // A loss leaves the stored level alone, and the restart asks for the same scene.
  EXPECT_EQ(t().store().getInt("level", -1), 1);
  clickIn("failButton");
  t().step();
  EXPECT_EQ(t().requestedScene(), "fat2");
}

TEST(FatTables, DrawTheirNeedAndFoodWithinTheirKindsRanges) {
  struct Range {
    int lo, hi, firstFood;
  };
  const std::map<int, Range> kinds = {{1, {10, 14, 0}}, {2, {15, 20, 2}}, {3, {23, 32, 4}}};
  std::map<int, std::pair<int, int>> seen;  // value: lowest and highest need drawn
  std::map<int, int> foodsSeen;
  // Both ends of each range must turn up. The big kind has ten possible needs and fat3 has two
  // such tables, giving 120 draws over the 60 seeds.
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    TestWorld t(seed);
    ASSERT_TRUE(t.load("fat3"));
    // The draws happen in the tables' start(), so a step has to pass before they are read.
    t.step();
    for (fatTable* table : t.findComponents<fatTable>()) {
      const Range& r = kinds.at(table->value);
      int need = static_cast<int>(table->needed);
      // needed is a float but has to hold a whole number, since it is counted down by ones and
      // shown as text.
      EXPECT_EQ(static_cast<float>(need), table->needed);
      EXPECT_GE(need, r.lo);
      EXPECT_LE(need, r.hi);
      EXPECT_TRUE(table->foodIndex == r.firstFood || table->foodIndex == r.firstFood + 1);
      // Exactly one of the six foods is visible, the drawn one.
      for (size_t i = 0; i < table->foods.size(); ++i)
        EXPECT_EQ(table->foods[i]->activeSelf(), static_cast<int>(i) == table->foodIndex);
      EXPECT_EQ(table->food.get(), table->foods[static_cast<size_t>(table->foodIndex)].get());
      EXPECT_EQ(table->food->get<fatFood>()->value, table->value);
      EXPECT_EQ(table->text->text, std::to_string(need));
      auto [it, fresh] = seen.try_emplace(table->value, need, need);
      it->second = {std::min(it->second.first, need), std::max(it->second.second, need)};
      foodsSeen[table->foodIndex]++;
    }
  }
  for (auto [value, r] : kinds) {
    EXPECT_EQ(seen[value].first, r.lo) << "kind " << value;
    EXPECT_EQ(seen[value].second, r.hi) << "kind " << value;
  }
  EXPECT_EQ(foodsSeen.size(), 6u);
}

TEST_F(FatTest, ATableSinksAStepAHitAndItsLastHitLeavesItAsDeepAsEveryOther) {
  open("fat", 1);
  // Where each table will stand after its last hit: the same for all, whatever their needs.
  std::vector<float> ends;
  // Placed at 3.69 with a full drop of 3.04, a table ends at 0.65 for any need.
  for (fatTable* table : tables()) ends.push_back(table->transform().position().y - table->needed * kSink);
  for (float end : ends) EXPECT_NEAR(end, ends.front(), 1e-4f);
  for (fatTable* table : tables()) EXPECT_EQ(table->firstDecrease, table->needed * kSink);

  fatTable& target = table(1);
  Ref<GameObject> object = &target.gameObject();
  Ref<GameObject> food = target.food;
  vec3 scale = target.transform().localScale();
  int need = static_cast<int>(target.needed);
  // Stops with one hit left, so the table still exists for the checks that follow the loop.
  for (int left = need - 1; left >= 1; --left) {
    float y = target.transform().position().y;
    shoot(target);
    ASSERT_TRUE(t().stepUntil([&] { return target.needed == static_cast<float>(left); }, 1));
    EXPECT_NEAR(target.transform().position().y, y - kSink, 1e-5f);
    EXPECT_NEAR(target.transform().localScale().x, scale.x + 0.04f, 1e-5f);  // the bump of the hit
    // Outlasts the 0.1 s bump, so the scale is back before the next hit.
    t().seconds(0.15f);
    EXPECT_NEAR(target.transform().localScale().y, scale.y, 1e-5f);
    EXPECT_EQ(target.text->text, std::to_string(left));
  }
  EXPECT_NEAR(target.transform().position().y, ends.front() + kSink, 1e-4f);
  EXPECT_FALSE(food->get<fatFood>()->canFly);
  shoot(target);
  ASSERT_TRUE(t().stepUntil([&] { return !object; }, 1));
  EXPECT_TRUE(food->get<fatFood>()->canFly);
  EXPECT_TRUE(food->activeInHierarchy());
  EXPECT_FALSE(shown("failButton"));
}

TEST_F(FatTest, TouchingATableLoses) {
  open("fat", 1);
  touch(tables().front()->gameObject());
  EXPECT_TRUE(shown("failButton"));
  EXPECT_FALSE(shown("winButton"));
  EXPECT_EQ(Time::timeScale(), 0);
}

TEST_F(FatTest, NextFollowsTheFatRotation) {
  // Levels 1 and 2 take the fixed scenes with no draw. From 3 on the drawn number is an index into
  // the pool, so 2 gives fat3; 0 and -4 draw in the same way.
  expectNextScenes(
      "fat3",
      {{1, {}, "fat2"}, {2, {}, "fat3"}, {3, {0}, "fat"}, {7, {2}, "fat3"}, {0, {1}, "fat2"}, {-4, {0}, "fat"}});
}

TEST_F(FatTest, PlayThroughEachTrackAlongItsRouteWinsAndTheMiddleOfTheTrackLoses) {
  struct Case {
    const char* scene;
    std::vector<Leg> route;
    bool won;
  };
  // A leg is a z and the x to hold until it is reached. In the losing case the runner stays at x =
  // 0, where its box reaches 0.45 to each side and so overlaps tables that begin 0.35 from the
  // middle.
  const Case cases[] = {
      {"fat", {{kEnd, -kLane}}, true},
      {"fat2", {{19, kLane}, {52, -kLane}, {kEnd, kLane}}, true},
      {"fat3", {{8, -kLane}, {14, kLane}, {20, -kLane}, {37, kLane}, {kEnd, -kLane}}, true},
      {"fat", {{kEnd, 0}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    open(c.scene, 1);
    player->begin();
    ASSERT_TRUE(runRoute(c.route, 50));
    EXPECT_EQ(shown("winButton"), c.won);
    EXPECT_EQ(shown("failButton"), !c.won);
    if (c.won) {
      // Shows that the win came with food eaten, not by slipping past the tables.
      EXPECT_GT(weight1(), 0);
    }
  }
}

}  // namespace
