/*
 * Builds the scene for checking named pictures: a floor, a coin and a price in the world, then a
 * canvas panel with the test tiles and a sheet of the known glyphs. The checker looks for the
 * floor and the coin in the strip below the panel, and for the tiles at the places and tints both
 * sides take from SpriteLayout.
 */
#include "platform/render/gl/sprite_scene.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/picture.h"
#include "platform/ui/ui.h"

namespace engine {

void buildSpriteSmoke(World& w) {
  using L = SpriteLayout;
  auto& camera = w.create("camera").at({0, 3, -7});
  camera.transform().lookAt({0, 2.2f, 0});
  camera.add<Camera>();
  w.create("sun").rotated({50, -30, 0}).add<Light>();

  auto floor = makeMaterial("floor", {1, 1, 1, 1}, "chequered");
  floor->tiling = {4, 4};
  w.create("floor").add<MeshRenderer>(Mesh::plane, floor);
  auto& coin = w.create("coin").at({-1, 0.8f, -1}).add<SpriteRenderer>("coin", Colour{1, 1, 1, 1});
  coin.billboard = true;
  auto& price = w.create("price").at({0.9f, 0.8f, -1}).add<TextMesh>();
  price.text = "42";
  price.size = 0.8f;
  price.icon = "diamond";

  auto& canvas = w.create("canvas");
  canvas.add<Canvas>();
  const vec2 centre = Canvas::kReferenceSize * 0.5f;
  // Turns a centre counted from the canvas's bottom left into an offset from its middle, so (540,
  // 960) becomes (0, 0).
  auto element = [&](GameObject& parent, std::string name, vec2 at, vec2 size) -> GameObject& {
    return createElement(parent, std::move(name), at - centre, size);
  };
  const vec2 backdropSize{Canvas::kReferenceSize.x, Canvas::kReferenceSize.y - L::kBackdropBottom};
  auto& backdrop = element(canvas, "backdrop", {centre.x, L::kBackdropBottom + backdropSize.y * 0.5f}, backdropSize);
  backdrop.add<Image>().colour = L::kBackdrop;

  struct Tile {
    const char* sprite;
    vec2 at;
    Colour colour;
  };
  // The cheese appears opaque and faint so that the checker can predict the faint one's average
  // colour from the opaque one and the backdrop.
  const Tile tiles[] = {{"cow", L::kCow, {1, 1, 1, 1}},
                        {"pig", L::kPig, {1, 1, 1, 1}},
                        {"cheese", L::kCheese, {1, 1, 1, 1}},
                        {L::kUnknownName, L::kUnknown, L::kUnknownTint},
                        {"cheese", L::kFaintCheese, {1, 1, 1, L::kFaintAlpha}}};
  for (const Tile& t : tiles) {
    auto& image = element(canvas, t.sprite, t.at, vec2(L::kTile)).add<Image>();
    image.sprite = t.sprite;
    image.colour = t.colour;
  }

  int i = 0;
  for (const NamedGlyph& g : namedGlyphs()) {
    // The remainder picks the column and the integer quotient the row. With 8 columns, i = 9 would
    // be centred two tiles from the left and one below the top row.
    const vec2 at{L::kSheetTile * (static_cast<float>(i % L::kSheetColumns) + 1),
                  L::kSheetTop - L::kSheetTile * static_cast<float>(i / L::kSheetColumns)};
    element(canvas, std::string(g.name), at, vec2(L::kSheetTile * 0.9f)).add<Image>().sprite = std::string(g.name);
    ++i;
  }
}

}  // namespace engine
