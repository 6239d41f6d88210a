/*
 * Finds a touched object's counter change by trying the table's rows in order, so with equal tags
 * the earlier row wins.
 */
#include "runners/gates/common/value_gates.h"

using namespace engine;

namespace gates {

std::optional<int> countGateDelta(std::span<const CountGate> table, const GameObject& touched) {
  for (const CountGate& gate : table)
    if (touched.compareTag(gate.tag)) return gate.delta;
  return std::nullopt;
}

}  // namespace gates
