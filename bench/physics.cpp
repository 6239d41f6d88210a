// The physics service against Bullet alone, on the same scenes in one run:
//   pile:   one fixed step of 500 boxes resting in a pile with 100 balls dropped onto it;
//   movers: one fixed step of 2,000 solid colliders moved by their transforms through 10
//           trigger zones, with begins and ends delivered to behaviours.
// Both sides use the engine's solver settings; the closing lines print engine / Bullet.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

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
    for (int z = 0; z < 10; ++z) out.emplace_back(x * 1.0f - 4.5f + 0.2f * (z % 2), 7.0f + 0.3f * ((x + z) % 4), z * 1.0f - 4.5f);
  return out;
}

constexpr int kMovers = 2000;
constexpr int kZones = 10;
constexpr float kTrack = 100;  // zones stand every 10 units along x; movers wrap around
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

void pileEngine(benchmark::State& state) {
  Store store;
  World world(store);
  world.makeCurrent();
  int step = kEpisode;
  for (auto _ : state) {
    if (step == kEpisode) {
      state.PauseTiming();
      world.loadSceneNow("pile", buildPile);
      world.service<PhysicsWorld>().syncTransforms();
      step = 0;
      state.ResumeTiming();
    }
    world.frame(World::kFixedStep);
    ++step;
  }
  state.counters["bodies"] = world.service<PhysicsWorld>().bodyCount();
  state.counters["contacts"] = world.service<PhysicsWorld>().contactCount();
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

void moversEngine(benchmark::State& state) {
  Store store;
  World world(store);
  world.makeCurrent();
  world.loadSceneNow("movers", buildMovers);
  std::vector<Transform*> movers;
  for (auto& o : world.objects())
    if (o->name() == "mover") movers.push_back(&o->transform());
  auto advance = [&] {
    for (Transform* t : movers) {
      vec3 p = t->position();
      t->setPosition({wrap(p.x + kSpeed), p.y, p.z});
    }
    world.frame(World::kFixedStep);
  };
  for (int i = 0; i < 20; ++i) advance();
  Counter::begins = Counter::ends = 0;
  for (auto _ : state) advance();
  double steps = static_cast<double>(state.iterations());
  state.counters["begins/step"] = static_cast<double>(Counter::begins) / 2 / steps;
  state.counters["ends/step"] = static_cast<double>(Counter::ends) / 2 / steps;
  state.counters["pairs"] = world.service<PhysicsWorld>().contactCount();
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

void pileBullet(benchmark::State& state) {
  std::unique_ptr<Bare> bare;
  int step = kEpisode;
  for (auto _ : state) {
    if (step == kEpisode) {
      state.PauseTiming();
      bare.reset();
      bare = std::make_unique<Bare>();
      auto& shapes = bare->shapes;
      shapes.push_back(std::make_unique<btBoxShape>(btVector3(30, 0.5f, 30)));
      shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
      shapes.push_back(std::make_unique<btSphereShape>(0.5f));
      bare->world.addRigidBody(&bare->body(shapes[0].get(), 0, {0, -0.5f, 0}));
      for (vec3 p : pileBoxes()) bare->world.addRigidBody(&bare->body(shapes[1].get(), 1, p));
      for (vec3 p : pileBalls()) bare->world.addRigidBody(&bare->body(shapes[2].get(), 1, p));
      step = 0;
      state.ResumeTiming();
    }
    bare->world.stepSimulation(World::kFixedStep, 0, World::kFixedStep);
    ++step;
  }
}

void moversBullet(benchmark::State& state) {
  Bare bare;
  bare.shapes.push_back(std::make_unique<btBoxShape>(btVector3(2, 2, 2)));
  bare.shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.25f, 0.25f, 0.25f)));
  for (int i = 0; i < kZones; ++i) {
    auto zone = std::make_unique<btCollisionObject>();
    zone->setCollisionShape(bare.shapes[0].get());
    zone->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
    zone->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(5.0f + 10.0f * static_cast<float>(i), 0, 0)));
    zone->setUserIndex(i);
    bare.world.addCollisionObject(zone.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    bare.objects.push_back(std::move(zone));
  }
  std::vector<btRigidBody*> movers;
  for (int i = 0; i < kMovers; ++i) {
    btRigidBody& b = bare.body(bare.shapes[1].get(), 0, moverStart(i));
    b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    b.setActivationState(DISABLE_DEACTIVATION);
    b.setUserIndex(kZones + i);
    bare.world.addRigidBody(&b);
    movers.push_back(&b);
  }
  std::vector<std::pair<int, int>> before, now;
  long begins = 0, ends = 0;
  auto advance = [&] {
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
    std::vector<std::pair<int, int>> diff;
    std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::back_inserter(diff));
    begins += static_cast<long>(diff.size());
    diff.clear();
    std::set_difference(before.begin(), before.end(), now.begin(), now.end(), std::back_inserter(diff));
    ends += static_cast<long>(diff.size());
    before.swap(now);
  };
  for (int i = 0; i < 20; ++i) advance();
  begins = ends = 0;
  for (auto _ : state) advance();
  double steps = static_cast<double>(state.iterations());
  state.counters["begins/step"] = static_cast<double>(begins) / steps;
  state.counters["ends/step"] = static_cast<double>(ends) / steps;
  state.counters["pairs"] = static_cast<double>(before.size());
}

BENCHMARK(pileEngine)->Unit(benchmark::kMicrosecond)->Iterations(20 * kEpisode);
BENCHMARK(pileBullet)->Unit(benchmark::kMicrosecond)->Iterations(20 * kEpisode);
BENCHMARK(moversEngine)->Unit(benchmark::kMicrosecond)->MinTime(2);
BENCHMARK(moversBullet)->Unit(benchmark::kMicrosecond)->MinTime(2);

struct Keep : benchmark::ConsoleReporter {
  std::map<std::string, double> times;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (auto& r : runs) times[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
  double ratio(const std::string& engine, const std::string& bullet) {
    auto e = std::find_if(times.begin(), times.end(), [&](auto& t) { return t.first.rfind(engine, 0) == 0; });
    auto b = std::find_if(times.begin(), times.end(), [&](auto& t) { return t.first.rfind(bullet, 0) == 0; });
    return e == times.end() || b == times.end() || b->second == 0 ? 0 : e->second / b->second;
  }
};

}  // namespace

int main(int argc, char** argv) {
  Log::setQuiet(true);
  benchmark::Initialize(&argc, argv);
  Keep reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("pile:   engine / Bullet = %.3f (target at most 1.15)\n", reporter.ratio("pileEngine", "pileBullet"));
  std::printf("movers: engine / Bullet = %.3f (target at most 1, and under 2000 us a step)\n",
              reporter.ratio("moversEngine", "moversBullet"));
  benchmark::Shutdown();
  return 0;
}
