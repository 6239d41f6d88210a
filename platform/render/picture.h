#pragma once
// What a sprite, image or material texture name shows. Scene code names a picture by what it
// shows ("cow", "coin", "cheese"); a table maps the name to a glyph of the system's colour
// emoji font, which the window's renderer draws from a texture atlas.
#include <span>
#include <string_view>

namespace engine {

struct Picture {
  enum class Kind {
    plain,    // no name: the colour alone
    shape,    // a flat shape in the colour
    glyph,    // a picture from the emoji font
    pattern,  // a repeating generated texture, for materials
    letter,   // a name the table lacks: a rounded tile with the name's first letter
  };
  enum class Shape { square, circle, rounded };
  enum class Pattern { chequered };

  Kind kind = Kind::plain;
  char32_t code = 0;  // the glyph's code point, or the tile's letter
  Shape shape = Shape::square;
  Pattern pattern = Pattern::chequered;
};

// Names match exactly: lower case, words apart by spaces ("dragon lore").
Picture pictureFor(std::string_view name);

// The letter a tile shows for the name: its first character, upper case for ASCII letters.
char32_t firstLetter(std::string_view name);

struct NamedGlyph {
  std::string_view name;
  char32_t code;
};
// Every name of the table that shows a glyph.
std::span<const NamedGlyph> namedGlyphs();

}  // namespace engine
