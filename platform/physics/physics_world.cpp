#include "platform/physics/physics_world.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

#include "platform/core/format.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_access.h"
#include "platform/physics/shape_overlap.h"

namespace engine {

namespace {

constexpr btScalar kContactOffset = 0.01f;  // solid points closer than this are touching
constexpr float kMaxRayLength = 1e5f;
constexpr float kGravity = -9.81f;
constexpr float kPenetrationRecovery = 1.0f;  // share of a deep penetration undone per step
// Bullet never wakes a sleeping body whose support leaves, and one resting this close to its
// sleep time may doze off before it falls fast enough to stay awake.
constexpr btScalar kDrowsyMargin = 0.25f;
constexpr size_t kFewSleepers = 16;  // up to this many, vacated bounds are checked one by one
constexpr size_t kSweepSlack = 64;   // shape cache entries allowed past twice the live ones before a sweep

// What a Bullet object stands for, in its user index; its user pointer is the state.
enum ObjectKind : int { kBody = 1, kStatic = 2, kTrigger = 3 };

btVector3 bt(vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion bt(quat q) { return {q.x, q.y, q.z, q.w}; }
vec3 gl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
quat gl(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

bool finitePose(const btTransform& t) {
  const btVector3& o = t.getOrigin();
  btQuaternion q = t.getRotation();
  return std::isfinite(o.x()) && std::isfinite(o.y()) && std::isfinite(o.z()) && std::isfinite(q.x()) &&
         std::isfinite(q.y()) && std::isfinite(q.z()) && std::isfinite(q.w());
}

bool samePose(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < btScalar(1e-10) &&
         std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1) < btScalar(1e-7);
}

bool isIdentity(const btTransform& t) { return samePose(t, btTransform::getIdentity()); }

bool aabbOverlap(const btVector3& aMin, const btVector3& aMax, const btVector3& bMin, const btVector3& bMax) {
  return aMin.x() <= bMax.x() && aMax.x() >= bMin.x() && aMin.y() <= bMax.y() && aMax.y() >= bMin.y() &&
         aMin.z() <= bMax.z() && aMax.z() >= bMin.z();
}

// Bullet keeps (1 - d)^dt of the velocity per step; drag keeps 1 - drag * dt.
btScalar damping(float drag) {
  float kept = std::max(0.0f, 1 - drag * World::kFixedStep);
  return 1 - std::pow(kept, 1 / World::kFixedStep);
}

// Transform versions are read here only, so their width and owner can change in one place.
using TransformVersion = decltype(std::declval<const Transform&>().version());
TransformVersion versionOf(const Transform& t) { return t.version(); }
// While this stays, no transform of the world moved.
TransformVersion latestVersion(const World&) { return Transform::latestVersion(); }

std::string named(const GameObject& o) { return "\"" + o.name() + "\""; }

bool drowsy(const btRigidBody& b) {
  int state = b.getActivationState();
  return state == ISLAND_SLEEPING || state == WANTS_DEACTIVATION ||
         b.getDeactivationTime() > gDeactivationTime - kDrowsyMargin;
}

// Layer filter on top of Bullet's: a pair is dropped (with its cached contacts) while the
// matrix separates its layers, so matrix and layer changes hold from the next step.
void layerNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  auto la = static_cast<uint32_t>(a->getUserIndex2()), ma = static_cast<uint32_t>(a->getUserIndex3());
  auto lb = static_cast<uint32_t>(b->getUserIndex2()), mb = static_cast<uint32_t>(b->getUserIndex3());
  if ((la & mb) == 0 || (lb & ma) == 0) {
    if (pair.m_algorithm) {
      pair.m_algorithm->~btCollisionAlgorithm();
      dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
      pair.m_algorithm = nullptr;
    }
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

struct BodyState;
struct ColliderState;

// A contact, kept on the side with the lower serial.
struct Pair {
  ColliderState* other;
  unsigned selfEpoch, otherEpoch;
  uint64_t stamp;  // the last step that found it
  int event;       // its event in that step, or -1
  bool trigger;
};

struct ColliderState {
  ColliderState(Collider& c, uint32_t s) : ref(&c), serial(s) {}
  Ref<Collider> ref;
  uint32_t serial;  // registration order
  bool live = false;
  bool dead = false;
  bool badPose = false;
  bool hasGoodPose = false;
  unsigned epoch = 0;  // bumped whenever its contacts are dropped silently
  unsigned seenResets = 0;
  ColliderShape key;
  vec3 scale{0};
  bool convexOnly = false;
  std::shared_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> mesh;
  std::vector<btScalar> meshPoints;
  std::vector<int> meshIndices;
  bool trigger = false;
  int layer = 0;
  BodyState* body = nullptr;
  btTransform local = btTransform::getIdentity();  // in its body's frame
  btTransform world = btTransform::getIdentity();
  btVector3 aabbMin{0, 0, 0}, aabbMax{0, 0, 0};
  uint64_t poseStamp = 0;                   // members: when world was last derived from the body
  std::unique_ptr<btCollisionObject> solo;  // a static collider (a btRigidBody) or a trigger
  bool kinematic = false;                   // a static collider moved by code since it was built
  TransformVersion version = 0;
  uint64_t groupEpoch = 0;
  vec3 goodPosition{0};
  quat goodRotation{1, 0, 0, 0};
  std::vector<Pair> pairs;
  unsigned componentRevision = 0;
  bool listenersKnown = false;
  std::vector<Ref<Behaviour>> behaviours;
};

struct BodyState {
  explicit BodyState(Rigidbody& r) : ref(&r), owner(&r.gameObject()) {}
  Ref<Rigidbody> ref;
  GameObject* owner;
  bool live = false;
  bool dead = false;
  bool inWorld = false;
  bool dirty = true;
  bool childMoved = false;
  bool placed = false;
  bool badPose = false;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  btEmptyShape empty;
  std::vector<ColliderState*> solids, triggers;
  bool paramsSet = false;
  float mass = 1;
  bool kinematic = false;
  bool gravity = true;
  float drag = 0;
  float angularDrag = 0.05f;
  unsigned constraints = 0;
  TransformVersion version = 0;
  btVector3 before{0, 0, 0};  // linear velocity going into the step
};

struct ContactPoint {
  btVector3 point;
  btVector3 normal;    // towards the first collider of the call
  btVector3 velocity;  // first minus second
  btScalar distance;
};

struct Event {
  enum Phase { end = 0, begin = 1, persist = 2 };
  int phase;
  bool trigger;
  ColliderState* a;  // the earlier-created object's collider
  ColliderState* b;
  unsigned epochA, epochB;
  uint64_t orderA, orderB;
  ContactPoint contact;  // oriented for a
};

struct SegmentCast : SegmentCaster {
  PhysicsWorld::Impl* impl;
  Collider* cast(vec3 from, vec3 to) override;
};

}  // namespace

struct PhysicsWorld::Impl {
  explicit Impl(World& w) : world(w) {
    dynamics.setGravity(btVector3(0, kGravity, 0));
    // Penetration is undone in position only and in full at each step: bodies teleported into
    // solid colliders by code come straight out, and landings and stacks settle without hops.
    dynamics.getSolverInfo().m_erp2 = kPenetrationRecovery;
    dynamics.getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
    dynamics.setForceUpdateAllAabbs(false);
  }
  ~Impl() {
    for (auto& b : bodies) {
      if (b->inWorld) dynamics.removeRigidBody(b->body.get());
      if (Rigidbody* r = b->ref.get()) PhysicsAccess::bullet(*r) = nullptr;
    }
    for (auto& s : colliders) removeSolo(*s);
    for (auto& s : fresh) removeSolo(*s);
  }

  World& world;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};

  std::vector<std::unique_ptr<ColliderState>> colliders, fresh;
  std::vector<std::unique_ptr<BodyState>> bodies, freshBodies;
  std::unordered_map<const GameObject*, BodyState*> bodyOf;
  std::vector<Ref<ParticleSystem>> particles;
  std::vector<std::shared_ptr<btCollisionShape>> graveyard;  // replaced shapes, freed after the refresh
  // Colliders of equal primitive geometry share one shape, as Bullet prefers.
  std::map<std::array<float, 5>, std::weak_ptr<btCollisionShape>> primitives;
  size_t primitivesSwept = 0;  // entries left by the last sweep
  std::vector<std::unique_ptr<btCompoundShape>> compoundGraveyard;
  std::vector<Event> events;
  std::vector<btCollisionObject*> candidates;
  std::vector<std::pair<BodyState*, int>> order;
  // Bounds that solid colliders and bodies left, moved from or changed layer in since the last
  // refresh: sleeping bodies there lost (or may have lost) what held them.
  std::vector<std::pair<btVector3, btVector3>> vacated;
  std::vector<BodyState*> sleepers;
  bool wakeAll = false;  // the matrix changed: any pair may have parted
  uint32_t nextSerial = 1;
  unsigned matrixRevision = 0;
  uint64_t groupEpoch = 1;
  uint64_t step = 0;
  uint64_t poseEpoch = 1;
  bool bulletMovesBounds = false;  // the coming Bullet step updates moved kinematic bounds
  bool delivering = false;
  int contacts = 0;
  // Queries skip the refresh while nothing moved, arrived, showed, hid or went since the last.
  TransformVersion syncedAt = 0;
  bool changed = true;

  // --- registration and lifetime ---

  void adopt() {
    bool bodiesChanged = !freshBodies.empty();
    for (auto& b : freshBodies) bodies.push_back(std::move(b));
    freshBodies.clear();
    for (auto& s : fresh) colliders.push_back(std::move(s));
    fresh.clear();
    for (auto& b : bodies) {
      Rigidbody* r = b->ref.get();
      if (b->dead) continue;
      if (!r || r->isDestroyed()) {
        removeBody(*b);
        b->dead = true;
        bodiesChanged = true;
        continue;
      }
      b->live = r->gameObject().activeInHierarchy();
      if (!b->live && b->inWorld) removeBody(*b);
    }
    if (bodiesChanged) {
      bodyOf.clear();
      for (auto& b : bodies)
        if (!b->dead) bodyOf.emplace(b->owner, b.get());
      ++groupEpoch;
    }
  }

  void vacate(const btCollisionObject& o) {
    if (const btBroadphaseProxy* h = o.getBroadphaseHandle()) vacated.emplace_back(h->m_aabbMin, h->m_aabbMax);
  }

  void takeOut(BodyState& b) {
    vacate(*b.body);
    dynamics.removeRigidBody(b.body.get());
    b.inWorld = false;
  }

  void removeBody(BodyState& b) {
    if (b.inWorld) takeOut(b);
    if (b.body) {
      if (Rigidbody* r = b.ref.get()) {
        PhysicsAccess::velocity(*r) = gl(b.body->getLinearVelocity());
        PhysicsAccess::angularVelocity(*r) = gl(b.body->getAngularVelocity());
      }
    }
  }

  void removeSolo(ColliderState& s) {
    if (!s.solo) return;
    if (s.solo->getUserIndex() == kStatic) vacate(*s.solo);
    if (auto* rb = btRigidBody::upcast(s.solo.get()))
      dynamics.removeRigidBody(rb);
    else
      dynamics.removeCollisionObject(s.solo.get());
    s.solo.reset();
  }

  // Frees states of destroyed components; their contacts go without an end.
  void compact() {
    bool any = false;
    for (auto& s : colliders) any = any || s->dead;
    for (auto& b : bodies) any = any || b->dead;
    if (!any) return;
    for (auto& s : colliders) std::erase_if(s->pairs, [](const Pair& p) { return p.other->dead; });
    for (auto& s : colliders)
      if (s->dead) {
        detach(*s);
        if (s->shape) graveyard.push_back(std::move(s->shape));
      }
    for (auto& b : bodies)
      if (b->dead) {
        removeBody(*b);
        for (ColliderState* m : b->solids) m->body = nullptr;
        for (ColliderState* m : b->triggers) m->body = nullptr;
        if (Rigidbody* r = b->ref.get()) PhysicsAccess::bullet(*r) = nullptr;
      }
    std::erase_if(colliders, [](const std::unique_ptr<ColliderState>& s) { return s->dead; });
    std::erase_if(bodies, [](const std::unique_ptr<BodyState>& b) { return b->dead; });
    graveyard.clear();
    compoundGraveyard.clear();
    sweepPrimitives();
  }

  // Shapes no collider holds any more, dropped from the cache (whose entry would keep their
  // memory): resized colliders leave one for every size they pass through.
  void sweepPrimitives() {
    std::erase_if(primitives, [](const auto& entry) { return entry.second.expired(); });
    primitivesSwept = primitives.size();
  }

  // --- taking in changes ---

  void refresh() {
    adopt();
    for (auto& s : colliders)
      if (!s->dead) refreshCollider(*s);
    if (matrixRevision != layerMatrixRevision()) {
      dispatcher.setNearCallback(layersAllCollide() ? btCollisionDispatcher::defaultNearCallback : layerNearCallback);
      wakeAll = true;
    }
    matrixRevision = layerMatrixRevision();
    for (auto& b : bodies)
      if (b->live && !b->dead) refreshBody(*b);
    ++poseEpoch;
    placeTriggers();
    wakeVacated();
    if (!delivering) compact();
    graveyard.clear();
    compoundGraveyard.clear();
    // Swept once dead entries could outnumber the live ones, so the cache stays in proportion.
    if (primitives.size() > 2 * primitivesSwept + kSweepSlack) sweepPrimitives();
    syncedAt = latestVersion(world);
    changed = false;
  }

  // Field changes wait for the step; what queries must see is a move or a coming and going.
  void syncForQuery() {
    if (changed || !fresh.empty() || !freshBodies.empty() || latestVersion(world) != syncedAt) refresh();
  }

  BodyState* findBody(const GameObject& o) {
    if (bodyOf.empty()) return nullptr;
    for (const GameObject* g = &o; g; g = g->parent()) {
      auto it = bodyOf.find(g);
      if (it != bodyOf.end() && it->second->live) return it->second;
    }
    return nullptr;
  }

  void detach(ColliderState& s) {
    removeSolo(s);
    if (BodyState* b = s.body) {
      auto& list = s.trigger ? b->triggers : b->solids;
      std::erase(list, &s);
      if (!s.trigger) b->dirty = true;
      s.body = nullptr;
    }
  }

  // Out of physics; its contacts go without an end.
  void drop(ColliderState& s) {
    if (!s.live && !s.solo && !s.body) return;
    detach(s);
    s.live = false;
    s.pairs.clear();
    ++s.epoch;
  }

  bool buildShape(ColliderState& s, Collider& c, const ColliderShape& key, vec3 scale, bool convexOnly) {
    if (s.shape) graveyard.push_back(std::move(s.shape));
    s.mesh.reset();
    s.key = key;
    s.scale = scale;
    s.convexOnly = convexOnly;
    constexpr float kMin = 0.001f;
    auto shared = [&](std::array<float, 5> id, auto make) {
      auto& slot = primitives[id];
      s.shape = slot.lock();
      if (!s.shape) {
        s.shape = make();
        slot = s.shape;
      }
    };
    switch (key.type) {
      case ColliderShape::Type::box: {
        btVector3 half = bt(glm::max(key.size * scale * 0.5f, vec3(kMin * 0.5f)));
        shared({0, half.x(), half.y(), half.z(), 0}, [&] {
          auto box = std::make_shared<btBoxShape>(half);
          box->setMargin(std::min(btScalar(0.04), half[half.minAxis()] * btScalar(0.2)));
          return box;
        });
        break;
      }
      case ColliderShape::Type::sphere: {
        float r = std::max(key.size.x * std::max({scale.x, scale.y, scale.z}), kMin);
        shared({1, r, 0, 0, 0}, [&] { return std::make_shared<btSphereShape>(r); });
        break;
      }
      case ColliderShape::Type::capsule: {
        int ax = key.axis;
        float across = std::max(scale[(ax + 1) % 3], scale[(ax + 2) % 3]);
        float r = std::max(key.size.x * across, kMin);
        float cylinder = std::max(key.size.y * scale[ax] - 2 * r, 0.0f);
        shared({2, r, cylinder, static_cast<float>(ax), 0}, [&]() -> std::shared_ptr<btCollisionShape> {
          if (ax == 0) return std::make_shared<btCapsuleShapeX>(r, cylinder);
          if (ax == 2) return std::make_shared<btCapsuleShapeZ>(r, cylinder);
          return std::make_shared<btCapsuleShape>(r, cylinder);
        });
        break;
      }
      case ColliderShape::Type::convexMesh:
      case ColliderShape::Type::triangleMesh: {
        auto& mc = static_cast<MeshCollider&>(c);
        const auto& vs = mc.vertices();
        const auto& tris = mc.triangles();
        bool hull = key.type == ColliderShape::Type::convexMesh || convexOnly;
        if (vs.empty() || (!hull && tris.empty())) {
          Log::warning("MeshCollider on " + named(c.gameObject()) + " has no mesh; it takes no part in physics");
          return false;
        }
        if (!hull || key.type == ColliderShape::Type::triangleMesh) {
          s.meshPoints.clear();
          for (vec3 v : vs) {
            vec3 p = v * scale;
            s.meshPoints.insert(s.meshPoints.end(), {p.x, p.y, p.z});
          }
        }
        if (hull) {
          if (key.type == ColliderShape::Type::triangleMesh)
            Log::warning("MeshCollider on " + named(c.gameObject()) +
                         ": a triangle mesh on a dynamic body or as a trigger acts as its convex hull");
          auto h = std::make_unique<btConvexHullShape>();
          for (vec3 v : vs) h->addPoint(bt(v * scale), false);
          h->recalcLocalAabb();
          h->setMargin(0.01f);
          s.shape = std::shared_ptr<btCollisionShape>(std::move(h));
        } else {
          s.meshIndices = tris;
          s.mesh = std::make_unique<btTriangleIndexVertexArray>(
              static_cast<int>(tris.size() / 3), s.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
              static_cast<int>(vs.size()), s.meshPoints.data(), 3 * static_cast<int>(sizeof(btScalar)));
          s.shape = std::make_shared<btBvhTriangleMeshShape>(s.mesh.get(), true);
        }
        break;
      }
    }
    return true;
  }

  btTransform colliderPose(Transform& t, vec3 center) {
    vec3 p = center == vec3(0) ? t.position() : t.transformPoint(center);
    return btTransform(bt(t.rotation()), bt(p));
  }

  void placeSolo(ColliderState& s, const btTransform& w) {
    s.world = w;
    s.shape->getAabb(w, s.aabbMin, s.aabbMax);
    if (!s.solo) return;
    // A move by code is a teleport: it hands no velocity to what it touches.
    if (!s.trigger) vacate(*s.solo);
    s.solo->setWorldTransform(w);
    s.solo->setInterpolationWorldTransform(w);
    if (!s.kinematic || !bulletMovesBounds) dynamics.updateSingleAabb(s.solo.get());
  }

  void attachSolo(ColliderState& s, const btTransform& w) {
    if (s.trigger) {
      s.solo = std::make_unique<btCollisionObject>();
      s.solo->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
      s.solo->forceActivationState(DISABLE_SIMULATION);
      s.solo->setUserIndex(kTrigger);
    } else {
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, s.shape.get());
      s.solo = std::make_unique<btRigidBody>(info);
      s.solo->setUserIndex(kStatic);
      s.kinematic = false;
    }
    s.solo->setCollisionShape(s.shape.get());
    s.solo->setUserPointer(&s);
    s.solo->setWorldTransform(w);
    s.world = w;
    s.shape->getAabb(w, s.aabbMin, s.aabbMax);
    setLayerBits(*s.solo, 1u << s.layer, layerCollisionMask(s.layer));
    if (s.trigger)
      dynamics.addCollisionObject(s.solo.get(), btBroadphaseProxy::SensorTrigger, 0);
    else
      dynamics.addRigidBody(static_cast<btRigidBody*>(s.solo.get()), btBroadphaseProxy::StaticFilter,
                            btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  }

  void setLayerBits(btCollisionObject& o, uint32_t layers, uint32_t mask) {
    bool changed = o.getUserIndex2() != static_cast<int>(layers) || o.getUserIndex3() != static_cast<int>(mask);
    o.setUserIndex2(static_cast<int>(layers));
    o.setUserIndex3(static_cast<int>(mask));
    if (changed && o.getUserIndex() != kTrigger) vacate(o);
  }

  // Wakes the sleeping bodies that touch vacated bounds (or all of them after a matrix change).
  void wakeVacated() {
    if (vacated.empty() && !wakeAll) return;
    sleepers.clear();
    for (auto& b : bodies)
      if (b->inWorld && !b->kinematic && drowsy(*b->body)) sleepers.push_back(b.get());
    const btVector3 pad(kContactOffset, kContactOffset, kContactOffset);
    auto touches = [&](const btBroadphaseProxy& p) {
      for (auto& [lo, hi] : vacated)
        if (aabbOverlap(p.m_aabbMin, p.m_aabbMax, lo - pad, hi + pad)) return true;
      return false;
    };
    if (wakeAll || sleepers.size() <= kFewSleepers) {
      for (BodyState* b : sleepers)
        if (wakeAll || touches(*b->body->getBroadphaseHandle())) b->body->activate(true);
    } else {
      for (auto& [lo, hi] : vacated) {
        gather(lo - pad, hi + pad);
        for (btCollisionObject* o : candidates)
          if (o->getUserIndex() == kBody) {
            auto* b = static_cast<BodyState*>(o->getUserPointer());
            if (!b->kinematic && drowsy(*b->body)) b->body->activate(true);
          }
      }
    }
    vacated.clear();
    wakeAll = false;
  }

  // A static collider moved by code acts as a kinematic body from then on, so it pushes and
  // wakes the dynamic bodies it meets.
  void makeKinematic(ColliderState& s) {
    auto* rb = static_cast<btRigidBody*>(s.solo.get());
    rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb->forceActivationState(DISABLE_DEACTIVATION);
    s.kinematic = true;
  }

  void refreshCollider(ColliderState& s) {
    Collider* c = s.ref.get();
    if (!c || c->isDestroyed()) {
      drop(s);
      s.dead = true;
      return;
    }
    if (!c->isActiveAndEnabled()) {
      drop(s);
      return;
    }
    unsigned resets = PhysicsAccess::resets(*c);
    if (resets != s.seenResets) {
      drop(s);
      s.seenResets = resets;
    }
    GameObject& go = c->gameObject();
    Transform& tf = go.transform();
    TransformVersion version = versionOf(tf);
    bool moved = !s.live || version != s.version;
    BodyState* owner = s.body;
    if (moved || s.groupEpoch != groupEpoch || (owner && !owner->live)) {
      owner = findBody(go);
      s.groupEpoch = groupEpoch;
    }
    bool trigger = c->isTrigger;
    Rigidbody* rb = owner ? owner->ref.get() : nullptr;
    bool convexOnly = trigger || (rb && !rb->isKinematic);
    ColliderShape key = PhysicsAccess::shape(*c);
    vec3 scale = s.scale;
    if (moved) {
      vec3 ls = glm::abs(tf.lossyScale());
      if (finite(ls)) scale = ls;
      if (scale == vec3(0) && !finite(ls)) scale = vec3(1);
    }

    if (!owner && moved) {
      vec3 p = tf.position();
      quat q = tf.rotation();
      if (!finite(p) || !finite(q)) {
        if (!s.badPose) Log::warning(named(go) + ": position or rotation is not finite; physics keeps its last pose");
        s.badPose = true;
        if (!s.hasGoodPose) {
          drop(s);
          return;
        }
        tf.setPositionAndRotation(s.goodPosition, s.goodRotation);
        s.version = versionOf(tf);
        if (s.live) return;
      } else {
        s.goodPosition = p;
        s.goodRotation = q;
        s.hasGoodPose = true;
        s.badPose = false;
      }
    }

    bool reshape = !s.shape || key != s.key || scale != s.scale || convexOnly != s.convexOnly;
    bool needsSolo = !owner || trigger;  // members that are solid live in their body's shape
    bool regroup = !s.live || owner != s.body || trigger != s.trigger || reshape || (s.solo != nullptr) != needsSolo;
    if (regroup) detach(s);
    if (reshape && !buildShape(s, *c, key, scale, convexOnly)) {
      drop(s);
      return;
    }
    s.trigger = trigger;
    int layer = go.layer();
    bool relayer = layer != s.layer;
    s.layer = layer;

    if (!owner) {
      btTransform w = (moved || regroup) ? colliderPose(tf, key.center) : s.world;
      if (regroup) {
        attachSolo(s, w);
      } else if (moved) {
        if (!s.trigger && !s.kinematic) makeKinematic(s);
        placeSolo(s, w);
      }
    } else {
      if (moved || regroup) {
        btTransform l;
        if (&go == owner->owner && key.center == vec3(0)) {
          l = btTransform::getIdentity();
        } else {
          btTransform bodyPose(bt(owner->owner->transform().rotation()), bt(owner->owner->transform().position()));
          l = bodyPose.inverse() * colliderPose(tf, key.center);
        }
        if (finitePose(l)) {
          if (!regroup && !s.trigger && !samePose(l, s.local)) owner->childMoved = true;
          s.local = l;
        }
      }
      if (regroup) {
        s.body = owner;
        if (trigger) {
          owner->triggers.push_back(&s);
          attachSolo(s, colliderPose(tf, key.center));
        } else {
          owner->solids.push_back(&s);
          owner->dirty = true;
        }
      }
    }
    if (s.solo && (relayer || regroup || matrixRevision != layerMatrixRevision()))
      setLayerBits(*s.solo, 1u << s.layer, layerCollisionMask(s.layer));
    s.version = version;
    s.live = true;
  }

  btCollisionShape* bodyShape(BodyState& b) {
    if (b.solids.empty()) return &b.empty;
    if (b.solids.size() == 1 && isIdentity(b.solids[0]->local)) return b.solids[0]->shape.get();
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    for (ColliderState* m : b.solids) b.compound->addChildShape(m->local, m->shape.get());
    return b.compound.get();
  }

  void rebuildBody(BodyState& b) {
    if (b.inWorld) takeOut(b);
    if (b.compound) compoundGraveyard.push_back(std::move(b.compound));
    btCollisionShape* shape = bodyShape(b);
    if (!b.body) {
      Rigidbody& r = *b.ref;
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape);
      b.body = std::make_unique<btRigidBody>(info);
      b.body->setUserPointer(&b);
      b.body->setUserIndex(kBody);
      b.body->setFlags(BT_DISABLE_WORLD_GRAVITY);
      b.body->setLinearVelocity(bt(PhysicsAccess::velocity(r)));
      b.body->setAngularVelocity(bt(PhysicsAccess::angularVelocity(r)));
      PhysicsAccess::bullet(r) = b.body.get();
    } else {
      b.body->setCollisionShape(shape);
    }
    b.dirty = false;
    b.paramsSet = false;
  }

