// Checks a screenshot of the "sprite smoke" scene: each named tile holds its glyph's colours
// (the cow mostly white and black, the pig pink, the cheese yellow) over the panel, which
// shows through the glyphs' clear parts; the faint cheese is the opaque one blended half way
// over the panel; the unknown name is a rounded tile in its tint with a dark letter; the
// world shows a chequered floor and a coin. With --no-emoji the named tiles are their tint
// alone. Prints one line per check; exits 1 on any failure.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#define STB_IMAGE_IMPLEMENTATION
#include "platform/render/gl/screenshot_check.h"
#include "platform/render/gl/sprite_scene.h"

using engine::vec2;
using L = engine::SpriteLayout;
using shots::report;
using shots::Shot;

namespace {

struct Box {
  int x0, y0, x1, y1;
};

// A tile's square in pixels, shrunk by `inset` of its side on each edge.
Box tileBox(const Shot& im, vec2 centre, float inset = 0) {
  const float half = L::kTile * (0.5f - inset);
  const vec2 lo = im.fromCanvas(centre - vec2(half)), hi = im.fromCanvas(centre + vec2(half));
  return {static_cast<int>(std::lround(lo.x)), static_cast<int>(std::lround(lo.y)), static_cast<int>(std::lround(hi.x)),
          static_cast<int>(std::lround(hi.y))};
}

int distance(const unsigned char* p, engine::Colour c) {
  return std::abs(p[0] - static_cast<int>(c.r * 255)) + std::abs(p[1] - static_cast<int>(c.g * 255)) +
         std::abs(p[2] - static_cast<int>(c.b * 255));
}

bool backdrop(const unsigned char* p) { return distance(p, L::kBackdrop) < 60; }

// Of the box's pixels that are not the panel, the fraction passing the test; and how many
// of the box's pixels are not the panel.
struct Share {
  double of, covered;
};
Share share(const Shot& im, Box b, const shots::PixelTest& test) {
  long drawn = 0, hits = 0, total = 0;
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x, ++total) {
      const unsigned char* p = im.at(x, y);
      if (backdrop(p)) continue;
      ++drawn;
      hits += test(p) ? 1 : 0;
    }
  return {drawn ? static_cast<double>(hits) / static_cast<double>(drawn) : 0.0,
          total ? static_cast<double>(drawn) / static_cast<double>(total) : 0.0};
}

std::array<double, 3> mean(const Shot& im, Box b) {
  std::array<double, 3> sum{};
  long n = 0;
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x, ++n)
      for (int c = 0; c < 3; ++c) sum[static_cast<size_t>(c)] += im.at(x, y)[c];
  for (double& s : sum) s /= static_cast<double>(std::max(n, 1L));
  return sum;
}

bool whiteOrBlack(const unsigned char* p) {
  const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
  return (lo > 185 && hi - lo < 45) || hi < 90;
}
bool pink(const unsigned char* p) { return p[0] > 190 && p[0] - p[1] > 25 && p[2] > 110 && p[1] > 90; }
bool yellow(const unsigned char* p) { return p[0] > 190 && p[1] > 130 && p[0] - p[2] > 110; }

}  // namespace

int main(int argc, char** argv) {
  const bool noEmoji = argc == 3 && std::strcmp(argv[2], "--no-emoji") == 0;
  if (argc != 2 && !noEmoji) {
    std::fprintf(stderr, "usage: sprite_check SCREENSHOT.jpg [--no-emoji]\n");
    return 2;
  }
  Shot im(argv[1]);
  if (!im.p) return 1;
  bool ok = true;

  struct Named {
    const char* what;
    vec2 at;
    bool (*colour)(const unsigned char*);
    double least;
  };
  const Named named[] = {{"cow tile is mostly white and black", L::kCow, whiteOrBlack, 0.6},
                         {"pig tile is mostly pink", L::kPig, pink, 0.6},
                         {"cheese tile is mostly yellow", L::kCheese, yellow, 0.6}};
  for (const Named& n : named) {
    const Share s = share(im, tileBox(im, n.at), n.colour);
    if (noEmoji) {
      const Share plain = share(im, tileBox(im, n.at, 0.05f), [](const unsigned char* p) {
        return std::min({p[0], p[1], p[2]}) > 235;
      });
      ok &= report(plain.covered > 0.97 && plain.of > 0.97, "without the emoji font a named tile is its white tint",
                   plain.of * plain.covered);
      continue;
    }
    ok &= report(s.of > n.least, n.what, s.of);
    // A glyph leaves parts of its square clear, and the panel shows there.
    ok &= report(s.covered > 0.25 && s.covered < 0.9, "the panel shows around the glyph: glyph share", s.covered);
  }

  // Blending: the faint tile is the opaque one mixed with the panel by its alpha.
  const auto full = mean(im, tileBox(im, L::kCheese)), faint = mean(im, tileBox(im, L::kFaintCheese));
  const float back[3] = {L::kBackdrop.r * 255, L::kBackdrop.g * 255, L::kBackdrop.b * 255};
  double worst = 0;
  for (size_t c = 0; c < 3; ++c)
    worst = std::max(worst, std::abs(faint[c] - (L::kFaintAlpha * full[c] + (1 - L::kFaintAlpha) * back[c])));
  ok &= report(worst < 8, "the half-alpha cheese blends over the panel: largest channel error", worst);

  // The unknown name: its tint with a dark letter in the middle, the panel at its rounded corners.
  const Box middle = tileBox(im, L::kUnknown, 0.1f);
  const Share tint = share(im, middle, [](const unsigned char* p) { return distance(p, L::kUnknownTint) < 90; });
  const Share letter = share(im, middle, [](const unsigned char* p) { return std::max({p[0], p[1], p[2]}) < 110; });
  ok &= report(tint.of > 0.45 && tint.covered > 0.97, "the unknown name's tile shows its tint", tint.of);
  ok &= report(letter.of > 0.08 && letter.of < 0.5, "the unknown name's tile shows a dark letter", letter.of);
  const Box whole = tileBox(im, L::kUnknown);
  const int corner = std::max(2, (whole.x1 - whole.x0) / 25);
  const double cornerPanel = shots::fraction(im, whole.x0, whole.y0, whole.x0 + corner, whole.y0 + corner, backdrop);
  ok &= report(cornerPanel > 0.8, "the unknown name's tile has rounded corners", cornerPanel);

  if (!noEmoji) {
    // The world below the panel: light and dark squares of the floor, and the gold coin.
    const int top = static_cast<int>(im.fromCanvas({0, L::kBackdropBottom}).y) - 4;
    const double light = shots::fraction(im, 0, 0, im.w, top, [](const unsigned char* p) {
      return std::min({p[0], p[1], p[2]}) > 170 && std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) < 30;
    });
    const double dark = shots::fraction(im, 0, 0, im.w, top, [](const unsigned char* p) {
      return std::max({p[0], p[1], p[2]}) < 60;
    });
    const double gold =
        shots::fraction(im, 0, 0, im.w, top, [](const unsigned char* p) { return distance(p, L::kCoinGold) < 90; });
    ok &=
        report(light > 0.15 && dark > 0.15, "the chequered floor shows light and dark squares", std::min(light, dark));
    ok &= report(gold > 0.01, "the coin shows in the world", gold);
  }
  return ok ? 0 : 1;
}
