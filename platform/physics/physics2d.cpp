/*
 * Finds overlapping canvas boxes with Box2D's dynamic tree and shape test, without a Box2D world
 * or bodies, and reports them to behaviours. Each step copies the colliders' state into Box
 * records, frees the records of destroyed colliders, compares the overlaps with the pairs
 * remembered from the step before, and delivers the resulting events. Epoch numbers tie pairs and
 * events to one unbroken period in which a box was live, so a box that was hidden or destroyed
 * drops out silently and begins afresh when it returns.
 */
#include "platform/physics/physics2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/core/format.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics_access.h"

namespace engine {

void BoxCollider2D::attached() {
  if (gameObject().inWorld()) world().service<Physics2DWorld>().add(*this);
}

namespace {

// Least side length in canvas units; it keeps the polygon from collapsing to a line or point.
constexpr float kMinSize = 0.01f;

struct WorldPlacement : CanvasPlacement {
  vec2 position(const GameObject& o) const override {
    vec3 p = o.transform().position();
    return vec2(p.x, p.y);
  }
  vec2 scale(const GameObject& o) const override {
    vec3 s = o.transform().lossyScale();
    // Absolute values, because a mirrored object has a negative scale and box half extents must be
    // positive.
    return vec2(std::abs(s.x), std::abs(s.y));
  }
};
const WorldPlacement kWorldPlacement;

struct Box;

// An overlap remembered between steps, stored only in the box with the lower serial. The epochs
// are those at its beginning; the stamp is the last step that found it.
struct Pair2D {
  Box* other;
  unsigned selfEpoch, otherEpoch;
  uint64_t stamp;
  bool trigger;
};

// Held through unique_ptr so that its address stays fixed while the vectors grow: the tree's user
// data, the pairs and the events all keep raw pointers to it.
struct Box {
  Box(BoxCollider2D& c, uint32_t s) : ref(&c), serial(s) {}
  Ref<BoxCollider2D> ref;
  uint32_t serial;
  bool live = false;
  bool dead = false;
  unsigned epoch = 0;
  unsigned seenResets = 0;
  int32 proxy = b2_nullNode;
  b2PolygonShape shape;
  b2Transform xf;
  b2AABB aabb;
  bool trigger = false;
  std::vector<Pair2D> pairs;
};

struct Event2D {
  int phase;  // 0 end, 1 begin, 2 persist
  bool trigger;
  Box* a;  // the earlier-created object's
  Box* b;
  unsigned epochA, epochB;
  uint64_t orderA, orderB;
};

}  // namespace

struct Physics2DWorld::Impl {
  const CanvasPlacement* placement = &kWorldPlacement;
  b2DynamicTree tree;
  // New boxes wait in fresh until the next refresh, so a collider added by a callback does not
  // change boxes during a step.
  std::vector<std::unique_ptr<Box>> boxes, fresh;
  std::vector<Event2D> events;
  uint32_t nextSerial = 1;
  uint64_t step = 0;
  int contacts = 0;

  // Takes a box out of contact without any end event. Its own pairs are cleared here; those that
  // other boxes hold on it become void through the raised epoch. A box that is not live returns
  // early, so the epoch rises once per disappearance.
  void drop(Box& b) {
    if (b.proxy != b2_nullNode) tree.DestroyProxy(b.proxy);
    b.proxy = b2_nullNode;
    if (!b.live) return;
    b.live = false;
    b.pairs.clear();
    ++b.epoch;
  }

