#pragma once
#include "platform/core/math.h"

namespace engine {

class World;

// Named pictures on the interface and in the world, for the window test of sprites. Its
// layout constants are shared with the screenshot checker. Canvas units: 1080 x 1920, origin
// bottom left.
struct SpriteLayout {
  static constexpr const char* kName = "sprite smoke";
  // A panel over the upper part of the screen that the pictures lie on; the world shows below.
  static constexpr float kBackdropBottom = 700;
  static constexpr Colour kBackdrop{0.16f, 0.3f, 0.55f, 1};
  static constexpr float kTile = 220;
  // Tile centres.
  static constexpr vec2 kCow{200, 1760}, kPig{540, 1760}, kCheese{880, 1760};
  static constexpr vec2 kUnknown{200, 1500}, kFaintCheese{880, 1500};
  static constexpr const char* kUnknownName = "no such picture";
  static constexpr Colour kUnknownTint{1, 0.55f, 0.1f, 1};
  static constexpr float kFaintAlpha = 0.5f;
  // Every name of the table, small, in rows from here down.
  static constexpr float kSheetTop = 1330;
  static constexpr float kSheetTile = 80;
  static constexpr int kSheetColumns = 13;
  // In the world: a chequered floor and a coin facing the camera, both seen below the panel.
  static constexpr Colour kCoinGold{0.98f, 0.78f, 0.2f, 1};
};

void buildSpriteSmoke(World& world);

}  // namespace engine
