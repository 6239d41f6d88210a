/*
 * Tests the weapon-case game in built scenes, from the money carried over the finish line through
 * the reel to the total, the stored level and the next scene. Most tests go through reachScreen
 * and then openReel, and settle the result with scripted integer draws or by placing reel items by
 * hand. What they check is shared between the player, which holds money and containers, and the
 * screen, which holds wins and value. The last test plays both tracks with the joystick and
 * unscripted draws.
 */
#include "runners/stacking/cs/cs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "runners/gates/common/gate_scene_test.h"
#include "runners/stacking/common/next_scene_testing.h"

using namespace engine;

namespace {

// An item overlaps the marker while their centres are closer than this, 115. The scene file keeps
// its own box widths, so a change to either box there has to be repeated here.
constexpr float kMarkerReach = (200 + 30) / 2.0f;  // item box and marker half widths

class CsTest : public gates::GateSceneTest<csPlayer> {
 protected:
  // Looked up at each call and not kept, since a test may open several scenes in a loop.
  skinParent& screen() { return *t().findComponent<skinParent>(); }
  // Crosses the finish line with this money and waits for the screen.
  void reachScreen(float money, std::optional<int> level = 4) {
    // Opening the scene comes first because the money belongs to the new player; it has to be set
    // before the touch, which turns it into containers.
    open("cs", level);
    player->money = money;
    touch(*tagged("finish").front());
    ASSERT_TRUE(t().stepUntil([&] { return shown("skinParent"); }, 3));
    t().step();
  }
  std::vector<csSkinMove*> reel() {
    std::vector<csSkinMove*> out;
    // Inactive items are left out, so the items hidden after a win do not count and the next
    // opening can again be awaited as exactly ten.
    for (csSkinMove* m : t().findComponents<csSkinMove>())
      if (m->gameObject().activeInHierarchy()) out.push_back(m);
    return out;
  }
  // Taps the case button and waits until the ten items are on the reel.
  void openReel(std::vector<int> draws = {}) {
    // Scripted before the press because the opening uses the draws up in order. An empty list
    // leaves the draws unscripted.
    if (!draws.empty()) Random::scriptInts(std::move(draws));
    press("caseButton");
    ASSERT_TRUE(t().stepUntil([&] { return reel().size() == 10; }, 1));
  }
  float canvasX() { return screen().canvas->transform().position().x; }
  // Signed distance from the reel's centre, where the marker stands: negative is left of it.
  float offset(csSkinMove& m) { return m.transform().position().x - canvasX(); }
  // Stops the reel with every item far off the marker and the stopper.
  void parkReel() {
    // A fresh reel spans offsets -410 to 1435, so the shift takes it to about 1590 to 3435, clear
    // of the marker and of the stopper on the left.
    for (csSkinMove* m : reel()) {
      m->moveSpeed = 0;
      m->stopped = true;
      m->transform().translate({2000, 0, 0}, Space::world);
    }
  }
  // Puts a reel item at this offset from the marker.
  void place(csSkinMove& item, float x) {
    vec3 p = item.transform().position();
    item.transform().setPosition({canvasX() + x, p.y, p.z});
  }
  // The comparison is strict: an item exactly 115 away only meets the marker's edge and is not
  // counted.
  int onMarker() {
    int n = 0;
    for (csSkinMove* m : reel())
      if (std::abs(offset(*m)) < kMarkerReach) ++n;
    return n;
  }
  std::string caseIcons() {
    std::string s;
    // One character an icon in row order, so two containers out of four read "1100".
    for (const auto& c : player->cases) s += c->activeSelf() ? '1' : '0';
    return s;
  }
  // Every item of the next reel the same one: the slot draws, then ten rolls.
  static std::vector<int> allOf(std::vector<int> slots, int roll) {
    // With slots {0, 0, 0} and roll 50 the script is three zeros and then ten times 50.
    slots.insert(slots.end(), 10, roll);
    return slots;
  }
};

// A coin is worth 0.5, and a bad coin met with 0.5 in hand leaves exactly 0. The label has to
// follow both changes.
TEST_F(CsTest, CoinsAndBadCoinsNeverLeaveMoneyBelowZero) {
  open("cs");
  std::vector<GameObject*> coins = tagged("coin");
  touch(*coins.front());
  EXPECT_FALSE(coins.front()->activeSelf());
  EXPECT_EQ(player->money, 0.5f);
  EXPECT_EQ(player->moneyText->text, "You have $0.5");
  touch(*tagged("bad coin").front());
  EXPECT_EQ(player->money, 0);
  EXPECT_EQ(player->moneyText->text, "You have $0");
}

TEST_F(CsTest, TheMoneyAtTheFinishBuysContainers) {
  struct Case {
    float money;
    int count;
    const char* text;
    const char* icons;
  };
  // A container costs 2.5 and a part of that buys nothing: 9.75 / 2.5 is 3.9 and gives 3, 2.25
  // gives none. The last text alone ends in two exclamation marks.
  const Case cases[] = {
      {2.25f, 0, "You cannot unlock any containers!\nTry Again", "0000"},
      {2.5f, 1, "You can unlock one container!", "1000"},
      {5, 2, "You can unlock 2 containers!", "1100"},
      {7.5f, 3, "You can unlock 3 containers!", "1110"},
      {9.75f, 3, "You can unlock 3 containers!", "1110"},
      {10, 4, "You can unlock 4 containers!!", "1111"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.money);
    open("cs");
    ASSERT_TRUE(t().click(*player->beginButton));
    player->money = c.money;
    touch(*tagged("finish").front());
    EXPECT_TRUE(player->done);
    EXPECT_EQ(player->caseCount, c.count);
    EXPECT_EQ(player->caseInfoText->text, c.text);
    EXPECT_EQ(caseIcons(), c.icons);
    EXPECT_EQ(shown("winButton"), c.count == 0);
    EXPECT_FALSE(shown("moneyTextObj"));
    EXPECT_FALSE(shown("moneyInfoText"));
    EXPECT_TRUE(player->cam2->activeSelf());
    EXPECT_FALSE(player->cam1->activeSelf());
    // A fixed wait, not stepUntil, because with no containers the point is that the screen stays
    // away.
    t().seconds(2.1f);
    EXPECT_EQ(shown("skinParent"), c.count > 0);
    EXPECT_EQ(shown("caseButton"), c.count > 0);
    EXPECT_EQ(shown("openingPanel"), c.count > 0);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(t().store().hasKey("level"));
    if (c.count == 0) {
      // The rotation of the level read at creation (none stored: 1).
      press("winButton");
      t().step();
      EXPECT_EQ(t().requestedScene(), "cs2");
    }
  }
}

TEST_F(CsTest, ScriptedRollsFillTheReel) {
  reachScreen(2.5f);
  // Covert 0, restricted 1, mil-spec 4, then one roll at each slot's edge.
  openReel({0, 1, 4, 0, 9, 10, 29, 30, 42, 43, 55, 56, 99});
  // The rolls are the two ends of each range: 0 to 9 covert, 10 to 29 mp9, 30 to 42 and 43 to 55
  // the two restricted slots, and from 56 on mil-spec. With restricted draw 1 both restricted
  // slots hold mac10, so four items in a row are the same.
  const char* expected[] = {"dragon lore", "dragon lore", "mp9",   "mp9",   "mac10",
                            "mac10",       "mac10",       "mac10", "glock", "galil"};
  std::vector<csSkinMove*> items = reel();
  for (size_t k = 0; k < items.size(); ++k) {
    EXPECT_EQ(screen().objToSpawn[k]->name, expected[k]) << k;
    EXPECT_EQ(items[k]->gameObject().tag(), expected[k]) << k;
    EXPECT_FLOAT_EQ(offset(*items[k]), -410 + 205 * static_cast<float>(k)) << k;
  }
  EXPECT_EQ(screen().r[9], 99);
  t().step();
  for (csSkinMove* m : items) EXPECT_EQ(m->gameObject().parent(), screen().canvas.get());
  // The covert and pair draws take their other rows at the next opening.
  screen().firstPick();
  EXPECT_EQ(screen().objCovert, &screen().dragonLore);
  // Covert 1 gives karambit, restricted 2 gives famas in both slots, and mil-spec 7 puts sawed in
  // the first slot and glock in the third.
  Random::scriptInts({1, 2, 7});
  screen().firstPick();
  EXPECT_EQ(screen().objCovert, &screen().karambit);
  EXPECT_EQ(screen().objRestricted, &screen().famas);
  EXPECT_EQ(screen().objRestricted2, &screen().famas);
  EXPECT_EQ(screen().objMilspec, &screen().sawed);
  EXPECT_EQ(screen().objMilspec3, &screen().glock);
}

TEST_F(CsTest, TheReelSlowsToAStopWithOneItemOnTheMarker) {
  reachScreen(2.5f);
  openReel();
  csSkinMove& first = *reel().front();
  t().step(3);
  EXPECT_LT(first.moveSpeed, 25);
  // Held still while the time scale is 0.
  t().holdKey("s");
  t().step();
  float speed = first.moveSpeed;
  std::vector<float> at;
  for (csSkinMove* m : reel()) at.push_back(offset(*m));
  t().step(30);
  EXPECT_EQ(first.moveSpeed, speed);
  // Compared exactly, since with time at a stand an item may not shift even by a rounding.
  for (size_t k = 0; k < at.size(); ++k) EXPECT_EQ(offset(*reel()[k]), at[k]);
  t().releaseKey("s");
  // Space sets the time scale back to 1; without it the reel would never come to its stop below.
  t().holdKey("space");
  t().step();
  t().releaseKey("space");
  EXPECT_EQ(Time::timeScale(), 1);
  ASSERT_TRUE(t().stepUntil([&] { return first.stopped; }, 8));
  // The marker catches items over 230 units and they stand 205 apart, so a stop could not miss
  // them all; here it has to catch just one.
  EXPECT_EQ(onMarker(), 1);
  for (csSkinMove* m : reel()) EXPECT_TRUE(m->stopped);
  // The win is counted shortly after the stop, and by then the items are already hidden.
  ASSERT_TRUE(t().stepUntil([&] { return screen().totalCount == 1; }, 0.2f));
  EXPECT_TRUE(reel().empty());
}

TEST_F(CsTest, AnItemAtTheStopperComesBackOnTheRight) {
  reachScreen(2.5f);
  openReel();
  csSkinMove& item = *reel()[3];
  parkReel();
  // The item's box reaches left to -600, past the stopper's right edge at -635 + 50 = -585.
  place(item, -500);
  float y = item.transform().position().y;
  t().step(2);
  // Contact begins at -485, and ten spacings of 205 further right is 1565. An item placed at -500
  // also lands there and not at 1550, so the return place is fixed and late contact does not
  // disturb the spacing.
  EXPECT_FLOAT_EQ(offset(item), 1565);
  EXPECT_EQ(item.transform().position().y, y);
}

TEST_F(CsTest, AStoppedReelPaysOutOnce) {
  // Two fixed steps before the frame in which the items hide.
  reachScreen(5);
  // Roll 50 is in the second restricted range, so whichever item is placed on the marker is worth
  // 25.
  openReel(allOf({0, 0, 0}, 50));
  parkReel();
  place(*reel()[2], 0);
  // One long frame holds several fixed steps, so the item can meet the marker repeatedly before
  // the items hide, and still only one win may count.
  t().world().frame(0.1f);
  EXPECT_GE(t().world().lastFrame().fixedSteps, 3);
  EXPECT_EQ(screen().totalCount, 1);
  EXPECT_EQ(screen().total, 25);
  EXPECT_EQ(player->caseCount, 1);
  EXPECT_EQ(caseIcons(), "1000");

  // Two stopped items on the marker.
  t().seconds(4.1f);
  EXPECT_EQ(screen().receiveText->text, "You can unlock another container");
  openReel(allOf({0, 0, 0}, 0));
  parkReel();
  // Offsets of -60 and 60 are both within the reach of 115, closer together than a running reel
  // would bring two items.
  place(*reel()[4], -60);
  place(*reel()[5], 60);
  t().step(3);
  EXPECT_EQ(screen().totalCount, 2);
  // The 25 of the first reel plus 1000 for one dragon lore; paying for both items would give 2025.
  EXPECT_EQ(screen().total, 1025);
  EXPECT_EQ(player->caseCount, 0);
}

TEST_F(CsTest, ASecondTapDuringAnOpeningIsIgnored) {
  reachScreen(2.5f);
  press("caseButton");
  t().step();
  press("caseButton");
  t().seconds(0.6f);
  // A second opening would have put more than ten items on the reel.
  EXPECT_EQ(reel().size(), 10u);
  ASSERT_TRUE(t().stepUntil([&] { return screen().totalCount > 0; }, 8));
  t().seconds(4.1f);
  EXPECT_EQ(player->caseCount, 0);
  EXPECT_EQ(screen().totalCount, 1);
  EXPECT_TRUE(shown("nextButton"));
  EXPECT_FALSE(shown("caseButton"));
  // The ignored tap left nothing behind.
  t().seconds(6);
  EXPECT_EQ(screen().totalCount, 1);
  EXPECT_TRUE(reel().empty());
}

TEST_F(CsTest, EachWinAddsUpToTheTotal) {
  struct Case {
    const char* name;
    std::vector<std::vector<int>> reels;
    const char* items;
    float total;
  };
  // Draw 0 with roll 90 gives sawed, and draw 4 with roll 60 gives glock, each worth 5. The totals
  // are then 4 x 5 = 20 and 1000 + 3 x 5 = 1015.
  const std::vector<int> sawed = allOf({0, 0, 0}, 90);
  const std::vector<int> glocks = allOf({0, 0, 4}, 60);
  const Case cases[] = {
      {"four mil-spec", {sawed, sawed, sawed, sawed}, "sawed", 20},
      {"dragon lore and three glocks", {allOf({0, 0, 0}, 5), glocks, glocks, glocks}, "dragon lore", 1015},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reachScreen(10, 2);
    for (size_t i = 0; i < c.reels.size(); ++i) {
      openReel(c.reels[i]);
      ASSERT_TRUE(t().stepUntil([&] { return screen().totalCount == static_cast<int>(i) + 1; }, 8));
      EXPECT_EQ(player->caseCount, 3 - static_cast<int>(i));
      // Icons go out from the right: after the first reel, i = 0, the row reads "1110".
      EXPECT_EQ(caseIcons(), std::string(3 - i, '1') + std::string(i + 1, '0'));
      EXPECT_FALSE(shown("openingPanel"));
      EXPECT_FALSE(shown("caseButton"));
      EXPECT_TRUE(screen().particle->activeSelf());
      EXPECT_TRUE(screen().little[i]->gameObject().activeSelf());
      if (i == 0) {
        EXPECT_EQ(screen().little[0]->sprite, c.items);
        // Only the first reel's message is checked, so the case's total is enough to tell the
        // covert win from the mil-spec one.
        EXPECT_EQ(screen().receiveText->text, c.total > 100 ? "You got a covert item!" : "You got a mil-spec item!");
      }
      // Until this wait ends the shower runs and the Open button stays hidden, so the next reel
      // cannot be opened earlier.
      t().seconds(4.1f);
      EXPECT_FALSE(screen().particle->activeSelf());
      bool last = i + 1 == c.reels.size();
      EXPECT_EQ(shown("caseButton"), !last);
      EXPECT_EQ(shown("nextButton"), last);
    }
    EXPECT_EQ(screen().total, c.total);
    EXPECT_EQ(screen().valueText->text, "Total value: $" + str(c.total));
    EXPECT_EQ(screen().receiveText->text, "");
    EXPECT_FALSE(shown("skinShower"));
    EXPECT_EQ(t().store().getInt("level"), 3);
    press("nextButton");
    t().step();
    // The stored level is 3 by now, but the choice follows the 2 read when the scene was created.
    EXPECT_EQ(t().requestedScene(), "cs");
  }
}

TEST(Cs, NextFollowsTheLevelReadAtCreation) {
  struct Case {
    int level, draw;
    const char* scene;
  };
  // Levels 1 and 2 lead to a fixed track, levels 3 and 5 let the draw decide, 0 for cs and 1 for
  // cs2, and level 0 requests no scene.
  const Case cases[] = {{1, -1, "cs2"}, {2, -1, "cs"}, {3, 0, "cs"}, {5, 1, "cs2"}, {0, -1, ""}};
  for (const Case& c : cases)
    EXPECT_EQ(runners::nextSceneFrom<csPlayer>("cs", c.level, c.draw), c.scene) << "level " << c.level;
}

// The parameter is the track to open; both start at level 1 and so both have to lead on to cs2.
class CsPlay : public CsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CsPlay, CollectsCoinsOpensEveryContainerAndEndsOnTheTotal) {
  open(GetParam(), 1);
  ASSERT_TRUE(t().click(*player->beginButton));
  std::vector<GameObject*> coins = tagged("coin");
  ASSERT_TRUE(t().stepUntil(
      [&] {
        player->joystick->setAxes(steerFor(coins, 0.6f));
        return player->done;
      },
      30));
  player->joystick->setAxes({0, 0});
  int bought = player->caseCount;
  // Four containers take 10, which is twenty coins at 0.5. The tracks hold 24 and 26 coins, so few
  // may be missed.
  EXPECT_EQ(bought, 4) << player->money;
  for (int i = 0; i < bought; ++i) {
    ASSERT_TRUE(t().stepUntil([&] { return shown("caseButton"); }, 6));
    ASSERT_TRUE(t().click(*t().findAny("caseButton")));
    // The emptiness check comes first because front() on an empty vector is undefined.
    ASSERT_TRUE(t().stepUntil([&] { return !reel().empty() && reel().front()->stopped; }, 8));
    EXPECT_EQ(onMarker(), 1);
    ASSERT_TRUE(t().stepUntil([&] { return screen().totalCount == i + 1; }, 1));
  }
  ASSERT_TRUE(t().stepUntil([&] { return shown("nextButton"); }, 5));
  EXPECT_EQ(player->caseCount, 0);
  EXPECT_EQ(screen().valueText->text, "Total value: $" + str(screen().total));
  // Four wins of the cheapest kind, 5 each, make 20.
  EXPECT_GE(screen().total, 20);
  EXPECT_EQ(t().store().getInt("level"), 2);
  ASSERT_TRUE(t().click(*t().findAny("nextButton")));
  t().step();
  EXPECT_EQ(t().requestedScene(), "cs2");
  EXPECT_EQ(t().errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Tracks, CsPlay, ::testing::Values("cs", "cs2"));

}  // namespace
