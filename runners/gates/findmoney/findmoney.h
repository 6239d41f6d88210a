#pragma once
// The find-the-money runner: the runner carries a money pile; obstacles take three. At each
// station it stops for a shell game of three cups: the player starts it, the cups shuffle,
// the player picks one, and finding the money adds three. The finish pays out the money
// carried, 100 dollars a unit.
#include <cstdint>

#include "common/counting.h"
#include "platform/core/engine.h"
#include "platform/ui/joystick.h"
#include "platform/ui/widgets.h"

class findmoneyPlayer : public engine::Behaviour {
 public:
  bool began = false;
  bool isFinding = false;  // the stop flag: a shell game is on
  bool done = false;
  int32_t money = 0;
  int32_t level = 0;
  engine::Ref<engine::GameObject> puppet;
  engine::Ref<engine::GameObject> beginButton;
  engine::Ref<engine::GameObject> winButton, winPar;
  engine::Ref<engine::GameObject> failButton;  // held; the game has no fail
  // The money display, `m` first.
  engine::Ref<engine::GameObject> m, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Text> scoreText;
  engine::Controller animIdle, animWalk;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0};

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void begin();
  void next();
  void restart();
  void checkMoney();
  void setMove();

 private:
  void reachStation(engine::GameObject& station);
  void hitObstacle(engine::GameObject& obstacle);
  void finish(engine::GameObject& line);

  kit::CountDisplay pile_;
};

// A shell-game station, on an object tagged "spawner".
class findmoneyController : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> cup;  // the cup over the money
  engine::Ref<engine::GameObject> cup2, cup3;
  engine::Ref<engine::GameObject> pickCanvas;
  engine::Ref<engine::GameObject> confettiPar;
  engine::Ref<engine::GameObject> startButton;
  engine::Ref<engine::GameObject> money;
  engine::Ref<engine::GameObject> player;
  // The cups' places when the current swap began.
  int32_t cupPos = 0, cupPos2 = 0, cupPos3 = 0;
  int32_t totalTurn = 0;  // swaps left
  bool began = false;
  bool done = false;  // the shuffle is over and the pick open
  engine::Ref<engine::Text> findText;

  void start() override;
  void update() override;

  void getReady();
  void startMove();
  void move();
  void setReleaseMoney();
  void pickLeft();
  void pickMid();
  void pickRight();
  void won();
  void lost();
  void goOff();

 private:
  void pick(int place);
};

// One cup: its place (-1 left, 0 middle, 1 right) and the waypoints it moves along.
class findmoneyCup : public engine::Behaviour {
 public:
  int32_t pos = 0;
  int32_t moveCount = 0;  // legs left of the current side move
  engine::Ref<engine::GameObject> money;
  engine::Ref<engine::GameObject> pos0, pos1, pos_1;
  engine::Ref<engine::GameObject> pos05, pos_05;
  engine::Ref<engine::GameObject> pos05back, pos_05back;
  bool canMidToLeft = false, canLeftToMid = false, canMidToRight = false, canRightToMid = false;
  bool canMoveAtAll = false;
  bool canMoveDown = false, canMoveUp = false;
  bool gold = false;  // held; nothing reads it
  engine::vec3 target{0};

  void update() override;

  void moveDown();
  void moveUp();
  void midToLeft();
  void leftToMid();
  void midToRight();
  void rightToMid();
  void minusCount();
  void stopMoveUpDown();
  void parentMoney();
  void releaseMoney();

 private:
  void startSideMove(bool findmoneyCup::*flag);
};
