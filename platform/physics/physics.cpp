#include "platform/physics/physics.h"

#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/projection.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_access.h"
#include "platform/physics/physics_world.h"

namespace engine {

namespace {
struct LayerMatrix {
  uint32_t rows[Layers::kMax];
  unsigned revision = 1;
  LayerMatrix() { reset(); }
  void reset() {
    for (uint32_t& r : rows) r = ~0u;
    ++revision;
  }
};
LayerMatrix& matrix() {
  static LayerMatrix m;
  return m;
}
bool validLayer(int layer) { return layer >= 0 && layer < Layers::kMax; }
PhysicsWorld& physics() { return World::current().service<PhysicsWorld>(); }
}  // namespace

uint32_t layerCollisionMask(int layer) { return validLayer(layer) ? matrix().rows[layer] : 0u; }
unsigned layerMatrixRevision() { return matrix().revision; }
bool layersAllCollide() {
  for (uint32_t r : matrix().rows)
    if (r != ~0u) return false;
  return true;
}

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
  Ray ray = view.screenPointToRay(screenPoint);
  return physics().raycast(ray.origin, ray.direction, maxDistance, includeTriggers, hit);
}

std::vector<Collider*> Physics::overlapSphere(vec3 center, float radius, bool includeTriggers) {
  return physics().overlapSphere(center, radius, includeTriggers);
}

void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
  if (!validLayer(a) || !validLayer(b)) {
    Log::warning("ignoreLayerCollision: layer " + std::to_string(validLayer(a) ? b : a) + " does not exist");
    return;
  }
  auto& rows = matrix().rows;
  if (ignore) {
    rows[a] &= ~(1u << b);
    rows[b] &= ~(1u << a);
  } else {
    rows[a] |= 1u << b;
    rows[b] |= 1u << a;
  }
  ++matrix().revision;
}

bool Physics::getIgnoreLayerCollision(int a, int b) {
  if (!validLayer(a) || !validLayer(b)) return false;
  return (matrix().rows[a] & (1u << b)) == 0;
}

void Physics::resetLayerCollisions() { matrix().reset(); }

}  // namespace engine
