/*
 * Turns a picture name into a description of what to draw. pictureFor searches the shapes, then
 * the patterns, then the glyphs, and the first exact match decides. An empty name stays plain, and
 * a name in none of the tables becomes a letter tile whose code firstLetter decodes from the UTF-8
 * text. The tables are constant, so calls share no changing state.
 */
#include "platform/render/picture.h"

namespace engine {

namespace {

// Faces and single figures rather than scenes: they stay readable at icon size. One code
// point each, since the font's ligatures would need a text shaper.
constexpr NamedGlyph kGlyphs[] = {
    // animals and what the farm makes of them
    {"cow", 0x1F404},
    {"pig", 0x1F437},
    {"chicken", 0x1F414},
    {"chick", 0x1F425},
    {"sheep", 0x1F411},
    {"bee", 0x1F41D},
    {"crab", 0x1F980},
    {"fish", 0x1F41F},
    {"tropical fish", 0x1F420},
    {"dragon", 0x1F409},
    {"hay", 0x1F33E},
    {"wheat", 0x1F33E},
    {"grass", 0x1F33F},
    {"mill", 0x1F3ED},
    {"milk", 0x1F95B},
    {"meat", 0x1F356},
    {"egg", 0x1F95A},
    {"cheese", 0x1F9C0},
    {"flour", 0x1F35A},
    {"bread", 0x1F35E},
    {"burger", 0x1F354},
    {"tomato", 0x1F345},
    {"greens", 0x1F96C},
    {"cake", 0x1F370},
    {"pizza", 0x1F355},
    {"honey", 0x1F36F},
    {"apple", 0x1F34E},
    {"corn", 0x1F33D},
    {"tree", 0x1F333},
    {"log", 0x1FAB5},
    {"wood", 0x1FAB5},
    {"flower", 0x1F33C},
    {"mouse", 0x1F42D},
    {"cat", 0x1F431},
    {"spider", 0x1F577},
    {"sushi", 0x1F363},
    {"cup", 0x1F375},
    {"strawberry", 0x1F353},
    {"kiwi", 0x1F95D},
    {"lemon", 0x1F34B},
    {"drink", 0x1F379},
    // pickups and rewards
    {"coin", 0x1FA99},
    {"money", 0x1F4B5},
    {"cash", 0x1F4B5},
    {"money bag", 0x1F4B0},
    {"diamond", 0x1F48E},
    {"gem", 0x1F48E},
    {"key", 0x1F511},
    {"star", 0x2B50},
    {"trophy", 0x1F3C6},
    {"crown", 0x1F451},
    {"gift", 0x1F381},
    {"capsule", 0x1F48A},
    {"case", 0x1F4BC},
    {"box", 0x1F4E6},
    {"lock", 0x1F512},
    // gauges and signs
    {"health", 0x2764},
    {"heart", 0x2764},
    {"charge", 0x26A1},
    {"energy", 0x26A1},
    {"fuel", 0x26FD},
    {"battery", 0x1F50B},
    {"time", 0x231B},
    {"hourglass", 0x231B},
    {"calendar", 0x1F4C5},
    {"fire", 0x1F525},
    {"water", 0x1F4A7},
    {"finish", 0x1F3C1},
    {"tick", 0x2705},
    {"cross", 0x274C},
    {"tap", 0x1F446},
    // colour icons
    {"red", 0x1F534},
    {"orange", 0x1F7E0},
    {"yellow", 0x1F7E1},
    {"blonde", 0x1F7E1},
    {"green", 0x1F7E2},
    {"blue", 0x1F535},
    {"purple", 0x1F7E3},
    {"brown", 0x1F7E4},
    {"black", 0x26AB},
    {"white", 0x26AA},
    // tools, weapons and things
    {"knife", 0x1F52A},
    {"karambit", 0x1F52A},
    {"dragon lore", 0x1F409},
    {"gun", 0x1F52B},
    {"mp9", 0x1F52B},
    {"mac10", 0x1F52B},
    {"famas", 0x1F52B},
    {"galil", 0x1F52B},
    {"glock", 0x1F52B},
    {"sawed", 0x1F52B},
    {"bomb", 0x1F4A3},
    {"magnet", 0x1F9F2},
    {"scissors", 0x2702},
    {"sponge", 0x1F9FD},
    {"soap", 0x1F9FC},
    {"toilet", 0x1F6BD},
    {"toilet paper", 0x1F9FB},
    {"barber", 0x1F488},
    {"trash", 0x1F5D1},
    {"ladder", 0x1FA9C},
    {"ball", 0x26BD},
    {"car", 0x1F697},
    {"bus", 0x1F68C},
    {"truck", 0x1F69A},
    {"tractor", 0x1F69C},
    {"boat", 0x1F6A4},
    {"cable car", 0x1F6A1},
    {"ufo", 0x1F6F8},
    {"passenger", 0x1F9CD},
    {"worker", 0x1F477},
    {"boot", 0x1F462},
    {"hook", 0x1FA9D},
    {"poop", 0x1F4A9},
    {"sparkles", 0x2728},
};

struct NamedShape {
  std::string_view name;
  Picture::Shape shape;
};
// Searched before the other tables: a glyph given one of these names could not be reached through
// pictureFor.
constexpr NamedShape kShapes[] = {
    {"square", Picture::Shape::square}, {"circle", Picture::Shape::circle}, {"rounded", Picture::Shape::rounded}};

struct NamedPattern {
  std::string_view name;
  Picture::Pattern pattern;
};
// Both spellings lead to the same pattern.
constexpr NamedPattern kPatterns[] = {{"chequered", Picture::Pattern::chequered},
                                      {"checkered", Picture::Pattern::chequered}};

}  // namespace

// '?' for bytes that are not UTF-8.
char32_t firstLetter(std::string_view name) {
  // Leading spaces do not count, so "  cow" gives 'C'; a name that is empty or all spaces gives
  // '?'.
  size_t i = name.find_first_not_of(' ');
  if (i == std::string_view::npos) return '?';
  auto b = static_cast<unsigned char>(name[i]);
  if (b < 0x80) return b >= 'a' && b <= 'z' ? b - 'a' + 'A' : b;
  // The lead byte's top bits tell how many bytes follow: 110 one, 1110 two, 11110 three. Anything
  // else, such as a continuation byte in first place, is refused.
  const int extra = (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
  if (extra < 0) return '?';
  // Keeps the lead byte's payload: five, four or three bits for one, two or three following bytes.
  // For C3 A9 this leaves 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
  char32_t c = b & (0x3Fu >> extra);
  for (int k = 1; k <= extra; ++k) {
    // The length is checked before the read, so a sequence cut off by the end of the name gives
    // '?'.
    if (i + static_cast<size_t>(k) >= name.size()) return '?';
    auto n = static_cast<unsigned char>(name[i + static_cast<size_t>(k)]);
    // Following bytes must have the form 10xxxxxx; their low six bits are appended below.
    if ((n >> 6) != 2) return '?';
    c = (c << 6) | (n & 0x3Fu);
  }
  return c;
}

Picture pictureFor(std::string_view name) {
  Picture p;
  if (name.empty()) return p;
  for (const NamedShape& s : kShapes)
    if (s.name == name) {
      p.kind = Picture::Kind::shape;
      p.shape = s.shape;
      return p;
    }
  for (const NamedPattern& s : kPatterns)
    if (s.name == name) {
      p.kind = Picture::Kind::pattern;
      p.pattern = s.pattern;
      return p;
    }
  // A linear search from the top: if a name were entered twice, the earlier entry would win.
  for (const NamedGlyph& g : kGlyphs)
    if (g.name == name) {
      p.kind = Picture::Kind::glyph;
      p.code = g.code;
      return p;
    }
  // Case counts in the searches above, so "Cow" ends here as a tile with 'C' while "cow" shows its
  // glyph.
  p.kind = Picture::Kind::letter;
  p.code = firstLetter(name);
  return p;
}

// The span views a constant table and stays valid for the whole run. Codes repeat, as for "money"
// and "cash", so a code does not identify a single name.
std::span<const NamedGlyph> namedGlyphs() { return kGlyphs; }

}  // namespace engine
