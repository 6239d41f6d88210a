#pragma once
// Scene-building pieces that runner scenes share.
#include <string>

#include "platform/core/engine.h"

namespace runners {

// The root object of a runner moved by its transform, tagged "Player": a trigger box standing
// on the ground (its bottom at the object's origin) on one kinematic body. The body gets its
// contacts with the track's triggers reported, and makes the triggers of things it carries
// (stacked items, their colliders) part of it, so they never touch the runner's own.
engine::GameObject& runnerObject(engine::World& w, engine::vec3 box, std::string name = "player");

}  // namespace runners
