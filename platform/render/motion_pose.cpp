#include "platform/render/motion_pose.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {
constexpr float kTau = 6.28318530718f;

float wave(float t, float hz) { return std::sin(kTau * hz * t); }
// One hop per step: |sin| bounces off the ground twice per cycle.
float hop(float t, float hz) { return std::abs(std::sin(kTau * 0.5f * hz * t)); }
}  // namespace

mat4 MotionPose::matrix() const {
  return glm::translate(mat4(1), offset) * glm::mat4_cast(euler(eulerDegrees)) * glm::scale(mat4(1), scale);
}

MotionPose motionPose(Motion motion, float t) {
  if (!std::isfinite(t)) t = 0;
  MotionPose p;
  switch (motion) {
    case Motion::none:
      break;
    case Motion::idle:  // slow sway and breathing
      p.eulerDegrees.z = 3.0f * wave(t, 0.5f);
      p.scale.y = 1.0f + 0.02f * wave(t, 0.5f);
      break;
    case Motion::walk:
      p.offset.y = 0.08f * hop(t, 3.0f);
      p.eulerDegrees.z = 4.0f * wave(t, 1.5f);
      break;
    case Motion::run:
      p.offset.y = 0.15f * hop(t, 5.0f);
      p.eulerDegrees.x = 12.0f;
      p.eulerDegrees.z = 5.0f * wave(t, 2.5f);
      break;
    case Motion::punch: {  // a lunge forward and back twice a second
      float jab = std::max(0.0f, wave(t, 2.0f));
      p.offset.z = 0.3f * jab;
      p.eulerDegrees.x = 10.0f * jab;
      break;
    }
    case Motion::dance:
      p.offset.y = 0.1f * hop(t, 4.0f);
      p.eulerDegrees.y = 25.0f * wave(t, 1.0f);
      p.eulerDegrees.z = 10.0f * wave(t, 2.0f);
      break;
    case Motion::sit:
      p.offset.y = -0.35f;
      p.scale.y = 0.8f;
      break;
    case Motion::swim:  // lying flat, rolling side to side
      p.eulerDegrees.x = 70.0f;
      p.eulerDegrees.z = 12.0f * wave(t, 1.0f);
      break;
    case Motion::carry:  // a short walk bob, leaning back under the load
      p.offset.y = 0.05f * hop(t, 3.0f);
      p.eulerDegrees.x = -6.0f;
      break;
    case Motion::fall:  // tips over within half a second and stays down
      p.eulerDegrees.x = 85.0f * clamp01(t / 0.5f);
      break;
  }
  return p;
}

MotionPose motionPose(const Animator& a) {
  if (!a.isActiveAndEnabled() || !a.controller()) return {};
  return motionPose(a.controller()->motion, a.stateTime());
}

}  // namespace engine
