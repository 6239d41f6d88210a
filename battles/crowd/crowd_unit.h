#pragma once
// The crowd unit: a navigation-mesh fighter with 100 hit points. On a timer it takes a
// snapshot of the units of its target tag, 0.1 s later picks the nearest one within a
// squared radius and walks to it; when its trigger volume touches one it stops and punches,
// draining the touched unit in every fixed step while the contact lasts; at 0 hit points it
// leaves a death effect, is parked far off the field and is hidden 0.25 s later.
//
// Every unit class keeps the unit's fields under their own names (dead, collided, animWalk,
// animPunch, targets, closest, oneEnemy, destroyPar, distance, hp, pos, agent) and its timed
// operations getTarget, begin, move and kill, and hands its callbacks to these functions with
// its own UnitRules. Classes differ only in those values and in when their checks start.
#include <vector>

#include "battles/crowd/roster.h"
#include "common/effects.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_agent.h"

namespace crowd {

inline constexpr float kStartHp = 100;
// From the snapshot of the targets to the pick, and from a unit's creation to its first search.
inline constexpr float kSearchDelay = 0.1f;
// A parked unit is still found by searches and end tests for this long.
inline constexpr float kHideDelay = 0.25f;

struct UnitRules {
  const char* targetTag;
  float searchRadius;  // squared; a target at or beyond it is never picked
  float damageMin;     // dealt in every fixed step to each touched unit of the target tag
  float damageMax;
  engine::vec3 parking;
};

template <class Unit>
void animate(Unit& u, const engine::Controller& controller) {
  if (auto* a = u.gameObject().template getInChildren<engine::Animator>(true)) a->setController(controller);
}

// Every unit is on its tag's roster while it is on the field, so that foes find it.
template <class Unit>
Roster& rosterOf(Unit& u, const char* tag) {
  return u.world().template service<Rosters>().of(tag);
}
template <class Unit>
void enterRoster(Unit& u) {
  rosterOf(u, u.gameObject().tag().c_str()).joined(u.gameObject());
}
// Wherever it joined, whatever its tag is now.
template <class Unit>
void leaveRoster(Unit& u) {
  if (auto* rosters = u.world().template findService<Rosters>()) rosters->left(u.gameObject());
}
template <class Unit>
void dropFromRoster(Unit& u) {
  if (auto* rosters = u.world().template findService<Rosters>()) rosters->forget(u.gameObject());
}

template <class Unit>
void takeAgent(Unit& u) {
  u.agent = u.template getComponent<engine::NavMeshAgent>();
}

// One active object of the target tag into `oneEnemy`; true when there is one.
template <class Unit>
bool lookForFoe(Unit& u, const UnitRules& rules) {
  u.oneEnemy = engine::findWithTag(rules.targetTag);
  return static_cast<bool>(u.oneEnemy);
}

// `getTarget`: the unit's own position and which targets are on the field now; the pick
// follows.
template <class Unit>
void snapshotTargets(Unit& u, const UnitRules& rules) {
  u.pos = u.transform().position();
  Roster& roster = rosterOf(u, rules.targetTag);
  u.targets = Targets(roster, roster.moment(), roster.onField());
  u.invoke(&Unit::begin, kSearchDelay);
}

// `checkTarget`: no search while dead or in contact.
template <class Unit>
void checkTarget(Unit& u, const UnitRules& rules) {
  if (lookForFoe(u, rules) && !u.dead && !u.collided) u.getTarget();
}

struct Pick {
  engine::GameObject* object = nullptr;
  float squaredDistance = 0;
};

// The nearest of `targets` strictly within the squared radius of `from`, measured to where
// each one stands now, hidden or not; on equal distances the one met first. None when no
// target lies within.
inline Pick nearestWithin(const std::vector<engine::Ref<engine::GameObject>>& targets, engine::vec3 from,
                          float squaredRadius) {
  Pick pick;
  for (const auto& target : targets) {
    engine::GameObject* t = target.get();
    if (!t) continue;
    engine::vec3 d = t->transform().position() - from;
    float d2 = glm::dot(d, d);
    if (d2 < squaredRadius && (!pick.object || d2 < pick.squaredDistance)) pick = {t, d2};
  }
  return pick;
}

// `begin`: the nearest target within the radius, measured from the snapshot position to where
// each target of the snapshot stands now (the earliest created among equally near ones). Each
// search starts afresh, and one that finds nothing keeps the earlier pick, which the unit goes
// on walking to (wherever it is now, parked or not).
template <class Unit>
void pickAndWalk(Unit& u, const UnitRules& rules) {
  // A search that was under way when the unit died would pull it back from its parking onto
  // the field: switching an agent on puts it on the mesh.
  if (u.dead) return;
  if (Roster* roster = u.targets.roster(); roster && !u.targets.empty()) {
    Roster::Pick pick = roster->nearest(u.pos, u.targets.moment(), rules.searchRadius);
    if (pick.target) {
      u.closest = pick.target;
      u.distance = pick.distance;
    }
  }
  if (u.agent) {
    u.agent->setEnabled(true);
    if (u.closest) u.agent->setDestination(u.closest->transform().position());
  }
  animate(u, u.animWalk);
}

// A contact with a unit of the target tag begins: stop and punch.
template <class Unit>
void meetFoe(Unit& u, engine::GameObject& other, const UnitRules& rules) {
  if (!other.compareTag(rules.targetTag)) return;
  animate(u, u.animPunch);
  u.collided = true;
  if (u.agent) u.agent->setEnabled(false);
}

// Once per fixed step of a lasting contact. Each side drains through its own contacts, so two
// touching units drain each other at their own rates.
template <class Foe, class Unit>
void drainFoe(Unit&, engine::GameObject& other, const UnitRules& rules) {
  if (!other.compareTag(rules.targetTag)) return;
  if (Foe* foe = other.get<Foe>()) foe->hp -= engine::Random::rangeReal(rules.damageMin, rules.damageMax);
}

// The agent stays off and the punch goes on until the next pick.
template <class Unit>
void leaveFoe(Unit& u, engine::GameObject& other, const UnitRules& rules) {
  if (other.compareTag(rules.targetTag)) u.collided = false;
}

// Each frame.
template <class Unit>
void checkDeath(Unit& u) {
  if (u.hp > 0 || u.dead) return;
  u.dead = true;
  kit::spawnEffect(u.destroyPar, u.transform().position(), engine::kIdentity);
  u.move();
  u.invoke(&Unit::kill, kHideDelay);
}

// `move`. An agent that is on would pull its moved object back onto the mesh.
template <class Unit>
void park(Unit& u, const UnitRules& rules) {
  if (u.agent) u.agent->setEnabled(false);
  u.transform().setPosition(rules.parking);
}

// `kill`.
template <class Unit>
void hide(Unit& u) {
  u.gameObject().setActive(false);
}

}  // namespace crowd
