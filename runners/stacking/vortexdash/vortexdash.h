#pragma once
// The entry game: a runner carries a spinning hole down a track, colour gates paint it
// orange or blue, and nearby objects are pulled into the hole. Swallowing an object of the
// other colour loses the run, reaching the finish wins it; either way the scene reloads.
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/ui/joystick.h"

// Colour codes shared by the runner and the objects.
inline constexpr int32_t kVortexOrange = 1;
inline constexpr int32_t kVortexBlue = 2;

class vortexdashPlayer : public engine::Behaviour {
 public:
  bool over = false;
  float speed = 0;
  float objSuckSpeed = 0;
  int32_t color = kVortexOrange;
  engine::Template goodPar;
  engine::Ref<engine::GameObject> winPar;
  engine::Ref<engine::GameObject> propeller;
  engine::Ref<engine::GameObject> failText;
  engine::MaterialRef orangeMat;
  engine::MaterialRef blueMat;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0};

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void failure();
  void restart();

 private:
  void paintOrange(engine::GameObject& gate);
  void paintBlue(engine::GameObject& gate);
  void paint(engine::GameObject& gate, int32_t code);
  void finish(engine::GameObject& line);
};

class vortexdashHole : public engine::Behaviour {
 public:
  engine::Template bluePref;
  engine::Template orangePref;
  engine::Ref<engine::GameObject> player;

  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void spawnOrangePar();
  void spawnBluePar();
  // A burst with the template's own rotation; nothing calls it yet.
  void spawnPlusPar();

 private:
  void burst(const engine::Template& effect);
};

class vortexdashObj : public engine::Behaviour {
 public:
  bool beingSucked = false;
  int32_t color = kVortexOrange;
  engine::Ref<engine::GameObject> hole;
  engine::Ref<engine::GameObject> player;

  void update() override;
  void onTriggerStay(engine::GameObject& other) override;
  void onTriggerExit(engine::GameObject& other) override;

 private:
  void setLoose(bool loose);
};
