/*
 * Finds which canvas element lies under the pointer and turns one held pointer into joystick,
 * button and behaviour calls. Each query flattens the active canvases into a bottom-first list,
 * and hit testing reads that list from its end. inputSampled() turns the button state into press,
 * move and lift; press() picks the receivers, and later steps keep using them wherever the pointer
 * goes. A press goes either to a joystick or to an object with its handler and button, not to
 * both.
 */
#include "platform/ui/ui_service.h"

#include <algorithm>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics2d.h"
#include "platform/ui/joystick.h"
#include "platform/ui/widgets.h"

namespace engine {

namespace {

// An enabled Button blocks without any Image or Text, and also while it is not interactable, since
// only enabled() is asked.
bool blocksPointer(const GameObject& o) {
  if (auto* b = o.get<Button>(); b && b->enabled()) return true;
  for (Image* i : o.getAll<Image>())
    if (i->enabled() && i->raycastTarget) return true;
  for (Text* t : o.getAll<Text>())
    if (t->enabled() && t->raycastTarget) return true;
  return false;
}

// Alphas multiply, so two nested groups at 0.5 give 0.25. Blocking can only be lost on the way
// down: a group that allows it does not undo one above that forbids it.
void applyGroups(const GameObject& o, float& alpha, bool& blocks) {
  for (CanvasGroup* g : o.getAll<CanvasGroup>())
    if (g->enabled()) {
      alpha *= g->alpha;
      blocks = blocks && g->blocksRaycasts;
    }
}

struct WalkItem {
  UiElement element;
  bool blocks = true;  // no canvas group above turns blocking off
};

// Parents are listed before their children, and siblings in order, which is the drawing order.
// alpha and blocks are passed by value, so a group affects its own subtree and not the siblings
// visited next.
void walk(GameObject& o, const Placement& p, float alpha, bool blocks, std::vector<WalkItem>& out) {
  if (!o.activeInHierarchy()) return;
  applyGroups(o, alpha, blocks);
  out.push_back({{&o, p.canvas, p, alpha}, blocks});
  for (Transform* child : o.transform().children()) {
    GameObject& c = child->gameObject();
    if (c.activeInHierarchy()) walk(c, placeChild(p, c), alpha, blocks, out);
  }
}

// Every active object of the root canvases, bottom first.
std::vector<WalkItem> collect(const std::vector<Ref<Canvas>>& canvases) {
  std::vector<Canvas*> roots;
  for (auto& ref : canvases) {
    Canvas* c = ref.get();
    if (!c || c->isDestroyed() || !c->isActiveAndEnabled()) continue;
    if (canvasOf(c->gameObject()) != c) continue;  // nested: part of an outer canvas
    roots.push_back(c);
  }
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
    return a->gameObject().creationIndex() < b->gameObject().creationIndex();
  });
  std::vector<WalkItem> items;
  for (Canvas* c : roots) {
    float alpha = 1;
    bool blocks = true;
    // Groups above the canvas object count as well; the loop starts at the parent because walk()
    // applies the canvas object's own groups, which would otherwise count twice.
    for (GameObject* o = c->gameObject().parent(); o; o = o->parent()) applyGroups(*o, alpha, blocks);
    walk(c->gameObject(), c->placement(), alpha, blocks, items);
  }
  return items;
}

// The object whose behaviours take the events of a press on `hit`: the nearest one, up to
// the canvas, that has a running behaviour.
GameObject* handlerOf(GameObject* hit) {
  if (!hit) return nullptr;
  Canvas* canvas = canvasOf(*hit);
  for (GameObject* o = hit; o; o = o->parent()) {
    bool has = false;
    o->forEachBehaviour([&](Behaviour& b) { has = has || b.isActiveAndEnabled(); });
    if (has) return o;
    if (canvas && o == &canvas->gameObject()) break;
  }
  // With no running behaviour the hit itself is returned, so move() still has a handler and can
  // track the drag.
  return hit;
}

Button* buttonOf(GameObject* hit) {
  if (!hit) return nullptr;
  Canvas* canvas = canvasOf(*hit);
  for (GameObject* o = hit; o; o = o->parent()) {
    if (auto* b = o->get<Button>(); b && b->enabled()) return b;
    if (canvas && o == &canvas->gameObject()) break;
  }
  return nullptr;
}

// Canvas contacts measure in canvas units; objects under no canvas keep the physics default.
struct CanvasUnits : CanvasPlacement {
  vec2 position(const GameObject& o) const override {
    Placement p = placement(o);
    return p.canvas ? p.centre() : vec2(o.transform().position());
  }
  vec2 scale(const GameObject& o) const override {
    Placement p = placement(o);
    return p.canvas ? vec2(glm::length(p.axisX), glm::length(p.axisY)) : glm::abs(vec2(o.transform().lossyScale()));
  }
};
const CanvasUnits kCanvasUnits;

// The checks are repeated before each behaviour because an earlier one may have hidden the object
// or disabled the next.
template <class F>
void deliver(GameObject* o, F&& f) {
  if (!o || !o->activeInHierarchy()) return;
  o->forEachBehaviour([&](Behaviour& b) {
    if (o->activeInHierarchy() && b.isActiveAndEnabled()) f(b);
  });
}

}  // namespace

UiService::UiService(World& world) : world_(&world) { world.service<Physics2DWorld>().setPlacement(&kCanvasUnits); }

void UiService::add(Canvas& canvas) { canvases_.emplace_back(&canvas); }

std::vector<UiElement> UiService::elements() const {
  std::vector<UiElement> out;
  for (auto& i : collect(canvases_)) out.push_back(i.element);
  return out;
}

