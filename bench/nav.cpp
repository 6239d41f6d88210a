// Navigation costs: 300 agents chasing moving targets in a 60 x 60 arena with 40 obstacles, and
// the arena's mesh build, each measured through the engine and on bare Recast + DetourCrowd
// with the same geometry, settings and steering. The ratios are printed after the run.
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_build.h"
#include "platform/nav/nav_crowd.h"
#include "platform/nav/nav_mesh.h"
#include "platform/physics/collider.h"

using namespace engine;

namespace {

// The labels printed by main spell out 300 agents, 60 x 60 and 40 obstacles as text, so a change
// to kAgents, kArena or kObstacles needs the same change there.
constexpr int kAgents = 300;
constexpr int kTargets = 30;
constexpr int kObstacles = 40;
constexpr float kArena = 60;
constexpr float kDt = 1.0f / 60;
constexpr int kRetargetEvery = 15;  // frames; agents take turns, 20 a frame
constexpr float kStopping = 1.0f;
// 120 frames are 2 s of chase, or eight rounds of destinations for each agent, run untimed so that
// the measured frames start with the crowd already under way.
constexpr int kWarmupFrames = 120;
constexpr int kMeasuredFrames = 3000;

// --- the arena, the same for both sides ---

struct Box {
  vec3 centre, size;
  float yaw;
};

struct Arena {
  // 0.5 thick and centred at -0.25, so its top lies at y = 0, the height of the starts and
  // targets.
  Box ground{vec3(0, -0.25f, 0), vec3(kArena, 0.5f, kArena), 0};
  std::vector<Box> obstacles;
  std::vector<vec3> starts;
  struct Orbit {
    vec3 centre;
    float radius, rate, phase;
  };
  std::vector<Orbit> targets;

  Arena() {
    // The fixed seed makes each run draw the same numbers. One sequence feeds obstacles, starts
    // and targets, so an added or removed draw shifts everything drawn after it.
    unsigned seed = 12345;
    auto next = [&seed](float lo, float hi) {
      seed = seed * 1664525u + 1013904223u;
      // The shift keeps the top 24 bits, which a float holds exactly. Divided by 2^24 they give a
      // fraction from 0 to just under 1: with lo = -26 and hi = 26, a shifted value of 8388608 is
      // one half and returns 0.
      return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < kObstacles; ++i) {
      vec3 size(next(1.5f, 3.0f), 2.0f, next(1.5f, 3.0f));
      // Height 2 centred at 1 stands the box on the ground. The widest footprint, 3 x 3, reaches
      // about 2.12 from its centre when turned, so a centre at 26 stays inside the ground's edge
      // at 30.
      obstacles.push_back({vec3(next(-26, 26), 1.0f, next(-26, 26)), size, next(0, 90)});
    }
    for (int i = 0; i < kAgents; ++i) starts.push_back(vec3(next(-28, 28), 0, next(-28, 28)));
    // A centre at most 18 out along an axis plus a radius of at most 10 keeps each orbit within
    // 28, short of the edge at 30.
    for (int i = 0; i < kTargets; ++i)
      targets.push_back({vec3(next(-18, 18), 0, next(-18, 18)), next(5, 10), next(0.15f, 0.3f), next(0, 6.28f)});
  }

  // Ten agents share each target: agents 0, 30, 60 and so on follow target 0. Their numbers differ
  // by multiples of 30, so due() picks them in the same frame and they are sent to the same point.
  // The result depends on agent and time alone, which lets both sides compute it separately and
  // agree.
  vec3 target(int agent, float time) const {
    const Orbit& o = targets[static_cast<size_t>(agent % kTargets)];
    float a = o.rate * time + o.phase;
    return o.centre + vec3(std::cos(a), 0, std::sin(a)) * o.radius;
  }
  // Agent 4 is due in frames 11, 26, 41 and so on.
  static bool due(int agent, int frame) { return (frame + agent) % kRetargetEvery == 0; }
};

// Built on the first call and shared from then on, so both sides read the same boxes, starts and
// orbits.
const Arena& arena() {
  static const Arena a;
  return a;
}

// Wall-clock milliseconds of each call of each side, summed while the benchmark runs both in
// turn, so that the load on the machine weighs on both alike.
struct Pair {
  double engine = 0, bare = 0;
  int64_t runs = 0;
  template <class E, class B>
  void run(benchmark::State& state, E&& engineStep, B&& bareStep) {
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
      auto t0 = Clock::now();
      engineStep();
      auto t1 = Clock::now();
      bareStep();
      // t1 both ends the engine's share and starts the bare one, so each step is charged to
      // exactly one side.
      auto t2 = Clock::now();
      engine += std::chrono::duration<double, std::milli>(t1 - t0).count();
      bare += std::chrono::duration<double, std::milli>(t2 - t1).count();
      ++runs;
    }
    // The sums are not reset between runs, so when a benchmark is repeated these are averages over
    // all its runs so far.
    state.counters["engine_ms"] = engine / static_cast<double>(runs);
    state.counters["bare_ms"] = bare / static_cast<double>(runs);
    state.counters["ratio"] = engine / bare;
  }
};

