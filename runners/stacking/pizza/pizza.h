#pragma once
// The pizza runner: collect pizzas on the track, dress them in the topping zones, cross the
// finish line and hand every pizza out at the coins for the score.
#include "common/counting.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

// One pizza of the stack on the runner.
class pizzaPizza : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> pepperoni;
  engine::Ref<engine::GameObject> mushroom;
  engine::Ref<engine::GameObject> olive;
  engine::Ref<engine::GameObject> pepper;

  void onTriggerEnter(engine::GameObject& other) override;
  void resetAll();
};

// The runner controller of the pizza runner.
class playerPizza : public engine::Behaviour {
 public:
  bool began = false;
  bool finished = false;
  bool done = false;
  bool canTake = true;
  bool canGive = true;
  engine::Ref<engine::GameObject> beginButton;
  engine::Ref<engine::GameObject> winButton;
  engine::Ref<engine::GameObject> winPar;
  engine::Ref<engine::GameObject> p1;
  engine::Ref<engine::GameObject> p2;
  engine::Ref<engine::GameObject> p3;
  engine::Ref<engine::GameObject> p4;
  engine::Ref<engine::GameObject> p5;
  engine::Ref<engine::GameObject> firstTable;
  int level = 0;
  int pizzaCount = 0;
  int finalPizza = 0;
  int multiplier = 0;
  int finalScore = 0;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Text> finalScoreText;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0, 0, 0};

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void begin();
  void next();
  void takeReset();
  void giveReset();
  void checkPizza();

 private:
  void takeGood(engine::GameObject& pizza);
  void hitBad(engine::GameObject& obstacle);
  void crossFinish(engine::GameObject& line);
  void giveAtCoin(engine::GameObject& coin);
  void checkWin();

  kit::CountDisplay pizzas_;
};