UiService::Hit UiService::hitTest(vec2 screen) const {
  std::vector<WalkItem> items = collect(canvases_);
  Hit hit;
  Canvas* mappedCanvas = nullptr;
  std::optional<vec2> point;
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->blocks) continue;
    GameObject& o = *it->element.object;
    Joystick* joystick = o.get<Joystick>();
    if (joystick && !joystick->isActiveAndEnabled()) joystick = nullptr;
    // An active joystick is a candidate even with nothing on its object that blocks.
    if (!joystick && !blocksPointer(o)) continue;
    // Elements of one canvas follow each other in the list, so the pointer is mapped once per
    // canvas.
    if (it->element.canvas != mappedCanvas) {
      mappedCanvas = it->element.canvas;
      point = mappedCanvas->fromScreen(screen);
    }
    if (!point || !it->element.placement.contains(*point)) continue;
    if (joystick) {
      // The search goes on below the joystick, since a button there would still win.
      if (!hit.joystick) hit.joystick = joystick;
      continue;
    }
    hit.object = &o;
    hit.button = buttonOf(&o);
    break;
  }
  // A button beats a joystick above it; any other element below the joystick does not.
  if (hit.joystick && hit.object && !hit.button) hit.object = nullptr;
  if (hit.object) hit.joystick = nullptr;
  return hit;
}

GameObject* UiService::hit(vec2 screenPoint) const {
  Hit h = hitTest(screenPoint);
  if (h.joystick) return &h.joystick->gameObject();
  return h.object;
}

void UiService::inputSampled(World& world) {
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c || c->isDestroyed(); });
  const InputState& in = world.input();
  vec2 position = in.mousePosition();
  if (in.mouseButtonDown(0)) {
    // A new press while one is still held first ends the old one, so its release events are not
    // lost.
    if (held_) lift(position);
    press(position);
  } else if (held_ && in.mouseButton(0)) {
    move(position);
  } else if (held_) {
    lift(position);
  }
}

void UiService::sceneUnloaded(World&) {
  reset();
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c || c->isDestroyed(); });
}

void UiService::reset() {
  if (Joystick* j = joystick_.get()) j->release();
  pressed_.reset();
  handler_.reset();
  button_.reset();
  joystick_.reset();
  held_ = false;
  dragging_ = false;
}

void UiService::press(vec2 position) {
  reset();
  held_ = true;
  pressPosition_ = lastPosition_ = position;
  Hit h = hitTest(position);
  if (h.joystick) {
    if (auto p = canvasOf(h.joystick->gameObject())->fromScreen(position)) {
      joystick_ = h.joystick;
      h.joystick->begin(*p);
    }
    return;
  }
  if (!h.object) return;
  pressed_ = h.object;
  handler_ = handlerOf(h.object);
  button_ = h.button;
  PointerEvent e;
  e.position = position;
  e.target = handler_.get();
  deliver(handler_.get(), [&](Behaviour& b) { b.onPointerDown(e); });
  if (Button* b = button_.get()) b->press();
}

void UiService::move(vec2 position) {
  if (Joystick* j = joystick_.get()) {
    // A joystick that was hidden during the touch has released itself; dropping it here keeps the
    // same touch from moving it once it is shown again.
    if (!j->touched()) {
      joystick_.reset();
      return;
    }
    if (Canvas* c = canvasOf(j->gameObject()))
      if (auto p = c->fromScreen(position)) j->drag(*p);
    return;
  }
  GameObject* pressed = pressed_.get();
  GameObject* handler = handler_.get();
  if (!pressed || !handler) return;
  if (!pressed->activeInHierarchy() || !handler->activeInHierarchy()) {
    // A hidden element ends the press quietly: hidden objects get no pointer events.
    pressed_.reset();
    handler_.reset();
    dragging_ = false;
    return;
  }
  PointerEvent e;
  e.position = position;
  e.dragged = handler;
  e.target = handler;
  if (!dragging_) {
    // lastPosition_ is left alone below the threshold, so the first onDrag covers the whole way
    // from the press: pressed at x 540, then 544, then 640, it reports 100, not 96.
    if (glm::length(position - pressPosition_) < dragThreshold) return;
    dragging_ = true;
    e.delta = position - pressPosition_;
    deliver(handler, [&](Behaviour& b) { b.onBeginDrag(e); });
  } else if (position == lastPosition_) {
    return;
  }
  e.delta = position - lastPosition_;
  lastPosition_ = position;
  deliver(handler, [&](Behaviour& b) { b.onDrag(e); });
}

void UiService::lift(vec2 position) {
  if (Joystick* j = joystick_.get()) {
    j->release();
    reset();
    return;
  }
  // Any last movement is delivered before the release. move() may also clear the handler of a
  // hidden element, so handler_ is read after it.
  move(position);
  Hit up = hitTest(position);
  GameObject* handler = handler_.get();
  PointerEvent e;
  e.position = position;
  e.target = handlerOf(up.object);
  deliver(handler, [&](Behaviour& b) { b.onPointerUp(e); });
  if (Button* b = button_.get()) {
    b->release();
    // pressed_ is empty when the element was hidden during the press, and then no click follows
    // even over the same button.
    if (up.button == b && pressed_) b->click();
  }
  if (dragging_ && handler_) {
    e.dragged = handler_.get();
    deliver(e.target, [&](Behaviour& b) { b.onDrop(e); });
    deliver(handler_.get(), [&](Behaviour& b) { b.onEndDrag(e); });
  }
  reset();
}

}  // namespace engine
