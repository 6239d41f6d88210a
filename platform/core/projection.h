#pragma once
#include "platform/core/math.h"

namespace engine {

// A perspective view as numbers: where the eye stands and looks, how wide it sees and the
// screen it draws on. Cameras hand theirs out; queries below the renderer take it. Screen
// points are pixels with the origin at the bottom left; z of a screen point is the distance
// in front of the eye.
struct Projection {
  vec3 position{0};
  quat rotation{1, 0, 0, 0};
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  vec2 screen{1080, 1920};  // pixels

  float aspect() const;
  mat4 viewMatrix() const;
  mat4 projectionMatrix() const;
  vec3 worldToScreenPoint(vec3 world) const;
  vec3 screenToWorldPoint(vec3 screenAndDepth) const;
  Ray screenPointToRay(vec2 screenPoint) const;
};

}  // namespace engine
