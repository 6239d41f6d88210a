#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <random>
#include <vector>

namespace engine {

// A world's random generator (World::random()); tests seed it or script its next results. A
// seed replays the same values with any standard library: the generator's words are mapped
// to ranges here, not by the library's distributions, whose output is not specified.
class RandomGenerator {
 public:
  RandomGenerator();  // seeded from the system
  void seed(uint32_t s);
  int rangeInt(int a, int b);         // a up to b - 1 (a when b <= a)
  float rangeReal(float a, float b);  // both bounds included
  // The next rangeInt calls return these values in order (no range check).
  void scriptInts(std::vector<int> values);
  // The next rangeReal calls return these values in order.
  void scriptReals(std::vector<float> values);
  void clearScript();

 private:
  uint64_t below(uint64_t n);

  std::mt19937 gen_;
  std::deque<int> ints_;
  std::deque<float> reals_;
};

// Game-facing draws from the current world's generator.
struct Random {
  static void seed(uint32_t s);
  static int rangeInt(int a, int b);         // a up to b - 1 (a when b <= a)
  static float rangeReal(float a, float b);  // both bounds included
  static float value();                      // 0 to 1, both included
  static int pick(int k);                    // 0 to k - 1, each with the same chance
  // By value: the options of a braced list are gone at the end of the statement.
  template <class T>
  static T pick(std::initializer_list<T> options) {
    return options.begin()[pick(static_cast<int>(options.size()))];
  }
  template <class T>
  static T pick(const std::vector<T>& options) {
    return options[static_cast<size_t>(pick(static_cast<int>(options.size())))];
  }
  // The next rangeInt / pick calls return these values in order (no range check).
  static void scriptInts(std::vector<int> values);
  // The next rangeReal / value calls return these values in order.
  static void scriptReals(std::vector<float> values);
  static void clearScript();
};

}  // namespace engine
