/*
 * Bakes two font faces into coverage textures and lays text out as textured quads. load() must
 * succeed first, because baking parses the file bytes it keeps. Each drawing or measuring call
 * then asks for an atlas by size, which is baked on first need and kept until the Font is
 * destroyed. Glyph metrics are in atlas pixels, so layout rescales them to the requested size.
 * Baking and destruction call GL and need its context current.
 */
#include "platform/render/gl/font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include "platform/core/log.h"

namespace engine {

namespace {
constexpr const char* kFaceFiles[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
constexpr const char* kFontPackage = "fonts-dejavu-core";
// Baked sizes; text is drawn from the smallest step at least its size, scaled down.
constexpr float kSizeSteps[] = {16, 24, 32, 48, 64, 96};
// Rows below the glyphs: a white block at x 0..7 and a disc at x 64..127.
constexpr int kShapeRows = 64;
// Clear of the white block, and the disc's right edge at 128 fits even the narrowest atlas of 256.
constexpr int kDiscX = 64;
struct Range {
  uint32_t first, count;
};
// Latin with the extended-A block, typographic quotes and dashes, bullet, ellipsis,
// euro, arrows and a star: what labels in a small game need.
constexpr Range kRanges[] = {{32, 95},    {160, 224},  {0x2013, 2}, {0x2018, 6}, {0x2022, 1},
                             {0x2026, 1}, {0x20AC, 1}, {0x2190, 4}, {0x2605, 1}};
// One past the highest code in kRanges, and the length of each slot table. A range reaching higher
// needs this raised, or filling the table would write past its end.
constexpr uint32_t kMaxCode = 0x2606;
}  // namespace

// Glyph tables and texture of one size step. Both faces share slot, so a codepoint has the same
// index in chars[0] and chars[1].
struct Font::Atlas {
  float size = 0;
  GLuint texture = 0;
  int width = 0, height = 0;
  float ascent[2] = {}, lineHeight[2] = {};
  std::vector<stbtt_packedchar> chars[2];
  std::vector<int> slot;  // codepoint -> index into chars, -1 when not baked
};

Font::Font() = default;
Font::~Font() {
  for (auto& a : atlases_)
    if (a->texture) glDeleteTextures(1, &a->texture);
}

bool Font::load(const std::string& folder, std::string& error) {
  for (int i = 0; i < 2; ++i) {
    std::string path = folder + "/" + kFaceFiles[i];
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
      error = "font file " + path + " is missing; install the package " + kFontPackage;
      return false;
    }
    // The stream was opened at its end, so tellg gives the file size. A failed tellg returns -1,
    // which would become a huge size without the max.
    faces_[i].resize(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    in.read(faces_[i].data(), static_cast<std::streamsize>(faces_[i].size()));
    const auto* data = reinterpret_cast<const unsigned char*>(faces_[i].data());
    stbtt_fontinfo info;
    // The offset lookup gives -1 for data that is not a font. Checking both faces here lets
    // atlas() parse them again without testing the result.
    if (faces_[i].empty() || stbtt_GetFontOffsetForIndex(data, 0) < 0 || !stbtt_InitFont(&info, data, 0)) {
      error = "font file " + path + " is unreadable; reinstall the package " + kFontPackage;
      return false;
    }
  }
  return true;
}

// Returns the atlas of the smallest step that is at least size: 20 gives 24, while anything above
// 96 gets 96. The first request for a step bakes and uploads it.
Font::Atlas& Font::atlas(float size) {
  float step = kSizeSteps[std::size(kSizeSteps) - 1];
  for (float s : kSizeSteps)
    if (s >= size) {
      step = s;
      break;
    }
  for (auto& a : atlases_)
    if (a->size == step) return *a;

  auto a = std::make_unique<Atlas>();
  a->size = step;
  a->slot.assign(kMaxCode, -1);
  int glyphs = 0;
  for (auto r : kRanges) {
    // Indices run on from range to range: 'A' (65) gets 65 - 32 = 33, and code 160 starts the
    // second range at 95.
    for (uint32_t i = 0; i < r.count; ++i) a->slot[r.first + i] = glyphs + static_cast<int>(i);
    glyphs += static_cast<int>(r.count);
  }
  // Small steps are rasterised at twice the resolution each way, which keeps them smoother at
  // fractional positions for four times the texels.
  unsigned oversample = step <= 32 ? 2 : 1;
  std::vector<unsigned char> pixels;
  // Tries squares of 256, 512 and so on until both faces fit, stopping at 4096. Every try starts
  // from cleared pixels, because a failed one may have drawn some glyphs.
  for (int side = 256;; side *= 2) {
    a->width = side;
    a->height = side + kShapeRows;
    pixels.assign(static_cast<size_t>(a->width) * static_cast<size_t>(a->height), 0);
    stbtt_pack_context pc;
    // The packer sees only the memory after the shape rows, so its glyph coordinates count from
    // there. layout() adds kShapeRows back when it makes texture coordinates.
    unsigned char* packArea = pixels.data() + static_cast<size_t>(kShapeRows) * static_cast<size_t>(a->width);
    stbtt_PackBegin(&pc, packArea, side, side, side, 1, nullptr);
    stbtt_PackSetOversampling(&pc, oversample, oversample);
    bool ok = true;
    for (int f = 0; f < 2 && ok; ++f) {
      a->chars[f].assign(static_cast<size_t>(glyphs), stbtt_packedchar{});
      std::vector<stbtt_pack_range> ranges;
      int at = 0;
      for (auto r : kRanges) {
        stbtt_pack_range pr{};
        pr.font_size = step;
        pr.first_unicode_codepoint_in_range = static_cast<int>(r.first);
        pr.num_chars = static_cast<int>(r.count);
        // The ranges must be packed in the order used to fill slot, or indices would point at
        // other glyphs.
        pr.chardata_for_range = a->chars[f].data() + at;
        at += static_cast<int>(r.count);
        ranges.push_back(pr);
      }
      const auto* data = reinterpret_cast<const unsigned char*>(faces_[f].data());
      ok = stbtt_PackFontRanges(&pc, data, 0, ranges.data(), static_cast<int>(ranges.size())) != 0;
    }
    stbtt_PackEnd(&pc);
    if (ok || side >= 4096) break;
  }
  // Larger than the single point that shape() samples at (4, 4), so linear filtering there blends
  // only white texels.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) pixels[static_cast<size_t>(y * a->width + x)] = 255;
  const float r = kShapeRows * 0.5f;
  for (int y = 0; y < kShapeRows; ++y)
    for (int x = 0; x < kShapeRows; ++x) {
      // Coverage with a one-pixel soft edge.
      float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
      // The radius is 32, so a texel centre 31.5 away gets coverage 0.5, and one 32 or more away
      // gets none.
      float c = std::clamp(r - d, 0.0f, 1.0f);
      pixels[static_cast<size_t>(y * a->width + kDiscX + x)] = static_cast<unsigned char>(c * 255.0f + 0.5f);
    }
  for (int f = 0; f < 2; ++f) {
    stbtt_fontinfo info;
    const auto* data = reinterpret_cast<const unsigned char*>(faces_[f].data());
    stbtt_InitFont(&info, data, 0);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    float scale = stbtt_ScaleForPixelHeight(&info, step);
    a->ascent[f] = static_cast<float>(ascent) * scale;
    // The descent is negative in font units, so subtracting it adds the depth below the baseline.
    a->lineHeight[f] = static_cast<float>(ascent - descent + gap) * scale;
  }

  glGenTextures(1, &a->texture);
  glBindTexture(GL_TEXTURE_2D, a->texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, a->width, a->height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Sampled as white with the glyph's coverage as alpha.
  GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  atlases_.push_back(std::move(a));
  // The vector holds pointers, so references to earlier atlases stay valid when it grows.
  return *atlases_.back();
}

// A preferredAtlas that matches none of the atlases, such as 0, falls back to the 32 step, baking
// it if needed.
GLuint Font::shape(Shape shape, vec2& uv0, vec2& uv1, GLuint preferredAtlas) {
  Atlas* found = nullptr;
  for (auto& candidate : atlases_)
    if (candidate->texture == preferredAtlas) found = candidate.get();
  Atlas& a = found ? *found : atlas(32);
  const float iw = 1.0f / static_cast<float>(a.width), ih = 1.0f / static_cast<float>(a.height);
  if (shape == Shape::white) {
    // Both corners are the same point, so a quad of any size samples solid white.
    uv0 = uv1 = {4 * iw, 4 * ih};
  } else {
    uv0 = {kDiscX * iw, 0};
    uv1 = {(kDiscX + kShapeRows) * iw, kShapeRows * ih};
  }
  return a.texture;
}

float Font::lineHeight(const TextStyle& style) {
  float size = std::isfinite(style.size) && style.size > 0 ? style.size : 1;
  Atlas& a = atlas(size);
  // Scales from the baked step to the asked size: at size 20 the 24 step's height is multiplied by
  // 20/24.
  return a.lineHeight[style.bold ? 1 : 0] * size / a.size;
}

// Splits the text into lines, measures them, then places the quads from the top line down. Appends
// to out and returns the texture even when the text gives no quads.
GLuint Font::layout(std::string_view utf8, const TextStyle& style, vec2 origin, vec2 box, std::vector<GlyphQuad>& out,
                    float pixelSize) {
  float size = std::isfinite(style.size) && style.size > 0 ? style.size : 1;
  // pixelSize picks only the sharpness, while k keeps the result in the units of style.size. For
  // size 2 and pixelSize 40 the step is 48 and k is 2/48.
  Atlas& a = atlas(pixelSize > 0 && std::isfinite(pixelSize) ? pixelSize : size);
  const int f = style.bold ? 1 : 0;
  const float k = size / a.size;
  auto glyph = [&](uint32_t c) -> const stbtt_packedchar& {
    int slot = c < kMaxCode ? a.slot[c] : -1;
    // Codepoints that were not baked show as a question mark, which the first range always holds.
    if (slot < 0) slot = a.slot['?'];
    return a.chars[f][static_cast<size_t>(slot)];
  };

  // Break into lines of codepoints, at newlines and, when wrapping, at spaces.
  std::vector<std::vector<uint32_t>> lines(1);
  std::vector<float> widths(1, 0);
  size_t lastSpace = 0;  // index in the current line just after its last space, 0 if none
  for (uint32_t c : decodeUtf8(utf8)) {
    // Dropped, so a carriage return with a newline breaks the line once.
    if (c == '\r') continue;
    if (c == '\n') {
      lines.emplace_back();
      widths.push_back(0);
      lastSpace = 0;
      continue;
    }
    float adv = glyph(c).xadvance * k;
    auto& line = lines.back();
    if (style.wrap && box.x > 0 && widths.back() + adv > box.x && c != ' ' && lastSpace > 0) {
      std::vector<uint32_t> moved(line.begin() + static_cast<long>(lastSpace), line.end());
      line.resize(lastSpace);
      lines.push_back(std::move(moved));
      lastSpace = 0;
    }
    lines.back().push_back(c);
    if (c == ' ') lastSpace = lines.back().size();
    widths.resize(lines.size());
  }
  // The widths used for alignment are measured here, once the lines are final.
  for (size_t i = 0; i < lines.size(); ++i) {
    float w = 0;
    // Trailing spaces of a wrapped line take no room.
    size_t end = lines[i].size();
    while (style.wrap && end > 0 && lines[i][end - 1] == ' ') --end;
    for (size_t j = 0; j < end; ++j) w += glyph(lines[i][j]).xadvance * k;
    widths[i] = w;
  }

  const float lineHeight = a.lineHeight[f] * k;
  const float total = lineHeight * static_cast<float>(lines.size());
  // top is the upper edge of the whole block, with y up. Centred in a box of 100, a block of 60
  // starts at 80, leaving 20 above and below; a taller block sticks out equally at both ends.
  float top = style.alignY > 0   ? origin.y + box.y
              : style.alignY < 0 ? origin.y + total
                                 : origin.y + (box.y + total) * 0.5f;
  const float iw = 1.0f / static_cast<float>(a.width), ih = 1.0f / static_cast<float>(a.height);
  for (size_t i = 0; i < lines.size(); ++i) {
    // Glyph offsets are relative to the baseline, which lies one ascent below the top of its line.
    float baseline = top - a.ascent[f] * k - lineHeight * static_cast<float>(i);
    float x = style.alignX < 0   ? origin.x
              : style.alignX > 0 ? origin.x + box.x - widths[i]
                                 : origin.x + (box.x - widths[i]) * 0.5f;
    for (uint32_t c : lines[i]) {
      const stbtt_packedchar& g = glyph(c);
      // Glyphs without pixels get no quad but still advance x below.
      if (g.x1 > g.x0 && c != ' ') {
        GlyphQuad q;
        // The baked offsets grow downwards while the quads have y up, so yoff2, the glyph's lower
        // edge, gives p0. The texture coordinates pair up likewise, y1 with p0.
        q.p0 = {x + g.xoff * k, baseline - g.yoff2 * k};
        q.p1 = {x + g.xoff2 * k, baseline - g.yoff * k};
        q.uv0 = {g.x0 * iw, (g.y1 + kShapeRows) * ih};
        q.uv1 = {g.x1 * iw, (g.y0 + kShapeRows) * ih};
        out.push_back(q);
      }
      x += g.xadvance * k;
    }
  }
  return a.texture;
}

}  // namespace engine
