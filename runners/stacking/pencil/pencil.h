#pragma once
// The pencil runner: a pencil whose length is a size from 1 to 30 rides a carrier down the
// track. Pens lengthen it, bad pens, obstacles and every piece of paper it writes on shorten
// it; leaving the range before the finish line loses, and using it up on the paper past the
// finish line wins.
#include <array>
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/ui/ui.h"

class playerPencil : public engine::Behaviour {
 public:
  bool began = false;
  bool done = false;
  bool finished = false;
  int32_t level = 0;
  engine::Ref<engine::GameObject> beginButton;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0, 0, 0};
  int32_t size = 10;  // the length step, 1 to 30 while the run goes on
  engine::Ref<engine::GameObject> winButton;
  engine::Ref<engine::GameObject> winPar;
  engine::Ref<engine::GameObject> failButton;
  // The pencil's visible parts, hidden on a fail.
  engine::Ref<engine::GameObject> part1;
  engine::Ref<engine::GameObject> part2;
  engine::Ref<engine::GameObject> paper;
  engine::MaterialRef matBlack;  // marks a paper piece as written on

  void start() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void begin();
  void next();
  void restart();
  // The pencil's length from `size`, or the end of the run once it leaves 1 to 30.
  void resize();
  void destroyerPaper();

 private:
  void writeOn(engine::GameObject& piece);
  void takePen(engine::GameObject& pen);
  void takePenBad(engine::GameObject& pen);
  void hitObstacle(engine::GameObject& obstacle);
  void crossFinish(engine::GameObject& line);
  void changeSize(engine::GameObject& touched, int by);
};

// The carrier the pencil rides: it moves forward while the pencil runs, and the pencil's own
// steering moves it across.
class pencilParent : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> player;  // the pencil

  void fixedUpdate() override;
};

// A piece of paper on the track: once written on it goes away a moment later.
class paperObj : public engine::Behaviour {
 public:
  void destroyIt();
  void destroyNow();
};
