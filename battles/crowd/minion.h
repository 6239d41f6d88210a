#pragma once
// The minion crowd units of the two sides, `minionOfOurs` (the player's side, tag
// "ourMinion") and `minionOfEnemy` (tag "enemyMinion"): twins with the same fields that differ
// in their target tag, the damage they deal and where they are parked at death. A unit that
// touches a multiplier ball gains copies of itself. Also the unit spawner of the minion battle.
#include <limits>
#include <vector>

#include "battles/crowd/crowd_unit.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_agent.h"

namespace crowd {
enum class Side { ours, enemy };
}

template <crowd::Side S>
class minionUnit : public engine::Behaviour {
 public:
  // The fields read every frame come first, next to the engine's, so a pass over thousands of
  // units reads one or two cache lines of each.
  bool dead = false;
  bool collided = false;
  float hp = crowd::kStartHp;
  float distance = std::numeric_limits<float>::infinity();
  engine::vec3 pos{0, 0, 0};
  engine::Controller animWalk;
  engine::Controller animPunch;
  crowd::Targets targets;
  engine::Ref<engine::GameObject> closest;
  engine::Ref<engine::GameObject> oneEnemy;
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Template destroyPar;
  engine::Template minion;  // a unit of the same side, copied by multiplier balls

  void start() override;
  void update() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void onTriggerEnter(engine::GameObject& other) override;
  void onTriggerStay(engine::GameObject& other) override;
  void onTriggerExit(engine::GameObject& other) override;

  void getTarget();
  void begin();
  void checkTarget();
  void move();
  void kill();

  // Also what a side's base loses to a unit that punches it.
  static const crowd::UnitRules& rules();

 private:
  void multiplyAt(engine::GameObject& ball);
};

using minionOfOurs = minionUnit<crowd::Side::ours>;
using minionOfEnemy = minionUnit<crowd::Side::enemy>;
extern template class minionUnit<crowd::Side::ours>;
extern template class minionUnit<crowd::Side::enemy>;

// Releases one unit per second while its stock lasts, at its own x and y and at one of three
// z values drawn for each release. The minion battle sets `count` from the delivered eggs.
class minionEnemySpawner : public engine::Behaviour {
 public:
  int count = 0;
  engine::Template minion;
  float zPos = 0;

  void start() override;
  void spawn();
};

namespace crowd {
// The spawner's release timing and its step, shared by the twin spawners of the minion battle:
// one unit from `minion` at the spawner's x and y and a drawn z, while `count` lasts.
inline constexpr float kReleaseFirst = 1;
inline constexpr float kReleasePeriod = 1;
void release(engine::Behaviour& spawner, int& count, const engine::Template& minion, float& zPos);
}  // namespace crowd
