// Rigid bodies: the compound of their colliders, their parameters and the forces given them.
#include <algorithm>

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world_impl.h"

namespace engine {

using namespace physics_internal;

namespace {

// Builds the Bullet side of a rigid body: the shape made from its solid colliders, the body around
// it, its checked parameters and the forces gathered for it. rebuildBody takes the body out of the
// world, renews its shape and clears paramsSet, so applyParams has to follow before the body has
// its real mass, inertia, damping and factors. Both leave putting the body back into the world to
// their caller. applyForces works on all bodies at once and empties the sums held in each
// Rigidbody.
bool isIdentity(const btTransform& t) { return samePose(t, btTransform::getIdentity()); }

// Bullet keeps (1 - d)^dt of the velocity per step; drag keeps 1 - drag * dt.
btScalar damping(float drag) {
  // With a step of 0.02 and drag 1, kept is 0.98 and the result is 1 - 0.98^50, about 0.64, which
  // Bullet turns back into 0.98 per step. The max keeps a huge drag from giving pow a negative
  // base, which would yield NaN.
  float kept = std::max(0.0f, 1 - drag * World::kFixedStep);
  return 1 - std::pow(kept, 1 / World::kFixedStep);
}

}  // namespace

btCollisionShape* PhysicsWorld::Impl::bodyShape(BodyState& b) {
  if (b.solids.empty()) return &b.empty;
  // A lone collider at the body's origin serves as the shape itself. b.compound then stays null,
  // which tells memberFor to ignore child indices.
  if (b.solids.size() == 1 && isIdentity(b.solids[0]->local)) return b.solids[0]->shape.get();
  b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
  // Children go in by the order of solids, so a child index reported by Bullet is also an index
  // into solids.
  for (ColliderState* m : b.solids) b.compound->addChildShape(m->local, m->shape.get());
  return b.compound.get();
}

void PhysicsWorld::Impl::rebuildBody(BodyState& b) {
  if (b.inWorld) takeOut(b);
  // The body still points at the old compound until setCollisionShape below, so it is parked until
  // releaseShapes instead of freed here.
  if (b.compound) compoundGraveyard.push_back(std::move(b.compound));
  btCollisionShape* shape = bodyShape(b);
  if (!b.body) {
    Rigidbody& r = *b.ref;
    // Mass 1 only makes the body dynamic for now; applyParams sets the real mass and inertia.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kBody);
    // Without this flag, adding the body to the world would overwrite the gravity set in
    // applyParams.
    b.body->setFlags(BT_DISABLE_WORLD_GRAVITY);
    b.body->setLinearVelocity(bt(PhysicsAccess::velocity(r)));
    b.body->setAngularVelocity(bt(PhysicsAccess::angularVelocity(r)));
    PhysicsAccess::bullet(r) = b.body.get();
  } else {
    b.body->setCollisionShape(shape);
  }
  b.dirty = false;
  // Inertia depends on the shape, so applyParams must run in full even if no field changed.
  b.paramsSet = false;
}

// Bad values are refused (mass) or clamped (drags), with a warning.
void PhysicsWorld::Impl::checkParams(BodyState& b, Rigidbody& r) {
  auto who = [&] { return "Rigidbody on " + named(*b.owner); };
  // Written as a negated test so that NaN fails too; b.mass is the last mass accepted.
  if (!(r.mass > 0) || !std::isfinite(r.mass)) {
    Log::warning(who() + ": mass " + str(r.mass) + " must be positive; kept " + str(b.mass));
    r.mass = b.mass;
  }
  if (!(r.drag >= 0) || !std::isfinite(r.drag)) {
    Log::warning(who() + ": drag " + str(r.drag) + " must not be negative; set to 0");
    r.drag = 0;
  }
  if (!(r.angularDrag >= 0) || !std::isfinite(r.angularDrag)) {
    Log::warning(who() + ": angular drag " + str(r.angularDrag) + " must not be negative; set to 0");
    r.angularDrag = 0;
  }
}

void PhysicsWorld::Impl::applyParams(BodyState& b, Rigidbody& r) {
  bool changed = !b.paramsSet || r.mass != b.mass || r.isKinematic != b.kinematic || r.useGravity != b.gravity ||
                 r.drag != b.drag || r.angularDrag != b.angularDrag || r.constraints != b.constraints;
  if (!changed) return;
  // Bullet sorts a body into its filter group and lists when it is added, so a switch of kinematic
  // needs it taken out and added again.
  if (b.inWorld && (!b.paramsSet || r.isKinematic != b.kinematic)) takeOut(b);
  b.mass = r.mass;
  b.kinematic = r.isKinematic;
  b.gravity = r.useGravity;
  b.drag = r.drag;
  b.angularDrag = r.angularDrag;
  b.constraints = r.constraints;
  b.paramsSet = true;
  btRigidBody& body = *b.body;
  int flags = body.getCollisionFlags();
  if (b.kinematic) {
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(0, btVector3(0, 0, 0));
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // Must precede setMassProps, which clears Bullet's static flag for a non-zero mass; writing
    // the older flags afterwards would bring it back.
    body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    btVector3 inertia(0, 0, 0);
    // With no solids there is no shape to compute inertia from; a mass of 5 gets 0.5 on each axis,
    // so torque still turns it.
    if (b.solids.empty())
      inertia.setValue(0.1f * b.mass, 0.1f * b.mass, 0.1f * b.mass);
    else
      body.getCollisionShape()->calculateLocalInertia(b.mass, inertia);
    body.setMassProps(b.mass, inertia);
    // Forced, because setActivationState does not leave the DISABLE_DEACTIVATION state of a body
    // that was kinematic.
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0);
  }
  body.updateInertiaTensor();
  // Bullet scales gravity by the mass it holds, so this follows setMassProps.
  body.setGravity(b.gravity ? btVector3(0, kGravity, 0) : btVector3(0, 0, 0));
  body.setDamping(damping(b.drag), damping(b.angularDrag));
  unsigned c = b.constraints;
  // A set bit yields 0: with freezePositionY alone the linear factor is (1, 0, 1).
  auto free = [c](unsigned bit) { return (c & bit) ? btScalar(0) : btScalar(1); };
  body.setLinearFactor(btVector3(free(RigidbodyConstraints::freezePositionX),
                                 free(RigidbodyConstraints::freezePositionY),
                                 free(RigidbodyConstraints::freezePositionZ)));
  body.setAngularFactor(btVector3(free(RigidbodyConstraints::freezeRotationX),
                                  free(RigidbodyConstraints::freezeRotationY),
                                  free(RigidbodyConstraints::freezeRotationZ)));
}

