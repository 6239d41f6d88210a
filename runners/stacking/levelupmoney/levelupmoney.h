#pragma once
// The level-up money runner: the runner stacks dollars, gold, rubies and diamonds into a column
// on its head. A priced gate lets it through only when its money reaches the price, and then
// adds the gate's items; a gate it cannot afford loses the run and the finish line wins it,
// the scene starting over 3 s later either way.
#include <cstdint>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/joystick.h"
#include "platform/ui/widgets.h"

class levelupmoneyPlayer : public engine::Behaviour {
 public:
  bool canMove = false;
  engine::Template dollarMan, goldMan, rubyMan, diamondMan;
  engine::Ref<engine::GameObject> bottomObj;  // no rule reads it
  engine::Ref<engine::GameObject> lastObj;
  engine::Template dollarPrefab, goldPrefab, rubyPrefab, diamondPrefab;
  engine::Ref<engine::GameObject> goodPar;  // no rule shows it
  engine::Ref<engine::GameObject> failText;
  engine::Ref<engine::GameObject> winPar;
  float speed = 0;
  float money = 0;
  int32_t moneyCount = 0;
  int32_t dollarToAdd = 0;
  int32_t dollarToRemove = 0;
  int32_t goldToAdd = 0;
  int32_t rubyToAdd = 0;
  int32_t diamondToAdd = 0;
  std::vector<engine::Ref<engine::GameObject>> dollars;
  engine::Controller animIdle;
  engine::Ref<engine::Text> valueText;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0};
  // The figure the animation plays on.
  engine::Ref<engine::GameObject> puppet;

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void addDollar();
  void addGold();
  void addRuby();
  void addDiamond();
  void removeDollar();
  void gonext();

  // How one kind of money item stacks.
  struct Kind;

 private:
  void addItem(const Kind& kind);
  void payGate(engine::GameObject& gate);
  void endRun();
};

// A priced gate: the items it gives and what they cost.
class levelupmoneyMoney : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> player;
  int32_t type = 0;
  int32_t count = 0;
  float value = 0;
  engine::Ref<engine::TextMesh> text;
  engine::Ref<engine::SpriteRenderer> textBox;

  void start() override;
  void update() override;
};

// An item of the column: it pops in, falls onto the column and then holds.
class levelupmoneySpawnedMoney : public engine::Behaviour {
 public:
  engine::Ref<engine::Rigidbody> rb;

  void start() override;

  void disableRb();
  void decreaseEffect();
};
