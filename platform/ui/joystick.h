#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

// The floating joystick. A press that begins inside its element's rect (and not on a button
// or on an element above it) places the base there; dragging moves the handle. The arrow keys
// "left", "right", "up" and "down" drive it too. A hidden or disabled joystick reads zero.
class Joystick : public Component {
 public:
  float radius = 150;  // canvas units of handle travel at full deflection

  // Offset over radius, clamped to length 1; exactly zero when released or hidden.
  float horizontal() const { return axes().x; }
  float vertical() const { return axes().y; }
  vec2 axes() const;

  // Scripts hold the stick: the given axes (clamped to length 1) replace touches and keys
  // until clearScript().
  void setAxes(vec2 axes);
  void clearScript();
  bool scripted() const { return scripted_; }

  // For drawing: held by a pointer, and where the base and handle are (canvas units).
  bool touched() const { return touched_; }
  vec2 basePosition() const { return base_; }
  vec2 handlePosition() const;

  // Pointer steps, driven by the UiService (canvas units).
  void begin(vec2 canvasPoint);
  void drag(vec2 canvasPoint);
  void release();

 protected:
  void activeChanged() override;
  void enabledChanged() override;

 private:
  vec2 keyAxes() const;
  bool touched_ = false;
  vec2 base_{0};
  vec2 offset_{0};
  bool scripted_ = false;
  vec2 script_{0};
};

}  // namespace engine
