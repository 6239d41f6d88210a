/*
 * Plays wipe levels headless and checks them from the outside, through component fields, labels,
 * shown objects and the store. A WipeLevel fills the store, loads a scene and finds the cleaner; a
 * test then places or walks the cleaner, steps simulated time and compares. Contacts begin only as
 * the world steps, while the sponge's look and the win wait for the dirt poll, first due at 1 s
 * and then every 0.5 s, so many waits end just before or just after a poll. Tests often write
 * fields such as dirt or money directly to reach an edge without playing up to it.
 */
#include "idle/carry/wipe/wipe.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "idle/common/walker_testing.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

// One wipe level, loaded headless. Scene loads are only recorded.
struct WipeLevel {
  TestWorld t;
  // Points into the loaded scene, so load() looks it up again each time; a pointer kept from
  // before a reload must not be used.
  wipePlayer* cleaner = nullptr;

  // The preset has to run before the scene loads, because the cleaner's start() reads the store.
  // With scene loads not followed, a request for the next level can be read from requestedScene()
  // while the current one stays loaded.
  explicit WipeLevel(const std::function<void(Store&)>& preset = {}, const char* scene = "wipe1") {
    if (preset) preset(t.store());
    t.followSceneLoads(false);
    load(scene);
  }
  void load(const char* scene) {
    t.load(scene);
    cleaner = t.findComponent<wipePlayer>();
    t.step();
  }

  GameObject& object(const char* name) { return t.object(name); }
  Text& label(const char* name) { return *object(name).get<Text>(); }
  bool shown(const char* name) { return object(name).activeInHierarchy(); }
  // Hidden specks are not found by tag, so this drops both for specks the sponge removed and for
  // those leaveSpecks() hid.
  int specksLeft() { return static_cast<int>(findAllWithTag("dirt").size()); }
  std::string info() { return cleaner->spongeInfoText->text; }

  // Puts the cleaner somewhere and lets the contacts there begin.
  void moveTo(vec3 at) {
    // Setting the position alone triggers nothing; the steps after it let the contacts at the new
    // place begin and those at the old one end.
    cleaner->transform().setPosition(at);
    t.step(2);
  }
  void moveTo(const char* zone) {
    // Takes only x and z from the zone, so the cleaner stays at floor height whatever the height
    // of the zone's centre.
    vec3 at = object(zone).transform().position();
    moveTo(vec3(at.x, 0, at.z));
  }
  // Clear floor between the entrance pads.
  void moveToClearFloor() { moveTo(vec3(0, 0, -9)); }
  // The cleaner where its sponge lies over the middle of the dirt.
  void moveOntoDirt() {
    // The sponge sits off the cleaner's centre and turns with it, so the facing is reset to make
    // the spot under the sponge the same on each call.
    cleaner->transform().setRotation(kIdentity);
    moveTo(vec3(0, 0, 2));
  }

  // Walks by the joystick toward `to` until there, or until `stop` holds.
  bool walkTo(vec3 to, const std::function<bool()>& stop = {}, float maxSeconds = 8) {
    return idle::walkTo(t, cleaner->transform(), to, 0.15f, maxSeconds, stop);
  }
  // Hides every speck but `keep`, so the next poll counts that many.
  void leaveSpecks(int keep) {
    // The list is taken once, before anything is hidden. With keep at 9, the first nine specks see
    // 9 down to 1 and stay; the tenth sees 0 and is hidden, as are those after it.
    for (GameObject* g : findAllWithTag("dirt"))
      if (keep-- <= 0) g->setActive(false);
  }
};