  // Bad values are refused (mass) or clamped (drags), with a warning.
  void checkParams(BodyState& b, Rigidbody& r) {
    auto who = [&] { return "Rigidbody on " + named(*b.owner); };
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

  void applyParams(BodyState& b, Rigidbody& r) {
    bool changed = !b.paramsSet || r.mass != b.mass || r.isKinematic != b.kinematic || r.useGravity != b.gravity ||
                   r.drag != b.drag || r.angularDrag != b.angularDrag || r.constraints != b.constraints;
    if (!changed) return;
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
      body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      btVector3 inertia(0, 0, 0);
      if (b.solids.empty())
        inertia.setValue(0.1f * b.mass, 0.1f * b.mass, 0.1f * b.mass);
      else
        body.getCollisionShape()->calculateLocalInertia(b.mass, inertia);
      body.setMassProps(b.mass, inertia);
      body.forceActivationState(ACTIVE_TAG);
      body.setDeactivationTime(0);
    }
    body.updateInertiaTensor();
    body.setGravity(b.gravity ? btVector3(0, kGravity, 0) : btVector3(0, 0, 0));
    body.setDamping(damping(b.drag), damping(b.angularDrag));
    unsigned c = b.constraints;
    auto free = [c](unsigned bit) { return (c & bit) ? btScalar(0) : btScalar(1); };
    body.setLinearFactor(btVector3(free(RigidbodyConstraints::freezePositionX),
                                   free(RigidbodyConstraints::freezePositionY),
                                   free(RigidbodyConstraints::freezePositionZ)));
    body.setAngularFactor(btVector3(free(RigidbodyConstraints::freezeRotationX),
                                    free(RigidbodyConstraints::freezeRotationY),
                                    free(RigidbodyConstraints::freezeRotationZ)));
  }