// Kept outside the benchmarks because main prints them after the run. A benchmark left out by a
// filter leaves its zeros here, and main then skips its line.
Pair gUpdate, gBuild;
double gWholeFrame = 0;

// --- the engine side ---

void buildEngineArena(World& w, bool withAgents, std::vector<NavMeshAgent*>* agents) {
  const Arena& a = arena();
  auto& g = w.create("ground");
  g.at(a.ground.centre).scaled(a.ground.size);
  // Only the ground carries a surface. The obstacles are plain colliders, and the mesh is built
  // from the ground object.
  g.add<NavSurface>();
  g.add<BoxCollider>();
  for (const Box& b : a.obstacles) {
    auto& o = w.create("obstacle");
    o.at(b.centre).rotated(vec3(0, b.yaw, 0)).scaled(b.size);
    o.add<BoxCollider>();
  }
  // agents may be null only when withAgents is false, because the loop below writes through it.
  if (!withAgents) return;
  for (vec3 p : a.starts) {
    auto& o = w.create("agent");
    o.at(p);
    auto& agent = o.add<NavMeshAgent>();
    agent.setStoppingDistance(kStopping);
    agents->push_back(&agent);
  }
}

// One frame's agent update: new destinations for the agents whose turn it is, then the
// navigation service's end-of-frame step (crowd, arrivals, transforms).
struct EngineChase {
  Store store;
  // The world is built on the store, so it has to be declared after it: members are constructed in
  // this order and destroyed in reverse.
  World world{store};
  std::vector<NavMeshAgent*> agents;
  NavMeshWorld* nav = nullptr;
  int frame = 0;

  EngineChase() {
    world.makeCurrent();
    world.loadSceneNow("arena", [&](World& w) { buildEngineArena(w, true, &agents); });
    nav = &world.service<NavMeshWorld>();
  }
  // Calls the navigation step directly instead of world.frame, so behaviours and physics stay out
  // of the time compared with the bare crowd. BM_EngineWholeFrame measures those.
  void step() {
    float time = static_cast<float>(frame) * kDt;
    for (int i = 0; i < kAgents; ++i)
      if (Arena::due(i, frame)) agents[static_cast<size_t>(i)]->setDestination(arena().target(i, time));
    nav->agentsStep(world, kDt);
    ++frame;
  }
  // Counts agents with a velocity other than zero. Reported beside the bare side's count, it shows
  // whether both crowds are doing a similar amount of walking.
  int moving() const {
    int n = 0;
    for (NavMeshAgent* a : agents) n += a->velocity() != vec3(0);
    return n;
  }
};

// Chases from a behaviour, as a game does it.
class Chaser : public Behaviour {
 public:
  NavMeshAgent* agent = nullptr;
  int index = 0;
  void update() override {
    int frame = static_cast<int>(Time::frameCount());
    if (Arena::due(index, frame)) agent->setDestination(arena().target(index, static_cast<float>(frame) * kDt));
  }
};

// The whole engine frame around the same chase (behaviours, the physics step, the navigation step).
void BM_EngineWholeFrame(benchmark::State& state) {
  Store store;
  World world(store);
  world.makeCurrent();
  std::vector<NavMeshAgent*> agents;
  world.loadSceneNow("arena", [&](World& w) {
    buildEngineArena(w, true, &agents);
    for (int i = 0; i < kAgents; ++i) {
      auto& c = agents[static_cast<size_t>(i)]->gameObject().add<Chaser>();
      c.agent = agents[static_cast<size_t>(i)];
      c.index = i;
    }
  });
  for (int i = 0; i < kWarmupFrames; ++i) world.frame(kDt);
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) world.frame(kDt);
  std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  gWholeFrame = took.count() / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EngineWholeFrame)->Unit(benchmark::kMillisecond)->Iterations(kMeasuredFrames);

