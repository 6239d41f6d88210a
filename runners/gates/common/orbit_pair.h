#pragma once
// The orbiting pair of the dual runners: two objects that revolve about a pivot as the runner
// moves on, turned by the joystick's horizontal axis alone (full deflection is 300 degrees per
// second). The player picks which of the two meets what lies ahead.
#include "platform/core/engine.h"
#include "platform/ui/joystick.h"

namespace gates {

inline constexpr float kOrbitDegreesPerSecond = 300;

// What the runner keeps of the latest turn: the axis, the revolution speed in degrees per
// second and (axis, 0).
struct OrbitTurn {
  float spd;
  float moveSpd;
  engine::vec2 desiredPos;
};

// One fixed step of the pair: both objects revolve about the world vertical through `pivot` by
// the stick's speed times the frame time, and both then take the right object's world rotation
// from before the step, so neither spins about itself.
OrbitTurn turnPair(const engine::Ref<engine::Joystick>& joystick, engine::Transform& left, engine::Transform& right,
                   engine::vec3 pivot);

}  // namespace gates