  void place(Box& b, BoxCollider2D& c) {
    GameObject& go = c.gameObject();
    // Written as a negated comparison so that NaN fails it too. The clamp below changes the
    // component itself, so a bad value is reported once and not at every step: (-5, 40) becomes
    // (0.01, 40).
    if (!(c.size.x > 0 && c.size.y > 0) || !finite(vec3(c.size, 0))) {
      Log::warning("BoxCollider2D on \"" + go.name() + "\": size (" + str(c.size.x) + ", " + str(c.size.y) +
                   ") must be positive; clamped");
      for (int i = 0; i < 2; ++i)
        if (!(c.size[i] > 0) || !std::isfinite(c.size[i])) c.size[i] = kMinSize;
    }
    vec2 at = placement->position(go);
    vec2 scale = placement->scale(go);
    // The angle is that of the turned x axis seen in the xy plane. A quarter turn about z gives
    // the axis (0, 1), hence 90 degrees.
    vec3 xAxis = go.transform().rotation() * kRight;
    float angle = std::atan2(xAxis.y, xAxis.x);
    vec2 half = glm::max(c.size * scale * 0.5f, vec2(kMinSize * 0.5f));
    vec2 offset = c.offset * scale;
    float cs = std::cos(angle), sn = std::sin(angle);
    // The offset is scaled first and then turned with the object: offset (10, 0) at scale 2 and 90
    // degrees puts the centre 20 above the position.
    vec2 centre = at + vec2(cs * offset.x - sn * offset.y, sn * offset.x + cs * offset.y);
    // Non-finite values must not reach the tree. The box is out of contact until its placement is
    // finite again, and then begins anew.
    if (!finite(vec3(centre, angle)) || !finite(vec3(half, 0))) {
      drop(b);
      return;
    }
    b.shape.SetAsBox(half.x, half.y);
    b.xf.Set(b2Vec2(centre.x, centre.y), angle);
    b.shape.ComputeAABB(&b.aabb, b.xf, 0);
    if (b.proxy == b2_nullNode)
      b.proxy = tree.CreateProxy(b.aabb, &b);
    else
      tree.MoveProxy(b.proxy, b.aabb, b2Vec2(0, 0));
    b.trigger = c.isTrigger;
    b.live = true;
  }

  void refresh() {
    for (auto& f : fresh) boxes.push_back(std::move(f));
    fresh.clear();
    for (auto& b : boxes) {
      BoxCollider2D* c = b->ref.get();
      if (!c || c->isDestroyed()) {
        drop(*b);
        b->dead = true;
        continue;
      }
      unsigned resets = PhysicsAccess::resets(*c);
      // Catches a collider switched off and on again between two steps. It is active now, but its
      // contacts still have to begin again.
      if (resets != b->seenResets) {
        drop(*b);
        b->seenResets = resets;
      }
      if (!c->isActiveAndEnabled()) {
        drop(*b);
        continue;
      }
      place(*b, *c);
    }
  }

  void compact() {
    if (std::none_of(boxes.begin(), boxes.end(), [](auto& b) { return b->dead; })) return;
    // Pairs go first, while the dead boxes they point to can still be read; the next line frees
    // those boxes.
    for (auto& b : boxes) std::erase_if(b->pairs, [](const Pair2D& p) { return p.other->dead; });
    std::erase_if(boxes, [](const std::unique_ptr<Box>& b) { return b->dead; });
  }

  uint64_t creation(Box& b) { return b.ref->gameObject().creationIndex(); }

  void addEvent(int phase, bool trigger, Box& x, Box& y) {
    uint64_t kx = creation(x), ky = creation(y);
    // Orders by object creation, not by collider registration. If object 8 got its collider before
    // object 3, object 3 is still a. The serial decides only when the indices are equal.
    bool xFirst = kx < ky || (kx == ky && x.serial < y.serial);
    Box& a = xFirst ? x : y;
    Box& b = xFirst ? y : x;
    events.push_back({phase, trigger, &a, &b, a.epoch, b.epoch, std::min(kx, ky), std::max(kx, ky)});
  }

  void found(Box& lo, Box& hi, bool trigger) {
    Pair2D* p = nullptr;
    // The kind is part of the match, so changing isTrigger during an overlap ends the old kind of
    // contact and begins the new one.
    for (Pair2D& q : lo.pairs)
      if (q.other == &hi && q.trigger == trigger) p = &q;
    if (p && p->stamp == step) return;
    int phase = 2;
    // A changed epoch means one of the boxes was gone in between, so the old entry is reused for a
    // new beginning, with no end reported.
    if (!p || p->selfEpoch != lo.epoch || p->otherEpoch != hi.epoch) {
      if (!p) {
        lo.pairs.push_back({});
        p = &lo.pairs.back();
      }
      *p = Pair2D{&hi, lo.epoch, hi.epoch, step, trigger};
      phase = 1;
    }
    p->stamp = step;
    addEvent(phase, trigger, lo, hi);
  }

