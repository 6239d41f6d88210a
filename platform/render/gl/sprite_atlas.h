#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/render/gl/gl_api.h"

namespace engine {

// Where a named picture lies: its texture and the corners of its square in it. Texture 0
// means the picture cannot be shown and the sprite is drawn in its tint alone.
struct SpriteTile {
  GLuint texture = 0;
  vec2 uv0{0, 0}, uv1{1, 1};
  bool repeats = false;     // a pattern: texture points past 0..1 repeat it
  bool seeThrough = false;  // parts of the cell are clear, so it is drawn blended
};

// Pictures for sprite, image and texture names: glyphs of the colour emoji font read with
// FreeType, letter tiles for names without a glyph and shapes, made on first use into
// mipmapped atlas pages; patterns get textures of their own. Rows of every texture run
// bottom up, so texture y points up the picture.
class SpriteAtlas {
 public:
  static constexpr const char* kDefaultEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

  SpriteAtlas();
  ~SpriteAtlas();
  SpriteAtlas(const SpriteAtlas&) = delete;
  SpriteAtlas& operator=(const SpriteAtlas&) = delete;

  // Needs a current GL context. A missing or unreadable emoji font logs one error naming its
  // package; glyph pictures then show as their tint. `letterFace` holds the bytes of the font
  // the letter tiles are drawn with, and must outlive the atlas.
  void load(const std::string& emojiFont, std::string_view letterFace);

  // The picture a name shows; a name the table lacks logs a warning the first time.
  const SpriteTile& tile(std::string_view name);

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace engine
