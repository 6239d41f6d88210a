#pragma once
// The giant runner: a giant whose size grows at "good" gates and shrinks at "bad" gates. At an
// attack zone it stops and a group of opponents walks at it over the navigation mesh; while one
// touches it both lose hit points every physics step, and each time the giant's run out it
// shrinks by one size. Out of hit points at size 0 it fails; the finish line wins.
#include <array>
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/ui/joystick.h"
#include "platform/ui/widgets.h"

class playerGiant : public engine::Behaviour {
 public:
  bool began = false;
  bool done = false;
  bool attacking = false;
  engine::Ref<engine::GameObject> beginButton;
  engine::Ref<engine::GameObject> failButton;
  engine::Ref<engine::GameObject> winButton, winPar;
  engine::Template bubHaha, bubNo, bubNoOne;
  engine::Ref<engine::GameObject> bodyPart, bodyPart2;
  engine::Template greenPar;
  int32_t size = 0;
  int32_t level = 0;
  float idleTime = 0;
  float hp = 0;
  engine::Controller animWalk, animIdle, animPunch, animDance;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0};
  // The figure the animations play on.
  engine::Ref<engine::GameObject> puppet;

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::GameObject& other) override;
  void onTriggerStay(engine::GameObject& other) override;

  void begin();
  void checkSize();
  void next();
  void restart();

 private:
  void grow(engine::GameObject& gate);
  void shrink(engine::GameObject& gate);
  void attackZone(engine::GameObject& zone);
  void finish(engine::GameObject& line);
  void fight(engine::GameObject& opponent);
  void fail();
  void endAttack();
  void loseSize();
  void bubble(const engine::Template& bubble);
  void animate(const engine::Controller& controller);

  float loggedIdle_ = 0;
};

// An attack zone: the opponents standing by it and how many of them it sends.
class giantAttacker : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> op1, op2, op3, op4, op5, op6, op7, op8, op9, op10, op11, op12, op13, op14, op15, op16,
      op17, op18, op19, op20;
  int32_t opCount = 0;

  void attack();

  std::array<engine::Ref<engine::GameObject>*, 20> opponents() {
    return {&op1,  &op2,  &op3,  &op4,  &op5,  &op6,  &op7,  &op8,  &op9,  &op10,
            &op11, &op12, &op13, &op14, &op15, &op16, &op17, &op18, &op19, &op20};
  }
};

// One opponent: waits with its agent off until its zone sends it at the giant.
class giantOpponent : public engine::Behaviour {
 public:
  bool canAttack = false;
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<engine::GameObject> player;
  engine::Template destroyPar;
  engine::Controller animPunch;
  float hp = 100;
  // The figure the animation plays on.
  engine::Ref<engine::GameObject> puppet;

  void start() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void attack();
};

// A speech bubble over the giant, gone 2 s after it shows.
class giantBubble : public engine::Behaviour {
 public:
  void start() override;

  void destroy();
};
