#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/gl/gl_api.h"
#include "platform/ui/font_metrics.h"

namespace engine {

// How a block of text sits in its box.
struct TextStyle {
  float size = 32;  // pixel height of a line's em square
  bool bold = false;
  int alignX = 0;     // -1 left, 0 centre, 1 right
  int alignY = 0;     // -1 bottom, 0 middle, 1 top
  bool wrap = false;  // break lines at spaces to fit the box width
};

// One glyph's rectangle (y up) and its texture coordinates in the atlas.
struct GlyphQuad {
  vec2 p0, p1;
  vec2 uv0, uv1;
};

// DejaVu Sans, regular and bold, baked by stb_truetype into one atlas texture per size
// step. Each atlas also holds a white block and a disc, so solid quads, round sprites and
// text share a texture and draw in one batch. The texture samples as white with the
// coverage in alpha.
class Font {
 public:
  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  static constexpr const char* kDefaultFolder = "/usr/share/fonts/truetype/dejavu";
  // Reads both faces from the folder; a missing file gives an error naming the package.
  bool load(const std::string& folder, std::string& error);

  // Lays the text out in the box (y up, from `origin` by `box`, in the units of
  // style.size) and appends its glyph quads; returns the atlas texture they use. The
  // atlas is the one baked for `pixelSize` (style.size when 0).
  GLuint layout(std::string_view utf8, const TextStyle& style, vec2 origin, vec2 box, std::vector<GlyphQuad>& out,
                float pixelSize = 0);
  float lineHeight(const TextStyle& style);
  // The file bytes of a face, once loaded.
  std::string_view face(bool bold) const { return faces_[bold ? 1 : 0]; }

  enum class Shape { white, disc };
  // Where a shape lies in an atlas (the preferred one when it is an atlas, so a batch
  // keeps its texture); the disc fills [uv0, uv1].
  GLuint shape(Shape shape, vec2& uv0, vec2& uv1, GLuint preferredAtlas = 0);

  struct Atlas;

 private:
  Atlas& atlas(float size);
  std::string faces_[2];  // file bytes, regular and bold
  std::vector<std::unique_ptr<Atlas>> atlases_;
};

}  // namespace engine