// --- the bare side ---

void boxTriangles(const Box& b, std::vector<float>& verts, std::vector<int>& tris) {
  quat r = angleAxis(b.yaw, kUp);
  vec3 h = b.size * 0.5f;
  // Vertices of earlier boxes are already in the list, so this box's indices start after them: 8
  // for the second obstacle.
  int base = static_cast<int>(verts.size() / 3);
  // The bits of i choose the signs of x, y and z: corner 5 is binary 101, so +x, -y, +z.
  for (int i = 0; i < 8; ++i) {
    vec3 c((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    vec3 p = b.centre + r * c;
    verts.insert(verts.end(), {p.x, p.y, p.z});
  }
  // The faces in the order -x, +x, -y, +y, -z, +z. Each row goes round its face, neighbours
  // differing in one bit, so splitting it along the first and third corner gives two triangles
  // that cover it. The direction of travel does not matter, as triangle() corrects it.
  static const int faces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
  auto corner = [&](int i) {
    return vec3(verts[static_cast<size_t>(i) * 3], verts[static_cast<size_t>(i) * 3 + 1],
                verts[static_cast<size_t>(i) * 3 + 2]);
  };
  // Recast takes a triangle's normal as (v1 - v0) x (v2 - v0); it must point out of the box.
  auto triangle = [&](int i0, int i1, int i2) {
    vec3 v0 = corner(i0), n = glm::cross(corner(i1) - v0, corner(i2) - v0);
    // A negative dot product means the normal points towards the box's centre, and swapping two
    // corners turns it round. Without this the ground's top could count as facing down and would
    // not be marked walkable.
    if (glm::dot(n, (v0 + corner(i1) + corner(i2)) / 3.0f - b.centre) < 0) std::swap(i1, i2);
    tris.insert(tris.end(), {i0, i1, i2});
  };
  for (const auto& f : faces) {
    triangle(base + f[0], base + f[1], base + f[2]);
    triangle(base + f[0], base + f[2], base + f[3]);
  }
}

struct Bare {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  ~Bare() { clear(); }
  // The crowd and the query both use the mesh, so it goes last. The pointers are then nulled so
  // that a later clear(), from buildBare or the destructor, frees nothing twice.
  void clear() {
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    crowd = nullptr, query = nullptr, mesh = nullptr;
  }
};

// The plain Recast pipeline on the arena's triangles, with the engine's settings.
void buildBare(Bare& out) {
  // Frees the previous build first. BM_MeshBuild calls this repeatedly on one Bare, so that
  // release is part of the bare side's time.
  out.clear();
  const Arena& a = arena();
  const NavBuildSettings s;
  // Ground and obstacles are kept apart because their triangles are marked differently before they
  // are rasterised into the same heightfield.
  std::vector<float> groundVerts, obstacleVerts;
  std::vector<int> groundTris, obstacleTris;
  boxTriangles(a.ground, groundVerts, groundTris);
  for (const Box& b : a.obstacles) boxTriangles(b, obstacleVerts, obstacleTris);

  rcConfig cfg;
  recastConfig(s, s.cellSize, cfg);
  // The bounds come from the ground alone, then rise by the agent's height to leave headroom above
  // its surface. They must be final before the grid size is computed from them.
  rcCalcBounds(groundVerts.data(), static_cast<int>(groundVerts.size() / 3), cfg.bmin, cfg.bmax);
  cfg.bmax[1] += s.agentHeight;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  rcContext ctx(false);
  rcHeightfield* solid = rcAllocHeightfield();
  rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
  int groundCount = static_cast<int>(groundTris.size() / 3);
  // Zero is Recast's null area. Marking changes only triangles that are flat enough and face up,
  // so the ground's sides and underside stay unwalkable.
  std::vector<unsigned char> areas(static_cast<size_t>(groundCount), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, groundVerts.data(), static_cast<int>(groundVerts.size() / 3),
                          groundTris.data(), groundCount, areas.data());
  rcRasterizeTriangles(&ctx, groundVerts.data(), static_cast<int>(groundVerts.size() / 3), groundTris.data(),
                       areas.data(), groundCount, *solid, cfg.walkableClimb);
  int obstacleCount = static_cast<int>(obstacleTris.size() / 3);
  // Obstacle triangles go in as unwalkable whatever their slope, box tops included, but they still
  // take up space in the heightfield.
  std::vector<unsigned char> none(static_cast<size_t>(obstacleCount), RC_NULL_AREA);
  rcRasterizeTriangles(&ctx, obstacleVerts.data(), static_cast<int>(obstacleVerts.size() / 3), obstacleTris.data(),
                       none.data(), obstacleCount, *solid, cfg.walkableClimb);
  // This filter can turn spans walkable, while the next two only take walkable spans away, so it
  // runs before them.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
  rcCompactHeightfield* chf = rcAllocCompactHeightfield();
  rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf);
  rcFreeHeightField(solid);
  // Shrinks the walkable area by the agent's radius so that an agent's centre can follow the mesh
  // edge without its body entering a wall. It has to precede the distance field, which the region
  // step then relies on.
  rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
  rcBuildDistanceField(&ctx, *chf);
  rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
  rcContourSet* cset = rcAllocContourSet();
  rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
  rcPolyMesh* pmesh = rcAllocPolyMesh();
  rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh);
  rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
  rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
  // The compact heightfield lives until here because the detail mesh samples its heights.
  rcFreeCompactHeightfield(chf);
  rcFreeContourSet(cset);
  // release() hands the mesh over to out, whose clear() frees it.
  out.mesh = detourMesh(*pmesh, *dmesh, s, cfg).release();
  rcFreePolyMesh(pmesh);
  rcFreePolyMeshDetail(dmesh);
  out.query = dtAllocNavMeshQuery();
  out.query->init(out.mesh, 2048);
  out.crowd = dtAllocCrowd();
  // A dtCrowd's capacity is fixed at init, so it must be at least kAgents for BareChase to place
  // everyone.
  out.crowd->init(kCrowdInitialCapacity, kCrowdMaxAgentRadius, out.mesh);
  configureCrowd(*out.crowd);
}

