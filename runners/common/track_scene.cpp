#include "runners/common/track_scene.h"

using namespace engine;

namespace runners {

kit::ZoneBuilder trackZone(World& w, const std::string& tag, vec3 at, vec3 size) {
  return kit::zone(w, tag).tag(tag).at(at).size(size).centre({0, size.y / 2, 0});
}

TextMesh& trackLabel(GameObject& parent, std::string text, vec3 at, float size) {
  auto& mesh = parent.world().create("label", &parent).atLocal(at).add<TextMesh>();
  mesh.text = std::move(text);
  mesh.size = size;
  return mesh;
}

Ref<Text> levelTextOn(GameObject& canvas) {
  return kit::text(canvas, "levelText").at({0, 810}).size({900, 140}).fontSize(96).get<Text>();
}

}  // namespace runners
