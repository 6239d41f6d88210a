#pragma once
// The shovel runner: a ball of ice cream grows in the runner's shovel while it picks up its
// own colour, and becomes a scoop on the cone once big enough. Colour zones change the colour
// and the ball with it; an obstacle or a pickup of another colour loses the ball, never the
// scoops already made.
#include <array>
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/ui/ui.h"

class iceShovel : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> shovel;
  // The growing ball in each colour; only one shows at a time.
  engine::Ref<engine::GameObject> greenBall;
  engine::Ref<engine::GameObject> brownBall;
  engine::Ref<engine::GameObject> pinkBall;
  // The scoop slots: `oBegin` alone, then `o`, `o2` (the first two once there are two) and
  // `o3` to `o12`.
  engine::Ref<engine::GameObject> oBegin;
  std::array<engine::Ref<engine::GameObject>, 12> o;
  engine::Ref<engine::GameObject> beginButton;
  engine::Ref<engine::GameObject> winButton;
  engine::Ref<engine::GameObject> winPar;
  engine::MaterialRef matGreen;
  engine::MaterialRef matBrown;
  engine::MaterialRef matPink;
  engine::MaterialRef matNormalGreen;
  engine::MaterialRef matNormalBrown;
  engine::MaterialRef matNormalPink;
  bool began = false;
  bool done = false;
  int32_t level = 0;
  int32_t color = 1;       // 1 green, 2 brown, 3 pink
  int32_t iceCount = 0;    // scoops made
  int32_t latestBall = 0;  // colour of the ball just turned into a scoop, 0 when none
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Text> countText;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0, 0, 0};

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void begin();
  void next();
  // Puts a scoop of `latestBall`'s colour on the cone.
  void addIce();

 private:
  void takePickup(engine::GameObject& pickup);
  void takeZone(engine::GameObject& zone);
  void hitObstacle(engine::GameObject& obstacle);
  void crossFinish(engine::GameObject& line);
  void loseBall();
};
