/*
 * Moves runners by writing their transforms: steering follows world axes, forward motion the
 * object's own.
 */
#include "runners/common/runner_motion.h"

#include <algorithm>

using namespace engine;

namespace runners {

// The joystick must be set before the first call. At speed 10, a full push moves 10/60, about
// 0.17, in a 1/60 s frame.
vec3 steer(Transform& t, const Ref<Joystick>& joystick, float speed) {
  float step = speed * Time::deltaTime();
  vec3 desired{joystick->horizontal() * step, 0, joystick->vertical() * step};
  t.translate(desired, Space::world);
  return desired;
}

void moveForward(Transform& t, float speed, vec3 ownAxis) {
  t.translate(ownAxis * (speed * Time::deltaTime()), Space::self);
}

void clampX(Transform& t, float min, float max) {
  vec3 p = t.position();
  float x = p.x < min ? min : std::min(p.x, max);
  if (x == p.x) return;  // leaves the transform untouched, so physics sees no teleport
  p.x = x;
  t.setPosition(p);
}

}  // namespace runners
