/*
 * Moves cutters and pieces by one frame's share of time and keeps a carry stack's count in step
 * with the items shown. PieceStack stores no count itself; callers pass in their own by reference.
 */
#include "idle/grow/common/harvest.h"

#include <algorithm>

using namespace engine;

namespace grow {

void spinCutter(Transform& cutter, const Transform& pivot, float degreesPerSecond) {
  cutter.rotateAround(pivot.position(), cutter.up(), degreesPerSecond * Time::deltaTime());
}

void flyToward(Transform& piece, vec3 target, float speed) {
  piece.setPosition(moveTowards(piece.position(), target, speed * Time::deltaTime()));
}

bool credits(const GameObject& other, bool canFly, const GameObject* lastDollar) {
  if (other.compareTag("coin")) return true;
  return other.compareTag("Player") && canFly && &other == lastDollar;
}

GameObject* PieceStack::slot(int index) const {
  if (!items || items->empty() || index < 0) return nullptr;
  // Indexes past the row fall back to its last item: with 36 items, index 40 gives slot 35.
  return (*items)[static_cast<size_t>(std::min(index, static_cast<int>(items->size()) - 1))].get();
}

bool PieceStack::convert(int& pending, int& count, Ref<GameObject>& top) const {
  // The test is for equality, so callers add one pending piece at a time and call this after each.
  if (pending != ratio) return false;
  ++count;
  pending = 0;
  if (GameObject* item = slot(count - 1)) {
    item->setActive(true);
    top = item;
  }
  return true;
}

// Past the row the shown items stay up until the count is back within it.
bool PieceStack::sellOne(int& count, Ref<GameObject>& top) const {
  if (count < 1) return false;
  GameObject* item = slot(count - 1);
  bool inRow = items && count - 1 < static_cast<int>(items->size());
  if (item && inRow) item->setActive(false);
  --count;
  if (item) top = item;
  return true;
}

}  // namespace grow
