/*
 * Builds rotations from axes, Euler angles or directions, reads them back as angles, and steps
 * values towards a target. Callers work in degrees; kDeg converts to radians at the glm and
 * trigonometry calls. Euler building goes through angleAxis, and degenerate axes or directions
 * give the identity instead of NaN.
 */
#include "platform/core/math.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kDeg = 3.14159265358979323846f / 180.0f;

float wrap360(float a) {
  float r = std::fmod(a, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r = 0;  // fmod of a tiny negative can round up to 360
  return r;
}
}  // namespace

quat angleAxis(float degrees, vec3 axis) {
  float len = glm::length(axis);
  if (len == 0 || !std::isfinite(len)) return kIdentity;
  return glm::angleAxis(degrees * kDeg, axis / len);
}

quat euler(float x, float y, float z) { return angleAxis(y, kUp) * angleAxis(x, kRight) * angleAxis(z, kForward); }

quat euler(vec3 d) { return euler(d.x, d.y, d.z); }

vec3 toEuler(quat q) {
  q = glm::normalize(q);
  // Rotation matrix of q = Ry * Rx * Rz; read x from m[2][1] (row 1, column 2 of Ry*Rx*Rz).
  glm::mat3 m = glm::mat3_cast(q);
  // glm is column major: m[col][row].
  float sx = -m[2][1];
  sx = clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Near x = ±90 degrees cos x vanishes, so both atan2 calls would read little but rounding noise.
  if (std::abs(sx) < 0.9999999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: put the whole turn into y.
    z = 0;
    // With z at 0 the first column is (cos y, 0, -sin y).
    y = std::atan2(-m[0][2], m[0][0]);
  }
  return {wrap360(x / kDeg), wrap360(y / kDeg), wrap360(z / kDeg)};
}

quat lookRotation(vec3 forward, vec3 up) {
  float len = glm::length(forward);
  if (len < 1e-6f || !std::isfinite(len)) return kIdentity;
  vec3 f = forward / len;
  vec3 u = glm::length(up) < 1e-6f ? kUp : glm::normalize(up);
  vec3 r = glm::cross(u, f);
  if (glm::length(r) < 1e-6f) {
    // Any up not parallel to f will do: for f = (0, 1, 0), f.z is 0 and kForward serves.
    u = std::abs(f.z) < 0.9f ? kForward : kRight;
    r = glm::cross(u, f);
  }
  r = glm::normalize(r);
  u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: local x, y, z in world
  return glm::normalize(glm::quat_cast(m));
}

float angleBetween(quat a, quat b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped.
  float d = std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
  // Rounding can lift the dot product just above 1, where acos gives NaN.
  d = std::min(d, 1.0f);
  return 2.0f * std::acos(d) / kDeg;
}

quat rotateTowards(quat from, quat to, float maxDegrees) {
  float angle = angleBetween(from, to);
  // Returning here for a zero angle also keeps the division below from dividing by zero.
  if (angle == 0 || angle <= maxDegrees) return to;
  if (maxDegrees <= 0) return from;
  return glm::slerp(from, to, maxDegrees / angle);
}

vec3 moveTowards(vec3 from, vec3 to, float maxDelta) {
  vec3 d = to - from;
  float len = glm::length(d);
  if (len <= maxDelta || len == 0) return to;
  return from + d / len * maxDelta;
}

float moveTowards(float from, float to, float maxDelta) {
  if (std::abs(to - from) <= maxDelta) return to;
  return from + (to > from ? maxDelta : -maxDelta);
}

float deltaAngle(float from, float to) {
  // fmod keeps the sign of the difference: from 350 to 10 gives -340, which the next lines turn
  // into +20.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

float moveTowardsAngle(float from, float to, float maxDelta) {
  float d = deltaAngle(from, to);
  // The result isn't wrapped: going from 350 towards 10 with 30 allowed returns 370.
  if (std::abs(d) <= maxDelta) return from + d;
  return from + (d > 0 ? maxDelta : -maxDelta);
}

float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
vec3 lerp(vec3 a, vec3 b, float t) { return a + (b - a) * clamp01(t); }
float distance(vec3 a, vec3 b) { return glm::length(a - b); }
float magnitude(vec3 v) { return glm::length(v); }
vec3 normalized(vec3 v) {
  float len = glm::length(v);
  return len > 1e-12f ? v / len : vec3(0);
}

}  // namespace engine
