#pragma once
#include <vector>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"

namespace engine {

class Button;
class Joystick;

// One object of a canvas, as drawn: bottom first.
struct UiElement {
  GameObject* object = nullptr;
  Canvas* canvas = nullptr;
  Placement placement;
  float alpha = 1;  // canvas groups above, multiplied
};

// Routes the primary pointer (the first touch, or mouse button 0) to the interface at frame
// step 1. The top-most element under the pointer that blocks it takes the press: later
// siblings and later objects lie above earlier ones, higher canvas sort orders above lower.
// An element blocks when it has an Image or Text with raycastTarget, or a Button, and no
// canvas group above it turns blocking off. A button under the pointer beats a joystick
// above it. Hidden objects never take the pointer or get its events.
//
// Pointer events go to the behaviours of the pressed object, or of its nearest ancestor that
// has behaviours: onPointerDown, onBeginDrag once the pointer moved dragThreshold pixels,
// onDrag for each movement (delta = movement since the previous event), then at release
// onPointerUp, the click, onDrop on the object under the pointer and last onEndDrag.
//
// Created with the first Canvas of a world.
class UiService : public Service {
 public:
  explicit UiService(World& world);

  void inputSampled(World& world) override;
  void sceneUnloaded(World& world) override;

  float dragThreshold = 10;  // pixels

  // Every active object under an enabled, active canvas, in drawing order.
  std::vector<UiElement> elements() const;
  // The object a press at this screen point would go to (a joystick's object for the joystick),
  // or none.
  GameObject* hit(vec2 screenPoint) const;

  GameObject* pressedObject() const { return pressed_.get(); }
  GameObject* draggedObject() const { return dragging_ ? handler_.get() : nullptr; }
  Joystick* activeJoystick() const { return joystick_.get(); }

  // Canvases register themselves.
  void add(Canvas& canvas);

 private:
  struct Hit {
    GameObject* object = nullptr;  // the top-most blocking element
    Button* button = nullptr;
    Joystick* joystick = nullptr;
  };
  Hit hitTest(vec2 screenPoint) const;
  void press(vec2 position);
  void move(vec2 position);
  void lift(vec2 position);
  void reset();

  World* world_;
  std::vector<Ref<Canvas>> canvases_;
  Ref<GameObject> pressed_;  // the element that took the press
  Ref<GameObject> handler_;  // the object whose behaviours get the press's events
  Ref<Button> button_;
  Ref<Joystick> joystick_;
  bool held_ = false;
  bool dragging_ = false;
  vec2 pressPosition_{0};
  vec2 lastPosition_{0};
};

}  // namespace engine
