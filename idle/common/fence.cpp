/*
 * Builds the four edges of a fenced area and pushes a walker back from them, both from one table.
 * buildFences() gives each zone its row's tag, side() finds the row again by that tag, and push()
 * moves the walker along the row's vector, which points into the area.
 */
#include "idle/common/fence.h"

#include <string>

#include "common/scene_kit.h"

using namespace engine;

namespace idle {

namespace {
struct FenceRow {
  const char* tag;
  FenceSide side;
  vec3 away;
};
constexpr float kFenceDepth = 1;
constexpr float kWallThickness = 1;
constexpr float kWallHeight = 1.2f;
constexpr float kWallY = 0.3f;  // of the walls' centres

constexpr FenceRow kFences[] = {
    {"fenceLeft", FenceSide::left, {1, 0, 0}},
    {"fenceRight", FenceSide::right, {-1, 0, 0}},
    {"fenceUp", FenceSide::up, {0, 0, -1}},
    {"fenceDown", FenceSide::down, {0, 0, 1}},
};
}  // namespace

std::optional<FenceSide> FencePushBack::side(const GameObject& other, When phase) const {
  // Only contacts of the configured phase push; others give no side, so apply() returns false.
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

void buildFences(World& w, const FencedArea& area, const MaterialRef& wall) {
  for (const FenceRow& row : kFences) {
    vec3 outward = -row.away;
    // For the left fence, outward is (-1, 0, 0), across (1, 0, 0) and along (0, 0, 1): the zone
    // runs the area's length and sits halfWidth from the centre.
    vec3 across = glm::abs(outward);
    vec3 along = vec3(1, 0, 1) - across;
    float halfSpan = across.x > 0 ? area.halfLength : area.halfWidth;   // half the edge's length
    float halfDepth = across.x > 0 ? area.halfWidth : area.halfLength;  // the edge's distance from the centre
    vec3 fenceSize = across * kFenceDepth + along * (2 * halfSpan) + vec3(0, area.fenceHeight, 0);
    vec3 centre{area.centre.x, 0, area.centre.z};
    kit::zone(w, row.tag).tag(row.tag).at(centre + outward * halfDepth).size(fenceSize);
    // Reaches 2 past the edge at both ends, beyond the neighbouring wall's outer face at 1.5, so
    // the corners close.
    float wallSpan = 2 * (halfSpan + kFenceDepth + kWallThickness);
    vec3 wallSize = across * kWallThickness + along * wallSpan + vec3(0, kWallHeight, 0);
    // The wall's inner face meets the zone's outer face, so a walker coming from inside touches
    // the zone first.
    vec3 wallAt = centre + outward * (halfDepth + kFenceDepth / 2 + kWallThickness / 2) + vec3(0, kWallY, 0);
    kit::box(w, std::string("wall ") + row.tag).at(wallAt).size(wallSize).material(wall);
  }
}

}  // namespace idle
