#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"

namespace engine {

// Generated primitives, centred on the origin: cube 1 x 1 x 1, sphere of diameter 1,
// cylinder and capsule 1 wide and 2 tall, plane 10 x 10 facing up, quad 1 x 1 facing -z.
enum class Mesh { cube, sphere, cylinder, capsule, plane, quad };

// Draws a primitive with one material per slot. Slots past the first split the mesh into
// horizontal bands, bottom to top, so each slot's material stays visible. The enabled flag
// is the renderer's own and independent of the object's active flag.
class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(Mesh m, MaterialRef material = nullptr) : mesh(m) {
    if (material) sharedMaterials.push_back(std::move(material));
  }

  Mesh mesh = Mesh::cube;
  std::vector<MaterialRef> sharedMaterials;
  // For surfaces that lie on others (rings, decals, finish strips, pads, shadows): where
  // faces of different layers meet at the same depth, the higher layer shows, without depth
  // fighting. 0 for ordinary surfaces.
  int decalLayer = 0;

  // Slot 0; null when the renderer has no material (drawn in a neutral grey).
  const MaterialRef& material() const;
  void setMaterial(MaterialRef material);
};

// A flat picture in the object's x-y plane, 1 x 1 units, facing -z; drawn multiplied by
// its colour, alpha included.
class SpriteRenderer : public Component {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(std::string spriteName, Colour c = {}) : sprite(std::move(spriteName)), colour(c) {}

  std::string sprite;  // what it shows ("coin", see picture.h); empty draws the plain colour
  Colour colour;
  bool billboard = false;  // turned to face the camera, keeping its position and scale
  int decalLayer = 0;      // as for MeshRenderer
};

}  // namespace engine
