/*
 * Fills, places and empties the slots of a rider's cube column. The count stays with the caller:
 * stackCube() takes the count before the pickup and sets no heights, so layColumn() must follow
 * with the new one.
 */
#include "runners/gates/common/cube_stack.h"

using namespace engine;

namespace gates {

namespace {

// The lower bound is tested before the cast, which would turn a negative k into a huge index.
bool inColumn(CubeSlots slots, int k) { return k >= 1 && static_cast<size_t>(k) <= slots.size(); }

}  // namespace

void setHeight(Transform& t, float y) {
  vec3 p = t.position();
  p.y = y;
  t.setPosition(p);
}

std::string slotTag(int slot) { return "c" + str(slot); }

void layColumn(CubeSlots slots, int n, Transform& rider, const StackLayout& layout) {
  if (!inColumn(slots, n)) return;
  for (int k = 1; k <= n; ++k)
    if (GameObject* cube = slots[static_cast<size_t>(k - 1)]->get())
      setHeight(cube->transform(), layout.base + layout.step * static_cast<float>(n - k));
  // The rider is level with slot 1 plus the lift: base 0.5, step 1, lift 0.2 and three cubes give
  // 2.7.
  setHeight(rider, layout.base + layout.step * static_cast<float>(n - 1) + layout.lift);
}

GameObject* stackCube(CubeSlots slots, int count, const Template& prefab, GameObject& runner) {
  if (count < 0 || static_cast<size_t>(count) >= slots.size() || !prefab) return nullptr;
  GameObject& cube = instantiate(prefab, runner.transform().position(), &runner);
  cube.setTag(slotTag(count + 1));
  *slots[static_cast<size_t>(count)] = &cube;
  return &cube;
}

void dropSlot(CubeSlots slots, int k) {
  if (!inColumn(slots, k)) return;
  Ref<GameObject>& slot = *slots[static_cast<size_t>(k - 1)];
  if (GameObject* cube = slot.get()) destroy(*cube);
  slot.reset();
}

}  // namespace gates
