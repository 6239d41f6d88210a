#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace engine {

namespace {

// Remembers when each camera was last shown, so the active one is the latest.
class CameraRegistry : public Service {
 public:
  explicit CameraRegistry(World&) {}

  void shown(Camera& camera) {
    for (auto& e : entries_)
      if (e.camera.get() == &camera) {
        e.stamp = ++clock_;
        return;
      }
    entries_.push_back({Ref<Camera>(camera), ++clock_});
  }

  Camera* active() {
    std::erase_if(entries_, [](const Entry& e) { return !e.camera; });
    Camera* best = nullptr;
    uint64_t bestStamp = 0;
    for (auto& e : entries_) {
      Camera* c = e.camera.get();
      if (c->isActiveAndEnabled() && e.stamp >= bestStamp) {
        best = c;
        bestStamp = e.stamp;
      }
    }
    return best;
  }

 private:
  struct Entry {
    Ref<Camera> camera;
    uint64_t stamp;
  };
  std::vector<Entry> entries_;
  uint64_t clock_ = 0;
};

void noteShown(Camera& c) {
  if (!c.gameObject().inWorld()) return;
  c.world().service<CameraRegistry>().shown(c);
}

}  // namespace

Camera* Camera::main() {
  if (!World::hasCurrent()) return nullptr;
  auto* registry = World::current().findService<CameraRegistry>();
  return registry ? registry->active() : nullptr;
}

void Camera::attached() { noteShown(*this); }

void Camera::activeChanged() {
  if (isActiveAndEnabled()) noteShown(*this);
}

void Camera::enabledChanged() {
  if (isActiveAndEnabled()) noteShown(*this);
}

float Camera::aspect() const {
  vec2 size = gameObject().inWorld() ? world().screenSize() : vec2(1080, 1920);
  if (!(size.x > 0) || !(size.y > 0)) return 1080.0f / 1920.0f;
  return size.x / size.y;
}

mat4 Camera::viewMatrix() const {
  // The camera's own frame: x right, y up, z forward; its scale does not count.
  mat4 pose = glm::translate(mat4(1), transform().position()) * glm::mat4_cast(glm::normalize(transform().rotation()));
  return glm::inverse(pose);
}

namespace {
struct Clip {
  float nearClip, farClip;
};
Clip sane(float nearClip, float farClip) {
  float n = std::isfinite(nearClip) && nearClip > 1e-4f ? nearClip : 1e-4f;
  float f = std::isfinite(farClip) && farClip > n * 1.0001f ? farClip : n * 1.0001f + 1e-3f;
  return {n, f};
}
float saneFov(float fov) { return std::isfinite(fov) ? clamp(fov, 1.0f, 179.0f) : 60.0f; }
}  // namespace

mat4 Camera::projectionMatrix() const {
  Clip c = sane(nearClip, farClip);
  return glm::perspectiveLH_NO(glm::radians(saneFov(fieldOfView)), aspect(), c.nearClip, c.farClip);
}

vec3 Camera::worldToScreenPoint(vec3 p) const {
  vec4 eye = viewMatrix() * vec4(p, 1);
  vec4 clip = projectionMatrix() * eye;
  float w = clip.w;
  if (std::abs(w) < 1e-6f) w = w < 0 ? -1e-6f : 1e-6f;
  vec2 ndc = vec2(clip) / w;
  vec2 size = gameObject().inWorld() ? world().screenSize() : vec2(1080, 1920);
  return {(ndc.x * 0.5f + 0.5f) * size.x, (ndc.y * 0.5f + 0.5f) * size.y, eye.z};
}

vec3 Camera::screenToWorldPoint(vec3 s) const {
  vec2 size = gameObject().inWorld() ? world().screenSize() : vec2(1080, 1920);
  if (!(size.x > 0) || !(size.y > 0)) size = {1080, 1920};
  float halfHeight = std::tan(glm::radians(saneFov(fieldOfView)) * 0.5f);
  vec2 ndc{s.x / size.x * 2 - 1, s.y / size.y * 2 - 1};
  vec3 local{ndc.x * halfHeight * aspect() * s.z, ndc.y * halfHeight * s.z, s.z};
  return transform().position() + glm::normalize(transform().rotation()) * local;
}

Ray Camera::screenPointToRay(vec2 s) const {
  Clip c = sane(nearClip, farClip);
  vec3 nearPoint = screenToWorldPoint({s, c.nearClip});
  vec3 dir = normalized(nearPoint - transform().position());
  if (dir == vec3(0)) dir = transform().forward();
  return {nearPoint, dir};
}

}  // namespace engine
