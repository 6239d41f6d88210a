#pragma once
// Canvases and rect layout. Canvas units: a screen canvas covers the whole window, origin at
// its bottom left, at one scale factor. It keeps the reference width of 1080 units and grows
// taller than 1920 on windows narrower than 9:16, or keeps the reference height and grows
// wider on wider windows; elements pinned to an edge stay by it. A world canvas is a rect in
// its object's local x/y plane.
#include <array>
#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

class GameObject;
struct Placement;

// An axis-aligned rect, half open: [min, max).
struct Rect {
  vec2 min{0};
  vec2 max{0};
  vec2 size() const { return max - min; }
  vec2 centre() const { return (min + max) * 0.5f; }
  bool contains(vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
};

class Canvas : public Component {
 public:
  enum class Mode { screen, world };
  static constexpr vec2 kReferenceSize{1080, 1920};

  Mode mode = Mode::screen;
  // Higher sort orders draw on top and take the pointer first; ties: the canvas built later.
  int sortOrder = 0;
  // World canvases: the rect size in canvas units, centred on the object's origin, and the
  // object's local units per canvas unit.
  vec2 worldSize = kReferenceSize;
  float worldScale = 0.01f;

  // In canvas units: for a screen canvas, the window's shape at the reference width or height.
  vec2 size() const;
  // As laid out by scene code: a screen canvas at the reference size.
  vec2 referenceSize() const { return mode == Mode::screen ? kReferenceSize : worldSize; }

  // Screen canvases: pixels per canvas unit (0 for an empty window).
  float scaleFactor() const;
  // The same for any window size; a zero or negative size gives scale 0 and the reference size.
  static float scaleFor(vec2 screenSize);
  static vec2 sizeFor(vec2 screenSize);

  // Canvas point to screen pixels (origin bottom left). World canvases go through the main
  // camera; without one the result is (0, 0).
  vec2 toScreen(vec2 canvasPoint) const;
  // Screen pixels to a canvas point; none for an empty window, a point outside the window is
  // still mapped (outside 0..size). World canvases: where the camera ray through the pixel
  // meets the canvas plane; none without a camera or a hit.
  std::optional<vec2> fromScreen(vec2 screenPoint) const;
  // World canvases: the world position of a canvas point.
  vec3 toWorld(vec2 canvasPoint) const;
  // The canvas's own rect, pivot at its centre.
  Placement placement() const;

 protected:
  void attached() override;
};

// Anchored layout of one element inside its parent's rect. The object's Transform
// localPosition x/y is the pivot's offset from the anchor point, so moving a UI element is
// writing its local position as for any object; local rotation and scale turn and scale
// the element (and its children) about the pivot.
class RectTransform : public Component {
 public:
  // Points in 0..1 of the parent rect. Equal anchors pin the element to one point; apart,
  // they stretch it and `size` is added to the stretched span.
  vec2 anchorMin{0.5f};
  vec2 anchorMax{0.5f};
  vec2 pivot{0.5f};  // 0..1 of the element's own rect
  vec2 size{100, 100};

  RectTransform& setAnchor(vec2 anchor) {
    anchorMin = anchorMax = anchor;
    return *this;
  }
  RectTransform& setPivot(vec2 p) {
    pivot = p;
    return *this;
  }
  RectTransform& setSize(vec2 s) {
    size = s;
    return *this;
  }
  // Fills the parent rect.
  RectTransform& stretch() {
    anchorMin = vec2(0);
    anchorMax = vec2(1);
    size = vec2(0);
    return *this;
  }
  vec2 anchoredPosition() const;
  RectTransform& setAnchoredPosition(vec2 p);

  // The anchor preset of scene-built interfaces: anchors the element to the parent's edges
  // it lies near, keeping its rect as laid out on the reference canvas, so it stays by those
  // edges on any window shape. On each axis an element spanning the parent stretches with
  // it, one centred in an outer third keeps its distance to that edge, and one centred in
  // the middle third stays centred. A no-op for an element under no canvas.
  RectTransform& pinToNearestEdges();
};

// Alpha, pointer blocking and interactivity for an object and everything below it; nested
// groups combine (alphas multiply, any "off" wins). A disabled group has no effect.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool blocksRaycasts = true;
  bool interactable = true;
};

float groupAlpha(const GameObject& object);
bool groupBlocksRaycasts(const GameObject& object);
bool groupInteractable(const GameObject& object);

// Where an element lies in its canvas: its rect around the pivot in the element's own units,
// mapped to canvas units by origin + axisX * x + axisY * y (axes carry rotation and scale).
struct Placement {
  Canvas* canvas = nullptr;  // none for an object under no canvas
  vec2 origin{0};            // canvas position of the pivot
  vec2 axisX{1, 0};
  vec2 axisY{0, 1};
  Rect local;

  vec2 toCanvas(vec2 localPoint) const { return origin + axisX * localPoint.x + axisY * localPoint.y; }
  std::array<vec2, 4> corners() const;  // bottom left, bottom right, top right, top left
  Rect bounds() const;                  // canvas-space bounds of the corners
  vec2 centre() const { return toCanvas(local.centre()); }
  bool contains(vec2 canvasPoint) const;
};

// The canvas an object belongs to: the outermost enabled Canvas at or above it (a Canvas
// below another one lays out as a plain element of the outer one).
Canvas* canvasOf(const GameObject& object);
// An object without a RectTransform covers its parent's rect, offset by its local position.
Placement placement(const GameObject& object);
// One step of the layout: a child inside its parent's placement.
Placement placeChild(const Placement& parent, const GameObject& child);
Rect canvasRect(const GameObject& object);
vec2 canvasPosition(const GameObject& object);  // the rect's centre in canvas units
// Pixel bounds (origin bottom left); empty under no canvas or for a world canvas without camera.
Rect screenRect(const GameObject& object);

// Creates a child element with a RectTransform of this size at this anchored position.
GameObject& createElement(GameObject& parent, std::string name, vec2 position, vec2 size);
// The same, at this position from the parent's centre as laid out on the reference canvas,
// pinned to the parent's nearest edges (RectTransform::pinToNearestEdges).
GameObject& createPinnedElement(GameObject& parent, std::string name, vec2 position, vec2 size);

}  // namespace engine
