#pragma once
// The clothes runner: coloured clothes picked up on the track pile into a stack of up to
// twenty pieces, obstacles knock four off, and past the finish the camera turns to an iron
// that runs over ironing spots, each raising the multiplier of the stack's final score.
#include <array>
#include <cstdint>

#include "common/counting.h"
#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/ui/ui.h"

class playerClothes : public engine::Behaviour {
 public:
  bool began = false;
  bool finished = false;
  bool done = false;  // nothing sets it: the finish stops the runner, the iron's win the time
  engine::Ref<engine::GameObject> beginButton;
  // The clothes stack, `c1` to `c20`, each with its own mesh renderer.
  std::array<engine::Ref<engine::GameObject>, 20> c;
  engine::Ref<engine::GameObject> cam1;  // running
  engine::Ref<engine::GameObject> cam2;  // the finale
  engine::Ref<engine::GameObject> iron;
  engine::MaterialRef green;
  engine::MaterialRef blue;
  engine::MaterialRef pink;
  engine::MaterialRef currentMat;  // of the last piece collected
  int32_t level = 0;
  int32_t clotchesCount = 0;  // kept within 0 to 20 each frame
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0, 0, 0};

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void begin();
  // Raises the level counter, then loads the next scene.
  void next();
  void checkClothes();
  void moveIron();

 private:
  void takeGood(engine::GameObject& piece);
  void hitObstacle(engine::GameObject& obstacle);
  void crossFinish(engine::GameObject& line);

  kit::CountDisplay stack_;
};

// A clothes pickup: its colour code picks its material.
class clothesClothes : public engine::Behaviour {
 public:
  int32_t color = 1;  // 1 green, 2 blue, 3 pink
  engine::MaterialRef green;
  engine::MaterialRef blue;
  engine::MaterialRef pink;

  void start() override;
};

// The iron of the finale: it runs over the ironing spots once the runner has crossed the
// finish, and its own finish wins with the stack times the spots ironed.
class clothesIron : public engine::Behaviour {
 public:
  bool canMove = false;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0, 0, 0};
  engine::Ref<engine::Text> bonusText;
  engine::Ref<engine::Text> finalText;
  int32_t bonus = 0;
  int32_t finalScore = 0;
  engine::Ref<engine::GameObject> player;  // the object tagged "Player"
  engine::Ref<engine::GameObject> winButton;
  engine::Ref<engine::GameObject> winPar;
  engine::Template steamPar;

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void disableText();

 private:
  void ironSpot(engine::GameObject& spot);
  void crossFinish(engine::GameObject& line);
};
