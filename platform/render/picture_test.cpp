#include "platform/render/picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/material.h"
#include "platform/render/mesh_batch.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/picture_pixels.h"
#include "platform/render/primitive_mesh.h"
#include "platform/testing/test_world.h"
#include "platform/ui/ui.h"

using namespace engine;

namespace {

using Kind = Picture::Kind;

std::vector<uint8_t> rgbaAt(const Pixels& p, int x, int y) { return {p.at(x, y), p.at(x, y) + 4}; }

// Every picture name an object of the world carries, hidden ones included.
void collectNames(World& w, std::set<std::string>& out) {
  for (auto& owned : w.objects()) {
    const GameObject& o = *owned;
    if (auto* image = o.get<Image>()) out.insert(image->sprite);
    if (auto* text = o.get<TextMesh>()) out.insert(text->icon);
    for (auto* sprite : o.getAll<SpriteRenderer>()) out.insert(sprite->sprite);
    for (auto* mesh : o.getAll<MeshRenderer>())
      for (const MaterialRef& m : mesh->sharedMaterials)
        if (m) out.insert(m->texture);
  }
  out.erase("");
}

}  // namespace

TEST(PictureNames, NamesMapToWhatTheyShow) {
  struct Case {
    const char* name;
    Kind kind;
    char32_t code;
  };
  const Case cases[] = {
      {"", Kind::plain, 0},
      {"circle", Kind::shape, 0},
      {"rounded", Kind::shape, 0},
      {"chequered", Kind::pattern, 0},
      {"cow", Kind::glyph, 0x1F404},
      {"pig", Kind::glyph, 0x1F437},
      {"dragon lore", Kind::glyph, 0x1F409},
      // Names match exactly; anything else is a tile with its first letter.
      {"Cow", Kind::letter, 'C'},
      {"sprMilk", Kind::letter, 'S'},
      {"  zebra", Kind::letter, 'Z'},
      {"9 lives", Kind::letter, '9'},
      {"\xC3\xA9toile", Kind::letter, 0xE9},
      {"\xFF\xFE", Kind::letter, '?'},
      {"\xE2\x82", Kind::letter, '?'},  // cut short
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture p = pictureFor(c.name);
    EXPECT_EQ(p.kind, c.kind);
    if (c.code) {
      EXPECT_EQ(p.code, c.code);
    }
  }
}

TEST(PictureNames, TheGamesThingsEachHaveAGlyphUnderOneName) {
  std::set<std::string_view> seen;
  for (const NamedGlyph& g : namedGlyphs()) {
    EXPECT_TRUE(seen.insert(g.name).second) << "\"" << g.name << "\" is in the table twice";
    EXPECT_EQ(pictureFor(g.name).code, g.code) << g.name;
    EXPECT_GE(g.code, 0x2000u) << g.name << " is not an emoji";
  }
  for (const char* thing : {"cow",     "pig",   "chicken", "hay",    "mill", "milk",     "meat",  "egg",
                            "cheese",  "flour", "bread",   "burger", "cake", "log",      "money", "coin",
                            "diamond", "key",   "health",  "charge", "case", "karambit", "glock", "green"})
    EXPECT_EQ(pictureFor(thing).kind, Kind::glyph) << thing;
}

// Every sprite, image, icon and texture name a registered scene uses shows a picture: a
// name that would fall back to a letter tile is a typo or a name missing from the table.
TEST(PictureNames, EveryNameARegisteredSceneUsesShowsAPicture) {
  std::map<std::string, std::string> lettered;  // name -> scene
  for (const std::string& scene : SceneRegistry::names()) {
    TestWorld t;
    ASSERT_TRUE(t.load(scene));
    std::set<std::string> names;
    collectNames(t.world(), names);
    // Pictures set as play begins count too.
    t.seconds(1);
    collectNames(t.world(), names);
    for (const std::string& n : names)
      if (pictureFor(n).kind == Kind::letter) lettered.emplace(n, scene);
  }
  for (const auto& [name, scene] : lettered)
    ADD_FAILURE() << "\"" << scene << "\" names the picture \"" << name
                  << "\", which has no glyph: add it to the table in platform/render/picture.cpp";
}

