#include "runners/gates/common/gate_track.h"

using namespace engine;

namespace gates {

namespace {

constexpr float kGateAlpha = 0.55f;
constexpr float kLabelSize = 0.7f;
constexpr float kFinishSquare = 0.5f;

}  // namespace

void trackGround(World& w, float fromZ, float toZ, float width, Colour track, Colour land) {
  float length = toZ - fromZ;
  vec3 centre{0, 0, (fromZ + toZ) / 2};
  kit::ground(w, "track", centre, {width, length}, kit::material("track", track));
  // Just below the track, so the two never fight over the same pixels.
  kit::ground(w, "land", centre - vec3(0, 0.05f, 0), {60, length + 40}, kit::material("land", land));
}

float laneRows(World& w, std::span<const LaneRow> rows, float firstZ, float gap, float laneX, vec3 gateSize) {
  float z = firstZ;
  for (const LaneRow& row : rows) {
    for (auto [kind, x] : {std::pair{row.left, -laneX}, std::pair{row.right, laneX}})
      if (kind) valueGate(w, kind->tag, {x, 0, z}, gateSize, kind->colour, kind->label);
    z += gap;
  }
  return z - gap;
}

GameObject& valueGate(World& w, std::string tag, vec3 position, vec3 size, Colour colour, std::string label) {
  GameObject& gate = w.create(tag + " gate").setTag(tag).at(position);
  gate.add<BoxCollider>(size, vec3(0, size.y / 2, 0)).isTrigger = true;
  Colour seeThrough = colour;
  seeThrough.a = kGateAlpha;
  kit::shape(w, "pane", Mesh::cube, vec3(0, size.y / 2, 0), size, kit::material(tag, seeThrough), &gate);
  GameObject& text = w.create("label", &gate).atLocal(vec3(0, size.y * 0.6f, -size.z / 2 - 0.02f));
  auto& mesh = text.add<TextMesh>();
  mesh.text = std::move(label);
  mesh.size = kLabelSize;
  return gate;
}

GameObject& finishLine(World& w, std::string tag, float z, float width, float height) {
  GameObject& line = w.create("finish line").setTag(std::move(tag)).at(vec3(0, 0, z));
  line.add<BoxCollider>(vec3(width, height, 0.5f), vec3(0, height / 2, 0)).isTrigger = true;
  MaterialRef light = kit::material("finish light", kit::colours::finish);
  MaterialRef dark = kit::material("finish dark", kit::colours::dark);
  int squares = static_cast<int>(width / kFinishSquare);
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < squares; ++i) {
      float x = -width / 2 + kFinishSquare * (static_cast<float>(i) + 0.5f);
      kit::shape(w, "square", Mesh::cube, vec3(x, 0.01f, kFinishSquare * (static_cast<float>(row) - 0.5f)),
                 vec3(kFinishSquare, 0.02f, kFinishSquare), (i + row) % 2 ? dark : light, &line);
    }
  return line;
}

Template burstEffect(std::string name, Colour colour, int count) {
  return Template{name, [colour, count](GameObject& root) { kit::burst(root, colour, count); }};
}

}  // namespace gates
