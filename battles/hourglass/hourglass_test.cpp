#include "battles/hourglass/hourglass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

constexpr int kHourSpawners = 12;

// The real scenes, opened with the spawners' first colours (in build order) and then the
// rivals' wanted counts (red, orange) scripted.
class HourTest : public ::testing::Test {
 protected:
  void open(const char* scene, std::vector<int> draws = {}, int level = 1) {
    Prefs::setInt("level", level);
    Random::scriptInts(std::move(draws));
    ASSERT_TRUE(t.load(scene));
    t.step();
    Random::clearScript();
    player = t.findComponent<playerHour>();
    ASSERT_NE(player, nullptr);
    for (hourOpponent* r : t.findComponents<hourOpponent>()) (r->color == 1 ? red : orange) = r;
    ASSERT_TRUE(red && orange);
  }
  // Every spawner of "hour" opening in one colour (0 green, 1 red, 2 orange), then the wanted counts.
  void openHour(int colour, int redWants, int orangeWants) {
    std::vector<int> draws(kHourSpawners, colour);
    draws.push_back(redWants);
    draws.push_back(orangeWants);
    open("hour", draws);
  }
  void start() { ASSERT_TRUE(t.click(*player->beginButton)); }
  hourHourPlayer& ownGlass() { return *player->hour->get<hourHourPlayer>(); }
  static hourHour& glassOf(hourOpponent* r) { return *r->hour->get<hourHour>(); }
  std::vector<eggSpawn*> spawners() { return t.findComponents<eggSpawn>(); }
  static bool shown(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }
  static int stackShown(const std::vector<Ref<GameObject>>& stack) {
    int n = 0;
    for (const auto& s : stack) n += s->activeSelf();
    return n;
  }
  int playerStack() {
    const playerHour& p = *player;
    return stackShown({p.s1, p.s2, p.s3, p.s4, p.s5, p.s6, p.s7, p.s8, p.s9, p.s10});
  }
  // Puts the player there; the contacts follow at the next fixed step.
  void teleport(vec3 at) { player->transform().setPosition(at); }
  GameObject& tagged(const char* tag) { return *findWithTag(tag); }
  static float flat(vec3 a, vec3 b) { return glm::length(vec2(a.x - b.x, a.z - b.z)); }

  TestWorld t;
  playerHour* player = nullptr;
  hourOpponent* red = nullptr;
  hourOpponent* orange = nullptr;
};

TEST_F(HourTest, OpensWaitingAndTheBeginButtonStartsTheRace) {
  open("hour", {}, 3);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(player->level, 3);
  EXPECT_EQ(player->levelText->text, "Level 3");
  EXPECT_FALSE(shown(player->countCanvas));
  vec3 rivalAt = red->transform().position();
  t.seconds(3);  // hourglasses, rivals and spawners all wait
  EXPECT_EQ(ownGlass().count, 25);
  EXPECT_EQ(glassOf(red).count, 25);
  EXPECT_EQ(red->transform().position(), rivalAt);
  EXPECT_FALSE(red->closest);

  start();
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(shown(player->beginButton));
  EXPECT_TRUE(shown(player->countCanvas));
  // The player's hourglass loses a grain every 0.85 s, a rival's every second, from 1 s on.
  t.seconds(1.9f);
  EXPECT_EQ(ownGlass().count, 23);
  EXPECT_EQ(glassOf(red).count, 24);
  EXPECT_EQ(ownGlass().canvasText->text, "23");
  EXPECT_EQ(glassOf(red).timeText->text, "24");
  EXPECT_EQ(t.errors(), 0);
}

TEST_F(HourTest, TheFirstColoursFollowTheSpawnersDraws) {
  open("hour", {0, 1, 2, 2, 1, 0, 0, 0, 0, 0, 0, 0, 4, 6});
  const char* tags[] = {"greenParent", "redParent", "orangeParent", "orangeParent", "redParent", "greenParent"};
  std::vector<eggSpawn*> all = spawners();
  ASSERT_EQ(all.size(), static_cast<size_t>(kHourSpawners));
  for (int i = 0; i < 6; ++i) {
    eggSpawn& s = *all[static_cast<size_t>(i)];
    EXPECT_EQ(s.gameObject().tag(), tags[i]) << "spawner " << i;
    EXPECT_EQ(s.beginGreen->activeSelf(), i == 0 || i == 5);
    EXPECT_EQ(s.beginRed->activeSelf(), i == 1 || i == 4);
    EXPECT_EQ(s.beginOrange->activeSelf(), i == 2 || i == 3);
    EXPECT_EQ(s.player.get(), &player->gameObject());
  }
  EXPECT_EQ(red->eggsToCollect, 4);
  EXPECT_EQ(orange->eggsToCollect, 6);
}

