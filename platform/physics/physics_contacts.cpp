// Contacts: which behaviours listen, which pairs touch, in what order they hear and the delivery.
#include <algorithm>

#include "platform/physics/physics_world_impl.h"
#include "platform/physics/shape_overlap.h"

namespace engine {

using namespace physics_internal;

namespace {

// The behaviours on a collider's object, found again whenever its components change.
const std::vector<Ref<Behaviour>>& behaviours(ColliderState& s) {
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

bool sameGroup(const ColliderState& a, const ColliderState& b) {
  if (a.body || b.body) return a.body == b.body;
  return &a.ref->gameObject() == &b.ref->gameObject();
}

btVector3 velocityOf(const btCollisionObject* o) {
  if (o->getUserIndex() == kBody) {
    auto* b = static_cast<BodyState*>(o->getUserPointer());
    return b->kinematic ? b->body->getLinearVelocity() : b->before;
  }
  if (auto* rb = btRigidBody::upcast(o)) return rb->getLinearVelocity();
  return {0, 0, 0};
}

bool isCompound(const btCollisionObject* o) {
  return o->getUserIndex() == kBody && static_cast<BodyState*>(o->getUserPointer())->compound;
}

bool dynamicBody(const btCollisionObject* o) { return o->getUserIndex() == kBody && !o->isStaticOrKinematicObject(); }

bool usable(ColliderState& s, unsigned epoch) {
  if (s.dead || s.epoch != epoch) return false;
  Collider* c = s.ref.get();
  return c && c->isActiveAndEnabled() && PhysicsAccess::resets(*c) == s.seenResets;
}

void call(const ContactEvent& e, ColliderState& s, GameObject& self, GameObject& other, const Collision& col) {
  // Components added by these callbacks join the cache at the next event.
  behaviours(s);
  for (size_t i = 0; i < s.behaviours.size(); ++i) {
    Behaviour* b = s.behaviours[i].get();
    if (!b || b->isDestroyed()) continue;
    if (!self.activeInHierarchy()) return;
    if (e.trigger) {
      if (e.phase == ContactEvent::begin)
        b->onTriggerEnter(other);
      else if (e.phase == ContactEvent::persist)
        b->onTriggerStay(other);
      else
        b->onTriggerExit(other);
    } else {
      if (e.phase == ContactEvent::begin)
        b->onCollisionEnter(col);
      else if (e.phase == ContactEvent::persist)
        b->onCollisionStay(col);
      else
        b->onCollisionExit(col);
    }
  }
}

bool listens(ColliderState& s) { return !behaviours(s).empty(); }

struct Collect : btBroadphaseAabbCallback {
  std::vector<btCollisionObject*>* out;
  bool process(const btBroadphaseProxy* p) override {
    out->push_back(static_cast<btCollisionObject*>(p->m_clientObject));
    return true;
  }
};

}  // namespace

void PhysicsWorld::Impl::addEvent(int phase, bool trigger, ColliderState& x, ColliderState& y, const ContactPoint* cp) {
  ContactEvent e{};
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
void PhysicsWorld::Impl::found(ColliderState& x, ColliderState& y, bool trigger, const ContactPoint* cp) {
  bool xLow = x.serial < y.serial;
  ColliderState& lo = xLow ? x : y;
  ColliderState& hi = xLow ? y : x;
  ContactPair* p = nullptr;
  for (ContactPair& q : lo.pairs)
    if (q.other == &hi && q.trigger == trigger) p = &q;
  if (p && p->stamp == step) {
    if (cp && p->event >= 0) {
      ContactEvent& e = events[static_cast<size_t>(p->event)];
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
  int phase = ContactEvent::persist;
  if (!p || p->selfEpoch != lo.epoch || p->otherEpoch != hi.epoch) {
    if (!p) {
      lo.pairs.push_back({});
      p = &lo.pairs.back();
    }
    *p = ContactPair{&hi, lo.epoch, hi.epoch, step, -1, trigger};
    phase = ContactEvent::begin;
  }
  p->stamp = step;
  p->event = -1;
  if (listens(lo) || listens(hi)) {
    p->event = static_cast<int>(events.size());
    addEvent(phase, trigger, x, y, cp);
  }
}

// World pose and bounds of a collider for overlap tests; false when it has none.
bool PhysicsWorld::Impl::pose(ColliderState& s) {
  if (!s.live || !s.shape) return false;
  if (s.body && !s.trigger) {
    if (!s.body->inWorld) return false;
    memberPose(s);
  }
  return true;
}

void PhysicsWorld::Impl::considerTrigger(ColliderState& t, ColliderState& c) {
  if (&t == &c || !c.live || sameGroup(t, c)) return;
  if ((matrix.mask(t.layer) & (1u << c.layer)) == 0) return;
  if (!pose(c) || !aabbOverlap(t.aabbMin, t.aabbMax, c.aabbMin, c.aabbMax)) return;
  if (shapesOverlap(*t.shape, t.world, *c.shape, c.world)) found(t, c, true, nullptr);
}

void PhysicsWorld::Impl::gather(const btVector3& lo, const btVector3& hi) {
  candidates.clear();
  Collect cb;
  cb.out = &candidates;
  broadphase.aabbTest(lo, hi, cb);
}

void PhysicsWorld::Impl::testTrigger(ColliderState& t) {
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

ColliderState* PhysicsWorld::Impl::memberFor(const btCollisionObject* o, int index) {
  if (o->getUserIndex() == kStatic) return static_cast<ColliderState*>(o->getUserPointer());
  if (o->getUserIndex() != kBody) return nullptr;
  auto* b = static_cast<BodyState*>(o->getUserPointer());
  if (b->solids.empty()) return nullptr;
  if (b->compound && index >= 0 && static_cast<size_t>(index) < b->solids.size())
    return b->solids[static_cast<size_t>(index)];
  return b->solids[0];
}

void PhysicsWorld::Impl::report(const btCollisionObject* o0, const btCollisionObject* o1, const btManifoldPoint& pt,
                                const btVector3& v) {
  ColliderState* c0 = memberFor(o0, pt.m_index0);
  ColliderState* c1 = memberFor(o1, pt.m_index1);
  if (!c0 || !c1 || c0 == c1 || !c0->live || !c1->live) return;
  ContactPoint cp{(pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5), pt.m_normalWorldOnB, v,
                  pt.getDistance()};
  found(*c0, *c1, false, &cp);
}

void PhysicsWorld::Impl::findContacts() {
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
    std::erase_if(s.pairs, [&](const ContactPair& p) {
      if (p.stamp == step) return false;
      ColliderState& o = *p.other;
      bool real = s.live && o.live && p.selfEpoch == s.epoch && p.otherEpoch == o.epoch;
      if (real && (listens(s) || listens(o))) addEvent(ContactEvent::end, p.trigger, s, o, nullptr);
      return true;
    });
    contacts += static_cast<int>(s.pairs.size());
  }
  std::stable_sort(events.begin(), events.end(), [](const ContactEvent& x, const ContactEvent& y) {
    if (x.phase != y.phase) return x.phase < y.phase;
    if (x.orderA != y.orderA) return x.orderA < y.orderA;
    if (x.orderB != y.orderB) return x.orderB < y.orderB;
    if (x.a->serial != y.a->serial) return x.a->serial < y.a->serial;
    return x.b->serial < y.b->serial;
  });
}

void PhysicsWorld::Impl::deliver() {
  delivering = true;
  for (size_t i = 0; i < events.size(); ++i) {
    const ContactEvent e = events[i];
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
}  // namespace engine
