#pragma once
// The flower runner: "water" gates grow a flower a stage, "scissors" gates cut it back, and
// the finish grades the flower that arrives (stages 0 to 13).
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/joystick.h"
#include "platform/ui/widgets.h"

class flowerPlayer : public engine::Behaviour {
 public:
  bool began = false;
  bool done = false;  // nothing in this game sets it: the time scale 0 of the win stops the runner
  int32_t flowerCount = 0;
  int32_t level = 0;
  engine::Ref<engine::GameObject> beginButton;
  // The stage display, in the order of its rows.
  engine::Ref<engine::GameObject> branch, leaf, leaf2, flower, flower2, flower3, flower4, flower5, flower6, flower7,
      flower8, flower9, flower10, flower11;
  engine::Template waterParticle;
  engine::Template scissorsParticle;
  engine::Ref<engine::GameObject> winParticle;
  engine::Ref<engine::GameObject> failButton;  // the game has no fail; the scene still holds the panel
  engine::Ref<engine::GameObject> winButton;
  engine::Ref<engine::Text> finishText;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0};

  void awake() override;
  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void begin();
  void next();
  void checkFlower();

 private:
  void grow(engine::GameObject& gate, int delta, const engine::Template& effect);
  void finish();
};
