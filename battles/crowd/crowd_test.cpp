#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>
#include <vector>

#include "battles/crowd/minion.h"
#include "battles/crowd/minion_templates.h"
#include "battles/multiply/multiply.h"
#include "platform/nav/nav_mesh.h"
#include "platform/physics/collider.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

// The positions of every unit of a side as the frame callbacks see them: after the fixed steps
// (where copies are made) and before the agents move at the end of the frame.
class Census : public Behaviour {
 public:
  std::vector<vec3> ours;
  void update() override {
    ours.clear();
    for (GameObject* o : findAllWithTag("ourMinion")) ours.push_back(o->transform().position());
  }
};

// A flat field with walkable ground and nothing else; units are added by the tests.
class CrowdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.build([](World& w) {
      GameObject& ground = w.create("ground").at({0, -0.5f, 10}).scaled({70, 1, 70});
      ground.add<BoxCollider>();
      ground.add<NavSurface>();
      w.create("census").add<Census>();
    });
  }
  template <class Unit>
  Unit& place(vec3 at) {
    Template tmpl = std::is_same_v<Unit, minionOfOurs> ? crowd::ourMinionTemplate() : crowd::enemyMinionTemplate();
    return *instantiate(tmpl, at, kIdentity).get<Unit>();
  }
  Census& census() { return *t.findComponent<Census>(); }
  std::vector<GameObject*> tagged(const char* tag) { return findAllWithTag(tag); }

  TestWorld t;
};

TEST_F(CrowdTest, PicksTheNearestTargetWithinTheRadiusWhateverTheOrderOfTheSearch) {
  struct Case {
    std::vector<float> distances;  // enemies in build order, each in its own direction
    int nearest;                   // index of the expected pick, -1 for none
  };
  const Case cases[] = {
      {{3, 5, 8}, 0}, {{8, 5, 3}, 2},
      {{5, 3, 8}, 1}, {{23, 21}, 1},  // beyond the radius of 500 (squared) is never picked
      {{23}, -1},                     // even when it is the only target
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.distances));
    SetUp();
    minionOfOurs& unit = place<minionOfOurs>({0, 0, 0});
    std::vector<GameObject*> enemies;
    for (size_t i = 0; i < c.distances.size(); ++i) {
      float a = glm::radians(20.0f + 70.0f * static_cast<float>(i));
      vec3 at(c.distances[i] * std::sin(a), 0, c.distances[i] * std::cos(a));
      enemies.push_back(&place<minionOfEnemy>(at).gameObject());
    }
    t.seconds(0.25f);  // the snapshot after 0.1 s, the pick 0.1 s after that
    ASSERT_EQ(unit.targets.size(), c.distances.size());
    ASSERT_TRUE(unit.agent);
    EXPECT_TRUE(unit.agent->enabled());
    if (c.nearest < 0) {
      EXPECT_FALSE(unit.closest);
      EXPECT_FALSE(unit.agent->hasPath());
      continue;
    }
    float d = c.distances[static_cast<size_t>(c.nearest)];
    EXPECT_EQ(unit.closest.get(), enemies[static_cast<size_t>(c.nearest)]);
    EXPECT_NEAR(unit.distance, d * d, 1e-2f);
    EXPECT_TRUE(unit.agent->hasPath());
  }
  EXPECT_EQ(t.errors(), 0);
}

TEST_F(CrowdTest, OfEquallyNearTargetsTheEarliestCreatedIsPicked) {
  minionOfOurs& unit = place<minionOfOurs>({0, 0, 0});
  place<minionOfEnemy>({0, 0, 9});
  GameObject& first = place<minionOfEnemy>({-6, 0, 0}).gameObject();
  place<minionOfEnemy>({6, 0, 0});
  place<minionOfEnemy>({0, 0, -6});
  t.seconds(0.25f);
  EXPECT_EQ(unit.closest.get(), &first);
  EXPECT_EQ(unit.distance, 36);
}

