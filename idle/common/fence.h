#pragma once
// Fence push-back: the sides of an idle play area are triggers tagged "fenceLeft",
// "fenceRight", "fenceUp" and "fenceDown"; a walker in one is moved back into the area by a
// fixed step. A walker in a corner touches two fences and is moved by both.
#include <optional>

#include "platform/core/engine.h"
#include "platform/render/material.h"

namespace idle {

enum class FenceSide { left, right, up, down };

struct FencePushBack {
  // Whether the step is applied at every physics step of a persisting contact, or once when
  // the contact begins.
  enum class When { contactPersists, contactBegins };

  float step = 0.07f;
  When when = When::contactPersists;

  // The side `other` fences when it is a fence and `phase` is the contact phase this walker
  // is pushed in; none otherwise.
  std::optional<FenceSide> side(const engine::GameObject& other, When phase) const;
  // One push away from that side: left +x, right -x, up -z, down +z; y unchanged.
  void push(engine::Transform& walker, FenceSide side) const;
  // Both at once, for walkers without push operations of their own. True when it pushed.
  bool apply(engine::Transform& walker, const engine::GameObject& other, When phase) const;
};

// The sides of a rectangular play area, x within +-halfWidth and z within +-halfLength of its
// centre: on each edge an undrawn fence trigger one unit deep, centred on the edge and tagged
// for its side, and right behind it a low solid wall, since most walkers outrun the fence push.
struct FencedArea {
  float halfWidth = 0;
  float halfLength = 0;
  float fenceHeight = 3;
  engine::vec3 centre{0};  // y is not used
};
// Fence and wall of the left, right, up and down sides in turn; the walls are named "wall "
// and the fence's tag.
void buildFences(engine::World& w, const FencedArea& area, const engine::MaterialRef& wall);

}  // namespace idle
