#pragma once
// The dual-numbers runner: two number characters revolve about the runner as it moves on, and
// the joystick turns them. Gates add to or take from the character that passes them, and
// obstacles stop the runner while they fight a character down, one point at a time on both
// sides. A character at 0 loses the run; the finish line wins it.
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/ui/joystick.h"
#include "platform/ui/widgets.h"

class dualnumbersPlayer : public engine::Behaviour {
 public:
  bool canMove = false;
  bool over = false;  // nothing sets or reads it
  float speed = 0;
  float spd = 0;
  float moveSpd = 0;
  engine::Ref<engine::GameObject> leftNumber, rightNumber;
  engine::Ref<engine::GameObject> failText;
  engine::Ref<engine::Joystick> joystick;
  engine::vec2 desiredPos{0};
  // The way out of a finished run: the win panel, and `restart` behind both panels' buttons.
  engine::Ref<engine::GameObject> winButton;

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void fail();
  void restart();
};

// One character: its value, the amounts still to add and take, and its digit display.
class dualnumbersNumber : public engine::Behaviour {
 public:
  int32_t type = 0;
  int32_t number = 0;
  int32_t numberToAdd = 0;
  int32_t numberToRemove = 0;
  engine::Ref<engine::GameObject> player;
  engine::Template whitePar;
  engine::Ref<engine::GameObject> obstacle;
  // The digit display: n followed by the value shown.
  engine::Ref<engine::GameObject> n0, n1, n2, n3, n4, n5, n6, n7, n8, n9;

  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void addNumber();
  void removeNumber();
  void obstacleFight();

 private:
  void add(engine::GameObject& gate);
  void take(engine::GameObject& gate);
  void fight(engine::GameObject& touched);
  void passGate(engine::GameObject& gate, int32_t& amount);
  void showDigitStep(int from, int to);
  dualnumbersPlayer* runner() const;
};

// A gate: the amount it adds or takes.
class dualnumbersGate : public engine::Behaviour {
 public:
  int32_t number = 0;
  engine::Ref<engine::TextMesh> text;

  void start() override;
};

// An obstacle: its strength, shown as it is fought down.
class dualnumbersObstacle : public engine::Behaviour {
 public:
  int32_t number = 0;
  engine::Ref<engine::TextMesh> text;

  void update() override;
};
