#pragma once
// The bee runner: a swarm of bees flies down the track, flower beds add bees, wasps and
// smoke take them, and past the finish line every flower takes one bee to pollinate it. The
// run is won when the last bee has landed; running out before the line loses it.
#include <array>
#include <cstdint>

#include "common/counting.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

class playerBee : public engine::Behaviour {
 public:
  bool began = false;
  bool done = false;
  bool finished = false;
  int32_t beeCount = 0;  // 1 from creation
  // The count display: the bees `b`, `b2` to `b31`.
  std::array<engine::Ref<engine::GameObject>, 31> b;
  engine::Ref<engine::GameObject> beginButton;
  engine::Ref<engine::GameObject> failButton;
  engine::Ref<engine::GameObject> winButton;
  engine::Ref<engine::GameObject> winPar;
  engine::Ref<engine::Text> levelText;
  int32_t level = 0;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0, 0, 0};

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void begin();
  void next();
  void restart();
  void checkBee();

 private:
  void count(int delta);
  void pollinate(engine::GameObject& flower);
  void checkCount();

  kit::CountDisplay bees_;
};

// A flower past the finish line; the bee that lands on it shows.
class beeFlower : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> bee;

  void activate();
};
