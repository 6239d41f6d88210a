#pragma once
// Stop stations: track objects where a gate runner halts and hands items over, one per
// transfer step, until the station has what it needs; then the runner is released.
//
// The runner keeps its own stop flag and current station (each game names them). While the
// flag is set the runner neither steers nor moves forward: pass halted(done, stopFlag) where
// the runner steps test `done`. The x clamp still holds.
#include "platform/core/engine.h"

namespace gates {

inline bool halted(bool done, bool stopFlag) { return done || stopFlag; }

// Arrival at a station: the runner stops only while its stop flag is clear and the station
// still wants items, so a complete station is passed through. True when the runner stopped.
bool arriveAtStation(bool& stopFlag, engine::Ref<engine::GameObject>& current, engine::GameObject& station,
                     bool stationComplete);

// The release: the stop flag and the current station are cleared and the runner runs on.
void releaseFromStation(bool& stopFlag, engine::Ref<engine::GameObject>& current);

enum class Transfer {
  outOfItems,  // the runner holds nothing: the step ends and the game's out-of-items rule applies
  passed,      // one item was handed over and the step is due again
  complete,    // the station has all it needs: pending steps are cancelled; the game releases
};

// One transfer step, run as the runner's own timed call `step`, which schedules itself again
// after `interval` while the station wants items. `passOne` hands one item over, directly or
// by spawning a flying item that hands itself over later.
template <class T, class U, class F>
Transfer transferStep(T& runner, void (U::*step)(), float interval, int itemsHeld, bool stationComplete, F&& passOne) {
  static_assert(std::is_base_of_v<U, T> && std::is_base_of_v<engine::Behaviour, U>);
  if (itemsHeld <= 0) return Transfer::outOfItems;
  if (stationComplete) {
    runner.cancelInvoke(step);
    return Transfer::complete;
  }
  passOne();
  runner.invoke(step, interval);
  return Transfer::passed;
}

}  // namespace gates
