/*
 * Draws integers and reals from one 32-bit generator, or hands out values queued beforehand. A
 * draw first takes the front of its own queue, integers and reals apart, and touches the generator
 * only once that queue is empty, so scripted results leave a seeded sequence where it was. The
 * static functions forward to the generator of the current world.
 */
#include "platform/core/random.h"

#include <utility>

#include "platform/core/world.h"

namespace engine {

RandomGenerator::RandomGenerator() : gen_(std::random_device{}()) {}

void RandomGenerator::seed(uint32_t s) { gen_.seed(s); }

// 0 up to n - 1 (1 <= n < 2^32), unbiased: the high word of a 32 x 32-bit product, drawing
// again in the rare case that the low word falls in the uneven remainder.
uint64_t RandomGenerator::below(uint64_t n) {
  uint64_t product = static_cast<uint64_t>(gen_()) * n;
  uint32_t low = static_cast<uint32_t>(product);
  if (low < n) {
    // This is 2^32 mod n, which is below n, so the division is needed only when low < n. For n = 6
    // it is 4, and a low word under 4 is drawn again.
    uint32_t threshold = static_cast<uint32_t>((uint64_t{1} << 32) - n) % static_cast<uint32_t>(n);
    while (low < threshold) {
      product = static_cast<uint64_t>(gen_()) * n;
      low = static_cast<uint32_t>(product);
    }
  }
  return product >> 32;
}

int RandomGenerator::rangeInt(int a, int b) {
  if (!ints_.empty()) {
    int v = ints_.front();
    ints_.pop_front();
    return v;
  }
  if (b <= a) return a;
  // Widened first, as b - a may not fit an int: the full int range gives 4294967295.
  uint64_t n = static_cast<uint64_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
  return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(below(n)));
}

float RandomGenerator::rangeReal(float a, float b) {
  if (!reals_.empty()) {
    float v = reals_.front();
    reals_.pop_front();
    return v;
  }
  // Reversed bounds are swapped here, where rangeInt() returns a.
  if (b < a) std::swap(a, b);
  // 24 bits of the generator over [0, 2^24] give both ends exactly.
  uint64_t r = below((uint64_t{1} << 24) + 1);
  float t = static_cast<float>(r) / static_cast<float>(1u << 24);
  float v = a + (b - a) * t;
  // Rounding in the sum can land just above b.
  return v > b ? b : v;
}

// Replaces what is left of an earlier script.
void RandomGenerator::scriptInts(std::vector<int> values) { ints_.assign(values.begin(), values.end()); }
void RandomGenerator::scriptReals(std::vector<float> values) { reals_.assign(values.begin(), values.end()); }
void RandomGenerator::clearScript() {
  ints_.clear();
  reals_.clear();
}

namespace {
RandomGenerator& current() { return World::current().random(); }
}  // namespace

void Random::seed(uint32_t s) { current().seed(s); }
int Random::rangeInt(int a, int b) { return current().rangeInt(a, b); }
float Random::rangeReal(float a, float b) { return current().rangeReal(a, b); }
float Random::value() { return current().rangeReal(0.0f, 1.0f); }
int Random::pick(int k) { return current().rangeInt(0, k); }
void Random::scriptInts(std::vector<int> values) { current().scriptInts(std::move(values)); }
void Random::scriptReals(std::vector<float> values) { current().scriptReals(std::move(values)); }
void Random::clearScript() { current().clearScript(); }

}  // namespace engine
