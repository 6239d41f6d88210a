#pragma once
// The fly-in pickup: a collectible that, after a short delay, moves toward its target at a fixed
// speed while the target is near, and credits the target once when it touches it. Each game
// gives its own delay, radius, speed, target tag and credit.
#include <cstdint>
#include <functional>

#include "platform/core/engine.h"

namespace idle {

struct FlyIn {
  float delay = 1.75f;       // seconds from creation until it may fly
  float radiusSquared = 70;  // it flies only while the target is nearer than this (squared)
  float speed = 12.5f;       // units per second
  const char* targetTag = "Player";

  // One frame of flight: toward `aim` (the target, or a point on it) by at most `speed` x frame
  // time, landing on it when closer, while `target` is nearer than the radius. True when it moved.
  bool approach(engine::Transform& self, engine::vec3 target, engine::vec3 aim) const;
};

}  // namespace idle

// The money pickup of the idle games.
class barberMoney : public engine::Behaviour {
 public:
  bool canFly = false;
  engine::Ref<engine::GameObject> player;
  engine::vec3 diff{0};
  engine::vec3 pos{0};
  idle::FlyIn fly;
  // Pays the target's walker; the game's template sets it. Without one the pickup is still
  // taken but pays nobody.
  std::function<void(engine::GameObject& target)> credit;

  void start() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;
  void onTriggerStay(engine::GameObject& other) override;

  void setFly();

 private:
  void collect(const engine::GameObject& other);
};
