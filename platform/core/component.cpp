/*
 * Keeps a component's cached live flag in step with what it depends on, and reaches the world
 * through the owner.
 */
#include "platform/core/component.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace engine {

GameObject& Component::detached() {
  static GameObject object;
  return object;
}

Transform& Component::transform() const { return gameObject().transform(); }
World& Component::world() const { return gameObject().world(); }

void Component::refreshLive() {
  bool live = enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
  if (live == live_) return;
  // Stored before the hook runs, so liveChanged already sees the new answer from
  // isActiveAndEnabled.
  live_ = live;
  liveChanged();
}

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  refreshLive();
  enabledChanged();
  if (owner_ && owner_->inWorld()) owner_->world().enabledChanged(*this);
}

}  // namespace engine
