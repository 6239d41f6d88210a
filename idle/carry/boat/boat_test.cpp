/*
 * Drives the boat levels headlessly through the real scene and checks what a player would see:
 * labels, figures, money, stored keys and requested scenes. Tests built on the shared fixture put
 * preset values into the store before the scene loads, then move the boat by setting its position
 * and stepping frames until the physics contacts arrive. Passenger and money checks rest on the
 * boat's repeating invokes, so they are timed in simulated seconds and bracketed on both sides of
 * the expected moment. The order of calls matters: a zone reacts to a new contact, so the boat has
 * to leave for open water before it can enter the same zone again.
 */
#include "idle/carry/boat/boat.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/testing/test_world.h"

using namespace engine;

namespace {

// One boat level, loaded headless. Scene loads are only recorded.
struct BoatLevel {
  // Declared ahead of the two pointers, which refer to components living inside this world and are
  // valid only as long as it is.
  TestWorld t;
  boatPlayer* boat = nullptr;
  boatPassengerController* dock = nullptr;

  // The preset has to run before the load, because the boat reads its keys while starting up.
  // Scene following is switched off first too, so that a win or a restart is only recorded and the
  // pointers taken here stay good. The closing step gives the components their first frame before
  // a test looks at them.
  explicit BoatLevel(const std::function<void(Store&)>& preset = {}, const char* scene = "boat") {
    if (preset) preset(t.store());
    t.followSceneLoads(false);
    t.load(scene);
    boat = t.findComponent<boatPlayer>();
    dock = t.findComponent<boatPassengerController>();
    t.step();
  }

  GameObject& object(const char* name) { return t.object(name); }
  Text& label(const char* name) { return *object(name).get<Text>(); }
  bool shown(const char* name) { return object(name).activeInHierarchy(); }

  // Puts the boat onto a zone (or anywhere) and lets the contact begin.
  void moveTo(vec3 at) {
    // Two frames of 1/60 s cover 0.033 s, more than one physics step of 0.02 s, so at least one
    // step sees the new position. A single frame could pass without any.
    boat->transform().setPosition(at);
    t.step(2);
  }
  void moveTo(const char* zone) {
    // Only x and z are taken over. The boat stays at height 0 even when the target lies lower or
    // higher, as the rocks do.
    vec3 at = object(zone).transform().position();
    moveTo(vec3(at.x, 0, at.z));
  }
  void moveToOpenWater() { moveTo(vec3(0, 0, -8)); }

