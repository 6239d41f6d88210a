#pragma once
// The harvest loop of the grow games. A cutter is an object tagged "bluff" with a trigger
// collider, usually on the player, that turns about its own up axis around a pivot while its
// working flag is set; harvestables react to it in their own contact callbacks. A flying piece
// heads straight for the top of the player's carry stack and is credited to a pending counter
// on contact; the player turns every `ratio` pending pieces into one stack item.
#include <vector>

#include "platform/core/engine.h"

namespace grow {

inline constexpr const char* kCutterTag = "bluff";

inline bool isCutter(const engine::GameObject& other) { return other.compareTag(kCutterTag); }

// One frame of a working cutter: `degreesPerSecond` x frame time about its own up axis, around
// the pivot's position.
void spinCutter(engine::Transform& cutter, const engine::Transform& pivot, float degreesPerSecond);

// One frame of a flying piece: straight toward `target` by at most `speed` x frame time, landing
// on it when closer.
void flyToward(engine::Transform& piece, engine::vec3 target, float speed);

// Whether a contact credits a piece: a collector tagged "coin" always does; the player's object
// only while the piece may fly and when it is the stack's top (`lastDollar`).
bool credits(const engine::GameObject& other, bool canFly, const engine::GameObject* lastDollar);

// A carry stack shown as a row of items, the first `count` of them shown. Counts above the row
// keep it full: the count goes on and the top stays the row's last item.
struct PieceStack {
  int ratio = 2;  // pending pieces that make one item
  std::vector<engine::Ref<engine::GameObject>>* items = nullptr;

  // When `pending` is exactly the ratio: one item more, pending back to 0, the item shown and
  // made the stack's top. True when it converted.
  bool convert(int& pending, int& count, engine::Ref<engine::GameObject>& top) const;
  // One sale step: hides the top item, lowers `count`, and makes that emptied slot the top.
  // False (nothing changed) when the stack is empty.
  bool sellOne(int& count, engine::Ref<engine::GameObject>& top) const;
  // The item of slot `index` (from 0), bounded to the row; none for an empty row.
  engine::GameObject* slot(int index) const;
};

}  // namespace grow
