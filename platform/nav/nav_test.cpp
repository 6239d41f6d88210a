/*
 * Runs navigation end to end on small scenes of boxes: a test builds a scene, gives agents
 * destinations, steps the world and checks where they stand and what they report. Table tests
 * build a new scene for each case, so the agent pointer is filled in again inside the build
 * callback. The fixture holds the test world and gathers log lines above info level, which the bad
 * input test searches. Its teardown also expects the world to have counted no errors, so each test
 * checks that as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_mesh.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

// How far the default build keeps agents from obstacles (the radius, rounded up to cells) and
// from the ground's edges (one cell more, and the grid's alignment).
constexpr float kMargin = 0.6f;
// With 0.2 m cells the 0.5 m radius rounds up to three cells, 0.6 m, and one more makes 0.8 m. The
// 20 m arena is therefore walkable to about 9.2 m from its middle.
constexpr float kEdgeMargin = 0.8f;

float flatDistance(vec3 a, vec3 b) { return glm::length(vec2(a.x - b.x, a.z - b.z)); }

// A walkable box whose top is at `top`.
GameObject& ground(World& w, vec3 top, vec3 size, const std::string& name = "ground") {
  auto& g = w.create(name);
  // The object's position is the box's centre, half a height below the top: top 0 and height 0.2
  // put it at y = -0.1. The surface and the collider keep their unit size and get their extent
  // from the object's scale.
  g.at(top - vec3(0, size.y * 0.5f, 0)).scaled(size);
  g.add<NavSurface>();
  g.add<BoxCollider>();
  return g;
}

GameObject& wall(World& w, vec3 centre, vec3 size) {
  auto& o = w.create("wall");
  o.at(centre).scaled(size);
  o.add<BoxCollider>();
  return o;
}

NavMeshAgent& agent(World& w, const std::string& name, vec3 at) {
  auto& o = w.create(name);
  o.at(at);
  return o.add<NavMeshAgent>();
}

class Nav : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setSink([this](LogLevel level, std::string_view line) {
      if (level != LogLevel::info) lines.emplace_back(line);
    });
  }
  void TearDown() override {
    // The sink captures this fixture, so it has to be taken out before the fixture goes away.
    Log::setSink({});
    EXPECT_EQ(t.errors(), 0);
  }
  bool logged(const std::string& part) const {
    for (auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  // A 20 x 20 arena around the origin, ground top at y = 0.
  void arena(const std::function<void(World&)>& more = {}) {
    t.build([&](World& w) {
      ground(w, vec3(0), vec3(20, 0.2f, 20));
      if (more) more(w);
    });
  }
  bool arrives(NavMeshAgent& a, float seconds = 20) {
    // True means only that the path ended in time, not that it ended at the right place; callers
    // check the position themselves.
    return t.stepUntil([&] { return !a.hasPath(); }, seconds);
  }
  NavMeshWorld& nav() { return t.world().service<NavMeshWorld>(); }

  TestWorld t;
  std::vector<std::string> lines;
};

TEST_F(Nav, WalksToItsDestinationAndStopsWithinTheStoppingDistance) {
  struct Case {
    const char* name;
    float stopping;
    bool wallBetween;
  };
  const Case cases[] = {{"open ground", 0, false}, {"stopping distance", 2.5f, false}, {"around a wall", 0.5f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMeshAgent* a = nullptr;
    arena([&](World& w) {
      // The wall covers z from -6 to 6 on ground that reaches 10, so there is a way round at both
      // ends, between about 6.6 and 9.2.
      if (c.wallBetween) wall(w, vec3(0, 1, 0), vec3(1, 2, 12));
      a = &agent(w, "walker", vec3(-6, 0, 0));
      a->setStoppingDistance(c.stopping);
    });
    const vec3 target(6, 0, 0);
    ASSERT_TRUE(a->setDestination(target));
    EXPECT_TRUE(a->hasPath());
    bool crossedWall = false;
    ASSERT_TRUE(t.stepUntil(
        [&] {
          vec3 p = a->transform().position();
          // Half the wall's thickness plus 0.3 m. The carved mesh keeps the agent's centre about
          // 0.5 + 0.6 = 1.1 m from the wall's middle, so coming within 0.8 m means it cut through.
          if (c.wallBetween && std::fabs(p.x) < 0.5f + 0.3f && std::fabs(p.z) < 6) crossedWall = true;
          return !a->hasPath();
        },
        20));
    vec3 p = a->transform().position();
    // The slack of 0.06 m is about one frame's walk at the default 3.5 m/s and 60 frames a second.
    EXPECT_LE(flatDistance(p, target), c.stopping + 0.06f);
    EXPECT_NEAR(p.y, 0, 0.15f);
    EXPECT_LE(a->remainingDistance(), c.stopping + 0.06f);
    EXPECT_EQ(a->velocity(), vec3(0));
    EXPECT_EQ(crossedWall, false) << "walked through the wall";
    EXPECT_GT(a->transform().forward().x, 0.3f) << "faces where it walked";
    // Half a second more must not move it at all; the comparison is exact, so even a slow drift
    // fails.
    t.step(30);
    EXPECT_EQ(a->transform().position(), p);
  }
}

TEST_F(Nav, DestinationOffTheMeshGoesToTheNearestReachablePoint) {
  struct Case {
    const char* name;
    vec3 target;
    vec3 expected;
    bool island;
  };
  const float edge = 10 - kEdgeMargin;
  const Case cases[] = {
      {"beyond the edge", vec3(40, 0, 1), vec3(edge, 0, 1), false},
      {"far below the ground", vec3(3, -50, -2), vec3(3, 0, -2), false},
      {"parked far away", vec3(500, -500, 500), vec3(edge, 0, edge), false},
      {"on an island it cannot reach", vec3(16, 0, 0.5f), vec3(edge, 0, 0.5f), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMeshAgent* a = nullptr;
    arena([&](World& w) {
      // The island spans x from 14 to 18 while the arena ends at 10. The target is therefore on
      // the mesh but cut off by a 4 m gap, unlike the other cases, where the target itself is off
      // the mesh.
      if (c.island) ground(w, vec3(16, 0, 0), vec3(4, 0.2f, 4), "island");
      a = &agent(w, "walker", vec3(0, 0, 0));
    });
    ASSERT_TRUE(a->setDestination(c.target));
    ASSERT_TRUE(arrives(*a));
    vec3 p = a->transform().position();
    EXPECT_NEAR(p.x, c.expected.x, 0.2f);
    EXPECT_NEAR(p.y, c.expected.y, 0.15f);
    // A path that cannot reach its goal ends somewhere along the closest stretch of edge.
    EXPECT_NEAR(p.z, c.expected.z, c.island ? 2.0f : 0.2f);
    EXPECT_EQ(a->velocity(), vec3(0));
  }
}

TEST_F(Nav, SwitchedOffItStandsAndSwitchedOnItStartsWhereItsObjectIs) {
  enum class Off { disabled, hidden };
  for (Off how : {Off::disabled, Off::hidden}) {
    SCOPED_TRACE(how == Off::disabled ? "disabled" : "hidden");
    NavMeshAgent* a = nullptr;
    arena([&](World& w) { a = &agent(w, "walker", vec3(-8, 0, 0)); });
    auto setOn = [&](bool on) {
      if (how == Off::disabled)
        a->setEnabled(on);
      else
        a->gameObject().setActive(on);
    };
    ASSERT_TRUE(a->setDestination(vec3(8, 0, 0)));
    t.seconds(1);
    // Makes sure it was really walking, since the zero velocity expected below would otherwise
    // prove nothing.
    ASSERT_NE(a->velocity(), vec3(0));
    setOn(false);
    // No step lies between the switch and these checks, so switching off has to clear the velocity
    // and the path at once.
    EXPECT_EQ(a->velocity(), vec3(0));
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->remainingDistance(), 0);
    EXPECT_FALSE(a->isOnNavMesh());
    vec3 stoppedAt = a->transform().position();
    t.step(30);
    EXPECT_EQ(a->transform().position(), stoppedAt);
    a->transform().setPosition(vec3(2, 0.7f, 6));  // moved by code while off: left there
    t.step(5);
    EXPECT_EQ(a->transform().position(), vec3(2, 0.7f, 6));

    setOn(true);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_FALSE(a->hasPath()) << "the old path is gone";
    vec3 placed = a->transform().position();
    // The point under the object is on the mesh, so x and z must stay as written and only the
    // height drops, from 0.7 to about 0.
    EXPECT_LT(flatDistance(placed, vec3(2, 0, 6)), 1e-3f);
    EXPECT_NEAR(placed.y, 0, 0.15f);
    t.step(30);
    EXPECT_EQ(a->transform().position(), placed);
    EXPECT_EQ(a->velocity(), vec3(0));
    ASSERT_TRUE(a->setDestination(vec3(2, 0, -6)));
    ASSERT_TRUE(arrives(*a));
    EXPECT_LT(flatDistance(a->transform().position(), vec3(2, 0, -6)), 0.06f);
  }
}

TEST_F(Nav, APositionWrittenOnAnEnabledAgentIsAWarpToTheNearestMeshPoint) {
  struct Case {
    const char* name;
    bool byWarpCall;
    vec3 to;
    vec3 expected;
  };
  // The pillar covers x from -5 to -3. A write at x = -4.5 is nearest to its left face, so the
  // agent lands one margin outside it, at -5.6.
  const Case cases[] = {
      {"code write on the mesh", false, vec3(3, 0, 3), vec3(3, 0, 3)},
      {"code write in the air", false, vec3(3, 4, 3), vec3(3, 0, 3)},
      {"code write into a pillar", false, vec3(-4.5f, 0, 4), vec3(-5 - kMargin, 0, 4)},
      {"code write off the mesh", false, vec3(30, 0, -2), vec3(10 - kEdgeMargin, 0, -2)},
      {"warp call", true, vec3(30, 0, -2), vec3(10 - kEdgeMargin, 0, -2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMeshAgent* a = nullptr;
    arena([&](World& w) {
      wall(w, vec3(-4, 1, 4), vec3(2, 2, 2));
      a = &agent(w, "walker", vec3(0, 0, -8));
    });
    ASSERT_TRUE(a->setDestination(vec3(-8, 0, -8)));
    t.step(10);
    if (c.byWarpCall)
      ASSERT_TRUE(a->warp(c.to));
    else
      a->transform().setPosition(c.to);
    // A plain position write gets one step to be noticed. The agent may already walk in that step,
    // but only some 0.06 m, well within the 0.2 m allowed below.
    t.step();
    EXPECT_LT(glm::distance(a->transform().position(), c.expected), 0.2f);
    EXPECT_TRUE(a->hasPath()) << "a warp keeps the destination";
    ASSERT_TRUE(arrives(*a));
    EXPECT_LT(flatDistance(a->transform().position(), vec3(-8, 0, -8)), 0.06f);
  }
}

TEST_F(Nav, RebuildBindsPlacedAgentsToTheNewMesh) {
  GameObject *a = nullptr, *b = nullptr;
  NavMeshAgent *walker = nullptr, *late = nullptr;
  t.build([&](World& w) {
    a = &ground(w, vec3(0), vec3(10, 0.2f, 10), "a");
    b = &w.create("b");  // not walkable until the rebuild
    // Ground b spans x from 5 to 15 and adjoins a, which ends at x = 5, so a rebuild over both
    // gives one connected walkable area.
    b->at(vec3(10, -0.1f, 0)).scaled(vec3(10, 0.2f, 10));
    walker = &agent(w, "walker", vec3(-3, 0, 0));
    late = &agent(w, "late", vec3(12, 0, 3));
    late->setEnabled(false);
  });
  ASSERT_TRUE(walker->setDestination(vec3(13, 0, 0)));
  // Before the rebuild only a is walkable, so the destination is pulled back from x = 13 to about
  // 4.2. That it reads 13 afterwards shows the agent kept the point it was asked for, not just the
  // one it was given.
  EXPECT_LT(flatDistance(walker->destination(), vec3(5 - kEdgeMargin, 0, 0)), 0.2f);
  t.seconds(0.5f);
  b->add<NavSurface>();
  ASSERT_TRUE(nav().rebuild({a, b}));
  EXPECT_TRUE(walker->isOnNavMesh());
  EXPECT_TRUE(walker->hasPath());
  EXPECT_LT(flatDistance(walker->destination(), vec3(13, 0, 0)), 0.01f)
      << "the destination is taken up on the new mesh";
  // Its object stands on b, which had no mesh when the scene was built, so enabling it must place
  // it on the rebuilt one.
  late->setEnabled(true);
  EXPECT_LT(flatDistance(late->transform().position(), vec3(12, 0, 3)), 1e-3f);
  ASSERT_TRUE(arrives(*walker));
  EXPECT_LT(flatDistance(walker->transform().position(), vec3(13, 0, 0)), 0.06f);
}

TEST_F(Nav, TwoAgentsSentToOnePointDoNotOverlap) {
  for (int count : {2, 6}) {
    SCOPED_TRACE(count);
    std::vector<NavMeshAgent*> agents;
    arena([&](World& w) {
      for (int i = 0; i < count; ++i)
        agents.push_back(&agent(w, "unit" + std::to_string(i), vec3(-7, 0, -5 + 2.0f * static_cast<float>(i))));
    });
    for (NavMeshAgent* a : agents) ASSERT_TRUE(a->setDestination(vec3(5, 0, 0)));
    float closest = 1e9f;
    for (int frame = 0; frame < 12 * 60; ++frame) {
      t.step();
      // The longest way is about 13 m, under four seconds at 3.5 m/s, so after eight seconds the
      // agents are crowding the point rather than still arriving.
      if (frame < 8 * 60) continue;  // the last four seconds, bunched up at the point
      for (size_t i = 0; i < agents.size(); ++i)
        for (size_t k = i + 1; k < agents.size(); ++k)
          closest =
              std::min(closest, flatDistance(agents[i]->transform().position(), agents[k]->transform().position()));
    }
    // Two agents just touching are 1 m apart; 0.85 allows a slight squeeze in the crowd.
    EXPECT_GT(closest, 0.85f) << "radii 0.5 + 0.5";
    // Six agents cannot all stand on one point, so each only has to end up near it.
    for (NavMeshAgent* a : agents) EXPECT_LT(flatDistance(a->transform().position(), vec3(5, 0, 0)), 3.0f);
  }
}

TEST_F(Nav, VelocityIsExactlyZeroWhileHeldAndItWalksOnAfterwards) {
  enum class Hold { speedZero, stopped, timeScaleZero };
  for (Hold hold : {Hold::speedZero, Hold::stopped, Hold::timeScaleZero}) {
    SCOPED_TRACE(static_cast<int>(hold));
    NavMeshAgent* a = nullptr;
    arena([&](World& w) { a = &agent(w, "walker", vec3(-8, 0, 0)); });
    ASSERT_TRUE(a->setDestination(vec3(8, 0, 0)));
    t.seconds(1);
    auto set = [&](bool held) {
      if (hold == Hold::speedZero) a->setSpeed(held ? 0 : 3.5f);
      if (hold == Hold::stopped) a->setStopped(held);
      if (hold == Hold::timeScaleZero) t.setTimeScale(held ? 0 : 1);
    };
    set(true);
    // Gives the agent a second to come to rest before its position is recorded; from then on it
    // must not change at all.
    t.seconds(1);
    vec3 held = a->transform().position();
    // With time stopped only the position has to hold, so the velocity is not checked.
    if (hold != Hold::timeScaleZero) {
      EXPECT_EQ(a->velocity(), vec3(0));
    }
    t.seconds(1);
    EXPECT_EQ(a->transform().position(), held);
    EXPECT_TRUE(a->hasPath());
    set(false);
    ASSERT_TRUE(arrives(*a));
    EXPECT_LT(flatDistance(a->transform().position(), vec3(8, 0, 0)), 0.06f);
  }
}

TEST_F(Nav, OnlySolidCollidersThatStayPutCarveTheMesh) {
  enum class Kind { box, sphere, capsule, trigger, dynamicBody, kinematicBody, onAnAgent, hidden };
  struct Case {
    const char* name;
    Kind kind;
    bool carves;
  };
  const Case cases[] = {
      {"static box", Kind::box, true},
      {"static sphere", Kind::sphere, true},
      {"static capsule", Kind::capsule, true},
      {"kinematic body", Kind::kinematicBody, true},
      {"trigger", Kind::trigger, false},
      {"dynamic body", Kind::dynamicBody, false},
      {"an agent's own collider", Kind::onAnAgent, false},
      {"hidden object", Kind::hidden, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    arena([&](World& w) {
      auto& o = w.create("thing");
      o.at(vec3(2, 1, 2));
      switch (c.kind) {
        case Kind::sphere:
          o.add<SphereCollider>(1.0f);
          break;
        case Kind::capsule:
          o.add<CapsuleCollider>(1.0f, 2.0f);
          break;
        // The remaining kinds all use the same 2 m box, so a different outcome can only come from
        // the flag, body, agent or hiding added below.
        default:
          o.add<BoxCollider>(vec3(2));
          break;
      }
      if (c.kind == Kind::trigger) o.get<Collider>()->isTrigger = true;
      if (c.kind == Kind::dynamicBody) o.add<Rigidbody>();
      if (c.kind == Kind::kinematicBody) o.add<Rigidbody>().isKinematic = true;
      // The agent is switched off, yet its collider still must not carve.
      if (c.kind == Kind::onAnAgent) o.add<NavMeshAgent>().setEnabled(false);
      if (c.kind == Kind::hidden) o.setActive(false);
    });
    auto p = nav().nearestPoint(vec3(2, 0, 2));
    ASSERT_TRUE(p.has_value());
    float gap = flatDistance(*p, vec3(2, 0, 2));
    // The shapes reach 1 m from the point, so a carved hole puts the nearest mesh point about 1.6
    // m away, less 0.2 m of slack. Without carving the point lies on the mesh itself and the gap
    // is nearly zero.
    if (c.carves)
      EXPECT_GT(gap, 1.0f + kMargin - 0.2f);
    else
      EXPECT_LT(gap, 0.01f);
  }
}

// Counts the trigger contacts an agent-moved collider makes.
class Gate : public Behaviour {
 public:
  int entered = 0;
  void onTriggerEnter(GameObject& other) override { entered += other.name() == "walker"; }
};

TEST_F(Nav, AgentMovedCollidersMakeContacts) {
  NavMeshAgent* a = nullptr;
  Gate* gate = nullptr;
  arena([&](World& w) {
    auto& zone = w.create("gate");
    zone.at(vec3(0, 1, 0));
    // As a trigger the gate does not carve the mesh, so the straight way from x = -6 to 6 leads
    // right through it.
    zone.add<BoxCollider>(vec3(1, 2, 6)).isTrigger = true;
    gate = &zone.add<Gate>();
    a = &agent(w, "walker", vec3(-6, 0, 0));
    // The agent's position is at its feet; raising the 1.8 m capsule by half its height stands it
    // on the ground.
    a->gameObject().add<CapsuleCollider>(0.4f, 1.8f).center = vec3(0, 0.9f, 0);
    a->gameObject().add<Rigidbody>().isKinematic = true;
  });
  ASSERT_TRUE(a->setDestination(vec3(6, 0, 0)));
  ASSERT_TRUE(arrives(*a));
  t.step(3);
  EXPECT_EQ(gate->entered, 1);
}

TEST_F(Nav, BadInputIsLoggedAndTheAgentStandsStill) {
  struct Case {
    const char* name;
    bool withMesh;
    std::function<bool(NavMeshWorld&, NavMeshAgent&)> act;  // returns what the call reported
    const char* logPart;
  };
  const Case cases[] = {
      {"no mesh in the scene", false, [](NavMeshWorld&, NavMeshAgent& a) { return a.setDestination(vec3(3, 0, 0)); },
       "no navigation mesh"},
      {"NaN destination", true,
       [](NavMeshWorld&, NavMeshAgent& a) { return a.setDestination(vec3(std::nanf(""), 0, 0)); },
       "not a finite point"},
      {"rebuild with no surfaces", true, [](NavMeshWorld& nav, NavMeshAgent&) { return nav.rebuild({}); },
       "no walkable surface"},
      {"negative speed", true,
       [](NavMeshWorld&, NavMeshAgent& a) {
         a.setSpeed(-2);
         // The setter's result is not used, so the case reports whether the speed moved away from
         // its default of 3.5; false means the bad value was refused.
         return a.speed() != 3.5f;
       },
       "speed -2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Dropped for each case, or a line logged by an earlier one could satisfy the search.
    lines.clear();
    NavMeshAgent* a = nullptr;
    t.build([&](World& w) {
      if (c.withMesh) ground(w, vec3(0), vec3(20, 0.2f, 20));
      a = &agent(w, "walker", vec3(-4, 0, 0));
    });
    if (c.withMesh) {
      // The agent is already on its way, so the bad call has to cancel a real path for the
      // standstill checks to hold.
      ASSERT_TRUE(a->setDestination(vec3(8, 0, 0)));
    }
    bool reported = c.act(nav(), *a);
    EXPECT_FALSE(reported);
    EXPECT_TRUE(logged(c.logPart));
    // A refused speed leaves the old one in force and the agent walks on, so the standstill checks
    // do not apply.
    if (c.name == std::string("negative speed")) continue;
    vec3 p = a->transform().position();
    t.step(60);
    EXPECT_EQ(a->transform().position(), p);
    EXPECT_EQ(a->velocity(), vec3(0));
    EXPECT_FALSE(a->hasPath());
  }
}

TEST_F(Nav, MoreAgentsThanTheFirstCrowdHolds) {
  std::vector<NavMeshAgent*> agents;
  arena([&](World& w) {
    // Thirty columns by twenty rows, from (-9, -9) to (8.4, 8.1), all inside the walkable 9.2 m.
    // Columns are 0.6 m apart, closer than two radii, so neighbours overlap from the start and the
    // last agent only has to move, not arrive.
    for (int i = 0; i < 600; ++i)
      agents.push_back(
          &agent(w, "unit", vec3(-9 + 0.6f * static_cast<float>(i % 30), 0, -9 + 0.9f * static_cast<float>(i / 30))));
  });
  for (NavMeshAgent* a : agents) ASSERT_TRUE(a->isOnNavMesh());
  agents.back()->setDestination(vec3(9, 0, 9));
  vec3 before = agents.back()->transform().position();
  t.step(30);
  EXPECT_NE(agents.back()->transform().position(), before);
}

TEST_F(Nav, DestroyedAndKeptAgents) {
  NavMeshAgent *gone = nullptr, *kept = nullptr;
  arena([&](World& w) {
    gone = &agent(w, "gone", vec3(-5, 0, 0));
    kept = &agent(w, "kept", vec3(5, 0, 0));
    kept->gameObject().keepAcrossLoads();
  });
  gone->setDestination(vec3(5, 0, 5));
  kept->setDestination(vec3(-5, 0, 5));
  t.step(10);
  // Destroyed in the middle of its walk; the steps that follow run the crowd without it while the
  // other agent goes on.
  t.world().destroy(gone->gameObject());
  t.step(10);
  // The new ground is 2 m higher than the old one, so the kept agent's height tells which mesh it
  // stands on.
  t.build([](World& w) { ground(w, vec3(0, 2, 0), vec3(30, 0.2f, 30)); }, "second");
  EXPECT_TRUE(kept->isOnNavMesh());
  EXPECT_NEAR(kept->transform().position().y, 2, 0.15f) << "placed on the new scene's mesh";
}

}  // namespace
