#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/projection.h"

namespace engine {

// A perspective camera. The active camera is the enabled camera whose object was shown last.
class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  Colour background{0.55f, 0.75f, 0.95f, 1};

  static Camera* main();  // the active camera of the current world, or null

  // Where it stands and looks, its lens and the world's screen.
  Projection projection() const;

  // Screen points are pixels with the origin at the bottom left; z of the result is the
  // distance in front of the camera.
  vec3 worldToScreenPoint(vec3 world) const;
  vec3 screenToWorldPoint(vec3 screenAndDepth) const;
  Ray screenPointToRay(vec2 screen) const;
  mat4 viewMatrix() const;
  mat4 projectionMatrix() const;  // for the current screen aspect
  float aspect() const;

 protected:
  void attached() override;
  void activeChanged() override;
  void enabledChanged() override;
};

}  // namespace engine
