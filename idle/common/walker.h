#pragma once
// The body of an idle walker: a top-down joystick walk in fixed steps, a turn toward the
// latest step and the walk/idle animation swap. Each game calls them under its own flags
// (`began`, `done`, ...); none of them tests a flag itself.
#include "platform/core/engine.h"
#include "platform/ui/joystick.h"

namespace idle {

// Turn rate of most walkers, degrees per second.
inline constexpr float kTurnRate = 700;

// One walk step, from the fixed step: the joystick's horizontal axis on world x and its
// vertical axis on world z, `speed` units per second. No bound and no physics velocity: fences
// and walls keep the walker in its area. Returns the step taken (the game's `desiredPos`).
engine::vec3 walk(engine::Transform& walker, const engine::Ref<engine::Joystick>& joystick, float speed);

// A walker moved by its transform but held by solid walls has a dynamic body, and the walls'
// push-back leaves it a speed of its own. Dropping that at every fixed step, before the walk,
// keeps the walk the walker's only motion. A walker without a body is left alone.
void stopDrift(engine::GameObject& walker);

// The turn, each frame: toward the heading of `desiredPos` (world up kept up) by at most
// `degreesPerSecond` x frame time. A zero step (squared length below 1e-10) keeps the heading,
// so a walker that stands still does not snap back.
void turnToward(engine::Transform& walker, engine::vec3 desiredPos, float degreesPerSecond = kTurnRate);

// The animation swap, each frame: `walk` while the latest fixed step moved the walker, else
// `idle`; set every frame, not only on a change. Returns the moving speed (the step's length
// over the frame time; 0 while the frame time is 0, which keeps the controller of the last step).
float swapAnimation(const engine::Ref<engine::Animator>& animator, engine::vec3 desiredPos,
                    const engine::Controller& walk, const engine::Controller& idle);

}  // namespace idle
