#include "platform/core/pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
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
