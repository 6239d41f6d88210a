#pragma once
// The cake runner: each cake slice picked up adds a layer to the cake on the runner's tray,
// obstacles knock two off, and strawberries and kiwis decorate the top layer once the cake is
// seven layers high. The finish wins.
#include <array>
#include <cstdint>

#include "common/counting.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

class playerCake : public engine::Behaviour {
 public:
  using Strawberries = std::array<engine::Ref<engine::GameObject>, 8>;
  using Kiwis = std::array<engine::Ref<engine::GameObject>, 4>;

  bool began = false;
  bool done = false;  // nothing sets it: the time scale 0 of the win stops the runner
  engine::Ref<engine::GameObject> beginButton;
  engine::Ref<engine::GameObject> finishButton;
  engine::Ref<engine::GameObject> finishPar;
  // The layer display, `cake`, `cake2` to `cake10`.
  std::array<engine::Ref<engine::GameObject>, 10> cake;
  // The toppings of the four highest layers: `cake10straw`, `cake10straw2` to
  // `cake10straw8`, then `cake10kiwi` to `cake10kiwi4`, and likewise for layers 9, 8, 7.
  Strawberries cake10straw;
  Kiwis cake10kiwi;
  Strawberries cake9straw;
  Kiwis cake9kiwi;
  Strawberries cake8straw;
  Kiwis cake8kiwi;
  Strawberries cake7straw;
  Kiwis cake7kiwi;
  int32_t level = 0;
  int32_t cakeCount = 0;
  int32_t strawCount = 0;
  int32_t kiwiCount = 0;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0, 0, 0};

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void begin();
  void next();
  void checkCake();
  void checkStraw();
  void checkKiwi();

 private:
  void takeGood(engine::GameObject& slice);
  void takeStraw(engine::GameObject& strawberry);
  void takeKiwi(engine::GameObject& kiwi);
  void hitObstacle(engine::GameObject& obstacle);
  void crossFinish(engine::GameObject& line);
  // Layers 10, 9, 8, 7 in that order: the first of them shown is the top, 0 to 3; -1 when
  // fewer than seven layers show.
  int topLayer() const;

  kit::CountDisplay layers_;
};
