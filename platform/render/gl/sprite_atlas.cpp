/*
 * Turns picture names into textured tiles, making each picture when it is first asked for and
 * answering from a cache afterwards. On a miss in the name cache, tile has make choose a route by
 * the picture's kind: glyphs, letters and shapes are drawn into a cell that place uploads to a
 * shared page, while patterns get a texture of their own. A second cache, by cell key, lets
 * several names share one cell. A GL context has to be current wherever textures are made or
 * deleted.
 */
#include "platform/render/gl/sprite_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/picture.h"
#include "platform/render/picture_pixels.h"

namespace engine {

namespace {

constexpr const char* kEmojiPackage = "fonts-noto-color-emoji";
constexpr CellSize kCell{128, 8};
constexpr int kPageSide = 1024;
// The 128 repeats kCell.side and has to change with it. A page holds 8 x 8 = 64 cells.
constexpr int kCellsPerRow = kPageSide / 128;
constexpr int kCellsPerPage = kCellsPerRow * kCellsPerRow;
// Down to 16-pixel cells, whose margin is still a pixel: smaller levels would blend
// neighbouring pictures.
constexpr int kLevels = 4;
constexpr float kLetterHeight = 0.62f;  // of the tile

// Keys of made cells: glyphs by code point, letters and shapes apart from them.
constexpr uint64_t kLetterKey = 1ull << 32, kShapeKey = 2ull << 32;

std::string hex(char32_t code) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(code));
  return buf;
}

}  // namespace

// Owns the FreeType handles and the GL textures. Nothing is erased from either map, so references
// to their tiles stay valid while more are added.
struct SpriteAtlas::Parts {
  FT_Library library = nullptr;
  FT_Face emoji = nullptr, letters = nullptr;
  std::vector<GLuint> pages;
  // Starts out full, so the first call to place opens a page without a special case for an empty
  // list.
  int cellsInLastPage = kCellsPerPage;
  std::map<uint64_t, SpriteTile> cells;
  std::map<std::string, SpriteTile, std::less<>> named;
  // Indexed by Picture::Pattern, so it needs a slot for each pattern; 0 marks one not made yet.
  GLuint patterns[1] = {};
  SpriteTile none;

  // Faces go before the library: FT_Done_FreeType destroys the faces still open, and closing one
  // after that would free it twice.
  ~Parts() {
    if (emoji) FT_Done_Face(emoji);
    if (letters) FT_Done_Face(letters);
    if (library) FT_Done_FreeType(library);
    if (!pages.empty()) glDeleteTextures(static_cast<GLsizei>(pages.size()), pages.data());
    for (GLuint p : patterns)
      if (p) glDeleteTextures(1, &p);
  }

