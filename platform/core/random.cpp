#include "platform/core/random.h"

#include <random>

namespace engine {

namespace {
struct RandomState {
  std::mt19937 gen{std::random_device{}()};
  std::deque<int> ints;
  std::deque<float> reals;
};
RandomState& state() {
  static RandomState s;
  return s;
}
}  // namespace

void Random::seed(uint32_t s) { state().gen.seed(s); }

int Random::rangeInt(int a, int b) {
  auto& s = state();
  if (!s.ints.empty()) {
    int v = s.ints.front();
    s.ints.pop_front();
    return v;
  }
  if (b <= a) return a;
  return std::uniform_int_distribution<int>(a, b - 1)(s.gen);
}

float Random::rangeReal(float a, float b) {
  auto& s = state();
  if (!s.reals.empty()) {
    float v = s.reals.front();
    s.reals.pop_front();
    return v;
  }
  if (b < a) std::swap(a, b);
  // 24 bits of the generator over [0, 2^24] give both ends exactly.
  uint32_t r = std::uniform_int_distribution<uint32_t>(0, 1u << 24)(s.gen);
  float t = static_cast<float>(r) / static_cast<float>(1u << 24);
  float v = a + (b - a) * t;
  return v > b ? b : v;
}

float Random::value() { return rangeReal(0.0f, 1.0f); }
int Random::pick(int k) { return rangeInt(0, k); }
void Random::scriptInts(std::vector<int> values) { state().ints.assign(values.begin(), values.end()); }
void Random::scriptReals(std::vector<float> values) { state().reals.assign(values.begin(), values.end()); }
void Random::clearScript() {
  state().ints.clear();
  state().reals.clear();
}

}  // namespace engine
