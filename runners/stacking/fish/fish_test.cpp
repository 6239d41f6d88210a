/*
 * Loads the real fish scene into a test world and checks catching, spawning, swimming, the finish
 * and one whole run. The fixture rebuilds the world for each opening, so stored values and
 * scripted random numbers have to be put in before the scene loads. Most cases leave the hook
 * unstarted and drop swimmers or the finish contact onto it, which keeps positions fixed; the last
 * one presses the button and lets it sink.
 */
#include "runners/stacking/fish/fish.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/testing/test_world.h"

using namespace engine;

namespace {

class FishTest : public ::testing::Test {
 protected:
  // Scene loads are only recorded. `reals` are the first random reals the scene draws (the
  // spawners' first delays, one per spawner, at creation).
  void open(std::optional<int> level = std::nullopt, std::vector<float> reals = {}) {
    // `player` points into the old world, so it is cleared before that world goes; a failed load
    // then leaves null and not a stale pointer.
    player = nullptr;
    world.reset();
    world.emplace();
    if (level) world->store().setInt("level", *level);
    world->followSceneLoads(false);
    world->world().random().scriptReals(std::move(reals));
    ASSERT_TRUE(world->load("fish"));
    player = world->findComponent<playerFish>();
    ASSERT_NE(player, nullptr);
    world->step();
  }
  TestWorld& t() { return *world; }
  fishSpawn& spawner() { return *t().findComponent<fishSpawn>(); }
  // A swimmer of the template sent straight onto the hook, stepped until the hook has seen it.
  void catchOne(const Template& swimmer) {
    // The new swimmer starts right on the hook, and the loop stops as soon as the count rises. If
    // no contact comes within five steps it simply returns, and the caller's check on `objCount`
    // or `value` fails.
    int before = player->objCount;
    t().world().instantiate(swimmer, player->transform().position(), kIdentity);
    for (int i = 0; i < 5 && player->objCount == before; ++i) t().step();
  }
  std::vector<fishPuppet*> hung() { return t().findComponents<fishPuppet>(); }
  // Caught and swept swimmers are switched off, not destroyed, so the inactive ones are filtered
  // out here.
  std::vector<fishObjMove*> swimmers() {
    std::vector<fishObjMove*> out;
    for (fishObjMove* m : t().findComponents<fishObjMove>())
      if (m->gameObject().activeInHierarchy()) out.push_back(m);
    return out;
  }
  // Moves the hook straight onto the finish, so a test can set `value` by hand and skip the
  // descent. The extra steps give the contact time to be reported.
  void reachFinish() {
    vec3 at = findWithTag("finish")->transform().position();
    player->transform().setPosition({at.x, 0, at.z});
    t().step(3);
  }

