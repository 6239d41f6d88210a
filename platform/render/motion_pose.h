#pragma once
#include "platform/core/animator.h"
#include "platform/core/math.h"

namespace engine {

// The procedural pose a motion gives at a time into its state, in the animated object's
// own frame. It is applied when drawing only; the transform never moves.
struct MotionPose {
  vec3 offset{0};
  vec3 eulerDegrees{0};
  vec3 scale{1};
  mat4 matrix() const;
};

MotionPose motionPose(Motion motion, float stateTime);
// The pose of an enabled animator with a controller; the identity pose otherwise.
MotionPose motionPose(const Animator& animator);

}  // namespace engine
