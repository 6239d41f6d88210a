#pragma once
// The hourglass race: the player and two rivals each own an hourglass that runs down from 25.
// Each collects sand pickups of its own colour at pickup spawners spread over a top-down field,
// carries up to ten and drops them at its own zone, where every pickup adds one to its
// hourglass. A rival whose hourglass runs out leaves the race; the player wins when both rivals
// are out and loses when its own hourglass runs out or it touches an obstacle. A spawner gives a
// new pickup some seconds after each pickup, in a colour drawn among those still racing.
#include <limits>
#include <vector>

#include "platform/core/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/ui/ui.h"

namespace hourglass {
enum class Owner { player, rival };
}

// An hourglass: one grain less per period while above 0; its owner's drops add to it.
template <hourglass::Owner O>
class hourGlass : public engine::Behaviour {
 public:
  int count = 25;
  engine::Ref<engine::TextMesh> timeText;
  engine::Ref<engine::Text> canvasText;

  void start() override;
  void update() override;

  void countdown();
};

using hourHourPlayer = hourGlass<hourglass::Owner::player>;
using hourHour = hourGlass<hourglass::Owner::rival>;
extern template class hourGlass<hourglass::Owner::player>;
extern template class hourGlass<hourglass::Owner::rival>;

// The player: walks the field with the joystick and collects at "greenParent" spawners.
class playerHour : public engine::Behaviour {
 public:
  bool done = false;
  bool orange = true;
  bool red = true;
  float moveSpeed = 0;
  int sandCount = 0;
  int level = 0;
  engine::Ref<engine::GameObject> s1, s2, s3, s4, s5, s6, s7, s8, s9, s10;
  engine::Ref<engine::GameObject> beginButton;
  engine::Ref<engine::GameObject> winButton;
  engine::Ref<engine::GameObject> loseButton;
  engine::Ref<engine::GameObject> winPar;
  engine::Ref<engine::GameObject> hour;
  engine::Ref<engine::GameObject> countCanvas;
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
  void checkSand();
  void next();
  void restart();

 private:
  void takeAt(engine::GameObject& spawner);
  void hidePickup(engine::GameObject& pickup);
  void dropAt(engine::GameObject& zone);
  void hitObstacle(engine::GameObject& obstacle);
  hourHourPlayer* glass() const;
  engine::Ref<engine::Animator> animator_;
};

// A rival, an AI collector of the "red" (colour 1) or "orange" (colour 2) pickups.
class hourOpponent : public engine::Behaviour {
 public:
  bool done = false;
  int color = 1;
  int sandCount = 0;
  int eggsToCollect = 0;
  engine::Ref<engine::GameObject> s1, s2, s3, s4, s5, s6, s7, s8, s9, s10;
  engine::Ref<engine::GameObject> hour;
  engine::Ref<engine::GameObject> area;
  std::vector<engine::Ref<engine::GameObject>> targets;
  engine::Ref<engine::GameObject> closest;
  engine::Ref<engine::GameObject> player;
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
  void checkSand();
  void setCount();

 private:
  void takeAt(engine::GameObject& spawner);
  void hideTarget(engine::GameObject& pickup);
  void dropAt(engine::GameObject& zone);
  void leaveRace();
};

// A pickup spawner. It holds the three first pickups of the scene, of which one shows, and
// gives a new pickup of a drawn colour some seconds after each pickup. Its respawns read the
// rival flags of the race's player; in a scene without one a respawn gives nothing.
class eggSpawn : public engine::Behaviour {
 public:
  engine::Template eggGreen;
  engine::Template eggRed;
  engine::Template eggOrange;
  engine::Ref<engine::GameObject> beginGreen;
  engine::Ref<engine::GameObject> beginRed;
  engine::Ref<engine::GameObject> beginOrange;
  engine::Ref<engine::GameObject> player;

  void start() override;

  void trigger();
  void spawn();
};
