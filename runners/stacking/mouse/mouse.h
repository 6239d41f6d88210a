#pragma once
// The mouse runner: a pack of mice runs down the track ahead of a cat. Cheese grows the pack,
// obstacles and traps cut it down, and the pack that reaches the finish wins; losing the last
// mouse loses the run.
#include <array>
#include <cstdint>

#include "common/counting.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

class playerMouse : public engine::Behaviour {
 public:
  bool began = false;
  bool done = false;
  int32_t mouseCount = 0;  // 1 from creation
  // The count display: the mice `b`, `b2` to `b18`.
  std::array<engine::Ref<engine::GameObject>, 18> b;
  engine::Ref<engine::GameObject> beginButton;
  engine::Ref<engine::GameObject> failButton;
  engine::Ref<engine::GameObject> winButton;
  engine::Ref<engine::GameObject> winPar;
  engine::Template cheesePar;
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
  void checkBee();

 private:
  void takeCheese(engine::GameObject& cheese, engine::vec3 effectOffset, int mice);
  void takeGood(engine::GameObject& cheese);
  void takeGood2(engine::GameObject& cheese);
  void hitObstacle(engine::GameObject& obstacle);
  void hitBad(engine::GameObject& trap);
  void crossFinish(engine::GameObject& line);
  void checkCount();

  kit::CountDisplay mice_;
};

// The cat behind the pack: it walks along its own forward axis once the mice have begun.
class mouseCat : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> player;

  void start() override;
  void update() override;
};
