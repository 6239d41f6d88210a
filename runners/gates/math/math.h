#pragma once
// The number runner: a rider on a column of number cubes picked up from the track. "good"
// gates merge the column into one cube holding the sum, "bad" gates into one holding the
// first number minus all the others; the finish wants a total of 30 or more.
#include <array>
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/ui/joystick.h"
#include "platform/ui/widgets.h"

class mathPlayer : public engine::Behaviour {
 public:
  bool began = false;
  bool done = false;  // nothing in this game sets it: the time scale 0 of the finish stops the runner
  int32_t cubeCount = 0;
  int32_t level = 0;
  int32_t memoryNumber = 0;
  engine::Ref<engine::GameObject> puppet;
  engine::Template cubePrefab;
  engine::Ref<engine::GameObject> beginButton;
  engine::Ref<engine::GameObject> winButton, winPar;
  engine::Ref<engine::GameObject> failButton;
  engine::Template greenPar, redPar;
  engine::Ref<engine::GameObject> c1, c2, c3, c4, c5, c6, c7;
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
  void checkCube();

 private:
  std::array<engine::Ref<engine::GameObject>*, 7> slots() { return {&c1, &c2, &c3, &c4, &c5, &c6, &c7}; }
  int numberIn(int slot);
  void takeCube(engine::GameObject& cube);
  void addUp(engine::GameObject& gate);
  void subtract(engine::GameObject& gate);
  void mergeAt(bool good);
  void finish(engine::GameObject& line);
  void animate(const engine::Controller& controller);

  int32_t loggedNumber_ = 0;
};

// A number cube on the track.
class mathCube : public engine::Behaviour {
 public:
  int32_t number = 0;
  engine::Ref<engine::TextMesh> wordText;

  void start() override;
};

// A cube of the runner's column; the runner copies the number in right after making it.
class mathCubePlayer : public engine::Behaviour {
 public:
  int32_t number = 0;
  engine::Ref<engine::TextMesh> wordText;

  void start() override;
  void setText();
};