// The roster's pick against a scan of a copy of every target taken at the snapshot, through a
// battle where units walk, fight, die, are parked, hidden and copied.
TEST_F(CrowdTest, TheRostersPickIsTheNearestOfTheSnapshotsTargets) {
  for (int i = 0; i < 60; ++i) {
    float x = static_cast<float>(i % 10) - 4.5f, z = static_cast<float>(i / 10);
    place<minionOfOurs>({x, 0, -3 - z});
    place<minionOfEnemy>({x, 0, 3 + z});
  }
  crowd::Roster& roster = t.world().service<crowd::Rosters>().of("enemyMinion");
  struct Snapshot {
    uint64_t moment;
    std::vector<Ref<GameObject>> targets;
    std::vector<vec3> from;
    double due;
  };
  std::vector<Snapshot> pending;
  int checked = 0, ties = 0;
  for (int frame = 0; frame < 60 * 12; ++frame) {
    t.step();
    double now = t.world().time();
    if (frame % 7 == 0) {
      Snapshot s{roster.moment(), {}, {}, now + 0.1};
      for (GameObject* o : tagged("enemyMinion")) s.targets.emplace_back(o);
      EXPECT_EQ(roster.onField(), static_cast<int>(s.targets.size()));
      // From each of ours, and from halfway between two targets (equally near to both).
      for (GameObject* o : tagged("ourMinion")) s.from.push_back(o->transform().position());
      for (size_t i = 0; i + 1 < s.targets.size(); i += 5)
        s.from.push_back((s.targets[i]->transform().position() + s.targets[i + 1]->transform().position()) * 0.5f);
      pending.push_back(std::move(s));
    }
    std::erase_if(pending, [&](const Snapshot& s) {
      if (s.due > now) return false;
      for (vec3 from : s.from) {
        GameObject* pick = nullptr;
        float nearest = 0;
        int equal = 0;
        for (const auto& target : s.targets) {
          GameObject* g = target.get();
          if (!g) continue;
          vec3 d = g->transform().position() - from;
          float d2 = glm::dot(d, d);
          if (d2 < 500 && pick && d2 == nearest) ++equal;
          if (d2 < 500 && (!pick || d2 < nearest)) {
            pick = g;
            nearest = d2;
            equal = 0;
          }
        }
        crowd::Roster::Pick got = roster.nearest(from, s.moment, 500);
        EXPECT_EQ(got.target, pick);
        if (pick) {
          EXPECT_EQ(got.distance, nearest);
        }
        ties += equal > 0;
        ++checked;
      }
      return true;
    });
  }
  EXPECT_GT(checked, 1000);
  EXPECT_GT(ties, 0);
  EXPECT_LT(tagged("enemyMinion").size() + tagged("ourMinion").size(), 100u);  // many died and were hidden
  EXPECT_EQ(t.errors(), 0);
}

TEST_F(CrowdTest, ANewSearchIsNotBarredByTheDistanceOfTheLastPick) {
  minionOfOurs& unit = place<minionOfOurs>({0, 0, 0});
  GameObject& near = place<minionOfEnemy>({0, 0, 4}).gameObject();
  GameObject& far = place<minionOfEnemy>({-8, 0, 0}).gameObject();
  t.seconds(0.25f);
  ASSERT_EQ(unit.closest.get(), &near);
  near.setActive(false);
  t.seconds(1);  // the next check, before any contact
  EXPECT_FALSE(unit.collided);
  EXPECT_EQ(unit.closest.get(), &far);
  EXPECT_GT(unit.distance, 16);
}

