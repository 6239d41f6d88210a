#pragma once
// A stacking runner's track as data: what stands where (a kind of the game's own, in one of the
// three lanes at a depth), where the finish is, and the colour of the land around the track.
#include <vector>

#include "platform/core/engine.h"
#include "runners/common/track_scene.h"

namespace runners {

inline constexpr float kLeftLane = -1.1f;
inline constexpr float kRightLane = 1.1f;

template <class Kind>
struct LaneItem {
  Kind kind;
  float x, z;
};

template <class Kind>
struct LaneTrack {
  std::vector<LaneItem<Kind>> items;
  float finishZ;
  engine::Colour land;
};

// The track from `behind` before the start to `past` beyond the finish, each item as `build`
// makes it, and the finish line tagged "finish".
template <class Kind, class Build>
void layLaneTrack(engine::World& w, const LaneTrack<Kind>& track, float behind, float past, float width, Build build) {
  trackGround(w, -behind, track.finishZ + past, width, kit::colours::track, track.land);
  for (const LaneItem<Kind>& item : track.items) build(item);
  finishLine(w, "finish", track.finishZ, width);
}

}  // namespace runners
