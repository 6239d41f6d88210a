/*
 * Turns a counter value or an index into which objects of a list are active; neither function
 * keeps state between calls.
 */
#include "runners/gates/common/gate_displays.h"

#include <cassert>

using namespace engine;

namespace gates {

void showStage(std::span<const Ref<GameObject>> items, std::span<const StageRow> rows, int value) {
  assert(items.size() <= kMaxStageItems);
  if (value < 0 || rows.empty()) return;
  size_t top = rows.size() - 1;
  // With five rows, value 9 reads row 4. Negatives have already returned, so the cast cannot wrap.
  StageRow row = rows[static_cast<size_t>(value) < top ? static_cast<size_t>(value) : top];
  for (size_t i = 0; i < items.size(); ++i) items[i]->setActive(((row >> i) & 1u) != 0);
}

GameObject* showOneOf(std::span<const Ref<GameObject>> items, int index, int fallback) {
  for (const auto& item : items) item->setActive(false);
  bool inside = index >= 0 && static_cast<size_t>(index) < items.size();
  int chosen = inside ? index : fallback;
  // The fallback can lie outside too, as with an empty list: then everything stays hidden and the
  // result is null.
  if (chosen < 0 || static_cast<size_t>(chosen) >= items.size()) return nullptr;
  const Ref<GameObject>& shown = items[static_cast<size_t>(chosen)];
  shown->setActive(true);
  return shown.get();
}

}  // namespace gates
