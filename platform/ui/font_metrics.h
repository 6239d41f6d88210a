#pragma once
// How wide text is in the interface's font, without a window: labels fit themselves to their
// rects headless and in the window alike.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Decodes UTF-8; malformed bytes become U+FFFD.
std::vector<uint32_t> decodeUtf8(std::string_view s);

// The widths of DejaVu Sans, regular and bold, as the renderer lays text out: sizes are a
// line's em square, so a line is `size` tall; codepoints the font lacks measure as '?'.
class FontMetrics {
 public:
  FontMetrics();
  ~FontMetrics();
  FontMetrics(const FontMetrics&) = delete;
  FontMetrics& operator=(const FontMetrics&) = delete;

  // The faces in $ARCADE_FONT_DIR, else the system's DejaVu folder, read at the first call.
  static const FontMetrics& shared();

  // Reads both faces from the folder; false, measuring nothing, when either is missing or
  // unreadable (the window reports that).
  bool load(const std::string& folder);
  bool loaded() const { return faces_ != nullptr; }

  // Lines split at '\n': the widest one's advance width, and the height of them all.
  float width(std::string_view utf8, float size, bool bold) const;
  float height(std::string_view utf8, float size, bool bold) const;

 private:
  struct Faces;
  std::unique_ptr<Faces> faces_;
};

}  // namespace engine
