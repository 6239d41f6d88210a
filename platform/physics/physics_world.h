#pragma once
#include <memory>
#include <vector>

#include "platform/core/world.h"

namespace engine {

class Collider;
class Component;
class ParticleSystem;
class Rigidbody;
struct RaycastHit;

// The 3D physics of one engine world, on Bullet. Each fixed step, after the behaviours'
// fixed-step callbacks:
//   1. colliders and bodies added, shown, hidden, switched or changed since the last step are
//      taken in or out, and transforms written by code are pushed into physics (teleports:
//      they carry no velocity);
//   2. pending forces are applied;
//   3. the simulation advances by exactly one fixed step;
//   4. dynamic bodies' poses are written back to their transforms;
//   5. contacts are delivered: every end, then every begin, then every persist; within each
//      group pairs go in creation order of their earlier-created object, then of the other;
//      within a pair the earlier-created object hears first.
// A contact is a pair of colliders on different bodies (colliders on one object without a
// body count as one body). Pairs with a trigger report trigger contacts whatever the bodies
// are; two solid colliders report collisions when one side is a dynamic body. Hiding,
// destroying or switching off a collider drops its contacts without an end.
// Particle systems are simulated at the end of each frame.
class PhysicsWorld : public Service {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;

  void physicsStep(World& world, float dt) override;
  void particlesStep(World& world, float dt) override;
  void sceneUnloaded(World& world) override;

  // Takes in what changed since the last step without advancing time. Queries do the same
  // when a transform was written or a collider or body came, went, showed or hid since.
  void syncTransforms();
  // A body was switched, shown, hidden or destroyed: the next refresh checks every collider.
  void componentChanged();
  // A collider was switched, shown, hidden or destroyed: the next refresh checks that one
  // again and trusts the others.
  void colliderChanged(const Collider& collider);

  bool raycast(vec3 origin, vec3 direction, float maxDistance, bool includeTriggers, RaycastHit& hit);
  std::vector<RaycastHit> raycastAll(vec3 origin, vec3 direction, float maxDistance, bool includeTriggers);
  std::vector<Collider*> overlapSphere(vec3 center, float radius, bool includeTriggers);

  void add(Collider& collider);
  void add(Rigidbody& body);
  void add(ParticleSystem& system);

  // The layer matrix; see Physics. Out-of-range layers are refused with a warning.
  void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool ignoresLayerCollision(int layerA, int layerB) const;
  void resetLayerCollisions();

  int bodyCount() const;     // simulated rigid bodies
  int contactCount() const;  // pairs in contact after the last step

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// Lets the physics world of the component's world know it changed (componentChanged, or
// colliderChanged for a collider).
void tellPhysics(const Component& c);
void tellPhysics(const Collider& c);

}  // namespace engine