  void refreshBody(BodyState& b) {
    Rigidbody& r = *b.ref;
    checkParams(b, r);
    if (b.childMoved && !b.dirty) {
      if (b.compound) {
        for (int i = 0; i < static_cast<int>(b.solids.size()); ++i)
          b.compound->updateChildTransform(i, b.solids[static_cast<size_t>(i)]->local, false);
        b.compound->recalculateLocalAabb();
        b.paramsSet = false;  // the inertia follows the new layout
      } else {
        b.dirty = true;
      }
    }
    b.childMoved = false;
    if (b.dirty || !b.body) rebuildBody(b);
    applyParams(b, r);

    Transform& tf = b.owner->transform();
    TransformVersion version = versionOf(tf);
    if (!b.placed || version != b.version) {
      btTransform t(bt(tf.rotation()), bt(tf.position()));
      if (!finitePose(t)) {
        if (!b.badPose)
          Log::warning(named(*b.owner) + ": position or rotation is not finite; physics keeps its last pose");
        b.badPose = true;
        if (!b.placed) return;
        const btTransform& last = b.body->getWorldTransform();
        tf.setPositionAndRotation(gl(last.getOrigin()), gl(last.getRotation()));
      } else {
        b.badPose = false;
        if (b.inWorld) vacate(*b.body);
        b.body->setWorldTransform(t);
        b.body->setInterpolationWorldTransform(t);
        b.body->activate(true);
        b.placed = true;
      }
      b.version = versionOf(tf);
    }

    uint32_t layers = 0, mask = 0;
    for (ColliderState* m : b.solids) {
      layers |= 1u << m->layer;
      mask |= layerCollisionMask(m->layer);
    }
    setLayerBits(*b.body, layers, mask);
    if (!b.inWorld) {
      if (b.kinematic)
        dynamics.addRigidBody(b.body.get(), btBroadphaseProxy::StaticFilter,
                              b.solids.empty() ? 0 : btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      else
        dynamics.addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter,
                              b.solids.empty() ? 0 : btBroadphaseProxy::AllFilter);
      b.inWorld = true;
    } else if (b.placed && !bulletMovesBounds) {
      dynamics.updateSingleAabb(b.body.get());
    }
  }

