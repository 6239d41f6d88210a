/*
 * Plays the ball cannon scene headless and checks its rules: filling the glass, paying at pads,
 * carrying, firing, copying at the gate, breaking cubes, winning and reloading. Each test writes
 * the saved values it needs into the store, and the BallCannon fixture then loads the scene and
 * looks up its main components. Tests move the worker between trigger zones, let simulated time
 * pass, and read the components' public fields, the labels and the store. Waits are often set just
 * short of and just past an expected moment, so changing an interval in the game means changing
 * the waits around it.
 */
#include "idle/carry/idleball/idleball.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "idle/common/walker_testing.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

// The ball cannon, loaded headless.
struct BallCannon {
  TestWorld t;
  // These point into the loaded scene. load() looks them up again, so a pointer taken before a
  // second load must not be used after it.
  idleballPlayer* worker = nullptr;
  idleballMachine* machine = nullptr;
  idleballCannon* cannon = nullptr;
  idleballMultiplier* gate = nullptr;

  // The preset has to write the store before the scene loads, because the components take their
  // saved values from there. Scene loads are not followed, so after a win the old scene stays in
  // place and the request can be read with requestedScene().
  explicit BallCannon(const std::function<void(Store&)>& preset = {}) {
    if (preset) preset(t.store());
    t.followSceneLoads(false);
    load();
  }
  // Can be called again on the same store, which is how a test reloads a level with its progress
  // kept.
  void load() {
    t.load("idleball");
    worker = t.findComponent<idleballPlayer>();
    machine = t.findComponent<idleballMachine>();
    cannon = t.findComponent<idleballCannon>();
    gate = t.findComponent<idleballMultiplier>();
    t.step();
  }

  GameObject& object(const std::string& name) { return t.object(name); }
  std::vector<idleballCube*> cubes() { return t.findComponents<idleballCube>(); }
  std::vector<idleballBall*> fired() { return t.findComponents<idleballBall>(); }
  // Steps until the wall stands (one cube a frame).
  void waitForWall() {
    // A failed ASSERT here leaves only this helper; the calling test still runs on.
    ASSERT_TRUE(t.stepUntil([&] { return cannon->cubeToSpawn == 0; }, 10));
  }

  // Puts the worker somewhere and lets the contacts begin.
  void moveTo(vec3 at) {
    // The worker is put there directly, without walking, at ground height whatever y was passed.
    // The two steps also let the contacts of the zone it left end.
    worker->transform().setPosition({at.x, 0, at.z});
    t.step(2);
  }
  void moveTo(const std::string& zone) { moveTo(object(zone).transform().position()); }
  // The trigger zone lies beside the cannon, so its centre is added to the position: x is -8 + 1.7
  // = -6.3. The sum holds because the object is neither turned nor scaled.
  void moveToCannon() { moveTo(object("cannon").transform().position() + object("cannon").get<BoxCollider>()->center); }
  void moveToMachine() {
    moveTo(object("ball machine").transform().position() + object("ball machine").get<BoxCollider>()->center);
  }
  // Clear of all the zones: the nearest, the capacity pad's, begins at about x = -2.24, and the
  // worker reaches only to -2.6.
  void moveToOpenFloor() { moveTo(vec3(-3, 0, -3)); }

  TextMesh& text(const std::string& padName, const std::string& label) {
    return *object(padName).transform().find("board")->find(label)->gameObject().get<TextMesh>();
  }
};

