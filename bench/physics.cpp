// The physics service against Bullet alone, on the same scenes in one run:
//   pile:   one fixed step of 500 boxes resting in a pile with 100 balls dropped onto it;
//   movers: one fixed step of 2,000 solid colliders moved by their transforms through 10
//           trigger zones, with begins and ends delivered to behaviours.
// Both sides use the engine's solver settings; the closing lines print engine / Bullet, from the
// medians of CPU time. Then the engine alone:
//   rays:   100 ray casts in a frame over 2,000 static colliders that do not move.
#include "platform/physics/physics.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

using namespace engine;

namespace {

// --- scenes ---

constexpr int kEpisode = 100;  // steps from the balls' release; the pile is rebuilt between episodes

std::vector<vec3> pileBoxes() {
  std::vector<vec3> out;
  for (int layer = 0; layer < 5; ++layer)
    for (int x = 0; x < 10; ++x)
      for (int z = 0; z < 10; ++z) out.emplace_back(x * 1.05f - 4.7f, 0.5f + layer * 1.0f, z * 1.05f - 4.7f);
  return out;
}

std::vector<vec3> pileBalls() {
  std::vector<vec3> out;
  for (int x = 0; x < 10; ++x)
    for (int z = 0; z < 10; ++z)
      out.emplace_back(x * 1.0f - 4.5f + 0.2f * (z % 2), 7.0f + 0.3f * ((x + z) % 4), z * 1.0f - 4.5f);
  return out;
}

constexpr int kMovers = 2000;
constexpr int kZones = 10;
constexpr float kTrack = 100;   // zones stand every 10 units along x; movers wrap around
constexpr float kSpeed = 0.1f;  // per step

vec3 moverStart(int i) {
  int lane = i % 16;
  int slot = i / 16;
  return {slot * (kTrack / 125.0f), -1.5f + static_cast<float>(lane % 4), -1.5f + static_cast<float>(lane / 4)};
}

float wrap(float x) { return x >= kTrack ? x - kTrack : x; }

// --- the engine ---

struct Counter : Behaviour {
  static inline long begins = 0, ends = 0;
  void onTriggerEnter(GameObject&) override { ++begins; }
  void onTriggerExit(GameObject&) override { ++ends; }
};

void buildPile(World& w) {
  GameObject& ground = w.create("ground").at({0, -0.5f, 0});
  ground.add<BoxCollider>(vec3(60, 1, 60));
  for (vec3 p : pileBoxes()) {
    GameObject& box = w.create("box").at(p);
    box.add<BoxCollider>();
    box.add<Rigidbody>();
  }
  for (vec3 p : pileBalls()) {
    GameObject& ball = w.create("ball").at(p);
    ball.add<SphereCollider>();
    ball.add<Rigidbody>();
  }
}

void buildMovers(World& w) {
  for (int i = 0; i < kZones; ++i) {
    GameObject& zone = w.create("zone").at({5.0f + 10.0f * static_cast<float>(i), 0, 0});
    zone.add<BoxCollider>(vec3(4)).isTrigger = true;
    zone.add<Counter>();
  }
  for (int i = 0; i < kMovers; ++i) {
    GameObject& mover = w.create("mover").at(moverStart(i));
    mover.add<BoxCollider>(vec3(0.5f));
    mover.add<Counter>();
  }
}

struct EnginePile {
  Store store;
  World world{store};
  void reset() {
    world.makeCurrent();
    world.loadSceneNow("pile", buildPile);
    world.service<PhysicsWorld>().syncTransforms();  // bodies are built before the clock runs
  }
  void step() { world.frame(World::kFixedStep); }
};

struct EngineMovers {
  Store store;
  World world{store};
  std::vector<Transform*> movers;
  EngineMovers() {
    world.makeCurrent();
    world.loadSceneNow("movers", buildMovers);
    for (auto& o : world.objects())
      if (o->name() == "mover") movers.push_back(&o->transform());
    for (int i = 0; i < 20; ++i) step();
    Counter::begins = Counter::ends = 0;
  }
  void step() {
    for (Transform* t : movers) {
      vec3 p = t->position();
      t->setPosition({wrap(p.x + kSpeed), p.y, p.z});
    }
    world.frame(World::kFixedStep);
  }
};

constexpr int kStatics = 2000;
constexpr int kRays = 100;

void buildStatics(World& w) {
  GameObject& ground = w.create("ground").at({50, -0.5f, 40});
  ground.add<BoxCollider>(vec3(110, 1, 90));
  for (int i = 0; i < kStatics - 1; ++i) {
    GameObject& crate = w.create("crate").at({static_cast<float>(i % 50) * 2, 0.5f, static_cast<float>(i / 50) * 2});
    crate.add<BoxCollider>();
  }
}

// Rays down onto the crates, as picks from the screen and ground probes cast them, spread
// over the grid.
Ray probe(int i) {
  float x = static_cast<float>(i % 10) * 10 + 0.7f, z = static_cast<float>(i / 10) * 8 + 0.3f;
  return {{x, 5, z}, -kUp};
}

// --- Bullet alone ---

struct Bare {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;

