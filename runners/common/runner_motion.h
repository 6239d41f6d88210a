#pragma once
// The motion steps of a runner controller. Each game calls them in its own order and under
// its own flags (`began`, `done`, a stop flag, ...); none of them tests a flag itself.
#include "platform/core/engine.h"
#include "platform/ui/joystick.h"

namespace runners {

// Joystick steering on world x (horizontal axis) and world z (vertical axis), scaled by the
// frame time, so it adds nothing while the time scale is 0. Returns the step taken (the
// game's `desiredPos`).
engine::vec3 steer(engine::Transform& t, const engine::Ref<engine::Joystick>& joystick, float speed);

// Forward motion along one of the object's own axes, `speed` units per second. Called from a
// fixed step, where the frame time is the step's length.
void moveForward(engine::Transform& t, float speed, engine::vec3 ownAxis = engine::kForward);

// The world x position kept within [min, max]; y and z unchanged.
void clampX(engine::Transform& t, float min, float max);

}  // namespace runners