void PhysicsWorld::Impl::applyForces() {
  for (auto& b : bodies) {
    Rigidbody* r = b->ref.get();
    if (!r || b->dead) continue;
    vec3& f = PhysicsAccess::force(*r);
    vec3& j = PhysicsAccess::impulse(*r);
    vec3& t = PhysicsAccess::torque(*r);
    vec3& aj = PhysicsAccess::angularImpulse(*r);
    vec3& aw = PhysicsAccess::angularChange(*r);
    bool any = f != vec3(0) || j != vec3(0) || t != vec3(0) || aj != vec3(0) || aw != vec3(0);
    if (any && b->inWorld && !b->kinematic) {
      btRigidBody& body = *b->body;
      body.applyCentralForce(bt(f));
      body.applyTorque(bt(t));
      // The mass plays no part here: a j of (0, 3, 0) adds 3 to the upward velocity of any body
      // not frozen on that axis.
      body.setLinearVelocity(body.getLinearVelocity() + bt(j) * body.getLinearFactor());
      body.applyTorqueImpulse(bt(aj));
      body.setAngularVelocity(body.getAngularVelocity() + bt(aw) * body.getAngularFactor());
      body.activate(true);
    }
    // Cleared for kinematic and absent bodies too, so nothing piles up and bursts out when they
    // become dynamic.
    f = j = t = aj = aw = vec3(0);
    // Taken after the impulses but before the solver changes the velocity; velocityOf reads it to
    // report the speed of the impact.
    if (b->inWorld) b->before = b->body->getLinearVelocity();
  }
}

}  // namespace engine