TEST(IdleballMachine, FillsOneBallPerIntervalUpToItsCapacityAndKeepsTicking) {
  BallCannon s;
  EXPECT_EQ(s.machine->spawnSpeed, 2.0f);
  EXPECT_EQ(s.machine->capacity, 10);
  s.t.seconds(1.9f);
  EXPECT_EQ(s.machine->total, 0);
  s.t.seconds(0.2f);
  EXPECT_EQ(s.machine->total, 1) << "the first ball after the interval";
  // The waits add up to 8.1 s, which holds four intervals of 2 s. The next 20 s would bring ten
  // more, so only the capacity stops the count at 10.
  s.t.seconds(6);
  EXPECT_EQ(s.machine->total, 4);
  s.t.seconds(20);
  EXPECT_EQ(s.machine->total, 10);
  EXPECT_EQ(s.machine->balls.size(), 10u);
  EXPECT_EQ(s.machine->text->text, "10/10");
  EXPECT_TRUE(s.machine->isInvoking(&idleballMachine::spawn)) << "a full glass keeps its timer";

  // Every ball lies inside the glass.
  vec3 top = s.machine->glassParent->transform().position();
  for (const Ref<GameObject>& b : s.machine->balls) {
    vec3 at = b->transform().position();
    // 0.6 is half the glass's inner width of 1.2, measured from its middle.
    EXPECT_LT(std::abs(at.x - top.x), 0.6f);
    EXPECT_LT(std::abs(at.z - top.z), 0.6f);
    EXPECT_LT(at.y, top.y);
  }

  s.moveToMachine();
  s.t.seconds(0.5f);
  EXPECT_GT(s.worker->ballCount, 0);
  s.moveToOpenFloor();
  // Read only after the worker has left, since it goes on taking balls for as long as it stands in
  // the zone.
  int left = s.machine->total;
  EXPECT_LT(left, 10);
  s.t.seconds(2.1f);
  EXPECT_EQ(s.machine->total, left + 1) << "room again, filled at the same pace";
  EXPECT_EQ(s.t.errors(), 0);
}

