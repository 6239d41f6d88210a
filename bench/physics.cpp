// The physics service against Bullet alone, on the same scenes in one run:
//   pile:   one fixed step of 500 boxes resting in a pile with 100 balls dropped onto it;
//   movers: one fixed step of 2,000 (and of 8,000) solid colliders moved by their transforms
//           through 10 trigger zones, with begins and ends delivered to behaviours; Bullet
//           alone in the two forms its users write trigger zones in (broadphase box queries and
//           ghost objects), the faster of them the floor.
// The pile uses the engine's solver settings on both sides; the closing lines print engine /
// Bullet, from the medians of CPU time. Then the engine alone:
//   rays:   100 ray casts in a frame over 2,000 static colliders that do not move.
#include "platform/physics/physics.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <time.h>

#include <algorithm>
#include <cmath>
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

constexpr int kZones = 10;
constexpr float kTrack = 100;   // zones stand every 10 units along x; movers wrap around
constexpr float kSpeed = 0.1f;  // per step

// Sixteen lanes, each with an even share of the movers spread along the track.
vec3 moverStart(int i, int count) {
  int lane = i % 16;
  int slot = i / 16;
  float spacing = kTrack * 16 / static_cast<float>(count);
  return {static_cast<float>(slot) * spacing, -1.5f + static_cast<float>(lane % 4),
          -1.5f + static_cast<float>(lane / 4)};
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

void buildMovers(World& w, int count) {
  for (int i = 0; i < kZones; ++i) {
    GameObject& zone = w.create("zone").at({5.0f + 10.0f * static_cast<float>(i), 0, 0});
    zone.add<BoxCollider>(vec3(4)).isTrigger = true;
    zone.add<Counter>();
  }
  for (int i = 0; i < count; ++i) {
    GameObject& mover = w.create("mover").at(moverStart(i, count));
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
  explicit EngineMovers(int count) {
    world.makeCurrent();
    world.loadSceneNow("movers", [count](World& w) { buildMovers(w, count); });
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

// Trigger zones as users of Bullet alone write them, in a collision world with no dynamics:
// the movers are collision objects whose bounds are moved with the broadphase's deferred
// collide (the engine's own setting), and each step's overlaps are tested exactly (the boxes
// stay axis-aligned, so their own bounds are their shapes) and compared with the last step's.
struct BareZones {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  btBoxShape zoneShape{btVector3(2, 2, 2)};
  btBoxShape moverShape{btVector3(0.25f, 0.25f, 0.25f)};
  std::vector<std::unique_ptr<btCollisionObject>> zones, movers;
  std::vector<std::vector<int>> before, now;  // movers inside each zone, in index order
  std::vector<int> diff;
  long begins = 0, ends = 0;

  BareZones(int count, bool ghosts) : before(kZones), now(kZones) {
    broadphase.m_deferedcollide = true;
    for (int i = 0; i < kZones; ++i) {
      std::unique_ptr<btCollisionObject> zone;
      if (ghosts)
        zone = std::make_unique<btGhostObject>();
      else
        zone = std::make_unique<btCollisionObject>();
      zone->setCollisionShape(&zoneShape);
      zone->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
      zone->setWorldTransform(
          btTransform(btQuaternion::getIdentity(), btVector3(5.0f + 10.0f * static_cast<float>(i), 0, 0)));
      // Box queries find the zones nothing; ghosts pair with movers only.
      world.addCollisionObject(zone.get(), btBroadphaseProxy::SensorTrigger,
                               ghosts ? btBroadphaseProxy::DefaultFilter : 0);
      zones.push_back(std::move(zone));
    }
    for (int i = 0; i < count; ++i) {
      auto mover = std::make_unique<btCollisionObject>();
      mover->setCollisionShape(&moverShape);
      mover->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
      mover->setActivationState(DISABLE_DEACTIVATION);
      vec3 p = moverStart(i, count);
      mover->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
      mover->setUserIndex(i);
      world.addCollisionObject(mover.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::SensorTrigger);
      movers.push_back(std::move(mover));
    }
    if (ghosts) broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
  }
  ~BareZones() {
    for (auto& o : movers) world.removeCollisionObject(o.get());
    for (auto& o : zones) world.removeCollisionObject(o.get());
  }

  void move() {
    for (auto& m : movers) {
      btTransform& t = m->getWorldTransform();
      btVector3& p = t.getOrigin();
      p.setX(wrap(p.x() + kSpeed));
      world.updateSingleAabb(m.get());
    }
  }
  void inside(int zone, const btCollisionObject& o) {
    btVector3 lo, hi, zlo, zhi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    zones[static_cast<size_t>(zone)]->getCollisionShape()->getAabb(
        zones[static_cast<size_t>(zone)]->getWorldTransform(), zlo, zhi);
    if (TestAabbAgainstAabb2(lo, hi, zlo, zhi)) now[static_cast<size_t>(zone)].push_back(o.getUserIndex());
  }
  void compare() {
    for (int z = 0; z < kZones; ++z) {
      auto& n = now[static_cast<size_t>(z)];
      auto& b = before[static_cast<size_t>(z)];
      std::sort(n.begin(), n.end());
      diff.clear();
      std::set_difference(n.begin(), n.end(), b.begin(), b.end(), std::back_inserter(diff));
      begins += static_cast<long>(diff.size());
      diff.clear();
      std::set_difference(b.begin(), b.end(), n.begin(), n.end(), std::back_inserter(diff));
      ends += static_cast<long>(diff.size());
      b.swap(n);
      n.clear();
    }
  }

  btGhostPairCallback ghostPairs;
};

// Each zone asks the broadphase for what overlaps its box.
struct BareQueries : BareZones {
  struct Collect : btBroadphaseAabbCallback {
    BareQueries* self = nullptr;
    int zone = 0;
    bool process(const btBroadphaseProxy* p) override {
      self->inside(zone, *static_cast<const btCollisionObject*>(p->m_clientObject));
      return true;
    }
  };
  explicit BareQueries(int count) : BareZones(count, false) {
    for (int i = 0; i < 20; ++i) step();
    begins = ends = 0;
  }
  void step() {
    move();
    // Bounds moved with the deferred collide find no pairs; the broadphase's own pass keeps
    // its trees balanced.
    broadphase.m_deferedcollide = false;
    broadphase.calculateOverlappingPairs(&dispatcher);
    broadphase.m_deferedcollide = true;
    Collect cb;
    cb.self = this;
    for (int z = 0; z < kZones; ++z) {
      cb.zone = z;
      btVector3 lo, hi;
      zones[static_cast<size_t>(z)]->getCollisionShape()->getAabb(zones[static_cast<size_t>(z)]->getWorldTransform(),
                                                                  lo, hi);
      broadphase.aabbTest(lo, hi, cb);
    }
    compare();
  }
};

// Each zone is a ghost object: the broadphase's pair pass keeps the movers whose bounds
// touch it.
struct BareGhosts : BareZones {
  explicit BareGhosts(int count) : BareZones(count, true) {
    for (int i = 0; i < 20; ++i) step();
    begins = ends = 0;
  }
  void step() {
    move();
    broadphase.calculateOverlappingPairs(&dispatcher);
    for (int z = 0; z < kZones; ++z) {
      auto* ghost = static_cast<btGhostObject*>(zones[static_cast<size_t>(z)].get());
      int n = ghost->getNumOverlappingObjects();
      for (int i = 0; i < n; ++i) inside(z, *ghost->getOverlappingObject(i));
    }
    compare();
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

// The engine and both forms of Bullet alone in alternating stretches; the ratio is against
// the faster form.
void moversRatio(benchmark::State& state) {
  int count = static_cast<int>(state.range(0));
  EngineMovers engine(count);
  BareQueries queries(count);
  BareGhosts ghosts(count);
  Counter::begins = Counter::ends = 0;
  double te = 0, tq = 0, tg = 0;
  for (auto _ : state) {
    double t0 = threadSeconds();
    for (int i = 0; i < kEpisode; ++i) engine.step();
    double t1 = threadSeconds();
    for (int i = 0; i < kEpisode; ++i) queries.step();
    double t2 = threadSeconds();
    for (int i = 0; i < kEpisode; ++i) ghosts.step();
    double t3 = threadSeconds();
    te += t1 - t0;
    tq += t2 - t1;
    tg += t3 - t2;
  }
  double steps = static_cast<double>(state.iterations()) * kEpisode;
  double floor = std::min(tq, tg);
  state.counters["engine_us"] = te / steps * 1e6;
  state.counters["queries_us"] = tq / steps * 1e6;
  state.counters["ghosts_us"] = tg / steps * 1e6;
  state.counters["bullet_us"] = floor / steps * 1e6;
  state.counters["ratio"] = floor > 0 ? te / floor : 0;
  // Each side's begins a step, to show that all three do the same work (the engine's are
  // heard by both colliders).
  state.counters["engine_begins"] = static_cast<double>(Counter::begins) / 2 / steps;
  state.counters["queries_begins"] = static_cast<double>(queries.begins) / steps;
  state.counters["ghosts_begins"] = static_cast<double>(ghosts.begins) / steps;
  state.counters["ends_diff"] = static_cast<double>(Counter::ends / 2 - queries.ends + Counter::ends / 2 - ghosts.ends);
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
BENCHMARK(pileRatio)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(moversRatio)->Unit(benchmark::kMillisecond)->Arg(2000)->Arg(8000)->Iterations(4);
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
  for (const char* n : {"2000", "8000"}) {
    std::string bench = std::string("moversRatio/") + n;
    std::printf(
        "movers %s: engine / Bullet = %.3f (%.0f us / %.0f us a step; box queries %.0f us, ghosts %.0f us; "
        "target at most 1.15)\n",
        n, reporter.counter(bench, "ratio"), reporter.counter(bench, "engine_us"), reporter.counter(bench, "bullet_us"),
        reporter.counter(bench, "queries_us"), reporter.counter(bench, "ghosts_us"));
  }
  // How the cost grows from 2,000 to 8,000 movers: t ~ n^exponent.
  auto exponent = [&](const char* name) {
    double a = reporter.counter("moversRatio/2000", name), b = reporter.counter("moversRatio/8000", name);
    return a > 0 && b > 0 ? std::log(b / a) / std::log(4.0) : 0.0;
  };
  std::printf("movers 2000 to 8000: cost grows with exponent %.2f for the engine, %.2f for Bullet alone\n",
              exponent("engine_us"), exponent("bullet_us"));
  std::printf("rays:   %d a frame over %d static colliders: %.0f us a frame (target under 500 us)\n", kRays, kStatics,
              reporter.counter("rays", "frame_us"));
  benchmark::Shutdown();
  return 0;
}
