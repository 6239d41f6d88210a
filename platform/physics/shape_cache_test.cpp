/*
 * Checks that memory stays bounded when 300 trigger boxes take new sizes at every fixed step, once
 * by resizing the colliders and once by replacing them.
 */
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstddef>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/testing/test_world.h"

#ifdef __SANITIZE_ADDRESS__
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

using namespace engine;

namespace {

// Bytes the program holds on the heap.
double heapBytes() {
#ifdef __SANITIZE_ADDRESS__
  // The address sanitizer brings its own allocator, which mallinfo2 does not count.
  return static_cast<double>(__sanitizer_get_current_allocated_bytes());
#else
  return static_cast<double>(mallinfo2().uordblks);
#endif
}

// Colliders of sizes never seen before, resized or made anew every step for 20 s.
TEST(ShapeCache, NewSizesEveryStepKeepTheirMemory) {
  for (bool replaced : {false, true}) {
    SCOPED_TRACE(replaced ? "replaced" : "resized");
    TestWorld tw;
    std::vector<BoxCollider*> zones;
    tw.build([&](World& w) {
      for (int i = 0; i < 300; ++i) {
        // Zones stand 10 apart. The largest grows from 3.99 to about 6.7 over the 1050 steps, so
        // none ever touch.
        GameObject& zone = w.create("zone").at({static_cast<float>(i % 20) * 10, 0, static_cast<float>(i / 20) * 10});
        auto& box = zone.add<BoxCollider>(vec3(1 + static_cast<float>(i) * 0.01f));  // no two alike
        box.isTrigger = true;
        zones.push_back(&box);
      }
    });
    auto grow = [&](int steps) {
      for (int i = 0; i < steps; ++i) {
        // A reference to the pointer, so that a replacement is stored back in the list for the
        // next step.
        for (BoxCollider*& b : zones) {
          vec3 size = b->size * 1.0005f;
          if (replaced) {
            GameObject& zone = b->gameObject();
            tw.world().destroy(*b);
            b = &zone.add<BoxCollider>(size);
            b->isTrigger = true;
          } else {
            b->size = size;
          }
        }
        tw.world().frame(World::kFixedStep);
      }
    };
    // Lets one-time allocations settle before measuring.
    grow(50);
    double before = heapBytes();
    grow(1000);  // 20 s
    // There are 300,000 size changes, so the limit leaves about 28 bytes for each, too little to
    // keep a shape per size.
    EXPECT_LT(heapBytes() - before, 8.0 * 1024 * 1024);
    EXPECT_EQ(tw.errors(), 0);
  }
}

}  // namespace
