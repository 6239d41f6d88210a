// Every registered scene played for 60 s of game time by the seeded scripted player: per scene
// the median and 99th-percentile frame cost, the peak object count and the peak resident
// memory. Idle runs say little, since most scenes stand still without input. A scene with
// navigation agents counts as one with a crowd (its frame budget is larger). The table at the
// end names the slowest scene by its 99th percentile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/app/app.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

constexpr int kFrames = 60 * 60;
constexpr uint32_t kPlayerSeed = 1;
constexpr float kDt = 1.0f / 60;
constexpr double kBudgetMs = 1, kCrowdBudgetMs = 4, kMemoryBudgetMb = 64;

using Clock = std::chrono::steady_clock;

struct Figures {
  std::string scene;
  double medianMs = 0, p99Ms = 0, peakMb = 0;
  std::size_t peakObjects = 0;
  bool crowd = false;
};
std::vector<Figures> gFigures;

// The process's peak resident set since the last reset, in MB; the reset makes it per scene.
void resetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }
double peakMemoryMb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long kb = 0;
  while (status >> key) {
    if (key == "VmHWM:") {
      status >> kb;
      break;
    }
    status.ignore(256, '\n');
  }
  return kb / 1024.0;
}

bool hasCrowd(World& w) {
  for (auto& o : w.objects())
    if (o->get<NavMeshAgent>()) return true;
  return false;
}

void playScene(benchmark::State& state, const std::string& scene) {
  for (auto _ : state) {
    resetPeakMemory();
    Figures f{scene};
    std::vector<double> frames;
    frames.reserve(kFrames);
    {
      TestWorld t;
      t.load(scene);
      ScriptedPlayer player(kPlayerSeed);
      for (int i = 0; i < kFrames; ++i) {
        player.play(t.world(), kDt);
        auto start = Clock::now();
        t.world().frame(kDt);
        frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        f.peakObjects = std::max(f.peakObjects, t.world().objects().size());
        f.crowd = f.crowd || (i % 60 == 0 && hasCrowd(t.world()));
      }
      f.peakMb = peakMemoryMb();
    }
    std::sort(frames.begin(), frames.end());
    f.medianMs = frames[frames.size() / 2];
    f.p99Ms = frames[frames.size() * 99 / 100];
    state.counters["median_ms"] = f.medianMs;
    state.counters["p99_ms"] = f.p99Ms;
    state.counters["peak_objects"] = static_cast<double>(f.peakObjects);
    state.counters["peak_MB"] = f.peakMb;
    gFigures.push_back(f);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("ARCADE_QUIET") == nullptr) setenv("ARCADE_QUIET", "1", 0);
  for (const std::string& scene : SceneRegistry::names())
    benchmark::RegisterBenchmark(("play/" + scene).c_str(), playScene, scene)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (gFigures.empty()) return 0;
  std::printf("\n%-28s %10s %10s %8s %8s  %s\n", "scene (60 s played)", "median ms", "p99 ms", "objects", "peak MB",
              "within budget");
  const Figures* slowest = &gFigures.front();
  for (const Figures& f : gFigures) {
    bool ok = f.p99Ms < (f.crowd ? kCrowdBudgetMs : kBudgetMs) && f.peakMb < kMemoryBudgetMb;
    std::printf("%-28s %10.3f %10.3f %8zu %8.1f  %s%s\n", f.scene.c_str(), f.medianMs, f.p99Ms, f.peakObjects, f.peakMb,
                ok ? "yes" : "NO", f.crowd ? " (crowd)" : "");
    if (f.p99Ms > slowest->p99Ms) slowest = &f;
  }
  std::printf("slowest: \"%s\", 99th percentile %.3f ms\n", slowest->scene.c_str(), slowest->p99Ms);
  return 0;
}
