#pragma once
// The sushi runner: a waiter carries a tray of sushi and a row of cups down the track, then
// serves the tables past the finish line; each table served raises the multiplier of the
// score, which is earned once the tray is empty.
#include <array>
#include <cstdint>

#include "common/counting.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

class playerSushi : public engine::Behaviour {
 public:
  bool began = false;
  bool done = false;
  bool finished = false;
  engine::Ref<engine::GameObject> beginButton;
  engine::Ref<engine::GameObject> winButton;
  engine::Ref<engine::GameObject> winPar;
  // The sushi display, `s1` to `s48`, and the cup display, `c1` to `c3`.
  std::array<engine::Ref<engine::GameObject>, 48> s;
  std::array<engine::Ref<engine::GameObject>, 3> c;
  int32_t sushiCount = 0;
  int32_t cupCount = 0;  // no floor: cups owed lower the score
  int32_t finalSushi = 0;
  int32_t finalCup = 0;
  int32_t finalScore = 0;
  int32_t multiplier = 0;
  int32_t level = 0;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Text> finalText;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0, 0, 0};

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void begin();
  void next();
  void checkSushi();
  void checkCup();

 private:
  void takeGood(engine::GameObject& sushi);
  void takeCoin(engine::GameObject& cup);
  void hitBad(engine::GameObject& obstacle);
  void crossFinish(engine::GameObject& line);
  void serveCase(engine::GameObject& table);
  void countSushi(int delta);
  void countCups(int delta);
  void checkWin();

  kit::CountDisplay sushi_;
  kit::CountDisplay cups_;
};
