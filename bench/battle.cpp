// One frame of a crowd battle: 50, 200 and 800 minion units a side, released over the first
// second (as spawners release them, so that their search timers are spread out), walking at
// each other across the field and fighting. Each measured frame is split into the navigation crowd
// update, the physics step (contact detection with the units' contact callbacks: damage) and
// the rest (searches and picks in timed calls, death checks, parking, death effects,
// animation). Measured from the armies' first contacts through the first deaths.
//
// Times are the thread's CPU time, and the runs of the three sizes are interleaved at random,
// so that what else the machine runs meanwhile weighs on every size alike. Reading that clock
// is a system call of about a microsecond; its cost, measured before each run, is taken off
// every interval, so that the probes' own cost is not counted as the rest of the frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "battles/crowd/minion.h"
#include "battles/crowd/minion_templates.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_mesh.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

using namespace engine;

namespace {

constexpr float kSpacing = 1.0f;
constexpr float kFrontGap = 3;  // from the middle line to each side's front rank
constexpr float kDt = 1.0f / 60;
constexpr int kReleaseFrames = 60;
constexpr int kWarmupFrames = 150;    // releases, the walk and the first contacts
constexpr int kMeasuredFrames = 120;  // two seconds of fighting, the first deaths included
constexpr int kRuns = 15;

// Seconds of this thread's CPU time.
double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// What one reading of the clock costs, in seconds: the median of a few batches.
double clockCost() {
  constexpr int kBatches = 9, kReads = 200;
  std::vector<double> each;
  for (int b = 0; b < kBatches; ++b) {
    double start = cpuSeconds();
    for (int i = 0; i < kReads; ++i) cpuSeconds();
    each.push_back((cpuSeconds() - start) / (kReads + 1));
  }
  std::sort(each.begin(), each.end());
  return each[each.size() / 2];
}

// Stopwatches slotted around one service in the world's service order.
struct Split {
  double started = 0;
  double total = 0;  // seconds
  int timed = 0;     // intervals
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
    double now = cpuSeconds();
    if (Stop) {
      S->total += now - S->started;
      ++S->timed;
    } else {
      S->started = now;
    }
  }
};

// Ranks twenty wide for 200 a side, as wide as deep around that.
int columnsFor(int perSide) { return std::max(10, static_cast<int>(std::lround(20 * std::sqrt(perSide / 200.0)))); }

vec3 rankAndFile(int i, float side, int columns) {
  int row = i / columns, column = i % columns;
  float x = (static_cast<float>(column) - static_cast<float>(columns - 1) / 2.0f) * kSpacing;
  return {x, 0, side * (kFrontGap + static_cast<float>(row) * kSpacing)};
}

struct Battle {
  Store store;
  World world{store};
  int frame = 0;
  int perSide, columns;

  explicit Battle(int n) : perSide(n), columns(columnsFor(n)) {
    world.makeCurrent();
    // The probes sit right before and after the service they time.
    world.service<Probe<&gCrowd, false, false>>();
    world.service<NavMeshWorld>();
    world.service<Probe<&gCrowd, false, true>>();
    world.service<Probe<&gPhysics, true, false>>();
    world.service<PhysicsWorld>();
    world.service<Probe<&gPhysics, true, true>>();
    float rows = std::ceil(static_cast<float>(perSide) / static_cast<float>(columns));
    float size = std::max(40.0f, 2 * (kFrontGap + rows * kSpacing) + 6);
    world.loadSceneNow("battle", [size](World& w) {
      GameObject& ground = w.create("field").at({0, -0.5f, 0}).scaled({size, 1, size});
      ground.add<BoxCollider>();
      ground.add<NavSurface>();
    });
  }

