#pragma once
// What the screenshot checkers of the window tests share: reading the JPEG, counting pixels
// in a region and printing one line per check.
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "platform/core/math.h"

namespace shots {

struct Shot {
  int w = 0, h = 0;
  unsigned char* p = nullptr;

  Shot() = default;
  explicit Shot(const char* path) {
    int n = 0;
    p = stbi_load(path, &w, &h, &n, 3);
    if (!p) std::printf("FAIL cannot read %s: %s\n", path, stbi_failure_reason());
  }
  ~Shot() { stbi_image_free(p); }
  Shot(const Shot&) = delete;
  Shot& operator=(const Shot&) = delete;

  // x right, y up from the bottom row, as the engine counts screen pixels.
  const unsigned char* at(int x, int y) const {
    return p + (static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
  }

  // A point of an element laid out on the 1080 x 1920 reference canvas, in pixels. The screen
  // canvas fills the window at the scale that fits the reference in it; the element keeps its
  // distance to the point it is anchored to (0..1 of the screen, the middle by default).
  engine::vec2 fromCanvas(engine::vec2 canvas, engine::vec2 anchor = engine::vec2(0.5f)) const {
    const engine::vec2 reference{1080, 1920}, screen{static_cast<float>(w), static_cast<float>(h)};
    const float scale = std::min(screen.x / reference.x, screen.y / reference.y);
    return screen * anchor + (canvas - reference * anchor) * scale;
  }
};

using PixelTest = std::function<bool(const unsigned char*)>;

// The fraction of pixels in [x0, x1) x [y0, y1) that pass the test.
inline double fraction(const Shot& im, int x0, int y0, int x1, int y1, const PixelTest& test) {
  x0 = std::clamp(x0, 0, im.w), x1 = std::clamp(x1, 0, im.w), y0 = std::clamp(y0, 0, im.h),
  y1 = std::clamp(y1, 0, im.h);
  long hits = 0, total = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++total) hits += test(im.at(x, y)) ? 1 : 0;
  return total ? static_cast<double>(hits) / static_cast<double>(total) : 0.0;
}

inline bool near(const unsigned char* px, engine::Colour c, int tolerance = 40) {
  return std::abs(px[0] - c.r * 255) < tolerance && std::abs(px[1] - c.g * 255) < tolerance &&
         std::abs(px[2] - c.b * 255) < tolerance;
}

inline bool report(bool ok, const char* what, double value) {
  std::printf("%s %s (%.3f)\n", ok ? "ok  " : "FAIL", what, value);
  return ok;
}

}  // namespace shots
