#pragma once
// Multiplier balls: a crowd unit that touches one gains copies of itself. The game that fires
// the balls keeps each ball's multiplier and tells it to the units through `multiplierOf`,
// so the units need nothing of that game.
#include "platform/core/engine.h"

namespace crowd {

inline constexpr const char* kBallTag = "blue";

// The multiplier N of a touched ball; 0 for an object that carries none.
int multiplierOf(const engine::GameObject& ball);

}  // namespace crowd
