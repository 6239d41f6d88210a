/*
 * Hands a behaviour's timed calls to the queue of its world, turning a delay into a due time on
 * the world's scaled clock. Outside a world nothing is scheduled, cancelling does nothing and no
 * call is pending.
 */
#include "platform/core/behaviour.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace engine {

void Behaviour::schedule(CallKey key, Runner run, float delay, float period, bool repeating) {
  if (isDestroyed() || !gameObject().inWorld()) return;
  // A due time that is not a number would stall the whole queue behind it.
  if (!std::isfinite(delay) || (repeating && !std::isfinite(period))) {
    Log::warning("a timed call on \"" + gameObject().name() + "\" needs a finite delay" +
                 (repeating ? " and period" : "") + "; it is not scheduled");
    return;
  }
  World& w = world();
  w.timedCalls().schedule(*this, key, run, w.time() + static_cast<double>(delay), period, repeating);
}

void Behaviour::cancel(CallKey key) {
  // The key narrows the cancelling to one method; the overload without arguments passes null to
  // drop all of this behaviour's calls.
  if (gameObject().inWorld()) world().timedCalls().cancel(*this, &key);
}

void Behaviour::cancelInvoke() {
  if (gameObject().inWorld()) world().timedCalls().cancel(*this, nullptr);
}

bool Behaviour::pending(CallKey key) const {
  return gameObject().inWorld() && world().timedCalls().pending(*this, &key);
}

bool Behaviour::isInvoking() const { return gameObject().inWorld() && world().timedCalls().pending(*this, nullptr); }

}  // namespace engine
