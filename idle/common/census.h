#pragma once
// Tag census: a repeating timed call of the game's own check that counts the active objects
// bearing a tag (hidden and destroyed ones are not found) and decides the level when a count
// reaches its mark.
#include <vector>

#include "platform/core/engine.h"

namespace idle {

struct TagCensus {
  const char* tag = "good";
  float first = 1;
  float period = 1;

  template <class T, class U>
  void start(T& owner, void (U::*check)()) const {
    owner.invokeRepeating(check, first, period);
  }
  std::vector<engine::GameObject*> take() const { return engine::findAllWithTag(tag); }
  int count() const { return static_cast<int>(take().size()); }
  bool none() const { return engine::findWithTag(tag) == nullptr; }
};

}  // namespace idle
