#pragma once
// The particle runner: the runner sprays a stream of particles ahead of it. Pickups widen or
// thin the stream, blocks across the track are worn down by the particles that hit them (each
// hit costs the stream some of its rate), and running into a block still standing loses.
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/physics/particle_system.h"
#include "platform/ui/ui.h"

class particlePlayer : public engine::Behaviour {
 public:
  bool began = false;
  float rateSpeed = 0;  // particles per second
  engine::Ref<engine::ParticleSystem> parSt;
  engine::Ref<engine::GameObject> beginButton;
  engine::Ref<engine::GameObject> failButton;
  engine::Ref<engine::GameObject> winButton;
  engine::Ref<engine::GameObject> winPar;
  int32_t level = 0;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0, 0, 0};

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void begin();
  void next();
  void restart();

 private:
  void takeGood(engine::GameObject& pickup);
  void takeBad(engine::GameObject& pickup);
  void hitWall(engine::GameObject& block);
  void crossFinish(engine::GameObject& line);
};

// A block on the track with its hit points written on it.
class particleCube : public engine::Behaviour {
 public:
  int32_t hp = 0;
  engine::Ref<engine::TextMesh> hpText;
  engine::Ref<engine::GameObject> player;

  void update() override;
  void onParticleCollision(engine::GameObject& emitter) override;
};