// Between two picks nothing moves, so they share one grid; a unit hidden or shown between them
// is seen as it was at each pick's moment.
TEST_F(CrowdTest, AComingOrGoingBetweenTwoPicksOfOneGridCountsFromItsMoment) {
  GameObject& near = place<minionOfEnemy>({0, 0, 4}).gameObject();
  GameObject& far = place<minionOfEnemy>({-8, 0, 0}).gameObject();
  t.step();
  crowd::Roster& roster = t.world().service<crowd::Rosters>().of("enemyMinion");
  vec3 from(0, 0, 0);
  uint64_t before = roster.moment();
  EXPECT_EQ(roster.nearest(from, before, 500).target, &near);
  near.setActive(false);
  uint64_t gone = roster.moment();
  EXPECT_EQ(roster.nearest(from, gone, 500).target, &far);
  EXPECT_EQ(roster.nearest(from, before, 500).target, &near);  // on the field then
  near.setActive(true);
  EXPECT_EQ(roster.nearest(from, roster.moment(), 500).target, &near);
  EXPECT_EQ(roster.nearest(from, gone, 500).target, &far);
  EXPECT_EQ(t.errors(), 0);
}

// Those off the field are kept out of the grid, yet a search from before they went still
// finds them where they stand now, also after another member was forgotten.
TEST_F(CrowdTest, SearchesFromBeforeAGoingFindTheGoneWhereTheyStandNow) {
  crowd::Roster roster(t.world());
  auto unit = [&](float z) -> GameObject& {
    GameObject& o = t.world().create("unit").at({0, 0, z});
    roster.joined(o);
    return o;
  };
  GameObject& a = unit(2);
  GameObject& b = unit(5);
  GameObject& c = unit(9);
  auto pick = [&](uint64_t moment) { return roster.nearest({0, 0, 0}, moment, 500).target; };
  uint64_t allOn = roster.moment();
  EXPECT_EQ(pick(allOn), &a);
  roster.left(a);
  uint64_t aGone = roster.moment();
  a.transform().setPosition({0, 0, 1});  // a fresh grid, without it
  EXPECT_EQ(pick(allOn), &a);
  EXPECT_EQ(roster.nearest({0, 0, 0}, allOn, 500).distance, 1);
  EXPECT_EQ(pick(aGone), &b);
  roster.left(c);
  roster.forget(b);  // the last member, c, takes its place
  EXPECT_EQ(pick(aGone), &c);
  EXPECT_EQ(pick(roster.moment()), nullptr);
  roster.joined(a);
  EXPECT_EQ(pick(roster.moment()), &a);
  EXPECT_EQ(pick(aGone), &c);
}

// A block of units, four to a cell, that spreads out to one unit a cell and farther, and
// gathers again.
TEST_F(CrowdTest, TheRostersPickStaysTheNearestAsItsUnitsSpreadOut) {
  crowd::Roster roster(t.world());
  std::vector<GameObject*> units;
  for (int i = 0; i < 64; ++i) {
    units.push_back(&t.world().create("unit"));
    roster.joined(*units.back());
  }
  const float spreads[] = {0.5f, 2.5f, 9, 0.5f};  // metres between neighbours
  for (float spread : spreads) {
    SCOPED_TRACE(spread);
    for (size_t i = 0; i < units.size(); ++i)
      units[i]->transform().setPosition({static_cast<float>(i % 8) * spread, 0, static_cast<float>(i / 8) * spread});
    for (vec3 from : {vec3(0.3f, 0, 0.2f), vec3(7.1f, 0, -3), vec3(40, 0, 33), vec3(-20, 0, 70)}) {
      GameObject* nearest = nullptr;
      float best = 0;
      for (GameObject* u : units) {
        vec3 d = u->transform().position() - from;
        if (float d2 = glm::dot(d, d); d2 < 5000 && (!nearest || d2 < best)) {
          nearest = u;
          best = d2;
        }
      }
      EXPECT_EQ(roster.nearest(from, roster.moment(), 5000).target, nearest);
    }
  }
}

