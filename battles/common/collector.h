#pragma once
// The AI collector: a navigation-mesh rival that wants a random number of pickups, walks to the
// nearest pickup of its search tag within a squared radius, collects on contact until it
// carries what it wants (at most ten), then walks to its drop point and hands the load over.
// It re-plans after each pickup and each drop, and when it has stood too long against objects
// it cannot use.
//
// Every collector class keeps the collector's fields under their own names (eggsToCollect,
// targets, closest, distance, pos, agent, waitTime) and its timed operations getTarget, begin
// and beginArea, and hands its callbacks to these functions with its own CollectorRules. Its
// carried count and its drop point keep the game's names and are passed in; what a pickup and
// a drop do is the game's own.
#include <string>
#include <vector>

#include "battles/crowd/crowd_unit.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_agent.h"

namespace collector {

inline constexpr int kCarriedLimit = 10;
// From creation to the first search; from a search to the walk it plans.
inline constexpr float kFirstSearch = 0.1f;
inline constexpr float kPickDelay = 0.2f;
inline constexpr float kAreaDelay = 0.4f;

struct CollectorRules {
  int wantedMin;  // the wanted count is drawn from wantedMin to wantedMax, both included
  int wantedMax;
  std::string searchTag;
  float searchRadius;  // squared; a pickup at or beyond it is never picked
  // A persisting contact with an object of one of these tags counts one per fixed step.
  std::vector<std::string> stuckTags;
  float stuckLimit;
};

inline int drawWanted(const CollectorRules& rules) {
  return engine::Random::rangeInt(rules.wantedMin, rules.wantedMax + 1);
}

// A pickup contact may take one more.
inline bool canTake(int carried, int wanted) { return carried <= kCarriedLimit - 1 && carried < wanted; }

// The stuck counter goes to the debug log every frame, one value a call.
inline void debugLog(float value) { engine::Log::info(engine::str(value)); }

// Switched-off or hidden agents take no destination: a walk planned just before the collector
// left the field has nowhere to go.
template <class C>
void walkTo(C& c, engine::vec3 point) {
  if (c.agent && c.agent->isActiveAndEnabled()) c.agent->setDestination(point);
}

// At creation: the own agent, the wanted count, the first search.
template <class C>
void wake(C& c, const CollectorRules& rules) {
  crowd::takeAgent(c);
  c.eggsToCollect = drawWanted(rules);
  c.invoke(&C::getTarget, kFirstSearch);
}

// `getTarget`: while it wants more, a snapshot of its position and of every active pickup of
// its search tag, picked from a moment later; otherwise the walk to its drop point.
template <class C>
void plan(C& c, const CollectorRules& rules, int carried) {
  c.waitTime = 0;
  if (carried < c.eggsToCollect) {
    c.pos = c.transform().position();
    std::vector<engine::GameObject*> found = engine::findAllWithTag(rules.searchTag);
    c.targets.assign(found.begin(), found.end());
    c.invoke(&C::begin, kPickDelay);
  } else {
    c.invoke(&C::beginArea, kAreaDelay);
  }
}

// `begin`: the nearest pickup of the snapshot within the radius, each search afresh. One that
// finds nothing keeps the earlier pick and walks to it again; with none ever picked the
// collector stays where it is. The agent is never switched off.
template <class C>
void walkToNearest(C& c, const CollectorRules& rules) {
  if (crowd::Pick pick = crowd::nearestWithin(c.targets, c.pos, rules.searchRadius); pick.object) {
    c.closest = pick.object;
    c.distance = pick.squaredDistance;
  }
  if (c.closest) walkTo(c, c.closest->transform().position());
}

// `beginArea`.
template <class C>
void walkToArea(C& c, const engine::Ref<engine::GameObject>& area) {
  if (area) walkTo(c, area->transform().position());
}

// Each frame: the carried count held to the limit, the stuck counter logged, and a re-plan
// once the collector has stood long enough against objects it cannot use.
template <class C>
void frameStep(C& c, const CollectorRules& rules, int& carried) {
  if (carried > kCarriedLimit) carried = kCarriedLimit;
  debugLog(c.waitTime);
  if (c.waitTime >= rules.stuckLimit) c.getTarget();
}

// Once per fixed step of each persisting contact.
template <class C>
void countStuck(C& c, const engine::GameObject& other, const CollectorRules& rules) {
  for (const std::string& tag : rules.stuckTags)
    if (other.compareTag(tag)) {
      c.waitTime += 1;
      return;
    }
}

}  // namespace collector