// The re-plan after a pickup counts the load before it: with 3 wanted, the third pickup plans
// the search for a fourth, and only the re-plan after that walks to the drop point.
TEST_F(HourTest, ARivalWithItsLastWantedPickupLooksForOneMoreThenDropsAtItsNextReplan) {
  openHour(1, 3, 3);
  start();
  int most = 0;
  ASSERT_TRUE(t.stepUntil(
      [&] {
        most = std::max(most, red->sandCount);
        return red->sandCount == 3;
      },
      30));
  EXPECT_TRUE(red->isInvoking(&hourOpponent::begin));
  EXPECT_FALSE(red->isInvoking(&hourOpponent::beginArea));

  ASSERT_TRUE(t.stepUntil([&] { return red->isInvoking(&hourOpponent::beginArea); }, 5));
  EXPECT_EQ(red->sandCount, 3);
  t.seconds(0.45f);
  EXPECT_LT(flat(red->agent->destination(), red->area->transform().position()), 0.5f);

  int before = glassOf(red).count;
  ASSERT_TRUE(t.stepUntil(
      [&] {
        most = std::max(most, red->sandCount);
        if (red->sandCount == 0) return true;
        before = glassOf(red).count;
        return false;
      },
      20));
  EXPECT_EQ(most, 3);                         // a fourth pickup is never taken
  EXPECT_GE(glassOf(red).count - before, 2);  // the three, less a grain that may fall in the same frame
  EXPECT_LE(glassOf(red).count - before, 3);
  EXPECT_GE(red->eggsToCollect, 3);
  EXPECT_LE(red->eggsToCollect, 6);
  EXPECT_TRUE(red->isInvoking(&hourOpponent::begin));  // wants more again
  EXPECT_EQ(t.errors(), 0);
}

TEST_F(HourTest, TenPersistingStepsAgainstASpentSpawnerReplan) {
  openHour(0, 3, 3);  // all green: the rivals find nothing to walk to
  start();
  t.seconds(0.5f);
  ASSERT_FALSE(red->closest);
  GameObject& spent = spawners().front()->gameObject();
  spent.setTag("Untagged");
  red->transform().setPosition(spent.transform().position());
  t.seconds(0.5f);
  // From one re-plan to the next, the counter climbs by one per fixed step.
  ASSERT_TRUE(t.stepUntil([&] { return red->waitTime == 0; }, 1));
  int persisted = 0;
  for (int frame = 0; frame < 60; ++frame) {
    t.step();
    int steps = t.world().lastFrame().fixedSteps;
    if (red->waitTime == 0 && persisted > 0) {
      // The re-plan comes in the first frame whose steps bring the count to 10.
      EXPECT_LT(persisted, 10);
      EXPECT_GE(persisted + steps, 10);
      EXPECT_TRUE(red->isInvoking(&hourOpponent::begin));
      return;
    }
    persisted += steps;
    EXPECT_EQ(red->waitTime, static_cast<float>(persisted));
  }
  FAIL() << "no re-plan";
}

// A respawn of the rival's own colour in the spawner it stands in gives it no new contact to
// take from: counting that spawner toward the stuck test sends it on to another pickup.
TEST_F(HourTest, ARivalStandingInASpawnerThatRespawnsItsColourMovesOn) {
  openHour(0, 5, 5);
  start();
  t.seconds(0.5f);
  std::vector<eggSpawn*> all = spawners();
  eggSpawn& here = *all[9];  // the far row, in reach of the red rival
  eggSpawn& there = *all[6];
  here.gameObject().setTag("Untagged");
  red->transform().setPosition(here.transform().position());
  t.seconds(0.3f);
  Random::scriptInts({1});  // red
  here.spawn();
  t.step();
  EXPECT_TRUE(here.gameObject().compareTag("redParent"));
  EXPECT_FALSE(findWithTag("red"));  // the rival hid the new pickup at once
  t.seconds(0.5f);
  Random::scriptInts({1});
  there.spawn();
  Random::clearScript();
  ASSERT_TRUE(t.stepUntil([&] { return red->sandCount == 1; }, 5));
  EXPECT_LT(flat(red->transform().position(), there.transform().position()), 1.2f);
  EXPECT_TRUE(there.gameObject().compareTag("Untagged"));
}

