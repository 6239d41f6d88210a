/*
 * Releases money pickups into a world with or without a walker and steps time past their delay.
 * The tests follow one pickup from waiting through flight to payment, and cover pickups that
 * already touch the walker and a scene that has no target. The walker's purse shows how often
 * credit was paid.
 */
#include "idle/common/pickup.h"

#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

class Purse : public Behaviour {
 public:
  int money = 0;
};

// A walker tagged "Player" with a purse, and a money template that pays the purse 10.
struct PickupField {
  TestWorld t;
  GameObject* walker = nullptr;
  Purse* purse = nullptr;
  Template money{"money", [](GameObject& root) {
                   root.add<SphereCollider>(0.3f).isTrigger = true;
                   root.add<barberMoney>().credit = [](GameObject& target) { target.get<Purse>()->money += 10; };
                 }};

  // Without a walker both pointers stay null, so such a test must not use them.
  explicit PickupField(bool withWalker = true) {
    t.build([&](World& w) {
      if (!withWalker) return;
      walker = &w.create("walker").setTag("Player");
      walker->add<BoxCollider>(vec3(1, 2, 1), vec3(0, 1, 0));
      purse = &walker->add<Purse>();
    });
  }
  barberMoney& release(vec3 at) { return *instantiate(money, at, kIdentity).get<barberMoney>(); }
};

TEST(FlyInPickup, WaitsThenFliesAtItsSpeedOnlyWithinTheRadius) {
  PickupField f;
  // 8.3 away is inside the squared radius of 70, 8.4 is not.
  barberMoney& nearPickup = f.release({8.3f, 0.5f, 0});
  // With the height gap of 0.5 the squared distances are 69.14 for the near pickup and 70.81 for
  // this one, either side of 70.
  barberMoney& farPickup = f.release({0, 0.5f, -8.4f});
  // Held as a reference because the object is destroyed when taken; the reference then tests
  // false.
  Ref<GameObject> nearObject = &nearPickup.gameObject();
  f.t.seconds(1.7f);
  EXPECT_FALSE(nearPickup.canFly);
  EXPECT_EQ(nearPickup.transform().position(), vec3(8.3f, 0.5f, 0));

  f.t.seconds(0.1f);  // 1.75 s passed: it flies
  ASSERT_TRUE(nearPickup.canFly);
  vec3 from = nearPickup.transform().position();
  EXPECT_LT(from.x, 8.3f);
  f.t.step(6);
  vec3 to = nearPickup.transform().position();
  // Six steps of 1/60 s at 12.5 units per second cover 1.25 units.
  EXPECT_NEAR(distance(from, to), 12.5f * 6 / 60, 1e-4f) << "12.5 units per second";
  EXPECT_NEAR(to.y / to.x, 0.5f / 8.3f, 1e-4f) << "straight at the target";

  f.t.seconds(1);
  EXPECT_FALSE(nearObject) << "taken on touching the walker";
  EXPECT_EQ(f.purse->money, 10);
  EXPECT_TRUE(farPickup.canFly);
  EXPECT_EQ(farPickup.transform().position(), vec3(0, 0.5f, -8.4f)) << "out of reach stays put";

  // The walker comes closer: the far one flies in too, and lands exactly on the walker's point.
  f.walker->transform().setPosition({0, 0, -3});
  f.t.step(1);
  // The gap is now 0.5 up and 5.4 along, 29.41 squared, so it flies; one step moves it about 0.21.
  EXPECT_LT(distance(farPickup.transform().position(), vec3(0, 0.5f, -8.4f)), 0.25f);
  f.t.seconds(1);
  EXPECT_EQ(f.purse->money, 20);
  EXPECT_EQ(f.t.errors(), 0);
}

TEST(FlyInPickup, OneReleasedOntoTheWalkerPaysOnceWhenItMayFly) {
  PickupField f;
  std::vector<Ref<GameObject>> pickups;
  // All three lie inside the walker's box, so their contacts begin long before the delay ends.
  for (int i = 0; i < 3; ++i) pickups.emplace_back(&f.release({0.1f * static_cast<float>(i), 1, 0}).gameObject());
  f.t.seconds(1.7f);  // touching all along, not yet able to fly
  EXPECT_EQ(f.purse->money, 0);
  for (auto& p : pickups) EXPECT_TRUE(p);
  // This passes 1.75 s, when the persisting contacts start to count.
  f.t.seconds(0.2f);
  EXPECT_EQ(f.purse->money, 30);
  for (auto& p : pickups) EXPECT_FALSE(p);
  f.t.seconds(1);
  EXPECT_EQ(f.purse->money, 30);
  EXPECT_EQ(f.t.errors(), 0);
}

TEST(FlyInPickup, WithoutATargetItLiesStill) {
  PickupField f(false);
  barberMoney& pickup = f.release({1, 1, 1});
  f.t.seconds(3);
  // The timer still lets it fly, but with no target found the update returns before moving it.
  EXPECT_TRUE(pickup.canFly);
  EXPECT_FALSE(pickup.player);
  EXPECT_EQ(pickup.transform().position(), vec3(1, 1, 1));
  EXPECT_EQ(f.t.errors(), 0);
}

}  // namespace
