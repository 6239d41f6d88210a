#pragma once
// The bridge runner: the runner carries a stack of plates of its colour, stands on it, lays
// one plate into each gap of the track and falls short at a gap with no plate left. Plates of
// its colour add to the stack, plates of the other colours take one away, and colour zones
// recolour the runner and every plate it carries.
#include <array>
#include <cstdint>

#include "common/counting.h"
#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/ui/ui.h"

class playerBridge : public engine::Behaviour {
 public:
  bool done = false;
  bool began = false;
  // The plate stack, `p`, `p2` to `p20`.
  std::array<engine::Ref<engine::GameObject>, 20> p;
  // The character standing on the stack; it carries the animations.
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> playerArm;
  engine::Ref<engine::GameObject> playerShort;
  engine::Ref<engine::GameObject> beginButton;
  engine::Ref<engine::GameObject> winButton;
  engine::Ref<engine::GameObject> failButton;
  engine::Ref<engine::GameObject> winPar;
  engine::MaterialRef green;
  engine::MaterialRef blue;
  engine::MaterialRef orange;
  engine::Ref<engine::Text> levelText;
  int32_t plateCount = 0;  // no floor: wrong plates take it below 0
  int32_t color = 1;       // 1 green, 2 blue, 3 orange
  int32_t level = 0;
  engine::Controller animWalk;
  engine::Controller animIdle;
  engine::Controller animDance;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0, 0, 0};

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void begin();
  void next();
  void restart();
  // The plate stack and the character's height from `plateCount`.
  void checkPlate();
  // The colour's material on the character's parts and on every plate of the stack.
  void checkColor();

 private:
  void takePlate(engine::GameObject& plate);
  void takeZone(engine::GameObject& zone);
  void crossGap(engine::GameObject& gap);
  void crossFinish(engine::GameObject& line);
  const engine::MaterialRef& colorMaterial() const;
  void animate(const engine::Controller& controller);

  kit::CountDisplay plates_;
};