  Bare() {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getSolverInfo().m_erp2 = 1;
    world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
  }
  ~Bare() {
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }
  btRigidBody& body(btCollisionShape* shape, float mass, vec3 at) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    auto b = std::make_unique<btRigidBody>(mass, nullptr, shape, inertia);
    b->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
    b->setDamping(0, 0.0488f);  // the engine's default angular drag
    btRigidBody& ref = *b;
    objects.push_back(std::move(b));
    return ref;
  }
};

struct BarePile {
  std::unique_ptr<Bare> bare;
  void reset() {
    bare.reset();
    bare = std::make_unique<Bare>();
    auto& shapes = bare->shapes;
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(30, 0.5f, 30)));
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
    shapes.push_back(std::make_unique<btSphereShape>(0.5f));
    bare->world.addRigidBody(&bare->body(shapes[0].get(), 0, {0, -0.5f, 0}));
    for (vec3 p : pileBoxes()) bare->world.addRigidBody(&bare->body(shapes[1].get(), 1, p));
    for (vec3 p : pileBalls()) bare->world.addRigidBody(&bare->body(shapes[2].get(), 1, p));
  }
  void step() { bare->world.stepSimulation(World::kFixedStep, 0, World::kFixedStep); }
};

// Trigger zones on Bullet's own contact pipeline: overlaps come from contact manifolds.
struct BareMovers {
  Bare bare;
  std::vector<btRigidBody*> movers;
  std::vector<std::pair<int, int>> before, now, diff;
  long begins = 0, ends = 0;
  BareMovers() {
    bare.shapes.push_back(std::make_unique<btBoxShape>(btVector3(2, 2, 2)));
    bare.shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.25f, 0.25f, 0.25f)));
    for (int i = 0; i < kZones; ++i) {
      auto zone = std::make_unique<btCollisionObject>();
      zone->setCollisionShape(bare.shapes[0].get());
      zone->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
      zone->setWorldTransform(
          btTransform(btQuaternion::getIdentity(), btVector3(5.0f + 10.0f * static_cast<float>(i), 0, 0)));
      zone->setUserIndex(i);
      bare.world.addCollisionObject(zone.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
      bare.objects.push_back(std::move(zone));
    }
    for (int i = 0; i < kMovers; ++i) {
      btRigidBody& b = bare.body(bare.shapes[1].get(), 0, moverStart(i));
      b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      b.setActivationState(DISABLE_DEACTIVATION);
      b.setUserIndex(kZones + i);
      bare.world.addRigidBody(&b);
      movers.push_back(&b);
    }
    for (int i = 0; i < 20; ++i) step();
    begins = ends = 0;
  }
  void step() {
    for (btRigidBody* b : movers) {
      btTransform t = b->getWorldTransform();
      btVector3 p = t.getOrigin();
      p.setX(wrap(p.x() + kSpeed));
      t.setOrigin(p);
      b->setWorldTransform(t);
      b->setInterpolationWorldTransform(t);
    }
    bare.world.stepSimulation(World::kFixedStep, 0, World::kFixedStep);
    now.clear();
    int n = bare.dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = bare.dispatcher.getManifoldByIndexInternal(i);
      if (m->getNumContacts() == 0) continue;
      int a = m->getBody0()->getUserIndex(), b = m->getBody1()->getUserIndex();
      now.emplace_back(std::min(a, b), std::max(a, b));
    }
    std::sort(now.begin(), now.end());
    diff.clear();
    std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::back_inserter(diff));
    begins += static_cast<long>(diff.size());
    diff.clear();
    std::set_difference(before.begin(), before.end(), now.begin(), now.end(), std::back_inserter(diff));
    ends += static_cast<long>(diff.size());
    before.swap(now);
  }
};

// --- benchmarks: one fixed step per iteration ---

template <class Scene>
void episodes(benchmark::State& state, Scene& scene) {
  int step = kEpisode;
  for (auto _ : state) {
    if (step == kEpisode) {
      state.PauseTiming();
      scene.reset();
      step = 0;
      state.ResumeTiming();
    }
    scene.step();
    ++step;
  }
}

void pileEngine(benchmark::State& state) {
  EnginePile scene;
  episodes(state, scene);
  state.counters["bodies"] = scene.world.service<PhysicsWorld>().bodyCount();
}

void pileBullet(benchmark::State& state) {
  BarePile scene;
  episodes(state, scene);
}

void moversEngine(benchmark::State& state) {
  EngineMovers scene;
  for (auto _ : state) scene.step();
  double steps = static_cast<double>(state.iterations());
  state.counters["begins/step"] = static_cast<double>(Counter::begins) / 2 / steps;  // both sides hear each
  state.counters["ends/step"] = static_cast<double>(Counter::ends) / 2 / steps;
}

