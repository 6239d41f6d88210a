#pragma once
// The joystick mover of the puzzle games and what goes with it, built on the idle walker's
// rules (idle/common/walker.h): each fixed step the joystick's axes move the player by
// (H, 0, V) x speed x step time, unless the game's `done` stops it; each frame it turns toward
// that step at the game's rate, and games with a walk animation swap it by the step. The fence
// push-back (idle/common/fence.h), the tag census (idle/common/census.h), the upgrade ladders
// bought with money of at least the price (idle/common/upgrade.h, idle::PriceRule::atLeast)
// and the periodic save (idle/common/money.h) are the idle games' as they stand.
#include "idle/common/walker.h"
#include "platform/core/engine.h"
#include "platform/ui/joystick.h"

namespace puzzles {

struct JoystickMover {
  float speed = 4;
  float turnRate = idle::kTurnRate;

  // The fixed step; returns the step taken, the game's `desiredPos`.
  engine::vec3 step(engine::Transform& player, const engine::Ref<engine::Joystick>& joystick) const {
    return idle::walk(player, joystick, speed);
  }
  // The frame's turn toward the last step; a zero step keeps the rotation.
  void turn(engine::Transform& player, engine::vec3 desiredPos) const {
    idle::turnToward(player, desiredPos, turnRate);
  }
};

}  // namespace puzzles
