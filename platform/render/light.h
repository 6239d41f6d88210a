#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

class World;

// The scene's directional light: it shines along its object's forward axis. The first
// enabled light of the scene is used; a scene without one gets a light from above and in
// front, with the default ambient.
class Light : public Component {
 public:
  Colour colour{1, 0.96f, 0.9f, 1};
  float intensity = 1;
  Colour ambient{0.45f, 0.47f, 0.52f, 1};

  static const Light* active(const World& world);
};

}  // namespace engine
