/*
 * Turns a pointer drag, a script or the arrow keys into a stick vector no longer than 1. Pointer
 * steps only store a base and an offset in canvas units, and axes() works out the value at each
 * read. An inactive stick gives zero; otherwise a script beats a touch and a touch beats the keys.
 */
#include "platform/ui/joystick.h"

#include <cmath>

#include "platform/core/world.h"

namespace engine {

namespace {
// A zero vector passes through undivided, and a non-finite length yields zero; (3, 4) limited to 1
// becomes (0.6, 0.8).
vec2 clampLength(vec2 v, float maxLength) {
  float length = glm::length(v);
  if (!std::isfinite(length)) return vec2(0);
  return length > maxLength ? v * (maxLength / length) : v;
}
}  // namespace

vec2 Joystick::axes() const {
  if (!isActiveAndEnabled()) return vec2(0);
  if (scripted_) return script_;
  if (touched_) return radius > 0 ? clampLength(offset_ / radius, 1) : vec2(0);
  return keyAxes();
}

vec2 Joystick::keyAxes() const {
  const InputState& in = world().input();
  vec2 keys{(in.key("right") ? 1.0f : 0.0f) - (in.key("left") ? 1.0f : 0.0f),
            (in.key("up") ? 1.0f : 0.0f) - (in.key("down") ? 1.0f : 0.0f)};
  return clampLength(keys, 1);
}

vec2 Joystick::handlePosition() const {
  if (!touched_) return base_;
  return base_ + clampLength(offset_, radius > 0 ? radius : 0);
}

void Joystick::setAxes(vec2 a) {
  scripted_ = true;
  script_ = clampLength(a, 1);
}

void Joystick::clearScript() {
  scripted_ = false;
  script_ = vec2(0);
}

void Joystick::begin(vec2 p) {
  touched_ = true;
  base_ = p;
  offset_ = vec2(0);
}

void Joystick::drag(vec2 p) {
  if (touched_) offset_ = p - base_;
}

void Joystick::release() {
  touched_ = false;
  offset_ = vec2(0);
}

void Joystick::activeChanged() {
  if (!isActiveAndEnabled()) release();
}

void Joystick::enabledChanged() { activeChanged(); }

}  // namespace engine
