/*
 * Allocates a separate shared material per call; its tiling keeps the default.
 */
#include "platform/render/material.h"

namespace engine {

MaterialRef makeMaterial(std::string name, Colour colour, std::string texture) {
  return std::make_shared<Material>(Material{std::move(name), colour, std::move(texture)});
}

}  // namespace engine