TEST(IdleballMachine, LevelsComeFromTheStoredStatsAndRowsShowThem) {
  struct Case {
    float speed;
    int capacity;
    int speedCost, capacityCost;
    int speedLevel, capacityLevel;
    const char* speedRow[2];
    const char* capacityRow[2];
  };
  // Levels are not stored but follow from the stored speed and capacity: 0.3 s less or ten balls
  // more is one level. Some rows give the two different levels to show that they are independent,
  // and the $7 price shows that a partly paid price appears as it was stored.
  const Case cases[] = {
      {2.0f, 10, 50, 50, 1, 1, {"LVL 1", "$50"}, {"LVL 1", "$50"}},
      {1.7f, 20, 80, 100, 2, 2, {"LVL 2", "$80"}, {"LVL 2", "$100"}},
      {1.4f, 40, 150, 7, 3, 4, {"LVL 3", "$150"}, {"LVL 4", "$7"}},
      {1.1f, 30, 200, 150, 4, 3, {"LVL 4", "$200"}, {"LVL 3", "$150"}},
      {0.8f, 50, 0, 0, 5, 5, {"MAX", ""}, {"MAX", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << " capacity " << c.capacity);
    BallCannon s([&](Store& st) {
      st.setFloat("machineSpeed", c.speed);
      st.setInt("machineCapacity", c.capacity);
      st.setInt("speedCost", c.speedCost);
      st.setInt("capacityCost", c.capacityCost);
    });
    EXPECT_EQ(s.machine->speedLevel, c.speedLevel);
    EXPECT_EQ(s.machine->capacityLevel, c.capacityLevel);
    EXPECT_EQ(s.text("speed pad", "level text").text, c.speedRow[0]);
    EXPECT_EQ(s.text("speed pad", "cost text").text, c.speedRow[1]);
    EXPECT_EQ(s.text("capacity pad", "level text").text, c.capacityRow[0]);
    EXPECT_EQ(s.text("capacity pad", "cost text").text, c.capacityRow[1]);
    EXPECT_EQ(s.t.errors(), 0);
  }
}

TEST(IdleballPads, PayUnitByUnitPauseTwoSecondsAfterEachPurchaseAndTakeNothingAtTheTop) {
  // The first step costs 50, which leaves 70 against the next price of 100. Paying can therefore
  // start again without completing a second purchase.
  BallCannon s([](Store& st) { st.setInt("money", 120); });
  s.moveTo("speed pad");
  ASSERT_TRUE(s.t.stepUntil([&] { return s.machine->speedLevel == 2; }, 5));
  EXPECT_EQ(s.machine->spawnSpeed, 1.7f);
  EXPECT_EQ(s.machine->speedCost, 100);
  EXPECT_EQ(s.worker->money, 70);
  s.t.seconds(1.9f);
  EXPECT_EQ(s.worker->money, 70) << "paused after the purchase";
  s.t.seconds(0.5f);
  EXPECT_LT(s.worker->money, 70) << "then on with the next price while the worker stays";
  s.moveToOpenFloor();
  int money = s.worker->money;
  // Each unit the worker loses comes off the price: with 60 left of the 70, the price would be 90.
  EXPECT_EQ(s.machine->speedCost, 100 - (70 - money));
  s.t.seconds(1);
  EXPECT_EQ(s.worker->money, money) << "off the pad it stops";
  EXPECT_EQ(s.t.store().getInt("speedCost"), s.machine->speedCost) << "stored within a second";
  EXPECT_EQ(s.t.store().getFloat("machineSpeed"), 1.7f);

  // The capacity pad shares the machine, and its top step takes no money.
  s.machine->capacity = 50;
  // The level is set along with the capacity, because the two were matched when the scene loaded
  // and a capacity of 50 belongs to level 5.
  s.machine->capacityLevel = 5;
  s.moveTo("capacity pad");
  s.t.seconds(1);
  EXPECT_EQ(s.worker->money, money);
  EXPECT_EQ(s.text("capacity pad", "level text").text, "MAX");
  EXPECT_EQ(s.text("capacity pad", "cost text").text, "");
  EXPECT_EQ(s.t.errors(), 0);
}

TEST(IdleballPads, TheFourthSpeedLevelBuysTheTop) {
  BallCannon s([](Store& st) {
    st.setInt("money", 250);
    st.setFloat("machineSpeed", 1.1f);
    st.setInt("speedCost", 200);
  });
  EXPECT_EQ(s.text("speed pad", "level text").text, "LVL 4");
  EXPECT_EQ(s.text("speed pad", "cost text").text, "$200");
  s.moveTo("speed pad");
  ASSERT_TRUE(s.t.stepUntil([&] { return s.machine->speedLevel == 5; }, 10));
  EXPECT_EQ(s.machine->spawnSpeed, 0.8f);
  // Three seconds outlast the two-second pause after a purchase, so a pad that was still selling
  // would have started on the remaining 50.
  s.t.seconds(3);
  EXPECT_EQ(s.worker->money, 50);
  EXPECT_EQ(s.text("speed pad", "level text").text, "MAX");
  EXPECT_EQ(s.t.errors(), 0);
}

TEST(IdleballCarry, TheWorkerAndTheCannonHoldTwentyEach) {
  BallCannon s([](Store& st) {
    st.setFloat("machineSpeed", 0.8f);
    st.setInt("machineCapacity", 50);
  });
  s.waitForWall();
  // Done only after the wall stands, because firing is timed from the last cube.
  s.cannon->cancelInvoke(&idleballCannon::fire);  // holds its fire, to fill up
  // 24 is a full load of 20 plus at least 4 that must stay behind in the glass.
  ASSERT_TRUE(s.t.stepUntil([&] { return s.machine->total >= 24; }, 30));
  s.moveToMachine();
  s.t.seconds(3);
  EXPECT_EQ(s.worker->ballCount, 20);
  EXPECT_EQ(s.worker->balls.size(), 20u);
  EXPECT_TRUE(s.worker->isInvoking(&idleballPlayer::getBallsFromMachine)) << "it keeps polling while there";
  int glass = s.machine->total;
  EXPECT_GE(glass, 4);

  // Fifteen balls leave room for five. At 0.125 s each they are handed over in about 0.6 s, so the
  // two seconds below would show a sixth.
  for (int i = 0; i < 15; ++i) s.cannon->getBall();
  s.moveToCannon();
  s.t.seconds(2);
  EXPECT_EQ(s.cannon->ballCount, 20);
  EXPECT_EQ(s.cannon->balls.size(), 20u);
  EXPECT_EQ(s.worker->ballCount, 15) << "five handed over, one every 0.125 s";
  EXPECT_FALSE(s.worker->isInvoking(&idleballPlayer::releaseBall)) << "a full cannon ends the chain";
  EXPECT_EQ(s.t.errors(), 0);
}

TEST(IdleballCannon, FiresTwoSecondsAfterTheLastCubeThenEveryThreeQuarters) {
  BallCannon s([](Store& st) { st.setInt("cubeCount", 12); });
  // Loaded while the wall is still being built, so the first shot waits for the wall and not for a
  // ball.
  for (int i = 0; i < 3; ++i) s.cannon->getBall();
  ASSERT_TRUE(s.t.stepUntil([&] { return s.cannon->cubeToSpawn == 0; }, 2));
  double lastCube = Time::time();
  EXPECT_EQ(s.cubes().size(), 12u);
  ASSERT_TRUE(s.t.stepUntil([&] { return !s.fired().empty(); }, 3));
  EXPECT_NEAR(Time::time() - lastCube, 2, 0.02);
  EXPECT_EQ(s.cannon->ballCount, 2);
  ASSERT_TRUE(s.t.stepUntil([&] { return s.cannon->ballCount == 1; }, 1));
  EXPECT_NEAR(Time::time() - lastCube, 2.75, 0.02);
  Rigidbody& body = *s.fired().front()->gameObject().get<Rigidbody>();
  // The expected speed is about 5.4 along the line of fire, with 0.5 allowed either way.
  EXPECT_NEAR(body.velocity().z, 325.0f / 60, 0.5f) << "a nominal frame, whatever the frame rate";
  EXPECT_EQ(s.t.errors(), 0);
}

TEST(IdleballGate, CopiesEachFiredBallByItsMultiplierAndNeverACopy) {
  // Copies added for each multiplier, indexed by it; entry 0 is not used. The count is not simply
  // one less than the multiplier: X3 adds two and makes three balls, while X4 adds four and makes
  // five.
  const int kCopies[] = {0, 0, 1, 2, 4, 5};
  for (int m = 1; m <= 5; ++m) {
    SCOPED_TRACE(testing::Message() << "X" << m);
    BallCannon s([&](Store& st) {
      st.setInt("multiplier", m);
      // No cubes stand in the way of the balls. The level counts as won after about a second, but
      // time runs on and the scene stays, so the cannon still fires.
      st.setInt("cubeCount", 0);
    });
    EXPECT_EQ(s.gate->multiplierText->text, "X" + str(m));
    EXPECT_EQ(s.object("gate pad").activeSelf(), m < 5);
    s.cannon->getBall();
    ASSERT_TRUE(s.t.stepUntil([&] { return !s.fired().empty(); }, 3));
    s.t.seconds(0.5f);
    std::vector<idleballBall*> balls = s.fired();
    ASSERT_EQ(static_cast<int>(balls.size()), 1 + kCopies[m]);
    int copies = 0;
    for (idleballBall* b : balls) copies += b->multiplied;
    EXPECT_EQ(copies, kCopies[m]);
    for (idleballBall* b : balls) EXPECT_GT(b->transform().position().z, s.gate->transform().position().z);

    // Sent through again, the fired ball is copied again and the copies are not.
    for (idleballBall* b : balls) {
      // Keeps x and puts the ball at the gate's height, 0.8 before its centre. At speed 4 it is
      // through well within the half second that follows.
      b->transform().setPosition(b->transform().position() * vec3(1, 0, 0) + vec3(0, 0.8f, -0.5f));
      b->gameObject().get<Rigidbody>()->setVelocity({0, 0, 4});
    }
    s.t.seconds(0.5f);
    // At X5 the first pass made six balls. The second adds five for the fired ball and none for
    // the copies, which makes eleven.
    EXPECT_EQ(static_cast<int>(s.fired().size()), 1 + 2 * kCopies[m]);
    EXPECT_EQ(s.t.errors(), 0);
  }
}

TEST(IdleballGate, ThePadPausesAfterAPurchaseStopsAtNoMoneyAndHidesAtX5) {
  BallCannon s([](Store& st) {
    st.setInt("money", 100);
    st.setInt("multiplier", 3);
    st.setInt("multiplierCost", 30);
  });
  EXPECT_EQ(s.gate->costText->text, "$30");
  s.moveTo("gate pad");
  ASSERT_TRUE(s.t.stepUntil([&] { return s.gate->multiplier == 4; }, 3));
  EXPECT_EQ(s.gate->cost, 300);
  EXPECT_EQ(s.worker->money, 70);
  s.t.seconds(3);
  EXPECT_EQ(s.worker->money, 70) << "the chain ended at the purchase";
  EXPECT_FALSE(s.gate->isInvoking(&idleballMultiplier::upgrade));
  // The purchase ended the chain, so the worker has to leave and enter again to start paying. The
  // 70 it still has brings the price from 300 to 230.
  s.moveToOpenFloor();
  s.moveTo("gate pad");
  ASSERT_TRUE(s.t.stepUntil([&] { return s.worker->money == 0; }, 5));
  EXPECT_EQ(s.gate->cost, 230);
  s.t.seconds(0.5f);
  EXPECT_FALSE(s.gate->isInvoking(&idleballMultiplier::upgrade)) << "no money, no chain";

  s.worker->money = 500;
  s.moveToOpenFloor();
  s.moveTo("gate pad");
  ASSERT_TRUE(s.t.stepUntil([&] { return s.gate->multiplier == 5; }, 10));
  EXPECT_FALSE(s.object("gate pad").activeSelf());
  // 500 less the 230 still owed.
  EXPECT_EQ(s.worker->money, 270);
  s.t.seconds(4.1f);
  EXPECT_EQ(s.t.store().getInt("multiplier"), 5);
  EXPECT_EQ(s.t.errors(), 0);
}

TEST(IdleballLevel, FiveCubesOrFewerWinAndTheNextWallGrowsWithTheLevel) {
  struct Case {
    int level;
    int cubesLeft;
    bool won;
    int nextWall;
    const char* cubeMaterial;
  };
  // The next wall has 25 cubes for each level plus 50, up to level 6, which gives 200; from level
  // 7 it is 250. Cube colours repeat every three levels. The row with 6 cubes is one too many to
  // win, so its next wall is not read.
  const Case cases[] = {
      {1, 5, true, 75, "orange cube"},  {2, 0, true, 100, "green cube"}, {3, 3, true, 125, "pink cube"},
      {4, 5, true, 150, "orange cube"}, {5, 6, false, 0, "green cube"},  {6, 1, true, 200, "pink cube"},
      {7, 5, true, 250, "orange cube"}, {9, 2, true, 250, "pink cube"},  {10, 4, true, 250, "orange cube"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.cubesLeft << " cubes");
    BallCannon s([&](Store& st) {
      st.setInt("level", c.level);
      st.setInt("cubeCount", c.cubesLeft);
    });
    // The win comes about one second after loading: 0.9 s is still before it, and 1.1 s is past
    // it.
    s.t.seconds(0.9f);
    EXPECT_FALSE(s.worker->winButton->activeSelf());
    if (c.cubesLeft > 0) {
      ASSERT_FALSE(s.cubes().empty());
      EXPECT_EQ(s.cubes().front()->gameObject().get<MeshRenderer>()->material()->name, c.cubeMaterial);
    }
    s.t.seconds(0.2f);
    EXPECT_EQ(s.worker->winButton->activeSelf(), c.won);
    EXPECT_EQ(s.cannon->done, c.won);
    if (!c.won) {
      EXPECT_EQ(s.t.store().getInt("level"), c.level);
      continue;
    }
    EXPECT_EQ(s.t.store().getInt("cubeCount"), c.nextWall);
    EXPECT_EQ(s.t.store().getInt("level"), c.level + 1);
    // The cannon's save stores the cubes still standing. If it went on after the win, it would
    // overwrite the size of the next wall, for example 75 with the 5 left.
    EXPECT_FALSE(s.cannon->isInvoking(&idleballCannon::save));
    // Together with the next wait this places the scene request between about 3.4 and 3.7 s after
    // the win.
    s.t.seconds(3.3f);
    EXPECT_EQ(s.t.requestedScene(), "");
    s.t.seconds(0.3f);
    EXPECT_EQ(s.t.requestedScene(), "idleball");
    EXPECT_EQ(Time::timeScale(), 1) << "the win leaves time running";
    EXPECT_EQ(s.t.errors(), 0);
  }
}

TEST(IdleballLevel, AReloadMidLevelRebuildsOnlyTheCubesLeft) {
  BallCannon s([](Store& st) { st.setInt("cubeCount", 20); });
  s.waitForWall();
  std::vector<idleballCube*> cubes = s.cubes();
  ASSERT_EQ(cubes.size(), 20u);
  // Setting hp to zero stands in for a hit. The cube acts on it in the next step, takes itself off
  // the cannon's count and pays.
  for (int i = 0; i < 4; ++i) cubes[static_cast<size_t>(i)]->hp = 0;
  s.t.step();
  EXPECT_EQ(s.cannon->cubeCount, 16);
  EXPECT_EQ(s.worker->money, 8) << "two for each cube";
  s.t.seconds(1.1f);
  EXPECT_EQ(s.t.store().getInt("cubeCount"), 16);

  // The store is kept, so the wall is built from the saved 16. The cube pointers gathered above
  // belong to the old scene and are not used again.
  s.load();
  s.waitForWall();
  EXPECT_EQ(s.cubes().size(), 16u);
  EXPECT_EQ(s.worker->money, 8);
  EXPECT_EQ(s.t.errors(), 0);
}

TEST(IdleballWall, TheBiggestWallStaysInItsCase) {
  BallCannon s([](Store& st) { st.setInt("cubeCount", 250); });
  s.waitForWall();
  // Gives the pile time to settle and press on the walls before the cubes are measured.
  s.t.seconds(3);
  GameObject& front = s.object("case front");
  GameObject& back = s.object("case back");
  GameObject& left = s.object("case left");
  GameObject& right = s.object("case right");
  GameObject& lid = s.object("case lid");
  for (idleballCube* c : s.cubes()) {
    vec3 at = c->transform().position();
    // The limits are the middles of the thick walls, 0.4 beyond their inner faces. The front's
    // inner face is at z = 2.6, so no cube's centre may get past 2.2.
    EXPECT_GT(at.z, front.transform().position().z);
    EXPECT_LT(at.z, back.transform().position().z);
    EXPECT_GT(at.x, left.transform().position().x);
    EXPECT_LT(at.x, right.transform().position().x);
    EXPECT_LT(at.y, lid.transform().position().y);
    EXPECT_GT(at.y, 0);
  }
  EXPECT_EQ(s.cubes().size(), 250u);
}

TEST(IdleballKeys, HFiresOnceAndSpaceShowsABallThatIsNotCarried) {
  BallCannon s([](Store& st) { st.setInt("cubeCount", 10); });
  s.waitForWall();
  s.cannon->getBall();
  s.cannon->getBall();
  // The timed fire is still about two seconds off, so the missing ball can only be the key's.
  s.t.tapKey("h");
  s.t.step();
  EXPECT_EQ(s.cannon->ballCount, 1);
  EXPECT_EQ(s.fired().size(), 1u);
  // The shown ball becomes a child of the worker but enters neither the count nor the list, so
  // only the number of children gives it away.
  size_t children = s.worker->transform().childCount();
  s.t.tapKey("space");
  s.t.step();
  EXPECT_EQ(s.worker->transform().childCount(), children + 1);
  EXPECT_EQ(s.worker->ballCount, 0);
  EXPECT_TRUE(s.worker->balls.empty());
  EXPECT_EQ(s.t.errors(), 0);
}

TEST(IdleballPlay, CarryBallsToTheCannonUntilTheWallIsBroken) {
  BallCannon s([](Store& st) {
    st.setInt("cubeCount", 12);
    st.setFloat("machineSpeed", 0.8f);
  });
  auto at = [&](const std::string& name) {
    GameObject& o = s.object(name);
    return o.transform().position() + o.get<BoxCollider>()->center;
  };
  // Plays as a player would, walking between the zones, with at most six trips to bring 12 cubes
  // down to 5.
  for (int trip = 0; trip < 6 && !s.cannon->done; ++trip) {
    SCOPED_TRACE(trip);
    ASSERT_TRUE(idle::walkTo(s.t, s.worker->transform(), at("ball machine")));
    ASSERT_TRUE(s.t.stepUntil([&] { return s.worker->ballCount >= 8; }, 15));
    ASSERT_TRUE(idle::walkTo(s.t, s.worker->transform(), at("cannon")));
    ASSERT_TRUE(s.t.stepUntil([&] { return s.worker->ballCount == 0; }, 5));
    // The result is left unchecked, since running out of balls and winning both end the wait. The
    // two seconds after it let the last balls reach the wall.
    s.t.stepUntil([&] { return s.cannon->ballCount == 0 || s.cannon->done; }, 15);
    s.t.seconds(2);
  }
  ASSERT_TRUE(s.cannon->done) << s.cannon->cubeCount << " cubes left";
  EXPECT_TRUE(s.worker->winButton->activeSelf());
  // The win needs at least 7 of the 12 cubes broken, at 2 money each. One hit may break more
  // before the win is noticed, so 14 is the least.
  EXPECT_GE(s.worker->money, 14);
  EXPECT_EQ(s.t.store().getInt("level"), 2);
  EXPECT_EQ(s.t.store().getInt("cubeCount"), 75);
  EXPECT_EQ(s.object("money text").get<Text>()->text, str(s.worker->money));
  ASSERT_TRUE(s.t.stepUntil([&] { return s.t.requestedScene() == "idleball"; }, 4));
  EXPECT_EQ(s.t.errors(), 0);
}

}  // namespace
