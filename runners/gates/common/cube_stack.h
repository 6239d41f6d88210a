#pragma once
// A column of cubes a runner rides on: slots 1 to K, slot 1 the first cube taken and on top,
// each new cube going in under the column. Slots are the runner's own fields; these rules
// take them as a row of pointers, slot 1 first.
#include <span>
#include <string>

#include "platform/core/engine.h"

namespace gates {

using CubeSlots = std::span<engine::Ref<engine::GameObject>* const>;

// With n cubes, the cube in slot k stands at base + step x (n - k) and the rider on top at
// base + step x (n - 1) + lift (world heights).
struct StackLayout {
  float base;
  float step;
  float lift;
};

// "c" and the slot number: the tag of a stack cube, which no track contact matches.
std::string slotTag(int slot);

// Moves the object to world height y, leaving x and z.
void setHeight(engine::Transform& t, float y);

// Sets the heights of the rider and of slots 1 to n for a column of n, leaving x and z;
// empty slots are passed over. Nothing for n outside 1 to K.
void layColumn(CubeSlots slots, int n, engine::Transform& rider, const StackLayout& layout);

// The pickup: with `count` cubes (0 to K - 1), instantiates `prefab` at the runner as its
// child into slot count + 1 and tags it. Null, with nothing made, for any other count, so a
// count driven below 0 or above K never indexes a slot.
engine::GameObject* stackCube(CubeSlots slots, int count, const engine::Template& prefab, engine::GameObject& runner);

// Destroys the cube in slot k (from 1); nothing for an empty slot or one outside the column.
void dropSlot(CubeSlots slots, int k);

}  // namespace gates
