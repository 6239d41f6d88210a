#pragma once
// Value gates: trigger objects on a gate runner's track, told apart by their tag and, for
// component gates, by the value their gate component holds. Count gates are counted with
// kit::countBy (single steps, a refresh after each), which is what keeps a count
// display exact and lets its zero hook run at the step that reaches 0.
#include <optional>
#include <span>
#include <string_view>

#include "platform/core/engine.h"

namespace gates {

// A gate whose tag alone fixes a signed change of one runner counter.
struct CountGate {
  std::string_view tag;
  int delta;
};

// The change of the first row whose tag the touched object carries; none for any other object.
std::optional<int> countGateDelta(std::span<const CountGate> table, const engine::GameObject& touched);

// The gate component of a component gate carrying `tag`; null when the tag differs or the
// object has no such component, so a half-built gate is passed by rather than read.
template <class G>
G* componentGate(engine::GameObject& touched, std::string_view tag) {
  return touched.compareTag(tag) ? touched.get<G>() : nullptr;
}

}  // namespace gates
