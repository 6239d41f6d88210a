#pragma once
// The burger runner: every ingredient picked up on the track becomes a new layer on top of the
// burger the runner carries, every obstacle knocks the top layer off, and at the finish line the
// bun top goes on and the burger's size is rated.
#include <array>
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

class burgerPlayer : public engine::Behaviour {
 public:
  // The stack holds at most this many layers; the count runs on past it.
  static constexpr int kSlots = 20;

  bool began = false;
  bool done = false;  // nothing sets it: the time scale 0 of the win stops the runner
  engine::Template meat;
  engine::Template cheese;
  engine::Template greens;
  engine::Template tomato;
  engine::Template burgerHead;  // the bun top put on at the finish line
  engine::Template obstaclePar;
  engine::Ref<engine::GameObject> winPar;
  engine::Ref<engine::GameObject> beginButton;
  engine::Ref<engine::GameObject> winButton;
  // `obj1` to `obj20`, bottom to top: slot n holds the layer made when the stack had n-1.
  std::array<engine::Ref<engine::GameObject>, kSlots> obj;
  int32_t objectCount = 0;
  int32_t level = 0;
  engine::Ref<engine::Text> finishText;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0, 0, 0};

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void begin();
  void next();

  // How high above the runner a layer made on a stack of `layers` stands, and the bun top too.
  static float layerHeight(int layers);
  // The size verdict for `count` ingredients taken.
  static const char* verdict(int count);

 private:
  void takeIngredient(engine::GameObject& pickup);
  void hitObstacle(engine::GameObject& obstacle);
  void crossFinish(engine::GameObject& line);
};

// What the ingredient behaviours share: at creation the new layer is lowered by its own amount
// (its look sits that much above its origin) and hung under the object tagged "objects parent",
// which the runner carries, keeping where it stands in the world.
class burgerIngredient : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> parentO;

  void start() override;

 protected:
  explicit burgerIngredient(float drop) : drop_(drop) {}

 private:
  float drop_;
};

class burgerCheese : public burgerIngredient {
 public:
  static constexpr float kDrop = 3.3f;
  burgerCheese() : burgerIngredient(kDrop) {}
};

class burgerGreens : public burgerIngredient {
 public:
  static constexpr float kDrop = 0.8f;
  burgerGreens() : burgerIngredient(kDrop) {}
};

class burgerTomato : public burgerIngredient {
 public:
  static constexpr float kDrop = 0.8f;
  burgerTomato() : burgerIngredient(kDrop) {}
};

class burgerHead : public burgerIngredient {
 public:
  static constexpr float kDrop = 1.2f;
  burgerHead() : burgerIngredient(kDrop) {}
};

// The meat patty only takes its place under the parent.
class burgerObject : public burgerIngredient {
 public:
  static constexpr float kDrop = 0;
  burgerObject() : burgerIngredient(kDrop) {}
};
