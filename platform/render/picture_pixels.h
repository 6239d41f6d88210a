#pragma once
// The pixels of pictures, made without a GPU: colour glyphs fitted into atlas cells, letter
// tiles, shapes and patterns, and their smaller mip levels.
#include <cstdint>
#include <vector>

#include "platform/render/picture.h"

namespace engine {

// Straight-alpha RGBA, 8 bits a channel, rows top down.
struct Pixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;

  Pixels() = default;
  Pixels(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}
  uint8_t* at(int x, int y) { return rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4; }
  const uint8_t* at(int x, int y) const {
    return rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4;
  }
};

// A bitmap as a font rasterizer hands it over: rows top down, `pitch` bytes apart.
struct Bitmap {
  const uint8_t* data = nullptr;
  int width = 0, height = 0, pitch = 0;
};

// Square atlas cells: the picture fills the inner part, a clear margin keeps neighbours out
// of the filtered and smaller levels.
struct CellSize {
  int side = 128;
  int margin = 8;
  int inner() const { return side - 2 * margin; }
};

// A colour glyph (premultiplied BGRA) scaled to fit the cell's inner square, centred.
Pixels fitColourGlyph(const Bitmap& bgra, CellSize cell);
// A white rounded tile filling the inner square with the letter's coverage (8-bit) in dark
// grey at its centre; a tint colours the tile and leaves the letter dark.
Pixels letterTile(const Bitmap& letter, CellSize cell);
// A white shape in the inner square.
Pixels shapeCell(Picture::Shape shape, CellSize cell);
// One repeat of a pattern: white and dark, to be tinted.
Pixels patternTile(Picture::Pattern pattern);

// Half the size (rounded down, at least 1), each pixel the alpha-weighted mean of its 2 x 2.
Pixels halve(const Pixels& p);
// Gives clear pixels the colour of their coloured neighbours, so filtering toward a clear
// pixel fades the edge instead of darkening it.
void spreadEdgeColours(Pixels& p, int passes);

}  // namespace engine