TEST_F(HourTest, RespawnColoursFollowTheRivalsStillRacing) {
  openHour(0, 3, 3);
  eggSpawn& s = *spawners().front();
  struct Case {
    bool orange, red;
    int draw;
    const char* spawnerTag;  // "Untagged" where nothing is spawned
    const char* pickupTag;
  };
  const Case cases[] = {
      {true, true, 0, "greenParent", "green"},    {true, true, 1, "redParent", "red"},
      {true, true, 2, "orangeParent", "orange"},  {true, false, 0, "greenParent", "green"},
      {true, false, 1, "orangeParent", "orange"}, {false, true, 0, "greenParent", "green"},
      {false, true, 1, "redParent", "red"},       {false, false, 1, "Untagged", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.orange << c.red << " draw " << c.draw);
    player->orange = c.orange;
    player->red = c.red;
    s.gameObject().setTag("Untagged");
    int children = s.transform().childCount();
    Random::scriptInts({c.draw});
    s.spawn();
    Random::clearScript();
    EXPECT_EQ(s.gameObject().tag(), c.spawnerTag);
    if (!c.pickupTag) {
      EXPECT_EQ(s.transform().childCount(), children);
      continue;
    }
    ASSERT_EQ(s.transform().childCount(), children + 1);
    GameObject& pickup = s.transform().child(children).gameObject();
    EXPECT_EQ(pickup.tag(), c.pickupTag);
    EXPECT_EQ(pickup.transform().position(), s.transform().position());
    EXPECT_EQ(pickup.transform().rotation(), kIdentity);
  }

  // With only the red rival left, green and red come up alike and orange never.
  player->orange = false;
  player->red = true;
  int greens = 0, reds = 0;
  for (int i = 0; i < 400; ++i) {
    s.spawn();
    greens += s.gameObject().compareTag("greenParent");
    reds += s.gameObject().compareTag("redParent");
  }
  EXPECT_EQ(greens + reds, 400);
  EXPECT_GT(greens, 150);
  EXPECT_GT(reds, 150);
  EXPECT_EQ(t.errors(), 0);
}

TEST(EggSpawn, ARespawnInASceneWithoutTheRacesPlayerGivesNothing) {
  TestWorld t;
  Random::scriptInts({0});
  Template egg{"egg", [](GameObject& root) { root.setTag("green"); }};
  eggSpawn* spawner = nullptr;
  t.build([&](World& w) {
    GameObject& o = w.create("spawner").setTag("good");
    spawner = &o.add<eggSpawn>();
    spawner->eggGreen = spawner->eggRed = spawner->eggOrange = egg;
    w.create("Player").setTag("Player");  // another game's player
  });
  t.step();
  Random::scriptReals({3});
  spawner->trigger();
  t.seconds(2.9f);
  EXPECT_TRUE(spawner->isInvoking(&eggSpawn::spawn));
  t.seconds(0.2f);
  EXPECT_FALSE(spawner->isInvoking(&eggSpawn::spawn));
  EXPECT_EQ(spawner->transform().childCount(), 0);
  EXPECT_EQ(spawner->gameObject().tag(), "good");
  EXPECT_EQ(t.errors(), 0);
}

TEST_F(HourTest, EveryEntryIntoAGreenSpawnerGivesOnePickupAndARespawnUpToTen) {
  openHour(0, 3, 3);
  start();
  eggSpawn& s = *spawners().front();
  vec3 at = s.transform().position();
  int children = s.transform().childCount();
  Random::scriptReals(std::vector<float>(12, 4.0f));  // every respawn 4 s after its entry
  for (int entry = 1; entry <= 11; ++entry) {
    teleport(at + vec3(0, 0, -2));
    t.step(2);
    teleport(at);
    t.step(2);
    EXPECT_EQ(player->sandCount, std::min(entry, 10));
    if (entry == 1) {
      EXPECT_FALSE(shown(s.beginGreen));
    }
  }
  EXPECT_EQ(playerStack(), 10);
  EXPECT_EQ(s.gameObject().tag(), "greenParent");  // the player leaves the tag as it is
  teleport(at + vec3(0, 0, -2));
  t.seconds(4.1f);
  Random::clearScript();
  EXPECT_EQ(s.transform().childCount(), children + 10);  // the eleventh entry scheduled none
}

