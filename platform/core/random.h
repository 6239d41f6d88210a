#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <vector>

namespace engine {

// The engine's one random generator. Tests seed it or script the next results.
struct Random {
  static void seed(uint32_t s);
  static int rangeInt(int a, int b);         // a up to b - 1 (a when b <= a)
  static float rangeReal(float a, float b);  // both bounds included
  static float value();                      // 0 to 1, both included
  static int pick(int k);                    // 0 to k - 1, each with the same chance
  template <class T>
  static const T& pick(std::initializer_list<T> options) {
    return options.begin()[pick(static_cast<int>(options.size()))];
  }
  template <class T>
  static const T& pick(const std::vector<T>& options) {
    return options[static_cast<size_t>(pick(static_cast<int>(options.size())))];
  }
  // The next rangeInt / pick calls return these values in order (no range check).
  static void scriptInts(std::vector<int> values);
  // The next rangeReal / value calls return these values in order.
  static void scriptReals(std::vector<float> values);
  static void clearScript();
};

}  // namespace engine
