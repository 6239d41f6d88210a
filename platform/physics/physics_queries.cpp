// Ray casts and sphere overlaps; they see transforms written by code since the last step.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

#include "platform/core/log.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/physics/shape_overlap.h"

namespace engine {

using namespace physics_internal;

namespace {

// Answers ray casts and sphere overlaps from the Bullet world. The public queries first check
// their arguments, then call syncForQuery so that moves made by code count, and only then search.
// A ray collects raw Bullet hits in RayCallback, hitCollider leads each to a collider's state and
// toHit turns it into a result. A sphere gathers candidates by their bounds and tests each
// collider's shape exactly. firstSolid skips the sync and sees the world as it stands.
constexpr float kMaxRayLength = 1e5f;

struct RayCallback : btCollisionWorld::RayResultCallback {
  struct Hit {
    const btCollisionObject* object;
    int child;
    btScalar fraction;
    btVector3 normal;
  };
  // The GJK cast also finds surfaces for rays that start within a shape's margin.
  RayCallback() { m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; }
  bool triggers = false;
  bool all = false;
  std::vector<Hit> hits;
  // Replaces Bullet's group and mask test, so the kind of object alone decides; triggers take part
  // only on request.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    int kind = o->getUserIndex();
    return kind == kTrigger ? triggers : (kind == kBody || kind == kStatic);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // For a compound this is the child's index, which memberFor maps to a collider. A shape
    // without parts gives -1.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Hit h{r.m_collisionObject, child, r.m_hitFraction, n};
    m_collisionObject = r.m_collisionObject;
    if (all) {
      hits.push_back(h);
      // Handing back the unchanged fraction keeps Bullet from shortening the ray, so hits farther
      // along are reported too.
      return m_closestHitFraction;
    }
    hits.assign(1, h);
    // Shortens the ray to this hit: after one at 0.6, only nearer ones can still replace it.
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
};

ColliderState* hitCollider(const RayCallback::Hit& h) {
  int kind = h.object->getUserIndex();
  // A trigger's user pointer is its collider state; memberFor would return null for it.
  if (kind == kTrigger) return static_cast<ColliderState*>(h.object->getUserPointer());
  return PhysicsWorld::Impl::memberFor(h.object, h.child);
}

bool checkRay(vec3 origin, vec3 direction, float& maxDistance) {
  if (!finite(origin) || !finite(direction) || glm::length(direction) == 0.0f || std::isnan(maxDistance)) {
    Log::warning("raycast: the ray needs a finite origin, a non-zero finite direction and a distance; no hit");
    return false;
  }
  // Zero or a negative distance is a quiet miss, without a warning.
  if (!(maxDistance > 0)) return false;
  // An infinite distance is allowed and cut here, so the end point of the ray stays finite.
  maxDistance = std::min(maxDistance, kMaxRayLength);
  return true;
}

void cast(btDiscreteDynamicsWorld& dynamics, vec3 origin, vec3 direction, float distance, RayCallback& cb) {
  vec3 dir = glm::normalize(direction);
  btVector3 from = bt(origin), to = bt(origin + dir * distance);
  cb.m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
  cb.m_collisionFilterMask = btBroadphaseProxy::AllFilter;
  dynamics.rayTest(from, to, cb);
}

RaycastHit toHit(ColliderState& s, const RayCallback::Hit& h, vec3 origin, vec3 direction, float distance) {
  RaycastHit out;
  out.collider = s.ref.get();
  out.rigidbody = s.body ? s.body->ref.get() : nullptr;
  // The fraction refers to the length passed to cast, so the same distance must be given here:
  // 0.25 of 40 is 10.
  out.distance = static_cast<float>(h.fraction) * distance;
  out.point = origin + glm::normalize(direction) * out.distance;
  out.normal = normalized(gl(h.normal));
  return out;
}

}  // namespace

bool PhysicsWorld::Impl::raycast(vec3 origin, vec3 direction, float maxDistance, bool includeTriggers,
                                 RaycastHit& hit) {
  // Cleared first, so the caller gets an empty hit whenever the result is false.
  hit = RaycastHit{};
  if (!checkRay(origin, direction, maxDistance)) return false;
  syncForQuery();
  RayCallback cb;
  cb.triggers = includeTriggers;
  cast(dynamics, origin, direction, maxDistance, cb);
  if (cb.hits.empty()) return false;
  ColliderState* s = hitCollider(cb.hits[0]);
  if (!s || !s->ref) return false;
  hit = toHit(*s, cb.hits[0], origin, direction, maxDistance);
  return true;
}

std::vector<RaycastHit> PhysicsWorld::Impl::raycastAll(vec3 origin, vec3 direction, float maxDistance,
                                                       bool includeTriggers) {
  std::vector<RaycastHit> out;
  if (!checkRay(origin, direction, maxDistance)) return out;
  syncForQuery();
  RayCallback cb;
  cb.triggers = includeTriggers;
  cb.all = true;
  cast(dynamics, origin, direction, maxDistance, cb);
  for (auto& h : cb.hits) {
    ColliderState* s = hitCollider(h);
    if (!s || !s->ref) continue;
    RaycastHit r = toHit(*s, h, origin, direction, maxDistance);
    // One collider can be hit several times, as a mesh is through several triangles. Only the
    // nearest is kept: 7 and then 4 leaves 4.
    auto same = std::find_if(out.begin(), out.end(), [&](const RaycastHit& x) { return x.collider == r.collider; });
    if (same == out.end())
      out.push_back(r);
    else if (r.distance < same->distance)
      *same = r;
  }
  std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return out;
}

std::vector<Collider*> PhysicsWorld::Impl::overlapSphere(vec3 center, float radius, bool includeTriggers) {
  std::vector<Collider*> out;
  if (!finite(center) || !(radius >= 0) || !std::isfinite(radius)) {
    Log::warning("overlapSphere: the sphere needs a finite centre and a radius of at least 0; nothing found");
    return out;
  }
  syncForQuery();
  // A radius of 0 is allowed and acts as a tiny sphere, in effect a point test.
  btSphereShape sphere(std::max(radius, 1e-6f));
  btTransform at(btQuaternion::getIdentity(), bt(center));
  btVector3 lo, hi;
  sphere.getAabb(at, lo, hi);
  gather(lo, hi);
  std::vector<ColliderState*> touching;
  auto consider = [&](ColliderState& s) {
    // pose comes first because it updates the bounds compared next; colliders not in physics are
    // left out.
    if (!pose(s) || !aabbOverlap(lo, hi, s.aabbMin, s.aabbMax)) return;
    if (shapesOverlap(sphere, at, *s.shape, s.world)) touching.push_back(&s);
  };
  for (btCollisionObject* o : candidates) {
    int kind = o->getUserIndex();
    if (kind == kBody) {
      for (ColliderState* s : static_cast<BodyState*>(o->getUserPointer())->solids) consider(*s);
    } else if (kind == kStatic || (kind == kTrigger && includeTriggers)) {
      consider(*static_cast<ColliderState*>(o->getUserPointer()));
    }
  }
  // Candidates arrive in the order of the broadphase tree, which shifts as things move. Sorting by
  // creation, then serial, makes the result repeatable.
  std::sort(touching.begin(), touching.end(), [&](ColliderState* a, ColliderState* b) {
    uint64_t ka = creation(*a), kb = creation(*b);
    return ka != kb ? ka < kb : a->serial < b->serial;
  });
  for (ColliderState* s : touching) out.push_back(s->ref.get());
  return out;
}

Collider* PhysicsWorld::Impl::firstSolid(vec3 from, vec3 to) {
  vec3 d = to - from;
  float len = glm::length(d);
  // Equal end points leave no direction to normalize, and an overflowing or NaN length is refused
  // as well; neither gives a warning.
  if (!(len > 0) || !std::isfinite(len)) return nullptr;
  // triggers stays false by default, so only solid colliders can stop this ray.
  RayCallback cb;
  cast(dynamics, from, d, len, cb);
  if (cb.hits.empty()) return nullptr;
  ColliderState* s = hitCollider(cb.hits[0]);
  return s ? s->ref.get() : nullptr;
}

}  // namespace engine
