/*
 * Spawns a template that records where it woke, with and without a given rotation, and checks the
 * place, the rotation and that an empty template adds no object.
 */
#include "common/effects.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/testing/test_world.h"

using namespace engine;

namespace {

// Where its object stood when it woke.
struct WakePlace : Behaviour {
  // Starts at (-1, -1, -1), which no spawn here uses, so an awake that never ran would fail the
  // comparison.
  vec3 woke{-1};
  void awake() override { woke = transform().position(); }
};

// A quaternion and its negative are the same rotation, so the absolute dot product is compared
// with 1.
bool near(quat a, quat b) { return std::abs(glm::dot(a, b)) > 1 - 1e-5f; }

TEST(SpawnEffect, WakesAtThePointWithTheTemplatesRotationOrTheOneGiven) {
  TestWorld t;
  t.build([](World&) {});
  const Template fountain{"fountain", [](GameObject& root) {
                            root.rotated({-90, 0, 0});
                            root.add<WakePlace>();
                          }};
  kit::spawnEffect(fountain, {1, 2, 3});
  kit::spawnEffect(fountain, {4, 5, 6}, kIdentity);
  kit::spawnEffect(Template{}, {7, 8, 9});  // an empty template makes nothing
  std::vector<WakePlace*> made;
  for (auto& o : t.world().objects())
    if (auto* p = o->get<WakePlace>()) made.push_back(p);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0]->woke, vec3(1, 2, 3));
  EXPECT_TRUE(near(made[0]->transform().rotation(), euler(-90, 0, 0)));
  EXPECT_EQ(made[1]->woke, vec3(4, 5, 6));
  EXPECT_TRUE(near(made[1]->transform().rotation(), kIdentity));
  EXPECT_EQ(t.errors(), 0);
}

}  // namespace
