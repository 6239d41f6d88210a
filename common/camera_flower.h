#pragma once
// A forward-scrolling camera: it keeps pace with the dual-hole runner once that runner has
// begun, moving along its own forward axis, and never moves by itself in a scene whose
// `player` object carries no such runner. `resetPos` puts it back where it stood when it was
// created, leaving its rotation; it scrolls on from there under the same rule.
#include "platform/core/engine.h"

class cameraFlower : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> player;
  engine::vec3 startPos{0};

  void start() override;
  void fixedUpdate() override;

  void resetPos();
};
