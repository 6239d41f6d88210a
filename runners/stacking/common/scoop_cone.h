#pragma once
// The ice cream cone that the ice runners fill: the first scoop sits alone on the cone; with
// the second, two sit side by side in its place (the first one's flavour and the new one's),
// and ten more pile up on them.
#include <array>
#include <functional>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/material.h"

namespace runners {

// The pair, then the pile.
using ScoopSlots = std::array<engine::Ref<engine::GameObject>, 12>;

struct ScoopCone {
  engine::Ref<engine::GameObject> first;
  ScoopSlots slots;
};

// Shows scoop number `n` (from 1) in `flavour`; any other number shows nothing.
void showScoop(const engine::Ref<engine::GameObject>& first, const ScoopSlots& slots, int n,
               const engine::MaterialRef& flavour);

// The cone under `parent`, its tip at `at`, with every scoop hidden; `slotName(i)` names slot
// i from 0.
ScoopCone buildCone(engine::GameObject& parent, engine::vec3 at, const std::string& firstName,
                    const std::function<std::string(int)>& slotName);

}  // namespace runners
