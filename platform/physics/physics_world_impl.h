#pragma once
// The state a physics world's sources share; included by them only.
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_access.h"
#include "platform/physics/physics_world.h"

namespace engine {

namespace physics_internal {

constexpr btScalar kContactOffset = 0.01f;  // solid points closer than this are touching
constexpr float kGravity = -9.81f;

// What a Bullet object stands for, in its user index; its user pointer is the state.
enum ObjectKind : int { kBody = 1, kStatic = 2, kTrigger = 3 };

inline btVector3 bt(vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion bt(quat q) { return {q.x, q.y, q.z, q.w}; }
inline vec3 gl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline quat gl(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

inline bool finitePose(const btTransform& t) {
  const btVector3& o = t.getOrigin();
  btQuaternion q = t.getRotation();
  return std::isfinite(o.x()) && std::isfinite(o.y()) && std::isfinite(o.z()) && std::isfinite(q.x()) &&
         std::isfinite(q.y()) && std::isfinite(q.z()) && std::isfinite(q.w());
}

// Origins within 1e-5 and rotations within about 1e-6 radians. Rotations are compared by their
// matrices: the quaternions worked out from two matrices that differ only by rounding can have
// a dot product a whole float step from 1, which reads as a turn of a thousandth of a radian.
inline bool samePose(const btTransform& a, const btTransform& b) {
  if ((a.getOrigin() - b.getOrigin()).length2() >= btScalar(1e-10)) return false;
  for (int row = 0; row < 3; ++row)
    if ((a.getBasis()[row] - b.getBasis()[row]).length2() >= btScalar(1e-12)) return false;
  return true;
}

inline bool aabbOverlap(const btVector3& aMin, const btVector3& aMax, const btVector3& bMin, const btVector3& bMax) {
  return aMin.x() <= bMax.x() && aMax.x() >= bMin.x() && aMin.y() <= bMax.y() && aMax.y() >= bMin.y() &&
         aMin.z() <= bMax.z() && aMax.z() >= bMin.z();
}

// Steps over thousands of colliders wait on memory more than they compute: loops over them
// fetch what the colliders a few places ahead will need while they work on this one.
inline void fetch(const void* p) { __builtin_prefetch(p); }
inline void fetchTwo(const void* p) {
  __builtin_prefetch(p);
  __builtin_prefetch(static_cast<const char*>(p) + 64);
}

inline std::string named(const GameObject& o) { return "\"" + o.name() + "\""; }

// Transform versions are read here only, so their width and owner can change in one place.
using TransformVersion = decltype(std::declval<const Transform&>().version());
inline TransformVersion versionOf(const Transform& t) { return t.version(); }
// While this stays, no transform of the world moved.
inline TransformVersion latestVersion(const World& world) { return world.transformVersion(); }

struct BodyState;
struct ColliderState;

// Which layers meet which: one row of bits a layer.
struct LayerMatrix {
  LayerMatrix() { rows.fill(~0u); }
  std::array<uint32_t, Layers::kMax> rows;
  unsigned revision = 1;  // bumped at every change
  uint32_t mask(int layer) const { return layer >= 0 && layer < Layers::kMax ? rows[static_cast<size_t>(layer)] : 0u; }
  bool allCollide() const {
    for (uint32_t r : rows)
      if (r != ~0u) return false;
    return true;
  }
};

struct ContactPoint {
  btVector3 point;
  btVector3 normal;    // towards the first collider of the call
  btVector3 velocity;  // first minus second
  btScalar distance;
};

// Points of this step's solid contacts, which pairs and events name by index, so the pairs
// searched at every contact test stay small.
constexpr uint32_t kNoPoint = ~0u;

// A contact, kept on the side that hears first (the earlier-created object's collider) in a
// list ordered as the other sides hear, so each step's events come out in delivery order.
struct ContactPair {
  ColliderState* other;
  uint64_t otherOrder;  // the other's order and serial, so the list is searched without reading it
  uint32_t otherSerial;
  unsigned selfEpoch, otherEpoch;
  uint32_t point;  // the step's deepest point of a solid contact, oriented for this side
  uint64_t stamp;  // the last step that found it
  bool trigger;
  bool began;  // in that step
};

// What contact tests and the refresh read for every collider comes first, to share cache lines:
// a step that moves thousands of colliders is bound by the memory it touches for each.
struct ColliderState {
  ColliderState(Collider& c, uint32_t s)
      : serial(s), order(c.gameObject().creationIndex()), object(&c.gameObject()), raw(&c), ref(&c) {}
  // Read by every trigger test of this collider.
  btVector3 aabbMin{0, 0, 0}, aabbMax{0, 0, 0};
  uint32_t serial;  // registration order
  int layer = 0;
  uint64_t order;  // its object's creation order
  bool live = false;
  bool dead = false;
  bool trigger = false;
  bool square = false;     // a box standing square to the world, whose bounds are its shape
  bool kinematic = false;  // a static collider moved by code since it was built
  bool convexOnly = false;
  bool owning = false;          // in the world's list of colliders that keep pairs
  bool unposed = false;         // its Bullet object's pose lags behind world (see poseSolos)
  bool listenersKnown = false;  // behaviours below are its object's, as of componentsSeen
  uint8_t stayHooks = 0;        // the stay callbacks its behaviours override
  unsigned epoch = 0;           // bumped whenever its contacts are dropped silently
  BodyState* body = nullptr;
  const GameObject* object;  // compared, never read: the collider's object stays
  Collider* raw;             // read only while nothing was destroyed since it was last seen live
  TransformVersion version = 0;
  uint64_t componentsSeen = 0;  // the world's component revision when behaviours was last checked
  // Its object's behaviours, found again whenever its components change (a free is one).
  std::vector<Behaviour*> behaviours;
  std::shared_ptr<btCollisionShape> shape;
  btBroadphaseProxy* proxy = nullptr;  // solo's, kept here so a move need not read solo
  btTransform world = btTransform::getIdentity();
  bool badPose = false;
  bool hasGoodPose = false;
  std::unique_ptr<btCollisionObject> solo;  // a static collider (a btRigidBody) or a trigger
  uint64_t groupEpoch = 0;
  ColliderShape key;
  vec3 scale{0};
  vec3 goodPosition{0};
  quat goodRotation{1, 0, 0, 0};
  std::vector<ContactPair> pairs;
  unsigned seenResets = 0;
  Ref<Collider> ref;
  std::unique_ptr<btTriangleIndexVertexArray> mesh;
  std::vector<btScalar> meshPoints;
  std::vector<int> meshIndices;
  btTransform local = btTransform::getIdentity();  // in its body's frame
  uint64_t poseStamp = 0;                          // members: when world was last derived from the body
  unsigned componentRevision = 0;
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

struct ContactEvent {
  enum Phase { end = 0, begin = 1, persist = 2 };
  int phase;
  bool trigger;
  bool silent;       // a persist that no behaviour of either side overrides the stay callback for
  uint32_t point;    // oriented for a
  ColliderState* a;  // the earlier-created object's collider
  ColliderState* b;
  unsigned epochA, epochB;
  uint64_t orderA, orderB;
};

}  // namespace physics_internal

struct PhysicsWorld::Impl {
  using BodyState = physics_internal::BodyState;
  using ColliderState = physics_internal::ColliderState;
  using ContactEvent = physics_internal::ContactEvent;
  using ContactPoint = physics_internal::ContactPoint;
  using ContactPair = physics_internal::ContactPair;
  using TransformVersion = physics_internal::TransformVersion;

  explicit Impl(World& w);
  ~Impl();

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
  size_t shapesLetGo = 0;      // by colliders, since that sweep
  std::vector<std::unique_ptr<btCompoundShape>> compoundGraveyard;
  std::vector<ContactEvent> events, begins, persists;
  std::vector<ContactPoint> points;    // this step's, named by pairs and events
  uint64_t componentsAtFind = 0;       // the world's component revision when the events were found
  std::vector<ColliderState*> owners;  // colliders that keep pairs, in the order they hear
  std::vector<btCollisionObject*> candidates;
  std::vector<std::pair<BodyState*, int>> order;
  // Bounds that solid colliders and bodies left, moved from or changed layer in since the last
  // refresh: sleeping bodies there lost (or may have lost) what held them.
  std::vector<std::pair<btVector3, btVector3>> vacated;
  std::vector<BodyState*> sleepers;
  bool wakeAll = false;  // the matrix changed: any pair may have parted
  uint32_t nextSerial = 1;
  physics_internal::LayerMatrix matrix;
  unsigned matrixRevision = 0;  // of the matrix the Bullet objects' layer bits follow
  uint64_t groupEpoch = 1;
  uint64_t step = 0;
  uint64_t poseEpoch = 1;
  bool bulletMovesBounds = false;  // the coming Bullet step updates moved kinematic bounds
  bool delivering = false;
  unsigned changes = 0;                      // components switched, shown, hidden or destroyed, and colliders dropped
  bool anyDead = false;                      // a collider or body state is waiting to be freed
  bool anyAsleep = true;                     // a dynamic body may sleep: vacated bounds are kept for it
  std::vector<ColliderState*> soloTriggers;  // live triggers with their own object, in registration order
  std::vector<ColliderState*> unposed;       // solos whose Bullet pose lags behind (poseSolos)
  int contacts = 0;
  // Queries skip the refresh while nothing moved, arrived, showed, hid or went since the last.
  TransformVersion syncedAt = 0;
  // Every collider is checked again at the next refresh; else only the touched ones are, and
  // the others are trusted to be as live as the last refresh saw them.
  bool changed = true;
  // Colliders switched, shown, hidden or destroyed since the last refresh: compared with the
  // states' colliders, never followed, since a destroyed one may be freed by then. Past a
  // few, every collider is checked.
  static constexpr size_t kFewTouched = 64;
  std::vector<const Collider*> touched;
  std::vector<std::unique_ptr<ColliderState>> doomed;  // dead states, freed as compact ends
  bool isTouched(const ColliderState& s) const;

  // physics_sync.cpp: colliders and bodies in and out, transforms in and poses back
  void adopt();
  void vacate(const btCollisionObject& o);
  void takeOut(BodyState& b);
  void removeBody(BodyState& b);
  void removeSolo(ColliderState& s);
  void compact();
  void refresh();
  void syncForQuery();
  BodyState* findBody(const GameObject& o);
  void detach(ColliderState& s);
  void drop(ColliderState& s);
  btTransform colliderPose(Transform& t, vec3 center);
  void placeSolo(ColliderState& s, const btTransform& w);
  void poseSolos();
  void attachSolo(ColliderState& s, const btTransform& w);
  void setLayerBits(btCollisionObject& o, uint32_t layers, uint32_t mask);
  void wakeVacated();
  void makeKinematic(ColliderState& s);
  void refreshCollider(ColliderState& s, bool settled);
  void fetchForRefresh(size_t i);
  void refreshBody(BodyState& b);
  void memberPose(ColliderState& s);
  void placeTriggers();
  void writeBack();

  // physics_shapes.cpp: shapes and their cache
  bool buildShape(ColliderState& s, Collider& c, const ColliderShape& key, vec3 scale, bool convexOnly);
  // Frees the shapes replaced in this refresh; sweeps the cache when due.
  void releaseShapes();

  // physics_bodies.cpp: compound bodies, their parameters and forces
  btCollisionShape* bodyShape(BodyState& b);
  void rebuildBody(BodyState& b);
  void checkParams(BodyState& b, Rigidbody& r);
  void applyParams(BodyState& b, Rigidbody& r);
  void applyForces();

  // physics_contacts.cpp: listeners, pairing, ordering and delivery
  void addEvent(std::vector<ContactEvent>& to, int phase, const ContactPair& p, ColliderState& a, bool silent);
  void setWorld(ColliderState& s, const btTransform& w);
  void found(ColliderState& x, ColliderState& y, bool trigger, const ContactPoint* cp);
  bool pose(ColliderState& s);
  void considerTrigger(ColliderState& t, ColliderState& c);
  void gather(const btVector3& lo, const btVector3& hi);
  void testTrigger(ColliderState& t);
  static ColliderState* memberFor(const btCollisionObject* o, int index);
  void report(const btCollisionObject* o0, const btCollisionObject* o1, const btManifoldPoint& pt, const btVector3& v);
  void findContacts();
  void deliver();
  static uint64_t creation(const ColliderState& s) { return s.order; }

  // physics_queries.cpp
  bool raycast(vec3 origin, vec3 direction, float maxDistance, bool includeTriggers, RaycastHit& hit);
  std::vector<RaycastHit> raycastAll(vec3 origin, vec3 direction, float maxDistance, bool includeTriggers);
  std::vector<Collider*> overlapSphere(vec3 center, float radius, bool includeTriggers);
  Collider* firstSolid(vec3 from, vec3 to);  // for particles

  // particle_pass.cpp
  void particlePass(World& world, float dt);

  // physics_world.cpp: the step
  bool anyDynamic() const;
  void fixedStep(float dt);
};

}  // namespace engine