  int aboardShown() {
    int n = 0;
    // Asks for each figure's own flag, so the count does not depend on whether the boat itself is
    // active.
    for (auto* f : {&boat->pas, &boat->pas2, &boat->pas3, &boat->pas4, &boat->pas5, &boat->pas6})
      n += (*f)->activeSelf();
    return n;
  }
  // Fills the boat at the dock and waits for the chain to end.
  void load() {
    moveTo("dock");
    // The first passenger boards at the contact and the rest by repeated invokes, so a chain that
    // is no longer pending means a full boat or an empty dock. The limit of 10 seconds keeps a
    // stuck chain from hanging the test.
    t.stepUntil([&] { return !boat->isInvoking(&boatPlayer::takePassenger); }, 10);
    moveToOpenWater();
  }
  void unload() {
    moveTo("drop-off");
    // The same wait as for loading, on the release chain: it ends once nobody is left aboard.
    t.stepUntil([&] { return !boat->isInvoking(&boatPlayer::releasePassenger); }, 10);
    moveToOpenWater();
  }
  // Hides every "good" object, so the level counts as done at the next census.
  void clearGood() {
    for (GameObject* g : findAllWithTag("good")) g->setActive(false);
  }
};

TEST(BoatStart, ReadsItsKeysAndShowsTheFirstPassengers) {
  BoatLevel l;
  EXPECT_EQ(l.boat->level, 1);
  EXPECT_EQ(l.boat->money, 0);
  EXPECT_EQ(l.boat->capacity, 1);
  EXPECT_EQ(l.boat->movespeed, 3.5f);
  // The "boat" layout asks for 8 of the 15 figures built at the dock, so figure 8 is the last one
  // visible.
  EXPECT_EQ(l.dock->pasCount, 8);
  EXPECT_TRUE(l.shown("passenger waiting 8"));
  EXPECT_FALSE(l.shown("passenger waiting 9"));
  EXPECT_EQ(l.aboardShown(), 0);
  EXPECT_EQ(l.boat->capacityText->text, "0/1");
  EXPECT_EQ(l.label("money text").text, "0");
  EXPECT_EQ(l.t.errors(), 0);
}

TEST(BoatWalk, MovesAtTheStoredSpeedAndTurnsAt700DegreesPerSecond) {
  struct Case {
    const char* name;
    float stored;  // a negative value stores nothing
    float speed;
  };
  // The last row is a speed the upgrade ladder does not know; it has to be used as stored, not
  // replaced by the default.
  const Case cases[] = {{"default", -1, 3.5f}, {"ladder", 4.25f, 4.25f}, {"foreign", 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoatLevel l([&](Store& s) {
      if (c.stored >= 0) s.setFloat("speed", c.stored);
    });
    vec3 from = l.boat->transform().position();
    l.t.holdJoystick({1, 0});
    l.t.step(6);
    // At most 700 x frame time a frame, from the frame after the first step on.
    float heading = toEuler(l.boat->transform().rotation()).y;
    // Six frames allow 70 degrees at most. The lower bound of four frames, about 46.7 degrees,
    // leaves room for the late start of the turn.
    EXPECT_LE(heading, 700.0f * 6 / 60 + 1e-3f);
    EXPECT_GE(heading, 700.0f * 4 / 60 - 1e-3f);
    // Eleven frames in all: 90 degrees need eight turning frames at 11.67 degrees each, so the
    // heading has arrived and must not overshoot.
    l.t.step(5);
    EXPECT_NEAR(toEuler(l.boat->transform().rotation()).y, 90, 1e-3f);
    l.t.seconds(1);
    float moved = l.boat->transform().position().x - from.x;
    // Movement happens in physics steps, so the distance is a whole multiple of one step. At speed
    // 3.5 a step is 0.07 units.
    float steps = moved / (c.speed * World::kFixedStep);
    EXPECT_NEAR(steps, std::round(steps), 1e-2f) << "whole fixed steps of speed x 0.02";
    // The 11 frames plus one second of travel. The 5% margin is two and a half physics steps,
    // enough for the phase between frames and steps.
    EXPECT_NEAR(moved, c.speed * 11 / 60 + c.speed, c.speed * 0.05f);
    EXPECT_NEAR(l.boat->transform().position().z, from.z, 1e-4f);
  }
}

struct RowCase {
  const char* name;
  int capacity;  // 0 stores nothing
  float speed;   // 0 stores nothing
  int money;
  const char* capacityLevel;
  const char* capacityPrice;
  const char* speedLevel;
  const char* speedPrice;
  int capacityAfter;
  float speedAfter;
  int moneyAfter;
};

// The capacity button is pressed before the speed button, and the expected money follows that
// order. With 200 both go through: 200 - 20 - 30 = 150. With exactly 120 the capacity step takes
// everything, so the speed step at 100 is refused and speed stays 4. Speeds are multiples of 0.25,
// which a float holds exactly, so they can be compared for equality.
const RowCase kRowCases[] = {
    {"defaults, money below both prices", 0, 0, 19, "LVL 1", "$20", "LVL 1", "$30", 1, 3.5f, 19},
    {"both bought", 1, 3.5f, 200, "LVL 1", "$20", "LVL 1", "$30", 2, 3.75f, 150},
    {"money exactly the price", 4, 4, 120, "LVL 4", "$120", "LVL 3", "$100", 5, 4, 0},
    {"tops show Max", 6, 4.5f, 1000, "LVL 6", "Max", "LVL 5", "Max", 6, 4.5f, 1000},
    {"foreign values", 10, 2, 1000, "LVL 10", "scene", "scene", "scene", 10, 2, 1000},
};

class BoatStand : public ::testing::TestWithParam<RowCase> {};

TEST_P(BoatStand, RowsFollowTheLaddersAndButtonsBuyByThem) {
  const RowCase& c = GetParam();
  BoatLevel l([&](Store& s) {
    if (c.capacity) s.setInt("capacity", c.capacity);
    if (c.speed != 0) s.setFloat("speed", c.speed);
    s.setInt("money", c.money);
  });
  // A marker text in all four labels shows which ones the stand writes. A value off the ladder
  // leaves "scene" standing, except for the capacity level, which appears as "LVL 10".
  for (const char* name : {"capacity level", "capacity price", "speed level", "speed price"})
    l.object(name).get<Text>()->text = "scene";
  l.moveTo("upgrade stand");
  ASSERT_TRUE(l.shown("upgrade menu"));
  l.t.step(2);
  EXPECT_EQ(l.label("capacity level").text, c.capacityLevel);
  EXPECT_EQ(l.label("capacity price").text, c.capacityPrice);
  EXPECT_EQ(l.label("speed level").text, c.speedLevel);
  EXPECT_EQ(l.label("speed price").text, c.speedPrice);

  ASSERT_TRUE(l.t.click(l.object("capacity button")));
  ASSERT_TRUE(l.t.click(l.object("speed button")));
  EXPECT_EQ(l.boat->capacity, c.capacityAfter);
  EXPECT_EQ(l.boat->movespeed, c.speedAfter);
  EXPECT_EQ(l.boat->money, c.moneyAfter);
  bool bought = c.moneyAfter != c.money;
  // When nothing was bought the key still holds the preset amount; the fallback of -1 would expose
  // a missing key.
  EXPECT_EQ(l.t.store().getInt("money", -1), bought ? c.moneyAfter : c.money) << "stored at once";
  if (bought) {
    EXPECT_EQ(l.t.store().getInt("capacity"), c.capacityAfter);
    EXPECT_EQ(l.t.store().getFloat("speed"), c.speedAfter);
  }
  // The rows are rewritten by the running menu, not by the click, so the new texts need a frame or
  // two.
  l.t.step(2);
  if (std::string(c.name) == "both bought") {
    EXPECT_EQ(l.label("capacity level").text, "LVL 2");
    EXPECT_EQ(l.label("capacity price").text, "$50");
    EXPECT_EQ(l.label("speed level").text, "LVL 2");
    EXPECT_EQ(l.label("speed price").text, "$60");
  }
  EXPECT_EQ(l.t.errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, BoatStand, ::testing::ValuesIn(kRowCases), [](const auto& info) {
  std::string out;
  // Test names may not contain spaces or commas, so "foreign values" becomes "foreign_values". The
  // cast is needed because isalnum is undefined for negative char values.
  for (char ch : std::string(info.param.name)) out += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return out;
});

TEST(BoatStand, MenuShowsOnEnteringHidesOnLeavingAndOnClose) {
  BoatLevel l;
  EXPECT_FALSE(l.shown("upgrade menu"));
  l.moveTo("upgrade stand");
  EXPECT_TRUE(l.shown("upgrade menu"));
  l.moveToOpenWater();
  EXPECT_FALSE(l.shown("upgrade menu"));
  l.moveTo("upgrade stand");
  ASSERT_TRUE(l.t.click(l.object("close button")));
  EXPECT_FALSE(l.shown("upgrade menu"));
  l.t.step(10);  // standing on: it shows again only on a new contact
  EXPECT_FALSE(l.shown("upgrade menu"));
}

TEST(BoatChains, TakeRunsOnAfterLeavingTheDockOnePer200ms) {
  BoatLevel l([](Store& s) { s.setInt("capacity", 6); });
  l.moveTo("dock");
  EXPECT_EQ(l.boat->currentPas, 1);  // the first one at the contact itself
  l.moveToOpenWater();
  // Half a second plus the two frames of leaving is about 0.53 s, which holds two more intervals
  // of 0.2 s: 1 + 2 = 3.
  l.t.seconds(0.5f);
  EXPECT_EQ(l.boat->currentPas, 3);
  l.t.seconds(1);
  EXPECT_EQ(l.boat->currentPas, 6);  // full: the chain ends
  // 8 waiting less 6 taken. The figures vanish from the highest number down, so 1 and 2 remain.
  EXPECT_EQ(l.dock->pasCount, 2);
  EXPECT_EQ(l.aboardShown(), 6);
  EXPECT_TRUE(l.shown("passenger waiting 2"));
  EXPECT_FALSE(l.shown("passenger waiting 3"));
  EXPECT_FALSE(l.boat->isInvoking(&boatPlayer::takePassenger));
  EXPECT_EQ(l.boat->capacityText->text, "6/6");
}

TEST(BoatChains, EnteringTheDockTwiceRunsTwoChains) {
  BoatLevel l([](Store& s) { s.setInt("capacity", 6); });
  l.moveTo("dock");
  l.moveToOpenWater();
  l.moveTo("dock");
  EXPECT_EQ(l.boat->currentPas, 2);
  // Both chains tick twice in this time: 2 + 2 x 2 = 6, which is also the capacity.
  l.t.seconds(0.45f);
  EXPECT_EQ(l.boat->currentPas, 6);  // one chain alone would have 4 by now at most
}

TEST(BoatChains, FullBoatAtTheDockAndEmptyBoatAtTheDropOffStartNothing) {
  BoatLevel l;
  l.load();
  ASSERT_EQ(l.boat->currentPas, 1);
  l.moveTo("dock");
  EXPECT_EQ(l.boat->currentPas, 1);
  EXPECT_EQ(l.dock->pasCount, 7);
  EXPECT_FALSE(l.boat->isInvoking(&boatPlayer::takePassenger));
  l.unload();
  // One passenger delivered at 10 each; the second visit below must add nothing to it.
  ASSERT_EQ(l.boat->money, 10);
  l.moveTo("drop-off");
  EXPECT_EQ(l.boat->money, 10);
  EXPECT_FALSE(l.boat->isInvoking(&boatPlayer::releasePassenger));
}

TEST(BoatChains, ForeignCapacityTakesPastTheSixFigures) {
  BoatLevel l([](Store& s) { s.setInt("capacity", 10); });
  l.load();
  EXPECT_EQ(l.boat->currentPas, 8);  // the whole dock
  EXPECT_EQ(l.dock->pasCount, 0);
  EXPECT_EQ(l.aboardShown(), 6);
  EXPECT_FALSE(l.shown("passenger waiting 1"));
  l.t.step();
  EXPECT_EQ(l.boat->capacityText->text, "8/10");
  l.moveTo("drop-off");
  l.t.seconds(0.3f);  // 8 -> 6: counts above six change no figure
  EXPECT_EQ(l.boat->currentPas, 6);
  EXPECT_EQ(l.aboardShown(), 6);
  // The release at 0.4 s brings the count from 6 to 5, the first change that hides a figure.
  l.t.seconds(0.2f);
  EXPECT_EQ(l.aboardShown(), 5);
}

TEST(BoatChains, EachReleaseAddsTenAtOnceAndTheStoreHasItWithinASecond) {
  BoatLevel l([](Store& s) { s.setInt("capacity", 3); });
  l.load();
  ASSERT_EQ(l.boat->currentPas, 3);
  l.moveTo("drop-off");
  EXPECT_EQ(l.boat->money, 10);
  EXPECT_EQ(l.boat->currentPas, 2);
  // Money is added in the same call that lowers the count, so it is already 30 when the boat is
  // empty. The store may lag behind and is polled separately.
  l.t.stepUntil([&] { return l.boat->currentPas == 0; }, 2);
  EXPECT_EQ(l.boat->money, 30);
  EXPECT_TRUE(l.t.stepUntil([&] { return l.t.store().getInt("money") == 30; }, 1.0f));
  l.t.step();
  EXPECT_EQ(l.label("money text").text, "30");
}

TEST(BoatWin, NoGoodObjectWinsFiveSecondsAfterCreation) {
  BoatLevel l;
  l.clearGood();
  // With the fixture's first frame this is about 4.82 s, just short of the first census; the next
  // 0.3 s carry it past 5.
  l.t.seconds(4.8f);
  EXPECT_FALSE(l.boat->done);
  l.t.seconds(0.3f);
  EXPECT_TRUE(l.boat->done);
  EXPECT_TRUE(l.shown("win menu"));
  EXPECT_TRUE(l.shown("win particles"));
  EXPECT_EQ(l.t.store().getInt("level"), 2);
  EXPECT_EQ(Time::timeScale(), 1);  // the win leaves time running
  // The scene request is bracketed too: none at about 7.4 s after creation, one by 7.7 s.
  l.t.seconds(2.3f);
  EXPECT_EQ(l.t.world().sceneRequests(), 0);
  l.t.seconds(0.3f);
  EXPECT_EQ(l.t.requestedScene(), "boat2");
}

TEST(BoatWin, FirstWinLoadsBoat2AndLaterWinsBoat3) {
  struct Case {
    int level;
    const char* scene;
  };
  for (Case c : {Case{1, "boat2"}, Case{2, "boat3"}, Case{9, "boat3"}}) {
    SCOPED_TRACE(c.level);
    // The next scene is chosen by the stored level, not by the scene being played. Level 9
    // therefore still leads to "boat3".
    BoatLevel l([&](Store& s) { s.setInt("level", c.level); }, c.level == 1 ? "boat" : "boat3");
    l.clearGood();
    l.t.seconds(8);
    EXPECT_EQ(l.t.requestedScene(), c.scene);
    EXPECT_EQ(l.t.store().getInt("level"), c.level + 1);
    EXPECT_EQ(l.t.world().sceneRequests(), 1) << "the census keeps running and does nothing more";
  }
}

TEST(BoatFail, DangerStopsTimeAndTheFailButtonReloadsWithTimeRunning) {
  for (const char* danger : {"rock 1", "shark"}) {
    SCOPED_TRACE(danger);
    BoatLevel l;
    l.moveTo(danger);
    EXPECT_TRUE(l.shown("fail text"));
    EXPECT_EQ(Time::timeScale(), 0);
    l.t.seconds(6);
    EXPECT_FALSE(l.boat->done) << "the census does not run while time stands";
    ASSERT_TRUE(l.t.click(l.object("restart button")));
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(l.t.requestedScene(), "boat");
  }
}

TEST(BoatFences, ACornerPushesTwiceEveryPhysicsStep) {
  BoatLevel l;
  // In "fenceLeft" and "fenceDown" at once, clear of the walls behind them.
  vec3 corner{-7.5f, 0, -11};
  l.boat->transform().setPosition(corner);
  int steps = 0;
  for (int i = 0; i < 6; ++i) {
    l.t.step();
    // How many physics steps fall into a frame varies, so they are counted instead of assumed. If
    // five run, four of them push and the boat moves 0.28 on each axis.
    steps += l.t.world().lastFrame().fixedSteps;
  }
  // The first step begins the contacts; every later one pushes from both fences.
  vec3 moved = l.boat->transform().position() - corner;
  EXPECT_NEAR(moved.x, 0.07f * static_cast<float>(steps - 1), 1e-4f);
  EXPECT_NEAR(moved.z, 0.07f * static_cast<float>(steps - 1), 1e-4f);
  EXPECT_NEAR(moved.y, 0, 1e-4f);
}

TEST(BoatFences, WallsHoldABoatFasterThanThePush) {
  // At 4.5 the boat gains 0.09 a step against a push of 0.07, so the fence alone would let it
  // creep outwards by 0.02 every step.
  BoatLevel l([](Store& s) { s.setFloat("speed", 4.5f); });
  l.boat->transform().setPosition({-6, 0, -8});
  l.t.holdJoystick({-1, 0});
  l.t.seconds(6);
  // Nose against the wall's inner face at -8.5: the centre stays about half a boat away.
  EXPECT_GT(l.boat->transform().position().x, -7.45f);
  // Let go, the fence pushes the boat out of itself and then it stays put: the wall left it
  // no speed of its own.
  l.t.releaseJoystick();
  l.t.seconds(1);
  vec3 out = l.boat->transform().position();
  // Subtracting 1.2, half the collider's length, gives the nose. The 0.071 allows for one push of
  // 0.07 that was no longer due.
  EXPECT_GT(out.x - 1.2f, -7.5f - 0.071f);
  l.t.seconds(2);
  EXPECT_NEAR(distance(l.boat->transform().position(), out), 0, 1e-3f);
  EXPECT_EQ(l.t.errors(), 0);
}

TEST(BoatObstacles, RocksRiseByZeroOrOneAndTheSharkCircles) {
  TestWorld t;
  // Scripted before the load because the rocks draw their numbers when they start, in the order
  // they were created: rock 1 gets 1 and rock 2 gets 0.
  Random::scriptInts({1, 0});
  t.load("boat");
  t.step();
  // Both rocks of "boat" lie 0.3 below the water line before they rise.
  EXPECT_NEAR(t.find("rock 1")->transform().position().y, 0.7f, 1e-6f);
  EXPECT_NEAR(t.find("rock 2")->transform().position().y, -0.3f, 1e-6f);

  GameObject& shark = *t.find("shark");
  vec3 point = t.find("shark point")->transform().position();

  vec3 before = shark.transform().position() - point;
  t.seconds(1);
  vec3 after = shark.transform().position() - point;
  // The distance to the point must not drift while the shark circles. The angle below comes from
  // acos and has no sign, so the direction of the turn is not checked.
  EXPECT_NEAR(magnitude(after), magnitude(before), 1e-3f);
  float turned = glm::degrees(std::acos(glm::dot(normalized(after), normalized(before))));
  EXPECT_NEAR(turned, 75, 0.5f);
  EXPECT_EQ(t.errors(), 0);
}

// A whole level played the way a player would: carry passengers, buy a bigger boat, carry the
// rest, and the next level follows.
TEST(BoatPlayThrough, CarryBuyAndWin) {
  BoatLevel l;
  l.load();
  l.unload();
  l.load();
  l.unload();
  // Two trips with one passenger each, which is exactly the price of the first capacity step.
  ASSERT_EQ(l.boat->money, 20);

  l.moveTo("upgrade stand");
  l.t.step(2);
  EXPECT_EQ(l.label("capacity price").text, "$20");
  ASSERT_TRUE(l.t.click(l.object("capacity button")));
  EXPECT_EQ(l.boat->capacity, 2);
  EXPECT_EQ(l.boat->money, 0);
  l.moveToOpenWater();

  int trips = 0;
  // Six passengers remain and two fit, so three trips empty the dock. The count is tested first:
  // once it is 0 the increment is skipped and trips stays at 3. The limit of 10 ends the loop if a
  // trip moves nobody.
  while (l.dock->pasCount > 0 && trips++ < 10) {
    l.load();
    EXPECT_EQ(l.boat->currentPas, 2);
    l.unload();
  }
  EXPECT_EQ(trips, 3);
  EXPECT_EQ(l.boat->money, 60);
  // More than five seconds have passed by now, so the win only waits for the next repeat of the
  // census.
  EXPECT_TRUE(l.t.stepUntil([&] { return l.boat->done; }, 1.5f));
  EXPECT_TRUE(l.shown("win menu"));
  EXPECT_TRUE(l.t.stepUntil([&] { return !l.t.requestedScene().empty(); }, 3));
  EXPECT_EQ(l.t.requestedScene(), "boat2");
  EXPECT_EQ(l.t.store().getInt("level"), 2);
  EXPECT_EQ(l.t.store().getInt("capacity"), 2);
  EXPECT_EQ(l.t.errors(), 0);
}

}  // namespace
