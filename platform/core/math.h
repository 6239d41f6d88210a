#pragma once
// Vector and rotation helpers. Axes: x right, y up, z forward; angles in degrees.
// Euler (x, y, z) means: about z, then x, then y, each about world axes (q = qy * qx * qz).
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using vec2 = glm::vec2;
using vec3 = glm::vec3;
using vec4 = glm::vec4;
using quat = glm::quat;
using mat4 = glm::mat4;

inline constexpr vec3 kRight{1, 0, 0};
inline constexpr vec3 kUp{0, 1, 0};
inline constexpr vec3 kForward{0, 0, 1};
inline const quat kIdentity{1, 0, 0, 0};

struct Colour {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Colour&, const Colour&) = default;
};

quat angleAxis(float degrees, vec3 axis);
quat euler(float x, float y, float z);
quat euler(vec3 degrees);
// Each angle in [0, 360).
vec3 toEuler(quat q);
// Identity for a zero forward; falls back to another up when forward is parallel to up.
quat lookRotation(vec3 forward, vec3 up = kUp);
// Shortest arc, at most maxDegrees; lands exactly on `to` when closer.
quat rotateTowards(quat from, quat to, float maxDegrees);
float angleBetween(quat a, quat b);
vec3 moveTowards(vec3 from, vec3 to, float maxDelta);
float moveTowards(float from, float to, float maxDelta);
float moveTowardsAngle(float from, float to, float maxDelta);
float deltaAngle(float from, float to);
float lerp(float a, float b, float t);  // t clamped to [0, 1]
vec3 lerp(vec3 a, vec3 b, float t);     // t clamped to [0, 1]
float clamp(float v, float lo, float hi);
int clamp(int v, int lo, int hi);
float clamp01(float v);
float distance(vec3 a, vec3 b);
float magnitude(vec3 v);
vec3 normalized(vec3 v);  // zero stays zero
inline bool finite(vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool finite(quat q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace engine

namespace engine {

struct Ray {
  vec3 origin{0};
  vec3 direction{0, 0, 1};  // unit length
  vec3 at(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
