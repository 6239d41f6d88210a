/*
 * Runs the whole barber shop without a screen and checks it from outside, through component
 * fields, object states and the store. A test builds a BarberShop, which loads the scene into a
 * TestWorld, then teleports or walks the barber onto a zone, lets simulated time pass and compares
 * the result. Time moves only when the test world is stepped, so the waits are worked out from the
 * game's own rates, such as 0.05 s for a unit paid. Saved progress has to be in the store before
 * the scene loads.
 */
#include "idle/carry/barber/barber.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "idle/common/walker_testing.h"
#include "platform/render/mesh_renderer.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

// Indexed by wantedColor and painterColor, which count from 1 for black to 3 for red, so entry 0
// is only a filler.
const char* const kBrushPad[] = {"", "black brush pad", "yellow brush pad", "red brush pad"};

// The barber shop, loaded headless.
struct BarberShop {
  TestWorld t;
  barberPlayer* barber = nullptr;
  barberSpawner* spawner = nullptr;

  // The preset writes to the store before load(), so the scene already finds those values when it
  // starts.
  explicit BarberShop(const std::function<void(Store&)>& preset = {}) {
    if (preset) preset(t.store());
    load();
  }
  // Can be called again to play a restart: the store carries over, while both pointers are looked
  // up afresh because the old ones belong to the scene before.
  void load() {
    t.load("barber");
    barber = t.findComponent<barberPlayer>();
    spawner = t.findComponent<barberSpawner>();
    t.step();
  }

  GameObject& object(const std::string& name) { return t.object(name); }
  // Rows run from 1 to 3, and row n sells chair n + 1, as chair 1 has no pad.
  barberChairunlock& pad(int row) { return *object("chair pad " + str(row)).get<barberChairunlock>(); }
  std::vector<barberCustomer*> customers() { return t.findComponents<barberCustomer>(); }

  // Puts the barber somewhere and lets the contacts begin.
  void moveTo(vec3 at) {
    // A teleport, with the height dropped to floor level, so zones between the two places are
    // never touched.
    barber->transform().setPosition({at.x, 0, at.z});
    t.step(2);
  }
  void moveTo(const std::string& zone) { moveTo(object(zone).transform().position()); }
  // Clear of every zone: the chair pads end at x = -0.7 and the brush pads begin at x = 2.7.
  void moveToOpenFloor() { moveTo(vec3(0, 0, -3)); }
  // Beside a seated customer, where the barber touches it.
  void moveBeside(const barberCustomer& c) { moveTo(c.transform().position() + vec3(1, 0, 0)); }

  // Returns the last customer counted who sits and is not yet dyed. With n = 1 a null result means
  // that nobody sat down in time.
  barberCustomer* waitForSeated(int n = 1, float maxSeconds = 15) {
    barberCustomer* found = nullptr;
    t.stepUntil(
        [&] {
          int seated = 0;
          for (barberCustomer* c : customers())
            if (c->sitting && !c->done) {
              ++seated;
              found = c;
            }
          return seated >= n;
        },
        maxSeconds);
    return found;
  }

  // Unlike moveTo, this walks the distance, so zones on the way are entered as in play. False
  // means the barber did not get within reach.
  bool walkTo(vec3 at, float reach = 0.4f) { return idle::walkTo(t, barber->transform(), at, reach); }
};

TEST(BarberPad, PaysUnitByUnitShowsWhatIsLeftAndGoesOnLater) {
  BarberShop s([](Store& st) { st.setInt("money", 30); });
  barberChairunlock& pad = s.pad(1);
  EXPECT_EQ(pad.costText->text, "$100");
  EXPECT_EQ(s.pad(2).costText->text, "$500");
  EXPECT_EQ(s.pad(3).costText->text, "$1500");
  s.moveTo("chair pad 1");
  // Thirty units at 0.05 s each take 1.5 s, so 2 s drain the purse and leave 100 - 30 = 70 to pay.
  s.t.seconds(2);
  EXPECT_EQ(pad.cost, 70);
  EXPECT_EQ(s.barber->money, 0);
  EXPECT_EQ(pad.costText->text, "$70");
  EXPECT_EQ(s.t.store().getInt("chairCost"), 70);
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(s.t.store().getInt("money", -1), 0) << "each unit paid is stored";
  s.moveToOpenFloor();

  // More than half a second can spend, so the barber leaves with the payment still running.
  s.barber->money = 50;
  s.moveTo("chair pad 1");
  s.t.seconds(0.5f);
  s.moveToOpenFloor();
  // Paying all 50 would leave exactly 20, and paying nothing 70. A value strictly between shows
  // that payment resumed and was then cut short.
  int left = pad.cost;
  EXPECT_GT(left, 20);
  EXPECT_LT(left, 70);
  s.t.seconds(1);
  EXPECT_EQ(pad.cost, left) << "off the pad the chain stops";
  EXPECT_FALSE(s.object("chair 2").activeSelf());
  EXPECT_EQ(s.barber->chairCount, 1);
  EXPECT_EQ(s.t.errors(), 0);
}

