#pragma once
// Scene pieces of gate-runner tracks: see-through value gates with a label facing the runner,
// a finish line, and the bursts the gates show.
#include <span>
#include <string>

#include "common/scene_kit.h"

namespace gates {

// The track strip from `fromZ` to `toZ`, with open land around it.
void trackGround(engine::World& w, float fromZ, float toZ, float width, engine::Colour track, engine::Colour land);

// How a kind of value gate looks.
struct GateKind {
  const char* tag;
  engine::Colour colour;
  const char* label;
};
// One row across a two-lane track: a gate or none in each lane.
struct LaneRow {
  const GateKind* left;
  const GateKind* right;
};
// The rows from `firstZ` on, `gap` apart, with the lanes at x = -laneX and laneX. Returns the
// depth of the last row.
float laneRows(engine::World& w, std::span<const LaneRow> rows, float firstZ, float gap, float laneX,
               engine::vec3 gateSize);

// A tagged trigger panel of `size` standing on the track at `position` (the bottom centre),
// drawn see-through, with `label` on the side the runner comes from.
engine::GameObject& valueGate(engine::World& w, std::string tag, engine::vec3 position, engine::vec3 size,
                              engine::Colour colour, std::string label);

// A chequered finish line across the track at depth z, its trigger tagged `tag`.
engine::GameObject& finishLine(engine::World& w, std::string tag, float z, float width, float height = 3);

// An effect template: one burst of particles that removes itself once they are gone.
engine::Template burstEffect(std::string name, engine::Colour colour, int count = 24);

}  // namespace gates
