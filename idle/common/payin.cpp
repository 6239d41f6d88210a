/*
 * Loads, stores and polls a pad's remaining price.
 */
#include "idle/common/payin.h"

using namespace engine;

namespace idle {

int32_t PayInPad::read(int32_t scenePrice) const { return key ? Prefs::getInt(key, price) : scenePrice; }

void PayInPad::store(int32_t remaining) const {
  if (key) Prefs::setInt(key, remaining);
}

bool PayInPad::poll(bool& done, int32_t remaining) const {
  // Stored before the paid test, so later polls still write it.
  store(remaining);
  if (done || remaining > 0) return false;
  done = true;
  return true;
}

}  // namespace idle