TEST(BarberPad, APaidPriceUnlocksItsChairOnceAtThePoll) {
  struct Case {
    const char* name;
    // No value leaves the key unset, so the pad starts from its full price.
    std::optional<int> stored;  // "chairCost2"
    int money;
  };
  const Case cases[] = {{"paid in full here", std::nullopt, 600}, {"stored 0", 0, 0}, {"stored below 0", -15, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BarberShop s([&](Store& st) {
      if (c.stored) st.setInt("chairCost2", *c.stored);
      st.setInt("money", c.money);
    });
    if (c.money) {
      s.moveTo("chair pad 2");
      // 500 units at 0.05 s take 25 s, and 0.3 s is added for the start. Of the 600, 100 must
      // remain.
      s.t.seconds(0.3f + 500 * 0.05f);
      EXPECT_EQ(s.barber->money, 100);
    }
    // The unlock comes from a poll and not from the last payment, so one more poll needs time to
    // pass. The stored cases never touch the pad and rely on this alone.
    s.t.seconds(0.3f);
    EXPECT_TRUE(s.object("chair 3").activeSelf());
    EXPECT_FALSE(s.object("chair pad 2").activeSelf());
    EXPECT_TRUE(s.pad(2).done);
    EXPECT_EQ(s.barber->chairCount, 2);
    EXPECT_FALSE(s.object("chair 2").activeSelf()) << "each pad unlocks its own chair";
    // The price still reads as paid at later polls, so a further second shows that the chair is
    // not counted again.
    s.t.seconds(1);
    EXPECT_EQ(s.barber->chairCount, 2) << "once";
    EXPECT_EQ(s.t.errors(), 0);
  }
}

TEST(BarberCustomer, TheWishIsNeverTheHairItHas) {
  struct Case {
    int color;
    int h;
    const char* cape;
    int hair;
    int wanted;
  };
  // Hair is the draw plus one. With the white cape the wish is the next colour, 3 wrapping to 1;
  // with blue or green it is the one before, 1 wrapping to 3.
  const Case cases[] = {
      {0, 0, "white cape", 1, 2}, {0, 1, "white cape", 2, 3}, {0, 2, "white cape", 3, 1},
      {1, 0, "blue cape", 1, 3},  {1, 1, "blue cape", 2, 1},  {1, 2, "blue cape", 3, 2},
      {2, 0, "green cape", 1, 3}, {2, 1, "green cape", 2, 1}, {2, 2, "green cape", 3, 2},
  };
  BarberShop s;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cape " << c.color << " hair draw " << c.h);
    // The customer draws its cape first and its hair second, so the script must keep that order.
    Random::scriptInts({c.color, c.h});
    GameObject& o = instantiate(s.spawner->customer, s.spawner->transform().position(), kIdentity);
    s.t.step();
    barberCustomer& customer = *o.get<barberCustomer>();
    EXPECT_EQ(customer.color, c.color);
    EXPECT_EQ(customer.wantedColor, c.wanted);
    EXPECT_NE(customer.wantedColor, c.hair);
    const MaterialRef* hairs[] = {nullptr, &customer.black, &customer.blonde, &customer.red};
    EXPECT_EQ(customer.hair->get<MeshRenderer>()->material(), *hairs[c.hair]);
    // All four capes are looked up by name, the red one included, to prove that the expected one
    // is the only one shown.
    for (const char* cape : {"white cape", "red cape", "blue cape", "green cape"}) {
      Transform* t = customer.transform().find("model")->find(cape);
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(t->gameObject().activeSelf(), std::string(cape) == c.cape) << cape;
    }
    destroy(o);
  }
  // The script outlives this shop's customers, so it is cleared to keep it from steering later
  // draws.
  Random::clearScript();
  EXPECT_EQ(s.t.errors(), 0);
}