// Rebuilding the arena's mesh (and a crowd on it): the engine from the arena's surface
// object, the bare pipeline from the arena's triangles.
void BM_MeshBuild(benchmark::State& state) {
  Store store;
  World world(store);
  world.makeCurrent();
  world.loadSceneNow("arena", [&](World& w) { buildEngineArena(w, false, nullptr); });
  NavMeshWorld& nav = world.service<NavMeshWorld>();
  std::vector<GameObject*> surfaces{world.find("ground")};
  Bare bare;
  gBuild.run(
      state, [&] { benchmark::DoNotOptimize(nav.rebuild(surfaces)); },
      [&] {
        buildBare(bare);
        benchmark::DoNotOptimize(bare.mesh);
      });
}
BENCHMARK(BM_MeshBuild)->Unit(benchmark::kMillisecond)->Iterations(40);

struct BareAgent {
  int idx = -1;
  bool walking = false;
  dtPolyRef ref = 0;
  float dest[3] = {0, 0, 0};
  NavApproach approach;
};

// What a game on DetourCrowd alone does each frame with the engine's steering rules: the same
// destinations, end-of-path moves, last stretches and arrivals, and the positions read back.
struct BareChase {
  Bare bare;
  // An int does not convert to a BareAgent, so the braces mean 300 default agents, not a list of
  // one.
  std::vector<BareAgent> agents{kAgents};
  std::vector<vec3> positions = std::vector<vec3>(kAgents);
  // Never placed in a world: it is only read, so that the bare crowd gets the engine's default
  // radius, height, speed and acceleration.
  const NavMeshAgent defaults;
  int frame = 0;
  // Half extents of the search box for snapping a point to the mesh: 2 to each side and 4 up and
  // down.
  static constexpr float kNear[3] = {2, 4, 2};

