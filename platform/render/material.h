#pragma once
#include <memory>
#include <string>

#include "platform/core/math.h"

namespace engine {

// A shared asset: many renderers hold the same material, so a change shows on all of them.
struct Material {
  std::string name;
  Colour colour;
  std::string texture;  // picture name (see picture.h); empty draws the plain colour
  vec2 tiling{1, 1};    // repeats of a pattern across each face
};
using MaterialRef = std::shared_ptr<Material>;

MaterialRef makeMaterial(std::string name, Colour colour, std::string texture = {});

}  // namespace engine
