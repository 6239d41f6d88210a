/*
 * Converts points between world space and the screen, and turns a screen position into a ray.
 * World to screen goes through the view and projection matrices, while the way back uses the field
 * of view directly. Both replace unusable lens values first.
 */
#include "platform/core/projection.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

constexpr vec2 kDefaultScreen{1080, 1920};

struct Clip {
  float nearClip, farClip;
};
Clip sane(float nearClip, float farClip) {
  float n = std::isfinite(nearClip) && nearClip > 1e-4f ? nearClip : 1e-4f;
  // Far is kept beyond near so the depth range never collapses: near 1 with far 0.5 gives a far of
  // about 1.0011.
  float f = std::isfinite(farClip) && farClip > n * 1.0001f ? farClip : n * 1.0001f + 1e-3f;
  return {n, f};
}
float saneFov(float fov) { return std::isfinite(fov) ? clamp(fov, 1.0f, 179.0f) : 60.0f; }

}  // namespace

float Projection::aspect() const {
  // Written as a negated test so that NaN also takes the default.
  if (!(screen.x > 0) || !(screen.y > 0)) return kDefaultScreen.x / kDefaultScreen.y;
  return screen.x / screen.y;
}

mat4 Projection::viewMatrix() const {
  // The eye's own frame: x right, y up, z forward.
  mat4 pose = glm::translate(mat4(1), position) * glm::mat4_cast(glm::normalize(rotation));
  return glm::inverse(pose);
}

mat4 Projection::projectionMatrix() const {
  Clip c = sane(nearClip, farClip);
  return glm::perspectiveLH_NO(glm::radians(saneFov(fieldOfView)), aspect(), c.nearClip, c.farClip);
}

vec3 Projection::worldToScreenPoint(vec3 p) const {
  vec4 eye = viewMatrix() * vec4(p, 1);
  vec4 clip = projectionMatrix() * eye;
  float w = clip.w;
  // Keeps the divisor away from zero, for points level with the eye, without changing its sign.
  if (std::abs(w) < 1e-6f) w = w < 0 ? -1e-6f : 1e-6f;
  vec2 ndc = vec2(clip) / w;
  return {(ndc.x * 0.5f + 0.5f) * screen.x, (ndc.y * 0.5f + 0.5f) * screen.y, eye.z};
}

vec3 Projection::screenToWorldPoint(vec3 s) const {
  vec2 size = screen.x > 0 && screen.y > 0 ? screen : kDefaultScreen;
  float halfHeight = std::tan(glm::radians(saneFov(fieldOfView)) * 0.5f);
  vec2 ndc{s.x / size.x * 2 - 1, s.y / size.y * 2 - 1};
  // At 90 degrees and depth 10, the top edge lies 10 above the centre.
  vec3 local{ndc.x * halfHeight * aspect() * s.z, ndc.y * halfHeight * s.z, s.z};
  return position + glm::normalize(rotation) * local;
}

Ray Projection::screenPointToRay(vec2 s) const {
  Clip c = sane(nearClip, farClip);
  vec3 nearPoint = screenToWorldPoint({s, c.nearClip});
  vec3 dir = normalized(nearPoint - position);
  // Far from the origin, a tiny near offset can round away and leave no direction.
  if (dir == vec3(0)) dir = rotation * kForward;
  return {nearPoint, dir};
}

}  // namespace engine
