#pragma once
// Carry stacks and their transfer chains.
//
// A transfer chain is one of the walker's own operations that moves one unit and then calls
// itself again by name after a fixed interval; the first call whose condition fails ends it.
// It starts when the walker's contact with its zone begins. Every start is a chain of its
// own: entering again while one runs adds a second, and both move a unit per interval.
//
// A carry stack comes in two forms. The counter form is a game counter shown by a count
// display (kit::CountDisplay). The item form keeps one object per carried unit, stacked
// at a point on the walker (ItemStack).
#include <type_traits>
#include <vector>

#include "platform/core/engine.h"

namespace idle {

template <class T>
struct TransferChain {
  void (T::*link)() = nullptr;  // the operation, scheduled by its own name
  float interval = 0;
  bool cancelOnLeave = false;  // leaving the zone ends the chain, or it runs on

  // The body of `link`: when `condition` holds, `move` runs and the next link is due after
  // `interval`. Returns whether a unit moved.
  template <class Move>
  bool step(T& owner, bool condition, Move&& move) const {
    static_assert(std::is_base_of_v<engine::Behaviour, T>);
    if (!condition) return false;
    move();
    owner.invoke(link, interval);
    return true;
  }
  // The contact with the zone began: the first link runs at once when `startCondition` holds.
  void enter(T& owner, bool startCondition) const {
    if (startCondition) (owner.*link)();
  }
  // The contact with the zone ended.
  void leave(T& owner) const {
    if (cancelOnLeave) owner.cancelInvoke(link);
  }
};

// The item form: each unit taken is a new object at the stack point, a child of the carrier,
// appended to the list of its kind; giving takes the newest object of a kind (last in, first
// out). The stack point rises by `step` per item taken and sinks by it per item given; a
// step of 0 keeps it where it is.
struct ItemStack {
  float step = 0;

  // Instantiates `item` at the point's position and rotation under `carrier`.
  engine::GameObject& take(std::vector<engine::Ref<engine::GameObject>>& kind, const engine::Template& item,
                           engine::GameObject& carrier, engine::Transform& point) const;
  // Hides, destroys and drops the newest item of `kind`; false (nothing changed) when empty.
  bool give(std::vector<engine::Ref<engine::GameObject>>& kind, engine::Transform& point) const;
};

}  // namespace idle