TEST(PicturePixels, ColourGlyphFitsItsCellInStraightAlpha) {
  // A 20 x 10 glyph: the left half opaque red, the right half red at half coverage
  // (premultiplied BGRA, as the font gives it).
  std::vector<uint8_t> bgra(20 * 10 * 4);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) {
      uint8_t* p = &bgra[static_cast<size_t>((y * 20 + x) * 4)];
      const uint8_t a = x < 10 ? 255 : 128;
      p[0] = 0, p[1] = 0, p[2] = a, p[3] = a;
    }
  const CellSize cell{40, 4};
  const Pixels out = fitColourGlyph({bgra.data(), 20, 10, 80}, cell);
  ASSERT_EQ(out.width, 40);
  ASSERT_EQ(out.height, 40);
  // Scaled to the 32-pixel inner width, so 16 rows tall, centred: rows 12 to 27.
  EXPECT_EQ(rgbaAt(out, 10, 20), (std::vector<uint8_t>{255, 0, 0, 255}));
  EXPECT_EQ(rgbaAt(out, 30, 20), (std::vector<uint8_t>{255, 0, 0, 128}));
  EXPECT_EQ(out.at(10, 11)[3], 0);
  EXPECT_EQ(out.at(10, 12)[3], 255);
  EXPECT_EQ(out.at(10, 27)[3], 255);
  EXPECT_EQ(out.at(10, 28)[3], 0);
  EXPECT_EQ(out.at(3, 20)[3], 0);  // the margin stays clear
  // Clear pixels next to the glyph carry its colour, so filtering fades the edge.
  EXPECT_EQ(rgbaAt(out, 10, 11), (std::vector<uint8_t>{255, 0, 0, 0}));
}

TEST(PicturePixels, LetterTileIsARoundedTileWithADarkLetter) {
  // A solid 10 x 14 letter.
  std::vector<uint8_t> ink(10 * 14, 255);
  const CellSize cell{64, 4};
  const Pixels tile = letterTile({ink.data(), 10, 14, 10}, cell);
  EXPECT_EQ(tile.at(4, 4)[3], 0) << "corners are rounded off";
  EXPECT_EQ(tile.at(0, 32)[3], 0) << "the margin is clear";
  EXPECT_EQ(rgbaAt(tile, 12, 32), (std::vector<uint8_t>{255, 255, 255, 255})) << "the tile is white";
  const uint8_t* letter = tile.at(32, 32);
  EXPECT_LT(letter[0], 80);
  EXPECT_EQ(letter[3], 255);
  // Without a letter (no font for it) the tile still shows.
  const Pixels blank = letterTile({}, cell);
  EXPECT_EQ(rgbaAt(blank, 32, 32), (std::vector<uint8_t>{255, 255, 255, 255}));
}

TEST(PicturePixels, ShapesAndPatterns) {
  const CellSize cell{64, 4};
  const Pixels circle = shapeCell(Picture::Shape::circle, cell);
  EXPECT_EQ(circle.at(32, 32)[3], 255);
  EXPECT_EQ(circle.at(6, 6)[3], 0);
  const Pixels square = shapeCell(Picture::Shape::square, cell);
  EXPECT_EQ(square.at(4, 4)[3], 255);
  EXPECT_EQ(square.at(3, 4)[3], 0);

  const Pixels chequer = patternTile(Picture::Pattern::chequered);
  const int half = chequer.width / 2;
  const uint8_t a = chequer.at(0, 0)[0], b = chequer.at(half, 0)[0];
  EXPECT_GT(a - b, 150) << "light and dark squares";
  EXPECT_EQ(chequer.at(half, half)[0], a);
  EXPECT_EQ(chequer.at(0, half)[0], b);
  // One repeat ends where the next begins: the last column differs from the first.
  EXPECT_EQ(chequer.at(chequer.width - 1, 0)[0], b);
  EXPECT_EQ(chequer.at(0, 0)[3], 255);
}