  std::optional<TestWorld> world;
  playerFish* player = nullptr;
};

TEST_F(FishTest, ThirteenCatchesHangDownTheLineAndLaterOnesOnlyCount) {
  open();
  vec3 hook = player->transform().position();
  const Template* kinds[] = {&spawner().fish, &spawner().fish2, &spawner().crab, &spawner().boot};
  // Cycling through four kinds gives fish four times and the others three times: 100 + 45 + 9 + 0
  // = 154.
  for (int i = 0; i < 13; ++i) catchOne(*kinds[i % 4]);
  ASSERT_EQ(player->objCount, 13);
  // Four rounds of 25 + 15 + 3 + 0, and one fish more.
  EXPECT_EQ(player->value, 3 * 43 + 25);
  std::vector<fishPuppet*> line = hung();
  ASSERT_EQ(line.size(), 13u);
  std::vector<float> zs;
  for (fishPuppet* p : line) {
    EXPECT_EQ(p->transform().parent(), &player->transform());
    vec3 at = p->transform().position();
    EXPECT_NEAR(at.x, hook.x, 1e-4f);
    EXPECT_NEAR(at.y, hook.y, 1e-4f);
    zs.push_back(at.z - hook.z);
  }
  // Sorting makes the check independent of the order in which the components are found. The
  // farthest catch comes first, so index 0 expects -2.6 and index 12 expects -0.2.
  std::sort(zs.begin(), zs.end());
  for (int i = 0; i < 13; ++i) EXPECT_NEAR(zs[static_cast<size_t>(i)], -0.2f * static_cast<float>(13 - i), 1e-4f);

  // The fourteenth catch raises the count to 14 and the worth to 179, while the line still holds
  // 13 copies.
  catchOne(spawner().fish);
  EXPECT_EQ(player->objCount, 14);
  EXPECT_EQ(player->value, 3 * 43 + 50);
  EXPECT_EQ(hung().size(), 13u);
  EXPECT_EQ(t().errors(), 0);
}

TEST_F(FishTest, ABootTakesAPlaceOnTheLineAndIsWorthNothing) {
  open();
  catchOne(spawner().boot);
  EXPECT_EQ(player->objCount, 1);
  EXPECT_EQ(player->value, 0);
  ASSERT_EQ(hung().size(), 1u);
  EXPECT_NEAR(hung()[0]->transform().position().z - player->transform().position().z, -0.2f, 1e-4f);
  // The crab adds 3 to the boot's 0, and both caught swimmers must now be inactive.
  catchOne(spawner().crab);
  EXPECT_EQ(player->value, 3);
  for (fishObjMove* m : t().findComponents<fishObjMove>()) EXPECT_FALSE(m->gameObject().activeSelf());
}

// Each case seeds the store before loading, because the hook reads its best and total in `start`
// and later works from those copies.
TEST_F(FishTest, TheFinishShowsAndKeepsTheWorthTotalAndBest) {
  struct Case {
    const char* what;
    std::optional<int> storedBest, storedTotal;
    int worth;
    const char* bestText;
    std::optional<int> bestAfter;  // none: never written
    int totalAfter;
  };
  // In the third case no best is stored, so it reads as 0; a worth of 0 ties with it and the key
  // must stay absent. That is why the key's presence is checked apart from its value.
  const Case cases[] = {
      {"a new best is written", 40, 100, 55, "Highest Worth Record: $55", 55, 155},
      {"a lower worth keeps the best", 40, 100, 25, "Highest Worth Record: $40", 40, 125},
      {"an equal worth does not write it", std::nullopt, 7, 0, "Highest Worth Record: $0", std::nullopt, 7},
      {"worth 0 still writes the total", 10, std::nullopt, 0, "Highest Worth Record: $10", 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world.reset();
    world.emplace();
    if (c.storedBest) world->store().setInt("best", *c.storedBest);
    if (c.storedTotal) world->store().setInt("total", *c.storedTotal);
    world->store().setInt("level", 3);
    world->followSceneLoads(false);
    ASSERT_TRUE(world->load("fish"));
    player = world->findComponent<playerFish>();
    world->step();
    player->value = c.worth;
    reachFinish();
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(player->finishButton->activeInHierarchy());
    EXPECT_TRUE(player->finishPar->activeInHierarchy());
    EXPECT_EQ(player->valueText->text, "Worth: $" + std::to_string(c.worth));
    EXPECT_EQ(player->totalText->text, "Total Worth Till Now: $" + std::to_string(c.totalAfter));
    EXPECT_EQ(player->bestText->text, c.bestText);
    EXPECT_EQ(t().store().hasKey("best"), c.bestAfter.has_value());
    if (c.bestAfter) {
      EXPECT_EQ(t().store().getInt("best"), *c.bestAfter);
    }
    EXPECT_EQ(t().store().getInt("total"), c.totalAfter);
    EXPECT_EQ(t().store().getInt("level"), 4);
    // One more update after the finish shows that the label still says 3 although the store
    // already holds 4.
    t().step();
    EXPECT_EQ(player->levelText->text, "Trial 3");
  }
}

TEST_F(FishTest, SpawnersStartAfterBeginAndPickTheirTemplateByBand) {
  // Every spawner's first delay 0.5 s.
  open(std::nullopt, std::vector<float>(10, 0.5f));
  EXPECT_EQ(spawner().rate, 0.5f);
  // A full second passes, twice the scripted delay, and nothing may appear, since the delay counts
  // from the button press.
  t().seconds(1);
  EXPECT_TRUE(swimmers().empty());
  ASSERT_TRUE(t().click(*player->beginButton));
  t().seconds(0.4f);
  EXPECT_TRUE(swimmers().empty());
  // Now 0.6 s after the press, each of the ten spawners has sent one swimmer. The next delay is at
  // least 0.75 s, so no second one can be out yet.
  t().seconds(0.2f);
  EXPECT_EQ(swimmers().size(), 10u);

  struct Band {
    float r;
    const char* tag;
  };
  // Values on both sides of each limit show that a limit belongs to the band above it: 14.9 is a
  // fish and 15 a `fish2`.
  const Band bands[] = {{0, "fish"},  {14.9f, "fish"}, {15, "fish2"}, {39.9f, "fish2"},
                        {40, "crab"}, {64.9f, "crab"}, {65, "boot"},  {100, "boot"}};
  for (const Band& b : bands) {
    SCOPED_TRACE(b.r);
    open();
    fishSpawn& s = spawner();
    // Two numbers in the order `spawn` draws them: the kind, then the next delay. Calling `spawn`
    // directly works without starting the hook, so exactly one swimmer is out.
    t().world().random().scriptReals({b.r, 1.25f});
    s.spawn();
    EXPECT_EQ(s.rate, 1.25f);
    EXPECT_TRUE(s.isInvoking(&fishSpawn::spawn));
    ASSERT_EQ(swimmers().size(), 1u);
    GameObject& sent = swimmers()[0]->gameObject();
    EXPECT_EQ(sent.tag(), b.tag);
    EXPECT_EQ(sent.transform().position(), s.transform().position() + vec3(5, 0, 0));
  }
}

TEST_F(FishTest, SwimmersCrossAtTheirDrawnSpeedAndLeaveAtTheDestroyer) {
  open();
  fishSpawn& s = spawner();
  // 50 picks the crab, 2 is the spawner's next delay and 0.05 is the speed the crab draws in its
  // own `start`, which is why a step follows before it is read.
  t().world().random().scriptReals({50, 2, 0.05f});
  s.spawn();
  t().step();
  fishObjMove& crab = *swimmers().at(0);
  EXPECT_EQ(crab.moveSpeed, 0.05f);
  float x = crab.transform().position().x;
  t().seconds(1);
  float steps = 1 / Time::fixedDeltaTime();
  // The speed is per fixed step, so the distance is speed times steps in a second. The tolerance
  // of 0.06 allows for one step of 0.05 more or less.
  EXPECT_NEAR(crab.transform().position().x, x - 0.05f * steps, 0.06f);
  EXPECT_TRUE(t().stepUntil([&] { return !crab.gameObject().activeSelf(); }, 10));
  // The destroyer's near face is at -5.5 + 0.5 = -5 and the swimmer reaches 0.45 ahead of its
  // centre, so they touch with the centre near -4.55.
  EXPECT_LT(crab.transform().position().x, -4);
}

TEST_F(FishTest, APlayThroughSinksPastTheSpawnersToTheFinish) {
  open(2);
  ASSERT_TRUE(t().click(*player->beginButton));
  float z = player->transform().position().z;
  t().seconds(1);
  EXPECT_NEAR(player->transform().position().z, z - 7, 0.2f);  // own down axis is world -z
  // The finish is at z -74, which takes about 10.6 s from z 0 at 7 units a second, well inside the
  // limit.
  ASSERT_TRUE(t().stepUntil([&] { return player->finishButton->activeInHierarchy(); }, 20));
  EXPECT_TRUE(findAllWithTag("spawner").empty());  // each one passed is hidden
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(t().store().getInt("level"), 3);
  // The store began without a total, so the total equals this run's worth, whatever the random
  // catches were.
  EXPECT_EQ(t().store().getInt("total"), player->value);
  EXPECT_EQ(player->levelText->text, "Trial 2");
  ASSERT_TRUE(t().click(player->finishButton->transform().find("button")->gameObject()));
  EXPECT_EQ(t().requestedScene(), "fish");
  EXPECT_EQ(t().errors(), 0);
}

}  // namespace
