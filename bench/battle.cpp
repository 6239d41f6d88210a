// One frame of a crowd battle: 200 minion units a side, released over the first second (as
// spawners release them, so that their search timers are spread out), walking at each other
// across a 40 x 40 field and fighting. Each measured frame is split into the navigation crowd
// update, the physics step (contact detection with the units' contact callbacks: damage) and
// the rest (searches and picks in timed calls, death checks, parking, death effects,
// animation). Measured from the armies' first contacts through the first deaths.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "battles/crowd/minion.h"
#include "battles/crowd/minion_templates.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_mesh.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

using namespace engine;

namespace {

constexpr int kPerSide = 200;
constexpr int kColumns = 20;
constexpr float kSpacing = 1.0f;
constexpr float kFrontGap = 3;  // from the middle line to each side's front rank
constexpr float kDt = 1.0f / 60;
constexpr int kReleaseFrames = 60;
constexpr int kWarmupFrames = 150;    // releases, the walk and the first contacts
constexpr int kMeasuredFrames = 120;  // two seconds of fighting, the first deaths included
constexpr int kRuns = 5;

using Clock = std::chrono::steady_clock;

// Stopwatches slotted around one service in the world's service order.
struct Split {
  Clock::time_point started;
  double total = 0;  // seconds
};
Split gCrowd, gPhysics;

template <Split* S, bool Fixed, bool Stop>
class Probe : public Service {
 public:
  explicit Probe(World&) {}
  void physicsStep(World&, float) override {
    if (Fixed) tick();
  }
  void agentsStep(World&, float) override {
    if (!Fixed) tick();
  }

 private:
  static void tick() {
    auto now = Clock::now();
    if (Stop)
      S->total += std::chrono::duration<double>(now - S->started).count();
    else
      S->started = now;
  }
};

vec3 rankAndFile(int i, float side) {
  int row = i / kColumns, column = i % kColumns;
  float x = (static_cast<float>(column) - (kColumns - 1) / 2.0f) * kSpacing;
  return {x, 0, side * (kFrontGap + static_cast<float>(row) * kSpacing)};
}

struct Battle {
  Store store;
  World world{store};
  int frame = 0;

  Battle() {
    world.makeCurrent();
    // The probes sit right before and after the service they time.
    world.service<Probe<&gCrowd, false, false>>();
    world.service<NavMeshWorld>();
    world.service<Probe<&gCrowd, false, true>>();
    world.service<Probe<&gPhysics, true, false>>();
    world.service<PhysicsWorld>();
    world.service<Probe<&gPhysics, true, true>>();
    world.loadSceneNow("battle", [](World& w) {
      GameObject& ground = w.create("field").at({0, -0.5f, 0}).scaled({40, 1, 40});
      ground.add<BoxCollider>();
      ground.add<NavSurface>();
    });
  }

  void step() {
    if (frame < kReleaseFrames) {
      int from = frame * kPerSide / kReleaseFrames, to = (frame + 1) * kPerSide / kReleaseFrames;
      for (int i = from; i < to; ++i) {
        world.instantiate(crowd::ourMinionTemplate(), rankAndFile(i, -1), kIdentity);
        world.instantiate(crowd::enemyMinionTemplate(), rankAndFile(i, 1), kIdentity);
      }
    }
    world.frame(kDt);
    ++frame;
  }

  template <class Unit>
  int count(bool dead) const {
    int n = 0;
    for (const auto& o : world.objects())
      if (const Unit* u = o->get<Unit>()) n += u->dead == dead;
    return n;
  }
};

// One run: the measured frames' totals in seconds.
struct Run {
  double frame = 0, crowd = 0, physics = 0, worstRest = 0;
  int frames = 0, aliveBefore = 0, aliveAfter = 0;
  double rest() const { return frame - crowd - physics; }
};
std::vector<Run> gRuns;

void BM_BattleFrame(benchmark::State& state) {
  Battle battle;
  for (int i = 0; i < kWarmupFrames; ++i) battle.step();
  Run run;
  run.aliveBefore = battle.count<minionOfOurs>(false) + battle.count<minionOfEnemy>(false);
  gCrowd.total = gPhysics.total = 0;
  for (auto _ : state) {
    double crowd = gCrowd.total, physics = gPhysics.total;
    auto start = Clock::now();
    battle.step();
    double took = std::chrono::duration<double>(Clock::now() - start).count();
    run.frame += took;
    run.worstRest = std::max(run.worstRest, took - (gCrowd.total - crowd) - (gPhysics.total - physics));
  }
  run.frames = static_cast<int>(state.iterations());
  run.crowd = gCrowd.total;
  run.physics = gPhysics.total;
  run.aliveAfter = battle.count<minionOfOurs>(false) + battle.count<minionOfEnemy>(false);
  auto perFrame = [&](double s) { return s * 1000 / run.frames; };
  state.counters["crowd_ms"] = perFrame(run.crowd);
  state.counters["physics_ms"] = perFrame(run.physics);
  state.counters["rest_ms"] = perFrame(run.rest());
  gRuns.push_back(run);
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMillisecond)->Iterations(kMeasuredFrames)->Repetitions(kRuns);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (gRuns.empty()) return 0;
  // The run whose frame without the crowd update is the median of all runs.
  std::sort(gRuns.begin(), gRuns.end(),
            [](const Run& a, const Run& b) { return a.frame - a.crowd < b.frame - b.crowd; });
  const Run& r = gRuns[gRuns.size() / 2];
  auto ms = [&](double s) { return s * 1000 / r.frames; };
  std::printf(
      "battle frame, median of %zu runs (%d units alive at the start of the measured frames, %d at their end): %.3f "
      "ms\n",
      gRuns.size(), r.aliveBefore, r.aliveAfter, ms(r.frame));
  std::printf("  crowd update (navigation): %.3f ms, %.0f%% of the frame\n", ms(r.crowd), 100 * r.crowd / r.frame);
  std::printf("  physics step with the units' contact callbacks (damage): %.3f ms, %.0f%%\n", ms(r.physics),
              100 * r.physics / r.frame);
  std::printf("  the rest (searches, picks, deaths, effects, animation): %.3f ms, %.0f%%; worst frame %.3f ms\n",
              ms(r.rest()), 100 * r.rest() / r.frame, r.worstRest * 1000);
  std::printf("  the frame without the crowd update: %.3f ms (target < 1 ms)\n", ms(r.frame - r.crowd));
  return 0;
}
