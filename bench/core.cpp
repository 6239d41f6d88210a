// Engine core costs: a frame of many behaviours, a timed-call pass, timed-call questions, a store flush.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/core/engine.h"

using namespace engine;

namespace {

class Spinner : public Behaviour {
 public:
  float angle = 0;
  float speed = 0;
  void update() override { angle += 90.0f * Time::deltaTime(); }
  void fixedUpdate() override { speed += 0.5f * Time::deltaTime(); }
};

// One frame of 10,000 active behaviours with frame and fixed-step callbacks. Frames of 0.02 s
// each run exactly one fixed step.
void BM_FrameOf10000Behaviours(benchmark::State& state) {
  Store store;
  World world(store);
  world.loadSceneNow("bench", [](World& w) {
    for (int i = 0; i < 10000; ++i) w.create("o" + std::to_string(i)).add<Spinner>();
  });
  world.frame(0.02f);
  for (auto _ : state) {
    world.frame(0.02f);
    benchmark::DoNotOptimize(world.lastFrame().fixedSteps);
  }
}
BENCHMARK(BM_FrameOf10000Behaviours)->Unit(benchmark::kMicrosecond);

class Ticker : public Behaviour {
 public:
  int ticks = 0;
  void tick() { ++ticks; }
};

// A frame whose timed-call pass holds 100,000 pending repeating calls, periods spread over one to two
// seconds, so about a hundredth of them is due in each 1/60 s frame.
void BM_TimedCallPassWith100000Pending(benchmark::State& state) {
  Store store;
  World world(store);
  std::vector<Ticker*> tickers;
  world.loadSceneNow("bench", [&](World& w) {
    for (int i = 0; i < 1000; ++i) tickers.push_back(&w.create("t").add<Ticker>());
  });
  for (int i = 0; i < 100000; ++i) {
    float period = 1.0f + static_cast<float>(i % 997) / 997.0f;
    tickers[static_cast<size_t>(i) % tickers.size()]->invokeRepeating(&Ticker::tick, period * 0.5f, period);
  }
  world.frame(1.0f / 60);
  // The whole frame is measured: its timed-call pass is the only work it has.
  for (auto _ : state) world.frame(1.0f / 60);
  state.counters["pending"] = static_cast<double>(world.timedCalls().size());
}
BENCHMARK(BM_TimedCallPassWith100000Pending)->Unit(benchmark::kMicrosecond);

class Asker : public Behaviour {
 public:
  int asked = 0;
  void tick() {}
  void refill() {}
  void update() override { asked += isInvoking(&Asker::refill); }
};

// One frame of 2,000 behaviours, each with a repeating call pending and asking once a frame
// whether another of its calls is.
void BM_IsInvokingFrom2000Behaviours(benchmark::State& state) {
  Store store;
  World world(store);
  world.loadSceneNow("bench", [](World& w) {
    for (int i = 0; i < 2000; ++i) w.create("asker").add<Asker>();
  });
  int i = 0;
  for (auto& o : world.objects())
    o->get<Asker>()->invokeRepeating(&Asker::tick, 1.0f + static_cast<float>(i++ % 100) / 100.0f, 1.0f);
  world.frame(1.0f / 60);
  for (auto _ : state) world.frame(1.0f / 60);
  state.counters["pending"] = static_cast<double>(world.timedCalls().size());
}
BENCHMARK(BM_IsInvokingFrom2000Behaviours)->Unit(benchmark::kMicrosecond);

// 10,000 store writes flushed to SQLite in one frame's transaction.
void BM_Flush10000StoreWrites(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / "arcade-bench-store";
  std::filesystem::remove_all(dir);
  Store store;
  store.open((dir / "store.db").string());
  int round = 0;
  for (auto _ : state) {
    ++round;
    for (int i = 0; i < 10000; ++i) store.setInt("key" + std::to_string(i), i + round);
    store.flush();
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Flush10000StoreWrites)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