TEST_F(HourTest, ADropOfSevenOntoThreeGivesTen) {
  openHour(0, 3, 3);
  start();
  ASSERT_TRUE(t.stepUntil([&] { return ownGlass().count == 24; }, 2));  // a grain just fell
  ownGlass().count = 3;
  player->sandCount = 7;
  player->checkSand();
  EXPECT_EQ(playerStack(), 7);
  teleport(tagged("ourZonePoint").transform().position());
  t.step(3);
  EXPECT_EQ(ownGlass().count, 10);
  EXPECT_EQ(ownGlass().canvasText->text, "10");
  EXPECT_EQ(ownGlass().timeText->text, "10");
  EXPECT_EQ(player->sandCount, 0);
  EXPECT_EQ(playerStack(), 0);
}

TEST_F(HourTest, ARivalDropsIntoItsOwnHourglassAtEitherZone) {
  openHour(0, 3, 3);
  start();
  ASSERT_TRUE(t.stepUntil([&] { return glassOf(red).count == 24; }, 2));
  red->sandCount = 4;
  red->transform().setPosition(tagged("orangeZone").transform().position());
  t.step(3);
  EXPECT_EQ(glassOf(red).count, 28);
  EXPECT_EQ(glassOf(orange).count, 24);
  EXPECT_EQ(red->sandCount, 0);
  EXPECT_EQ(red->waitTime, 0);
}

TEST_F(HourTest, ARivalWhoseHourglassRunsOutLeavesAndItsHourglassStaysAtZero) {
  openHour(0, 3, 3);
  start();
  glassOf(red).count = 0;
  t.step();
  EXPECT_TRUE(red->done);
  EXPECT_FALSE(red->gameObject().activeSelf());
  EXPECT_FALSE(player->red);
  EXPECT_TRUE(player->orange);
  EXPECT_FALSE(player->done);
  t.seconds(2);
  EXPECT_EQ(glassOf(red).count, 0);
  EXPECT_EQ(t.errors(), 0);
}

TEST_F(HourTest, TheHourglassRunningOutAsTheLastRivalLeavesIsAFailThatKeepsTheLevel) {
  open("hour", {}, 2);
  start();
  glassOf(orange).count = 0;
  t.step();
  ASSERT_FALSE(player->orange);
  glassOf(red).count = 0;
  ownGlass().count = 0;
  t.step();
  EXPECT_FALSE(player->red);
  EXPECT_TRUE(player->done);
  EXPECT_TRUE(shown(player->loseButton));
  EXPECT_FALSE(shown(player->winButton));
  EXPECT_FALSE(shown(player->winPar));
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(Prefs::getInt("level", 1), 2);
}

TEST_F(HourTest, LosesWhenItsHourglassRunsOutOrItTouchesAnObstacle) {
  for (bool obstacle : {false, true}) {
    SCOPED_TRACE(obstacle ? "obstacle" : "hourglass");
    open("hour");
    start();
    float began = static_cast<float>(t.world().time());
    if (obstacle) {
      vec3 to = tagged("obstacle").transform().position() - player->transform().position();
      t.holdJoystick(glm::normalize(vec2(to.x, to.z)));
    }
    ASSERT_TRUE(t.stepUntil([&] { return player->done; }, 30));
    t.releaseJoystick();
    float lasted = static_cast<float>(t.world().time()) - began;
    if (obstacle) {
      EXPECT_LT(lasted, 2);
      EXPECT_GT(ownGlass().count, 0);
    } else {
      EXPECT_NEAR(lasted, 1 + 24 * 0.85f, 0.1f);
    }
    EXPECT_TRUE(shown(player->loseButton));
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(Prefs::getInt("level", 1), 1);
    t.followSceneLoads(false);
    ASSERT_TRUE(t.click(player->loseButton->transform().find("button")->gameObject()));
    EXPECT_EQ(t.requestedScene(), "hour");
    t.followSceneLoads(true);
  }
}

