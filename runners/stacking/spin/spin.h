#pragma once
// Decoration turners any scene can put on an object; their values are set by the scene.
#include "platform/core/engine.h"

// Turns the object in its own axes by eulerAngles x speed degrees per second.
class Rotate : public engine::Behaviour {
 public:
  float speed = 0;
  engine::vec3 eulerAngles{0};

  void update() override;
};

// Spins a wheel about its own forward axis; a positive speed rolls it the way a car drives.
class carWheel : public engine::Behaviour {
 public:
  float speed = 0;  // degrees per second

  void update() override;
};

// Circles the object around its target, about the world up axis.
class coinRotate : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> target;

  void update() override;
};
