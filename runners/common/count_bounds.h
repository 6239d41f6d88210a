#pragma once
// The per-frame bounds of a swarm runner's count, shown by a display of `most` items.
namespace runners {

// A count above the display is cut back to it, and the frame's count tests stop there (false);
// otherwise a count below 0 is raised to 0 and the tests go on (true). A count that was too
// high can therefore never fail or win in the frame that cuts it.
inline bool boundCount(int& count, int most) {
  if (count > most) {
    count = most;
    return false;
  }
  if (count < 0) count = 0;
  return true;
}

}  // namespace runners
