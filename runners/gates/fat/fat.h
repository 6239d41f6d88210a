#pragma once
// The fat tongue runner: a character walks forward shooting tongues at a fixed rate. Food
// tables need a number of tongue hits and then send their food flying to the character, which
// grows fatter on it; width and height gates change the tongue's range and rate, a diet gate
// slims the body. Touching a table or growing too thin loses. Past the finish the character
// walks through numbered blocks and wins at the first whose weight limit it meets.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/blend_shapes.h"
#include "platform/ui/joystick.h"
#include "platform/ui/widgets.h"

class fatBody;

// What a width or height gate of one `value` changes on the runner.
struct fatGateEffect {
  int32_t value;
  float fireRate;
  float lifetime;
  bool slim;  // the body's `decrease`
};

class fatPlayer : public engine::Behaviour {
 public:
  bool began = true;
  bool done = false;
  int32_t level = 0;
  engine::Ref<engine::GameObject> body;
  engine::Template tongue;
  engine::Template yummyPar, goodPar, badPar;
  engine::Ref<engine::GameObject> startText;
  engine::Ref<engine::GameObject> winButton, winPar;
  engine::Ref<engine::GameObject> failButton;
  float fireRate = 0.22f;
  float lifetime = 1.25f;
  float bodyChub = 0;
  engine::Controller animIdle, animWalk;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0};

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void begin();
  void fire();
  void win();
  void fail();
  void next();
  void restart();

 private:
  fatBody* fatBodyOf() const;
  void eat(engine::GameObject& food);
  void takeGood(engine::GameObject& gate);
  void takeBad(engine::GameObject& gate);
  void takeGate(engine::GameObject& gate, const char* tag, std::span<const fatGateEffect> effects,
                const engine::Template& effect);
  void reachBlock(engine::GameObject& block);
  void showEffect(const engine::Template& effect);

  engine::Ref<engine::Animator> animator_;
};

class fatBody : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> player;
  float bodyChub = 0;
  engine::Ref<engine::BlendShapes> skinnedMeshRenderer;

  void start() override;

  void increase();
  void increase2();
  void increase3();
  void decrease();
  void checkSize();

 private:
  void change(float weight1, float weight2);
};

class fatTongue : public engine::Behaviour {
 public:
  float lifetime = 0;

  void start() override;
  void update() override;

  void death();
};

class fatTable : public engine::Behaviour {
 public:
  bool done = false;
  int32_t value = 0;
  int32_t foodIndex = 0;
  float needed = 0;
  float totalDecreaseSize = 3.04f;
  float firstDecrease = 0;
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> food;
  engine::Ref<engine::GameObject> textStuff;
  engine::Template tonguePar;
  std::vector<engine::Ref<engine::GameObject>> foods;
  engine::Ref<engine::TextMesh> text;

  void start() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void decrease();
  void decreaseEffect();

 private:
  void release();
  void takeHit(engine::GameObject& tongue);
};

class fatFood : public engine::Behaviour {
 public:
  bool canFly = false;
  engine::Ref<engine::GameObject> player;
  int32_t value = 0;

  void update() override;
};

// A finish block; the runner reads its number.
class fatFinish : public engine::Behaviour {
 public:
  int32_t value = 0;
};
