#pragma once
// The pregnancy runner: a walking mother-to-be whose health, shown as an eleven-step bar,
// rises on healthy food and falls on bad things; month pickups grow her belly. Health at or
// below 0 loses, the finish wins whatever the month.
#include <array>
#include <cstdint>
#include <string>

#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/ui.h"

// One look of the health bar: the picture, its colour and how much of it shows from the left.
struct BarSprite {
  std::string sprite;
  engine::Colour colour;
  float fill = 1;
};

class playerPreg : public engine::Behaviour {
 public:
  bool began = false;
  bool done = false;
  int32_t level = 0;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0, 0, 0};
  engine::Ref<engine::GameObject> beginButton;
  engine::Ref<engine::GameObject> finishButton;
  engine::Ref<engine::GameObject> failButton;
  // Set in the scene; no rule of this game switches them.
  engine::Ref<engine::GameObject> finishPar;
  engine::Controller animDance;
  engine::Ref<engine::GameObject> pregCanvas;  // the health and month display
  engine::Ref<engine::GameObject> cam1;        // running
  engine::Ref<engine::GameObject> cam2;        // the finish
  // The belly, `ball` to `ball6`, of growing size.
  std::array<engine::Ref<engine::GameObject>, 6> ball;
  int32_t month = 1;
  float health = 45;
  engine::Controller animWalk;
  engine::Controller animIdle;
  engine::Ref<engine::Image> healthBar;
  // `bar1` to `bar11`, full to empty.
  std::array<BarSprite, 11> bar;
  engine::Ref<engine::Text> timeText;

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void begin();
  void next();
  void restart();
  // Shows the belly of the new month.
  void checkMonth();

 private:
  void takeGood(engine::GameObject& food);
  void takeBad(engine::GameObject& thing);
  void takeCase(engine::GameObject& pickup);
  void crossFinish(engine::GameObject& line);
  void animate(const engine::Controller& controller);
};