// The presets differ from both the forced and the default values, so each outcome is telling: 7
// and 4 must give way to 50000 and 1, while capacity 4000 and level 3 must survive instead of
// falling back to 3000 and 1.
TEST(WipeStart, OverridesMoneyAndSpongeReadsTheRestAndShowsTheFirstSponge) {
  WipeLevel l([](Store& s) {
    s.setInt("money", 7);
    s.setInt("sponge", 4);
    s.setInt("dirt", 4000);
    s.setInt("level", 3);
  });
  EXPECT_EQ(l.cleaner->money, 50000);
  EXPECT_EQ(l.t.store().getInt("money"), 50000);
  EXPECT_EQ(l.t.store().getInt("sponge"), 1);
  EXPECT_EQ(l.cleaner->spongeLevel, 1);
  EXPECT_EQ(l.cleaner->maxDirt, 4000);
  EXPECT_EQ(l.cleaner->level, 3);
  EXPECT_EQ(l.cleaner->moveSpeed, 6);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_TRUE(l.shown("sponge 1"));
  for (const char* s : {"sponge 2", "sponge 3", "sponge 4", "sponge 5"}) EXPECT_FALSE(l.shown(s)) << s;
  EXPECT_EQ(l.cleaner->curSponge.get(), &l.object("sponge 1"));
  EXPECT_EQ(l.info(), "");
  EXPECT_GT(l.specksLeft(), 3000) << "more dirt than the first sponge holds";
  EXPECT_EQ(l.t.errors(), 0);
}

// The win poll counts by tag, so a speck that failed to tag itself would be left out of the count
// and the level could be won too early.
TEST(WipeStart, DefaultsAndSpecksTagThemselves) {
  WipeLevel l;
  EXPECT_EQ(l.cleaner->maxDirt, 3000);
  EXPECT_EQ(l.cleaner->level, 1);
  auto* speck = l.t.findComponent<wipeDirt>();
  ASSERT_NE(speck, nullptr);
  EXPECT_TRUE(speck->gameObject().compareTag("dirt"));
  EXPECT_EQ(speck->player.get(), &l.cleaner->gameObject());
}

TEST(WipeWiping, EachSpeckTouchedCountsOnceAndPaysOneWithOneBubbleBurstAMoment) {
  WipeLevel l;
  int before = l.specksLeft();
  // Placed by hand with a single step, where moveOntoDirt() would take two: the point is that
  // several specks wiped in the same step share one bubble burst.
  l.cleaner->transform().setRotation(kIdentity);
  l.cleaner->transform().setPosition({0, 0, 2});
  l.t.step();
  int wiped = before - l.specksLeft();
  EXPECT_GT(wiped, 3);
  EXPECT_EQ(l.cleaner->dirt, wiped);
  EXPECT_EQ(l.cleaner->money, 50000 + wiped);
  int bubbles = 0;
  for (auto& o : l.t.world().objects()) bubbles += o->name() == "bubbles";
  EXPECT_EQ(bubbles, 1);
  // The spinning sponge sweeps on: every speck gone is counted once.
  l.t.step(20);
  EXPECT_GT(before - l.specksLeft(), wiped);
  EXPECT_EQ(l.cleaner->dirt, before - l.specksLeft());
}

TEST(WipeWiping, TheLastUnitOfRoomTakesOneSpeckOfMany) {
  WipeLevel l;
  // At 2999 of 3000 the first contact fills the sponge, so hasRoom() already fails for the other
  // specks touched in the same step. Checking room once per step would remove several.
  l.cleaner->dirt = l.cleaner->maxDirt - 1;
  int before = l.specksLeft();
  int money = l.cleaner->money;
  l.moveOntoDirt();
  EXPECT_EQ(l.specksLeft(), before - 1);
  EXPECT_EQ(l.cleaner->dirt, l.cleaner->maxDirt);
  EXPECT_EQ(l.cleaner->money, money + 1);
}

