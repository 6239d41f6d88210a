#pragma once
// The minion base battle: the player walks a top-down field, picks up eggs at its egg spawners,
// carries up to ten and drops them at its own zone, where the load becomes the stock of its
// side's unit spawner. A rival collector does the same for the enemy's side. The units fight as
// crowd units and wear down the other side's base; the enemy's base at 0 wins, the player's
// base at 0 or an obstacle loses.
#include <limits>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/ui/ui.h"

class playerMinion : public engine::Behaviour {
 public:
  bool done = false;
  float moveSpeed = 0;
  int eggCount = 0;
  int level = 0;
  engine::Ref<engine::GameObject> egg1, egg2, egg3, egg4, egg5, egg6, egg7, egg8, egg9, egg10;
  engine::Ref<engine::GameObject> spawner;
  engine::Ref<engine::GameObject> ourAncient;
  engine::Ref<engine::GameObject> enemyAncient;
  engine::Ref<engine::GameObject> beginButton;
  engine::Ref<engine::GameObject> winButton;
  engine::Ref<engine::GameObject> loseButton;
  engine::Ref<engine::GameObject> winPar;
  engine::Controller animWalk;
  engine::Controller animIdle;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0, 0, 0};

  void start() override;
  void fixedUpdate() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;
  void onTriggerStay(engine::GameObject& other) override;

  void begin();
  void checkEgg();
  void next();
  void restart();

 private:
  void takeAt(engine::GameObject& spawner);
  void hideBluff(engine::GameObject& object);
  void dropAt(engine::GameObject& zone);
  void hitObstacle(engine::GameObject& obstacle);
  engine::Ref<engine::Animator> animator_;
};

// A side's base. It is tagged with its side's unit tag and stands on that tag's roster, so the
// other side's units walk to it and punch it; each punching unit drains it at its own damage
// rate in every fixed step.
class minionAncient : public engine::Behaviour {
 public:
  float hp = 100;
  engine::Ref<engine::Image> hpBar;
  std::string hpEmpty, hp1, hp2, hp3, hp4, hp5, hp6, hp7, hp8, hp9, hp10;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void update() override;
  void onTriggerStay(engine::GameObject& other) override;

  const std::string& band() const;
};

// The rival, an AI collector of the eggs at "bad" spawners for the enemy's side.
class minionOpponent : public engine::Behaviour {
 public:
  int eggCount = 0;
  int eggsToCollect = 0;
  engine::Ref<engine::GameObject> egg1, egg2, egg3, egg4, egg5, egg6, egg7, egg8, egg9, egg10;
  engine::Ref<engine::GameObject> area;
  engine::Ref<engine::GameObject> spawner;
  std::vector<engine::Ref<engine::GameObject>> targets;
  engine::Ref<engine::GameObject> closest;
  float distance = std::numeric_limits<float>::infinity();
  engine::vec3 pos{0, 0, 0};
  engine::Ref<engine::NavMeshAgent> agent;
  float waitTime = 0;

  void start() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;
  void onTriggerStay(engine::GameObject& other) override;

  void getTarget();
  void begin();
  void beginArea();
  void checkEgg();
  void setCount();

 private:
  void takeAt(engine::GameObject& spawner);
  void hideTarget(engine::GameObject& egg);
  void dropAt(engine::GameObject& zone);
};

// The player's side's second spawner: releases the stock the scene gives it, like the side
// spawner, one unit a second.
class minionOurSpawner : public engine::Behaviour {
 public:
  int count = 0;
  engine::Template minion;
  float zPos = 0;

  void start() override;
  void spawn();
};

// An egg spawner of this battle: it keeps its "good" or "bad" tag, and some seconds after each
// pickup it takes that tag again and shows its egg.
class minionEggSpawn : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> egg;
  std::string eggTag;  // "crab" on the rival's spawners, "bluff" on the player's
  std::string ownTag;  // taken at creation

  void start() override;

  void trigger();
  void spawn();
};
