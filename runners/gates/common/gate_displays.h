#pragma once
// The two displays of gate runners beside the count display: the stage display (each
// counter value shows a fixed row of objects) and the one-of display (exactly one object
// shows). Both set every object at each refresh, so neither needs single steps.
#include <cstdint>
#include <initializer_list>
#include <span>

#include "platform/core/engine.h"

namespace gates {

// The items one stage shows: bit i stands for item i of the display.
using StageRow = uint32_t;
inline constexpr int kMaxStageItems = 32;

constexpr StageRow stageRow(std::initializer_list<int> items) {
  StageRow row = 0;
  for (int i : items) row |= StageRow{1} << i;
  return row;
}
// Items `first` to `last`, both included.
constexpr StageRow stageRange(int first, int last) {
  StageRow row = 0;
  for (int i = first; i <= last; ++i) row |= StageRow{1} << i;
  return row;
}

// `rows[v]` is the row of value v, from 0 up to the top value T = rows.size() - 1. A value
// from 0 to T shows the items of its row and hides all others; a value above T shows the
// row of T; a value below 0 changes nothing.
void showStage(std::span<const engine::Ref<engine::GameObject>> items, std::span<const StageRow> rows, int value);

// Hides every item, then shows item `index` (from 0), or item `fallback` for an index
// outside the items. Returns the item shown.
engine::GameObject* showOneOf(std::span<const engine::Ref<engine::GameObject>> items, int index, int fallback);

}  // namespace gates
