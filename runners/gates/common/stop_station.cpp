/*
 * Changes a runner's stop flag and current station together, so that arrival and release each
 * leave the two in step.
 */
#include "runners/gates/common/stop_station.h"

using namespace engine;

namespace gates {

bool arriveAtStation(bool& stopFlag, Ref<GameObject>& current, GameObject& station, bool stationComplete) {
  // A station touched while the runner is halted cannot replace the current one.
  if (stopFlag || stationComplete) return false;
  stopFlag = true;
  current = &station;
  return true;
}

void releaseFromStation(bool& stopFlag, Ref<GameObject>& current) {
  stopFlag = false;
  current.reset();
}

}  // namespace gates
