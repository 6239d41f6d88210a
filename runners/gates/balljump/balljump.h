#pragma once
// The ball-jump runner: a stack of balls under gravity moves forward only while it is in the
// air, lifted by the jump button. Ball gates add or take balls, blocks trade a ball for a
// point, and the finish compares the points with the level's target.
#include <cstdint>

#include "common/counting.h"
#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/widgets.h"

class balljumpPlayer : public engine::Behaviour {
 public:
  bool began = false;
  bool grounded = false;
  bool onBlock = false;
  bool done = false;  // nothing reads or writes it
  bool canTakeGood = true;
  engine::Ref<engine::GameObject> beginButton;
  engine::Ref<engine::GameObject> winButton;
  engine::Ref<engine::GameObject> failButton;
  engine::Template destroyPar;
  engine::Ref<engine::GameObject> winPar;
  // The ball display, `b` first.
  engine::Ref<engine::GameObject> b, b2, b3, b4, b5, b6, b7, b8, b9, b10, b11, b12, b13, b14, b15;
  int32_t ballCount = 1;
  int32_t needed = 0;
  int32_t score = 0;
  int32_t level = 0;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Text> scoreText;
  engine::Ref<engine::Rigidbody> rb;

  void start() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;
  void onTriggerExit(engine::GameObject& other) override;

  void jump();
  void checkBall();
  void resetTakeGood();
  void next();
  void restart();

 private:
  void countBalls(int delta);
  void hitBlock(engine::GameObject& block);
  void finish();

  kit::CountDisplay balls_;
};

// The ball-jump scenes' camera carries it; it does nothing of its own.
class balljumpCamera : public engine::Behaviour {};