  struct Query {
    Impl* impl;
    Box* box;
    bool QueryCallback(int32 id) {
      auto* other = static_cast<Box*>(impl->tree.GetUserData(id));
      // Both boxes find each other in the tree; only the one with the lower serial goes on, so a
      // pair is handled once. Returning true keeps the query running.
      if (other->serial <= box->serial || !other->live) return true;
      if (&other->ref->gameObject() == &box->ref->gameObject()) return true;
      // The tree stores enlarged bounds and ignores rotation, so its candidates still need the
      // exact shape test.
      if (b2TestOverlap(&box->shape, 0, &other->shape, 0, box->xf, other->xf))
        impl->found(*box, *other, box->trigger || other->trigger);
      return true;
    }
  };

  void findContacts() {
    ++step;
    events.clear();
    for (auto& b : boxes) {
      if (!b->live) continue;
      Query q{this, b.get()};
      tree.Query(&q, b->aabb);
    }
    contacts = 0;
    for (auto& bp : boxes) {
      Box& b = *bp;
      std::erase_if(b.pairs, [&](const Pair2D& p) {
        // Pairs not stamped in this step no longer overlap. An end is reported only if both boxes
        // stayed live since the contact began.
        if (p.stamp == step) return false;
        Box& o = *p.other;
        if (b.live && o.live && p.selfEpoch == b.epoch && p.otherEpoch == o.epoch) addEvent(0, p.trigger, b, o);
        return true;
      });
      contacts += static_cast<int>(b.pairs.size());
    }
    std::stable_sort(events.begin(), events.end(), [](const Event2D& x, const Event2D& y) {
      if (x.phase != y.phase) return x.phase < y.phase;
      if (x.orderA != y.orderA) return x.orderA < y.orderA;
      if (x.orderB != y.orderB) return x.orderB < y.orderB;
      if (x.a->serial != y.a->serial) return x.a->serial < y.a->serial;
      return x.b->serial < y.b->serial;
    });
  }

  // Asked again before each delivery, because an earlier callback may have destroyed, disabled or
  // toggled either collider since the refresh.
  static bool usable(Box& b, unsigned epoch) {
    if (b.dead || b.epoch != epoch) return false;
    BoxCollider2D* c = b.ref.get();
    return c && c->isActiveAndEnabled() && PhysicsAccess::resets(*c) == b.seenResets;
  }

  static void call(const Event2D& e, GameObject& self, GameObject& other) {
    self.forEachBehaviour([&](Behaviour& b) {
      if (!self.activeInHierarchy()) return;
      // Packs phase and kind into one number: a trigger that begins gives 1 * 2 + 1 = 3,
      // onTriggerEnter2D.
      switch (e.phase * 2 + (e.trigger ? 1 : 0)) {
        case 0:
          b.onCollisionExit2D(other);
          break;
        case 1:
          b.onTriggerExit2D(other);
          break;
        case 2:
          b.onCollisionEnter2D(other);
          break;
        case 3:
          b.onTriggerEnter2D(other);
          break;
        case 4:
          b.onCollisionStay2D(other);
          break;
        default:
          b.onTriggerStay2D(other);
          break;
      }
    });
  }

  void deliver() {
    for (size_t i = 0; i < events.size(); ++i) {
      const Event2D e = events[i];
      if (!usable(*e.a, e.epochA) || !usable(*e.b, e.epochB)) continue;
      GameObject& ga = e.a->ref->gameObject();
      GameObject& gb = e.b->ref->gameObject();
      call(e, ga, gb);
      // The first object's callbacks may have removed either side, in which case the second object
      // hears nothing.
      if (!usable(*e.a, e.epochA) || !usable(*e.b, e.epochB)) continue;
      call(e, gb, ga);
    }
    events.clear();
  }
};

Physics2DWorld::Physics2DWorld(World&) : impl_(std::make_unique<Impl>()) {}
Physics2DWorld::~Physics2DWorld() = default;

void Physics2DWorld::add(BoxCollider2D& c) { impl_->fresh.push_back(std::make_unique<Box>(c, impl_->nextSerial++)); }

void Physics2DWorld::contacts2DStep(World&, float) {
  impl_->refresh();
  impl_->compact();
  impl_->findContacts();
  impl_->deliver();
}

// Releases the boxes of destroyed colliders at once, without looking for contacts or delivering
// ends.
void Physics2DWorld::sceneUnloaded(World&) {
  impl_->refresh();
  impl_->compact();
}

int Physics2DWorld::contactCount() const { return impl_->contacts; }

void Physics2DWorld::setPlacement(const CanvasPlacement* placement) {
  impl_->placement = placement ? placement : &kWorldPlacement;
}

}  // namespace engine
