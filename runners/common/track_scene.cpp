/*
 * Builds the visible and touchable pieces of a runner's track: ground, finish line, labelled
 * blocks, figures, zones and labels. Trigger zones get a centre raised by half their height, so
 * callers give positions on the ground and not in the middle of a box. Text and figures are placed
 * in their parent's local space and move with it.
 */
#include "runners/common/track_scene.h"

#include <algorithm>

using namespace engine;

namespace runners {

namespace {

constexpr float kFinishSquare = 0.5f;

}  // namespace

// From z -10 to 50 the strip is 60 long and centred at z 20. The land has the same centre and 40
// more length, so it runs 20 past each end.
TrackGround trackGround(World& w, float fromZ, float toZ, float width, Colour track, Colour land, float top) {
  float length = toZ - fromZ;
  vec3 centre{0, top, (fromZ + toZ) / 2};
  GameObject& strip = kit::ground(w, "track").at(centre).size({width, length}).material(kit::material("track", track));
  // Just below the track, so the two never fight over the same pixels.
  GameObject& around = kit::ground(w, "land")
                           .at(centre - vec3(0, 0.05f, 0))
                           .size({60, length + 40})
                           .material(kit::material("land", land));
  return {strip, around};
}

// The trigger stands on `top` and is 0.5 deep, while the two rows of squares around `z` are 1 deep
// together.
GameObject& finishLine(World& w, std::string tag, float z, float width, float height, float top) {
  GameObject& line = kit::zone(w, "finish line")
                         .tag(std::move(tag))
                         .at({0, top, z})
                         .size({width, height, 0.5f})
                         .centre({0, height / 2, 0});
  MaterialRef light = kit::material("finish light", kit::colours::finish);
  MaterialRef dark = kit::material("finish dark", kit::colours::dark);
  // The division rounds down, so a width should be a multiple of 0.5: 3.2 gives six squares and
  // leaves 0.2 bare at the +x end.
  int squares = static_cast<int>(width / kFinishSquare);
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < squares; ++i) {
      // For width 3 the centres run from -1.25 to 1.25. Row 0 lies at z -0.25 and row 1 at 0.25,
      // and the parity of `i + row` makes the chequer.
      float x = -width / 2 + kFinishSquare * (static_cast<float>(i) + 0.5f);
      kit::shape(line, "square")
          .at({x, 0.01f, kFinishSquare * (static_cast<float>(row) - 0.5f)})
          .size({kFinishSquare, 0.02f, kFinishSquare})
          .material((i + row) % 2 ? dark : light);
    }
  return line;
}

// `tag` also names the object and its material. The letters take 60% of the smaller of height and
// width, so a block 2 wide and 1 high gets size 0.6.
GameObject& labelledBlock(World& w, std::string tag, vec3 position, vec3 size, Colour colour, std::string label) {
  vec3 middle{0, size.y / 2, 0};
  GameObject& block = kit::zone(w, tag).tag(tag).at(position).size(size).centre(middle);
  kit::shape(block, "block").at(middle).size(size).material(kit::material(tag, colour));
  TextMesh& text = faceText(w, block, size.z, std::min(size.y, size.x) * 0.6f, kit::colours::white);
  text.text = std::move(label);
  // The block's origin is at its bottom, but `faceText` places the text around the origin. Adding
  // `middle` lifts it to the face's centre and keeps its depth: for height 1 and depth 0.4 it ends
  // at (0, 0.5, -0.22).
  text.transform().setLocalPosition(middle + text.transform().localPosition());
  return block;
}

// The text goes on the -z face, the one a runner moving towards +z sees first.
TextMesh& faceText(World& w, GameObject& cube, float depth, float size, Colour colour) {
  // Just off the face, so the letters never sink into it.
  GameObject& text = w.create("text", &cube).atLocal(vec3(0, 0, -depth / 2 - 0.02f));
  auto& mesh = text.add<TextMesh>();
  mesh.size = size;
  mesh.colour = colour;
  return mesh;
}

// `feet` is local to `parent`, and the parts stack up from there: the head, 0.34 across and
// centred at 1.2, ends at 1.37.
GameObject& puppetFigure(World& w, GameObject& parent, vec3 feet, Colour shirt) {
  GameObject& figure = w.create("puppet", &parent).atLocal(feet);
  figure.add<Animator>();
  MaterialRef body = kit::material("shirt", shirt);
  MaterialRef skin = kit::material("skin", {0.98f, 0.8f, 0.65f, 1});
  MaterialRef legs = kit::material("trousers", {0.2f, 0.25f, 0.45f, 1});
  kit::shape(figure, "legs").mesh(Mesh::capsule).at({0, 0.3f, 0}).size({0.34f, 0.3f, 0.26f}).material(legs);
  kit::shape(figure, "body").mesh(Mesh::capsule).at({0, 0.75f, 0}).size({0.42f, 0.3f, 0.3f}).material(body);
  kit::shape(figure, "head").mesh(Mesh::sphere).at({0, 1.2f, 0}).size(0.34f).material(skin);
  return figure;
}

Template burstEffect(std::string name, Colour colour, int count) {
  // Colour and count are captured by value, since the template may build its root after this call
  // has returned.
  return Template{name, [colour, count](GameObject& root) { kit::burst(root, colour, count); }};
}

// Returns the builder, so a caller can go on chaining settings.
kit::ZoneBuilder trackZone(World& w, const std::string& tag, vec3 at, vec3 size) {
  return kit::zone(w, tag).tag(tag).at(at).size(size).centre({0, size.y / 2, 0});
}

TextMesh& trackLabel(GameObject& parent, std::string text, vec3 at, float size) {
  auto& mesh = parent.world().create("label", &parent).atLocal(at).add<TextMesh>();
  mesh.text = std::move(text);
  mesh.size = size;
  return mesh;
}

// No value is set here; the caller fills the text through the returned reference.
Ref<Text> levelTextOn(GameObject& canvas) {
  return kit::text(canvas, "levelText").at({0, 810}).size({900, 140}).fontSize(96).get<Text>();
}

}  // namespace runners
