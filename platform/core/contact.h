#pragma once
#include "platform/core/math.h"

namespace engine {

class GameObject;

// A solid contact as seen by one side: `other` is the other collider's own object.
struct Collision {
  GameObject* other = nullptr;
  vec3 point{0};
  vec3 normal{0};            // points from the other side towards this side
  vec3 relativeVelocity{0};  // this side's velocity minus the other's
  GameObject& gameObject() const { return *other; }
};

// Pointer events of the user interface, in screen pixels (origin bottom left).
struct PointerEvent {
  vec2 position{0};
  vec2 delta{0};                  // movement since the previous event of this drag
  GameObject* dragged = nullptr;  // the object being dragged (for drop)
  GameObject* target = nullptr;   // the object under the pointer
  int pointerId = 0;
};

}  // namespace engine
