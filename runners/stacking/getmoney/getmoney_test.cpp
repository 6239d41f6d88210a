/*
 * Opens the get-money scene in the shared gate fixture and compares the player's counters with the
 * pile itself. A gate or a direct addMoney call leaves an amount in moneyToAdd or moneyToRemove,
 * which the player works off against money and the moneys list, so the larger amounts get a second
 * or two before anything is read. The last test steers through the whole track instead of placing
 * the runner by hand.
 */
#include "runners/stacking/getmoney/getmoney.h"

#include <gtest/gtest.h>

#include "runners/gates/common/gate_scene_test.h"

using namespace engine;

namespace {

class GetmoneyTest : public gates::GateSceneTest<getmoneyrunPlayer> {
 protected:
  // Onto the gate, then back behind the start, the runner held still meanwhile.
  void visit(GameObject& gate) {
    // The speed stays 0 after the visit too, so later waits in the same test do not carry the
    // runner into other gates.
    player->speed = 0;
    touch(gate);
    // The first gates stand at z = 10, so z = -4 ends the contact before the next visit.
    body().setPosition({0, 0, -4});
    t().step(2);
  }
};

TEST_F(GetmoneyTest, GatesAddAndTakeTwentyFiveAndAnEmptyPileLeavesTheRestPending) {
  open("get money");
  EXPECT_TRUE(player->getDollar);
  EXPECT_EQ(player->xSpawnPos, -0.7f);
  GameObject& good = *tagged("trigger").front();
  visit(good);
  EXPECT_FALSE(good.activeSelf());
  t().seconds(1);
  EXPECT_EQ(player->money, 25);
  EXPECT_EQ(player->moneys.size(), 25u);
  EXPECT_EQ(player->moneyToAdd, 0);
  // The items fell on three lanes in turn.
  bool lanes[3] = {};
  for (const Ref<GameObject>& m : player->moneys) {
    float x = m->transform().localPosition().x;
    // Lane centres are -0.7, 0 and 0.7. The tolerance of 0.3 is under half their spacing, so one
    // item can count for one lane only.
    for (int k = 0; k < 3; ++k) lanes[k] = lanes[k] || std::abs(x - (-0.7f + 0.7f * static_cast<float>(k))) < 0.3f;
  }
  EXPECT_TRUE(lanes[0] && lanes[1] && lanes[2]);

  std::vector<GameObject*> bad = tagged("trigger 2");
  visit(*bad[0]);
  t().seconds(1);
  EXPECT_EQ(player->money, 0);
  EXPECT_TRUE(player->moneys.empty());
  EXPECT_EQ(player->moneyToRemove, 0);
  // A second one with nothing to take leaves its 25 pending...
  visit(*bad[1]);
  t().seconds(1);
  EXPECT_EQ(player->moneyToRemove, 25);
  EXPECT_EQ(player->money, 0);
  // ...and the next takes up to 50.
  player->moneyToAdd = 60;
  player->addMoney();
  t().seconds(2);
  ASSERT_EQ(player->money, 60);
  // The 25 left over and this gate's 25 make 50, and 60 - 50 leaves the 10 expected below.
  visit(*bad[2]);
  t().seconds(2);
  EXPECT_EQ(player->money, 10);
  EXPECT_EQ(player->moneyToRemove, 0);
}

TEST_F(GetmoneyTest, ItemsSettleAndSpaceTurnsNewOnesToDiamonds) {
  open("get money");
  player->speed = 0;
  player->moneyToAdd = 1;
  player->addMoney();
  GameObject& dollar = *player->moneys.back();
  EXPECT_EQ(dollar.name(), "dollar");
  auto* obj = dollar.get<getmoneyrunObj>();
  // The two waits, to 3.9 s and then 4.1 s, bracket the moment at which the item turns kinematic.
  t().seconds(3.9f);
  EXPECT_FALSE(obj->rb->isKinematic);
  t().seconds(0.2f);
  EXPECT_TRUE(obj->rb->isKinematic);
  EXPECT_FALSE(obj->rb->useGravity);
  t().tapKey("space");
  t().step();
  player->moneyToAdd = 1;
  player->addMoney();
  EXPECT_EQ(player->moneys.back()->name(), "diamond");
  player->removeAllDollars();
  for (const Ref<GameObject>& d : player->dollars) EXPECT_FALSE(d->activeSelf());
}

// The pile grows along the good gates, and the run goes on past the last of them.
TEST_F(GetmoneyTest, APlayAlongTheGoodGatesGrowsThePile) {
  open("get money");
  std::vector<GameObject*> good = tagged("trigger");
  auto* stick = t().findComponent<Joystick>();
  float lastZ = good.back()->transform().position().z;
  ASSERT_TRUE(t().stepUntil(
      [&] {
        stick->setAxes(steerFor(good, 0.6f));
        return body().position().z > lastZ + 5;
      },
      60));
  // There is one good gate in each of the 14 rows, so a full run gives 14 * 25 = 350.
  EXPECT_EQ(player->money, static_cast<int>(good.size()) * 25);
  EXPECT_EQ(player->money, static_cast<int>(player->moneys.size()));
  float z = body().position().z;
  t().seconds(1);
  EXPECT_GT(body().position().z, z + 4);
}

}  // namespace