  // Uploads a cell and its smaller levels into the next free slot. The returned corners leave out
  // the margin, so filtering at the picture's edge reads its own margin and not a neighbour.
  SpriteTile place(const Pixels& cell) {
    if (cellsInLastPage == kCellsPerPage) {
      GLuint page = 0;
      glGenTextures(1, &page);
      glBindTexture(GL_TEXTURE_2D, page);
      // Sized for level 0, so it is more than enough for the smaller levels too.
      const std::vector<uint8_t> clear(static_cast<size_t>(kPageSide) * kPageSide * 4, 0);
      for (int level = 0; level < kLevels; ++level)
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, kPageSide >> level, kPageSide >> level, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, clear.data());
      // Without this limit GL would expect levels down to 1 x 1 and treat the texture as
      // incomplete under a mipmapped filter.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kLevels - 1);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      pages.push_back(page);
      cellsInLastPage = 0;
    }
    const int index = cellsInLastPage++;
    // Slot 10 is column 2, row 1: its cell starts at (256, 128) and, past the margin of 8, its
    // visible square at (264, 136).
    const int cx = (index % kCellsPerRow) * kCell.side, cy = (index / kCellsPerRow) * kCell.side;
    glBindTexture(GL_TEXTURE_2D, pages.back());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    Pixels level = cell;
    std::vector<uint8_t> flipped;
    for (int l = 0; l < kLevels; ++l) {
      // Halving the lone cell rather than the page keeps neighbours from bleeding into the smaller
      // levels.
      if (l > 0) level = halve(level);
      const size_t row = static_cast<size_t>(level.width) * 4;
      flipped.resize(level.rgba.size());
      // Copies the rows in reverse order, since the textures run bottom up.
      for (int y = 0; y < level.height; ++y)
        std::copy_n(level.rgba.data() + static_cast<size_t>(level.height - 1 - y) * row, row,
                    flipped.data() + static_cast<size_t>(y) * row);
      glTexSubImage2D(GL_TEXTURE_2D, l, cx >> l, cy >> l, level.width, level.height, GL_RGBA, GL_UNSIGNED_BYTE,
                      flipped.data());
    }
    SpriteTile t;
    t.texture = pages.back();
    const float k = 1.0f / kPageSide;
    t.uv0 = vec2(static_cast<float>(cx + kCell.margin), static_cast<float>(cy + kCell.margin)) * k;
    t.uv1 = t.uv0 + vec2(static_cast<float>(kCell.inner())) * k;
    t.seeThrough = true;
    return t;
  }

  // The emoji's cell, or none when the font lacks it.
  const SpriteTile* glyph(char32_t code) {
    if (auto it = cells.find(code); it != cells.end()) return &it->second;
    const FT_UInt index = FT_Get_Char_Index(emoji, code);
    if (!index || FT_Load_Glyph(emoji, index, FT_LOAD_COLOR)) return nullptr;
    FT_GlyphSlot g = emoji->glyph;
    if (g->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(g, FT_RENDER_MODE_NORMAL)) return nullptr;
    const FT_Bitmap& b = g->bitmap;
    // Takes only colour bitmaps with a positive pitch, meaning top row first. A grey glyph ends
    // here, and make falls back to a letter tile.
    if (b.pixel_mode != FT_PIXEL_MODE_BGRA || b.pitch <= 0 || !b.buffer) return nullptr;
    // Points into the face's glyph slot, which the next load overwrites, so it is used up before
    // another glyph is loaded.
    Bitmap bitmap{b.buffer, static_cast<int>(b.width), static_cast<int>(b.rows), b.pitch};
    return &cells.emplace(code, place(fitColourGlyph(bitmap, kCell))).first->second;
  }

  // A letter missing from the face becomes '?'. With no face or no grey bitmap the tile is made
  // from an empty bitmap, so there is a result either way, kept under the code asked for.
  const SpriteTile& letter(char32_t code) {
    if (auto it = cells.find(kLetterKey | code); it != cells.end()) return it->second;
    Bitmap bitmap;
    if (letters) {
      FT_UInt index = FT_Get_Char_Index(letters, code);
      if (!index) index = FT_Get_Char_Index(letters, '?');
      if (index && !FT_Load_Glyph(letters, index, FT_LOAD_RENDER)) {
        const FT_Bitmap& b = letters->glyph->bitmap;
        if (b.pixel_mode == FT_PIXEL_MODE_GRAY && b.pitch > 0)
          bitmap = {b.buffer, static_cast<int>(b.width), static_cast<int>(b.rows), b.pitch};
      }
    }
    return cells.emplace(kLetterKey | code, place(letterTile(bitmap, kCell))).first->second;
  }

  const SpriteTile& shape(Picture::Shape s) {
    const uint64_t key = kShapeKey | static_cast<uint64_t>(s);
    if (auto it = cells.find(key); it != cells.end()) return it->second;
    SpriteTile t = place(shapeCell(s, kCell));
    // place marks its cells see-through; the square is the exception and is drawn without
    // blending.
    t.seeThrough = s != Picture::Shape::square;
    return cells.emplace(key, t).first->second;
  }

  // Wrapping repeats a whole texture, not a part of a page, so a pattern cannot live in a cell.
  // Its corners stay at 0..1.
  SpriteTile pattern(Picture::Pattern p) {
    GLuint& id = patterns[static_cast<int>(p)];
    if (!id) {
      Pixels pixels = patternTile(p);
      glGenTextures(1, &id);
      glBindTexture(GL_TEXTURE_2D, id);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.width, pixels.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   pixels.rgba.data());
      glGenerateMipmap(GL_TEXTURE_2D);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    SpriteTile t;
    t.texture = id;
    t.repeats = true;
    return t;
  }

  SpriteTile make(std::string_view name) {
    const Picture p = pictureFor(name);
    switch (p.kind) {
      case Picture::Kind::plain:
        return none;
      case Picture::Kind::shape:
        return shape(p.shape);
      case Picture::Kind::pattern:
        return pattern(p.pattern);
      case Picture::Kind::glyph: {
        if (!emoji) return none;  // reported once, at load
        if (const SpriteTile* t = glyph(p.code)) return *t;
        Log::warning("the emoji font has no glyph " + hex(p.code) + " for the sprite \"" + std::string(name) +
                     "\"; drawn as a tile with its first letter");
        return letter(firstLetter(name));
      }
      case Picture::Kind::letter:
        Log::warning("no picture is named \"" + std::string(name) + "\"; drawn as a tile with its first letter");
        return letter(p.code);
    }
    return none;
  }
};

