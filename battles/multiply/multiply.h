#pragma once
// The multiply shooter: two spawners release the player's and the enemy's crowd units, which
// fight on their own. The player fires multiplier balls ("X2" to "X6") at the spot a sweeping
// aimer points to; the first unit of either side to touch a ball gains copies of itself. A
// side loses when its spawner is exhausted and none of its units is left.
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

// A multiplier ball: in hand, then fired at the aimer's spot, where it waits for a unit.
class multiplyBall : public engine::Behaviour {
 public:
  int multiply = 2;
  engine::Ref<engine::TextMesh> text;
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::GameObject> path;
  bool canMove = false;
  int level = 0;

  void start() override;
  void update() override;
  void onTriggerStay(engine::GameObject& other) override;

  void move();
};

// The aimer: turns to and fro about its own position, turned round by its markers, and
// remembers the last target spot it passed over.
class multiplyPath : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> touchObj;
  bool moveRight = true;

  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;
};

// Releases the units of one side (`type` 0 the player's, 1 the enemy's) at its own position.
class multiplySpawner : public engine::Behaviour {
 public:
  int type = 0;
  int count = 0;
  int level = 0;
  engine::Template enemyMinion;
  engine::Template ourMinion;
  float r = 0;

  void start() override;
  void spawn();
  void spawnEnemy();
};

// The game controller.
class playerMultiply : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> ballToFire;
  engine::Template newBall;
  engine::Ref<engine::GameObject> beginButton;
  engine::Ref<engine::GameObject> winButton;
  engine::Ref<engine::GameObject> failButton;
  engine::Ref<engine::GameObject> winPar;
  engine::Ref<engine::GameObject> enemySpawner;
  engine::Ref<engine::GameObject> ourSpawner;
  engine::Ref<engine::GameObject> enemyObj;
  engine::Ref<engine::GameObject> ourObj;
  int level = 0;
  int enemyCount = 0;
  int ourCount = 0;
  bool canFire = true;
  bool done = false;
  engine::Ref<engine::Text> levelText;

  void awake() override;
  void start() override;
  void update() override;

  void begin();
  void fire();
  void getBall();
  void checkMinion();
  void next();
  void restart();
};
