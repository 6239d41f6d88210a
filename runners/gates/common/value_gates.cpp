#include "runners/gates/common/value_gates.h"

using namespace engine;

namespace gates {

std::optional<int> countGateDelta(std::span<const CountGate> table, const GameObject& touched) {
  for (const CountGate& gate : table)
    if (touched.compareTag(gate.tag)) return gate.delta;
  return std::nullopt;
}

void spawnEffect(const Template& effect, vec3 position) {
  if (!effect) return;
  // Placed while it is built, so the effect wakes (and starts emitting) where it belongs.
  Template placed{effect.name, [&effect, position](GameObject& root) {
                    effect.build(root);
                    root.transform().setPosition(position);
                  }};
  instantiate(placed);
}

}  // namespace gates
