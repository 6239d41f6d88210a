#pragma once
// Scene pieces of gate-runner tracks: see-through value gates with a label facing the runner,
// a finish line, and the bursts the gates show.
#include <span>
#include <string>

#include "common/scene_kit.h"

namespace gates {

// The track strip from `fromZ` to `toZ`, its surface at height `top`, with open land around it.
void trackGround(engine::World& w, float fromZ, float toZ, float width, engine::Colour track, engine::Colour land,
                 float top = 0);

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

// A chequered finish line across the track at depth z, on a surface at height `top`, its
// trigger tagged `tag`.
engine::GameObject& finishLine(engine::World& w, std::string tag, float z, float width, float height = 3,
                               float top = 0);

// A solid-looking block of `size` standing at `position` (its bottom centre), a trigger tagged
// `tag`, with `label` on the face the runner comes to: obstacles.
engine::GameObject& labelledBlock(engine::World& w, std::string tag, engine::vec3 position, engine::vec3 size,
                                  engine::Colour colour, std::string label);

// A 3D text on the face of a cube that the runner's camera sees (-z), `size` units high, for
// the cube's whole `depth`.
engine::TextMesh& faceText(engine::World& w, engine::GameObject& cube, float depth, float size, engine::Colour colour);

// A standing figure with its feet at `feet` under `parent`; its animator is on the figure
// itself, so the rider's standing and walking motions show.
engine::GameObject& puppetFigure(engine::World& w, engine::GameObject& parent, engine::vec3 feet, engine::Colour shirt);

// An effect template: one burst of particles that removes itself once they are gone.
engine::Template burstEffect(std::string name, engine::Colour colour, int count = 24);

}  // namespace gates
