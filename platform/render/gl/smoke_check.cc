// Checks a screenshot of the "render smoke" scene: something was drawn (not one flat
// colour), the label's panel holds text-coloured pixels, the middle of the screen shows the
// cube's material colour and the particles show up. Prints one line per check; exits 1 on
// any failure. (A .cc file, so the window library's source glob leaves it out.)
#include <algorithm>
#include <cmath>
#include <set>

#define STB_IMAGE_IMPLEMENTATION
#include "platform/render/gl/screenshot_check.h"
#include "platform/render/gl/smoke_scene.h"

using engine::Colour;
using engine::SmokeLayout;
using shots::fraction;
using shots::near;
using shots::report;

namespace {

// Same hue and saturation as `c`, at any brightness: lit and shaded faces both count.
bool sameColour(const unsigned char* px, Colour c, float tolerance = 0.15f) {
  float m = std::max({c.r, c.g, c.b});
  float pm = std::max({px[0], px[1], px[2]}) / 255.0f;
  if (pm < 0.2f) return false;
  return std::abs(px[0] / 255.0f / pm - c.r / m) < tolerance && std::abs(px[1] / 255.0f / pm - c.g / m) < tolerance &&
         std::abs(px[2] / 255.0f / pm - c.b / m) < tolerance;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: render_smoke_check SCREENSHOT.jpg\n");
    return 2;
  }
  shots::Shot im(argv[1]);
  if (!im.p) return 1;
  bool ok = true;

  std::set<int> colours;
  for (int y = 0; y < im.h; y += 2)
    for (int x = 0; x < im.w; x += 2) {
      const unsigned char* px = im.at(x, y);
      colours.insert((px[0] >> 4) << 8 | (px[1] >> 4) << 4 | (px[2] >> 4));
    }
  ok &=
      report(colours.size() >= 16, "more than one flat colour: distinct colours", static_cast<double>(colours.size()));

  // Inset past the rounded corners; the label is pinned to the top edge, centred across.
  const engine::vec2 top{0.5f, 1};
  const engine::vec2 lo = im.fromCanvas(SmokeLayout::kLabelMin + engine::vec2(60, 20), top),
                     hi = im.fromCanvas(SmokeLayout::kLabelMax - engine::vec2(60, 20), top);
  int lx0 = static_cast<int>(std::lround(lo.x)), lx1 = static_cast<int>(std::lround(hi.x));
  int ly0 = static_cast<int>(std::lround(lo.y)), ly1 = static_cast<int>(std::lround(hi.y));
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

  return ok ? 0 : 1;
}
