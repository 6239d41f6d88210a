#pragma once
// Lockout flag: a guarded contact needs the flag set, clears it and schedules the behaviour's
// own reset method (which sets it again) after a fixed delay. During the lockout a guarded
// contact has no effect at all.
#include "platform/core/engine.h"

namespace runners {

// True when the contact may act: the flag was set; it is now cleared and `reset` is due after
// `delay`. False, with nothing changed, during the lockout.
template <class T, class U>
bool takeLock(T& self, bool& flag, void (U::*reset)(), float delay) {
  static_assert(std::is_base_of_v<U, T> && std::is_base_of_v<engine::Behaviour, U>);
  if (!flag) return false;
  flag = false;
  self.invoke(reset, delay);
  return true;
}

}  // namespace runners
