#pragma once
// The drink runner: the runner carries a column of glasses; a good gate pours two more, a bad
// gate spills two, lemons go on top, and the finish wins. There is no level and no loss.
#include <array>
#include <cstdint>

#include "common/counting.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

class playerDrink : public engine::Behaviour {
 public:
  bool began = false;
  bool done = false;  // nothing sets it: the time scale 0 of the win stops the runner
  bool canTake = true;
  // The glass display, `bev1` to `bev16`, and the lemons, `lem1` to `lem3`.
  std::array<engine::Ref<engine::GameObject>, 16> bev;
  std::array<engine::Ref<engine::GameObject>, 3> lem;
  engine::Ref<engine::GameObject> beginButton;
  engine::Ref<engine::GameObject> finishButton;
  engine::Ref<engine::GameObject> winPar;
  int32_t bevCount = 0;
  int32_t lemonCount = 0;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0, 0, 0};

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void begin();
  void next();
  void restart();
  void resetTake();
  void bevCheck();
  void lemonCheck();

 private:
  void pour(int glasses);
  void takeLemon(engine::GameObject& lemon);
  void crossFinish();

  kit::CountDisplay glasses_;
};