TEST_F(CrowdTest, TouchingUnitsDrainEachOtherAtTheirOwnRatesInEveryFixedStep) {
  // Ours touches two enemies: it loses both enemies' damage per step, each of them ours'.
  minionOfOurs& ours = place<minionOfOurs>({0, 0, 0});
  minionOfEnemy& left = place<minionOfEnemy>({-0.5f, 0, 0.2f});
  minionOfEnemy& right = place<minionOfEnemy>({0.5f, 0, 0.2f});
  t.step(5);
  ASSERT_TRUE(ours.collided);
  ASSERT_TRUE(left.collided && right.collided);
  EXPECT_FALSE(ours.agent->enabled());
  EXPECT_EQ(ours.agent->velocity(), vec3(0));
  int steps = 0;
  for (int frame = 0; frame < 60; ++frame) {
    float o = ours.hp, l = left.hp, r = right.hp;
    t.step();
    auto n = static_cast<float>(t.world().lastFrame().fixedSteps);
    steps += t.world().lastFrame().fixedSteps;
    EXPECT_GE(o - ours.hp, 2 * 0.35f * n - 1e-4f);
    EXPECT_LE(o - ours.hp, 2 * 0.45f * n + 1e-4f);
    for (float lost : {l - left.hp, r - right.hp}) {
      EXPECT_GE(lost, 0.25f * n - 1e-4f);
      EXPECT_LE(lost, 0.4f * n + 1e-4f);
    }
  }
  EXPECT_GE(steps, 45);
  EXPECT_TRUE(ours.collided);
}

TEST_F(CrowdTest, ADeadUnitIsParkedStillFoundForAQuarterSecondThenHidden) {
  minionOfOurs& ours = place<minionOfOurs>({0, 0, 0});
  minionOfEnemy& enemy = place<minionOfEnemy>({0.5f, 0, 0});
  place<minionOfEnemy>({0, 0, -24});  // beyond the radius; keeps the survivor's checks searching
  t.seconds(0.25f);
  ASSERT_EQ(ours.closest.get(), &enemy.gameObject());
  ASSERT_TRUE(enemy.collided);
  enemy.hp = 0.2f;  // the next drain is its last
  ASSERT_TRUE(t.stepUntil([&] { return enemy.dead; }, 1));
  double died = t.world().time();
  EXPECT_EQ(enemy.transform().position(), vec3(500, -500, 500));
  EXPECT_NE(t.findAny("enemyMinion death"), nullptr);
  auto found = tagged("enemyMinion");
  EXPECT_NE(std::find(found.begin(), found.end(), &enemy.gameObject()), found.end());

  ASSERT_TRUE(t.stepUntil([&] { return !enemy.gameObject().activeSelf(); }, 1));
  EXPECT_NEAR(t.world().time() - died, 0.25, 1.0 / 60 + 1e-4);
  EXPECT_EQ(tagged("enemyMinion").size(), 1u);
  EXPECT_EQ(enemy.transform().position(), vec3(500, -500, 500));
  EXPECT_FALSE(ours.collided);

  // The parked unit lies beyond every radius: the survivor keeps its pick and walks toward
  // where the navigation mesh comes nearest to the parking.
  t.seconds(1.2f);
  EXPECT_EQ(ours.closest.get(), &enemy.gameObject());
  std::optional<vec3> corner = t.world().service<NavMeshWorld>().nearestPoint({500, -500, 500});
  ASSERT_TRUE(corner);
  EXPECT_NEAR(glm::distance(ours.agent->destination(), *corner), 0, 1e-3f);
  EXPECT_TRUE(ours.agent->hasPath());
  EXPECT_FALSE(ours.dead);
  EXPECT_EQ(t.errors(), 0);
}

