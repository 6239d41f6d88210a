/*
 * Paints the pixels for glyphs, letter tiles, shapes and patterns, and halves finished images.
 * Output is RGBA with colour not multiplied by alpha, whereas the glyph bitmaps come in as
 * premultiplied BGRA. Cell art is laid out in a square of inner() pixels inside the cell's margin.
 * The two functions that average pixels finish with spreadEdgeColours, because they leave fully
 * clear pixels without a colour of their own.
 */
#include "platform/render/picture_pixels.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr uint8_t kLetterGrey = 48;
constexpr float kTileCornerFraction = 0.22f;  // of the tile's side

// Clamping comes before rounding, so the largest value is 255.5, which truncates to 255 and cannot
// wrap.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

// Coverage of the pixel at (x, y) by a rounded rect [0, side)^2 with corner radius r: one
// pixel of soft edge.
float roundedCoverage(float x, float y, float side, float r) {
  // The nearest point of the rect shrunk by r. In a corner, d is the distance to the arc's centre;
  // beside a straight edge, r - d equals the distance to that edge.
  const float cx = std::clamp(x, r, side - r), cy = std::clamp(y, r, side - r);
  const float d = std::hypot(x - cx, y - cy);
  const float inside = std::min({x, y, side - x, side - y});
  return std::clamp(std::min(r - d, inside) + 0.5f, 0.0f, 1.0f);
}

}  // namespace

Pixels fitColourGlyph(const Bitmap& bgra, CellSize cell) {
  Pixels out(cell.side, cell.side);
  if (!bgra.data || bgra.width <= 0 || bgra.height <= 0) return out;
  // The longer side fills the inner square and the shape is kept: a 136 x 128 bitmap in an inner
  // side of 68 scales by 0.5 to 68 x 64.
  const float scale = static_cast<float>(cell.inner()) / static_cast<float>(std::max(bgra.width, bgra.height));
  const float w = static_cast<float>(bgra.width) * scale, h = static_cast<float>(bgra.height) * scale;
  const float ox = (static_cast<float>(cell.side) - w) * 0.5f, oy = (static_cast<float>(cell.side) - h) * 0.5f;
  // Each cell pixel averages the source area under it, in premultiplied colour.
  for (int y = 0; y < cell.side; ++y)
    for (int x = 0; x < cell.side; ++x) {
      // The cell pixel's extent mapped back into the bitmap: with scale 0.5 and ox 2, pixel 3
      // covers source columns 2 to 4.
      const float sx0 = (static_cast<float>(x) - ox) / scale, sx1 = (static_cast<float>(x + 1) - ox) / scale;
      const float sy0 = (static_cast<float>(y) - oy) / scale, sy1 = (static_cast<float>(y + 1) - oy) / scale;
      const int ix0 = std::max(0, static_cast<int>(std::floor(sx0))),
                ix1 = std::min(bgra.width, static_cast<int>(std::ceil(sx1)));
      const int iy0 = std::max(0, static_cast<int>(std::floor(sy0))),
                iy1 = std::min(bgra.height, static_cast<int>(std::ceil(sy1)));
      // The area is that of the whole footprint, including any part outside the bitmap, so pixels
      // on the glyph's border fade out.
      float sum[4] = {}, area = (sx1 - sx0) * (sy1 - sy0);
      for (int sy = iy0; sy < iy1; ++sy) {
        const float wy = std::min(sy1, static_cast<float>(sy + 1)) - std::max(sy0, static_cast<float>(sy));
        if (wy <= 0) continue;
        const uint8_t* row = bgra.data + static_cast<size_t>(sy) * static_cast<size_t>(bgra.pitch);
        for (int sx = ix0; sx < ix1; ++sx) {
          const float wx = std::min(sx1, static_cast<float>(sx + 1)) - std::max(sx0, static_cast<float>(sx));
          if (wx <= 0) continue;
          const uint8_t* s = row + static_cast<size_t>(sx) * 4;
          for (int c = 0; c < 4; ++c) sum[c] += s[c] * wx * wy;
        }
      }
      const float a = sum[3] / area;
      // Such an alpha would round to 0. Leaving here also keeps the divisions below from dividing
      // by zero.
      if (a < 0.5f) continue;
      uint8_t* d = out.at(x, y);
      // Dividing by the summed alpha undoes the premultiplication, and the index order swaps BGRA
      // to RGBA. Half-covered red, 128 with alpha 128, becomes 255 again.
      d[0] = toByte(sum[2] / sum[3] * 255.0f);
      d[1] = toByte(sum[1] / sum[3] * 255.0f);
      d[2] = toByte(sum[0] / sum[3] * 255.0f);
      d[3] = toByte(a);
    }
  spreadEdgeColours(out, 2);
  return out;
}

