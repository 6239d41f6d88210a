#pragma once
#include <limits>
#include <vector>

#include "platform/core/math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Projection;

struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, if any
  vec3 point{0};
  vec3 normal{0};
  float distance = 0;
  GameObject& gameObject() const;  // the collider's own object
  Transform& transform() const;
};

// Queries and the layer matrix of the current world. Queries see transforms written by code
// since the last step. By default they count solid colliders only.
struct Physics {
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  static bool raycast(vec3 origin, vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                      bool includeTriggers = false);
  static bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity, bool includeTriggers = false);
  // Every collider the ray meets, nearest first.
  static std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance = kInfinity,
                                            bool includeTriggers = false);
  // The ray from a camera through a screen point (pixels, origin bottom left); cameras give
  // their view as `camera.projection()`.
  static bool raycastFromScreen(const Projection& view, vec2 screenPoint, RaycastHit& hit,
                                float maxDistance = kInfinity, bool includeTriggers = false);
  // Colliders touching or inside the sphere, in creation order of their objects.
  static std::vector<Collider*> overlapSphere(vec3 center, float radius, bool includeTriggers = false);

  // The current world's layer matrix: every layer collides with every layer until told
  // otherwise, and again from every scene load on, so each scene sets its own. Changes take
  // effect at the next step; they hold for solid and trigger contacts.
  static void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool getIgnoreLayerCollision(int layerA, int layerB);
  static void resetLayerCollisions();
};

}  // namespace engine