TEST_F(CrowdTest, ABallGivesNMinusOneCopiesAtTheListedOffsetsAndAlwaysDisappears) {
  struct Case {
    int multiply;
    std::vector<vec2> copies;  // (x, z) from the unit, in the order they are made
  };
  const Case cases[] = {
      {4, {{0, 0.25f}, {0, -0.25f}, {0.25f, 0}}},
      {6, {{0, 0.25f}, {0, -0.25f}, {0.25f, 0}, {-0.25f, 0}, {0.25f, 0.25f}}},
      {2, {{0, 0.25f}}},
      {1, {}},
      {7, {}},
      {0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.multiply);
    SetUp();
    minionOfOurs& unit = place<minionOfOurs>({1, 0, 2});
    GameObject& ball = t.world().create("ball").setTag("blue").at({-20, 0.6f, 0});
    ball.add<SphereCollider>(0.35f).isTrigger = true;
    multiplyBall& b = ball.add<multiplyBall>();
    t.step();  // the ball's creation draws a multiplier; the case sets its own
    b.multiply = c.multiply;
    vec3 here = unit.transform().position();
    ball.transform().setPosition(here + vec3(0, 0.6f, 0));
    ASSERT_TRUE(t.stepUntil([&] { return !ball.activeSelf(); }, 0.1f));  // the census is of that frame
    const std::vector<vec3>& ours = census().ours;
    ASSERT_EQ(ours.size(), c.copies.size() + 1);
    for (size_t i = 0; i < c.copies.size(); ++i) {
      vec3 offset = ours[i + 1] - here;
      EXPECT_NEAR(offset.x, c.copies[i].x, 1e-3f);
      EXPECT_NEAR(offset.z, c.copies[i].y, 1e-3f);
      EXPECT_NEAR(offset.y, 0, 0.05f);
    }
    t.step(10);
    EXPECT_EQ(t.findComponents<minionOfOurs>().size(), c.copies.size() + 1);
  }
}

TEST_F(CrowdTest, ABallServesOnlyTheFirstUnitThatTouchesIt) {
  place<minionOfOurs>({0, 0, 0});
  place<minionOfEnemy>({0.3f, 0, 0});
  GameObject& ball = t.world().create("ball").setTag("blue").at({-20, 0.6f, 0});
  ball.add<SphereCollider>(0.35f).isTrigger = true;
  multiplyBall& b = ball.add<multiplyBall>();
  t.step();
  b.multiply = 5;
  ball.transform().setPosition({0.15f, 0.6f, 0});
  t.step(3);
  size_t ours = t.findComponents<minionOfOurs>().size(), enemies = t.findComponents<minionOfEnemy>().size();
  EXPECT_EQ(ours + enemies, 2u + 4u);
  EXPECT_TRUE(ours == 1 || enemies == 1);
}

TEST_F(CrowdTest, TheMinionSpawnerReleasesItsWholeCountOnePerSecond) {
  GameObject& o = t.world().create("spawner").at({3, 0, 0});
  minionEnemySpawner& spawner = o.add<minionEnemySpawner>();
  spawner.count = 9;
  spawner.minion = crowd::ourMinionTemplate();
  std::vector<double> releases;
  for (int frame = 0; frame < 12 * 60; ++frame) {
    t.step();
    auto units = t.findComponents<minionOfOurs>();
    if (units.size() == releases.size()) continue;
    ASSERT_EQ(units.size(), releases.size() + 1);
    releases.push_back(t.world().time());
    vec3 at = units.back()->transform().position();
    EXPECT_NEAR(at.x, 3, 0.05f);
    EXPECT_TRUE(std::fabs(at.z - 22.5f) < 0.05f || std::fabs(at.z - 21) < 0.05f || std::fabs(at.z - 19.5f) < 0.05f)
        << at.z;
  }
  ASSERT_EQ(releases.size(), 9u);
  EXPECT_EQ(spawner.count, 0);
  EXPECT_NEAR(releases.front(), 1, 1.0 / 60 + 1e-4);
  for (size_t i = 1; i < releases.size(); ++i) EXPECT_NEAR(releases[i] - releases[i - 1], 1, 1.0 / 60 + 1e-4);
}

}  // namespace
