#include "platform/core/random.h"

#include <cstdint>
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

// 0 up to n - 1 (1 <= n < 2^32), unbiased: the high word of a 32 x 32-bit product, drawing
// again in the rare case that the low word falls in the uneven remainder.
uint64_t below(std::mt19937& gen, uint64_t n) {
  uint64_t product = static_cast<uint64_t>(gen()) * n;
  uint32_t low = static_cast<uint32_t>(product);
  if (low < n) {
    uint32_t threshold = static_cast<uint32_t>((uint64_t{1} << 32) - n) % static_cast<uint32_t>(n);
    while (low < threshold) {
      product = static_cast<uint64_t>(gen()) * n;
      low = static_cast<uint32_t>(product);
    }
  }
  return product >> 32;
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
  uint64_t n = static_cast<uint64_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
  return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(below(s.gen, n)));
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
  uint64_t r = below(s.gen, (uint64_t{1} << 24) + 1);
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
