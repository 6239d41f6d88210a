/*
 * Plays the real level up money scene and checks the stacking chains, gate prices, dollar removal
 * and both endings. Most tests put the runner onto a chosen gate, let enough time pass for the
 * timed chains to finish, and then compare the counters with the items actually in the column. The
 * last test steers the whole track instead.
 */
#include "runners/stacking/levelupmoney/levelupmoney.h"

#include <gtest/gtest.h>

#include <vector>

#include "runners/gates/common/gate_scene_test.h"

using namespace engine;

namespace {

class LevelupmoneyTest : public gates::GateSceneTest<levelupmoneyPlayer> {
 protected:
  // Stops the runner and puts it onto the gate, then back behind the start.
  void visit(GameObject& gate) {
    // Without this the runner would keep running between checks and could touch further gates.
    player->canMove = false;
    touch(gate);
    body().setPosition({0, 0, -4});
    t().step(2);
  }
  GameObject& gate(const char* tag, int k = 0) { return *tagged(tag).at(static_cast<size_t>(k)); }
  // Returns the first gate of that type, or null. The track has two gold gates, and the tests rely
  // on getting the one with 10 gold, priced 50.
  levelupmoneyMoney* priced(int type) {
    for (GameObject* g : tagged("coin"))
      if (auto* m = g->get<levelupmoneyMoney>(); m && m->type == type) return m;
    return nullptr;
  }
  // The column's value, item by item.
  float columnValue() {
    float sum = 0;
    for (Transform* c : body().children()) {
      const std::string& n = c->gameObject().name();
      // Removed dollars remain children of the runner but inactive, so they must be skipped. Other
      // children, such as the figure and the plate, add 0.
      if (!c->gameObject().activeSelf()) continue;
      sum += n == "dollar" ? 1 : n == "gold" ? 5 : n == "ruby" ? 12 : n == "diamond" ? 22 : 0;
    }
    return sum;
  }
};

TEST_F(LevelupmoneyTest, ChainsStackTheirItemsAndTheMoneyIsTheColumnsValue) {
  open("level up money");
  EXPECT_TRUE(player->canMove);
  EXPECT_EQ(player->valueText->text, "$0");
  visit(gate("trigger"));
  // A hundred steps of 0.0085 s need at least 0.85 s; the wait leaves a margin.
  t().seconds(2);
  EXPECT_EQ(player->dollars.size(), 100u);
  EXPECT_EQ(player->money, 100);
  EXPECT_EQ(player->valueText->text, "$100");
  EXPECT_EQ(player->lastObj, player->dollars.back());
  // Each dollar 0.0085 over the one before.
  EXPECT_GT(player->dollars.back()->transform().position().y, player->dollars.front()->transform().position().y);
  levelupmoneyMoney* gold = priced(2);
  ASSERT_NE(gold, nullptr);
  EXPECT_EQ(gold->value, 50);
  EXPECT_EQ(gold->text->text, "$50");
  visit(gold->gameObject());
  t().seconds(1);
  EXPECT_EQ(player->goldToAdd, 0);
  EXPECT_EQ(player->moneyCount, 110);
  // The price is not deducted: 100 in dollars plus 10 gold worth 5 each makes 150.
  EXPECT_EQ(player->money, 150);
  EXPECT_EQ(columnValue(), player->money);
  EXPECT_FALSE(gold->gameObject().activeSelf());
  EXPECT_TRUE(player->canMove == false);
}

TEST_F(LevelupmoneyTest, APriceEqualToTheMoneyPassesAndOneAboveItLosesAndReloads) {
  struct Case {
    float money;
    bool passes;
  };
  for (const Case& c : {Case{50, true}, Case{49, false}}) {
    SCOPED_TRACE(c.money);
    open("level up money");
    levelupmoneyMoney* gold = priced(2);
    // Money is set directly without stacking items, so the column's value is not compared in this
    // test.
    player->money = c.money;
    visit(gold->gameObject());
    EXPECT_EQ(gold->gameObject().activeSelf(), !c.passes);
    EXPECT_EQ(shown("failText"), !c.passes);
    EXPECT_EQ(player->canMove, false);
    if (c.passes) {
      t().seconds(1);
      EXPECT_EQ(player->money, c.money + 50);
    }
    // Just past the 3 s reload delay, so a lost run has asked for the scene again while a passed
    // gate has not.
    t().seconds(3.1f);
    EXPECT_EQ(t().requestedScene(), c.passes ? "" : "level up money");
  }
}

TEST_F(LevelupmoneyTest, DollarEatersTakeOnlyDollarsAndTheNextDollarStacksFromTheLastRemoved) {
  open("level up money");
  player->canMove = false;
  player->dollarToAdd = 20;
  player->addDollar();
  t().seconds(0.5f);
  player->goldToAdd = 2;
  player->addGold();
  t().seconds(0.5f);
  // 20 dollars plus 2 gold at 5 each.
  ASSERT_EQ(player->money, 30) << player->dollars.size() << " " << body().position().z;
  GameObject* firstDollar = player->dollars.front().get();
  visit(gate("trigger 2"));
  // The gate asks for 150 dollars but only 20 exist, so the other 130 steps take nothing and still
  // use up time.
  t().seconds(3);
  EXPECT_EQ(player->dollarToRemove, 0);
  EXPECT_TRUE(player->dollars.empty());
  EXPECT_EQ(player->money, 10);
  EXPECT_EQ(player->moneyCount, 2);
  EXPECT_EQ(columnValue(), 10);
  EXPECT_EQ(player->lastObj.get(), firstDollar);
  float from = firstDollar->transform().position().y;
  player->dollarToAdd = 1;
  player->addDollar();
  // The first dollar of a chain is placed inside the call itself, so no time has to pass before
  // checking it.
  EXPECT_NEAR(player->dollars.back()->transform().position().y, from + 0.0085f, 1e-4f);
}

TEST_F(LevelupmoneyTest, ADollarGateDuringAChainResetsItsCount) {
  open("level up money");
  player->dollarToAdd = 100;
  player->addDollar();
  t().step(5);
  visit(gate("trigger"));
  // Adding to the leftover count would give well over 100; a reset gives 100 less the few dollars
  // placed during the visit.
  EXPECT_LE(player->dollarToAdd, 100);
  EXPECT_GT(player->dollarToAdd, 90);
}

TEST_F(LevelupmoneyTest, TheGateBoxTurnsGreenAtTheMoneyItCosts) {
  open("level up money");
  levelupmoneyMoney* gold = priced(2);
  player->money = 49.5f;
  t().step();
  EXPECT_EQ(gold->textBox->colour, (Colour{1, 0, 0, 1}));
  player->money = 50;
  t().step();
  EXPECT_EQ(gold->textBox->colour, (Colour{0, 1, 0, 1}));
}

TEST_F(LevelupmoneyTest, TheFinishWinsAndTheSceneStartsOver) {
  open("level up money");
  // Uses touch rather than visit, because visit clears canMove itself and would hide whether the
  // finish does.
  touch(gate("Finish"));
  EXPECT_FALSE(player->canMove);
  EXPECT_TRUE(shown("winPar"));
  EXPECT_EQ(player->puppet->getInChildren<Animator>(true)->controller(), player->animIdle);
  // The two waits, 2.9 s and then 0.2 s, fall on either side of the 3 s delay.
  t().seconds(2.9f);
  EXPECT_EQ(t().requestedScene(), "");
  t().seconds(0.2f);
  EXPECT_EQ(t().requestedScene(), "level up money");
}

// Left for the dollars and the gold, right for more dollars, then the gates it can afford.
TEST_F(LevelupmoneyTest, TheTrackIsWonBuyingAffordableGates) {
  open("level up money");
  // These repeat the row positions and lane offset of the scene and must change along with them.
  const float row = 10, gap = 12, left = -1.2f, right = 1.2f;
  // One unit past row k, so the runner changes lane only after its gate: until(1) is 23, with row
  // 1 at z 22.
  auto until = [&](int k) { return row + gap * static_cast<float>(k) + 1; };
  ASSERT_TRUE(
      runRoute({{until(1), left}, {until(2), right}, {until(3), left}, {until(4), right}, {until(5), left}}, 30) ||
      shown("winPar") || shown("failText"));
  ASSERT_TRUE(t().stepUntil([&] { return shown("winPar") || shown("failText"); }, 20));
  EXPECT_TRUE(shown("winPar"));
  EXPECT_FALSE(shown("failText"));
  EXPECT_EQ(columnValue(), player->money);
  // The route collects 100 dollars, 50 in gold, 100 dollars, 220 in diamonds, 150 in gold and 360
  // in rubies, 980 in all, and can afford each priced gate when it gets there.
  EXPECT_GT(player->money, 900);
}

}  // namespace