  void step() {
    if (frame < kReleaseFrames) {
      int from = frame * perSide / kReleaseFrames, to = (frame + 1) * perSide / kReleaseFrames;
      for (int i = from; i < to; ++i) {
        world.instantiate(crowd::ourMinionTemplate(), rankAndFile(i, -1, columns), kIdentity);
        world.instantiate(crowd::enemyMinionTemplate(), rankAndFile(i, 1, columns), kIdentity);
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

// One run: the measured frames' totals in seconds, each without the cost of reading the clock.
// An interval between two readings holds the cost of one; a frame's interval also holds both
// readings of every probe interval within it.
struct Run {
  int units = 0;
  double frame = 0, crowd = 0, physics = 0, worstRest = 0, clock = 0;
  int frames = 0, aliveBefore = 0, aliveAfter = 0;
  double rest() const { return frame - crowd - physics; }
};
std::map<int, std::vector<Run>> gRuns;  // by units

void BM_BattleFrame(benchmark::State& state) {
  Battle battle(static_cast<int>(state.range(0)));
  for (int i = 0; i < kWarmupFrames; ++i) battle.step();
  Run run;
  run.units = 2 * battle.perSide;
  run.aliveBefore = battle.count<minionOfOurs>(false) + battle.count<minionOfEnemy>(false);
  double clock = clockCost();
  gCrowd = gPhysics = Split{};
  for (auto _ : state) {
    Split crowd = gCrowd, physics = gPhysics;
    double start = cpuSeconds();
    battle.step();
    double took = cpuSeconds() - start;
    int probed = gCrowd.timed - crowd.timed + gPhysics.timed - physics.timed;
    double frame = took - clock * (1 + 2 * probed);
    double inProbes = gCrowd.total - crowd.total + gPhysics.total - physics.total - clock * probed;
    run.frame += frame;
    run.worstRest = std::max(run.worstRest, frame - inProbes);
  }
  run.frames = static_cast<int>(state.iterations());
  run.crowd = gCrowd.total - clock * gCrowd.timed;
  run.physics = gPhysics.total - clock * gPhysics.timed;
  run.clock = clock;
  run.aliveAfter = battle.count<minionOfOurs>(false) + battle.count<minionOfEnemy>(false);
  auto perFrame = [&](double s) { return s * 1000 / run.frames; };
  state.counters["crowd_ms"] = perFrame(run.crowd);
  state.counters["physics_ms"] = perFrame(run.physics);
  state.counters["rest_ms"] = perFrame(run.rest());
  gRuns[run.units].push_back(run);
}
BENCHMARK(BM_BattleFrame)
    ->Unit(benchmark::kMillisecond)
    ->Arg(50)
    ->Arg(200)
    ->Arg(800)
    ->Iterations(kMeasuredFrames)
    ->Repetitions(kRuns);

}  // namespace

int main(int argc, char** argv) {
  // Interleaved unless the command line says otherwise.
  std::vector<char*> args(argv, argv + argc + 1);  // with the closing null
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave.data());
  argc = static_cast<int>(args.size()) - 1;
  argv = args.data();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (gRuns.empty()) return 0;
  std::map<int, double> rest;
  std::vector<double> clocks;
  for (auto& [units, runs] : gRuns)
    for (const Run& r : runs) clocks.push_back(r.clock);
  std::sort(clocks.begin(), clocks.end());
  std::printf("one reading of the thread's clock: %.2f us (median over the runs), taken off every figure\n",
              clocks[clocks.size() / 2] * 1e6);
  for (auto& [units, runs] : gRuns) {
    // Each figure is its own median over the runs, so a run slowed in its physics step does not
    // choose the figure of the rest.
    const std::vector<Run>& all = runs;  // a structured binding cannot be captured everywhere
    auto median = [&all](auto ms) {
      std::vector<double> v;
      for (const Run& r : all) v.push_back(ms(r));
      std::sort(v.begin(), v.end());
      return v[v.size() / 2];
    };
    auto perFrame = [](double s, const Run& r) { return s * 1000 / r.frames; };
    double frame = median([&](const Run& r) { return perFrame(r.frame, r); });
    double crowd = median([&](const Run& r) { return perFrame(r.crowd, r); });
    double physics = median([&](const Run& r) { return perFrame(r.physics, r); });
    rest[units] = median([&](const Run& r) { return perFrame(r.rest(), r); });
    double worst = median([](const Run& r) { return r.worstRest * 1000; });
    const Run& r = runs.front();
    std::printf(
        "%d units: battle frame, median of %zu runs (%d alive at the start of the measured frames, %d at their end): "
        "%.3f ms\n",
        units, runs.size(), r.aliveBefore, r.aliveAfter, frame);
    std::printf("  crowd update (navigation): %.3f ms, %.0f%% of the frame\n", crowd, 100 * crowd / frame);
    std::printf("  physics step with the units' contact callbacks (damage): %.3f ms, %.0f%%\n", physics,
                100 * physics / frame);
    std::printf("  the rest (searches, picks, deaths, effects, animation): %.3f ms, %.0f%%; worst frame %.3f ms\n",
                rest[units], 100 * rest[units] / frame, worst);
    std::printf("  the frame without the crowd update: %.3f ms\n",
                median([&](const Run& r) { return perFrame(r.frame - r.crowd, r); }));
  }
  if (rest.count(400) && rest.count(1600) && rest[400] > 0)
    std::printf(
        "the rest grows from 400 to 1600 units with exponent %.2f (target at most 1.2), %.3f ms at 1600 (target "
        "under 0.5 ms)\n",
        std::log(rest[1600] / rest[400]) / std::log(4.0), rest[1600]);
  return 0;
}
