#pragma once
// Tree cutting: a lumber walker carries a blade through a wood of 49 trees. A tree in the blade
// loses hit points every physics step, shrinks, throws chips and vanishes; its wood goes onto the
// walker's pile, which the sell zone turns into money. The stand sells a longer blade and more
// power. With every tree cut, the exit starts the next stage: the trees stand again and the
// ground takes the stage's colour.
#include <array>
#include <cstdint>
#include <vector>

#include "idle/common/fence.h"
#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/ui/joystick.h"
#include "platform/ui/widgets.h"

namespace tree {
inline constexpr int kTrees = 49;
inline constexpr int kPile = 70;
// Speed of a walker inside a tree of this `actualPower`; 0 above 5, where it cannot move.
float speedInTree(int actualPower);
// The tree's scale for its hit points, by bands of 10 below 95; none at 95 and above or below 0.
bool scaleForHp(float hp, float& scale);
}  // namespace tree

class playerTree : public engine::Behaviour {
 public:
  bool done = false;
  bool collided = false;
  bool treeCollided = false;
  bool showSold = false;
  bool canProceed = false;
  engine::Ref<engine::GameObject> blade1, blade2, blade3, blade4;
  std::vector<engine::Ref<engine::GameObject>> c;  // the wood pile, c1 first
  std::array<int32_t, tree::kTrees> t{};
  std::vector<engine::Ref<engine::GameObject>> tr;  // the trees, tree 1 first
  engine::Ref<engine::GameObject> buyMenu;
  float collected = 0;
  float capacity = 350;
  float money = 0;
  int32_t length = 1, power = 1, stage = 1;
  int32_t actualPower = 0;
  int32_t proceedCheck = 0;
  float moveSpeed = 0;
  engine::Ref<engine::Text> collectedText;
  engine::Ref<engine::Text> moneyText, soldText, fullText;
  engine::Ref<engine::Text> powerLevelText, powerPriceText, lengthLevelText, lengthPriceText;
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0};
  // The pile still shown while a sale runs it down; the sale itself credits at once.
  float pileCount = 0;

  void awake() override;
  void start() override;
  void fixedUpdate() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;
  void onTriggerStay(engine::GameObject& other) override;
  void onTriggerExit(engine::GameObject& other) override;

  void checkTree();
  void upgradeLength();
  void upgradePower();
  void movementReset();
  void disableSoldText();
  void sellAll();
  void checkCollected(float value);
  // A tree cut down: its flag is stored as 0 and its wood goes onto the pile.
  void treeCut(int index);

 private:
  void showBlade();
  void showPile(float value);
  void writeRows();

  idle::FencePushBack fence{0.2f, idle::FencePushBack::When::contactBegins};
};

class treeTree : public engine::Behaviour {
 public:
  int32_t type = 0;
  int32_t row = 0;
  float hp = 100;
  engine::Template partGreen, partBlue, partPink;
  engine::Template particle;
  engine::MaterialRef matGreen, matBlue, matPink;
  engine::Ref<engine::GameObject> player;
  bool killed = false;
  int32_t stage = 0;
  int32_t actualPower = 0;
  // Which of the walker's flags the tree is, 1 to 49; 0 for a tree without one.
  int32_t index = 0;

  void start() override;
  void update() override;
  void onTriggerStay(engine::GameObject& other) override;

  void resize();
  void kill();
};

class treeCube : public engine::Behaviour {
 public:
  int32_t stage = 1;
  engine::MaterialRef matGreen, matBlue, matPink;

  void start() override;
};
