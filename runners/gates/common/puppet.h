#pragma once
// The character a runner carries, standing or walking by the animation controller it is given.
#include "platform/core/engine.h"

namespace gates {

// The first animator on the puppet or under it takes the controller; nothing without one.
inline void animatePuppet(const engine::Ref<engine::GameObject>& puppet, const engine::Controller& controller) {
  if (!puppet) return;
  if (auto* animator = puppet->getInChildren<engine::Animator>(true)) animator->setController(controller);
}

}  // namespace gates
