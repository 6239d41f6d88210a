#pragma once
#include "platform/core/math.h"

namespace engine {

class World;

// A scene that exercises every kind of drawing, for the window smoke test. Its layout
// constants are shared with the screenshot checker.
struct SmokeLayout {
  static constexpr const char* kName = "render smoke";
  // The label's panel, in canvas units as laid out on the reference 1080 x 1920 canvas
  // (origin bottom left); it is pinned to the top edge, centred across.
  static constexpr vec2 kLabelMin{90, 1680};
  static constexpr vec2 kLabelMax{990, 1880};
  static constexpr Colour kLabelColour{1, 1, 1, 1};
  static constexpr Colour kPanelColour{0.08f, 0.1f, 0.3f, 1};
  // The camera looks straight at the cube, so it sits at the middle of the screen.
  static constexpr Colour kCubeColour{0.9f, 0.1f, 0.1f, 1};
  static constexpr Colour kParticleColour{0.1f, 0.9f, 1, 1};  // emitted above and left of the cube
};

void buildRenderSmoke(World& world);

}  // namespace engine