TEST(BarberCustomer, TheRightBrushDyesInTwentyStepsAndTheWrongOneNotAtAll) {
  BarberShop s;
  barberCustomer* c = s.waitForSeated();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(s.object("chair 1").get<barberChair>()->full);
  EXPECT_TRUE(c->imagePanel->activeSelf());
  const Ref<GameObject>* wishes[] = {nullptr, &c->blackImage, &c->blondeImage, &c->redImage};
  EXPECT_TRUE((*wishes[c->wantedColor])->activeSelf());
  // Steps to the next colour and wraps, 1 to 2, 2 to 3 and 3 to 1, so it can never equal the wish.
  int wrong = c->wantedColor % 3 + 1;

  s.moveTo(kBrushPad[wrong]);
  EXPECT_EQ(s.barber->painterColor, wrong);
  const Ref<GameObject>* brushes[] = {nullptr, &s.barber->brushBlack, &s.barber->brushYellow, &s.barber->brushRed};
  // Only the brush in the barber's hand is missing from its pad.
  for (int colour = 1; colour <= 3; ++colour) EXPECT_EQ((*brushes[colour])->activeSelf(), colour != wrong) << colour;
  s.moveBeside(*c);
  s.t.seconds(2);
  EXPECT_EQ(c->paint, 100) << "the wrong brush dyes nothing";
  for (const Ref<GameObject>* e : {&c->blackParticle, &c->blondeParticle, &c->redParticle})
    EXPECT_FALSE((*e)->activeSelf());

  s.moveTo(kBrushPad[c->wantedColor]);
  s.moveBeside(*c);
  EXPECT_EQ(c->paint, 95) << "the first step at the barber's arrival";
  const Ref<GameObject>* effects[] = {nullptr, &c->blackParticle, &c->blondeParticle, &c->redParticle};
  EXPECT_TRUE((*effects[c->wantedColor])->activeSelf());
  // Five more steps of 5 at 0.2 s each bring 95 down to 70.
  s.t.seconds(1);
  s.moveToOpenFloor();
  int kept = c->paint;
  EXPECT_EQ(kept, 70);
  EXPECT_FALSE((*effects[c->wantedColor])->activeSelf());
  s.t.seconds(1);
  EXPECT_EQ(c->paint, kept) << "leaving keeps the dye done";

  s.moveBeside(*c);
  // Held as a Ref because it turns null once the customer is destroyed, when the plain pointer c
  // may no longer be used.
  Ref<GameObject> customer = &c->gameObject();
  double from = Time::time();
  ASSERT_TRUE(s.t.stepUntil([&] { return c->done; }, 5));
  // 70 / 5 = 14 steps, the first already done on arrival, so 13 waits of 0.2 s make 2.6 s.
  EXPECT_NEAR(Time::time() - from, (kept / 5 - 1) * 0.2, 0.05) << "one step of 5 every 0.2 s";
  // The chair is free as soon as the dyeing ends, while the customer is still on the way out.
  EXPECT_FALSE(s.object("chair 1").get<barberChair>()->full);
  EXPECT_FALSE(c->imagePanel->activeSelf());
  const MaterialRef* hairs[] = {nullptr, &c->black, &c->blonde, &c->red};
  EXPECT_EQ(c->hair->get<MeshRenderer>()->material(), *hairs[c->wantedColor]);

  // Ten pickups, 2.5 above the customer, fly down to the barber standing beside it.
  ASSERT_TRUE(s.t.stepUntil([&] { return s.barber->money == 100; }, 5));
  // The extra second shows that no pickup pays twice and gives the periodic save time to run.
  s.t.seconds(1);
  EXPECT_EQ(s.barber->money, 100);
  EXPECT_TRUE(s.t.findComponents<barberMoney>().empty());
  EXPECT_EQ(s.t.store().getInt("money"), 100) << "stored within a second";
  ASSERT_TRUE(s.t.stepUntil([&] { return !customer; }, 10)) << "walks out and is gone at the exit";
  EXPECT_EQ(s.spawner->customerCount, 0);
  EXPECT_EQ(s.t.errors(), 0);
}