  // A member's world pose follows its body.
  void memberPose(ColliderState& s) {
    if (s.poseStamp == poseEpoch) return;
    s.poseStamp = poseEpoch;
    s.world = s.body->body->getWorldTransform() * s.local;
    s.shape->getAabb(s.world, s.aabbMin, s.aabbMax);
  }

  // Triggers that belong to a body go where the body went.
  void placeTriggers() {
    for (auto& b : bodies) {
      if (!b->inWorld) continue;
      for (ColliderState* t : b->triggers) {
        memberPose(*t);
        if (!t->solo) continue;
        t->solo->setWorldTransform(t->world);
        dynamics.updateSingleAabb(t->solo.get());
      }
    }
  }

  // --- the step ---

  void applyForces() {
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
        body.setLinearVelocity(body.getLinearVelocity() + bt(j) * body.getLinearFactor());
        body.applyTorqueImpulse(bt(aj));
        body.setAngularVelocity(body.getAngularVelocity() + bt(aw) * body.getAngularFactor());
        body.activate(true);
      }
      f = j = t = aj = aw = vec3(0);
      if (b->inWorld) b->before = b->body->getLinearVelocity();
    }
  }

  void writeBack() {
    order.clear();
    bool nested = false;
    for (auto& b : bodies) {
      if (!b->inWorld || b->kinematic || b->dead) continue;
      int depth = 0;
      for (GameObject* p = b->owner->parent(); p; p = p->parent()) ++depth;
      nested = nested || depth > 0;
      order.emplace_back(b.get(), depth);
    }
    if (nested)
      std::stable_sort(order.begin(), order.end(), [](const auto& x, const auto& y) { return x.second < y.second; });
    // Parents first, so a child written later lands where its own body went. A kinematic body
    // or a sleeping one below a body written here is moved with it and follows at the next step.
    for (auto& [b, depth] : order) {
      Transform& tf = b->owner->transform();
      if (!b->body->isActive() && versionOf(tf) == b->version) continue;
      const btTransform& t = b->body->getWorldTransform();
      tf.setPositionAndRotation(gl(t.getOrigin()), gl(t.getRotation()));
      b->version = versionOf(tf);
      for (ColliderState* m : b->solids)
        if (Collider* c = m->ref.get()) m->version = versionOf(c->transform());
      for (ColliderState* m : b->triggers)
        if (Collider* c = m->ref.get()) m->version = versionOf(c->transform());
    }
    ++poseEpoch;
    placeTriggers();
  }

  // The behaviours on a collider's object, found again whenever its components change.
  static const std::vector<Ref<Behaviour>>& behaviours(ColliderState& s) {
    Collider* c = s.ref.get();
    if (!c) {
      s.behaviours.clear();
      return s.behaviours;
    }
    const GameObject& o = c->gameObject();
    if (!s.listenersKnown || o.componentRevision() != s.componentRevision) {
      s.listenersKnown = true;
      s.componentRevision = o.componentRevision();
      s.behaviours.clear();
      for (auto& comp : o.components())
        if (auto* b = dynamic_cast<Behaviour*>(comp.get())) s.behaviours.emplace_back(b);
    }
    return s.behaviours;
  }

  static bool listens(ColliderState& s) { return !behaviours(s).empty(); }

  uint64_t creation(ColliderState& s) { return s.ref->gameObject().creationIndex(); }

  void addEvent(int phase, bool trigger, ColliderState& x, ColliderState& y, const ContactPoint* cp) {
    Event e{};
    e.phase = phase;
    e.trigger = trigger;
    uint64_t kx = creation(x), ky = creation(y);
    bool xFirst = kx < ky || (kx == ky && x.serial < y.serial);
    e.a = xFirst ? &x : &y;
    e.b = xFirst ? &y : &x;
    e.epochA = e.a->epoch;
    e.epochB = e.b->epoch;
    e.orderA = xFirst ? kx : ky;
    e.orderB = xFirst ? ky : kx;
    if (cp) {
      e.contact = *cp;
      if (!xFirst) {
        e.contact.normal = -cp->normal;
        e.contact.velocity = -cp->velocity;
      }
    }
    events.push_back(e);
  }

  // One overlap of x and y found in this step; cp is oriented for x.
  void found(ColliderState& x, ColliderState& y, bool trigger, const ContactPoint* cp) {
    bool xLow = x.serial < y.serial;
    ColliderState& lo = xLow ? x : y;
    ColliderState& hi = xLow ? y : x;
    Pair* p = nullptr;
    for (Pair& q : lo.pairs)
      if (q.other == &hi && q.trigger == trigger) p = &q;
    if (p && p->stamp == step) {
      if (cp && p->event >= 0) {
        Event& e = events[static_cast<size_t>(p->event)];
        if (cp->distance < e.contact.distance) {
          bool xIsA = e.a == &x;
          e.contact = *cp;
          if (!xIsA) {
            e.contact.normal = -cp->normal;
            e.contact.velocity = -cp->velocity;
          }
        }
      }
      return;
    }
    int phase = Event::persist;
    if (!p || p->selfEpoch != lo.epoch || p->otherEpoch != hi.epoch) {
      if (!p) {
        lo.pairs.push_back({});
        p = &lo.pairs.back();
      }
      *p = Pair{&hi, lo.epoch, hi.epoch, step, -1, trigger};
      phase = Event::begin;
    }
    p->stamp = step;
    p->event = -1;
    if (listens(lo) || listens(hi)) {
      p->event = static_cast<int>(events.size());
      addEvent(phase, trigger, x, y, cp);
    }
  }

  static bool sameGroup(const ColliderState& a, const ColliderState& b) {
    if (a.body || b.body) return a.body == b.body;
    return &a.ref->gameObject() == &b.ref->gameObject();
  }

  // World pose and bounds of a collider for overlap tests; false when it has none.
  bool pose(ColliderState& s) {
    if (!s.live || !s.shape) return false;
    if (s.body && !s.trigger) {
      if (!s.body->inWorld) return false;
      memberPose(s);
    }
    return true;
  }

  void considerTrigger(ColliderState& t, ColliderState& c) {
    if (&t == &c || !c.live || sameGroup(t, c)) return;
    if ((layerCollisionMask(t.layer) & (1u << c.layer)) == 0) return;
    if (!pose(c) || !aabbOverlap(t.aabbMin, t.aabbMax, c.aabbMin, c.aabbMax)) return;
    if (shapesOverlap(*t.shape, t.world, *c.shape, c.world)) found(t, c, true, nullptr);
  }

  struct Collect : btBroadphaseAabbCallback {
    std::vector<btCollisionObject*>* out;
    bool process(const btBroadphaseProxy* p) override {
      out->push_back(static_cast<btCollisionObject*>(p->m_clientObject));
      return true;
    }
  };

  void gather(const btVector3& lo, const btVector3& hi) {
    candidates.clear();
    Collect cb;
    cb.out = &candidates;
    broadphase.aabbTest(lo, hi, cb);
  }

  void testTrigger(ColliderState& t) {
    gather(t.aabbMin, t.aabbMax);
    for (btCollisionObject* o : candidates) {
      switch (o->getUserIndex()) {
        case kBody: {
          auto* b = static_cast<BodyState*>(o->getUserPointer());
          if (b == t.body) break;
          for (ColliderState* m : b->solids) considerTrigger(t, *m);
          break;
        }
        case kStatic:
          considerTrigger(t, *static_cast<ColliderState*>(o->getUserPointer()));
          break;
        case kTrigger: {
          auto* other = static_cast<ColliderState*>(o->getUserPointer());
          if (other->serial > t.serial) considerTrigger(t, *other);
          break;
        }
        default:
          break;
      }
    }
  }

  static ColliderState* memberFor(const btCollisionObject* o, int index) {
    if (o->getUserIndex() == kStatic) return static_cast<ColliderState*>(o->getUserPointer());
    if (o->getUserIndex() != kBody) return nullptr;
    auto* b = static_cast<BodyState*>(o->getUserPointer());
    if (b->solids.empty()) return nullptr;
    if (b->compound && index >= 0 && static_cast<size_t>(index) < b->solids.size())
      return b->solids[static_cast<size_t>(index)];
    return b->solids[0];
  }

  static btVector3 velocityOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kBody) {
      auto* b = static_cast<BodyState*>(o->getUserPointer());
      return b->kinematic ? b->body->getLinearVelocity() : b->before;
    }
    if (auto* rb = btRigidBody::upcast(o)) return rb->getLinearVelocity();
    return {0, 0, 0};
  }

  static bool isCompound(const btCollisionObject* o) {
    return o->getUserIndex() == kBody && static_cast<BodyState*>(o->getUserPointer())->compound;
  }

  void report(const btCollisionObject* o0, const btCollisionObject* o1, const btManifoldPoint& pt, const btVector3& v) {
    ColliderState* c0 = memberFor(o0, pt.m_index0);
    ColliderState* c1 = memberFor(o1, pt.m_index1);
    if (!c0 || !c1 || c0 == c1 || !c0->live || !c1->live) return;
    ContactPoint cp{(pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5), pt.m_normalWorldOnB, v,
                    pt.getDistance()};
    found(*c0, *c1, false, &cp);
  }

  static bool dynamicBody(const btCollisionObject* o) {
    return o->getUserIndex() == kBody && !o->isStaticOrKinematicObject();
  }

  void findContacts() {
    ++step;
    events.clear();
    for (auto& s : colliders)
      if (s->live && s->trigger && s->solo) testTrigger(*s);
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      int points = m->getNumContacts();
      if (points == 0) continue;
      const btCollisionObject* o0 = m->getBody0();
      const btCollisionObject* o1 = m->getBody1();
      if (!dynamicBody(o0) && !dynamicBody(o1)) continue;
      btVector3 v = velocityOf(o0) - velocityOf(o1);
      // Without compounds every point belongs to the same pair: the deepest one speaks for all.
      bool single = !isCompound(o0) && !isCompound(o1);
      int deepest = -1;
      for (int k = 0; k < points; ++k) {
        const btManifoldPoint& pt = m->getContactPoint(k);
        if (pt.getDistance() >= kContactOffset) continue;
        if (single) {
          if (deepest < 0 || pt.getDistance() < m->getContactPoint(deepest).getDistance()) deepest = k;
          continue;
        }
        report(o0, o1, pt, v);
      }
      if (deepest >= 0) report(o0, o1, m->getContactPoint(deepest), v);
    }
    contacts = 0;
    for (auto& sp : colliders) {
      ColliderState& s = *sp;
      std::erase_if(s.pairs, [&](const Pair& p) {
        if (p.stamp == step) return false;
        ColliderState& o = *p.other;
        bool real = s.live && o.live && p.selfEpoch == s.epoch && p.otherEpoch == o.epoch;
        if (real && (listens(s) || listens(o))) addEvent(Event::end, p.trigger, s, o, nullptr);
        return true;
      });
      contacts += static_cast<int>(s.pairs.size());
    }
    std::stable_sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
      if (x.phase != y.phase) return x.phase < y.phase;
      if (x.orderA != y.orderA) return x.orderA < y.orderA;
      if (x.orderB != y.orderB) return x.orderB < y.orderB;
      if (x.a->serial != y.a->serial) return x.a->serial < y.a->serial;
      return x.b->serial < y.b->serial;
    });
  }

  static bool usable(ColliderState& s, unsigned epoch) {
    if (s.dead || s.epoch != epoch) return false;
    Collider* c = s.ref.get();
    return c && c->isActiveAndEnabled() && PhysicsAccess::resets(*c) == s.seenResets;
  }

  static void call(const Event& e, ColliderState& s, GameObject& self, GameObject& other, const Collision& col) {
    // Components added by these callbacks join the cache at the next event.
    behaviours(s);
    for (size_t i = 0; i < s.behaviours.size(); ++i) {
      Behaviour* b = s.behaviours[i].get();
      if (!b || b->isDestroyed()) continue;
      if (!self.activeInHierarchy()) return;
      if (e.trigger) {
        if (e.phase == Event::begin)
          b->onTriggerEnter(other);
        else if (e.phase == Event::persist)
          b->onTriggerStay(other);
        else
          b->onTriggerExit(other);
      } else {
        if (e.phase == Event::begin)
          b->onCollisionEnter(col);
        else if (e.phase == Event::persist)
          b->onCollisionStay(col);
        else
          b->onCollisionExit(col);
      }
    }
  }

  void deliver() {
    delivering = true;
    for (size_t i = 0; i < events.size(); ++i) {
      const Event e = events[i];
      if (!usable(*e.a, e.epochA) || !usable(*e.b, e.epochB)) continue;
      GameObject& ga = e.a->ref->gameObject();
      GameObject& gb = e.b->ref->gameObject();
      Collision ca{&gb, gl(e.contact.point), gl(e.contact.normal), gl(e.contact.velocity)};
      call(e, *e.a, ga, gb, ca);
      if (!usable(*e.a, e.epochA) || !usable(*e.b, e.epochB)) continue;
      Collision cb{&ga, gl(e.contact.point), -gl(e.contact.normal), -gl(e.contact.velocity)};
      call(e, *e.b, gb, ga, cb);
    }
    delivering = false;
    events.clear();
  }

  bool anyDynamic() const {
    for (auto& b : bodies)
      if (b->inWorld && !b->kinematic) return true;
    return false;
  }

  void fixedStep(float dt) {
    // Without dynamic bodies Bullet's step has nothing to do: contacts of static, kinematic
    // and trigger colliders are overlap tests, and the bounds are kept here.
    // Nor do bounds moved then need new pairs: the broadphase only keeps its trees in shape.
    bool dynamicBefore = anyDynamic();
    bulletMovesBounds = dynamicBefore;
    broadphase.m_deferedcollide = !dynamicBefore;
    refresh();
    bulletMovesBounds = false;
    applyForces();
    if (dynamicBefore || anyDynamic()) {
      broadphase.m_deferedcollide = false;
      dynamics.stepSimulation(dt, 0, dt);
    } else {
      broadphase.m_deferedcollide = false;
      broadphase.calculateOverlappingPairs(&dispatcher);
    }
    writeBack();
    findContacts();
    deliver();
  }

  // --- queries ---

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
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      int kind = o->getUserIndex();
      return kind == kTrigger ? triggers : (kind == kBody || kind == kStatic);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                       : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      Hit h{r.m_collisionObject, child, r.m_hitFraction, n};
      m_collisionObject = r.m_collisionObject;
      if (all) {
        hits.push_back(h);
        return m_closestHitFraction;
      }
      hits.assign(1, h);
      m_closestHitFraction = r.m_hitFraction;
      return r.m_hitFraction;
    }
  };

  ColliderState* hitCollider(const RayCallback::Hit& h) {
    int kind = h.object->getUserIndex();
    if (kind == kTrigger) return static_cast<ColliderState*>(h.object->getUserPointer());
    return memberFor(h.object, h.child);
  }

  static bool checkRay(vec3 origin, vec3 direction, float& maxDistance) {
    if (!finite(origin) || !finite(direction) || glm::length(direction) == 0.0f || std::isnan(maxDistance)) {
      Log::warning("raycast: the ray needs a finite origin, a non-zero finite direction and a distance; no hit");
      return false;
    }
    if (!(maxDistance > 0)) return false;
    maxDistance = std::min(maxDistance, kMaxRayLength);
    return true;
  }

  void cast(vec3 origin, vec3 direction, float distance, RayCallback& cb) {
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
    out.distance = static_cast<float>(h.fraction) * distance;
    out.point = origin + glm::normalize(direction) * out.distance;
    out.normal = normalized(gl(h.normal));
    return out;
  }
};