  dtCrowdAgentParams params(bool moving) const {
    return crowdParams(defaults.radius(), defaults.height(), defaults.acceleration(), defaults.speed(), moving);
  }
  BareChase() {
    buildBare(bare);
    for (int i = 0; i < kAgents; ++i) {
      vec3 p = arena().starts[static_cast<size_t>(i)];
      float on[3];
      dtPolyRef ref = 0;
      bare.query->findNearestPoly(&p.x, kNear, bare.crowd->getFilter(0), &ref, on);
      dtCrowdAgentParams ap = params(false);
      agents[static_cast<size_t>(i)].idx = bare.crowd->addAgent(on, &ap);
    }
  }
  void step() {
    dtCrowd& crowd = *bare.crowd;
    float time = static_cast<float>(frame) * kDt;
    for (int i = 0; i < kAgents; ++i) {
      if (!Arena::due(i, frame)) continue;
      BareAgent& a = agents[static_cast<size_t>(i)];
      vec3 target = arena().target(i, time);
      dtPolyRef ref = 0;
      float on[3];
      bare.query->findNearestPoly(&target.x, kNear, crowd.getFilter(0), &ref, on);
      // With no polygon near the target, the agent keeps the destination it had.
      if (!ref) continue;
      // An exact comparison is enough here: it only catches a target that snapped to the very same
      // point, which needs no new request while the agent is still walking to it.
      if (a.walking && on[0] == a.dest[0] && on[1] == a.dest[1] && on[2] == a.dest[2]) continue;
      // Tried only for an agent already walking. If it succeeds, the full move request below is
      // skipped and lastStretch keeps its value; the gap record restarts either way, since it
      // belonged to the old destination.
      bool kept = a.walking && moveCrowdTarget(crowd, *bare.query, a.idx, ref, on);
      dtVcopy(a.dest, on);
      a.approach.bestGap = INFINITY;
      a.approach.stalled = 0;
      if (!kept) {
        a.walking = true;
        a.approach.lastStretch = false;
        crowd.requestMoveTarget(a.idx, ref, on);
        dtCrowdAgentParams ap = params(true);
        crowd.updateAgentParameters(a.idx, &ap);
      }
    }
    crowd.update(kDt, nullptr);
    for (int i = 0; i < kAgents; ++i) {
      BareAgent& a = agents[static_cast<size_t>(i)];
      dtCrowdAgent* ag = crowd.getEditableAgent(a.idx);
      // The crowd may take several updates to find a path. Until the target is valid, arrival is
      // not judged.
      if (a.walking && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
        float gap;
        Approach step =
            approachGoal(*ag, a.approach, std::max(kStopping, kArrivalTolerance), defaults.radius(), true, kDt, gap);
        if (step == Approach::arrived) {
          // Dropping the target alone would let the agent slow down over further frames; clearing
          // both velocities stops it at once.
          crowd.resetMoveTarget(a.idx);
          dtVset(ag->vel, 0, 0, 0);
          dtVset(ag->nvel, 0, 0, 0);
          a.walking = false;
          a.approach.lastStretch = false;
        }
        // Parameters are sent again only on a change. An arrived agent gets the standing set, as
        // does one on its last stretch, because moving is true only while walking with lastStretch
        // unset.
        if (step != Approach::walking) {
          dtCrowdAgentParams ap = params(a.walking && !a.approach.lastStretch);
          crowd.updateAgentParameters(a.idx, &ap);
        }
      }
      positions[static_cast<size_t>(i)] = vec3(ag->npos[0], ag->npos[1], ag->npos[2]);
    }
    benchmark::DoNotOptimize(positions.data());
    ++frame;
  }
  int moving() {
    int n = 0;
    for (const BareAgent& a : agents) {
      const float* v = bare.crowd->getAgent(a.idx)->vel;
      n += v[0] != 0 || v[1] != 0 || v[2] != 0;
    }
    return n;
  }
};

void BM_AgentUpdate(benchmark::State& state) {
  EngineChase engine;
  BareChase bare;
  // Both sides advance together, so their frame counters match and the same agents are due on each
  // side in every measured pair.
  for (int i = 0; i < kWarmupFrames; ++i) {
    engine.step();
    bare.step();
  }
  gUpdate.run(
      state, [&] { engine.step(); }, [&] { bare.step(); });
  state.counters["engine_moving"] = engine.moving();
  state.counters["bare_moving"] = bare.moving();
}
BENCHMARK(BM_AgentUpdate)->Unit(benchmark::kMillisecond)->Iterations(kMeasuredFrames);

}  // namespace

// Written out instead of using BENCHMARK_MAIN so that the summary can follow the run. The target
// is only printed: a higher ratio does not change the exit code.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  auto line = [](const char* what, const Pair& p) {
    if (p.runs == 0) return;
    double e = p.engine / static_cast<double>(p.runs), b = p.bare / static_cast<double>(p.runs);
    std::printf("%s: engine %.3f ms, bare %.3f ms, ratio %.3f (target <= 1.15)\n", what, e, b, e / b);
  };
  line("agent update (300 agents, one frame)", gUpdate);
  line("mesh build (60 x 60 arena, 40 obstacles)", gBuild);
  if (gWholeFrame > 0) std::printf("whole engine frame with the same chase: %.3f ms\n", gWholeFrame);
  return 0;
}
