#pragma once
#include <memory>

#include "platform/core/component.h"
#include "platform/core/world.h"

namespace engine {

struct PhysicsAccess;

// A box in canvas units on a user-interface object, centred on its canvas position plus
// `offset`, turned with the object's rotation about z and scaled by its canvas scale.
// Two boxes on different objects are in contact while they overlap: a trigger contact when
// either is a trigger, a collision otherwise. Canvas boxes follow their transforms and have
// no dynamics.
class BoxCollider2D : public Component {
 public:
  BoxCollider2D() = default;
  explicit BoxCollider2D(vec2 boxSize, bool trigger = false) : size(boxSize), isTrigger(trigger) {}
  vec2 size{100, 100};
  vec2 offset{0};
  bool isTrigger = false;

 protected:
  void attached() override;
  void enabledChanged() override { ++resets_; }
  void activeChanged() override { ++resets_; }

 private:
  friend struct PhysicsAccess;
  unsigned resets_ = 0;
};

// Where an object sits on its canvas and how it is scaled there, in canvas units. The user
// interface of a world places its own objects; without it, world x, y and lossy scale x, y.
class CanvasPlacement {
 public:
  virtual ~CanvasPlacement() = default;
  virtual vec2 position(const GameObject& object) const = 0;
  virtual vec2 scale(const GameObject& object) const = 0;
};

// Stepped at each fixed step, after the 3D physics. Contacts are delivered to the behaviours'
// 2D callbacks in the same order as the 3D ones: ends, begins, persists; earlier-created
// objects first.
class Physics2DWorld : public Service {
 public:
  explicit Physics2DWorld(World& world);
  ~Physics2DWorld() override;
  void contacts2DStep(World& world, float dt) override;
  void sceneUnloaded(World& world) override;

  void add(BoxCollider2D& collider);
  int contactCount() const;
  // Held, not owned, for as long as the world lives; null brings back the default.
  void setPlacement(const CanvasPlacement* placement);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