namespace {
Collider* SegmentCast::cast(vec3 from, vec3 to) {
  vec3 d = to - from;
  float len = glm::length(d);
  if (!(len > 0) || !std::isfinite(len)) return nullptr;
  PhysicsWorld::Impl::RayCallback cb;
  impl->cast(from, d, len, cb);
  if (cb.hits.empty()) return nullptr;
  ColliderState* s = impl->hitCollider(cb.hits[0]);
  return s ? s->ref.get() : nullptr;
}
}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::add(Collider& c) { impl_->fresh.push_back(std::make_unique<ColliderState>(c, impl_->nextSerial++)); }
void PhysicsWorld::add(Rigidbody& r) { impl_->freshBodies.push_back(std::make_unique<BodyState>(r)); }
void PhysicsWorld::add(ParticleSystem& p) { impl_->particles.emplace_back(&p); }

void PhysicsWorld::fixedStep(World&, float dt) { impl_->fixedStep(dt); }

void PhysicsWorld::syncTransforms() { impl_->refresh(); }

void PhysicsWorld::componentChanged() { impl_->changed = true; }

void tellPhysics(const Component& c) {
  if (!c.gameObject().inWorld()) return;
  if (auto* physics = c.world().findService<PhysicsWorld>()) physics->componentChanged();
}

