/*
 * Checks upgrade ladders, the upgrade stand, the money text and the tag census, each in a test
 * world. The ladder tests run tables of values and balances against two short step lists and
 * compare labels, balances and stored keys. The stand is called directly with its own and a
 * foreign zone, while the census and the periodic save run on timers.
 */
#include "idle/common/upgrade.h"

#include <gtest/gtest.h>

#include "idle/common/census.h"
#include "idle/common/money.h"
#include "platform/testing/test_world.h"
#include "platform/ui/widgets.h"

using namespace engine;

namespace {

using idle::LadderStep;
using idle::PriceRule;
using idle::UpgradeLadder;

// Each step's next value equals the following step's value exactly, so a purchase always lands on
// the ladder. The last step leaves its price at the default of -1, which marks the top.
constexpr LadderStep<float> kSpeedSteps[] = {
    {3.5f, "LVL 1", 30, 3.75f},
    {3.75f, "LVL 2", 60, 4},
    {4, "LVL 3"},
};
// No level texts here, so writing a row changes the price label only.
constexpr LadderStep<int> kCapacitySteps[] = {
    {1, nullptr, 20, 2},
    {2, nullptr, 50, 3},
    {3},
};

// Two labels with known scene texts, so a row that was left alone can be told from one that was
// written.
struct Labels {
  TestWorld t;
  Ref<Text> level, price;
  Labels() {
    t.build([&](World& w) {
      level = &w.create("level").add<Text>();
      price = &w.create("price").add<Text>();
    });
    level->text = "scene level";
    price->text = "scene price";
  }
};

TEST(UpgradeLadder, RowsShowTheStepOfTheExactValue) {
  struct Case {
    float speed;
    const char* level;
    const char* price;
  };
  const Case cases[] = {
      {3.5f, "LVL 1", "$30"},
      {3.75f, "LVL 2", "$60"},
      {4, "LVL 3", "Max"},
      {2, "scene level", "scene price"},           // another game's value: on no step
      {3.5000002f, "scene level", "scene price"},  // one float step off is off the ladder too
  };
  UpgradeLadder<float> speed{kSpeedSteps, PriceRule::atLeast};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    // Fresh labels for each case, so text from the previous one cannot hide a missing write.
    Labels l;
    // The scene text in the table doubles as the mark for a value on no step, where writeRow
    // returns false.
    EXPECT_EQ(speed.writeRow(c.speed, l.level, l.price), std::string(c.level) != "scene level");
    EXPECT_EQ(l.level->text, c.level);
    EXPECT_EQ(l.price->text, c.price);
  }

  // Steps without a level text leave the level label to the game; the top text is the game's.
  UpgradeLadder<int> capacity{kCapacitySteps, PriceRule::atLeast, "MAX"};
  Labels l;
  EXPECT_TRUE(capacity.writeRow(3, l.level, l.price));
  EXPECT_EQ(l.level->text, "scene level");
  EXPECT_EQ(l.price->text, "MAX");
}

TEST(UpgradeLadder, BuyPaysByThePriceRuleAndStoresAtOnce) {
  struct Case {
    PriceRule rule;
    int money;
    int capacity;
    bool bought;
    int moneyAfter;
    int capacityAfter;
  };
  const Case cases[] = {
      {PriceRule::atLeast, 20, 1, true, 0, 2},       {PriceRule::atLeast, 19, 1, false, 19, 1},
      {PriceRule::moreThan, 20, 1, false, 20, 1},    {PriceRule::moreThan, 21, 1, true, 1, 2},
      {PriceRule::atLeast, 500, 3, false, 500, 3},    // the top sells nothing
      {PriceRule::atLeast, 500, 10, false, 500, 10},  // a value from elsewhere buys nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "money " << c.money << " capacity " << c.capacity);
    TestWorld t;
    UpgradeLadder<int> ladder{kCapacitySteps, c.rule};
    int money = c.money;
    int capacity = c.capacity;
    // For the first case, 20 is at least the price of 20, so money becomes 0 and capacity 2; under
    // moreThan the same 20 buys nothing.
    EXPECT_EQ(ladder.buy(capacity, "capacity", money), c.bought);
    EXPECT_EQ(money, c.moneyAfter);
    EXPECT_EQ(capacity, c.capacityAfter);
    // A refused purchase must store neither key, not even the unchanged values.
    EXPECT_EQ(t.store().hasKey("money"), c.bought);
    EXPECT_EQ(t.store().hasKey("capacity"), c.bought);
    if (c.bought) {
      EXPECT_EQ(t.store().getInt("money", -1), c.moneyAfter);
      EXPECT_EQ(t.store().getInt("capacity", -1), c.capacityAfter);
    }
  }
}

