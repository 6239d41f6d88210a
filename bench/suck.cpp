// One headless frame of each vacuum truck scene while the truck sweeps its field: the hose
// zones pull and suck objects, the stack grows and the truck turns at the fences. Per scene the
// number of suckable objects at the start, the median and the 99th-percentile frame cost in
// processor time. The fullest scene must hold at least 600 suckable objects and stay within
// 4 ms a frame.
#include "idle/carry/suck/suck.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

constexpr int kFrames = 60 * 30;
constexpr int kLegFrames = 90;  // frames the joystick holds one heading
constexpr float kDt = 1.0f / 60;
constexpr double kBudgetMs = 4;
constexpr size_t kFewestObjects = 600;
// Headings of the sweep, turned through in order.
constexpr vec2 kLegs[] = {{0, 1}, {1, 0.2f}, {0, -1}, {-1, 0.2f}, {0.7f, 0.7f}, {-0.7f, -0.7f}};

// The frame's cost is this thread's processor time, so a machine busy with other work does not
// show up as slow frames.
double threadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Figures {
  std::string scene;
  size_t objects = 0;
  double medianMs = 0, p99Ms = 0;
};
std::vector<Figures> gFigures;

void sweep(benchmark::State& state, const std::string& scene) {
  for (auto _ : state) {
    Figures f{scene};
    std::vector<double> frames;
    frames.reserve(kFrames);
    {
      TestWorld t;
      t.store().setInt("tutorial", 1);
      t.store().setInt("greenTask", 1000000);
      t.followSceneLoads(false);
      t.load(scene);
      t.step();
      f.objects = t.findComponents<suckObject>().size() + t.findComponents<suckMoney>().size();
      for (int i = 0; i < kFrames; ++i) {
        if (i % kLegFrames == 0) t.holdJoystick(kLegs[(i / kLegFrames) % std::size(kLegs)]);
        double start = threadMs();
        t.world().frame(kDt);
        frames.push_back(threadMs() - start);
      }
    }
    std::sort(frames.begin(), frames.end());
    f.medianMs = frames[frames.size() / 2];
    f.p99Ms = frames[frames.size() * 99 / 100];
    state.counters["objects"] = static_cast<double>(f.objects);
    state.counters["median_ms"] = f.medianMs;
    state.counters["p99_ms"] = f.p99Ms;
    gFigures.push_back(f);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("ARCADE_QUIET") == nullptr) setenv("ARCADE_QUIET", "1", 0);
  for (const char* scene : {"suck1", "suck2", "suck3new", "suck3", "suck4new", "suck4", "suck5new", "suck5"})
    benchmark::RegisterBenchmark((std::string("sweep/") + scene).c_str(), sweep, std::string(scene))
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (gFigures.empty()) return 0;
  const Figures* fullest = &gFigures.front();
  std::printf("\n%-12s %8s %10s %10s\n", "scene", "objects", "median ms", "p99 ms");
  for (const Figures& f : gFigures) {
    std::printf("%-12s %8zu %10.3f %10.3f\n", f.scene.c_str(), f.objects, f.medianMs, f.p99Ms);
    if (f.objects > fullest->objects) fullest = &f;
  }
  bool ok = fullest->objects >= kFewestObjects && fullest->p99Ms < kBudgetMs;
  std::printf("fullest: \"%s\", %zu objects, 99th percentile %.3f ms: %s\n", fullest->scene.c_str(), fullest->objects,
              fullest->p99Ms, ok ? "within budget" : "OVER BUDGET");
  return ok ? 0 : 1;
}
