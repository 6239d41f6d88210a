/*
 * Picks the active camera of a world and answers its projection queries. Attaching, activating or
 * enabling a camera stamps it from a rising counter in a per-world service, and main() returns the
 * usable camera with the highest stamp. Each matrix or point conversion builds a fresh Projection,
 * so it follows the current transform, lens and screen.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cstdint>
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
    // A camera shown again gets a new stamp on its old entry, so it is listed once.
    for (auto& e : entries_)
      if (e.camera.get() == &camera) {
        e.stamp = ++clock_;
        return;
      }
    entries_.push_back({Ref<Camera>(camera), ++clock_});
  }

  Camera* active() {
    // Entries whose camera is gone are dropped first, so the loop below can use the pointer
    // unchecked.
    std::erase_if(entries_, [](const Entry& e) { return !e.camera; });
    Camera* best = nullptr;
    uint64_t bestStamp = 0;
    for (auto& e : entries_) {
      Camera* c = e.camera.get();
      // Disabled cameras keep their entry but are passed over: with stamps 3 and 5 and the latter
      // disabled, 3 wins.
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

// Stamps a camera even while it is disabled; active() checks that on each query.
void Camera::attached() { noteShown(*this); }

void Camera::activeChanged() {
  if (isActiveAndEnabled()) noteShown(*this);
}

void Camera::enabledChanged() {
  if (isActiveAndEnabled()) noteShown(*this);
}

Projection Camera::projection() const {
  Projection p;
  p.position = transform().position();
  p.rotation = transform().rotation();
  p.fieldOfView = fieldOfView;
  p.nearClip = nearClip;
  p.farClip = farClip;
  // Outside a world there is no screen to ask, so a fixed portrait size stands in.
  p.screen = gameObject().inWorld() ? world().screenSize() : vec2(1080, 1920);
  return p;
}

float Camera::aspect() const { return projection().aspect(); }
mat4 Camera::viewMatrix() const { return projection().viewMatrix(); }
mat4 Camera::projectionMatrix() const { return projection().projectionMatrix(); }
vec3 Camera::worldToScreenPoint(vec3 p) const { return projection().worldToScreenPoint(p); }
vec3 Camera::screenToWorldPoint(vec3 s) const { return projection().screenToWorldPoint(s); }
Ray Camera::screenPointToRay(vec2 s) const { return projection().screenPointToRay(s); }

}  // namespace engine