TEST(UpgradeLadder, RealStatsAndBalancesKeepTheirTypeInTheStore) {
  TestWorld t;
  UpgradeLadder<float> speed{kSpeedSteps, PriceRule::moreThan};
  float money = 30.5f;
  float stat = 3.5f;
  // 30.5 is strictly more than 30, so the purchase goes through and leaves 0.5, a rest that an
  // integer balance would lose.
  ASSERT_TRUE(speed.buy(stat, "speed", money));
  EXPECT_EQ(stat, 3.75f);
  EXPECT_EQ(t.store().getFloat("money"), 0.5f);
  EXPECT_EQ(t.store().getFloat("speed"), 3.75f);
  // Read back, the stored value is on the ladder again.
  float reread = t.store().getFloat("speed");
  // Steps are found by exact comparison, so this holds only if the store returns the same float.
  EXPECT_NE(speed.find(reread), nullptr);
}

TEST(UpgradeStand, MenuFollowsTheStandContactAndRowsFollowTheTiming) {
  TestWorld t;
  Ref<GameObject> menu;
  GameObject* stand = nullptr;
  GameObject* other = nullptr;
  t.build([&](World& w) {
    menu = &w.create("menu");
    stand = &w.create("stand").setTag("upgrade");
    other = &w.create("dock").setTag("wc");
  });
  // Hidden first, so the checks below can tell a foreign zone's contact from the stand's.
  menu->setActive(false);
  idle::UpgradeStand inContact;
  EXPECT_FALSE(inContact.contactBegan(*other, menu));
  EXPECT_FALSE(menu->activeSelf());
  EXPECT_TRUE(inContact.contactBegan(*stand, menu));
  EXPECT_TRUE(menu->activeSelf());
  EXPECT_TRUE(inContact.contactPersists(*stand));
  EXPECT_FALSE(inContact.contactPersists(*other));
  EXPECT_FALSE(inContact.contactEnded(*other, menu));
  EXPECT_TRUE(menu->activeSelf());
  EXPECT_TRUE(inContact.contactEnded(*stand, menu));
  EXPECT_FALSE(menu->activeSelf());

  idle::UpgradeStand eachFrame{idle::UpgradeStand::Rows::everyFrame};
  // These rows are written from the frame update instead, so a contact step does not ask for them.
  EXPECT_FALSE(eachFrame.contactPersists(*stand));
  EXPECT_TRUE(eachFrame.rowsEachFrame());
}

TEST(IdleMoney, TextIsThePlainDecimalBalance) {
  TestWorld t;
  Ref<Text> label;
  t.build([&](World& w) { label = &w.create("money").add<Text>(); });
  idle::showMoney(label, 1250);
  EXPECT_EQ(label->text, "1250");
  idle::showMoney(label, -10);
  EXPECT_EQ(label->text, "-10");
  idle::showMoney(label, 12.75f);
  EXPECT_EQ(label->text, "12.75");
}

// A level decided by a census of "good", saving its money on the side.
class CensusKeeper : public Behaviour {
 public:
  // The first count comes after 5 s and then one each second.
  idle::TagCensus census{"good", 5, 1};
  idle::PeriodicSave saving{1, 1};
  int money = 0;
  int checks = 0;
  int left = -1;
  float wonAt = -1;

  void start() override {
    census.start(*this, &CensusKeeper::checkRemaining);
    saving.start(*this, &CensusKeeper::save);
  }
  void checkRemaining() {
    ++checks;
    left = census.count();
    // Keeps the time of the first empty count only; -1 means not won yet.
    if (wonAt < 0 && census.none()) wonAt = Time::time();
  }
  void save() { idle::storeValue(idle::kMoneyKey, money); }
};

TEST(TagCensus, CountsActiveTaggedObjectsOnItsTimer) {
  TestWorld t;
  CensusKeeper* keeper = nullptr;
  GameObject* a = nullptr;
  GameObject* b = nullptr;
  t.build([&](World& w) {
    keeper = &w.create("keeper").add<CensusKeeper>();
    a = &w.create("a").setTag("good");
    b = &w.create("b", a).setTag("good");
    w.create("c").setTag("bad");
  });
  t.seconds(4.9f);
  EXPECT_EQ(keeper->checks, 0);
  // Set before the next save, which runs each second, so the store holds 40 when it is read below.
  keeper->money = 40;
  t.seconds(0.2f);
  EXPECT_EQ(keeper->checks, 1);
  // Both "good" objects count and the "bad" one does not.
  EXPECT_EQ(keeper->left, 2);
  EXPECT_EQ(t.store().getInt("money"), 40);

  destroy(*b);  // gone from searches at once
  t.seconds(1);
  EXPECT_EQ(keeper->left, 1);
  a->setActive(false);  // hidden objects are not counted
  t.seconds(1);
  EXPECT_EQ(keeper->left, 0);
  // The counts at 5, 6 and 7 s find 2, 1 and 0 objects, so the win falls at about 7 s.
  EXPECT_GT(keeper->wonAt, 6.9f);
  EXPECT_EQ(t.errors(), 0);
}

}  // namespace
