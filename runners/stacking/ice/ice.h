#pragma once
// The ice runner: scoops of four flavours picked up on the track pile up on the runner's cone,
// obstacles knock the top one off, and the finish wins with a word on how high the pile got.
#include <array>
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/ui/ui.h"

class playerIce : public engine::Behaviour {
 public:
  bool began = false;
  bool done = false;     // nothing sets it: the time scale 0 of the win stops the runner
  int32_t objCount = 0;  // scoops on the cone
  int32_t level = 0;
  // The single first scoop.
  engine::Ref<engine::GameObject> objBegin;
  // `obj1` and `obj2`, the first two once there are two, then `obj3` to `obj12`.
  std::array<engine::Ref<engine::GameObject>, 12> obj;
  engine::Ref<engine::GameObject> beginButton;
  engine::Ref<engine::GameObject> winButton;
  engine::Template obstaclePar;
  engine::Ref<engine::GameObject> winPar;
  engine::MaterialRef brown;
  engine::MaterialRef white;
  engine::MaterialRef green;
  engine::MaterialRef red;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Text> finishText;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0, 0, 0};

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void begin();
  void next();
  // Takes the top scoop off.
  void checkObj();

 private:
  void takeIce(engine::GameObject& pickup);
  void hitObstacle(engine::GameObject& obstacle);
  void crossFinish(engine::GameObject& line);
};
