#include "platform/core/pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "platform/testing/test_world.h"

using namespace engine;

namespace {

bool onLine(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % pool::kLine == 0; }

struct Block {
  unsigned char* at;
  size_t size;
  unsigned char mark;
};

// Every block keeps what was written into all of its bytes while others of every size class,
// and the large ones that stand alone, are taken and given back around it.
TEST(Pool, BlocksStartOnALineAndNeverOverlapThroughReuse) {
  const size_t sizes[] = {1, 63, 64, 65, 200, 256, 1000, 2048, 2049, 10000};
  std::vector<Block> live;
  unsigned char mark = 0;
  auto take = [&](size_t size) {
    auto* at = static_cast<unsigned char*>(pool::allocate(size));
    ASSERT_TRUE(onLine(at)) << size;
    std::memset(at, ++mark, size);
    live.push_back({at, size, mark});
  };
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 300; ++i) take(sizes[static_cast<size_t>(i) % std::size(sizes)]);
    // Every other block back, so the next round reuses them between survivors.
    std::vector<Block> kept;
    for (size_t i = 0; i < live.size(); ++i) {
      if (i % 2 == 0) {
        pool::release(live[i].at, live[i].size);
      } else {
        kept.push_back(live[i]);
      }
    }
    live = std::move(kept);
    for (const Block& b : live)
      for (size_t i = 0; i < b.size; ++i) ASSERT_EQ(b.at[i], b.mark) << "a block of " << b.size << " was overwritten";
  }
  for (const Block& b : live) pool::release(b.at, b.size);
  pool::release(nullptr, 64);  // nothing to give back
}

// Blocks freed in any order are handed out again in address order once tidied, as a new
// scene's objects are. (Under the address sanitizer the pools are off.)
TEST(Pool, TidiedBlocksComeBackInAddressOrder) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the pools are off";
#endif
  constexpr size_t kSize = 320, kCount = 200;
  std::vector<void*> blocks;
  for (size_t i = 0; i < kCount; ++i) blocks.push_back(pool::allocate(kSize));
  // Back in a scattered order: odd places from the end, then even ones from the start.
  for (size_t i = kCount; i-- > 0;)
    if (i % 2 == 1) pool::release(blocks[i], kSize);
  for (size_t i = 0; i < kCount; i += 2) pool::release(blocks[i], kSize);
  pool::tidy();
  std::vector<void*> again;
  for (size_t i = 0; i < kCount; ++i) again.push_back(pool::allocate(kSize));
  EXPECT_TRUE(std::is_sorted(again.begin(), again.end(), std::less<>()));
  EXPECT_EQ(std::adjacent_find(again.begin(), again.end()), again.end());
  for (void* b : again) pool::release(b, kSize);
}

class Small : public Behaviour {
 public:
  char flag = 0;
};
class Tall : public Behaviour {
 public:
  unsigned char payload[700] = {};
};

TEST(Pool, ObjectsAndComponentsOfEverySizeStartOnALine) {
  TestWorld tw;
  for (int i = 0; i < 20; ++i) {
    GameObject& o = tw.world().create("unit");
    EXPECT_TRUE(onLine(&o));
    EXPECT_TRUE(onLine(&o.add<Small>()));
    EXPECT_TRUE(onLine(&o.add<Tall>()));
  }
}

}  // namespace