TEST(WipeWiping, AFullSpongeNeitherCountsNorRemovesStopsSpinningAndLooksFull) {
  WipeLevel l;
  GameObject& sponge = l.object("sponge 1");
  // Spinning at 400 degrees per second while it has room.
  quat from = sponge.transform().localRotation();
  l.t.step(3);
  // The inverse of the old rotation times the new one is the turn between them. Three steps of
  // 1/60 s at 400 degrees per second make 20 degrees.
  float turned = glm::degrees(glm::angle(glm::inverse(from) * sponge.transform().localRotation()));
  EXPECT_NEAR(turned, 400.0f * 3 / 60, 0.05f);

  l.cleaner->dirt = l.cleaner->maxDirt;
  int before = l.specksLeft();
  int money = l.cleaner->money;
  // One step passes with the sponge full before its rotation is sampled, so only turning after
  // that would count as spin.
  l.t.step();
  from = sponge.transform().localRotation();
  l.moveOntoDirt();
  // A second patch of dirt makes new contacts begin while the sponge is already full.
  l.moveTo(vec3(2, 0, 4));
  EXPECT_EQ(l.specksLeft(), before);
  EXPECT_EQ(l.cleaner->dirt, l.cleaner->maxDirt);
  EXPECT_EQ(l.cleaner->money, money);
  EXPECT_NEAR(glm::angle(glm::inverse(from) * sponge.transform().localRotation()), 0, 1e-5f);
  EXPECT_EQ(l.info(), "Sponge is too Dirty! Wash It");
  l.t.seconds(1);  // by the next poll, the first one at 1 s
  EXPECT_EQ(sponge.get<MeshRenderer>()->material(), l.cleaner->spMat3);
}

TEST(WipeWiping, TheSpongeLookFollowsItsDirtAtEachPoll) {
  struct Case {
    int capacity;
    int dirt;
    int look;  // 1 clean, 2 half, 3 full
  };
  // The looks change at half and at all of the current capacity, not at fixed counts: 1500 is half
  // for a capacity of 3000, yet 1999 is still clean for 4000.
  const Case cases[] = {{3000, 0, 1},    {3000, 1499, 1}, {3000, 1500, 2}, {3000, 2999, 2}, {3000, 3000, 3},
                        {4000, 1999, 1}, {4000, 2000, 2}, {5000, 2499, 1}, {5000, 2500, 2}, {5000, 5000, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.capacity << " " << c.dirt);
    WipeLevel l([&](Store& s) { s.setInt("dirt", c.capacity); });
    l.cleaner->dirt = c.dirt;
    // Just past the first poll at 1 s, which is what applies the look; setting dirt alone changes
    // no material.
    l.t.seconds(1.05f);
    const MaterialRef looks[] = {l.cleaner->spMat, l.cleaner->spMat2, l.cleaner->spMat3};
    EXPECT_EQ(l.object("sponge 1").get<MeshRenderer>()->material(), looks[c.look - 1]);
  }
}

TEST(WipeWash, WashingEmptiesTheSpongeAndSaysSoForTwoSeconds) {
  WipeLevel l;
  l.cleaner->dirt = l.cleaner->maxDirt;
  l.t.step();
  EXPECT_EQ(l.info(), "Sponge is too Dirty! Wash It");
  l.moveTo("wash zone");
  EXPECT_EQ(l.cleaner->dirt, 0);
  EXPECT_EQ(l.info(), "Sponge has been washed!");
  // The message is cleared 2 s after the wash. This wait ends shortly before that, and the next
  // 0.15 s carries the clock past it.
  l.t.seconds(1.9f);
  EXPECT_EQ(l.info(), "Sponge has been washed!");
  l.t.seconds(0.15f);
  EXPECT_EQ(l.info(), "");
  // Now the sponge wipes again.
  int before = l.specksLeft();
  l.moveOntoDirt();
  EXPECT_LT(l.specksLeft(), before);
}

TEST(WipeWash, AnEmptySpongeAtTheWashShowsNothing) {
  WipeLevel l;
  ASSERT_EQ(l.cleaner->dirt, 0);
  l.moveTo("wash zone");
  EXPECT_EQ(l.info(), "");
  // No clearing call may be pending either, since one left over could wipe out a later message.
  EXPECT_FALSE(l.cleaner->isInvoking(&wipePlayer::disableSpongeText));
}

