#pragma once
// The money balance, its text and the periodic save of idle walkers. Some games keep the
// balance as an integer and some as a real; each reads and writes "money" in its own type.
#include <string_view>

#include "platform/core/engine.h"

namespace idle {

inline constexpr const char* kMoneyKey = "money";

// Stores a value in its own type.
inline void storeValue(std::string_view key, int value) { engine::Prefs::setInt(key, value); }
inline void storeValue(std::string_view key, float value) { engine::Prefs::setFloat(key, value); }

// The money text, each frame: the balance as a plain decimal number (a real one in its
// shortest form, 12.75).
template <class Label>
void showMoney(const engine::Ref<Label>& label, int money) {
  label->text = engine::str(money);
}
template <class Label>
void showMoney(const engine::Ref<Label>& label, float money) {
  label->text = engine::str(money);
}

// A repeating timed call of the walker's own save operation, which writes its keys.
struct PeriodicSave {
  float first = 1;
  float period = 1;

  template <class T, class U>
  void start(T& owner, void (U::*save)()) const {
    owner.invokeRepeating(save, first, period);
  }
};

}  // namespace idle
