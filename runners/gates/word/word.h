#pragma once
// The word runner: a rider on a column of letter cubes picked up from the track; "bad"
// objects take the newest cube away. At the finish the column's letters, in pickup order,
// are held against the level's word position by position, and 75 percent or more wins.
#include <array>
#include <cstdint>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/ui/joystick.h"
#include "platform/ui/widgets.h"

class wordPlayer : public engine::Behaviour {
 public:
  bool began = false;
  bool done = false;
  int32_t cubeCount = 0;
  int32_t totalLetter = 0;
  int32_t level = 0;
  float percent = 0;
  std::string s1, s2, s3, s4, s5, s6, s7, s8, s9, s10, s11;
  std::string os1, os2, os3, os4, os5, os6, os7, os8, os9, os10, os11;
  engine::Ref<engine::GameObject> puppet;
  engine::Template cubePrefab;
  engine::Ref<engine::GameObject> beginButton;
  engine::Ref<engine::GameObject> winButton, failButton, winPar;
  engine::Ref<engine::GameObject> c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Text> percentText;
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
  void checkLetter();

 private:
  static constexpr int kSlots = 11;
  std::array<engine::Ref<engine::GameObject>*, kSlots> slots() {
    return {&c1, &c2, &c3, &c4, &c5, &c6, &c7, &c8, &c9, &c10, &c11};
  }
  void takeCube(engine::GameObject& cube);
  void loseCube(engine::GameObject& bad);
  void finish(engine::GameObject& line);
  void animate(const engine::Controller& controller);
};

// A letter cube on the track.
class wordCube : public engine::Behaviour {
 public:
  std::string letter;
  engine::Ref<engine::TextMesh> wordText;

  void start() override;
};

// A cube of the runner's column, coloured by the scene it is in.
class wordCubePlayer : public engine::Behaviour {
 public:
  std::string letter;
  engine::Ref<engine::TextMesh> wordText;
  std::string levelName;
  engine::MaterialRef green, pink, orange;  // `green` is held; no scene applies it

  void start() override;
  void setText();
};

// The finish score: the weight of one right letter for the word's length (25 for 4 letters
// down to 9.1 for 11) added up in single precision for each position whose column letter
// equals its target letter. 0 for any length outside 4 to 11.
float wordPercent(int totalLetter, const std::string* column, const std::string* target);
