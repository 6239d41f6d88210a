/*
 * Runs the walker, its bills, the pens, the processing houses and the product pickups in a
 * simulated farm and compares counts, texts, shown objects and stored keys. A test presets store
 * values, builds the farm from them, opens the buildings it needs, puts or walks the walker onto a
 * zone and steps simulated time. Presets must be given when the farm is built, because start()
 * reads the store. Waits are chosen to end just before or just after a timer, so changing a delay
 * in the game code moves the numbers here too. Case tables drive the rules with many edges.
 */
#include "bakery/bakery.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <set>

#include "bakery/board.h"
#include "bakery/buildings.h"
#include "bakery/farm_testing.h"
#include "bakery/pickups.h"
#include "idle/common/walker_testing.h"
#include "idle/grow/capsule/blade.h"
#include "platform/core/animator.h"
#include "platform/core/objects.h"
#include "platform/physics/collider.h"
#include "platform/testing/test_world.h"
#include "platform/ui/ui.h"

using namespace engine;
using bakery::Good;
using bakery::testing::Farm;

namespace {

// A test name made of a case's description.
std::string caseName(const char* description) {
  // Parameterized test names may hold only letters, digits and underscores, so each other
  // character becomes an underscore. The result must stay unique within a table: two descriptions
  // that differ only in punctuation would collide.
  std::string out;
  // The cast matters because isalnum is undefined for a negative value, which a plain char outside
  // ASCII can have.
  for (const char* ch = description; *ch; ++ch) out += std::isalnum(static_cast<unsigned char>(*ch)) ? *ch : '_';
  return out;
}

// The first farm has an empty store and shows the defaults; the second has a preset for each value
// it checks and shows that start() reads them and redraws the stacks from them.
TEST(BakeryStart, ReadsTheStoreAndDrawsTheStacks) {
  Farm fresh;
  EXPECT_EQ(fresh.walker->money, 0);
  EXPECT_EQ(fresh.walker->capacity, 4);
  EXPECT_EQ(fresh.walker->moveSpeed, 6);
  EXPECT_EQ(fresh.walker->bladeCount, 1);
  EXPECT_TRUE(fresh.walker->canTakeGoods);
  EXPECT_EQ(fresh.text("money text"), "0");
  EXPECT_FALSE(fresh.shown("cowshed")) << "buildings wait for their pads";

  Farm f({{"money", 12.5f}, {"hayCount", 3}, {"logCount", 2}, {"capacity", 6}, {"moveSpeed", 6.5f}, {"blade", 2}});
  playerBakery& w = *f.walker;
  EXPECT_EQ(w.hayCount, 3);
  EXPECT_EQ(w.logCount, 2);
  EXPECT_EQ(w.capacity, 6);
  EXPECT_EQ(w.moveSpeed, 6.5f);
  EXPECT_EQ(w.bladeCount, 2);
  EXPECT_EQ(f.shownOf(w.stack(Good::hay)), 3);
  // With three bales showing, hay3 being one of them ties the count to the order of the stack,
  // which lists the bottom object first.
  EXPECT_TRUE(w.hay3->activeSelf());
  EXPECT_EQ(f.shownOf(w.stack(Good::log)), 2);
  EXPECT_FALSE(w.canTakeGoods) << "goods carried in block pickups until a contact re-enables them";
  EXPECT_EQ(f.text("money text"), "12.5");
  EXPECT_EQ(f.text("sold text"), "");
  EXPECT_EQ(f.t.errors(), 0);
}

// --- deliveries ---

struct DeliveryCase {
  // One delivery, described by the store before it and the state after it. The name becomes the
  // test's name through caseName().
  const char* name;
  // Also gives the delivery zone, which is found as this name followed by " delivery".
  const char* building;
  std::map<std::string, float> preset;  // carried goods and the building's stocks
  std::map<Good, int> carriedAfter;
  std::vector<float> stocksAfter;  // in the building's input order
  // Also gives the expected need of each input, which is 10 less the pile objects shown.
  std::vector<int> pilesShown;
};

// A need is ten less the full hundreds in stock, and a unit adds 100. With cowHay at 700 the need
// is 3, so 7 bales leave 4 and the stock becomes 1000. A dairy at 950 still needs 1 and ends at
// 1050. The "First" keys mark a building as already started; without them its first run would
// reset the preset stocks to 0.
const DeliveryCase kDeliveryCases[] = {
    {"seven hay to a cowshed needing three leave four",
     "cowshed",
     {{"hayCount", 7}, {"capacity", 8}, {"cowHay", 700}, {"cowsFirst", 1}},
     {{Good::hay, 4}},
     {1000},
     {10}},
    {"two hay to a cowshed needing three leave none",
     "cowshed",
     {{"hayCount", 2}, {"cowHay", 700}, {"cowsFirst", 1}},
     {{Good::hay, 0}},
     {900},
     {9}},
    {"an empty mill takes all", "mill", {{"hayCount", 4}}, {{Good::hay, 0}}, {400}, {4}},
    {"a dairy one short of full takes one",
     "dairy",
     {{"milkCount", 4}, {"dairyMilk", 950}, {"dairyFirst", 1}},
     {{Good::milk, 3}},
     {1050},
     {10}},
    {"the burger house takes meat then flour",
     "burger house",
     {{"meatCount", 5}, {"flourCount", 3}, {"burgerMeat", 800}, {"burgerFirst", 1}},
     {{Good::meat, 3}, {Good::flour, 0}},
     {1000, 300},
     {10, 3}},
    {"the cake house takes milk, flour and egg",
     "cake house",
     {{"milkCount", 6}, {"flourCount", 2}, {"eggCount", 4}, {"cakeMilk", 500}, {"cakeFlour", 950}, {"cakeFirst", 1}},
     {{Good::milk, 1}, {Good::flour, 1}, {Good::egg, 0}},
     {1000, 1050, 400},
     {10, 10, 4}},
};

// The instantiated cases run as the suite "Table/BakeryDelivery", so the plain TEST further down
// can share the name BakeryDelivery without mixing two fixtures in one suite.
class BakeryDelivery : public ::testing::TestWithParam<DeliveryCase> {};

// Checks a building after its take operation has run. The inputs hold pointers into the building,
// so dereferencing them reads its present state. The size assertion guards the indexing below;
// being in a helper, it ends only this function and the calling test carries on.
template <class B>
void expectInputs(Farm& f, B& b, const DeliveryCase& c) {
  auto inputs = b.inputs();
  ASSERT_EQ(inputs.size(), c.stocksAfter.size());
  for (size_t i = 0; i < inputs.size(); ++i) {
    SCOPED_TRACE(bakery::row(inputs[i].good).name);
    EXPECT_EQ(*inputs[i].stock, c.stocksAfter[i]);
    EXPECT_EQ(*inputs[i].delivered, 0) << "the take operation empties what was delivered";
    // The stock must be in the store already, with no wait for a periodic save.
    EXPECT_EQ(f.t.store().getFloat(inputs[i].stockKey), c.stocksAfter[i]);
    int shown = 0;
    for (auto* o : inputs[i].pile) shown += (*o)->activeSelf();
    EXPECT_EQ(shown, c.pilesShown[i]);
    // Full hundreds set both the pile and the need: a stock of 1050 shows 10 objects and needs 0,
    // and 300 shows 3 and needs 7.
    EXPECT_EQ(*inputs[i].need, 10 - c.pilesShown[i]);
  }
}

// Covers deliverTo() from the contact to the store. The building has to be open before the walker
// moves, as the delivery happens when the contact begins.
TEST_P(BakeryDelivery, HandsOverWhatEachInputNeedsInItsOrder) {
  const DeliveryCase& c = GetParam();
  Farm f(c.preset);
  f.open(c.building);
  // Every case carries something, so start() has switched pickups off. Without this precondition
  // the last check could pass even if the delivery never switched them on again.
  ASSERT_FALSE(f.walker->canTakeGoods);
  f.moveTo((std::string(c.building) + " delivery").c_str());
  for (const auto& [good, left] : c.carriedAfter) {
    SCOPED_TRACE(bakery::row(good).name);
    EXPECT_EQ(f.walker->count(good), left);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(f.t.store().getInt(bakery::row(good).countKey, -1), left) << "the redraw stores the count";
  }
  // A building has one of these components, so one of the five checks runs. The cowshed keeps its
  // component on a child object, the others on the building itself.
  GameObject& b = f.object(c.building);
  if (auto* cow = b.getInChildren<bakeryCowProduction>()) expectInputs(f, *cow, c);
  if (auto* mill = b.get<bakeryMillProduction>()) expectInputs(f, *mill, c);
  if (auto* dairy = b.get<bakeryDairy>()) expectInputs(f, *dairy, c);
  if (auto* burger = b.get<bakeryBurgerProduction>()) expectInputs(f, *burger, c);
  if (auto* cake = b.get<bakeryCakeProduction>()) expectInputs(f, *cake, c);
  f.t.seconds(0.6f);
  EXPECT_TRUE(f.walker->canTakeGoods) << "pickups are allowed again 0.5 s after the contact";
  EXPECT_EQ(f.t.errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, BakeryDelivery, ::testing::ValuesIn(kDeliveryCases),
                         [](const auto& info) { return caseName(info.param.name); });

// With nothing carried deliverTo() hands over 0 units but still calls the take operation and
// schedules enableTakeGoods(). The need of 10 is thus untouched while the stock key gets written.
TEST(BakeryDelivery, ContactWithNothingCarriedStillTakesAndReenablesPickups) {
  Farm f;
  f.open("pig pen");
  // Set by hand, because start() leaves pickups on when the walker carries nothing.
  f.walker->canTakeGoods = false;
  f.moveTo("pig pen delivery");
  auto* pen = f.object("pig pen").getInChildren<bakeryPigProduction>();
  EXPECT_EQ(pen->hay, 0);
  EXPECT_EQ(pen->hayNeed, 10);
  EXPECT_TRUE(f.t.store().hasKey("pigHay")) << "the take operation ran";
  f.t.seconds(0.6f);
  EXPECT_TRUE(f.walker->canTakeGoods);
}

// --- selling and bills ---

struct SaleCase {
  // The store key of the carried good, which also serves as the test's name in the instantiation.
  const char* key;
  int count;
  const char* text;
  // The whole balance at the end, since the store has no money to begin with.
  float credited;
  std::vector<float> bills;  // the values of the bills made, in order
};

class BakerySale : public ::testing::TestWithParam<SaleCase> {};

// The walker stays on the zone, so the bills appear within reach and all come back to it. The
// largest case, 560, makes 28 bills, the last one 27 x 0.02 = 0.54 s after the sale, well before
// the 1.7 s checked here.
TEST_P(BakerySale, ShowsTheValueAndPaysAllOfItInBills) {
  const SaleCase& c = GetParam();
  Farm f({{c.key, static_cast<float>(c.count)}, {"capacity", 10}});
  f.moveTo("sell zone");
  EXPECT_EQ(f.text("sold text"), c.text);
  EXPECT_TRUE(f.shown("sell effect"));
  EXPECT_EQ(f.t.store().getInt(c.key, -1), 0);
  f.t.seconds(1.7f);  // every bill is made, and the first have begun to fly
  EXPECT_EQ(f.text("sold text"), "") << "the text shows for 1.5 s";
  EXPECT_FALSE(f.shown("sell effect"));
  ASSERT_TRUE(f.t.stepUntil([&] { return f.bills() == 0; }, 5));
  EXPECT_EQ(f.walker->money, c.credited);
  EXPECT_EQ(f.t.errors(), 0);
}

// Reads the bills while they wait. At 1.45 s the 28 bills of the largest sale have long been made,
// and the 1.5 s wait of the first has not ended. The comparison is by position, so it relies on
// components being listed in the order they were created.
TEST_P(BakerySale, MakesBillsOfTwentyAndOneForTheRest) {
  const SaleCase& c = GetParam();
  Farm f({{c.key, static_cast<float>(c.count)}, {"capacity", 10}});
  f.moveTo("sell zone");
  f.t.seconds(1.45f);  // all made, none flown yet
  std::vector<float> values;
  for (bakeryMoney* b : f.t.findComponents<bakeryMoney>()) values.push_back(b->value);
  EXPECT_EQ(values, c.bills);
}

// The bills expected for a sale: n of 20, then the rest if there is one. twenties(4, 10) stands
// for 90. A sale that divides evenly has no last bill of 0, because createMoney() stops once
// nothing is owed.
std::vector<float> twenties(int n, float rest = 0) {
  std::vector<float> v(static_cast<size_t>(n), 20.0f);
  if (rest > 0) v.push_back(rest);
  return v;
}

// The values follow from the unit prices: 3 milk at 30 make 90, 3 logs at 25 make 75 and 8 cheese
// at 70 make 560. One hay and one flour are worth less than a bill, so each makes a single smaller
// one.
INSTANTIATE_TEST_SUITE_P(Goods, BakerySale,
                         ::testing::Values(SaleCase{"hayCount", 1, "+$10", 10, {10}},
                                           SaleCase{"flourCount", 1, "+$15", 15, {15}},
                                           SaleCase{"milkCount", 3, "+$90", 90, twenties(4, 10)},
                                           SaleCase{"logCount", 3, "+$75", 75, twenties(3, 15)},
                                           SaleCase{"cheeseCount", 8, "+$560", 560, twenties(28)}),
                         [](const auto& info) { return std::string(info.param.key); });

// sell() returns after the first good it finds with a count of at least 1, so one contact sells
// one stack. Carrying one unit of each of the nine goods lets the loop meet them in the sale
// order.
TEST(BakerySale, SellsTheFirstCarriedStackInTheSaleOrder) {
  std::map<std::string, float> everything;
  for (const bakery::GoodRow& row : bakery::kGoods) everything[row.countKey] = 1;
  Farm f(everything);
  for (Good good : bakery::kSellOrder) {
    SCOPED_TRACE(bakery::row(good).name);
    f.moveTo("sell zone");
    EXPECT_EQ(f.text("sold text"), "+$" + str(bakery::row(good).price));
    EXPECT_EQ(f.walker->count(good), 0);
    // A sale happens when the contact begins, so the walker has to step off the zone before the
    // next one can sell.
    f.leave();
  }
  // With nothing carried the zone does nothing.
  f.t.seconds(2);
  // The two seconds before this let the last sale's text run out. With all counts at 0, sell()
  // then reaches its end without touching the text or the effect.
  f.moveTo("sell zone");
  EXPECT_EQ(f.text("sold text"), "");
  EXPECT_FALSE(f.shown("sell effect"));
}

// Three milk are worth 90 and two cheese 140, so both together must pay 230. The second sale comes
// 0.3 s after the first, while the first still has its text showing.
TEST(BakerySale, OverlappingSalesBothPayInFull) {
  Farm f({{"milkCount", 3}, {"cheeseCount", 2}});
  f.moveTo("sell zone");                                           // 90
  vec3 beside = f.walker->transform().position() + vec3(3, 0, 0);  // off the zone, the bills in reach
  // Leaving lets the next move begin a new contact. Bills hang 6 above the sale and up to 0.5
  // aside, so from here the squared distance is at most 3.5 x 3.5 + 36 = 48.25, under the limit of
  // 70.
  f.moveTo(beside);
  f.t.seconds(0.3f);
  f.moveTo("sell zone");  // 140, while the first is still being paid out
  EXPECT_EQ(f.text("sold text"), "+$140");
  // This is past 1.5 s from the first sale but not from the second. The text survives because
  // sell() cancels the pending clear before it schedules its own.
  f.t.seconds(1.3f);
  EXPECT_EQ(f.text("sold text"), "+$140") << "the later sale keeps its text for its own 1.5 s";
  ASSERT_TRUE(f.t.stepUntil([&] { return f.bills() == 0; }, 6));
  EXPECT_EQ(f.walker->money, 230);
}

// createMoney() keeps the due time of the next bill apart from the frame time and catches up in a
// loop. At 20 frames a second a frame of 0.05 s therefore makes two or three bills, where one bill
// a frame would fall behind.
TEST(BakerySale, BillsKeepTheirPaceAtAnyFrameRate) {
  // Ten cakes are eighty bills, one due every 0.02 s: 26 of them by 0.5 s after the sale.
  for (float frame : {1.0f / 60.0f, 1.0f / 20.0f}) {
    SCOPED_TRACE(frame);
    Farm f({{"cakeCountPlayer", 10}});
    f.walker->transform().setPosition(f.object("sell zone").transform().position());
    ASSERT_TRUE(f.t.stepUntil([&] { return f.bills() > 0; }, 0.1f));
    // Adding 0.5 before the cast rounds to the nearest frame count, 30 or 10, where plain
    // truncation could lose a frame to float error.
    for (int i = 0; i < static_cast<int>(0.5f / frame + 0.5f); ++i) f.t.world().frame(frame);
    EXPECT_GE(f.bills(), 25);
    EXPECT_LE(f.bills(), 27);
    // Enough for the last bill: it is due at 79 x 0.02 = 1.58 s, waits 1.5 s and needs 6 / 12.5 =
    // 0.48 s of flight, about 3.6 s after the sale. This loop ends about 4.5 s after it.
    for (int i = 0; i < static_cast<int>(4 / frame); ++i) f.t.world().frame(frame);
    EXPECT_EQ(f.bills(), 0);
    EXPECT_EQ(f.walker->money, 1600);
  }
}

// Takes a bill through its three ways of behaving: paying on touch before it may fly, flying from
// within reach, and staying put beyond it.
TEST(BakeryBill, WaitsThenFliesToAWalkerInReachAndPaysOnce) {
  Farm f;
  f.leave();
  vec3 at = f.walker->transform().position();
  // A second collider on the walker: two contacts with the bill arrive in each step.
  f.walker->gameObject().add<SphereCollider>(0.5f, vec3(0, 1, 0)).isTrigger = true;
  // One unit up puts the bill in contact from the start. Both contacts call give(), and its given_
  // flag lets the first one pay 20 and turns the second away.
  instantiate(f.walker->moneyObj, at + vec3(0, 1, 0), vec3(-90, 0, 0));
  f.t.step(2);
  EXPECT_EQ(f.walker->money, 20) << "a touching bill pays at once, and once";

  GameObject& near = instantiate(f.walker->moneyObj, at + vec3(0, 6, 0), vec3(-90, 0, 0));
  // The squared distance is 8.5 x 8.5 + 1 = 73.25, over the limit of 70. The bill above the walker
  // is at 36 and therefore in reach.
  GameObject& far = instantiate(f.walker->moneyObj, at + vec3(8.5f, 1, 0), vec3(-90, 0, 0));
  f.t.seconds(1.4f);
  EXPECT_NEAR(near.transform().position().y, at.y + 6, 1e-4f) << "bills wait 1.5 s before flying";
  f.t.seconds(1);
  EXPECT_EQ(f.walker->money, 40);
  EXPECT_TRUE(far.activeSelf()) << "out of reach: sqrt(70) units";
  EXPECT_NEAR(far.transform().position().x, at.x + 8.5f, 1e-4f);
  // Two units closer the squared distance is 6.5 x 6.5 + 1 = 43.25. The far bill's wait is already
  // over, so it flies at once and covers about 6.6 units at 12.5 a second, within the second
  // given.
  f.moveTo(at + vec3(2, 0, 0));
  f.t.seconds(1);
  EXPECT_EQ(f.walker->money, 60);
  EXPECT_EQ(f.t.errors(), 0);
}

// --- the upgrade stand ---

TEST(BakeryStand, MenusFollowTheContactAndTheCloseButton) {
  Farm f;
  // The four objects the walker passes to the stand on each contact; they open and close together.
  const char* menus[] = {"blade row", "speed row", "capacity row", "close button"};
  for (const char* m : menus) EXPECT_FALSE(f.shown(m));
  f.moveTo("upgrade stand");
  for (const char* m : menus) EXPECT_TRUE(f.shown(m)) << m;
  f.leave();
  for (const char* m : menus) EXPECT_FALSE(f.shown(m)) << m;
  f.moveTo("upgrade stand");
  // The walker is back on the stand, so here the click closes the menus while the contact lasts,
  // unlike the leave() above.
  ASSERT_TRUE(f.t.click(f.object("close button")));
  for (const char* m : menus) EXPECT_FALSE(f.shown(m)) << m;
}

struct LadderCase {
  const char* name;
  std::map<std::string, float> preset;
  const char* button;
  // May exceed the steps of the ladder, to show that a button at the top takes no more money.
  int clicks;
  std::vector<std::pair<const char*, const char*>> texts;  // after the clicks
  float moneyAfter;
};

// Prices follow PriceRule::moreThan, so exactly 300 buys nothing and 301 leaves 1. The full
// capacity ladder costs 300 + 400 + 500 + 700 + 800 + 900 = 3600 and its seventh click is refused;
// speed costs 1100 and blade 1900 in all. Capacity 4 reads as level 1 and 10 as level 7. A speed
// of 5 matches no step, so its texts stay as the scene has them and nothing is bought.
const LadderCase kLadderCases[] = {
    {"capacity at exactly the price buys nothing",
     {{"money", 300}},
     "capacity button",
     1,
     {{"capacity level", "LVL 1"}, {"capacity price", "$300"}},
     300},
    {"capacity one above the price buys",
     {{"money", 301}},
     "capacity button",
     1,
     {{"capacity level", "LVL 2"}, {"capacity price", "$400"}},
     1},
    {"capacity to the top",
     {{"money", 5000}},
     "capacity button",
     7,
     {{"capacity level", "LVL 7"}, {"capacity price", "Max"}},
     5000 - 3600},
    {"speed to Max", {{"money", 2000}}, "speed button", 3, {{"speed level", "LVL 3"}, {"speed price", "Max"}}, 900},
    {"speed one step", {{"money", 2000}}, "speed button", 1, {{"speed level", "LVL 2"}, {"speed price", "$800"}}, 1700},
    {"blade to Max", {{"money", 2000}}, "blade button", 3, {{"blade level", "LVL 3"}, {"blade price", "Max"}}, 100},
    {"a speed from elsewhere is on no row",
     {{"money", 2000}, {"moveSpeed", 5}},
     "speed button",
     1,
     {{"speed level", "LVL 1"}, {"speed price", "$300"}},
     2000},
};

class BakeryLadder : public ::testing::TestWithParam<LadderCase> {};

TEST_P(BakeryLadder, RowsAndButtonsFollowTheLadders) {
  const LadderCase& c = GetParam();
  Farm f(c.preset);
  f.moveTo("upgrade stand");
  for (int i = 0; i < c.clicks; ++i) ASSERT_TRUE(f.t.click(f.object(c.button)));
  // The rows are rewritten while the contact persists, and the capacity level passes through
  // capacityToDraw, which update() derives first. Two steps let both happen whichever of them runs
  // first.
  f.t.step(2);
  for (const auto& [label, value] : c.texts) EXPECT_EQ(f.text(label), value) << label;
  EXPECT_EQ(f.walker->money, c.moneyAfter);
  // Holds for refused purchases as well, since the stored balance is then still the preset one.
  EXPECT_EQ(f.t.store().getFloat("money"), c.moneyAfter) << "a purchase stores the money at once";
  EXPECT_EQ(f.t.errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, BakeryLadder, ::testing::ValuesIn(kLadderCases),
                         [](const auto& info) { return caseName(info.param.name); });

// The button methods are called with no step in between, so the periodic save cannot have written
// these values. Both first steps cost 300, which takes 2000 to 1400.
TEST(BakeryLadder, PurchasesStoreTheStatAndMoneyAtOnce) {
  Farm f({{"money", 2000}});
  f.walker->buyCapacity();
  f.walker->buySpeed();
  EXPECT_EQ(f.t.store().getInt("capacity"), 5);
  EXPECT_EQ(f.t.store().getFloat("moveSpeed"), 6.5f);
  EXPECT_EQ(f.t.store().getFloat("money"), 1400);
}

// showCutter() only switches models on, so the old blade goes dark through setBlade() alone. The
// two steps at the end show that update() then keeps the new model and does not bring the first
// one back.
TEST(BakeryLadder, TheBladeSwapsTheCutterModel) {
  Farm f({{"money", 600}});
  f.moveTo(vec3(-5.5f, 0, 0));  // by the mowing field, carrying nothing
  EXPECT_TRUE(f.walker->blade->activeSelf());
  f.walker->buyBlade();
  EXPECT_EQ(f.walker->bladeCount, 2);
  EXPECT_EQ(f.t.store().getInt("blade"), 2);
  EXPECT_EQ(f.walker->money, 100);
  EXPECT_FALSE(f.walker->blade->activeSelf());
  EXPECT_TRUE(f.walker->blade2->activeSelf());
  f.t.step(2);
  EXPECT_FALSE(f.walker->blade->activeSelf());
  EXPECT_TRUE(f.walker->blade2->activeSelf());
}

// --- animals ---

TEST(BakeryAnimals, TheBuyZoneSellsCowsUpToSeven) {
  // The cowsFirst flag makes the pen read the stored five cows; on a first run the pen starts
  // over. The 600 pays for two cows at 250 and leaves 100.
  Farm f({{"money", 600}, {"cowCount", 5}, {"cowsFirst", 1}});
  f.open("cowshed");
  auto* pen = f.object("cowshed").getInChildren<bakeryCowProduction>();
  ASSERT_EQ(pen->cowCount, 5);
  f.moveTo("cowshed buy zone");
  ASSERT_TRUE(f.shown("buy cow menu"));
  EXPECT_EQ(f.text("cow count"), "Cows owned:\n5");
  EXPECT_EQ(f.text("cow price"), "$250");

  ASSERT_TRUE(f.t.click(f.object("buy cow button")));
  EXPECT_EQ(pen->cowCount, 6);
  EXPECT_EQ(f.walker->money, 350);
  EXPECT_EQ(f.t.store().getInt("cowCount"), 6);
  EXPECT_EQ(f.t.store().getFloat("money"), 350);
  // The count text is written by onTriggerStay(), so it follows the purchase only after a step.
  f.t.step(2);
  EXPECT_EQ(f.text("cow count"), "Cows owned:\n6");

  ASSERT_TRUE(f.t.click(f.object("buy cow button")));
  EXPECT_EQ(pen->cowCount, 7);
  EXPECT_EQ(f.shownOf({&pen->c, &pen->c2, &pen->c3, &pen->c4, &pen->c5, &pen->c6, &pen->c7}), 7);
  EXPECT_FALSE(f.shown("buy cow menu")) << "the seventh hides the menu";
  // Hiding the zone matters as much as hiding the menu: a persisting contact would set the menu
  // active again at the next step.
  EXPECT_FALSE(f.shown("cowshed buy zone"));
  f.t.step(5);
  EXPECT_FALSE(f.shown("buy cow menu")) << "and nothing shows it again";
  f.walker->buyCow();
  EXPECT_EQ(pen->cowCount, 7);
  EXPECT_EQ(f.walker->money, 100);

  f.leave();
  EXPECT_FALSE(f.shown("buy cow menu"));
  EXPECT_EQ(f.t.errors(), 0);
}

// buyAnimal() refuses a balance equal to the price: 150 buys no chicken, and 151 buys one and
// leaves 1. The walker need not stand on the zone, since the button method does not ask where it
// is.
TEST(BakeryAnimals, MoneyMustExceedThePrice) {
  Farm f({{"money", 150}});
  f.open("chicken coop");
  auto* coop = f.object("chicken coop").getInChildren<bakeryChickenProduction>();
  f.walker->buyChicken();
  EXPECT_EQ(coop->chickenCount, 1);
  f.walker->money = 151;
  f.walker->buyChicken();
  EXPECT_EQ(coop->chickenCount, 2);
  EXPECT_EQ(f.walker->money, 1);
  EXPECT_TRUE(coop->c2->activeSelf());
}

// --- the per-frame rules ---

struct GaugeCase {
  // A capacity, a carried total and the sprite number expected from kGaugeSprite.
  int capacity;
  int total;
  int sprite;  // 0: the one shown before (total 1's) is kept
};

TEST(BakeryGauge, SpriteByTotalAndCapacity) {
  // Capacity 5 and total 3 read row 3, second column, which is 7. The zeros cover three ways to
  // keep the sprite: a total above the capacity holds 0 in the table, a total of 11 has no row,
  // and a capacity of 300 has no column.
  const GaugeCase cases[] = {
      {4, 1, 2}, {4, 2, 5},  {4, 3, 8},  {4, 4, 10},   {4, 5, 0},   {5, 3, 7},   {7, 4, 6},
      {8, 1, 1}, {9, 9, 10}, {10, 9, 9}, {10, 10, 10}, {10, 11, 0}, {300, 2, 0},
  };
  for (const GaugeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "capacity " << c.capacity << " total " << c.total);
    Farm f({{"capacity", static_cast<float>(c.capacity)}});
    // A picture name of its own for each sprite, whatever the scene's art repeats.
    std::array<std::string*, 10> sprites = f.walker->gaugeSprites();
    for (size_t i = 0; i < sprites.size(); ++i) *sprites[i] = "sprite " + str(static_cast<int>(i + 1));
    f.leave();
    EXPECT_FALSE(f.shown("capacity image"));
    // The total must pass through exactly 1, because that is when drawGauge() switches the image
    // on. Starting at the final total would leave it hidden.
    f.walker->hayCount = 1;
    f.t.step();
    ASSERT_TRUE(f.shown("capacity image"));
    EXPECT_TRUE(f.shown("capacity caption"));
    // Kept for the cases with sprite 0, where the picture has to be the one seen at a total of 1.
    std::string first = f.object("capacity image").get<Image>()->sprite;
    // The rest of the total in another good: the gauge counts all nine.
    f.walker->eggCount = c.total - 1;
    f.t.step();
    std::string expected = c.sprite ? "sprite " + str(c.sprite) : first;
    EXPECT_EQ(f.object("capacity image").get<Image>()->sprite, expected);
  }
}

// Walks the total through 1, 0, 2 and 1. Nothing carried hides image and caption, the jump to 2
// does not bring them back, and the return to 1 does.
TEST(BakeryGauge, HidesAtNothingAndStaysHiddenWhenTheTotalJumps) {
  Farm f({{"hayCount", 1}});
  f.leave();
  EXPECT_TRUE(f.shown("capacity image"));
  f.walker->hayCount = 0;
  f.t.step();
  EXPECT_FALSE(f.shown("capacity image"));
  EXPECT_FALSE(f.shown("capacity caption"));
  f.walker->milkCount = 2;
  f.t.step();
  EXPECT_FALSE(f.shown("capacity image"));
  f.walker->milkCount = 1;
  f.t.step();
  EXPECT_TRUE(f.shown("capacity image"));
}

TEST(BakeryCutter, ShowsNearTheFieldForHayOnly) {
  Farm f;
  playerBakery& w = *f.walker;
  vec3 middle = f.object("midfield").transform().position();
  // 19.9 squared is 396.01, just under the limit of 400. At 20 the comparison in update() is met
  // exactly and the cutter goes off.
  f.moveTo(middle + vec3(0, 0, -19.9f));
  EXPECT_TRUE(w.blade->activeSelf());
  f.moveTo(middle + vec3(0, 0, -20));  // exactly 20 units away is out of range
  EXPECT_FALSE(w.blade->activeSelf());

  w.hayCount = 2;
  f.moveTo(middle);
  EXPECT_TRUE(w.blade->activeSelf()) << "hay may be carried";
  w.hayCount = 0;
  w.milkCount = 1;
  f.t.step();
  EXPECT_TRUE(w.blade->activeSelf()) << "with milk a shown cutter stays shown";
  // Leaving the range hides the models whatever is carried. On the way back the milk keeps
  // update() from calling showCutter(), so the blade stays off.
  f.leave();
  f.moveTo(middle);
  EXPECT_FALSE(w.blade->activeSelf()) << "and a hidden one stays hidden";
  EXPECT_FALSE(w.blade2->activeSelf());
}

// A bale needs 100 grain and room for it. 160 grain makes a single bale and the counter restarts
// at 0, while a walker already at its capacity of 4 keeps its 100 grain until there is room.
TEST(BakeryGrain, AHundredGrainIsOneBaleWhileThereIsRoom) {
  Farm f;
  f.walker->grain = 160;
  f.t.step();
  EXPECT_EQ(f.walker->hayCount, 1);
  EXPECT_EQ(f.walker->grain, 0) << "the part above 100 is dropped";
  EXPECT_EQ(f.t.store().getInt("hayCount"), 1);

  f.walker->hayCount = 4;
  f.walker->grain = 100;
  f.t.step();
  EXPECT_EQ(f.walker->hayCount, 4);
  EXPECT_EQ(f.walker->grain, 100);
}

TEST(BakeryStacks, RedrawShowsTheCountAndBlocksAtTheLimit) {
  Farm f;
  playerBakery& w = *f.walker;
  // Eight is the size of the cheese stack, so the redraw blocks pickups although the capacity is
  // 4: for goods other than hay the limit is the number of objects.
  w.cheeseCount = 8;
  w.checkCheese();
  EXPECT_EQ(f.shownOf(w.stack(Good::cheese)), 8);
  EXPECT_FALSE(w.canTakeGoods);
  EXPECT_EQ(f.t.store().getInt("cheeseCount"), 8);
  // Switched on again so that the last check can show that none of the later redraws blocks. Nine
  // cakes do not, since only a count equal to the stack size does.
  w.enableTakeGoods();
  w.cakeCount = 3;
  w.checkCake();
  EXPECT_EQ(f.t.store().getInt("cakeCountPlayer"), 3);
  EXPECT_FALSE(f.t.store().hasKey("cakeCount")) << "the cake house's key";
  w.cakeCount = 9;  // beyond the stack: the objects stay as they were
  w.checkCake();
  EXPECT_EQ(f.shownOf(w.stack(Good::cake)), 3);
  w.milkCount = 2;
  w.checkMilk();
  w.milkCount = -1;
  w.checkMilk();
  EXPECT_EQ(f.shownOf(w.stack(Good::milk)), 0);
  EXPECT_TRUE(w.canTakeGoods);
}

// --- the merge zone ---

struct MergeBoard {
  // The pointers refer to objects that live in the farm's world, so the farm has to be declared
  // first and outlive this.
  bakeryMerger* board = nullptr;
  GameObject* zone = nullptr;
  GameObject* menu = nullptr;

  // A board manager and its zone, added to the farm as "bakery2" has them.
  explicit MergeBoard(Farm& f) {
    GameObject& panel = f.t.world().create("sub canvas");
    GameObject& manager = f.t.world().create("merge manager").setTag("merge manager");
    board = &manager.add<bakeryMerger>();
    board->subCanvas = &panel;
    // The template builds its token by running this function on a new object. The tag is what lets
    // the tests count the tokens placed.
    board->hayPrefab = {"hay token", [](GameObject& root) { root.setTag("hay token"); }};
    zone = &f.t.world().create("merge zone").at({0, 0, -14}).setTag("merge zone");
    zone->add<BoxCollider>(vec3(2, 3, 2)).isTrigger = true;
    menu = &f.t.world().create("merge menu");
    menu->setActive(false);
    // Without this reference handOverHay() finds no board and leaves the hay with the walker.
    f.walker->mergeManager = &manager;
    f.walker->mergeMenu = menu;
  }
};

// The loop takes both ends of the accepted range, 1 and 7, and two counts above it. The refused 8
// and 10 must stay whole with the walker, not be cut down to 7, yet the menu shows in all four
// cases.
TEST(BakeryMerge, HandsOverOneToSevenBalesWhole) {
  for (int hay : {1, 7, 8, 10}) {
    SCOPED_TRACE(hay);
    Farm f({{"hayCount", static_cast<float>(hay)}, {"capacity", 10}});
    MergeBoard m(f);
    f.moveTo(vec3(0, 0, -14));
    EXPECT_TRUE(m.menu->activeSelf());
    int handed = hay <= 7 ? hay : 0;
    EXPECT_EQ(f.walker->hayCount, hay - handed);
    // Gives the board time to turn the bales it received into tokens; its own counter is back at 0
    // once they are placed.
    f.t.seconds(0.5f);
    EXPECT_EQ(m.board->hayCount, 0);
    EXPECT_EQ(static_cast<int>(findAllWithTag("hay token").size()), handed);
    f.leave();
    EXPECT_FALSE(m.menu->activeSelf());
    EXPECT_EQ(f.t.errors(), 0);
  }
}

// With no board to be found handOverHay() returns before it touches a count, so all 3 bales remain
// and no error is reported.
TEST(BakeryMerge, WithoutABoardTheZoneChangesNothing) {
  Farm f({{"hayCount", 3}});
  GameObject& zone = f.t.world().create("merge zone").at({0, 0, -14}).setTag("merge zone");
  zone.add<BoxCollider>(vec3(2, 3, 2)).isTrigger = true;
  f.moveTo(vec3(0, 0, -14));
  f.leave();
  EXPECT_EQ(f.walker->hayCount, 3);
  EXPECT_EQ(f.t.errors(), 0);
}

// --- saving and the level's end ---

TEST(BakerySave, MoneyAndTasksEveryTwoSeconds) {
  Farm f({{"meatTask", 4}});
  // Changed after start() has read the store, so the new values can reach the store only through a
  // save.
  f.walker->money = 55;
  f.walker->meatTask = 2;
  f.t.seconds(1.5f);
  EXPECT_FALSE(f.t.store().hasKey("money"));
  // Now 2.1 s have passed, just beyond the first periodic save. That one save writes the money and
  // the task keys, cakeTask included, although nothing here ever set it.
  f.t.seconds(0.6f);
  EXPECT_EQ(f.t.store().getFloat("money"), 55);
  EXPECT_EQ(f.t.store().getInt("meatTask"), 2);
  EXPECT_EQ(f.t.store().getInt("cakeTask", -1), 0);
}

// The sale takes milkTask from 3 to 0 and schedules checkTask() 0.5 s later. That finds no task
// left, shows the level's end and schedules goNextLevel() after another 3.5 s, so the scene is
// requested about 4 s after the sale.
TEST(BakerySave, SellingTheLastTaskEndsTheLevelAndStoresEverythingBeforeTheLoad) {
  Farm f({{"milkCount", 3}, {"milkTask", 3}, {"level", 2}});
  f.moveTo("sell zone");
  EXPECT_EQ(f.walker->milkTask, 0);
  f.t.seconds(0.6f);
  ASSERT_TRUE(f.shown("level complete"));
  EXPECT_EQ(f.text("level complete text"), "Level 2\n Complete!");
  EXPECT_EQ(f.t.requestedScene(), "");
  f.t.seconds(2.4f);     // the periodic save ran at 2 s
  f.walker->money += 5;  // earned after the last save
  f.t.seconds(1);
  EXPECT_EQ(f.t.requestedScene(), "bakery");
  EXPECT_EQ(f.t.store().getInt("level"), 3);
  EXPECT_EQ(f.t.store().getFloat("money"), f.walker->money);
  EXPECT_EQ(f.t.store().getInt("milkTask", -1), 0);
}

// cheeseTask is 0, so the sale neither lowers a task nor schedules checkTask(). The 5 s outlast
// the 4 s a finished level would need to request the next scene.
TEST(BakerySave, ASaleOfAGoodWithoutATaskLeavesTheLevelAlone) {
  Farm f({{"cheeseCount", 2}, {"milkTask", 5}});
  f.moveTo("sell zone");
  f.t.seconds(5);
  EXPECT_EQ(f.walker->milkTask, 5);
  EXPECT_FALSE(f.shown("level complete"));
  EXPECT_EQ(f.t.requestedScene(), "");
}

// --- walking ---

TEST(BakeryWalk, FencesPushOnceAndTheWallsHold) {
  Farm f;
  playerBakery& w = *f.walker;
  // Placed directly inside the fence so that the first step begins the contact. The push of 0.06
  // takes 11.6 to 11.54, and the ten steps after it must add nothing while the contact merely
  // persists.
  w.transform().setPosition({11.6f, 0, 0});  // inside the right-hand fence
  f.t.step(1);
  float pushed = w.transform().position().x;
  EXPECT_NEAR(pushed, 11.6f - 0.06f, 1e-4f);
  f.t.step(10);
  EXPECT_NEAR(w.transform().position().x, pushed, 1e-3f) << "once per entry, not each step";

  f.moveTo(vec3(5, 0, 0));
  f.t.holdJoystick({1, 0});
  // Three seconds at 6 units a second would carry the walker from 5 to 23 if nothing stood in its
  // way.
  f.t.seconds(3);
  EXPECT_LT(w.transform().position().x, 12.5f) << "the wall behind the fence holds the walker";
  EXPECT_EQ(f.t.errors(), 0);
}

// The loop of the farm by the walker's own feet: walk to the sell stall with the hay carried,
// sell it, take the bills, walk to the upgrade stand and buy the speed upgrade.
TEST(BakeryPlay, WalkSellPickUpAndBuy) {
  // The four bales bring 40, which lifts 280 to 320. That is just enough to exceed the speed price
  // of 300 and leaves 20, so the purchase fails if a bill goes missing.
  Farm f({{"hayCount", 4}, {"money", 280}});
  playerBakery& w = *f.walker;
  auto walkTo = [&](const char* zone) {
    return idle::walkTo(f.t, w.transform(), f.object(zone).transform().position(), 0.3f, 10);
  };
  vec3 from = w.transform().position();
  f.t.holdJoystick({0, -1});
  f.t.seconds(0.5f);
  EXPECT_NEAR(from.z - w.transform().position().z, 3, 0.25f) << "6 units per second";

  ASSERT_TRUE(walkTo("sell zone"));
  EXPECT_EQ(w.hayCount, 0);
  EXPECT_EQ(f.text("sold text"), "+$40");
  ASSERT_TRUE(f.t.stepUntil([&] { return f.bills() == 0; }, 5));
  EXPECT_EQ(w.money, 320);
  EXPECT_EQ(f.text("money text"), "320");

  ASSERT_TRUE(walkTo("upgrade stand"));
  f.t.step(2);
  EXPECT_EQ(f.text("speed price"), "$300");
  ASSERT_TRUE(f.t.click(f.object("speed button")));
  EXPECT_EQ(w.moveSpeed, 6.5f);
  EXPECT_EQ(w.money, 20);
  f.t.step(2);
  EXPECT_EQ(f.text("speed level"), "LVL 2");
  EXPECT_EQ(f.t.errors(), 0);
}

// --- animal pens ---

// The product objects a pen has placed, by name.
std::vector<GameObject*> products(Farm& f, const char* name) {
  // Inactive objects are left out, so a product that has been switched off no longer counts even
  // if the world still lists it. The pointers are borrowed from the world and are good until the
  // product is destroyed.
  std::vector<GameObject*> out;
  for (auto& o : f.t.world().objects())
    if (o->name() == name && o->activeInHierarchy()) out.push_back(o.get());
  return out;
}
// Counts instead of answering yes or no, because two products can stand on one slot and some tests
// expect just that.
int productsAt(Farm& f, const char* name, vec3 at) {
  int n = 0;
  for (GameObject* o : products(f, name)) n += glm::distance(o->transform().position(), at) < 0.01f;
  return n;
}
constexpr vec3 kMilkSlot1{-22, 0.91f, 17.74f};
constexpr vec3 kMilkSlot10{-18, 0.91f, 16.95f};

struct PileCase {
  float stock;
  int shown;
  float cowStockAfter;  // the pig pen keeps what it was given
};
// The first object shows for any stock above 0, so 50 already shows one, and from 100 on the full
// hundreds count: 150 shows one and 999 nine. At 1050 the pile is full in both pens, while the
// cowshed cuts its stock to 1000.
const PileCase kPileCases[] = {{0, 0, 0},     {50, 1, 50},      {150, 1, 150},   {200, 2, 200},
                               {999, 9, 999}, {1000, 10, 1000}, {1050, 10, 1000}};

TEST(BakeryPens, PileAndNeedBandsAndTheCaps) {
  for (const PileCase& c : kPileCases) {
    SCOPED_TRACE(c.stock);
    Farm f({{"cowsFirst", 1}, {"pigsFirst", 1}, {"cowHay", c.stock}, {"pigHay", c.stock}});
    f.open("cowshed");
    f.open("pig pen");
    auto* cow = f.object("cowshed").getInChildren<bakeryCowProduction>();
    auto* pig = f.object("pig pen").getInChildren<bakeryPigProduction>();
    for (bakery::Input in : {cow->inputs()[0], pig->inputs()[0]}) {
      int shown = 0;
      for (auto* o : in.pile) shown += (*o)->activeSelf();
      EXPECT_EQ(shown, c.shown);
      // The need counts full hundreds only, so a stock of 50 shows one object and still needs 10.
      EXPECT_EQ(*in.need, 10 - std::min(10, static_cast<int>(c.stock / 100)));
    }
    EXPECT_EQ(cow->hay, c.cowStockAfter);
    EXPECT_EQ(pig->hay, c.stock);
  }
}

// One animal uses 1.5 a tick and seven 4.5; a product is complete once the progress reaches 100.
TEST(BakeryPens, ProductsFollowTheRateOfTheAnimals) {
  // Each entry is 100 divided by the rate, rounded up: 1.5 a tick needs 67 ticks, 2 needs 50 and
  // 4.5 needs 23.
  const int ticksPerProduct[] = {67, 50, 40, 34, 29, 25, 23};
  EXPECT_EQ(bakery::rate(0), 0);
  EXPECT_EQ(bakery::rate(8), 0);
  for (int n = 1; n <= 7; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(bakery::rate(n), 1 + n / 2.0f);
    Farm f({{"cowsFirst", 1}, {"cowCount", n}, {"cowHay", 1000}});
    f.open("cowshed");
    auto* cow = f.object("cowshed").getInChildren<bakeryCowProduction>();
    float start = Time::time();
    // The first tick comes 0.5 s after opening and the others 0.2 s apart, so the last of k ticks
    // is at 0.5 + 0.2 x (k - 1). For seven cows that is 4.9 s. The checks sit 0.1 s to either
    // side, half a tick, so no neighbouring tick can slip in.
    float due = start + 0.5f + 0.2f * static_cast<float>(ticksPerProduct[n - 1] - 1);
    f.t.seconds(due - start - 0.1f);
    EXPECT_EQ(cow->milkCount, 0);
    f.t.seconds(0.2f);
    EXPECT_EQ(cow->milkCount, 1);
    EXPECT_EQ(cow->milk, 0) << "the surplus is lost";
    // Stock is used by the tick, not by the product: 67 ticks at 1.5 take 100.5 and leave 899.5.
    EXPECT_FLOAT_EQ(cow->hay, 1000 - bakery::rate(n) * static_cast<float>(ticksPerProduct[n - 1]));
    EXPECT_EQ(productsAt(f, "milk product", kMilkSlot1), 1);
    EXPECT_EQ(f.t.store().getInt("cowMilkCount"), 1);
  }
}

TEST(BakeryPens, BarShowsOneSegmentByProgress) {
  // Pairs of values just below and at a boundary. A segment spans 13, so 78 starts the sixth and
  // 91 the seventh, which then lasts to the end.
  const std::pair<float, int> cases[] = {{0, 0},  {12.9f, 0}, {13, 1}, {25.9f, 1},
                                         {78, 6}, {90.9f, 6}, {91, 7}, {99, 7}};
  for (auto [progress, segment] : cases) EXPECT_EQ(bakery::barSegment(progress), segment) << progress;
}

TEST(BakeryPens, SevenCowsOnOneStockGoBelowNothingAndTheNextDeliveryAddsToIt) {
  Farm f({{"cowsFirst", 1}, {"cowCount", 7}, {"cowHay", 1}});
  f.open("cowshed");
  auto* cow = f.object("cowshed").getInChildren<bakeryCowProduction>();
  // Just past the first tick at 0.5 s. Seven cows use 4.5 whatever is left, so a stock of 1 ends
  // at -3.5. The next tick, at 0.7 s, finds no stock and clears the pile and the bar.
  f.t.seconds(0.55f);
  EXPECT_FLOAT_EQ(cow->hay, -3.5f);
  EXPECT_TRUE(cow->h->activeSelf()) << "the tick refreshed the pile before it converted";
  EXPECT_TRUE(cow->loading->activeSelf());
  f.t.seconds(0.2f);
  EXPECT_FALSE(cow->h->activeSelf());
  EXPECT_EQ(cow->hayNeed, 10);
  for (auto* bar : cow->pen().bar) EXPECT_FALSE((*bar)->activeSelf());
  cow->hayCount = 1;
  cow->takeHay();
  // The bale's 100 is added to the debt, -3.5 + 100, so the overdraw is paid back by the next
  // delivery.
  EXPECT_FLOAT_EQ(cow->hay, 96.5f);
}

TEST(BakeryPens, TenStandingProductsPauseThePenUntilOneIsCollected) {
  Farm f({{"cowsFirst", 1}, {"cowHay", 500}, {"cowMilk", 95}, {"cowMilkCount", 10}});
  f.open("cowshed");
  auto* cow = f.object("cowshed").getInChildren<bakeryCowProduction>();
  ASSERT_EQ(products(f, "milk product").size(), 10u);
  f.t.seconds(2);
  EXPECT_EQ(cow->hay, 500);
  EXPECT_EQ(cow->milk, 95);
  // The walker collects the one on the first slot.
  for (GameObject* o : products(f, "milk product"))
    if (glm::distance(o->transform().position(), kMilkSlot1) < 0.01f) destroy(*o);
  // The product was destroyed directly and not picked up, so the pen's count has to be lowered by
  // hand.
  cow->milkCount = 9;
  // The progress of 95 lacks 5. At 1.5 or more a tick that takes at most four ticks, 0.8 s.
  f.t.seconds(1);
  EXPECT_EQ(cow->milkCount, 10);
  EXPECT_EQ(productsAt(f, "milk product", kMilkSlot1), 0) << "the slot follows the count";
  // The new product goes to the slot with the number of the new count, the tenth, where one still
  // stands. The emptied first slot stays empty.
  EXPECT_EQ(productsAt(f, "milk product", kMilkSlot10), 2);
}

TEST(BakeryPens, AReloadRecreatesTheSavedProducts) {
  // Pairs of saved count and products placed. Counts from 0 to 10 are rebuilt, while 11 and -1 lie
  // outside the ten slots and place nothing.
  for (auto [saved, placed] : {std::pair{3, 3}, {0, 0}, {10, 10}, {11, 0}, {-1, 0}}) {
    SCOPED_TRACE(saved);
    Farm f({{"cowsFirst", 1}, {"cowMilkCount", saved}});
    f.open("cowshed");
    EXPECT_EQ(products(f, "milk product").size(), static_cast<size_t>(placed));
    if (placed > 0) {
      EXPECT_EQ(productsAt(f, "milk product", kMilkSlot1), 1);
    }
  }
}

TEST(BakeryPens, TheFirstRunWritesItsKeysOnce) {
  // The pigsFirst flag is missing, so the pen treats this as its first run and replaces the other
  // presets with one pig, no hay and no meat. The second farm has the flag and keeps its values.
  Farm f({{"pigCount", 5}, {"pigHay", 300}, {"pigMeatCount", 2}});
  f.open("pig pen");
  auto* pig = f.object("pig pen").getInChildren<bakeryPigProduction>();
  EXPECT_EQ(f.t.store().getInt("pigsFirst"), 1);
  EXPECT_EQ(pig->pigCount, 1);
  EXPECT_EQ(pig->hay, 0);
  EXPECT_EQ(pig->meatCount, 0);
  EXPECT_EQ(pig->hayNeed, 10);
  f.t.seconds(0.6f);
  for (auto* bar : pig->pen().bar) EXPECT_FALSE((*bar)->activeSelf()) << "no stock darkens the bar";

  Farm again({{"pigsFirst", 1}, {"pigCount", 5}, {"pigHay", 300}});
  again.open("pig pen");
  pig = again.object("pig pen").getInChildren<bakeryPigProduction>();
  EXPECT_EQ(pig->pigCount, 5);
  EXPECT_EQ(pig->hay, 300);
}

TEST(BakeryPens, TheCowshedLeadsTheTutorialOnlyAtLevelOne) {
  for (int level : {1, 2}) {
    SCOPED_TRACE(level);
    Farm f({{"level", level}, {"hayCount", 1}});
    playerBakery& w = *f.walker;
    // Switched on by hand so that level 1 visibly hides it and level 2 visibly leaves it. Further
    // down level 2 switches it off for the same reason, to show that the milk does not bring it
    // back.
    w.arrow->setActive(true);
    f.open("cowshed");
    auto* cow = f.object("cowshed").getInChildren<bakeryCowProduction>();
    if (level == 1) {
      EXPECT_EQ(w.tutComplete, 2);
      EXPECT_EQ(w.tutorialText->text, "Cut grass and feed the cow");
      EXPECT_FALSE(w.arrow->activeSelf());
      EXPECT_FALSE(cow->cowBuyText->activeSelf());
    } else {
      EXPECT_EQ(w.tutComplete, 0);
      EXPECT_EQ(w.tutorialText->text, "");
      EXPECT_TRUE(w.arrow->activeSelf());
      w.arrow->setActive(false);
    }
    f.moveTo("cowshed delivery");
    EXPECT_EQ(w.tutComplete, level == 1 ? 3 : 0);
    if (level == 1) {
      EXPECT_EQ(w.tutorialText->text, "Wait for milk to be produced");
    }
    // One bale is enough: the 67th tick starts with 1 hay left and still completes the product. At
    // one cow that takes about 13.7 s, inside the 15 allowed.
    ASSERT_TRUE(f.t.stepUntil([&] { return cow->milkCount == 1; }, 15));
    EXPECT_EQ(w.tutComplete, level == 1 ? 4 : 0);
    EXPECT_EQ(w.arrow->activeSelf(), level == 1);
    if (level == 1) {
      EXPECT_EQ(w.tutorialText->text, "Collect and sell the milk");
    }
  }
}

// Walk the hay to the cowshed and wait for the milk on its first slot.
TEST(BakeryPlay, DeliverHayGetMilk) {
  Farm f({{"hayCount", 2}});
  f.open("cowshed");
  playerBakery& w = *f.walker;
  vec3 zone = f.object("cowshed delivery").transform().position();
  ASSERT_TRUE(idle::walkTo(f.t, w.transform(), zone, 0.3f, 15));
  EXPECT_EQ(w.hayCount, 0);
  auto* cow = f.object("cowshed").getInChildren<bakeryCowProduction>();
  EXPECT_GT(cow->hay, 190) << "two bales, less what the ticks since used";
  ASSERT_TRUE(f.t.stepUntil([&] { return productsAt(f, "milk product", kMilkSlot1) == 1; }, 15));
  EXPECT_EQ(f.t.store().getInt("cowMilkCount"), 1);
  EXPECT_EQ(f.t.errors(), 0);
}

// --- processing houses ---

constexpr vec3 kCakeSlot1{-16.252f, 0.7f, -16.646f};
constexpr vec3 kBurgerSlot1{3.96f, 0.577f, -18.5f};
constexpr vec3 kBurgerSlot8{2.77f, 0.577f, -21.5f};
constexpr vec3 kCheeseSlot1{4.9f, 0.8f, -8.5f};

// True when no segment of the house's bar is lit, which is how a house that lacks an input looks.
template <class H>
bool barDark(H& h) {
  auto in = h.inputs();
  for (auto* segment : h.house(in).bar)
    if ((*segment)->activeSelf()) return false;
  return true;
}
int pileShown(const bakery::Input& in) {
  int n = 0;
  for (auto* o : in.pile) n += (*o)->activeSelf();
  return n;
}

TEST(BakeryHouses, TheCakeHouseNeedsEveryInputAndUsesAHundredOfEachPerCake) {
  // The count of 0 has to be preset, because a cake house with its flag but no count reads five
  // cakes.
  Farm f({{"cakeFirst", 1}, {"cakeCount", 0}, {"cakeMilk", 300}, {"cakeFlour", 200}});
  f.open("cake house");
  auto& cake = *f.object("cake house").get<bakeryCakeProduction>();
  f.t.seconds(2);
  EXPECT_EQ(cake.cakeProduction, 0) << "no egg, no progress";
  EXPECT_EQ(cake.milk, 300);
  EXPECT_EQ(cake.flour, 200);
  EXPECT_EQ(pileShown(cake.inputs()[0]), 3);
  EXPECT_EQ(pileShown(cake.inputs()[1]), 2);
  EXPECT_EQ(pileShown(cake.inputs()[2]), 0);
  EXPECT_EQ(cake.eggNeed, 10);
  EXPECT_TRUE(barDark(cake));

  // Stands in for a walker's delivery: put the units in the delivered counter, then call the take
  // operation, which turns one egg into a stock of 100.
  cake.eggCount = 1;
  cake.takeGoods();
  EXPECT_EQ(f.t.store().getFloat("cakeEgg"), 100);
  ASSERT_TRUE(f.t.stepUntil([&] { return cake.cakeProduction > 0; }, 0.3f));
  EXPECT_EQ(cake.cakeProduction, 2) << "the first of 50 ticks";
  EXPECT_FALSE(barDark(cake));
  // Progress rises by 2 each tick of 0.2 s. After the first tick 9.7 s hold 48 more, which makes
  // 49 x 2 = 98; the 50th comes within the next 0.2 s and completes the cake, having used 100 of
  // each input.
  f.t.seconds(9.7f);
  EXPECT_EQ(cake.cakeProduction, 98);
  EXPECT_EQ(cake.cakeCount, 0);
  f.t.seconds(0.2f);
  EXPECT_EQ(cake.cakeCount, 1);
  EXPECT_EQ(cake.cakeProduction, 0);
  EXPECT_EQ(cake.egg, 0);
  EXPECT_EQ(cake.milk, 200);
  EXPECT_EQ(cake.flour, 100);
  EXPECT_EQ(productsAt(f, "cake product", kCakeSlot1), 1);
  EXPECT_EQ(f.t.store().getInt("cakeCount"), 1);
  f.t.seconds(1);
  EXPECT_EQ(cake.cakeProduction, 0) << "out of eggs again";
  EXPECT_TRUE(barDark(cake));
  EXPECT_EQ(f.t.errors(), 0);
}

// The limits hold both for a stored value when the house opens and, frame by frame, for a value
// changed while it runs.
TEST(BakeryHouses, StocksStayWithinNothingAndFifteenHundred) {
  Farm f({{"dairyFirst", 1}, {"dairyMilk", 1600}});
  f.open("dairy");
  auto& dairy = *f.object("dairy").get<bakeryDairy>();
  EXPECT_EQ(dairy.milk, 1500);
  dairy.milk = -5;
  f.t.step();
  EXPECT_EQ(dairy.milk, 0);
  dairy.milk = 1500.5f;
  f.t.step();
  EXPECT_EQ(dairy.milk, 1500);
}

// Each hundred belongs to the band it starts, for every input of every house.
TEST(BakeryHouses, PilesShowTheFullHundredsAtExactHundreds) {
  // Delivers whole units into an empty dairy, so the stock lands exactly on each hundred from 100
  // to 800. The burger house below covers values between hundreds, where 599.5 still counts as
  // five.
  for (int units = 1; units <= 8; ++units) {
    SCOPED_TRACE(units);
    Farm f({{"dairyFirst", 1}});
    f.open("dairy");
    auto& dairy = *f.object("dairy").get<bakeryDairy>();
    dairy.milkCount = units;
    dairy.takeMilk();
    EXPECT_EQ(pileShown(dairy.inputs()[0]), units);
    EXPECT_EQ(dairy.milkNeed, 10 - units);
  }
  Farm f({{"burgerFirst", 1}, {"burgerFlour", 550}, {"burgerMeat", 599.5f}});
  f.open("burger house");
  auto& burger = *f.object("burger house").get<bakeryBurgerProduction>();
  EXPECT_EQ(pileShown(burger.inputs()[0]), 5);
  EXPECT_EQ(pileShown(burger.inputs()[1]), 5);
  EXPECT_EQ(burger.flourNeed, 5);
  EXPECT_EQ(burger.meatNeed, 5);
}

TEST(BakeryHouses, TheMillsFanStartsWithAProductAndStopsWithoutHay) {
  // A stock of 100 lasts for exactly one flour, so the mill runs dry right after its first
  // product.
  Farm f({{"millFirst", 1}, {"millHay", 100}});
  f.open("mill");
  auto& mill = *f.object("mill").get<bakeryMillProduction>();
  auto& fan = *mill.fan->get<defaultBlade>();
  EXPECT_FALSE(fan.canRotate);
  ASSERT_TRUE(f.t.stepUntil([&] { return mill.flour > 0; }, 0.3f));
  EXPECT_TRUE(fan.canRotate);
  quat before = fan.transform().rotation();
  f.t.step(6);
  EXPECT_NEAR(angleBetween(before, fan.transform().rotation()), 180.0f * 6 / 60, 0.5f) << "at its own speed";
  ASSERT_TRUE(f.t.stepUntil([&] { return mill.flourCount == 1; }, 10.5f));
  EXPECT_TRUE(fan.canRotate);
  EXPECT_EQ(productsAt(f, "flour product", {4.645f, 0.56f, 0.235f}), 1);
  // Longer than one tick of 0.2 s, so the tick that finds no hay has run.
  f.t.seconds(0.25f);
  EXPECT_FALSE(fan.canRotate) << "the first tick without hay stops it";
  EXPECT_TRUE(barDark(mill));
  before = fan.transform().rotation();
  f.t.step(6);
  EXPECT_EQ(angleBetween(before, fan.transform().rotation()), 0);

  // Starts one short of the eight slots. After the next flour the mill is full and stops using
  // hay, which stays at 900, but it is not out of hay and so the fan keeps turning.
  Farm full({{"millFirst", 1}, {"millHay", 1000}, {"millFlourCount", 7}});
  full.open("mill");
  auto& fullMill = *full.object("mill").get<bakeryMillProduction>();
  ASSERT_TRUE(full.t.stepUntil([&] { return fullMill.flourCount == 8; }, 10.5f));
  full.t.seconds(1);
  EXPECT_TRUE(fullMill.fan->get<defaultBlade>()->canRotate) << "a full mill with hay left keeps its fan turning";
  EXPECT_EQ(fullMill.hay, 900);
}

TEST(BakeryHouses, ProductsStandTurnedOnTheirSlotsFromTheSavedCount) {
  struct Case {
    const char* building;
    const char* firstKey;
    const char* countKey;
    const char* product;
    // Slots 3 and 5 are checked with the first because the fifth begins the second row in three of
    // the houses, while the dairy goes on along the same line.
    vec3 slot1, slot3, slot5;
    vec3 turn;
  };
  const Case cases[] = {
      {"dairy",
       "dairyFirst",
       "dairyCheeseCount",
       "cheese product",
       kCheeseSlot1,
       {4.9f, 0.8f, -9.5f},
       {4.9f, 0.8f, -10.5f},
       {0, -90, 0}},
      {"mill",
       "millFirst",
       "millFlourCount",
       "flour product",
       {4.645f, 0.56f, 0.235f},
       {4.645f, 0.56f, -1.435f},
       {3.75f, 0.56f, 0.235f},
       {-90, 90, 0}},
      {"burger house",
       "burgerFirst",
       "burgerBurgerCount",
       "burger product",
       kBurgerSlot1,
       {3.96f, 0.577f, -20.5f},
       {2.77f, 0.577f, -18.5f},
       {0, -90, 0}},
      {"cake house",
       "cakeFirst",
       "cakeCount",
       "cake product",
       kCakeSlot1,
       {-16.252f, 0.7f, -19.414f},
       {-14.83f, 0.7f, -16.646f},
       {0, -90, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.building);
    Farm f({{c.firstKey, 1}, {c.countKey, 5}});
    f.open(c.building);
    auto placed = products(f, c.product);
    ASSERT_EQ(placed.size(), 5u);
    for (vec3 at : {c.slot1, c.slot3, c.slot5}) EXPECT_EQ(productsAt(f, c.product, at), 1);
    for (GameObject* o : placed) EXPECT_LT(angleBetween(o->transform().rotation(), euler(c.turn)), 0.01f);
    // A house has eight slots, so a saved 9 or -1 places nothing at all instead of being cut to
    // the range.
    for (int outside : {9, -1}) {
      Farm none({{c.firstKey, 1}, {c.countKey, outside}});
      none.open(c.building);
      EXPECT_TRUE(products(none, c.product).empty()) << outside;
    }
  }
  Farm noCount({{"cakeFirst", 1}});
  noCount.open("cake house");
  EXPECT_EQ(products(noCount, "cake product").size(), 5u) << "a flag without its count reads five cakes";
}

TEST(BakeryHouses, TheFirstRunStartsEmpty) {
  // Without cakeFirst the presets are dropped, and the zeros are written to the store. The default
  // of -1 in the check below tells a written 0 from a missing key.
  Farm f({{"cakeMilk", 300}, {"cake", 40}, {"cakeCount", 3}});
  f.open("cake house");
  auto& cake = *f.object("cake house").get<bakeryCakeProduction>();
  EXPECT_EQ(f.t.store().getInt("cakeFirst"), 1);
  EXPECT_EQ(cake.milk, 0);
  EXPECT_EQ(cake.cakeProduction, 0);
  EXPECT_EQ(cake.cakeCount, 0);
  EXPECT_EQ(f.t.store().getFloat("cakeMilk", -1), 0);
  EXPECT_TRUE(products(f, "cake product").empty());
}

TEST(BakeryHouses, EightStandingProductsPauseTheHouseUntilOneIsCollected) {
  Farm f(
      {{"burgerFirst", 1}, {"burgerMeat", 500}, {"burgerFlour", 500}, {"burgerBurger", 40}, {"burgerBurgerCount", 8}});
  f.open("burger house");
  auto& burger = *f.object("burger house").get<bakeryBurgerProduction>();
  f.t.seconds(2);
  EXPECT_EQ(burger.meat, 500);
  EXPECT_EQ(burger.flour, 500);
  EXPECT_EQ(burger.burgerProduction, 40);
  for (GameObject* o : products(f, "burger product"))
    if (glm::distance(o->transform().position(), kBurgerSlot1) < 0.01f) destroy(*o);
  burger.burgerCount = 7;
  // Just over one tick, so the progress makes a single step from 40 to 42 and the stock falls by
  // the same 2.
  ASSERT_TRUE(f.t.stepUntil([&] { return burger.burgerProduction > 40; }, 0.25f)) << "collecting one resumes it";
  EXPECT_EQ(burger.burgerProduction, 42);
  EXPECT_EQ(burger.meat, 498);
  // From 42 the product needs 29 more ticks, 5.8 s. They use 58 meat, which takes 498 to 440.
  ASSERT_TRUE(f.t.stepUntil([&] { return burger.burgerCount == 8; }, 6.5f));
  EXPECT_EQ(productsAt(f, "burger product", kBurgerSlot1), 0) << "the slot follows the count";
  EXPECT_EQ(productsAt(f, "burger product", kBurgerSlot8), 2);
  EXPECT_EQ(burger.meat, 440);
}

// Walk the milk to the dairy and wait for the cheese on its first slot.
TEST(BakeryPlay, DeliverMilkGetCheese) {
  Farm f({{"milkCount", 2}});
  f.open("dairy");
  playerBakery& w = *f.walker;
  vec3 zone = f.object("dairy delivery").transform().position();
  ASSERT_TRUE(idle::walkTo(f.t, w.transform(), zone, 0.3f, 15));
  EXPECT_EQ(w.milkCount, 0);
  auto& dairy = *f.object("dairy").get<bakeryDairy>();
  EXPECT_GT(dairy.milk, 190);
  // A cheese takes 50 ticks of 0.2 s, about 10 s. It uses 100 of the 200 milk delivered, so the
  // stock checked below is exactly half.
  ASSERT_TRUE(f.t.stepUntil([&] { return productsAt(f, "cheese product", kCheeseSlot1) == 1; }, 11));
  EXPECT_EQ(f.t.store().getInt("dairyCheeseCount"), 1);
  EXPECT_FLOAT_EQ(dairy.milk, 100);
  EXPECT_EQ(f.t.errors(), 0);
}

// --- product pickups ---

struct TakeCase {
  // The walker's load, capacity and pickup switch on one side, the product it meets on the other,
  // and whether it may take it.
  const char* description;
  Good carried;
  int count;
  int capacity;
  bool canTake;
  Good product;
  bool takes;
};
const TakeCase kTakeCases[] = {
    {"nothing carried takes any product", Good::milk, 0, 4, true, Good::cake, true},
    {"one hay bale attracts no product", Good::hay, 1, 4, true, Good::milk, false},
    {"a log attracts no product", Good::log, 1, 4, true, Good::egg, false},
    {"milk attracts milk below the capacity", Good::milk, 3, 4, true, Good::milk, true},
    {"milk at the capacity attracts none", Good::milk, 4, 4, true, Good::milk, false},
    {"milk attracts no cheese", Good::milk, 1, 4, true, Good::cheese, false},
    {"pickups switched off take nothing", Good::milk, 0, 4, false, Good::milk, false},
    {"a raised capacity takes more", Good::flour, 7, 8, true, Good::flour, true},
};

TEST(BakeryPickups, MayTakeOneKindUpToTheCapacity) {
  Farm f;
  playerBakery& w = *f.walker;
  for (const TakeCase& c : kTakeCases) {
    SCOPED_TRACE(c.description);
    // All cases share one farm, so the load of the case before has to be cleared first.
    for (const bakery::GoodRow& row : bakery::kGoods) w.count(row.good) = 0;
    w.count(c.carried) = c.count;
    w.capacity = c.capacity;
    w.canTakeGoods = c.canTake;
    EXPECT_EQ(bakery::mayTake(w, c.product), c.takes);
  }
}

// A milk bottle on the first slot reacts to a walker within its squared radius of 11 only.
TEST(BakeryPickups, TheBottleFliesOnlyWithinItsSquaredRadius) {
  for (auto [squared, flies] : {std::pair{10.99f, true}, {11.01f, false}}) {
    SCOPED_TRACE(squared);
    Farm f({{"cowsFirst", 1}, {"cowMilkCount", 1}});
    f.open("cowshed");
    ASSERT_EQ(products(f, "milk product").size(), 1u);
    GameObject& bottle = *products(f, "milk product")[0];
    vec3 at = bottle.transform().position();
    // The distance is measured in space, and the walker stands at height 0 below the bottle.
    // Taking the bottle's height out of the square gives the sideways offset, about 3.19 for
    // 10.99.
    float across = std::sqrt(squared - at.y * at.y);
    f.walker->transform().setPosition({at.x + across, 0, at.z});
    f.t.step();
    EXPECT_EQ(bottle.transform().position() != at, flies);
    EXPECT_EQ(f.t.errors(), 0);
  }
}

// Three bottles touching the walker in one step are all handed over, one unit each, and both
// sides are stored at once; a contact that persists hands over nothing more.
TEST(BakeryPickups, EveryBottleInContactMovesOneUnitAndStoresBothCounts) {
  Farm f({{"cowsFirst", 1}, {"cowMilkCount", 3}});
  f.open("cowshed");
  auto* cow = f.object("cowshed").getInChildren<bakeryCowProduction>();
  playerBakery& w = *f.walker;
  f.leave();
  vec3 at = w.transform().position();
  // All three bottles are put on the walker, so their contacts arrive in the same step. The
  // default capacity of 4 has room for them all.
  for (GameObject* bottle : products(f, "milk product")) bottle->transform().setPosition(at);
  f.t.step();
  EXPECT_EQ(w.milkCount, 3);
  EXPECT_EQ(cow->milkCount, 0);
  EXPECT_EQ(f.t.store().getInt("milkCount"), 3);
  EXPECT_EQ(f.t.store().getInt("cowMilkCount"), 0);
  EXPECT_TRUE(w.canTakeGoods);
  EXPECT_EQ(f.shownOf(w.stack(Good::milk)), 3);
  f.t.step(5);
  EXPECT_EQ(w.milkCount, 3);
  EXPECT_EQ(cow->milkCount, 0);
  EXPECT_TRUE(products(f, "milk product").empty());
  EXPECT_EQ(f.t.errors(), 0);
}

// Two bottles meet a walker with room for one: one is handed over, the other stays.
TEST(BakeryPickups, TheCapacityStopsTheHandOverWithinAStep) {
  Farm f({{"cowsFirst", 1}, {"cowMilkCount", 2}, {"milkCount", 3}});
  f.open("cowshed");
  auto* cow = f.object("cowshed").getInChildren<bakeryCowProduction>();
  playerBakery& w = *f.walker;
  // The walker starts with 3 milk, for which start() switched pickups off. They are switched on so
  // that the capacity of 4 alone decides.
  w.canTakeGoods = true;
  f.leave();
  for (GameObject* bottle : products(f, "milk product")) bottle->transform().setPosition(w.transform().position());
  f.t.step(3);
  EXPECT_EQ(w.milkCount, 4);
  EXPECT_EQ(cow->milkCount, 1);
  EXPECT_EQ(products(f, "milk product").size(), 1u);
}

// A cheese stops where it is when the walker picks up another kind, and flies on once it is free.
TEST(BakeryPickups, AStoppedPickupStaysCollectable) {
  Farm f({{"dairyFirst", 1}, {"dairyCheeseCount", 1}});
  f.open("dairy");
  auto& dairy = *f.object("dairy").get<bakeryDairy>();
  playerBakery& w = *f.walker;
  GameObject& cheese = *products(f, "cheese product")[0];
  vec3 at = cheese.transform().position();
  // Close enough for the cheese to fly but not to touch, which leaves it in the air after three
  // steps.
  w.transform().setPosition({at.x, 0, at.z - 2.5f});
  f.t.step(3);
  vec3 flying = cheese.transform().position();
  ASSERT_NE(flying, at);
  w.hayCount = 1;
  f.t.step(10);
  EXPECT_EQ(cheese.transform().position(), flying);
  EXPECT_EQ(dairy.cheeseCount, 1);
  w.hayCount = 0;
  ASSERT_TRUE(f.t.stepUntil([&] { return w.cheeseCount == 1; }, 2));
  EXPECT_EQ(dairy.cheeseCount, 0);
  EXPECT_EQ(f.t.store().getInt("dairyCheeseCount"), 0);
}

// Bottles placed at once fly at their own speeds from 10 to 15.
TEST(BakeryPickups, EachBottleDrawsItsOwnSpeed) {
  Farm f({{"cowsFirst", 1}, {"cowMilkCount", 2}});
  // The script has to be set before the dairy cows' pen opens, because the bottles placed from the
  // saved count draw their speeds as they appear.
  f.t.world().random().scriptReals({10, 15});
  f.open("cowshed");
  f.t.step();
  std::set<float> speeds;
  for (auto* bottle : f.t.findComponents<bakeryMilk>()) speeds.insert(bottle->flySpeed);
  EXPECT_EQ(speeds, (std::set<float>{10, 15}));
}

// --- the animals ---

// The first cow plays for 6 s, rests for the drawn 2.5 s, plays 6 s, rests the drawn 1 s.
TEST(BakeryAnimals, TheCowPlaysSixSecondsAndRestsOneToThree) {
  Farm f({{"cowsFirst", 1}});
  // The two rests are drawn in this order, so the script fixes them at 2.5 s and then 1 s.
  f.t.world().random().scriptReals({2.5f, 1});
  f.open("cowshed");
  auto* cow = f.object("cowshed").getInChildren<bakeryCowProduction>();
  auto& animator = *cow->c->get<Animator>();
  ASSERT_NE(cow->c->get<bakeryCow>(), nullptr);
  EXPECT_TRUE(animator.enabled());
  // Steps until the animator reaches the wanted state and returns the time that took. The limit of
  // 1200 frames makes a cow that never changes fail the checks with 20 s instead of hanging the
  // test.
  auto secondsUntil = [&](bool on) {
    int frames = 0;
    while (animator.enabled() != on && frames < 60 * 20) {
      f.t.step();
      ++frames;
    }
    return static_cast<float>(frames) / 60;
  };
  EXPECT_NEAR(secondsUntil(false), 6, 0.05f);
  EXPECT_NEAR(secondsUntil(true), 2.5f, 0.05f);
  EXPECT_NEAR(secondsUntil(false), 6, 0.05f);
  EXPECT_NEAR(secondsUntil(true), 1, 0.05f);
  // From here the rests are truly drawn. The slack of 0.02 s in the checks is a little over one
  // frame, the finest step at which a change can be seen.
  f.t.world().random().clearScript();
  for (int i = 0; i < 5; ++i) {
    secondsUntil(false);
    float rest = secondsUntil(true);
    EXPECT_GE(rest, 1 - 0.02f);
    EXPECT_LE(rest, 3 + 0.02f);
  }
  EXPECT_NE(f.object("pig").get<bakeryPig>(), nullptr);
}

// The whole loop from a fresh store but for the open cowshed: mow hay, feed the cow, collect the
// bottle by walking up to it, sell it.
TEST(BakeryPlay, MowDeliverCollectSell) {
  Farm f({{"cowsFirst", 1}});
  f.open("cowshed");
  playerBakery& w = *f.walker;
  auto* cow = f.object("cowshed").getInChildren<bakeryCowProduction>();
  auto walkTo = [&](vec3 at) { return idle::walkTo(f.t, w.transform(), at, 0.3f, 15); };
  vec3 middle = f.object("midfield").transform().position();
  // Two passes along the field with the walker's own cutter, which is out because it carries
  // nothing but hay. The number of bales is not fixed, so one is enough to go on.
  for (float x : {-4.5f, -3.5f}) {
    ASSERT_TRUE(walkTo(middle + vec3(x, 0, -13)));
    ASSERT_TRUE(walkTo(middle + vec3(x, 0, 11)));
  }
  ASSERT_GE(w.hayCount, 1);
  ASSERT_TRUE(walkTo(f.object("cowshed delivery").transform().position()));
  EXPECT_EQ(w.hayCount, 0);
  ASSERT_TRUE(f.t.stepUntil([&] { return cow->milkCount >= 1; }, 30));
  // Stops beside the bottle at ground level, as the height cancels out. The squared distance is
  // 2.25 + 2.25 + 0.83, about 5.3, well within the pickup's 11.
  ASSERT_TRUE(walkTo(kMilkSlot1 + vec3(1.5f, -kMilkSlot1.y, -1.5f)));
  ASSERT_TRUE(f.t.stepUntil([&] { return w.milkCount >= 1; }, 2));
  int milk = w.milkCount;
  EXPECT_EQ(cow->milkCount, 0);
  ASSERT_TRUE(walkTo(f.object("sell zone").transform().position()));
  EXPECT_EQ(w.milkCount, 0);
  ASSERT_TRUE(f.t.stepUntil([&] { return f.bills() == 0; }, 5));
  EXPECT_EQ(w.money, 30.0f * static_cast<float>(milk));
  EXPECT_EQ(f.t.errors(), 0);
}

}  // namespace