SpriteAtlas::SpriteAtlas() : parts_(std::make_unique<Parts>()) {}
SpriteAtlas::~SpriteAtlas() = default;

// Call it before the first tile: names asked for while there is no library are cached as blank and
// stay so. Letters are set up ahead of the emoji because a missing emoji font returns early.
void SpriteAtlas::load(const std::string& emojiFont, std::string_view letterFace) {
  Parts& p = *parts_;
  if (FT_Init_FreeType(&p.library)) {
    p.library = nullptr;
    Log::error("FreeType did not start; sprites show their colour only");
    return;
  }
  if (!letterFace.empty() && FT_New_Memory_Face(p.library, reinterpret_cast<const FT_Byte*>(letterFace.data()),
                                                static_cast<FT_Long>(letterFace.size()), 0, &p.letters) == 0) {
    FT_Set_Pixel_Sizes(p.letters, 0, static_cast<FT_UInt>(kCell.inner() * kLetterHeight));
  } else {
    p.letters = nullptr;
  }
  if (FT_New_Face(p.library, emojiFont.c_str(), 0, &p.emoji) != 0) {
    p.emoji = nullptr;
    Log::error("emoji font " + emojiFont + " is missing or unreadable; install the package " + kEmojiPackage +
               "; sprites show their colour only");
    return;
  }
  // Bitmap strikes: the one nearest the cell, since each is scaled to fit anyway.
  if (FT_HAS_FIXED_SIZES(p.emoji)) {
    int best = 0;
    // A tie keeps the earlier strike. For an inner side of 112, strikes of 64 and 109 are off by
    // 48 and 3, so the second would win.
    for (int i = 1; i < p.emoji->num_fixed_sizes; ++i)
      if (std::abs(p.emoji->available_sizes[i].height - kCell.inner()) <
          std::abs(p.emoji->available_sizes[best].height - kCell.inner()))
        best = i;
    FT_Select_Size(p.emoji, best);
  } else {
    FT_Set_Pixel_Sizes(p.emoji, 0, static_cast<FT_UInt>(kCell.inner()));
  }
}

const SpriteTile& SpriteAtlas::tile(std::string_view name) {
  Parts& p = *parts_;
  // A hit skips make, which is why a name's warning is logged once.
  if (auto it = p.named.find(name); it != p.named.end()) return it->second;
  if (!p.library) return p.named.emplace(std::string(name), p.none).first->second;
  return p.named.emplace(std::string(name), p.make(name)).first->second;
}

}  // namespace engine
