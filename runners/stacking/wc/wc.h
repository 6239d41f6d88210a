#pragma once
// The toilet plunge: a toilet sinks down a drain past pickups. Dirty ones add dirt to it, clean
// ones wash it off, and at no dirt at all it gleams.
#include <array>
#include <cstdint>

#include "common/counting.h"
#include "platform/core/engine.h"
#include "platform/ui/joystick.h"
#include "platform/ui/ui.h"

class playerWc : public engine::Behaviour {
 public:
  bool began = false;
  bool done = false;
  int32_t level = 0;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::GameObject> beginButton;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0, 0, 0};
  int32_t crapCount = 0;  // 8 from creation
  engine::Ref<engine::GameObject> finishButton;
  engine::Ref<engine::GameObject> finishPar;
  engine::Ref<engine::GameObject> dirt;
  // The dirt pieces `crap`, `crap2` to `crap11`.
  std::array<engine::Ref<engine::GameObject>, 11> crap;
  engine::Ref<engine::GameObject> gleamPar;

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void begin();
  void next();
  void checkCrap();

 private:
  void takeBad(engine::GameObject& pickup);
  void takeGood(engine::GameObject& pickup);
  void reachFinish(engine::GameObject& line);

  kit::CountDisplay pieces_;
};
