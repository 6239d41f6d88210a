// Colliders and bodies taken in and out of Bullet, transforms written by code pushed in, and
// the poses of dynamic bodies written back.
#include <algorithm>
#include <functional>

#include "platform/core/log.h"
#include "platform/physics/physics_world_impl.h"

namespace engine {

using namespace physics_internal;

namespace {

// Of a moved leaf's half size, how far its broadphase bounds reach ahead in the way it moved.
constexpr btScalar kMovedPrediction = 2;

// Bullet never wakes a sleeping body whose support leaves, and one resting this close to its
// sleep time may doze off before it falls fast enough to stay awake.
constexpr btScalar kDrowsyMargin = 0.25f;
constexpr size_t kFewSleepers = 16;  // up to this many, vacated bounds are checked one by one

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

}  // namespace

void PhysicsWorld::Impl::adopt() {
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
      anyDead = true;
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

void PhysicsWorld::Impl::vacate(const btCollisionObject& o) {
  if (!anyAsleep) return;
  if (const btBroadphaseProxy* h = o.getBroadphaseHandle()) vacated.emplace_back(h->m_aabbMin, h->m_aabbMax);
}

void PhysicsWorld::Impl::takeOut(BodyState& b) {
  vacate(*b.body);
  dynamics.removeRigidBody(b.body.get());
  b.inWorld = false;
}

void PhysicsWorld::Impl::removeBody(BodyState& b) {
  if (b.inWorld) takeOut(b);
  if (b.body) {
    if (Rigidbody* r = b.ref.get()) {
      PhysicsAccess::velocity(*r) = gl(b.body->getLinearVelocity());
      PhysicsAccess::angularVelocity(*r) = gl(b.body->getAngularVelocity());
    }
  }
}

void PhysicsWorld::Impl::removeSolo(ColliderState& s) {
  if (!s.solo) return;
  if (s.solo->getUserIndex() == kStatic) vacate(*s.solo);
  if (auto* rb = btRigidBody::upcast(s.solo.get()))
    dynamics.removeRigidBody(rb);
  else
    dynamics.removeCollisionObject(s.solo.get());
  s.solo.reset();
  s.proxy = nullptr;
}

// Frees states of destroyed components; their contacts go without an end.
void PhysicsWorld::Impl::compact() {
  if (!anyDead) return;
  anyDead = false;
  poseSolos();  // the list points at the states about to go
  // The triggers the last refresh found go on being tested until the next one.
  std::erase_if(soloTriggers, [](const ColliderState* s) { return s->dead; });
  // Only the owners keep pairs.
  for (ColliderState* s : owners) std::erase_if(s->pairs, [](const ContactPair& p) { return p.other->dead; });
  std::erase_if(owners, [](ColliderState* s) { return s->dead; });
  // One pass over the states; the dead ones are freed after the bodies let go of them.
  size_t kept = 0;
  for (size_t i = 0; i < colliders.size(); ++i) {
    std::unique_ptr<ColliderState>& s = colliders[i];
    if (s->dead) {
      detach(*s);
      if (s->shape) {
        ++shapesLetGo;
        graveyard.push_back(std::move(s->shape));
      }
      doomed.push_back(std::move(s));
    } else {
      if (kept != i) colliders[kept] = std::move(s);
      ++kept;
    }
  }
  colliders.resize(kept);
  for (auto& b : bodies)
    if (b->dead) {
      removeBody(*b);
      for (ColliderState* m : b->solids) m->body = nullptr;
      for (ColliderState* m : b->triggers) m->body = nullptr;
      if (Rigidbody* r = b->ref.get()) PhysicsAccess::bullet(*r) = nullptr;
    }
  std::erase_if(bodies, [](const std::unique_ptr<BodyState>& b) { return b->dead; });
  doomed.clear();
  releaseShapes();
}

bool PhysicsWorld::Impl::isTouched(const ColliderState& s) const {
  return !touched.empty() && std::binary_search(touched.begin(), touched.end(), s.raw, std::less<>());
}

void PhysicsWorld::Impl::refresh() {
  // Nothing but the touched colliders was switched, shown, hidden or destroyed since the last
  // refresh: the other colliders seen live then are live now.
  bool settled = !changed;
  std::sort(touched.begin(), touched.end(), std::less<>());
  adopt();
  // Only dynamic bodies sleep, so only they need the bounds that others left.
  anyAsleep = anyDynamic();
  // Bounds moved by code are usually moved again the same way: their broadphase leaves
  // stretch ahead of them, so most moves stay inside and leave the tree as it is.
  broadphase.setVelocityPrediction(kMovedPrediction);
  soloTriggers.clear();
  for (size_t i = 0; i < colliders.size(); ++i) {
    if (settled) fetchForRefresh(i);
    ColliderState* s = colliders[i].get();
    if (s->dead) continue;
    refreshCollider(*s, settled && !isTouched(*s));
    if (s->live && s->trigger && s->solo) soloTriggers.push_back(s);
  }
  if (matrixRevision != matrix.revision) {
    dispatcher.setNearCallback(matrix.allCollide() ? btCollisionDispatcher::defaultNearCallback : layerNearCallback);
    wakeAll = true;
  }
  matrixRevision = matrix.revision;
  for (auto& b : bodies)
    if (b->live && !b->dead) refreshBody(*b);
  broadphase.setVelocityPrediction(0);
  ++poseEpoch;
  placeTriggers();
  wakeVacated();
  anyAsleep = true;
  if (!delivering) compact();
  releaseShapes();
  syncedAt = latestVersion(world);
  changed = false;
  touched.clear();
}

// Each collider's state leads to its collider, its object and transform, its broadphase entry
// and that entry's leaf: each is fetched in its turn, some colliders ahead. Only live states
// of a settled world are followed, whose colliders and objects are alive.
void PhysicsWorld::Impl::fetchForRefresh(size_t i) {
  constexpr size_t kState = 12, kLinks = 6, kLeaf = 3;
  size_t n = colliders.size();
  if (i + kState < n) fetchTwo(colliders[i + kState].get());
  if (i + kLinks < n) {
    const ColliderState& s = *colliders[i + kLinks];
    if (s.live && !s.dead && !isTouched(s)) {
      fetch(s.raw);
      fetch(s.object);
      fetchTwo(&s.object->transform());
      if (s.proxy) fetchTwo(s.proxy);
    }
  }
  if (i + kLeaf < n) {
    const ColliderState& s = *colliders[i + kLeaf];
    if (s.live && !s.dead && s.proxy) fetch(static_cast<const btDbvtProxy*>(s.proxy)->leaf);
  }
}

// Field changes wait for the step; what queries must see is a move or a coming and going.
void PhysicsWorld::Impl::syncForQuery() {
  if (changed || !touched.empty() || !fresh.empty() || !freshBodies.empty() || latestVersion(world) != syncedAt)
    refresh();
  poseSolos();
}

BodyState* PhysicsWorld::Impl::findBody(const GameObject& o) {
  if (bodyOf.empty()) return nullptr;
  for (const GameObject* g = &o; g; g = g->parent()) {
    auto it = bodyOf.find(g);
    if (it != bodyOf.end() && it->second->live) return it->second;
  }
  return nullptr;
}

void PhysicsWorld::Impl::detach(ColliderState& s) {
  removeSolo(s);
  if (BodyState* b = s.body) {
    auto& list = s.trigger ? b->triggers : b->solids;
    std::erase(list, &s);
    if (!s.trigger) b->dirty = true;
    s.body = nullptr;
  }
}

// Out of physics; its contacts go without an end.
void PhysicsWorld::Impl::drop(ColliderState& s) {
  if (!s.live && !s.solo && !s.body) return;
  detach(s);
  s.live = false;
  s.pairs.clear();
  ++s.epoch;
  ++changes;
}

btTransform PhysicsWorld::Impl::colliderPose(Transform& t, vec3 center) {
  vec3 p = center == vec3(0) ? t.position() : t.transformPoint(center);
  return btTransform(bt(t.rotation()), bt(p));
}

void PhysicsWorld::Impl::placeSolo(ColliderState& s, const btTransform& w) {
  setWorld(s, w);
  if (!s.solo) return;
  // A move by code is a teleport: it hands no velocity to what it touches.
  if (!s.trigger) vacate(*s.solo);
  btVector3 pad(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  btVector3 lo = s.aabbMin - pad, hi = s.aabbMax + pad;
  if ((s.kinematic && bulletMovesBounds) || !((hi - lo).length2() < btScalar(1e12))) {
    s.solo->setWorldTransform(w);
    s.solo->setInterpolationWorldTransform(w);
    if (!(s.kinematic && bulletMovesBounds)) dynamics.updateSingleAabb(s.solo.get());
    return;
  }
  // As Bullet's own update of one object's bounds does, from the bounds just found. Contact
  // tests read the pose kept here; Bullet's copy is written before Bullet reads it.
  broadphase.setAabb(s.proxy, lo, hi, &dispatcher);
  if (!s.unposed) {
    s.unposed = true;
    unposed.push_back(&s);
  }
}

// Poses of solos moved by code since the last call, into their Bullet objects: before a
// Bullet step, a query or a free. Writing them at every move would cost a step of many
// moving colliders as much again.
void PhysicsWorld::Impl::poseSolos() {
  for (ColliderState* s : unposed) {
    s->unposed = false;
    if (!s->solo) continue;
    s->solo->setWorldTransform(s->world);
    s->solo->setInterpolationWorldTransform(s->world);
  }
  unposed.clear();
}

void PhysicsWorld::Impl::attachSolo(ColliderState& s, const btTransform& w) {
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
  setWorld(s, w);
  setLayerBits(*s.solo, 1u << s.layer, matrix.mask(s.layer));
  if (s.trigger)
    dynamics.addCollisionObject(s.solo.get(), btBroadphaseProxy::SensorTrigger, 0);
  else
    dynamics.addRigidBody(static_cast<btRigidBody*>(s.solo.get()), btBroadphaseProxy::StaticFilter,
                          btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  s.proxy = s.solo->getBroadphaseHandle();
}

void PhysicsWorld::Impl::setLayerBits(btCollisionObject& o, uint32_t layers, uint32_t mask) {
  bool changed = o.getUserIndex2() != static_cast<int>(layers) || o.getUserIndex3() != static_cast<int>(mask);
  o.setUserIndex2(static_cast<int>(layers));
  o.setUserIndex3(static_cast<int>(mask));
  if (changed && o.getUserIndex() != kTrigger) vacate(o);
}

// Wakes the sleeping bodies that touch vacated bounds (or all of them after a matrix change).
void PhysicsWorld::Impl::wakeVacated() {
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
void PhysicsWorld::Impl::makeKinematic(ColliderState& s) {
  auto* rb = static_cast<btRigidBody*>(s.solo.get());
  rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  rb->forceActivationState(DISABLE_DEACTIVATION);
  s.kinematic = true;
}

void PhysicsWorld::Impl::refreshCollider(ColliderState& s, bool settled) {
  Collider* c = s.raw;
  if (!settled || !s.live) {
    c = s.ref.get();
    if (!c || c->isDestroyed()) {
      drop(s);
      s.dead = true;
      anyDead = true;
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
  if (s.solo && (relayer || regroup || matrixRevision != matrix.revision))
    setLayerBits(*s.solo, 1u << s.layer, matrix.mask(s.layer));
  s.version = version;
  s.live = true;
}

void PhysicsWorld::Impl::refreshBody(BodyState& b) {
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
    mask |= matrix.mask(m->layer);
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
void PhysicsWorld::Impl::memberPose(ColliderState& s) {
  if (s.poseStamp == poseEpoch) return;
  s.poseStamp = poseEpoch;
  setWorld(s, s.body->body->getWorldTransform() * s.local);
}

// Triggers that belong to a body go where the body went.
void PhysicsWorld::Impl::placeTriggers() {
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

void PhysicsWorld::Impl::writeBack() {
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

}  // namespace engine
