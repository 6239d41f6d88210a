/*
 * Plays the tractor scene headless and checks stacking, selling, upgrades, the rotor and the win.
 * Each test builds a TractorField, which can put values in the store before the scene loads and
 * then gives direct access to the live tractor. Most tests skip the harvest by crediting pieces
 * onto the stacks and setting the tractor down in a zone, then step time and read the counters.
 * Only the last test drives around and cuts the real field.
 */
#include "idle/grow/tractor/tractor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "idle/common/walker_testing.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

// A tractor scene, loaded headless.
struct TractorField {
  TestWorld t;
  playerTractor* tractor = nullptr;

  // The preset has to run before the load, since stored values such as money and capacity are read
  // while the scene starts. The step after it lets the components start before a test looks at
  // them.
  explicit TractorField(const std::function<void(Store&)>& preset = {}, const char* scene = "tractor") {
    if (preset) preset(t.store());
    t.load(scene);
    tractor = t.findComponent<playerTractor>();
    t.step();
  }
  GameObject& object(const std::string& name) { return t.object(name); }
  harvestBlade& blade() { return *t.findComponent<harvestBlade>(); }
  // Sets the tractor down at height 0 whatever the target's height. The two steps let the physics
  // notice the zone entered or left, so a first sale has already happened when this returns.
  void moveTo(vec3 at) {
    tractor->transform().setPosition({at.x, 0, at.z});
    t.step(2);
  }
  void moveTo(const std::string& zone) { moveTo(object(zone).transform().position()); }
  void moveToOpenFloor() { moveTo(vec3(0, 0, -8)); }
  // Pieces credited straight onto the stacks, as the collector takes them.
  void credit(int dollarPieces, int diamondPieces) {
    // The conversion runs after every single piece, so six dollar pieces go through as three
    // pairs.
    for (int i = 0; i < dollarPieces; ++i) {
      ++tractor->tempCollected;
      tractor->checkBale();
    }
    for (int i = 0; i < diamondPieces; ++i) {
      ++tractor->tempDiamond;
      tractor->checkDiamonds();
    }
  }
  // Counts by each object's own active flag, which is what showing and hiding a stack item
  // changes.
  int shown(const std::vector<Ref<GameObject>>& items) {
    int n = 0;
    for (const auto& i : items) n += i->activeSelf() ? 1 : 0;
    return n;
  }
};