Pixels letterTile(const Bitmap& letter, CellSize cell) {
  Pixels out(cell.side, cell.side);
  const float side = static_cast<float>(cell.inner());
  const float r = side * kTileCornerFraction;
  const int m = cell.margin;
  // The letter's box centred on the tile.
  const int lx = (cell.side - letter.width) / 2, ly = (cell.side - letter.height) / 2;
  for (int y = 0; y < cell.side; ++y)
    for (int x = 0; x < cell.side; ++x) {
      // Sampled at the pixel's centre, measured from the inner square's corner.
      const float cover = roundedCoverage(static_cast<float>(x - m) + 0.5f, static_cast<float>(y - m) + 0.5f, side, r);
      uint8_t* d = out.at(x, y);
      float ink = 0;
      const int bx = x - lx, by = y - ly;
      if (letter.data && bx >= 0 && by >= 0 && bx < letter.width && by < letter.height)
        ink =
            letter.data[static_cast<size_t>(by) * static_cast<size_t>(letter.pitch) + static_cast<size_t>(bx)] / 255.0f;
      // Blends from white to the letter's grey by ink: 0 gives 255, 1 gives 48.
      const float v = 255.0f + (kLetterGrey - 255.0f) * ink;
      d[0] = d[1] = d[2] = toByte(v);
      d[3] = toByte(cover * 255.0f);
    }
  return out;
}

Pixels shapeCell(Picture::Shape shape, CellSize cell) {
  Pixels out(cell.side, cell.side);
  const float side = static_cast<float>(cell.inner());
  for (int y = 0; y < cell.side; ++y)
    for (int x = 0; x < cell.side; ++x) {
      const float px = static_cast<float>(x - cell.margin) + 0.5f, py = static_cast<float>(y - cell.margin) + 0.5f;
      float cover = 0;
      switch (shape) {
        case Picture::Shape::square:
          // Pixel centres lie on halves, so the square fills the inner area exactly, with no soft
          // edge.
          cover = px > 0 && py > 0 && px < side && py < side ? 1.0f : 0.0f;
          break;
        case Picture::Shape::circle:
          cover = std::clamp(side * 0.5f - std::hypot(px - side * 0.5f, py - side * 0.5f) + 0.5f, 0.0f, 1.0f);
          break;
        case Picture::Shape::rounded:
          cover = roundedCoverage(px, py, side, side * kTileCornerFraction);
          break;
      }
      uint8_t* d = out.at(x, y);
      // White even where alpha is 0, so filtering across the edge brings in no dark fringe.
      d[0] = d[1] = d[2] = 255;
      d[3] = toByte(cover * 255.0f);
    }
  return out;
}

Pixels patternTile(Picture::Pattern pattern) {
  constexpr int kSquare = 64;
  constexpr uint8_t kLight = 245, kDark = 38;
  // Two squares each way is one full period, so copies join without a seam.
  Pixels out(2 * kSquare, 2 * kSquare);
  switch (pattern) {
    case Picture::Pattern::chequered:
      for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
          uint8_t* d = out.at(x, y);
          d[0] = d[1] = d[2] = ((x / kSquare) + (y / kSquare)) % 2 ? kDark : kLight;
          d[3] = 255;
        }
      break;
  }
  return out;
}

Pixels halve(const Pixels& p) {
  // Odd sizes round down, so 5 becomes 2 and the last column is not read; a side of 1 stays 1.
  Pixels out(std::max(1, p.width / 2), std::max(1, p.height / 2));
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      float sum[4] = {};
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          // The clamp matters for a side of 1, where the same pixel is read twice.
          const uint8_t* s = p.at(std::min(2 * x + dx, p.width - 1), std::min(2 * y + dy, p.height - 1));
          const float a = s[3];
          // Weighted by alpha, so clear pixels do not tint the result: one opaque white pixel and
          // three clear ones give white with alpha 64.
          for (int c = 0; c < 3; ++c) sum[c] += s[c] * a;
          sum[3] += a;
        }
      uint8_t* d = out.at(x, y);
      if (sum[3] > 0)
        for (int c = 0; c < 3; ++c) d[c] = toByte(sum[c] / sum[3]);
      d[3] = toByte(sum[3] / 4);
    }
  spreadEdgeColours(out, 1);
  return out;
}

// Gives clear pixels near the art the mean colour of their coloured neighbours, leaving alpha
// untouched. Each pass reaches one pixel further.
void spreadEdgeColours(Pixels& p, int passes) {
  std::vector<uint8_t> coloured(static_cast<size_t>(p.width) * static_cast<size_t>(p.height));
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) coloured[static_cast<size_t>(y * p.width + x)] = p.at(x, y)[3] > 0;
  std::vector<uint8_t> next;
  for (int pass = 0; pass < passes; ++pass) {
    // Pixels filled in this pass are marked only in the copy; marking them at once would let a
    // colour run on along the scan direction.
    next = coloured;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        if (coloured[static_cast<size_t>(y * p.width + x)]) continue;
        int sum[3] = {}, n = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= p.width || ny >= p.height) continue;
            if (!coloured[static_cast<size_t>(ny * p.width + nx)]) continue;
            const uint8_t* s = p.at(nx, ny);
            for (int c = 0; c < 3; ++c) sum[c] += s[c];
            ++n;
          }
        if (!n) continue;
        uint8_t* d = p.at(x, y);
        for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(sum[c] / n);
        next[static_cast<size_t>(y * p.width + x)] = 1;
      }
    coloured.swap(next);
  }
}

}  // namespace engine
