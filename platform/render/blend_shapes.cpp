#include "platform/render/blend_shapes.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine {

namespace {
// A shape of weight 100 widens the mesh by half its size.
constexpr float kWidthPerWeight = 0.5f / 100.0f;
// Keeps a runaway weight from turning the mesh into a screen-filling spike.
constexpr float kMaxDeform = 50.0f;

float deformOf(const std::vector<float>& weights, size_t first) {
  float sum = 0;
  for (size_t i = first; i < weights.size(); i += 2)
    if (std::isfinite(weights[i])) sum += weights[i];
  float d = sum * kWidthPerWeight;
  return d > kMaxDeform ? kMaxDeform : (d < -kMaxDeform ? -kMaxDeform : d);
}
}  // namespace

int BlendShapes::index(std::string_view name) const {
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return static_cast<int>(i);
  return -1;
}

float BlendShapes::weight(int i) const {
  if (i < 0 || static_cast<size_t>(i) >= weights_.size()) return 0;
  return weights_[static_cast<size_t>(i)];
}

void BlendShapes::setWeight(int i, float w) {
  // Indices come from scene data; a typo like 1e6 must not allocate gigabytes.
  constexpr int kMaxShapes = 256;
  if (i < 0 || i >= kMaxShapes) {
    Log::warning("blend shape index " + std::to_string(i) + " on \"" + gameObject().name() + "\" ignored");
    return;
  }
  if (static_cast<size_t>(i) >= weights_.size()) weights_.resize(static_cast<size_t>(i) + 1, 0.0f);
  weights_[static_cast<size_t>(i)] = w;
}

void BlendShapes::setWeight(std::string_view name, float w) {
  int i = index(name);
  if (i < 0) {
    Log::warning("no blend shape \"" + std::string(name) + "\" on \"" + gameObject().name() + "\"");
    return;
  }
  setWeight(i, w);
}

float BlendShapes::bulge() const { return deformOf(weights_, 0); }
float BlendShapes::swell() const { return deformOf(weights_, 1); }

}  // namespace engine