TEST(Hour, NextFollowsTheLevelReadAtCreation) {
  struct Case {
    int level;
    int draw;  // the random integer, -1 for none
    const char* scene;
  };
  const Case cases[] = {{1, -1, "hour2"}, {2, -1, "hour"}, {3, 0, "hour"}, {7, 1, "hour2"}, {0, -1, ""}};
  for (const Case& c : cases) {
    TestWorld t;
    t.followSceneLoads(false);
    Prefs::setInt("level", c.level);
    ASSERT_TRUE(t.load("hour2"));
    t.step();
    auto* player = t.findComponent<playerHour>();
    Prefs::setInt("level", c.level + 4);
    if (c.draw >= 0) Random::scriptInts({c.draw});
    player->next();
    t.step();
    EXPECT_EQ(t.requestedScene(), c.scene) << "level " << c.level;
  }
}

// The player walks to the nearest green spawner, steps out and back in for each pickup, and
// takes its load to its pad when it is full or its hourglass runs low; it keeps clear of the
// obstacles. The rivals collect on their own until their hourglasses run out.
class Bot {
 public:
  explicit Bot(playerHour& p) : player_(p) {}
  vec2 steer() {
    vec3 at = player_.transform().position();
    if (player_.sandCount != carried_) {
      if (player_.sandCount > carried_) leaving_ = 14;
      carried_ = player_.sandCount;
    }
    int glass = player_.hour->get<hourHourPlayer>()->count;
    vec3 goal;
    if (player_.sandCount >= 10 || (player_.sandCount > 0 && glass <= 6)) {
      goal = findWithTag("ourZonePoint")->transform().position();
    } else if (GameObject* spawner = nearestGreen(at)) {
      goal = spawner->transform().position();
      if (leaving_ > 0) {
        --leaving_;
        goal = at + (at - goal) + vec3(0, 0, -0.01f);
      }
    } else {
      return {0, 0};
    }
    vec2 from(at.x, at.z);
    vec2 to = detour(from, {goal.x, goal.z});
    vec2 dir = to - from;
    float len = glm::length(dir);
    return len > 0.05f ? dir / len : vec2(0);
  }

 private:
  // Round the first obstacle that lies across the way: past its side nearer the way.
  static vec2 detour(vec2 from, vec2 to) {
    vec2 way = to - from;
    float length = glm::length(way);
    if (length < 1e-3f) return to;
    vec2 dir = way / length;
    vec2 side(-dir.y, dir.x);
    float nearest = length;
    vec2 waypoint = to;
    for (GameObject* o : findAllWithTag("obstacle")) {
      vec3 c3 = o->transform().position();
      vec2 c(c3.x, c3.z);
      vec3 size = o->get<BoxCollider>()->size;
      float clearance = 0.5f * std::max(size.x, size.z) + 1.0f;
      float along = glm::dot(c - from, dir);
      float across = glm::dot(c - from, side);
      if (along <= 0 || along >= length + clearance || std::fabs(across) >= clearance || along >= nearest) continue;
      nearest = along;
      waypoint = c - side * (across > 0 ? 1.0f : -1.0f) * (clearance + 0.4f);
    }
    return waypoint;
  }
  static GameObject* nearestGreen(vec3 at) {
    GameObject* best = nullptr;
    float bestD = 0;
    for (GameObject* s : findAllWithTag("greenParent")) {
      float d = glm::distance(s->transform().position(), at);
      if (!best || d < bestD) {
        best = s;
        bestD = d;
      }
    }
    return best;
  }
  playerHour& player_;
  int carried_ = 0;
  int leaving_ = 0;
};

TEST_F(HourTest, APlayThroughWinsHourAndNextOpensHour2) {
  open("hour");
  start();
  Bot bot(*player);
  int drops = 0;
  int lastGlass = ownGlass().count;
  ASSERT_TRUE(t.stepUntil(
      [&] {
        if (player->done) return true;
        if (ownGlass().count > lastGlass) ++drops;
        lastGlass = ownGlass().count;
        t.holdJoystick(bot.steer());
        return false;
      },
      240));
  t.releaseJoystick();
  EXPECT_GE(drops, 1);
  EXPECT_TRUE(red->done && orange->done);
  EXPECT_TRUE(shown(player->winButton));
  EXPECT_TRUE(shown(player->winPar));
  EXPECT_FALSE(shown(player->loseButton));
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(Prefs::getInt("level", 1), 2);
  EXPECT_EQ(t.errors(), 0);

  ASSERT_TRUE(t.click(player->winButton->transform().find("button")->gameObject()));
  t.step();
  EXPECT_EQ(t.activeScene(), "hour2");
  EXPECT_EQ(Time::timeScale(), 0);  // waiting for its begin button
}

}  // namespace
