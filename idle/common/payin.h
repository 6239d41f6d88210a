#pragma once
// The pay-in pad: while the walker stands on it, money moves into the pad's remaining price one
// unit per interval (a transfer chain of the pad's own), as long as both the balance and the
// price are above 0. The pad shows what is left, stores it on a repeating poll, and at 0
// unlocks or upgrades what it is for, once. A stored price of 0 or less unlocks at the first
// poll after a scene load.
#include <cstdint>
#include <string>

#include "idle/common/carry.h"
#include "platform/core/engine.h"

namespace idle {

struct PayInPad {
  const char* key = nullptr;  // where the remaining price is stored; none keeps the scene's price
  int32_t price = 0;          // the full price, while nothing is stored
  float interval = 0.05f;
  float pollFirst = 0;
  float pollPeriod = 0.25f;

  // The remaining price at creation: the stored one, the full price, or `scenePrice` for a pad
  // without a key.
  int32_t read(int32_t scenePrice) const;

  template <class T>
  void startPolling(T& pad, void (T::*poll)()) const {
    pad.invokeRepeating(poll, pollFirst, pollPeriod);
  }

  // The body of the pad's pay operation `link`: one unit from `balance` into `remaining`, and
  // the next link after the interval. Returns whether a unit moved.
  template <class T, class M>
  bool pay(T& pad, void (T::*link)(), M& balance, int32_t& remaining) const {
    return TransferChain<T>{link, interval}.step(pad, balance > 0 && remaining > 0, [&] {
      balance -= 1;
      remaining -= 1;
    });
  }
  // The walker stepped off the pad.
  template <class T>
  static void stop(T& pad, void (T::*link)()) {
    pad.cancelInvoke(link);
  }

  // Stores the remaining price under the pad's key, where it has one.
  void store(int32_t remaining) const;
  // The poll: stores the remaining price, and returns true once, when it first finds the price
  // paid (`done` is then set).
  bool poll(bool& done, int32_t remaining) const;

  // "$" and what is left.
  static std::string text(int32_t remaining) { return "$" + engine::str(remaining); }
};

}  // namespace idle
