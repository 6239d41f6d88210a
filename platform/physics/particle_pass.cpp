// The particle pass at the end of each frame: systems simulated, their collisions delivered.
#include "platform/physics/physics_world_impl.h"

namespace engine {

namespace {

// Lets a particle system cast segments against the world's colliders without knowing the world's
// internals. `impl` must be set before the first cast.
struct SegmentCast : SegmentCaster {
  PhysicsWorld::Impl* impl;
  Collider* cast(vec3 from, vec3 to) override { return impl->firstSolid(from, to); }
};

}  // namespace

void PhysicsWorld::Impl::particlePass(World& world, float dt) {
  auto& list = particles;
  std::erase_if(list, [](const Ref<ParticleSystem>& p) { return !p || p->isDestroyed(); });
  if (list.empty()) return;
  // Simulating a system can destroy objects, so the loop runs over a copy and checks each entry
  // again.
  std::vector<Ref<ParticleSystem>> systems = list;
  SegmentCast caster;
  caster.impl = this;
  bool synced = false;
  std::vector<Collider*> hits;
  std::vector<std::pair<Ref<GameObject>, Ref<GameObject>>> deliveries;
  for (auto& ref : systems) {
    ParticleSystem* p = ref.get();
    if (!p || p->isDestroyed()) continue;
    // Colliders are synced once per pass, and only if a system collides.
    if (p->collision && !synced) {
      syncForQuery();
      synced = true;
    }
    hits.clear();
    float frameTime = p->useUnscaledTime ? world.unscaledDeltaTime() : dt;
    // Taken before simulating, which may destroy the emitter's object.
    Ref<GameObject> emitter(&p->gameObject());
    PhysicsAccess::simulate(*p, frameTime, &caster, hits);
    for (Collider* c : hits) deliveries.emplace_back(Ref<GameObject>(&c->gameObject()), emitter);
  }
  // Callbacks wait until all systems are simulated, so they cannot disturb the casts. Each hit
  // particle makes its own call.
  for (auto& [target, emitter] : deliveries) {
    GameObject* t = target.get();
    GameObject* e = emitter.get();
    if (!t || !e || !t->activeInHierarchy()) continue;
    t->forEachBehaviour([&](Behaviour& b) {
      // Checked again because an earlier behaviour may have hidden the target.
      if (t->activeInHierarchy()) b.onParticleCollision(*e);
    });
  }
}

}  // namespace engine