void PhysicsWorld::sceneUnloaded(World&) {
  impl_->adopt();
  for (auto& s : impl_->colliders) {
    Collider* c = s->ref.get();
    if (!c || c->isDestroyed()) {
      impl_->drop(*s);
      s->dead = true;
    }
  }
  impl_->compact();
  std::erase_if(impl_->particles, [](const Ref<ParticleSystem>& p) { return !p; });
}

int PhysicsWorld::bodyCount() const {
  int n = 0;
  for (auto& b : impl_->bodies) n += b->inWorld ? 1 : 0;
  return n;
}

int PhysicsWorld::contactCount() const { return impl_->contacts; }

bool PhysicsWorld::raycast(vec3 origin, vec3 direction, float maxDistance, bool includeTriggers, RaycastHit& hit) {
  hit = RaycastHit{};
  if (!Impl::checkRay(origin, direction, maxDistance)) return false;
  impl_->syncForQuery();
  Impl::RayCallback cb;
  cb.triggers = includeTriggers;
  impl_->cast(origin, direction, maxDistance, cb);
  if (cb.hits.empty()) return false;
  ColliderState* s = impl_->hitCollider(cb.hits[0]);
  if (!s || !s->ref) return false;
  hit = impl_->toHit(*s, cb.hits[0], origin, direction, maxDistance);
  return true;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(vec3 origin, vec3 direction, float maxDistance, bool includeTriggers) {
  std::vector<RaycastHit> out;
  if (!Impl::checkRay(origin, direction, maxDistance)) return out;
  impl_->syncForQuery();
  Impl::RayCallback cb;
  cb.triggers = includeTriggers;
  cb.all = true;
  impl_->cast(origin, direction, maxDistance, cb);
  for (auto& h : cb.hits) {
    ColliderState* s = impl_->hitCollider(h);
    if (!s || !s->ref) continue;
    RaycastHit r = impl_->toHit(*s, h, origin, direction, maxDistance);
    auto same = std::find_if(out.begin(), out.end(), [&](const RaycastHit& x) { return x.collider == r.collider; });
    if (same == out.end())
      out.push_back(r);
    else if (r.distance < same->distance)
      *same = r;
  }
  std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return out;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(vec3 center, float radius, bool includeTriggers) {
  std::vector<Collider*> out;
  if (!finite(center) || !(radius >= 0) || !std::isfinite(radius)) {
    Log::warning("overlapSphere: the sphere needs a finite centre and a radius of at least 0; nothing found");
    return out;
  }
  Impl& m = *impl_;
  m.syncForQuery();
  btSphereShape sphere(std::max(radius, 1e-6f));
  btTransform at(btQuaternion::getIdentity(), bt(center));
  btVector3 lo, hi;
  sphere.getAabb(at, lo, hi);
  m.gather(lo, hi);
  std::vector<ColliderState*> found;
  auto consider = [&](ColliderState& s) {
    if (!m.pose(s) || !aabbOverlap(lo, hi, s.aabbMin, s.aabbMax)) return;
    if (shapesOverlap(sphere, at, *s.shape, s.world)) found.push_back(&s);
  };
  for (btCollisionObject* o : m.candidates) {
    int kind = o->getUserIndex();
    if (kind == kBody) {
      for (ColliderState* s : static_cast<BodyState*>(o->getUserPointer())->solids) consider(*s);
    } else if (kind == kStatic || (kind == kTrigger && includeTriggers)) {
      consider(*static_cast<ColliderState*>(o->getUserPointer()));
    }
  }
  std::sort(found.begin(), found.end(), [&](ColliderState* a, ColliderState* b) {
    uint64_t ka = m.creation(*a), kb = m.creation(*b);
    return ka != kb ? ka < kb : a->serial < b->serial;
  });
  for (ColliderState* s : found) out.push_back(s->ref.get());
  return out;
}

void PhysicsWorld::frameEnd(World& world, float dt) {
  auto& list = impl_->particles;
  std::erase_if(list, [](const Ref<ParticleSystem>& p) { return !p || p->isDestroyed(); });
  if (list.empty()) return;
  std::vector<Ref<ParticleSystem>> systems = list;
  SegmentCast caster;
  caster.impl = impl_.get();
  bool synced = false;
  std::vector<Collider*> hits;
  std::vector<std::pair<Ref<GameObject>, Ref<GameObject>>> deliveries;
  for (auto& ref : systems) {
    ParticleSystem* p = ref.get();
    if (!p || p->isDestroyed()) continue;
    if (p->collision && !synced) {
      impl_->syncForQuery();
      synced = true;
    }
    hits.clear();
    float step = p->useUnscaledTime ? world.unscaledDeltaTime() : dt;
    Ref<GameObject> emitter(&p->gameObject());
    PhysicsAccess::simulate(*p, step, &caster, hits);
    for (Collider* c : hits) deliveries.emplace_back(Ref<GameObject>(&c->gameObject()), emitter);
  }
  for (auto& [target, emitter] : deliveries) {
    GameObject* t = target.get();
    GameObject* e = emitter.get();
    if (!t || !e || !t->activeInHierarchy()) continue;
    t->forEachBehaviour([&](Behaviour& b) {
      if (t->activeInHierarchy()) b.onParticleCollision(*e);
    });
  }
}

}  // namespace engine
