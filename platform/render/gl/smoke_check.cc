// Checks a screenshot of the "render smoke" scene: something was drawn (not one flat
// colour), the label's panel holds text-coloured pixels, the middle of the screen shows the
// cube's material colour and the particles show up. Prints one line per check; exits 1 on
// any failure. (A .cc file, so the window library's source glob leaves it out.)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "platform/render/gl/smoke_scene.h"

using engine::Colour;
using engine::SmokeLayout;

namespace {

struct Image {
  int w = 0, h = 0;
  const unsigned char* p = nullptr;
  // x right, y up from the bottom row, as the engine counts screen pixels.
  const unsigned char* at(int x, int y) const {
    return p + (static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
  }
};

// Same hue and saturation as `c`, at any brightness: lit and shaded faces both count.
bool sameColour(const unsigned char* px, Colour c, float tolerance = 0.15f) {
  float m = std::max({c.r, c.g, c.b});
  float pm = std::max({px[0], px[1], px[2]}) / 255.0f;
  if (pm < 0.2f) return false;
  return std::abs(px[0] / 255.0f / pm - c.r / m) < tolerance && std::abs(px[1] / 255.0f / pm - c.g / m) < tolerance &&
         std::abs(px[2] / 255.0f / pm - c.b / m) < tolerance;
}

bool near(const unsigned char* px, Colour c, int tolerance = 40) {
  return std::abs(px[0] - c.r * 255) < tolerance && std::abs(px[1] - c.g * 255) < tolerance &&
         std::abs(px[2] - c.b * 255) < tolerance;
}

// The fraction of pixels in [x0, x1) x [y0, y1) that pass the test.
double fraction(const Image& im, int x0, int y0, int x1, int y1,
                const std::function<bool(const unsigned char*)>& test) {
  x0 = std::clamp(x0, 0, im.w), x1 = std::clamp(x1, 0, im.w), y0 = std::clamp(y0, 0, im.h),
  y1 = std::clamp(y1, 0, im.h);
  long hits = 0, total = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++total) hits += test(im.at(x, y)) ? 1 : 0;
  return total ? static_cast<double>(hits) / static_cast<double>(total) : 0.0;
}

bool report(bool ok, const char* what, double value) {
  std::printf("%s %s (%.3f)\n", ok ? "ok  " : "FAIL", what, value);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: render_smoke_check SCREENSHOT.jpg\n");
    return 2;
  }
  int n = 0;
  Image im;
  unsigned char* pixels = stbi_load(argv[1], &im.w, &im.h, &n, 3);
  if (!pixels) {
    std::printf("FAIL cannot read %s: %s\n", argv[1], stbi_failure_reason());
    return 1;
  }
  im.p = pixels;
  bool ok = true;

  std::set<int> colours;
  for (int y = 0; y < im.h; y += 2)
    for (int x = 0; x < im.w; x += 2) {
      const unsigned char* px = im.at(x, y);
      colours.insert((px[0] >> 4) << 8 | (px[1] >> 4) << 4 | (px[2] >> 4));
    }
  ok &=
      report(colours.size() >= 16, "more than one flat colour: distinct colours", static_cast<double>(colours.size()));

  // The screen canvas: 1080 x 1920 scaled to fit, centred.
  float scale = std::min(im.w / 1080.0f, im.h / 1920.0f);
  float barX = (im.w - 1080.0f * scale) / 2, barY = (im.h - 1920.0f * scale) / 2;
  auto px = [&](float canvas, float bar) { return static_cast<int>(std::lround(bar + canvas * scale)); };
  // Inset past the rounded corners.
  int lx0 = px(SmokeLayout::kLabelMin.x + 60, barX), lx1 = px(SmokeLayout::kLabelMax.x - 60, barX);
  int ly0 = px(SmokeLayout::kLabelMin.y + 20, barY), ly1 = px(SmokeLayout::kLabelMax.y - 20, barY);
  double text =
      fraction(im, lx0, ly0, lx1, ly1, [](const unsigned char* p) { return near(p, SmokeLayout::kLabelColour); });
  double panel =
      fraction(im, lx0, ly0, lx1, ly1, [](const unsigned char* p) { return near(p, SmokeLayout::kPanelColour); });
  ok &= report(text > 0.03 && text < 0.6, "label region holds text-coloured pixels", text);
  ok &= report(panel > 0.3, "label region shows its panel around the text", panel);

  int side = std::max(4, im.h / 25);
  double cube = fraction(im, im.w / 2 - side / 2, im.h / 2 - side / 2, im.w / 2 + side / 2, im.h / 2 + side / 2,
                         [](const unsigned char* p) { return sameColour(p, SmokeLayout::kCubeColour); });
  ok &= report(cube > 0.9, "cube region holds the cube's material colour", cube);

  double sparks = fraction(im, 0, im.h / 2, im.w / 2, im.h,
                           [](const unsigned char* p) { return sameColour(p, SmokeLayout::kParticleColour, 0.2f); });
  ok &= report(sparks > 0.001, "particles show above and left of the cube", sparks);

  stbi_image_free(pixels);
  return ok ? 0 : 1;
}
