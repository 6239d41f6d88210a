/*
 * Gathers the private state that the physics sources share with the components behind one friend
 * struct, so a component has to befriend a single name. It also defines the interface through
 * which particles look for colliders.
 */
#pragma once
// Engine-side access to the physics components' private state; physics sources only.
#include <cstdint>

#include "platform/physics/collider.h"
#include "platform/physics/particle_system.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody.h"

namespace engine {

struct PhysicsAccess {
  // Compared with a remembered value, the count reveals a collider switched off and on between
  // steps, which its current state would not show.
  static unsigned resets(const Collider& c) { return c.resets_; }
  static ColliderShape shape(Collider& c) { return c.checkedShape(); }
  static unsigned resets(const BoxCollider2D& c) { return c.resets_; }
  // A reference to the pointer itself, so the caller can set or clear the component's body. The
  // accessors below likewise give the field, not a copy.
  static btRigidBody*& bullet(Rigidbody& r) { return r.body_; }
  static vec3& velocity(Rigidbody& r) { return r.velocity_; }
  static vec3& angularVelocity(Rigidbody& r) { return r.angularVelocity_; }
  static vec3& force(Rigidbody& r) { return r.force_; }
  static vec3& impulse(Rigidbody& r) { return r.impulse_; }
  static vec3& torque(Rigidbody& r) { return r.torque_; }
  static vec3& angularImpulse(Rigidbody& r) { return r.angularImpulse_; }
  static vec3& angularChange(Rigidbody& r) { return r.angularChange_; }
  static void simulate(ParticleSystem& p, float dt, SegmentCaster* caster, std::vector<Collider*>& hits) {
    p.simulate(dt, caster, hits);
  }
};

// The first solid collider a moving point meets.
struct SegmentCaster {
  virtual ~SegmentCaster() = default;
  virtual Collider* cast(vec3 from, vec3 to) = 0;
};

}  // namespace engine
