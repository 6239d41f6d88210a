#include "idle/common/fence.h"

using namespace engine;

namespace idle {

namespace {
struct FenceRow {
  const char* tag;
  FenceSide side;
  vec3 away;
};
constexpr FenceRow kFences[] = {
    {"fenceLeft", FenceSide::left, {1, 0, 0}},
    {"fenceRight", FenceSide::right, {-1, 0, 0}},
    {"fenceUp", FenceSide::up, {0, 0, -1}},
    {"fenceDown", FenceSide::down, {0, 0, 1}},
};
}  // namespace

std::optional<FenceSide> FencePushBack::side(const GameObject& other, When phase) const {
  if (phase != when) return std::nullopt;
  for (const FenceRow& row : kFences)
    if (other.compareTag(row.tag)) return row.side;
  return std::nullopt;
}

void FencePushBack::push(Transform& walker, FenceSide side) const {
  for (const FenceRow& row : kFences)
    if (row.side == side) walker.translate(row.away * step, Space::world);
}

bool FencePushBack::apply(Transform& walker, const GameObject& other, When phase) const {
  auto s = side(other, phase);
  if (s) push(walker, *s);
  return s.has_value();
}

}  // namespace idle
