/*
 * Forwards the static Physics calls to the PhysicsWorld service of the current world and resolves
 * a hit's object through its collider. No state is kept here: results, layer rules and filters all
 * come from the service.
 */
#include "platform/physics/physics.h"

#include "platform/core/game_object.h"
#include "platform/core/projection.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_access.h"
#include "platform/physics/physics_world.h"

namespace engine {

namespace {
// Looked up on each call, since a stored reference would go on pointing at the earlier world after
// another one is made current.
PhysicsWorld& physics() { return World::current().service<PhysicsWorld>(); }
}  // namespace

// Needs a hit that a query has filled in; a default RaycastHit has a null collider, which is
// dereferenced here without a check.
GameObject& RaycastHit::gameObject() const { return collider->gameObject(); }
Transform& RaycastHit::transform() const { return collider->transform(); }

bool Physics::raycast(vec3 origin, vec3 direction, RaycastHit& hit, float maxDistance, bool includeTriggers) {
  return physics().raycast(origin, direction, maxDistance, includeTriggers, hit);
}

bool Physics::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, bool includeTriggers) {
  return physics().raycast(ray.origin, ray.direction, maxDistance, includeTriggers, hit);
}

std::vector<RaycastHit> Physics::raycastAll(const Ray& ray, float maxDistance, bool includeTriggers) {
  return physics().raycastAll(ray.origin, ray.direction, maxDistance, includeTriggers);
}

bool Physics::raycastFromScreen(const Projection& view, vec2 screenPoint, RaycastHit& hit, float maxDistance,
                                bool includeTriggers) {
  // The screen point becomes a world ray first, so picking follows the same distance and trigger
  // rules as a plain raycast.
  Ray ray = view.screenPointToRay(screenPoint);
  return physics().raycast(ray.origin, ray.direction, maxDistance, includeTriggers, hit);
}

std::vector<Collider*> Physics::overlapSphere(vec3 center, float radius, bool includeTriggers) {
  return physics().overlapSphere(center, radius, includeTriggers);
}

void Physics::ignoreLayerCollision(int a, int b, bool ignore) { physics().ignoreLayerCollision(a, b, ignore); }
bool Physics::getIgnoreLayerCollision(int a, int b) { return physics().ignoresLayerCollision(a, b); }
void Physics::resetLayerCollisions() { physics().resetLayerCollisions(); }

}  // namespace engine
