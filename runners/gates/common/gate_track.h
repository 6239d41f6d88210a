#pragma once
// Scene pieces of gate-runner tracks: see-through value gates with a label facing the runner,
// a finish line, and the bursts the gates show.
#include <functional>
#include <span>
#include <string>

#include "common/scene_kit.h"

namespace gates {

// The track strip from `fromZ` to `toZ`, its surface at height `top`, with open land around it.
struct TrackGround {
  engine::GameObject& track;
  engine::GameObject& land;
};
TrackGround trackGround(engine::World& w, float fromZ, float toZ, float width, engine::Colour track,
                        engine::Colour land, float top = 0);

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

// How the cubes of a cube runner look: their edge, the height of their face text (of the
// cube's edge), the track cubes' colour, the column cubes' colour and the ink.
struct CubeLook {
  float size;
  float textSize;
  engine::Colour track;
  engine::Colour column;
  engine::Colour ink;
};

// A track cube: a trigger cube tagged `tag` standing on `at` (its centre), carrying the cube
// component C, whose `wordText` is the text on its front face.
template <class C>
C& trackCube(engine::World& w, std::string name, std::string tag, engine::vec3 at, const CubeLook& look,
             const engine::MaterialRef& m) {
  engine::GameObject& cube = kit::triggerBox(w, std::move(name)).tag(std::move(tag)).at(at).size(look.size).material(m);
  C& c = cube.add<C>();
  c.wordText = &faceText(w, cube, 1, look.textSize, look.ink);
  return c;
}

// The template of the rider's column cubes: a cube carrying the stack cube component C, with
// its `wordText` on the front face; `more` sets the component's further fields.
template <class C>
engine::Template columnCube(const CubeLook& look, std::function<void(C&)> more = {}) {
  return engine::Template{"stack cube", [look, more](engine::GameObject& root) {
                            root.scaled(look.size);
                            root.add<engine::MeshRenderer>(engine::Mesh::cube,
                                                           kit::material("stack cube", look.column));
                            C& c = root.add<C>();
                            c.wordText = &faceText(root.world(), root, 1, look.textSize, look.ink);
                            if (more) more(c);
                          }};
}

// A standing figure with its feet at `feet` under `parent`; its animator is on the figure
// itself, so the rider's standing and walking motions show.
engine::GameObject& puppetFigure(engine::World& w, engine::GameObject& parent, engine::vec3 feet, engine::Colour shirt);

// An effect template: one burst of particles that removes itself once they are gone.
engine::Template burstEffect(std::string name, engine::Colour colour, int count = 24);

}  // namespace gates
