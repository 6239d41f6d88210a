#include "idle/common/carry.h"

#include <gtest/gtest.h>

#include "platform/testing/test_world.h"

using namespace engine;

namespace {

// A zone pile and a carrier joined by one transfer chain, driven by hand-made contacts.
class Hauler : public Behaviour {
 public:
  int pile = 5;
  int carried = 0;
  int capacity = 3;
  int moves = 0;
  idle::TransferChain<Hauler> chain{&Hauler::haul, 0.2f};

  void haul() {
    chain.step(*this, pile > 0 && carried < capacity, [&] {
      --pile;
      ++carried;
      ++moves;
    });
  }
};

struct HaulFixture {
  TestWorld t;
  Hauler* h = nullptr;
  HaulFixture() {
    t.build([&](World& w) { h = &w.create("hauler").add<Hauler>(); });
  }
};

TEST(TransferChain, MovesOneAtOnceThenOnePerIntervalUntilTheConditionFails) {
  HaulFixture f;
  f.h->chain.enter(*f.h, true);
  EXPECT_EQ(f.h->carried, 1);
  f.t.seconds(0.19f);
  EXPECT_EQ(f.h->carried, 1);
  f.t.seconds(0.05f);
  EXPECT_EQ(f.h->carried, 2);
  f.t.seconds(1);
  EXPECT_EQ(f.h->carried, 3);  // full: the chain ended without another call
  EXPECT_FALSE(f.h->isInvoking(&Hauler::haul));
  EXPECT_EQ(f.h->pile, 2);
}

TEST(TransferChain, StartConditionLeaveAndSecondChains) {
  {
    HaulFixture f;
    f.h->chain.enter(*f.h, false);
    EXPECT_EQ(f.h->carried, 0);
    EXPECT_FALSE(f.h->isInvoking(&Hauler::haul));
  }
  {
    // A chain that runs on: leaving changes nothing.
    HaulFixture f;
    f.h->capacity = 10;
    f.h->chain.enter(*f.h, true);
    f.h->chain.leave(*f.h);
    f.t.seconds(2);
    EXPECT_EQ(f.h->carried, 5);
  }
  {
    // A chain cancelled on leaving stops after the unit it moved.
    HaulFixture f;
    f.h->chain.cancelOnLeave = true;
    f.h->chain.enter(*f.h, true);
    f.t.seconds(0.25f);
    f.h->chain.leave(*f.h);
    f.t.seconds(2);
    EXPECT_EQ(f.h->carried, 2);
  }
  {
    // Entering twice runs two chains: two units per interval between them.
    HaulFixture f;
    f.h->capacity = 10;
    f.h->pile = 10;
    f.h->chain.enter(*f.h, true);
    f.t.seconds(0.1f);
    f.h->chain.enter(*f.h, true);
    EXPECT_EQ(f.h->carried, 2);
    f.t.seconds(0.25f);  // links due at 0.2 and 0.3
    EXPECT_EQ(f.h->carried, 4);
    f.t.seconds(0.2f);  // at 0.4 and 0.5
    EXPECT_EQ(f.h->carried, 6);
  }
}

TEST(ItemStack, StacksAtThePointAndGivesTheNewestOfAKind) {
  TestWorld t;
  GameObject* carrier = nullptr;
  GameObject* point = nullptr;
  t.build([&](World& w) {
    carrier = &w.create("carrier").at({2, 0, 1});
    point = &w.create("stack point", carrier).at({2, 1, 1});
  });
  Template bread{"bread", [](GameObject&) {}};
  Template milk{"milk", [](GameObject&) {}};
  std::vector<Ref<GameObject>> breads, milks;
  idle::ItemStack stack{0.15f};

  GameObject& b1 = stack.take(breads, bread, *carrier, point->transform());
  GameObject& m1 = stack.take(milks, milk, *carrier, point->transform());
  GameObject& b2 = stack.take(breads, bread, *carrier, point->transform());
  EXPECT_EQ(b1.parent(), carrier);
  EXPECT_NEAR(b1.transform().position().y, 1.0f, 1e-6f);
  EXPECT_NEAR(m1.transform().position().y, 1.15f, 1e-6f);
  EXPECT_NEAR(b2.transform().position().y, 1.30f, 1e-6f);
  EXPECT_NEAR(point->transform().position().y, 1.45f, 1e-6f);

  // The newest bread goes, even though a milk was stacked after the first bread.
  EXPECT_TRUE(stack.give(breads, point->transform()));
  EXPECT_FALSE(b2.activeSelf());
  ASSERT_EQ(breads.size(), 1u);
  EXPECT_EQ(breads[0].get(), &b1);
  EXPECT_NEAR(point->transform().position().y, 1.30f, 1e-6f);
  t.step();
  EXPECT_EQ(t.findAny("bread"), &b1);

  EXPECT_TRUE(stack.give(milks, point->transform()));
  EXPECT_FALSE(stack.give(milks, point->transform()));
  EXPECT_NEAR(point->transform().position().y, 1.15f, 1e-6f);

  // The stack point moves with the carrier.
  carrier->transform().translate({1, 0, 0}, Space::world);
  GameObject& b3 = stack.take(breads, bread, *carrier, point->transform());
  EXPECT_NEAR(b3.transform().position().x, 3, 1e-6f);
  EXPECT_EQ(t.errors(), 0);
}

}  // namespace
