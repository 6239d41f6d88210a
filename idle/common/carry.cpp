/*
 * Keeps each list and the stack point in step: a unit is placed first and the point raised after,
 * ready for the next.
 */
#include "idle/common/carry.h"

using namespace engine;

namespace idle {

GameObject& ItemStack::take(std::vector<Ref<GameObject>>& kind, const Template& item, GameObject& carrier,
                            Transform& point) const {
  GameObject& unit = instantiate(item, point.position(), point.rotation(), &carrier);
  kind.emplace_back(unit);
  point.translate({0, step, 0}, Space::world);
  return unit;
}

bool ItemStack::give(std::vector<Ref<GameObject>>& kind, Transform& point) const {
  if (kind.empty()) return false;
  Ref<GameObject> newest = kind.back();
  kind.pop_back();
  // An entry whose object is already gone is still dropped, and the point sinks for it too.
  if (GameObject* unit = newest.get()) {
    unit->setActive(false);
    destroy(*unit);
  }
  point.translate({0, -step, 0}, Space::world);
  return true;
}

}  // namespace idle
