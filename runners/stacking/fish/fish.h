#pragma once
// The fishing line: a hook sinks past spawners that send fish, crabs and boots swimming across
// its path. Whatever it touches is hung on the line and adds its worth; at the bottom the
// level's worth, the running total and the best level are shown and kept.
#include <array>
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/ui/joystick.h"
#include "platform/ui/ui.h"

class playerFish : public engine::Behaviour {
 public:
  bool began = false;
  bool done = false;
  int32_t level = 0;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::GameObject> beginButton;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0, 0, 0};
  std::array<engine::Ref<engine::GameObject>, 12> obj;  // `obj1` to `obj12`
  engine::Template objFish;
  engine::Template objFish2;
  engine::Template objCrab;
  engine::Template objBoot;
  engine::Ref<engine::GameObject> finishButton;
  engine::Ref<engine::GameObject> finishPar;
  int32_t objCount = 0;
  int32_t value = 0;
  int32_t best = 0;
  int32_t totalValue = 0;
  int32_t displayTotal = 0;
  engine::Ref<engine::Text> valueText;
  engine::Ref<engine::Text> bestText;
  engine::Ref<engine::Text> totalText;

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void begin();
  void next();

 private:
  void catchFish(engine::GameObject& swimmer);
  void catchFish2(engine::GameObject& swimmer);
  void catchCrab(engine::GameObject& swimmer);
  void catchBoot(engine::GameObject& swimmer);
  void hang(engine::GameObject& swimmer, const engine::Template& hung, int worth);
  void passSpawner(engine::GameObject& spawner);
  void reachFinish(engine::GameObject& line);
};

// A spawner beside the hook's path: once the hook has begun it sends one swimmer after another
// across it, at a random delay each time.
class fishSpawn : public engine::Behaviour {
 public:
  engine::Template fish;
  engine::Template fish2;
  engine::Template crab;
  engine::Template boot;
  const engine::Template* spawnObj = nullptr;
  engine::Ref<engine::GameObject> player;
  float rate = 0;
  bool began = false;

  void start() override;
  void update() override;

  void spawn();
};

// A swimmer crossing the hook's path along its own -x, at a speed per fixed step.
class fishObjMove : public engine::Behaviour {
 public:
  float moveSpeed = 0;

  void start() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::GameObject& other) override;
};

// A catch hung on the line: it becomes the hook's child and sinks with it.
class fishPuppet : public engine::Behaviour {
 public:
  float angle = 0;
  engine::Ref<engine::GameObject> player;

  void start() override;
};