TEST(WipeStand, TheSpongeLadderIsStrictAndABiggerSpongeComesClean) {
  WipeLevel l;
  l.moveTo("upgrade stand");
  ASSERT_TRUE(l.shown("upgrade menu"));
  EXPECT_EQ(l.label("sponge level").text, "LVL 1");
  EXPECT_EQ(l.label("sponge price").text, "$4000");
  // The balance must exceed the price: 4000 against a price of 4000 is refused, while 4001 buys
  // and leaves 1.
  l.cleaner->money = 4000;
  ASSERT_TRUE(l.t.click(l.object("sponge button")));
  EXPECT_EQ(l.cleaner->spongeLevel, 1) << "a balance equal to the price buys nothing";
  EXPECT_EQ(l.cleaner->money, 4000);

  l.cleaner->money = 4001;
  // Some dirt is put on the sponge so that the reset to 0 on purchase can be seen.
  l.cleaner->dirt = 120;
  ASSERT_TRUE(l.t.click(l.object("sponge button")));
  EXPECT_EQ(l.cleaner->spongeLevel, 2);
  EXPECT_EQ(l.cleaner->money, 1);
  EXPECT_EQ(l.cleaner->dirt, 0);
  EXPECT_EQ(l.t.store().getInt("sponge"), 2);
  EXPECT_EQ(l.t.store().getInt("money"), 1);
  EXPECT_FALSE(l.shown("sponge 1"));
  EXPECT_TRUE(l.shown("sponge 2"));
  EXPECT_EQ(l.cleaner->curSponge.get(), &l.object("sponge 2"));
  EXPECT_EQ(l.label("sponge level").text, "LVL 2");
  EXPECT_EQ(l.label("sponge price").text, "$5000");

  // To the top: 5000 + 6000 + 7000, each with one to spare.
  for (int price : {5000, 6000, 7000}) {
    l.cleaner->money = price + 1;
    ASSERT_TRUE(l.t.click(l.object("sponge button")));
  }
  EXPECT_EQ(l.cleaner->spongeLevel, 5);
  EXPECT_TRUE(l.shown("sponge 5"));
  EXPECT_FALSE(l.shown("sponge 4"));
  EXPECT_EQ(l.label("sponge level").text, "LVL 5");
  EXPECT_EQ(l.label("sponge price").text, "Max");
  int money = l.cleaner->money = 100000;
  l.cleaner->dirt = l.cleaner->maxDirt;  // no wiping meanwhile
  ASSERT_TRUE(l.t.click(l.object("sponge button")));
  EXPECT_EQ(l.cleaner->money, money);
  EXPECT_EQ(l.t.errors(), 0);
}

TEST(WipeStand, CapacityShowsLevelTwoFirstAndMaxAfterTwoPurchases) {
  WipeLevel l;
  l.t.step();
  // The rows are written every frame, wherever the cleaner is.
  EXPECT_EQ(l.label("capacity level").text, "LVL 2");
  EXPECT_EQ(l.label("capacity price").text, "$4500");
  l.moveTo("upgrade stand");
  // From 50000, the two purchases leave 45500 and then 40000. The third click comes at Max and
  // must take nothing.
  ASSERT_TRUE(l.t.click(l.object("capacity button")));
  EXPECT_EQ(l.cleaner->maxDirt, 4000);
  EXPECT_EQ(l.t.store().getInt("dirt"), 4000);
  EXPECT_EQ(l.label("capacity level").text, "LVL 3");
  EXPECT_EQ(l.label("capacity price").text, "$5500");
  ASSERT_TRUE(l.t.click(l.object("capacity button")));
  EXPECT_EQ(l.cleaner->maxDirt, 5000);
  EXPECT_EQ(l.cleaner->money, 50000 - 4500 - 5500);
  EXPECT_EQ(l.t.store().getInt("money"), 40000);
  EXPECT_EQ(l.label("capacity level").text, "LVL 4");
  EXPECT_EQ(l.label("capacity price").text, "Max");
  EXPECT_EQ(l.cleaner->dirtLevel, 4);
  ASSERT_TRUE(l.t.click(l.object("capacity button")));
  EXPECT_EQ(l.cleaner->money, 40000);
}

