/*
 * Works out where interface elements lie, in canvas units and in pixels, from the transforms as
 * they stand at each call; no layout is cached. A placement starts as the canvas's own rect, and
 * each object below turns its parent's Placement into its own. Pixels come last, through the scale
 * factor of a screen canvas or the main camera for a world canvas. The same steps can start from
 * the reference size, which pinning uses to turn a fixed layout into anchors.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_service.h"

namespace engine {

namespace {
// The layout on the window as it is, or on the screen canvas's reference size.
Placement placementAt(const GameObject& object, bool reference);
}  // namespace

// --- canvas ---

float Canvas::scaleFor(vec2 screen) {
  // The negated tests also turn away NaN, which a plain <= 0 would let through.
  if (!(screen.x > 0) || !(screen.y > 0)) return 0;
  return std::min(screen.x / kReferenceSize.x, screen.y / kReferenceSize.y);
}

// A 540 x 1200 window has scale min(0.5, 0.625) = 0.5 and so measures 1080 x 2400 units. The max
// calls keep rounding in the division from taking the free axis below its reference length.
vec2 Canvas::sizeFor(vec2 screen) {
  float s = scaleFor(screen);
  if (s == 0) return kReferenceSize;
  // The axis that sets the scale keeps its reference length exactly.
  if (screen.x * kReferenceSize.y <= screen.y * kReferenceSize.x)
    return {kReferenceSize.x, std::max(kReferenceSize.y, screen.y / s)};
  return {std::max(kReferenceSize.x, screen.x / s), kReferenceSize.y};
}

vec2 Canvas::size() const {
  if (mode == Mode::world) return worldSize;
  return gameObject().inWorld() ? sizeFor(world().screenSize()) : kReferenceSize;
}

float Canvas::scaleFactor() const { return scaleFor(world().screenSize()); }

vec3 Canvas::toWorld(vec2 p) const {
  // The rect is centred on the object, so with the default size and scale canvas point (0, 0) lies
  // at local (-5.4, -9.6).
  vec2 local = (p - worldSize * 0.5f) * worldScale;
  return transform().transformPoint(vec3(local, 0));
}

vec2 Canvas::toScreen(vec2 p) const {
  if (mode == Mode::screen) return p * scaleFactor();
  Camera* camera = Camera::main();
  if (!camera) return vec2(0);
  return vec2(camera->worldToScreenPoint(toWorld(p)));
}

std::optional<vec2> Canvas::fromScreen(vec2 s) const {
  if (mode == Mode::screen) {
    float scale = scaleFactor();
    if (scale == 0) return std::nullopt;
    return s / scale;
  }
  Camera* camera = Camera::main();
  if (!camera || !(worldScale != 0)) return std::nullopt;
  Ray ray = camera->screenPointToRay(s);
  // Intersect in the canvas object's local frame, where the canvas plane is z = 0.
  vec3 origin = transform().inverseTransformPoint(ray.origin);
  // A direction must not pick up the object's translation, so two points on the ray are
  // transformed and subtracted. The result need not have unit length; t below is measured in the
  // same units.
  vec3 dir = transform().inverseTransformPoint(ray.origin + ray.direction) - origin;
  // A ray parallel to the canvas plane never meets it, and the division below would blow up.
  if (std::abs(dir.z) < 1e-9f) return std::nullopt;
  float t = -origin.z / dir.z;
  // A negative t means the plane lies behind the ray's start.
  if (!(t >= 0)) return std::nullopt;
  vec3 onPlane = origin + dir * t;
  return vec2(onPlane) / worldScale + worldSize * 0.5f;
}

void Canvas::attached() {
  if (gameObject().inWorld()) world().service<UiService>().add(*this);
}

// --- rect transform ---

vec2 RectTransform::anchoredPosition() const { return vec2(transform().localPosition()); }

RectTransform& RectTransform::setAnchoredPosition(vec2 p) {
  vec3 local = transform().localPosition();
  transform().setLocalPosition({p.x, p.y, local.z});
  return *this;
}

// Reads the rect as currently laid out, then rewrites anchors, size and offset so that the same
// rect results on the reference canvas. The element's own rotation and scale are left out, since
// they act about the pivot, which stays in place.
RectTransform& RectTransform::pinToNearestEdges() {
  const GameObject* parent = gameObject().parent();
  if (!parent || !canvasOf(*parent)) return *this;
  // Both rects in the parent's own frame, as on the reference canvas.
  const Rect p = placementAt(*parent, true).local;
  const vec2 span = p.size();
  const vec2 lo = p.min + anchorMin * span, hi = p.min + anchorMax * span;
  const vec2 extent = (hi - lo) + size;
  const vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition();
  const vec2 from = pivotAt - pivot * extent, to = from + extent;
  constexpr float kTouching = 0.5f;  // canvas units
  vec2 offset = anchoredPosition();
  for (int i = 0; i < 2; ++i) {
    // A parent with no extent on this axis would mean dividing by zero, so the axis keeps its old
    // anchors, size and offset.
    if (!(span[i] > 0)) continue;
    float a0 = 0.5f, a1 = 0.5f;
    const float centre = ((from[i] + to[i]) * 0.5f - p.min[i]) / span[i];
    // Tested before the thirds, because a spanning element is centred near the middle and would
    // otherwise just stay centred at a fixed size.
    if (from[i] <= p.min[i] + kTouching && to[i] >= p.max[i] - kTouching) {
      a0 = 0;
      a1 = 1;
    } else if (centre > 2.0f / 3) {
      a0 = a1 = 1;
    } else if (centre < 1.0f / 3) {
      a0 = a1 = 0;
    }
    anchorMin[i] = a0;
    anchorMax[i] = a1;
    size[i] = extent[i] - (a1 - a0) * span[i];
    // Solves placeChild's pivot formula for the offset. In a 1080 wide parent (-540 to 540), a 100
    // wide element at 450 has its centre at 990 / 1080 = 0.92, so it is anchored at 1 and its
    // offset becomes 450 - 540 = -90.
    offset[i] = pivotAt[i] - (p.min[i] + span[i] * (a0 + (a1 - a0) * pivot[i]));
  }
  return setAnchoredPosition(offset);
}

// --- canvas groups ---

namespace {
// Starts at the object itself and goes on to the root, past any canvas on the way.
template <class F>
void forEachGroup(const GameObject& object, F&& f) {
  for (const GameObject* o = &object; o; o = o->parent())
    for (CanvasGroup* g : o->getAll<CanvasGroup>())
      if (g->enabled()) f(*g);
}
}  // namespace

float groupAlpha(const GameObject& object) {
  float alpha = 1;
  forEachGroup(object, [&](const CanvasGroup& g) { alpha *= g.alpha; });
  return alpha;
}

bool groupBlocksRaycasts(const GameObject& object) {
  bool blocks = true;
  forEachGroup(object, [&](const CanvasGroup& g) { blocks = blocks && g.blocksRaycasts; });
  return blocks;
}

bool groupInteractable(const GameObject& object) {
  bool on = true;
  forEachGroup(object, [&](const CanvasGroup& g) { on = on && g.interactable; });
  return on;
}

// --- placement ---

std::array<vec2, 4> Placement::corners() const {
  return {toCanvas(local.min), toCanvas({local.max.x, local.min.y}), toCanvas(local.max),
          toCanvas({local.min.x, local.max.y})};
}

Rect Placement::bounds() const {
  // With rotation or negative scale any corner can be the outermost, so min and max are taken over
  // all four.
  auto c = corners();
  Rect r{c[0], c[0]};
  for (vec2 p : c) {
    r.min = glm::min(r.min, p);
    r.max = glm::max(r.max, p);
  }
  return r;
}

bool Placement::contains(vec2 p) const {
  // Inverts the mapping of toCanvas by Cramer's rule. The determinant is the area scale of the
  // axes; near zero the element is flattened to a line or point, has no inverse and contains
  // nothing.
  float det = axisX.x * axisY.y - axisY.x * axisX.y;
  if (!(std::abs(det) > 1e-12f)) return false;
  vec2 d = p - origin;
  vec2 localPoint{(d.x * axisY.y - axisY.x * d.y) / det, (axisX.x * d.y - d.x * axisX.y) / det};
  return local.contains(localPoint);
}

Canvas* canvasOf(const GameObject& object) {
  Canvas* found = nullptr;
  // The walk goes on after a match and overwrites it, so the canvas nearest the root wins.
  for (const GameObject* o = &object; o; o = o->parent())
    if (Canvas* c = o->get<Canvas>(); c && c->enabled()) found = c;
  return found;
}

namespace {
Placement canvasPlacement(const Canvas& canvas, vec2 size) {
  Placement p;
  p.canvas = const_cast<Canvas*>(&canvas);
  // With the pivot at half the size and the local rect reaching half the size each way, canvas
  // coordinates run from 0 to size.
  p.origin = size * 0.5f;
  p.local = {-size * 0.5f, size * 0.5f};
  return p;
}
}  // namespace

Placement Canvas::placement() const { return canvasPlacement(*this, size()); }

Placement placeChild(const Placement& parent, const GameObject& object) {
  const Transform& t = object.transform();
  vec2 offset = vec2(t.localPosition());
  Rect r = parent.local;
  vec2 pivot{0.5f};
  vec2 size = r.size();
  vec2 pivotInParent = r.centre() + offset;
  if (const RectTransform* rt = object.get<RectTransform>()) {
    vec2 lo = r.min + rt->anchorMin * r.size();
    vec2 hi = r.min + rt->anchorMax * r.size();
    pivot = rt->pivot;
    // With anchors 0 and 1 in a 1080 wide parent, a size of -40 gives a width of 1040.
    size = (hi - lo) + rt->size;
    pivotInParent = lo + (hi - lo) * rt->pivot + offset;
  }
  // Rotation and scale act in the canvas plane; a tilt out of the plane foreshortens.
  glm::mat3 m = glm::mat3_cast(t.localRotation());
  vec3 s = t.localScale();
  // The matrix columns are the turned x and y axes; dropping z leaves a 60 degree turn about y
  // with half its width.
  vec2 ax = vec2(m[0]) * s.x;
  vec2 ay = vec2(m[1]) * s.y;

  Placement p;
  p.canvas = parent.canvas;
  p.origin = parent.toCanvas(pivotInParent);
  // The child's axes are given in parent units, so they go through the parent's axes to collect
  // the rotation and scale of all levels above.
  p.axisX = parent.axisX * ax.x + parent.axisY * ax.y;
  p.axisY = parent.axisX * ay.x + parent.axisY * ay.y;
  // Places the pivot at local zero: size 100 runs from -50 to 50 with pivot 0.5, and from 0 to 100
  // with pivot 0.
  p.local = {-pivot * size, (vec2(1) - pivot) * size};
  return p;
}

namespace {
Placement placementAt(const GameObject& object, bool reference) {
  Canvas* canvas = canvasOf(object);
  if (!canvas) return {};
  if (&canvas->gameObject() == &object)
    return reference ? canvasPlacement(*canvas, canvas->referenceSize()) : canvas->placement();
  // The parent can't be null here: canvasOf found a canvas at or above this object and it isn't on
  // this object. The parent finds the same canvas, so the recursion ends there.
  return placeChild(placementAt(*object.parent(), reference), object);
}
}  // namespace

Placement placement(const GameObject& object) { return placementAt(object, false); }

Rect canvasRect(const GameObject& object) { return placement(object).bounds(); }

vec2 canvasPosition(const GameObject& object) { return placement(object).centre(); }

Rect screenRect(const GameObject& object) {
  Placement p = placement(object);
  if (!p.canvas) return {};
  if (p.canvas->mode == Canvas::Mode::world && !Camera::main()) return {};
  auto c = p.corners();
  vec2 first = p.canvas->toScreen(c[0]);
  Rect r{first, first};
  for (vec2 corner : c) {
    vec2 s = p.canvas->toScreen(corner);
    r.min = glm::min(r.min, s);
    r.max = glm::max(r.max, s);
  }
  return r;
}

GameObject& createElement(GameObject& parent, std::string name, vec2 position, vec2 size) {
  GameObject& o = parent.world().create(std::move(name), &parent);
  o.add<RectTransform>().setSize(size).setAnchoredPosition(position);
  return o;
}

GameObject& createPinnedElement(GameObject& parent, std::string name, vec2 position, vec2 size) {
  GameObject& o = createElement(parent, std::move(name), position, size);
  // Must come after position and size are set, since pinning reads the rect they give under the
  // default centre anchors.
  o.get<RectTransform>()->pinToNearestEdges();
  return o;
}

}  // namespace engine
