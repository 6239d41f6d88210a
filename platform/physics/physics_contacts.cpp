// Contacts: which behaviours listen, which pairs touch, in what order they hear and the delivery.
#include <algorithm>

#include "platform/physics/physics_world_impl.h"
#include "platform/physics/shape_overlap.h"

namespace engine {

using namespace physics_internal;

namespace {

// The behaviours on a collider's object. A live state's collider was alive at the last
// refresh, and contacts are found and delivered before anything is freed.
const std::vector<Behaviour*>& behaviours(ColliderState& s) {
  Collider* c = s.live ? s.raw : s.ref.get();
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
      if (auto* b = dynamic_cast<Behaviour*>(comp.get())) s.behaviours.push_back(b);
  }
  return s.behaviours;
}

bool sameGroup(const ColliderState& a, const ColliderState& b) {
  if (a.body || b.body) return a.body == b.body;
  return a.object == b.object;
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
    Behaviour* b = s.behaviours[i];
    if (b->isDestroyed()) continue;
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

// Boxes standing square to the world touch exactly when their bounds do.
bool squareBox(const ColliderState& s) {
  if (s.shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
  const btMatrix3x3& m = s.world.getBasis();
  return m[0][0] == 1 && m[1][1] == 1 && m[2][2] == 1 && m[0][1] == 0 && m[0][2] == 0 && m[1][0] == 0 && m[1][2] == 0 &&
         m[2][0] == 0 && m[2][1] == 0;
}

// x hears before y.
bool hearsFirst(const ColliderState& x, const ColliderState& y) {
  return x.order != y.order ? x.order < y.order : x.serial < y.serial;
}

}  // namespace

void PhysicsWorld::Impl::addEvent(std::vector<ContactEvent>& to, int phase, const ContactPair& p, ColliderState& a) {
  ContactEvent& e = to.emplace_back();
  e.phase = phase;
  e.trigger = p.trigger;
  e.a = &a;
  e.b = p.other;
  e.epochA = a.epoch;
  e.epochB = p.other->epoch;
  e.orderA = a.order;
  e.orderB = p.other->order;
  if (p.hasContact && phase != ContactEvent::end) e.contact = p.contact;
}

// One overlap of x and y found in this step; cp is oriented for x.
void PhysicsWorld::Impl::found(ColliderState& x, ColliderState& y, bool trigger, const ContactPoint* cp) {
  bool xFirst = hearsFirst(x, y);
  ColliderState& a = xFirst ? x : y;
  ColliderState& b = xFirst ? y : x;
  auto at = std::lower_bound(a.pairs.begin(), a.pairs.end(), &b, [trigger](const ContactPair& p, ColliderState* o) {
    if (p.otherOrder != o->order) return p.otherOrder < o->order;
    if (p.otherSerial != o->serial) return p.otherSerial < o->serial;
    return p.trigger < trigger;
  });
  bool known = at != a.pairs.end() && at->other == &b && at->trigger == trigger;
  auto orient = [&](ContactPair& p) {
    p.hasContact = true;
    p.contact = *cp;
    if (!xFirst) {
      p.contact.normal = -cp->normal;
      p.contact.velocity = -cp->velocity;
    }
  };
  if (known && at->stamp == step) {
    if (cp && (!at->hasContact || cp->distance < at->contact.distance)) orient(*at);
    return;
  }
  if (!known) {
    at = a.pairs.insert(at, ContactPair{&b, b.order, b.serial, a.epoch, b.epoch, 0, trigger, true, false, {}});
    if (!a.owning) {
      a.owning = true;
      owners.insert(std::lower_bound(owners.begin(), owners.end(), &a,
                                     [](ColliderState* p, ColliderState* q) { return hearsFirst(*p, *q); }),
                    &a);
    }
  }
  ContactPair& p = *at;
  p.began = !known || p.selfEpoch != a.epoch || p.otherEpoch != b.epoch;
  p.selfEpoch = a.epoch;
  p.otherEpoch = b.epoch;
  p.stamp = step;
  p.hasContact = false;
  if (cp) orient(p);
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
  if ((squareBox(t) && squareBox(c)) || shapesOverlap(*t.shape, t.world, *c.shape, c.world)) found(t, c, true, nullptr);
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
  for (ColliderState* s : soloTriggers) testTrigger(*s);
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
  // Ends, then begins, then persists, each group in the order the pairs are kept.
  contacts = 0;
  begins.clear();
  persists.clear();
  bool vacant = false;
  for (ColliderState* sp : owners) {
    ColliderState& s = *sp;
    std::erase_if(s.pairs, [&](const ContactPair& p) {
      ColliderState& o = *p.other;
      if (p.stamp != step) {
        bool real = s.live && o.live && p.selfEpoch == s.epoch && p.otherEpoch == o.epoch;
        if (real && (listens(s) || listens(o))) addEvent(events, ContactEvent::end, p, s);
        return true;
      }
      if (listens(s) || listens(o))
        addEvent(p.began ? begins : persists, p.began ? ContactEvent::begin : ContactEvent::persist, p, s);
      return false;
    });
    contacts += static_cast<int>(s.pairs.size());
    if (s.pairs.empty()) {
      s.owning = false;
      vacant = true;
    }
  }
  if (vacant) std::erase_if(owners, [](ColliderState* s) { return !s->owning; });
  events.insert(events.end(), begins.begin(), begins.end());
  events.insert(events.end(), persists.begin(), persists.end());
  // The pairs' order differs from the delivery order only where an object has several
  // colliders that keep pairs.
  auto before = [](const ContactEvent& x, const ContactEvent& y) {
    if (x.phase != y.phase) return x.phase < y.phase;
    if (x.orderA != y.orderA) return x.orderA < y.orderA;
    if (x.orderB != y.orderB) return x.orderB < y.orderB;
    if (x.a->serial != y.a->serial) return x.a->serial < y.a->serial;
    return x.b->serial < y.b->serial;
  };
  if (!std::is_sorted(events.begin(), events.end(), before)) std::stable_sort(events.begin(), events.end(), before);
}

void PhysicsWorld::Impl::deliver() {
  delivering = true;
  unsigned changesBefore = changes;
  for (size_t i = 0; i < events.size(); ++i) {
    const ContactEvent e = events[i];
    // While nothing was destroyed, switched, shown, hidden or dropped, every pair found is usable.
    bool sure = changes == changesBefore;
    if (!sure && (!usable(*e.a, e.epochA) || !usable(*e.b, e.epochB))) continue;
    GameObject& ga = e.a->raw->gameObject();
    GameObject& gb = e.b->raw->gameObject();
    Collision ca{&gb, gl(e.contact.point), gl(e.contact.normal), gl(e.contact.velocity)};
    call(e, *e.a, ga, gb, ca);
    if (changes != changesBefore && (!usable(*e.a, e.epochA) || !usable(*e.b, e.epochB))) continue;
    Collision cb{&ga, gl(e.contact.point), -gl(e.contact.normal), -gl(e.contact.velocity)};
    call(e, *e.b, gb, ga, cb);
  }
  delivering = false;
  events.clear();
}
}  // namespace engine