TEST(WipeStand, MenuShowsAtTheStandAndHidesOnLeavingAndOnClose) {
  WipeLevel l;
  EXPECT_FALSE(l.shown("upgrade menu"));
  l.moveTo("upgrade stand");
  EXPECT_TRUE(l.shown("upgrade menu"));
  l.moveToClearFloor();
  EXPECT_FALSE(l.shown("upgrade menu"));
  // Coming back from clear floor begins a new contact, which opens the menu again. The close
  // button then hides it while the cleaner is still at the stand.
  l.moveTo("upgrade stand");
  ASSERT_TRUE(l.t.click(l.object("close button")));
  EXPECT_FALSE(l.shown("upgrade menu"));
}

TEST(WipeStart, AReloadRestoresTheFirstSpongeAndTheBalanceButKeepsCapacity) {
  WipeLevel l;
  l.moveTo("upgrade stand");
  ASSERT_TRUE(l.t.click(l.object("sponge button")));
  ASSERT_TRUE(l.t.click(l.object("capacity button")));
  ASSERT_EQ(l.cleaner->spongeLevel, 2);
  // The store outlives the scene. The purchases had brought the balance to 41500, but start()
  // writes 50000 and sponge 1 over them and only reads the capacity.
  l.load("wipe1");
  EXPECT_EQ(l.cleaner->money, 50000);
  EXPECT_EQ(l.cleaner->spongeLevel, 1);
  EXPECT_TRUE(l.shown("sponge 1"));
  EXPECT_FALSE(l.shown("sponge 2"));
  EXPECT_EQ(l.cleaner->maxDirt, 4000);
}

TEST(WipeWin, NineSpecksLeftWinTenDoNot) {
  WipeLevel l([](Store& s) { s.setInt("level", 2); });
  l.leaveSpecks(10);
  // Long enough for the polls at 1 s and 1.5 s to count ten specks and leave the level running;
  // the 0.55 s below reaches the next one, at 2 s.
  l.t.seconds(1.5f);
  EXPECT_FALSE(l.cleaner->done);
  l.leaveSpecks(9);
  l.t.seconds(0.55f);
  EXPECT_TRUE(l.cleaner->done);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(l.shown("winButton"));
  EXPECT_TRUE(l.shown("win particles"));
  EXPECT_EQ(l.t.store().getInt("level"), 3);
  EXPECT_EQ(static_cast<int>(l.cleaner->dirts.size()), 9);
  // The cleaner stands while the panel shows.
  vec3 at = l.cleaner->transform().position();
  l.t.holdJoystick({1, 0});
  l.t.seconds(0.5f);
  EXPECT_EQ(l.cleaner->transform().position(), at);
}

TEST(WipeWin, AFloorOfNineSpecksIsWonOneSecondAfterLoading) {
  WipeLevel l;
  l.leaveSpecks(9);
  l.t.seconds(0.9f);
  EXPECT_FALSE(l.cleaner->done);
  l.t.seconds(0.15f);
  EXPECT_TRUE(l.cleaner->done);
  EXPECT_EQ(l.t.store().getInt("money"), l.cleaner->money) << "each poll saves the balance";
}

