#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace engine {

// Blend-shape weights of the mesh renderer on the same object. Weights are not clamped
// (100 is the usual full shape, but more or less is allowed). Shown as a deformation of
// the primitive: even-numbered shapes bulge its middle outwards, odd-numbered ones
// swell its lower half; each 100 of weight adds half the mesh's width.
class BlendShapes : public Component {
 public:
  BlendShapes() = default;
  explicit BlendShapes(std::vector<std::string> shapeNames) : names_(std::move(shapeNames)) {}

  int count() const { return static_cast<int>(weights_.size() > names_.size() ? weights_.size() : names_.size()); }
  // -1 for unknown names.
  int index(std::string_view name) const;
  float weight(int index) const;
  float weight(std::string_view name) const { return weight(index(name)); }
  // Negative indices and unknown names are ignored.
  void setWeight(int index, float weight);
  void setWeight(std::string_view name, float weight);

  // Deformation amounts for the renderer: x = bulge, y = swell, in fractions of the width.
  float bulge() const;
  float swell() const;

 private:
  std::vector<std::string> names_;
  std::vector<float> weights_;
};

}  // namespace engine
