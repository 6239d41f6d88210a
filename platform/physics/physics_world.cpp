/*
 * Drives the fixed step and passes the public calls on to Impl, which holds all the state. Adding
 * a component or reporting a change only queues or flags it; the refresh at the start of a step,
 * or in syncTransforms, acts on it. A step then applies forces, either runs Bullet or just tends
 * the broadphase, writes poses back, and finds and delivers contacts.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/physics/physics_world_impl.h"

namespace engine {

using namespace physics_internal;

namespace {
constexpr float kPenetrationRecovery = 1.0f;  // share of a deep penetration undone per step
bool validLayer(int layer) { return layer >= 0 && layer < Layers::kMax; }
}  // namespace

PhysicsWorld::Impl::Impl(World& w) : world(w) {
  dynamics.setGravity(btVector3(0, kGravity, 0));
  // Penetration is undone in position only and in full at each step: bodies teleported into
  // solid colliders by code come straight out, and landings and stacks settle without hops.
  dynamics.getSolverInfo().m_erp2 = kPenetrationRecovery;
  // Bullet solves contacts at or below this distance with split impulses, so zero covers every
  // penetrating one.
  dynamics.getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
  dynamics.setForceUpdateAllAabbs(false);
}

// The states are destroyed before the dynamics world, which would otherwise keep pointers to freed
// objects. A Rigidbody can outlive this world, so its Bullet pointer is cleared.
PhysicsWorld::Impl::~Impl() {
  for (auto& b : bodies) {
    if (b->inWorld) dynamics.removeRigidBody(b->body.get());
    if (Rigidbody* r = b->ref.get()) PhysicsAccess::bullet(*r) = nullptr;
  }
  for (auto& s : colliders) removeSolo(*s);
  for (auto& s : fresh) removeSolo(*s);
}

// Sleeping dynamic bodies count too.
bool PhysicsWorld::Impl::anyDynamic() const {
  for (auto& b : bodies)
    if (b->inWorld && !b->kinematic) return true;
  return false;
}

void PhysicsWorld::Impl::fixedStep(float dt) {
  // Without dynamic bodies Bullet's step has nothing to do: contacts of static, kinematic
  // and trigger colliders are overlap tests, and the bounds are kept here.
  // Nor do bounds moved then need new pairs: the broadphase only keeps its trees in shape.
  bool dynamicBefore = anyDynamic();
  bulletMovesBounds = dynamicBefore;
  broadphase.m_deferedcollide = !dynamicBefore;
  refresh();
  bulletMovesBounds = false;
  applyForces();
  // Asked again because the refresh may have brought in the first dynamic body. If it removed the
  // last one, Bullet still steps, since bounds moved in that refresh were left to it.
  if (dynamicBefore || anyDynamic()) {
    broadphase.m_deferedcollide = false;
    poseSolos();
    // Zero substeps makes Bullet advance by dt itself, with no time carried over between calls.
    dynamics.stepSimulation(dt, 0, dt);
  } else {
    // Cleared first, or this call would search the trees for new pairs.
    broadphase.m_deferedcollide = false;
    broadphase.calculateOverlappingPairs(&dispatcher);
  }
  writeBack();
  findContacts();
  deliver();
}

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::add(Collider& c) { impl_->fresh.push_back(std::make_unique<ColliderState>(c, impl_->nextSerial++)); }
void PhysicsWorld::add(Rigidbody& r) { impl_->freshBodies.push_back(std::make_unique<BodyState>(r)); }
void PhysicsWorld::add(ParticleSystem& p) { impl_->particles.emplace_back(&p); }

void PhysicsWorld::physicsStep(World&, float dt) { impl_->fixedStep(dt); }

void PhysicsWorld::syncTransforms() {
  impl_->refresh();
  impl_->poseSolos();
}

void PhysicsWorld::componentChanged() {
  impl_->changed = true;
  ++impl_->changes;
}

// Up to 64 reports are listed, repeats included; the 65th empties the list and asks for a full
// check instead.
void PhysicsWorld::colliderChanged(const Collider& collider) {
  ++impl_->changes;
  if (impl_->changed) return;  // every collider is checked anyway
  if (impl_->touched.size() == Impl::kFewTouched) {
    impl_->changed = true;
    impl_->touched.clear();
    return;
  }
  impl_->touched.push_back(&collider);
}

namespace {
// Null for an object outside a world or a world without physics, so tellPhysics then does nothing.
PhysicsWorld* physicsOf(const Component& c) {
  return c.gameObject().inWorld() ? c.world().findService<PhysicsWorld>() : nullptr;
}
}  // namespace

void tellPhysics(const Component& c) {
  if (PhysicsWorld* physics = physicsOf(c)) physics->componentChanged();
}

// Overloads go by static type: a collider passed as a Component gets the full check.
void tellPhysics(const Collider& c) {
  if (PhysicsWorld* physics = physicsOf(c)) physics->colliderChanged(c);
}

void PhysicsWorld::sceneUnloaded(World&) {
  resetLayerCollisions();  // each scene sets its own
  // Takes in waiting colliders first, so the loop covers them too.
  impl_->adopt();
  for (auto& s : impl_->colliders) {
    Collider* c = s->ref.get();
    if (!c || c->isDestroyed()) {
      impl_->drop(*s);
      s->dead = true;
      impl_->anyDead = true;
    }
  }
  impl_->compact();
  std::erase_if(impl_->particles, [](const Ref<ParticleSystem>& p) { return !p; });
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
  if (!validLayer(a) || !validLayer(b)) {
    // If both are out of range, a is the one named.
    Log::warning("ignoreLayerCollision: layer " + std::to_string(validLayer(a) ? b : a) + " does not exist");
    return;
  }
  auto& rows = impl_->matrix.rows;
  auto ua = static_cast<size_t>(a), ub = static_cast<size_t>(b);
  if (ignore) {
    // Both rows change together: for layers 2 and 5, row 2 loses bit 5 and row 5 loses bit 2.
    // ignoresLayerCollision relies on this and reads one row.
    rows[ua] &= ~(1u << b);
    rows[ub] &= ~(1u << a);
  } else {
    rows[ua] |= 1u << b;
    rows[ub] |= 1u << a;
  }
  ++impl_->matrix.revision;
}

bool PhysicsWorld::ignoresLayerCollision(int a, int b) const {
  if (!validLayer(a) || !validLayer(b)) return false;
  return (impl_->matrix.mask(a) & (1u << b)) == 0;
}

void PhysicsWorld::resetLayerCollisions() {
  impl_->matrix.rows.fill(~0u);
  ++impl_->matrix.revision;
}

// Counts kinematic bodies as well as dynamic ones, but not those currently out of the simulation.
int PhysicsWorld::bodyCount() const {
  int n = 0;
  for (auto& b : impl_->bodies) n += b->inWorld ? 1 : 0;
  return n;
}

int PhysicsWorld::contactCount() const { return impl_->contacts; }

bool PhysicsWorld::raycast(vec3 origin, vec3 direction, float maxDistance, bool includeTriggers, RaycastHit& hit) {
  return impl_->raycast(origin, direction, maxDistance, includeTriggers, hit);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(vec3 origin, vec3 direction, float maxDistance, bool includeTriggers) {
  return impl_->raycastAll(origin, direction, maxDistance, includeTriggers);
}

std::vector<Collider*> PhysicsWorld::overlapSphere(vec3 center, float radius, bool includeTriggers) {
  return impl_->overlapSphere(center, radius, includeTriggers);
}

void PhysicsWorld::particlesStep(World& world, float dt) { impl_->particlePass(world, dt); }

}  // namespace engine