TEST(BarberSpawner, OneChairSendsTheNextCustomerOnlyAfterTheExit) {
  BarberShop s;
  barberCustomer* first = s.waitForSeated();
  ASSERT_NE(first, nullptr);
  // More than twice the five-second wait measured below, so a second customer would have shown up
  // by now.
  s.t.seconds(12);
  EXPECT_EQ(s.customers().size(), 1u);
  EXPECT_EQ(s.spawner->customerCount, 1);

  s.moveTo(kBrushPad[first->wantedColor]);
  s.moveBeside(*first);
  Ref<GameObject> gone = &first->gameObject();
  ASSERT_TRUE(s.t.stepUntil([&] { return !gone; }, 20));
  double exitAt = Time::time();
  ASSERT_TRUE(s.t.stepUntil([&] { return !s.customers().empty(); }, 6));
  EXPECT_LE(Time::time() - exitAt, 5.1);
  EXPECT_EQ(s.t.errors(), 0);
}

TEST(BarberSpawner, SendsNobodyWhileEveryShownChairIsTaken) {
  BarberShop s;
  // Chair 1 is the only one shown at the start, so marking it taken by hand fills the shop.
  s.object("chair 1").get<barberChair>()->full = true;
  s.t.seconds(8);
  EXPECT_TRUE(s.customers().empty());
  s.object("chair 1").get<barberChair>()->full = false;
  s.t.seconds(5);
  EXPECT_EQ(s.customers().size(), 1u);
  EXPECT_EQ(s.customers()[0]->target.get(), &s.object("chair 1"));
}

TEST(BarberStore, MoneyAndPadsSurviveAReload) {
  BarberShop s([](Store& st) { st.setInt("money", 130); });
  s.moveTo("chair pad 1");
  // Pad 1 takes 100 of the 130 in about 5 s, which leaves 30 to start on pad 2.
  s.t.seconds(0.2f + 100 * 0.05f);
  s.moveTo("chair pad 2");
  s.t.seconds(0.5f);
  s.moveToOpenFloor();
  int secondLeft = s.pad(2).cost;
  int money = s.barber->money;
  EXPECT_LT(money, 30);
  EXPECT_EQ(s.barber->chairCount, 2);

  // No preset runs this time, so whatever the new scene knows came from the store.
  s.load();
  EXPECT_EQ(s.barber->money, money) << "spent money stays spent";
  EXPECT_EQ(s.pad(2).cost, secondLeft);
  EXPECT_TRUE(s.object("chair 2").activeSelf());
  EXPECT_FALSE(s.object("chair pad 1").activeSelf());
  EXPECT_EQ(s.barber->chairCount, 2);
  EXPECT_EQ(s.t.errors(), 0);
}

// Plays the loop by walking, with the 100 that buys chair 2 exactly, so everything in the purse
// afterwards was earned.
TEST(BarberPlay, UnlockAChairPaintTwoCustomersAndCollectTheirPay) {
  BarberShop s([](Store& st) { st.setInt("money", 100); });
  auto at = [&](const std::string& name) { return s.object(name).transform().position(); };
  ASSERT_TRUE(s.walkTo(at("chair pad 1")));
  ASSERT_TRUE(s.t.stepUntil([&] { return s.barber->chairCount == 2; }, 8));
  EXPECT_EQ(s.barber->money, 0);

  for (int served = 0; served < 2; ++served) {
    SCOPED_TRACE(served);
    barberCustomer* c = s.waitForSeated(1, 20);
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(s.walkTo(at(kBrushPad[c->wantedColor])));
    // A tighter reach than usual, since stopping too far out would miss the customer's trigger.
    ASSERT_TRUE(s.walkTo(c->transform().position() + vec3(1, 0, 0), 0.3f));
    ASSERT_TRUE(s.t.stepUntil([&] { return c->done; }, 6))
        << c->paint << " brush " << s.barber->painterColor << " wanted " << c->wantedColor << " at "
        << c->transform().position().x << "," << c->transform().position().z << " barber "
        << s.barber->transform().position().x << "," << s.barber->transform().position().z;
    // Walking about crosses the other pads, which take their share.
    auto earned = [&] { return s.barber->money + (500 - s.pad(2).cost) + (1500 - s.pad(3).cost); };
    ASSERT_TRUE(s.t.stepUntil([&] { return earned() == 100 * (served + 1); }, 5));
    // Whether the barber arrives does not matter here; the walk only takes it away from the chairs
    // and pads.
    s.walkTo({0, 0, -3});
  }
  EXPECT_EQ(s.object("money text").get<Text>()->text, str(s.barber->money));
  EXPECT_EQ(s.t.errors(), 0);
}

}  // namespace