TEST(TractorStack, TwoDollarPiecesMakeADollarAndThreeDiamondPiecesADiamond) {
  struct Case {
    int dollarPieces, collected, tempCollected;
    int diamondPieces, diamondCount, tempDiamond;
  };
  // Leftovers stay in the temp counters: three dollar pieces give one dollar and one piece
  // waiting, two diamond pieces give no diamond and two waiting.
  const Case cases[] = {{1, 0, 1, 2, 0, 2}, {2, 1, 0, 3, 1, 0}, {3, 1, 1, 2, 0, 2}, {4, 2, 0, 3, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(str(c.dollarPieces) + " dollar pieces");
    TractorField s;
    s.credit(c.dollarPieces, c.diamondPieces);
    EXPECT_EQ(s.tractor->collected, c.collected);
    EXPECT_EQ(s.tractor->tempCollected, c.tempCollected);
    EXPECT_EQ(s.shown(s.tractor->dollars), c.collected);
    EXPECT_EQ(s.tractor->diamondCount, c.diamondCount);
    EXPECT_EQ(s.tractor->tempDiamond, c.tempDiamond);
    EXPECT_EQ(s.shown(s.tractor->diamonds), c.diamondCount);
    // A diamond outranks any dollar as the top. No case makes more than one diamond, so slot 0 is
    // enough; with nothing stacked the top is the tractor itself.
    GameObject* top = c.diamondCount ? s.tractor->diamonds[0].get()
                      : c.collected  ? s.tractor->dollars[static_cast<size_t>(c.collected - 1)].get()
                                     : &s.tractor->gameObject();
    EXPECT_EQ(s.tractor->lastDollar.get(), top);
  }
}

TEST(TractorSell, DrainsDollarsFirstAndTheDiamondsOnTheNextEntry) {
  TractorField s;
  // Six of each make three dollars and two diamonds.
  s.credit(6, 6);
  ASSERT_EQ(s.tractor->collected, 3);
  ASSERT_EQ(s.tractor->diamondCount, 2);
  s.moveTo("sell");
  EXPECT_EQ(s.tractor->collected, 2) << "the first at once";
  s.t.seconds(0.2f);
  // Three dollars at 3 each make 9. The two diamonds sold on the second entry add 10 each, hence
  // the 29 below.
  EXPECT_EQ(s.tractor->money, 9);
  EXPECT_EQ(s.tractor->collected, 0);
  EXPECT_EQ(s.tractor->diamondCount, 2) << "not on this entry";
  EXPECT_EQ(s.tractor->lastDollar.get(), &s.tractor->gameObject());
  s.moveToOpenFloor();
  s.moveTo("sell");
  s.t.seconds(0.2f);
  EXPECT_EQ(s.tractor->money, 29);
  EXPECT_EQ(s.tractor->diamondCount, 0);
  EXPECT_EQ(s.shown(s.tractor->diamonds), 0);

  s.moveToOpenFloor();
  // Three dollars again: one goes on entry, the drive out stops the rest, so two remain while the
  // top still points at slot 2, the one just emptied.
  s.credit(6, 0);
  s.moveTo("sell");
  s.moveToOpenFloor();
  s.t.seconds(0.5f);
  EXPECT_EQ(s.tractor->collected, 2) << "leaving stops the drain";
  EXPECT_EQ(s.tractor->lastDollar.get(), s.tractor->dollars[2].get()) << "the emptied slot stays the top";
}

TEST(TractorBlade, AFullDiamondStackStopsTheBladeWithinATenthOfASecond) {
  TractorField s;
  // canRotate starts out false, so the blade needs a moment before it can be seen turning.
  s.t.seconds(0.2f);
  EXPECT_TRUE(s.blade().canRotate);
  // Two diamonds fill the starting diamond capacity, and one full stack is enough to stop the
  // blade.
  s.credit(0, 6);
  s.t.seconds(0.1f);
  EXPECT_FALSE(s.blade().canRotate);
  // Comparing the rotation half a second apart proves the blade really stands still, which the
  // flag alone would not.
  quat before = s.blade().transform().localRotation();
  s.t.seconds(0.5f);
  EXPECT_EQ(s.blade().transform().localRotation(), before);
  s.moveTo("sell");
  s.t.seconds(0.3f);
  EXPECT_TRUE(s.blade().canRotate) << "turns again once there is room";
}

TEST(TractorUpgrades, LaddersShowPricesAndMaxAndSellOnlyAtThePrice) {
  struct Case {
    const char* name;
    int blade, capacity;
    const char* bladePrice;
    const char* capacityPrice;
  };
  // The next blade level costs 100 * (level + 1), so level 6 shows $700; the next capacity level
  // costs 50 * (level + 2), so level 9 shows $550. Blade 12 and capacity 18 are the tops.
  const Case cases[] = {{"first", 1, 1, "$200", "$150"},
                        {"middle", 6, 9, "$700", "$550"},
                        {"last but one", 11, 17, "$1200", "$950"},
                        {"top", 12, 18, "Max", "Max"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Capacity goes in through the store, but the blade level is set on the loaded tractor,
    // because loading puts the blade back to level one.
    TractorField s([&](Store& st) { st.setInt("capacity", c.capacity); });
    s.tractor->bladeLevel = c.blade;
    s.moveTo("upgrade");
    EXPECT_TRUE(s.tractor->upgradeMenu->activeSelf());
    EXPECT_EQ(s.tractor->bladeLevelText->text, "LVL " + str(c.blade));
    EXPECT_EQ(s.tractor->bladePriceText->text, c.bladePrice);
    EXPECT_EQ(s.tractor->capacityPriceText->text, c.capacityPrice);
    // At the top a purchase must leave the money alone, and the price formula below no longer
    // applies, so the case ends here.
    if (c.blade == 12) {
      s.tractor->money = 5000;
      s.tractor->upgradeBlade();
      s.tractor->upgradeCapacity();
      EXPECT_EQ(s.tractor->money, 5000);
      continue;
    }
    // One dollar short must change nothing; the exact price must buy the level and leave zero.
    int price = 100 * (c.blade + 1);
    s.tractor->money = price - 1;
    s.tractor->upgradeBlade();
    EXPECT_EQ(s.tractor->bladeLevel, c.blade);
    s.tractor->money = price;
    s.tractor->upgradeBlade();
    EXPECT_EQ(s.tractor->bladeLevel, c.blade + 1);
    EXPECT_EQ(s.tractor->money, 0);
    EXPECT_EQ(s.t.store().getInt("blade"), c.blade + 1);
    // The second blade model may show only at level 2, so it is expected on in the first case and
    // off in the higher ones.
    EXPECT_TRUE(s.tractor->b2 && (c.blade + 1 == 2) == s.tractor->b2->activeSelf());
    s.tractor->money = 50 * (c.capacity + 2);
    // Read before buying, because the stored capacity level gives each case a different starting
    // room.
    int room = s.tractor->diamondCapacity;
    s.tractor->upgradeCapacity();
    EXPECT_EQ(s.tractor->capacityLevel, c.capacity + 1);
    EXPECT_EQ(s.tractor->dollarCapacity, 106);
    EXPECT_EQ(s.tractor->diamondCapacity, room + 2);
    EXPECT_EQ(s.t.store().getInt("capacity"), c.capacity + 1);
  }
}

TEST(TractorUpgrades, AReloadTakesTheBladeBackToLevelOne) {
  TractorField s([](Store& st) { st.setInt("money", 200); });
  s.tractor->upgradeBlade();
  EXPECT_EQ(s.tractor->bladeLevel, 2);
  s.t.load("tractor");
  // The load replaces the scene's objects, so the old tractor pointer must not be used afterwards.
  s.tractor = s.t.findComponent<playerTractor>();
  s.t.step();
  EXPECT_EQ(s.tractor->bladeLevel, 1);
  EXPECT_EQ(s.tractor->money, 0);
}

TEST(TractorRotor, AReleasedRotorThrowsAPlantAndRunsDown) {
  TractorField s;
  releaseToCut& rotor = *s.t.findComponent<releaseToCut>();
  moneyharvestPlant& plant = *s.t.findComponent<moneyharvestPlant>();
  vec3 at = plant.transform().position();
  // Cutters on the rotor's line only: the hopper behind would collect the plant at once.
  s.moveTo(at - vec3(0, 0, 4));
  // Plenty of contact time with a rotor that was never released; the plant has to stay kinematic,
  // out of the physics' hands.
  s.t.step(30);
  EXPECT_TRUE(plant.rb->isKinematic) << "a rotor at rest throws nothing";
  s.moveToOpenFloor();
  rotor.setCut();
  EXPECT_TRUE(rotor.canCut);
  // The release itself already takes the first degree off the starting 500.
  EXPECT_FLOAT_EQ(rotor.speed, 499);
  s.moveTo(at - vec3(0, 0, 2.9f));
  s.t.step(3);
  EXPECT_FALSE(plant.rb->isKinematic);
  s.t.seconds(9);
  EXPECT_FALSE(rotor.canCut) << "run down";
  EXPECT_EQ(s.t.errors(), 0);
}

// Another game stores its own capacity under the same key.
TEST(TractorStack, AStoredCapacityOf120PlaysWithoutAFault) {
  // Far above the top level of 18, yet the diamond room still follows at two per level: 240.
  TractorField s([](Store& st) { st.setInt("capacity", 120); });
  EXPECT_EQ(s.tractor->diamondCapacity, 240);
  s.moveTo("upgrade");
  // No ladder step matches level 120, so the row keeps the text the scene gave it and the purchase
  // below does nothing.
  EXPECT_EQ(s.tractor->capacityPriceText->text, "$150") << "left as it was";
  s.tractor->money = 10000;
  s.tractor->upgradeCapacity();
  EXPECT_EQ(s.tractor->money, 10000);
  s.moveToOpenFloor();
  // Makes 150 dollars and 200 diamonds. The counts are kept exactly, while the display is expected
  // to end at the last model of each stack.
  s.credit(2 * 150, 3 * 200);
  EXPECT_EQ(s.tractor->collected, 150);
  EXPECT_EQ(s.tractor->diamondCount, 200);
  EXPECT_EQ(s.shown(s.tractor->dollars), static_cast<int>(s.tractor->dollars.size())) << "shown full";
  EXPECT_EQ(s.tractor->lastDollar.get(), s.tractor->diamonds.back().get());
  s.moveTo("sell");
  s.t.seconds(10);
  EXPECT_EQ(s.tractor->collected, 0);
  EXPECT_EQ(s.shown(s.tractor->dollars), 0);
  s.moveToOpenFloor();
  s.moveTo("sell");
  s.t.seconds(12);
  EXPECT_EQ(s.tractor->diamondCount, 0);
  // 150 dollars at 3 and 200 diamonds at 10 on top of the 10000 given above.
  EXPECT_EQ(s.tractor->money, 10000 + 450 + 2000);
  EXPECT_EQ(s.t.errors(), 0);
}

TEST(TractorWin, AnEmptySoldFieldWinsOnceRaisesTheLevelAndLoadsTheNextScene) {
  struct Case {
    int level;
    const char* next;
    const char* orNext;
  };
  // Levels 1 to 4 each lead to one fixed scene. For 7 and 0 the test accepts either tractor2 or
  // tractor5.
  const Case cases[] = {{1, "tractor2", nullptr}, {2, "tractor3", nullptr},    {3, "tractor4", nullptr},
                        {4, "tractor5", nullptr}, {7, "tractor2", "tractor5"}, {0, "tractor2", "tractor5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + str(c.level));
    TractorField s([&](Store& st) { st.setInt("level", c.level); });
    // With loads only recorded, the finished field stays in place for the checks after the win and
    // the requested name can be read.
    s.t.followSceneLoads(false);
    // Switching off everything tagged "good" counts as a harvested field; the single dollar
    // credited next is all that holds the win back.
    for (GameObject* g : findAllWithTag("good")) g->setActive(false);
    s.credit(2, 0);
    s.t.seconds(1.2f);
    EXPECT_FALSE(s.tractor->done) << "a dollar is still to sell";
    EXPECT_TRUE(s.tractor->fullObj->activeSelf());
    EXPECT_EQ(s.tractor->fullText->text, "Sell to Complete the Level");
    s.moveTo("sell");
    s.t.seconds(1.2f);
    EXPECT_TRUE(s.tractor->done);
    EXPECT_TRUE(s.tractor->winObj->activeSelf());
    EXPECT_EQ(s.t.store().getInt("level"), c.level + 1);
    s.t.seconds(2);
    // Two more seconds in the won state must not raise the stored level a second time.
    EXPECT_EQ(s.t.store().getInt("level"), c.level + 1) << "once";
    s.t.seconds(1.1f);
    const std::string& next = s.t.requestedScene();
    EXPECT_TRUE(next == c.next || (c.orNext && next == c.orNext)) << next;
  }
}

TEST(TractorPlay, TheFirstFieldIsHarvestedSoldAndWon) {
  TractorField s;
  s.t.followSceneLoads(false);
  playerTractor& p = *s.tractor;
  // One entry drains only the dollars when both kinds are carried, so if anything is left the
  // tractor drives out and comes in again.
  auto sell = [&] {
    idle::walkTo(s.t, p.transform(), s.object("sell").transform().position(), 0.5f);
    s.t.stepUntil([&] { return p.collected == 0 && p.diamondCount == 0; }, 15);
    if (p.diamondCount > 0 || p.collected > 0) {
      idle::walkTo(s.t, p.transform(), {0, 0, -3}, 0.5f);
      idle::walkTo(s.t, p.transform(), s.object("sell").transform().position(), 0.5f);
      s.t.stepUntil([&] { return p.collected == 0 && p.diamondCount == 0; }, 15);
    }
  };
  // The limit of 40 rounds ends the test with a failed check, not an endless loop, if a crystal
  // cannot be cut.
  for (int round = 0; round < 40 && !findAllWithTag("good").empty(); ++round) {
    // Cut pieces are destroyed, so the target is held by a reference that reads as none then.
    Ref<GameObject> next = findAllWithTag("good").front();
    auto gone = [&] { return !next || !next->activeInHierarchy(); };
    vec3 at = next->transform().position();
    // Stops short of the crystal so the blade in front can reach it, and drives through it only if
    // that was not enough.
    idle::walkTo(s.t, p.transform(), at - vec3(0, 0, 1.5f), 0.4f, 12, gone);
    if (!gone()) idle::walkTo(s.t, p.transform(), at + vec3(0, 0, 1), 0.4f, 6);
    // Time for the cut pieces to fly onto the stacks before the room is judged.
    s.t.seconds(1.5f);
    // A full diamond stack stops the blade, so the next crystal could not be cut without selling
    // first.
    if (!p.diamondRoom()) sell();
  }
  EXPECT_TRUE(findAllWithTag("good").empty());
  sell();
  EXPECT_TRUE(s.t.stepUntil([&] { return p.done; }, 3));
  EXPECT_EQ(p.money, 3 * 10 + 6 * 3) << "three diamonds and six dollars";
  EXPECT_EQ(s.t.errors(), 0);
}

}  // namespace