TEST(PicturePixels, SmallerLevelsWeighColourByCoverage) {
  Pixels p(2, 2);
  std::copy_n(std::vector<uint8_t>{200, 0, 0, 255}.data(), 4, p.at(0, 0));
  std::copy_n(std::vector<uint8_t>{0, 0, 255, 0}.data(), 4, p.at(1, 1));  // a clear pixel's colour counts for nothing
  const Pixels h = halve(p);
  ASSERT_EQ(h.width, 1);
  EXPECT_EQ(rgbaAt(h, 0, 0), (std::vector<uint8_t>{200, 0, 0, 64}));
  // An odd or single size stays at least one pixel.
  EXPECT_EQ(halve(Pixels(1, 1)).width, 1);
}

TEST(PictureDraws, SpritesAndPatternsCarryWhatTheRendererNeeds) {
  TestWorld t;
  t.build([](World& w) {
    auto floor = makeMaterial("floor", {1, 1, 1, 1}, "chequered");
    floor->tiling = {5, 2};
    w.create("finish").add<MeshRenderer>(Mesh::cube, floor);
    auto& coin = w.create("coin")
                     .at({1, 2, 3})
                     .scaled(0.5f)
                     .rotated({0, 90, 0})
                     .add<SpriteRenderer>("coin", Colour{1, 1, 1, 0.5f});
    coin.billboard = true;
  });
  std::vector<MeshDraw> out;
  collectMeshDraws(t.world(), out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].texture, "chequered");
  EXPECT_EQ(out[0].uvScale, vec2(5, 2));
  EXPECT_FALSE(out[0].billboard);
  EXPECT_EQ(out[1].texture, "coin");
  EXPECT_TRUE(out[1].billboard);
  EXPECT_EQ(out[1].colour.a, 0.5f);

  // Facing the camera: the camera's axes at the sprite's scale, at the sprite's place.
  const quat camera = euler(30, -45, 0);
  const mat4 faced = facingCamera(out[1].model, camera);
  const mat4 expected =
      glm::translate(mat4(1), vec3(1, 2, 3)) * glm::mat4_cast(camera) * glm::scale(mat4(1), vec3(0.5f));
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(faced[c][r], expected[c][r], 1e-5f) << c << "," << r;

  // The projector hands on texture points scaled and offset, as an atlas cell or a tiling
  // needs them.
  MeshDraw d;
  d.mesh = Mesh::quad;
  d.model = glm::translate(mat4(1), vec3(0, 0, 5));
  d.uvScale = {0.25f, 0.5f};
  d.uvOffset = {0.5f, 0.25f};
  const MeshData mesh = buildPrimitive(Mesh::quad);
  std::vector<ProjectedVertex> vertices(mesh.vertices.size());
  std::vector<uint32_t> indices(mesh.indices.size());
  MeshView view;
  view.viewProjection = glm::perspective(1.0f, 1.0f, 0.1f, 100.0f) * glm::scale(mat4(1), vec3(1, 1, -1));
  view.viewport = {100, 100};
  MeshProjector projector;
  const Projected n = projector.project(mesh, d, view, {vertices.data(), 0, indices.data()});
  ASSERT_EQ(n.vertices, 4u);
  for (size_t i = 0; i < n.vertices; ++i) {
    const vec2 uv = vertices[i].uv;
    EXPECT_TRUE(uv.x == 0.5f || uv.x == 0.75f) << uv.x;
    EXPECT_TRUE(uv.y == 0.25f || uv.y == 0.75f) << uv.y;
  }
}
