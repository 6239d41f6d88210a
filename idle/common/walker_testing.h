#pragma once
// For tests of idle games: steering a walker with the joystick, as a player would.
#include <functional>

#include "platform/testing/test_world.h"

namespace idle {

// Holds the joystick toward `at` until the walker stands within `reach` of it on the ground
// (then lets go), or `maxSeconds` pass, or `stop` holds first; true when it arrived or stopped.
inline bool walkTo(engine::TestWorld& t, const engine::Transform& walker, engine::vec3 at, float reach = 0.4f,
                   float maxSeconds = 20, const std::function<bool()>& stop = {}) {
  bool arrived = t.stepUntil(
      [&] {
        if (stop && stop()) return true;
        engine::vec3 gap = at - walker.position();
        gap.y = 0;
        if (engine::magnitude(gap) < reach) return true;
        engine::vec3 d = engine::normalized(gap);
        t.holdJoystick({d.x, d.z});
        return false;
      },
      maxSeconds);
  t.releaseJoystick();
  t.step();
  return arrived;
}

}  // namespace idle
