#pragma once
// Scene pieces of gate-runner tracks: see-through value gates with a label facing the runner,
// rows of them across the lanes, and the word cubes of the cube runners.
#include <functional>
#include <span>
#include <string>

#include "common/scene_kit.h"
#include "runners/common/track_scene.h"

namespace gates {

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
  c.wordText = &runners::faceText(w, cube, 1, look.textSize, look.ink);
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
                            c.wordText = &runners::faceText(root.world(), root, 1, look.textSize, look.ink);
                            if (more) more(c);
                          }};
}

}  // namespace gates