void moversBullet(benchmark::State& state) {
  BareMovers scene;
  for (auto _ : state) scene.step();
  double steps = static_cast<double>(state.iterations());
  state.counters["begins/step"] = static_cast<double>(scene.begins) / steps;
  state.counters["ends/step"] = static_cast<double>(scene.ends) / steps;
}

double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The engine and Bullet alone in alternating stretches of one run, so that other load on the
// machine weighs on both alike; each iteration is one stretch of each.
template <class Engine, class Bullet>
void paired(benchmark::State& state, Engine& engine, Bullet& bullet, bool episodes) {
  double te = 0, tb = 0;
  for (auto _ : state) {
    if (episodes) {
      state.PauseTiming();
      if constexpr (requires { engine.reset(); }) engine.reset();
      if constexpr (requires { bullet.reset(); }) bullet.reset();
      state.ResumeTiming();
    }
    double t0 = threadSeconds();
    for (int i = 0; i < kEpisode; ++i) engine.step();
    double t1 = threadSeconds();
    for (int i = 0; i < kEpisode; ++i) bullet.step();
    double t2 = threadSeconds();
    te += t1 - t0;
    tb += t2 - t1;
  }
  double steps = static_cast<double>(state.iterations()) * kEpisode;
  state.counters["engine_us"] = te / steps * 1e6;
  state.counters["bullet_us"] = tb / steps * 1e6;
  state.counters["ratio"] = tb > 0 ? te / tb : 0;
}

void pileRatio(benchmark::State& state) {
  EnginePile engine;
  BarePile bullet;
  paired(state, engine, bullet, true);
}

void moversRatio(benchmark::State& state) {
  EngineMovers engine;
  BareMovers bullet;
  paired(state, engine, bullet, false);
}

void rays(benchmark::State& state) {
  Store store;
  World world{store};
  world.makeCurrent();
  world.loadSceneNow("statics", buildStatics);
  world.frame(World::kFixedStep);
  long hits = 0;
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    world.frame(World::kFixedStep);
    state.ResumeTiming();
    double t0 = threadSeconds();
    for (int i = 0; i < kRays; ++i) {
      RaycastHit hit;
      hits += Physics::raycast(probe(i), hit, 10) ? 1 : 0;
    }
    seconds += threadSeconds() - t0;
  }
  double frames = static_cast<double>(state.iterations());
  state.counters["hits/frame"] = static_cast<double>(hits) / frames;
  state.counters["frame_us"] = seconds / frames * 1e6;
}

BENCHMARK(pileEngine)->Unit(benchmark::kMicrosecond)->Iterations(10 * kEpisode);
BENCHMARK(pileBullet)->Unit(benchmark::kMicrosecond)->Iterations(10 * kEpisode);
BENCHMARK(moversEngine)->Unit(benchmark::kMicrosecond)->MinTime(1);
BENCHMARK(moversBullet)->Unit(benchmark::kMicrosecond)->MinTime(1);
BENCHMARK(pileRatio)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(moversRatio)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(rays)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

struct Keep : benchmark::ConsoleReporter {
  std::map<std::string, std::map<std::string, double>> counters;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (auto& r : runs)
      for (auto& [name, c] : r.counters) counters[r.benchmark_name()][name] = c.value;
  }
  // From the median of repeated runs where there is one, else from the single run.
  double counter(const std::string& bench, const std::string& name) {
    double single = 0;
    for (auto& [key, values] : counters) {
      if (key.rfind(bench, 0) != 0 || !values.count(name)) continue;
      if (key.ends_with("_median")) return values[name];
      if (!key.ends_with("_mean") && !key.ends_with("_stddev") && !key.ends_with("_cv")) single = values[name];
    }
    return single;
  }
  void line(const char* label, const std::string& bench, const char* target) {
    std::printf("%s engine / Bullet = %.3f (%.0f us / %.0f us a step; target %s)\n", label, counter(bench, "ratio"),
                counter(bench, "engine_us"), counter(bench, "bullet_us"), target);
  }
};

}  // namespace

int main(int argc, char** argv) {
  Log::setQuiet(true);
  // Runs of the engine and of Bullet alone are interleaved and repeated so that a busy
  // machine weighs on both sides alike; flags given on the command line come later and win.
  std::vector<char*> args{argv[0]};
  std::string repeat = "--benchmark_repetitions=5", mix = "--benchmark_enable_random_interleaving=true",
              brief = "--benchmark_report_aggregates_only=true";
  args.insert(args.end(), {repeat.data(), mix.data(), brief.data()});
  args.insert(args.end(), argv + 1, argv + argc);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  Keep reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.line("pile:  ", "pileRatio", "at most 1.15");
  reporter.line("movers:", "moversRatio", "at most 1, and under 2000 us a step");
  std::printf("rays:   %d a frame over %d static colliders: %.0f us a frame (target under 500 us)\n", kRays, kStatics,
              reporter.counter("rays", "frame_us"));
  benchmark::Shutdown();
  return 0;
}
