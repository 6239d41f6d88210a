/*
 * Builds each value gate as a tagged zone with a pane and a text, and sets gates out in rows along
 * z.
 */
#include "runners/gates/common/gate_track.h"

using namespace engine;

namespace gates {

namespace {

constexpr float kGateAlpha = 0.55f;
constexpr float kLabelSize = 0.7f;

}  // namespace

float laneRows(World& w, std::span<const LaneRow> rows, float firstZ, float gap, float laneX, vec3 gateSize) {
  float z = firstZ;
  for (const LaneRow& row : rows) {
    for (auto [kind, x] : {std::pair{row.left, -laneX}, std::pair{row.right, laneX}})
      if (kind) valueGate(w, kind->tag, {x, 0, z}, gateSize, kind->colour, kind->label);
    z += gap;
  }
  // The loop ends one gap past the last row: three rows from 10 with gap 5 leave z at 25, so 20 is
  // returned. Without rows the result is firstZ - gap.
  return z - gap;
}

GameObject& valueGate(World& w, std::string tag, vec3 position, vec3 size, Colour colour, std::string label) {
  GameObject& gate = kit::zone(w, tag + " gate").tag(tag).at(position).size(size).centre({0, size.y / 2, 0});
  Colour seeThrough = colour;
  seeThrough.a = kGateAlpha;
  kit::shape(gate, "pane").at({0, size.y / 2, 0}).size(size).material(kit::material(tag, seeThrough));
  // Just off the pane's near face, so that text and pane do not share a plane.
  GameObject& text = w.create("label", &gate).atLocal(vec3(0, size.y * 0.6f, -size.z / 2 - 0.02f));
  auto& mesh = text.add<TextMesh>();
  mesh.text = std::move(label);
  mesh.size = kLabelSize;
  return gate;
}

}  // namespace gates