TEST(WipeNext, FixedScenesForTheFirstLevelsAndARandomOneAfter) {
  struct Case {
    int level;
    int draw;  // scripted random integer, or -1
    const char* scene;
  };
  // The level is the one just won. Levels 1 to 3 lead to fixed scenes; others, 0 included, draw an
  // index into wipe, wipe3, wipe4, so a draw of 2 gives wipe4.
  const Case cases[] = {{1, -1, "wipe3"}, {2, -1, "wipe4"}, {3, -1, "wipe"}, {4, 0, "wipe"},
                        {5, 1, "wipe3"},  {9, 2, "wipe4"},  {0, 1, "wipe3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    WipeLevel l([&](Store& s) { s.setInt("level", c.level); });
    l.leaveSpecks(0);
    l.t.seconds(1.05f);
    ASSERT_TRUE(l.cleaner->done);
    // Scripted right before the click, so that the choice of scene is what uses up the number.
    if (c.draw >= 0) Random::scriptInts({c.draw});
    ASSERT_TRUE(l.t.click(l.object("winButton").transform().find("button")->gameObject()));
    EXPECT_EQ(l.t.requestedScene(), c.scene);
  }
}

// A whole level as a player would play it: buy bigger sponges, sweep the floor in lanes,
// wash the sponge when it is full, chase the last specks, and the next level follows.
TEST(WipePlayThrough, SweepWashAndWin) {
  WipeLevel l;
  l.moveTo("upgrade stand");
  // The four purchases cost 4000 + 5000 + 6000 + 7000 = 22000, which the starting 50000 covers
  // without any wiping.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(l.t.click(l.object("sponge button")));
  ASSERT_EQ(l.cleaner->spongeLevel, 5);
  l.moveToClearFloor();

  int washes = 0;
  auto full = [&] { return !l.cleaner->hasRoom(); };
  auto washIfFull = [&] {
    if (!full()) return;
    vec3 wash = l.object("wash zone").transform().position();
    // Ends as soon as the sponge is empty, which happens on touching the zone, so the cleaner need
    // not reach its centre.
    l.walkTo(
        vec3(wash.x, 0, wash.z), [&] { return l.cleaner->dirt == 0; }, 12);
    EXPECT_EQ(l.info(), "Sponge has been washed!");
    ++washes;
  };
  // Lanes that turn short of the entrance pads, so only a full sponge goes to the wash.
  const float lanes[] = {-6, -4.5f, -3, -1.5f, 0, 1.5f, 3, 4.5f, 6};
  const float nearEnd = -5.4f, farEnd = 8.2f;
  bool up = true;
  for (float x : lanes) {
    // Each lane is entered at the end where the last one finished: x = -6 runs from -5.4 to 8.2,
    // then x = -4.5 starts at 8.2 and runs back.
    for (float z : {up ? nearEnd : farEnd, up ? farEnd : nearEnd}) {
      while (!l.walkTo(vec3(x, 0, z), full)) ADD_FAILURE() << "stuck on the way to " << x << ", " << z;
      // The walk above also ends when the sponge fills up. After the wash, the same target is
      // walked to again, or the rest of the lane would be skipped.
      washIfFull();
      while (!l.walkTo(vec3(x, 0, z), full)) ADD_FAILURE() << "stuck on the way to " << x << ", " << z;
    }
    up = !up;
  }
  // The stragglers, nearest first, each walked at until the sponge takes it.
  for (int tries = 0; !l.cleaner->done && tries < 200; ++tries) {
    washIfFull();
    GameObject* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (GameObject* s : findAllWithTag("dirt")) {
      float d = distance(s->transform().position(), l.cleaner->transform().position());
      if (d < best) best = d, nearest = s;
    }
    if (!nearest) break;
    // The speck may be destroyed during the walk. The Ref then tests as false and ends the walk,
    // where the raw pointer would dangle.
    Ref<GameObject> speck = nearest;
    l.walkTo(speck->transform().position(), [&] { return !speck || !speck->activeInHierarchy() || l.cleaner->done; });
    l.t.seconds(0.1f);
  }
  // The last speck may go between two polls, so the win can lag by up to 0.5 s.
  EXPECT_TRUE(l.t.stepUntil([&] { return l.cleaner->done; }, 1));
  EXPECT_GE(washes, 1) << "more dirt than one sponge holds";
  EXPECT_LE(l.specksLeft(), 9);
  EXPECT_TRUE(l.shown("winButton"));
  EXPECT_EQ(l.t.store().getInt("level"), 2);
  ASSERT_TRUE(l.t.click(l.object("winButton").transform().find("button")->gameObject()));
  EXPECT_EQ(l.t.requestedScene(), "wipe3");
  EXPECT_EQ(l.t.errors(), 0);
}

}  // namespace
