// Contacts: which behaviours listen, which pairs touch, in what order they hear and the delivery.
#include <algorithm>

#include "platform/physics/physics_world_impl.h"
#include "platform/physics/shape_overlap.h"

namespace engine {

using namespace physics_internal;

namespace {

// The behaviours on a collider's object. A live state's collider was alive at the last
// refresh, and contacts are found and delivered before anything is freed. While no component
// joined or left any object of the world (`revision`), a live state's list holds.
const std::vector<Behaviour*>& behaviours(ColliderState& s, uint64_t revision) {
  if (s.live && s.listenersKnown && s.componentsSeen == revision) return s.behaviours;
  Collider* c = s.live ? s.raw : s.ref.get();
  // The collider is gone, so the list is emptied and marked unknown, which makes a later call
  // build it anew.
  if (!c) {
    s.behaviours.clear();
    s.stayHooks = 0;
    s.listenersKnown = false;
    return s.behaviours;
  }
  const GameObject& o = c->gameObject();
  // A component may have changed on some other object only. Then this object's own revision still
  // matches, the list is kept and just componentsSeen moves on.
  if (!s.listenersKnown || o.componentRevision() != s.componentRevision) {
    s.listenersKnown = true;
    s.componentRevision = o.componentRevision();
    s.behaviours.clear();
    s.stayHooks = 0;
    for (auto& comp : o.components())
      if (auto* b = dynamic_cast<Behaviour*>(comp.get())) {
        s.behaviours.push_back(b);
        // The union over all behaviours lets findContacts mark a persist event that no stay
        // callback would hear.
        s.stayHooks |= b->hooks() & (Behaviour::kTriggerStayHook | Behaviour::kCollisionStayHook);
      }
  }
  s.componentsSeen = revision;
  return s.behaviours;
}

// Colliders of one body never trigger each other, nor do bodiless colliders on one object. If just
// one of the two has a body the pointers differ, so they count as separate.
bool sameGroup(const ColliderState& a, const ColliderState& b) {
  if (a.body || b.body) return a.body == b.body;
  return a.object == b.object;
}

btVector3 velocityOf(const btCollisionObject* o) {
  if (o->getUserIndex() == kBody) {
    auto* b = static_cast<BodyState*>(o->getUserPointer());
    // Contacts are found after the solver has already changed a dynamic body's velocity, so the
    // one saved by applyForces is used. A kinematic body is not changed by contacts and is read
    // directly.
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
  // drop raises the epoch, so an event recorded before a collider left physics no longer matches,
  // even if the collider has come back since.
  if (s.dead || s.epoch != epoch) return false;
  Collider* c = s.ref.get();
  // A reset count that differs from seenResets makes the next refresh drop the collider, so its
  // contacts count as over already, although it is enabled now.
  return c && c->isActiveAndEnabled() && PhysicsAccess::resets(*c) == s.seenResets;
}

void call(const ContactEvent& e, ColliderState& s, GameObject& self, GameObject& other, const Collision& col,
          uint64_t revision) {
  // Components added by these callbacks join the cache at the next event.
  behaviours(s, revision);
  for (size_t i = 0; i < s.behaviours.size(); ++i) {
    Behaviour* b = s.behaviours[i];
    // A callback run just before may have destroyed this behaviour, which stays in the cached
    // list.
    if (b->isDestroyed()) continue;
    // Once a callback hides the object, its remaining behaviours hear nothing of this event.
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

struct Collect : btBroadphaseAabbCallback {
  std::vector<btCollisionObject*>* out;
  bool process(const btBroadphaseProxy* p) override {
    out->push_back(static_cast<btCollisionObject*>(p->m_clientObject));
    return true;
  }
};

// Boxes standing square to the world touch exactly when their bounds do.
bool squareBox(const ColliderState& s) {
  if (!s.shape || s.shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
  const btMatrix3x3& m = s.world.getBasis();
  // The comparison is exact on purpose: a slightly turned box, or one turned by 90 degrees, fails
  // it and merely takes the full shape test.
  return m[0][0] == 1 && m[1][1] == 1 && m[2][2] == 1 && m[0][1] == 0 && m[0][2] == 0 && m[1][0] == 0 && m[1][2] == 0 &&
         m[2][0] == 0 && m[2][1] == 0;
}

// Stands in for the contact data of events that carry no point, such as triggers and ends.
const ContactPoint kNoContact{btVector3(0, 0, 0), btVector3(0, 0, 0), btVector3(0, 0, 0), 0};

// x hears before y.
bool hearsFirst(const ColliderState& x, const ColliderState& y) {
  // Colliders with equal order are told apart by serial, so pairs and owners have one fixed order.
  return x.order != y.order ? x.order < y.order : x.serial < y.serial;
}

}  // namespace

// The bounds and the square flag are derived from the pose, so the three must change together;
// overlap tests trust them without checking.
void PhysicsWorld::Impl::setWorld(ColliderState& s, const btTransform& w) {
  s.world = w;
  s.shape->getAabb(w, s.aabbMin, s.aabbMax);
  s.square = squareBox(s);
}

void PhysicsWorld::Impl::addEvent(std::vector<ContactEvent>& to, int phase, const ContactPair& p, ColliderState& a,
                                  bool silent) {
  ContactEvent& e = to.emplace_back();
  e.phase = phase;
  e.trigger = p.trigger;
  e.silent = silent;
  // An ended pair's point index dates from an earlier step, and points has been cleared since.
  e.point = phase != ContactEvent::end ? p.point : kNoPoint;
  e.a = &a;
  e.b = p.other;
  // The epochs are copied now so that deliver can tell whether either collider left physics after
  // the event was made.
  e.epochA = a.epoch;
  e.epochB = p.other->epoch;
  e.orderA = a.order;
  e.orderB = p.other->order;
}

// One overlap of x and y found in this step; cp is oriented for x.
void PhysicsWorld::Impl::found(ColliderState& x, ColliderState& y, bool trigger, const ContactPoint* cp) {
  // A pair is kept once, on the side that hears first, so finding (x, y) and later (y, x) reaches
  // the same entry.
  bool xFirst = hearsFirst(x, y);
  ColliderState& a = xFirst ? x : y;
  ColliderState& b = xFirst ? y : x;
  // The pairs are sorted by the other side's order, then serial, then solid before trigger. The
  // search gives both the existing entry and the place to insert a new one.
  auto at = std::lower_bound(a.pairs.begin(), a.pairs.end(), &b, [trigger](const ContactPair& p, ColliderState* o) {
    if (p.otherOrder != o->order) return p.otherOrder < o->order;
    if (p.otherSerial != o->serial) return p.otherSerial < o->serial;
    return p.trigger < trigger;
  });
  bool known = at != a.pairs.end() && at->other == &b && at->trigger == trigger;
  auto orient = [&](ContactPair& p) {
    // The first contact of a step takes a new slot in points; a deeper one found later overwrites
    // that slot.
    if (p.point == kNoPoint) {
      p.point = static_cast<uint32_t>(points.size());
      points.push_back(*cp);
    } else {
      points[p.point] = *cp;
    }
    // cp was oriented for x. When y keeps the pair, normal and velocity change sign, while
    // position and distance hold for both sides.
    if (!xFirst) {
      points[p.point].normal = -cp->normal;
      points[p.point].velocity = -cp->velocity;
    }
  };
  // Compounds can report several points for one pair in a step. The smallest distance wins: -0.03
  // replaces -0.01, and the pair's began flag is left as it was.
  if (known && at->stamp == step) {
    if (cp && (at->point == kNoPoint || cp->distance < points[at->point].distance)) orient(*at);
    return;
  }
  if (!known) {
    at = a.pairs.insert(at, ContactPair{&b, b.order, b.serial, a.epoch, b.epoch, kNoPoint, 0, trigger, true});
    // Owners are kept sorted by the same rule as the pairs, so findContacts can walk both and get
    // events nearly in delivery order.
    if (!a.owning) {
      a.owning = true;
      owners.insert(std::lower_bound(owners.begin(), owners.end(), &a,
                                     [](ColliderState* p, ColliderState* q) { return hearsFirst(*p, *q); }),
                    &a);
    }
  }
  ContactPair& p = *at;
  // drop clears only the pairs a collider keeps itself, so one kept by the other side can outlive
  // it. The changed epoch turns such a pair into a new contact.
  p.began = !known || p.selfEpoch != a.epoch || p.otherEpoch != b.epoch;
  p.selfEpoch = a.epoch;
  p.otherEpoch = b.epoch;
  p.stamp = step;
  // Forgets the index of an earlier step, so that orient takes a fresh slot instead of writing to
  // one that belongs to another pair.
  p.point = kNoPoint;
  if (cp) orient(p);
}

// World pose and bounds of a collider for overlap tests; false when it has none.
bool PhysicsWorld::Impl::pose(ColliderState& s) {
  if (!s.live || !s.shape) return false;
  // Solid members have no Bullet object of their own, so their pose is worked out from the body on
  // demand, at most once per pose epoch. Other colliders were posed when they were placed.
  if (s.body && !s.trigger) {
    if (!s.body->inWorld) return false;
    memberPose(s);
  }
  return true;
}

void PhysicsWorld::Impl::considerTrigger(ColliderState& t, ColliderState& c) {
  if (&t == &c || !c.live || sameGroup(t, c)) return;
  if ((matrix.mask(t.layer) & (1u << c.layer)) == 0) return;
  // pose must come first, since it brings c's bounds up to date for the test after it.
  if (!pose(c) || !aabbOverlap(t.aabbMin, t.aabbMax, c.aabbMin, c.aabbMax)) return;
  if ((t.square && c.square) || shapesOverlap(*t.shape, t.world, *c.shape, c.world)) found(t, c, true, nullptr);
}

void PhysicsWorld::Impl::gather(const btVector3& lo, const btVector3& hi) {
  candidates.clear();
  Collect cb;
  cb.out = &candidates;
  broadphase.aabbTest(lo, hi, cb);
}

// Where a Bullet object keeps its user pointer, to fetch it before reading it.
struct UserField : btCollisionObject {
  // The field is protected in Bullet; a derived class may form the pointer to member, which then
  // works on any btCollisionObject.
  static constexpr auto pointer() { return &UserField::m_userObjectPointer; }
};

void PhysicsWorld::Impl::testTrigger(ColliderState& t) {
  gather(t.aabbMin, t.aabbMax);
  // Each candidate leads through its Bullet object to its state: both fetched ahead.
  constexpr size_t kObject = 16, kState = 8;
  size_t n = candidates.size();
  for (size_t i = 0; i < n; ++i) {
    if (i + kObject < n) fetch(&(candidates[i + kObject]->*UserField::pointer()));
    if (i + kState < n) fetchTwo(candidates[i + kState]->getUserPointer());
    btCollisionObject* o = candidates[i];
    switch (o->getUserIndex()) {
      case kBody: {
        auto* b = static_cast<BodyState*>(o->getUserPointer());
        if (b == t.body) break;
        // The broadphase knows only the bounds of the whole body, so each solid member is tested
        // by itself.
        for (ColliderState* m : b->solids) considerTrigger(t, *m);
        break;
      }
      case kStatic:
        considerTrigger(t, *static_cast<ColliderState*>(o->getUserPointer()));
        break;
      case kTrigger: {
        auto* other = static_cast<ColliderState*>(o->getUserPointer());
        // Both triggers of a pair get their own pass. With serials 4 and 9, only the pass of 4
        // tests the pair, which saves doing it twice.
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
  // An index of -1, or a body without a compound, falls through to the first solid.
  if (b->compound && index >= 0 && static_cast<size_t>(index) < b->solids.size())
    return b->solids[static_cast<size_t>(index)];
  return b->solids[0];
}

void PhysicsWorld::Impl::report(const btCollisionObject* o0, const btCollisionObject* o1, const btManifoldPoint& pt,
                                const btVector3& v) {
  ColliderState* c0 = memberFor(o0, pt.m_index0);
  ColliderState* c1 = memberFor(o1, pt.m_index1);
  if (!c0 || !c1 || c0 == c1 || !c0->live || !c1->live) return;
  // The point lies midway between the two surfaces. Bullet's normal points from the second object
  // towards the first and v is the first's velocity relative to the second, so cp is oriented for
  // c0.
  ContactPoint cp{(pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5), pt.m_normalWorldOnB, v,
                  pt.getDistance()};
  found(*c0, *c1, false, &cp);
}

void PhysicsWorld::Impl::findContacts() {
  // Pairs found from here on are stamped with the new step; an older stamp afterwards means the
  // pair no longer touches.
  ++step;
  events.clear();
  points.clear();
  for (ColliderState* s : soloTriggers) testTrigger(*s);
  int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    int points = m->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    // Contacts between static and kinematic objects make no collision events; at least one side
    // must be a dynamic body.
    if (!dynamicBody(o0) && !dynamicBody(o1)) continue;
    btVector3 v = velocityOf(o0) - velocityOf(o1);
    // Without compounds every point belongs to the same pair: the deepest one speaks for all.
    bool single = !isCompound(o0) && !isCompound(o1);
    int deepest = -1;
    for (int k = 0; k < points; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      // Bullet also keeps points whose surfaces are still apart; those at this distance or farther
      // do not count as touching.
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
  uint64_t revision = world.componentRevision();
  // deliver trusts the silent marks only while the revision still equals this one.
  componentsAtFind = revision;
  auto listens = [revision](ColliderState& s) { return !behaviours(s, revision).empty(); };
  for (ColliderState* sp : owners) {
    ColliderState& s = *sp;
    const ContactPair* last = s.pairs.data() + s.pairs.size();
    // The pairs are read in order and each one's other side is fetched some pairs ahead.
    std::erase_if(s.pairs, [&](const ContactPair& p) {
      if (last - &p > 8) fetchTwo((&p + 8)->other);
      ColliderState& o = *p.other;
      if (p.stamp != step) {
        // A pair that ended because a side left physics is removed without an exit event; only a
        // true separation of two live colliders gets one.
        bool real = s.live && o.live && p.selfEpoch == s.epoch && p.otherEpoch == o.epoch;
        if (real && (listens(s) || listens(o))) addEvent(events, ContactEvent::end, p, s, false);
        return true;
      }
      // The pair stays recorded though nobody listens, so a behaviour added later hears stays for
      // it and not a late enter.
      if (!listens(s) && !listens(o)) return false;
      if (p.began) {
        addEvent(begins, ContactEvent::begin, p, s, false);
      } else {
        uint8_t stay = p.trigger ? Behaviour::kTriggerStayHook : Behaviour::kCollisionStayHook;
        addEvent(persists, ContactEvent::persist, p, s, ((s.stayHooks | o.stayHooks) & stay) == 0);
      }
      return false;
    });
    contacts += static_cast<int>(s.pairs.size());
    // Emptied owners are only marked here and removed after the loop, which is still walking the
    // list.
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
  // While this is set, a query made by a callback may refresh the world but does not compact it,
  // so the states that events point to stay allocated.
  delivering = true;
  unsigned changesBefore = changes;
  for (size_t i = 0; i < events.size(); ++i) {
    const ContactEvent e = events[i];
    // While no component came or went since the events were found, a silent one calls nothing.
    uint64_t revision = world.componentRevision();
    if (e.silent && revision == componentsAtFind) continue;
    // While nothing was destroyed, switched, shown, hidden or dropped, every pair found is usable.
    bool sure = changes == changesBefore;
    if (!sure && (!usable(*e.a, e.epochA) || !usable(*e.b, e.epochB))) continue;
    GameObject& ga = e.a->raw->gameObject();
    GameObject& gb = e.b->raw->gameObject();
    const ContactPoint& cp = e.point == kNoPoint ? kNoContact : points[e.point];
    Collision ca{&gb, gl(cp.point), gl(cp.normal), gl(cp.velocity)};
    call(e, *e.a, ga, gb, ca, revision);
    // The first side's callbacks may have destroyed or disabled either collider; then the second
    // side is not told.
    if (changes != changesBefore && (!usable(*e.a, e.epochA) || !usable(*e.b, e.epochB))) continue;
    // The second side sees the same contact mirrored: a normal of (0, 1, 0) arrives as (0, -1, 0).
    Collision cb{&ga, gl(cp.point), -gl(cp.normal), -gl(cp.velocity)};
    // The revision is read again because the first side's callbacks may have added components.
    call(e, *e.b, gb, ga, cb, world.componentRevision());
  }
  delivering = false;
  events.clear();
}
}  // namespace engine
