/*
 * Measures text from the font files themselves, so layout needs no renderer. Both faces are loaded
 * together, and until that succeeds every measurement is 0. Text is decoded to codepoints, their
 * advances are summed for each line at size 1, and the result is multiplied by the requested size.
 * Kerning is not applied.
 */
#include "platform/ui/font_metrics.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

// The window's renderer has its own copy of the library for baking glyphs; this one stays
// private to this file.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {
constexpr const char* kDefaultFolder = "/usr/share/fonts/truetype/dejavu";
// In the order of Faces::face, which is indexed with 1 for bold and 0 otherwise.
constexpr const char* kFaceFiles[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
constexpr uint32_t kCached = 0x2700;  // codepoints whose advances are kept once read
}  // namespace

struct FontMetrics::Faces {
  struct Face {
    std::string bytes;
    // Keeps a pointer into bytes, so bytes must not change or move once the font is initialised.
    stbtt_fontinfo info{};
    float scale = 0;                                                   // font units per unit of size
    float lineHeight = 0;                                              // per unit of size
    std::vector<float> advances = std::vector<float>(kCached, -1.0f);  // per unit of size; < 0 unread

    float advance(uint32_t c) {
      // Later codepoints are looked up in the font on every call. The cache is filled even through
      // the const width().
      if (c < kCached && advances[c] >= 0) return advances[c];
      int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(c));
      // Glyph 0 means the font lacks the codepoint, so it is measured as a question mark.
      if (glyph == 0) glyph = stbtt_FindGlyphIndex(&info, '?');
      int width = 0, bearing = 0;
      stbtt_GetGlyphHMetrics(&info, glyph, &width, &bearing);
      const float a = static_cast<float>(width) * scale;
      if (c < kCached) advances[c] = a;
      return a;
    }
  };
  Face face[2];

  // Widths of each line at size 1.
  std::vector<float> lineWidths(std::string_view utf8, bool bold) {
    // Starting with one line gives empty text a width of 0 and means width() always has an element
    // to take the maximum of.
    std::vector<float> widths(1, 0.0f);
    for (uint32_t c : decodeUtf8(utf8)) {
      if (c == '\r') continue;
      if (c == '\n')
        widths.push_back(0);
      else
        widths.back() += face[bold ? 1 : 0].advance(c);
    }
    return widths;
  }
};

FontMetrics::FontMetrics() = default;
FontMetrics::~FontMetrics() = default;

const FontMetrics& FontMetrics::shared() {
  static FontMetrics metrics;
  // The static initialiser runs the load just once; if it fails it is not tried again, and the
  // shared metrics go on measuring 0.
  static const bool once = [] {
    const char* env = std::getenv("ARCADE_FONT_DIR");
    return metrics.load(env && *env ? env : kDefaultFolder);
  }();
  (void)once;
  return metrics;
}

bool FontMetrics::load(const std::string& folder) {
  // Filled aside and moved in only when both faces are good, so a failed load leaves the earlier
  // faces in use. Moving the pointer leaves the Faces where it is, which keeps the font pointers
  // into bytes valid.
  auto faces = std::make_unique<Faces>();
  for (int i = 0; i < 2; ++i) {
    Faces::Face& f = faces->face[i];
    std::ifstream in(folder + "/" + kFaceFiles[i], std::ios::binary);
    if (!in) return false;
    f.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const auto* data = reinterpret_cast<const unsigned char*>(f.bytes.data());
    if (f.bytes.empty() || stbtt_GetFontOffsetForIndex(data, 0) < 0 || !stbtt_InitFont(&f.info, data, 0)) return false;
    // As the renderer bakes its glyphs: a size is the height from ascent to descent.
    f.scale = stbtt_ScaleForPixelHeight(&f.info, 1);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&f.info, &ascent, &descent, &gap);
    // Descent is negative below the baseline, so subtracting it adds. Ascent 800, descent -200 and
    // gap 100 give a scale of 1/1000 and a line height of 1.1.
    f.lineHeight = static_cast<float>(ascent - descent + gap) * f.scale;
  }
  faces_ = std::move(faces);
  return true;
}

float FontMetrics::width(std::string_view utf8, float size, bool bold) const {
  if (!faces_) return 0;
  auto widths = faces_->lineWidths(utf8, bold);
  return *std::max_element(widths.begin(), widths.end()) * size;
}

float FontMetrics::height(std::string_view utf8, float size, bool bold) const {
  if (!faces_) return 0;
  const auto lines = 1 + std::count(utf8.begin(), utf8.end(), '\n');
  return static_cast<float>(lines) * faces_->face[bold ? 1 : 0].lineHeight * size;
}

std::vector<uint32_t> decodeUtf8(std::string_view s) {
  std::vector<uint32_t> out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    // The leading bits give the number of continuation bytes; -1 marks a byte that can't start a
    // sequence.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    // Also catches a sequence cut off by the end of the text, so the loop below can't read past
    // it.
    if (extra < 0 || (extra > 0 && i + static_cast<size_t>(extra) >= s.size())) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask drops the length bits of the first byte: C3 A9 keeps 3, then (3 << 6) | 0x29 gives
    // 0xE9.
    uint32_t c = extra == 0 ? b : b & (0x3Fu >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      auto n = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((n >> 6) != 2) {
        ok = false;
        break;
      }
      c = (c << 6) | (n & 0x3Fu);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Skips only the first byte, so a valid character that interrupts a broken sequence is still
      // decoded.
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

}  // namespace engine
