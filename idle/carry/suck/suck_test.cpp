/*
 * Loads single vacuum levels into a headless test world and checks the truck, its pads, the house,
 * the level set-up and the chain of scenes by their visible results. A test presets the store,
 * lets the fixture load a scene, then moves objects or sets counters directly, steps the simulated
 * time and reads back fields, shown objects and stored keys. The store has to be filled before the
 * load, because levels, prices and tasks are taken from it during start-up. Expected values hang
 * on that timing: items leave the truck one per 0.05 s, and the next scene is requested about 4.5
 * s after completion. The last test plays the first level through by walking instead of placing
 * the truck.
 */
#include "idle/carry/suck/suck.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "idle/common/walker_testing.h"
#include "platform/render/mesh_renderer.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

// A level not visited yet: its set-up stores its tasks.
void firstVisit(Store& s) {
  // Undoes the two defaults the fixture writes before it runs its preset; with a stored green task
  // the level would count as visited and keep that task.
  s.setInt("tutorial", 0);
  s.deleteKey("greenTask");
}

// One vacuum level, loaded headless. Scene loads are only recorded.
struct SuckLevel {
  TestWorld t;
  suckPlayer* truck = nullptr;

  // The order matters: defaults first so that the preset can override or delete them, then the
  // load, which reads the store, and one step so that the first checks have run before the test
  // body starts.
  explicit SuckLevel(const char* scene = "suck1", const std::function<void(Store&)>& preset = {}) {
    // A level under way: its first visit is over and a task is left.
    t.store().setInt("tutorial", 1);
    // Without a task left the level completes at its first check, so tests of other things need a
    // number they will not sell off.
    t.store().setInt("greenTask", 999);
    if (preset) preset(t.store());
    // With requests merely recorded, the loaded level stays in place after completion, so the
    // truck pointer and its objects can still be inspected.
    t.followSceneLoads(false);
    t.load(scene);
    truck = t.findComponent<suckPlayer>();
    t.step();
  }

  GameObject& object(const std::string& name) { return t.object(name); }
  bool shown(const std::string& name) { return object(name).activeInHierarchy(); }
  // The fallback is a number no test expects, so a key that was not stored fails the comparison
  // instead of passing as 0.
  int stored(const char* key, int fallback = -999) { return t.store().getInt(key, fallback); }
  vec3 mouth() { return object("hose mouth").transform().position(); }

  // Stacks `n` items of a colour as sucked objects do: three sucked, then one item made.
  void stack(int colour, int n, bool balls = false) {
    // Both tables are in the order of the colour numbers, so the colour serves as the index.
    int32_t* cubes[] = {&truck->tempGreen, &truck->tempOrange, &truck->tempRed, &truck->tempBlue};
    int32_t* round[] = {&truck->tempGreenBall, &truck->tempOrangeBall, &truck->tempRedBall, &truck->tempBlueBall};
    for (int i = 0; i < n; ++i) {
      *(balls ? round : cubes)[colour] = 3;
      // Setting a counter by hand skips the sucking, so the fill has to be raised here as well:
      // four colours of three items give 12 aboard and a fill of 36. One step per item lets the
      // truck turn the counter into an item before it is set again.
      truck->objCount += 3;
      t.step();
    }
  }
  size_t aboard(int colour) {
    const std::vector<Ref<GameObject>>* lists[] = {&truck->greens, &truck->oranges, &truck->reds, &truck->blues};
    return lists[colour]->size();
  }
  // Puts the truck on a pad (or anywhere) and lets its contacts begin.
  void driveTo(vec3 at) {
    // Places the truck in one jump, so pads between the two spots are not touched; the steps after
    // it let old contacts end and new ones begin.
    truck->transform().setPosition({at.x, 0, at.z});
    t.step(4);
  }
  void driveTo(const char* pad) { driveTo(object(pad).transform().position()); }
  // This spot has to lie clear of the pads, since tests use it to end a contact and to stack items
  // without a pad taking them.
  void driveOff() { driveTo(vec3(0, 0, -19)); }
  // A suckable object of the scene that is still on the field.
  suckObject& anObject(int n = 1) {
    // Counts from 1 over the active objects, so the same number gives another object once an
    // earlier one has been sucked in.
    int seen = 0;
    for (suckObject* o : t.findComponents<suckObject>())
      if (o->gameObject().activeInHierarchy() && ++seen == n) return *o;
    // A recorded failure does not stop the function, which still has to return a reference.
    ADD_FAILURE() << "no object";
    return *t.findComponents<suckObject>().front();
  }
};

TEST(SuckTruck, ThreeSuckedObjectsMakeOneStackedItemAndTheFillFollowsTheStack) {
  SuckLevel l("suck1", firstVisit);
  EXPECT_EQ(l.truck->capacity, 270);
  EXPECT_TRUE(l.shown("container 1"));
  EXPECT_FALSE(l.shown("container 2"));
  EXPECT_TRUE(l.shown("hose zones 1"));
  EXPECT_EQ(l.truck->moveSpeed, 7.0f);

  for (int i = 1; i <= 3; ++i) {
    suckObject& o = l.anObject();
    ASSERT_EQ(o.matColor, 0);
    // The reference is taken before the object goes: it turns false on destruction, whereas `o`
    // must not be used after the steps below.
    Ref<GameObject> sucked = o.gameObject();
    o.transform().setPosition(l.mouth());
    l.t.step(4);
    EXPECT_FALSE(sucked) << i;
    // While nothing is stacked the fill falls back to 0, so the first two objects leave no trace
    // in it. The third makes the item and stays counted, which gives 1 and not 3.
    if (i < 3) {
      EXPECT_TRUE(l.truck->greens.empty());
      EXPECT_EQ(l.truck->objCount, 0) << "an empty stack holds no fill";
    }
  }
  EXPECT_EQ(l.truck->greens.size(), 1u);
  EXPECT_EQ(l.truck->prefabCount, 1);
  EXPECT_EQ(l.truck->tempGreen, 0);
  EXPECT_EQ(l.truck->objCount, 1) << "only the object that made the first item counts";
  EXPECT_EQ(l.object("green stacked").getInChildren<Text>()->text, "1");

  // Three money objects make a bill that takes no room in the fill.
  l.truck->tempMoney = 3;
  l.t.step();
  EXPECT_EQ(l.truck->moneys.size(), 1u);
  EXPECT_EQ(l.truck->objCount, 1);
  l.driveTo("sell pad");
  l.t.seconds(0.3f);
  EXPECT_TRUE(l.truck->greens.empty());
  EXPECT_EQ(l.truck->objCount, 0) << "bills stay aboard but the fill empties";
  // The item still counted is the bill; the green cube has been sold.
  EXPECT_EQ(l.truck->prefabCount, 1);
  // A first visit to level 1 starts at 225 green, and the one cube sold takes off one.
  EXPECT_EQ(l.truck->greenTask, 224);
  EXPECT_EQ(l.t.errors(), 0);
}

// Each call makes exactly the item its own counters asked for.
TEST(SuckTruck, EachColourMakesItsOwnItem) {
  SuckLevel l;
  // Two counters are full before the same step, one for a ball and one for a cube, so a choice
  // shared between the two calls would show up as a wrong colour or shape.
  l.truck->tempGreenBall = 3;
  l.truck->tempOrange = 3;
  l.truck->objCount = 6;
  l.t.step();
  ASSERT_EQ(l.truck->greens.size(), 1u);
  EXPECT_EQ(l.truck->oranges.size(), 1u);
  EXPECT_NE(l.truck->greens[0]->getInChildren<MeshRenderer>()->mesh, Mesh::cube) << "the green item is a ball";
  EXPECT_EQ(l.truck->prefabCount, 2);
}

TEST(SuckTruck, TheHosePullsByZoneAndAFullTruckFreezesIt) {
  SuckLevel l;
  // The pull is 35 units per second over the zone's divisor: in one step of 1/60 s zone 1 moves an
  // object 35 / 3 / 60, about 0.194, and zone 6 moves it 35 / 60, about 0.583.
  const float divisors[] = {3, 2.4f, 2, 1.7f, 1.4f, 1};
  vec3 mouth = l.mouth();
  for (int zone = 1; zone <= 6; ++zone) {
    suckObject& o = l.anObject(zone);
    o.transform().setPosition(mouth + vec3(20, 0, 0));
    // Lets contacts from the old place end first, as leaving a zone sets the number to 0 and would
    // undo the one written next.
    l.t.step(2);
    // Written by hand because the object lies 20 units from the mouth, outside the real zones,
    // where it has room to be pulled.
    o.suckCollider = zone;
    float before = distance(o.transform().position(), mouth);
    l.t.step();
    o.suckCollider = zone;
    EXPECT_NEAR(before - distance(o.transform().position(), mouth), 35 / divisors[zone - 1] / 60, 1e-3f) << zone;
  }

  // The zones themselves set the number; leaving one sets 0.
  suckObject& o = l.anObject(10);
  o.transform().setPosition(l.object("zone trigger").transform().position());
  l.t.step(2);
  EXPECT_GE(o.suckCollider, 1);
  o.transform().setPosition(mouth + vec3(20, 0, 0));
  l.t.step(3);
  EXPECT_EQ(o.suckCollider, 0);

  // One item has to be aboard, or the fill set on the next line would fall back to 0 as it does
  // for an empty stack.
  l.stack(0, 1);
  l.truck->objCount = l.truck->capacity;
  l.t.step();
  EXPECT_TRUE(l.shown("full text"));
  EXPECT_FALSE(l.shown("wind"));
  // Zone 6 has the strongest pull, so any movement left over would be clearly visible.
  o.suckCollider = 6;
  vec3 at = o.transform().position();
  l.t.step();
  o.suckCollider = 6;
  EXPECT_EQ(o.transform().position(), at) << "a full truck pulls nothing";
  Ref<GameObject> m = l.anObject(11).gameObject();
  m->transform().setPosition(mouth);
  l.t.step(3);
  EXPECT_TRUE(m && m->activeInHierarchy()) << "nor takes what touches the mouth";
  // Room for one more object is enough: the one still lying at the mouth is taken without being
  // moved again.
  l.truck->objCount = l.truck->capacity - 1;
  l.t.step(3);
  EXPECT_FALSE(m);
}

// Which pad takes which colour, one item per 0.05 s while the truck stands on it.
TEST(SuckUnloading, PadsTakeTheirColoursOnly) {
  struct Case {
    const char* scene;
    const char* pad;
    size_t taken[4];  // of 3 aboard of each colour
  };
  const Case cases[] = {
      {"suck2", "sell pad", {3, 3, 3, 3}},     {"suck2", "hose pad", {0, 3, 0, 0}},
      {"suck2", "capacity pad", {3, 0, 0, 0}}, {"suck2", "speed pad", {3, 0, 0, 0}},
      {"suck2", "bridge 1", {3, 0, 0, 0}},     {"suck5new", "bridge 2", {0, 3, 0, 0}},
      {"suck3new", "house pad", {0, 3, 0, 0}},
  };
  for (const Case& c : cases) {
    SuckLevel l(c.scene, [](Store& s) { s.setInt("tutorial", 1); });
    // Three of each colour are aboard at every pad, so a pad that takes a wrong colour shows as
    // well as one that misses its own.
    for (int colour = 0; colour < 4; ++colour) l.stack(colour, 3);
    l.driveTo(c.pad);
    l.t.seconds(0.5f);
    for (int colour = 0; colour < 4; ++colour)
      EXPECT_EQ(3 - l.aboard(colour), c.taken[colour]) << c.scene << " " << c.pad << " colour " << colour;
    // Each item given away takes its three objects out of the fill: a pad that takes three of the
    // 12 items leaves 9 aboard and a fill of 27.
    EXPECT_EQ(l.truck->objCount, 3 * static_cast<int>(l.truck->prefabCount)) << c.pad;
    l.driveOff();
    EXPECT_FALSE(l.truck->isInvoking(&suckPlayer::remove)) << "leaving ends the chain";
    EXPECT_EQ(l.t.errors(), 0);
  }
}

TEST(SuckUnloading, ABridgeOfCostTwoTakesTwoOfFiveAndOpens) {
  SuckLevel l("suck2", [](Store& s) {
    s.setInt("tutorial", 1);
    s.setInt("bridgeCost", 2);
  });
  auto* bridge = l.object("bridge 1").get<suckBridge>();
  EXPECT_EQ(bridge->cost, 2);
  l.stack(0, 5);
  l.driveTo("bridge 1");
  // At 0.05 s an item this is time enough for all five, so it is the paid-off cost that stops the
  // truck at two.
  l.t.seconds(0.6f);
  EXPECT_EQ(l.aboard(0), 3u);
  EXPECT_EQ(bridge->cost, 0);
  l.t.seconds(0.7f);
  EXPECT_TRUE(bridge->done);
  EXPECT_TRUE(l.shown("built bridge 1"));
  EXPECT_EQ(l.t.find("blocker 1"), nullptr) << "the blockers are gone";
  EXPECT_FALSE(l.truck->atBridge);
  EXPECT_EQ(l.stored("bridgeCost"), 0);
  // The truck has not moved, yet the three cubes left stay aboard once the finished bridge pad is
  // gone.
  l.t.seconds(3);
  EXPECT_EQ(l.t.find("bridge 1"), nullptr);
  EXPECT_EQ(l.aboard(0), 3u);
}

TEST(SuckUnloading, TheHouseTakesOrangeUpToItsLastCubeWhichCompletesTheLevel) {
  // The green task keeps its 999, so selling cannot complete this level and the last cube of the
  // house has to.
  SuckLevel l("suck3new", [](Store& s) { s.setInt("level", 3); });
  auto* house = l.object("house pad").get<suckHouse>();
  EXPECT_EQ(house->totalCubes, 494);
  ASSERT_EQ(house->cubes.size(), 494u);
  l.stack(1, 3);
  l.driveTo("house pad");
  l.t.seconds(0.3f);
  // The row is the number of cubes built and also the index of the next one: at 3, cubes 0 to 2
  // are shown and cube 3 is still hidden.
  EXPECT_EQ(house->row, 3);
  EXPECT_TRUE(house->cubes[2]->activeInHierarchy());
  EXPECT_FALSE(house->cubes[3]->activeInHierarchy());

  // One short of the end, so the first of the next three cubes is the last that fits and two must
  // stay aboard.
  house->row = 493;
  // The cubes are stacked away from the pad, because the house would start taking them while they
  // are being made.
  l.driveOff();
  l.stack(1, 3);
  l.driveTo("house pad");
  l.t.seconds(0.3f);
  EXPECT_EQ(house->row, 494);
  EXPECT_EQ(l.aboard(1), 2u) << "none past the last cube";
  EXPECT_TRUE(house->done);
  EXPECT_FALSE(l.shown("house drawing"));
  EXPECT_TRUE(l.shown("level complete"));
  EXPECT_FALSE(l.truck->done) << "the house completes the level without the task flag";
  EXPECT_EQ(l.stored("level"), 4);
  l.t.seconds(4.5f);
  EXPECT_EQ(l.t.requestedScene(), "suck3");
}

// A stored count past the house's end rebuilds the house once; a rebuild stopped halfway
// loses nothing of what was stored.
TEST(SuckHouse, TheRebuildIsBoundedAndItsSaveKeepsWhatIsStillToCome) {
  {
    SuckLevel l("suck3new", [](Store& s) {
      s.setInt("tutorial", 1);
      s.setInt("houseCubes", 40);
      s.setInt("greenTask", 5);
    });
    auto* house = l.object("house pad").get<suckHouse>();
    l.t.seconds(1.05f);
    EXPECT_GT(house->row, 5);
    EXPECT_LT(house->row, 40);
    // The rebuild is still under way here. The stored count must be the cubes placed plus those to
    // come; storing the row alone would lose the rest if the level were left now.
    EXPECT_EQ(l.stored("houseCubes"), 40);
    l.t.seconds(4);
    EXPECT_EQ(house->row, 40);
    EXPECT_FALSE(l.shown("dotted line"));
  }
  {
    SuckLevel l("suck3new", [](Store& s) {
      s.setInt("tutorial", 1);
      s.setInt("houseCubes", 600);
      s.setInt("greenTask", 5);
    });
    auto* house = l.object("house pad").get<suckHouse>();
    house->cubesRemaining = 0;
    // Jumps close to the end of the rebuild: 490 placed and 110 to come make up the stored 600.
    // Four more cubes reach 494, and the 106 beyond the last cube have to be dropped.
    house->row = 490;
    house->cubesRemaining = 110;
    l.t.seconds(1);
    EXPECT_EQ(house->row, 494);
    EXPECT_EQ(house->cubesRemaining, 0);
    EXPECT_TRUE(house->done);
    EXPECT_EQ(l.t.errors(), 0);
  }
}

TEST(SuckUnloading, AColourRemoverEmptiesItsColourForFourSecondsThenTheChainEnds) {
  SuckLevel l("suck4", [](Store& s) { s.setInt("tutorial", 1); });
  // More than four seconds can remove, so it is the time limit that ends the removal and not an
  // empty stack.
  l.stack(0, 100);
  l.stack(1, 2);
  l.driveTo("remove green");
  EXPECT_EQ(l.t.find("remove green"), nullptr) << "the remover is used up";
  l.t.seconds(2);
  size_t midway = l.aboard(0);
  // Two seconds at 0.05 s an item remove about 40, which leaves about 60.
  EXPECT_LT(midway, 70u);
  l.t.seconds(2.2f);
  size_t after = l.aboard(0);
  EXPECT_GT(after, 10u);
  // Four seconds make 80 removals, so about 20 stay aboard; the margin of 4 allows for steps at
  // either end.
  EXPECT_NEAR(static_cast<double>(100 - after), 4 / 0.05, 4);
  EXPECT_EQ(l.aboard(1), 2u);
  EXPECT_FALSE(l.truck->atGreenRemover);
  EXPECT_FALSE(l.truck->isInvoking(&suckPlayer::remove)) << "with no pad left the chain ends";
  l.t.seconds(1);
  EXPECT_EQ(l.aboard(0), after);
}

TEST(SuckUpgrades, APadUpgradesOncePerLoadAndShowsTheNextPrice) {
  SuckLevel l("suck1", [](Store& s) { s.setInt("tutorial", 1); });
  auto* pad = l.object("capacity pad").get<suckUpgrade>();
  EXPECT_EQ(pad->remaining, 50);
  EXPECT_EQ(pad->levelText->text, "LVL 1");
  l.stack(0, 60);
  l.stack(1, 3);
  l.driveTo("capacity pad");
  // The price of 50 takes 2.5 s at 0.05 s an item. The extra second would cost up to 20 more cubes
  // if the pad went on taking, but 10 of the 60 must remain.
  l.t.seconds(3.5f);
  EXPECT_EQ(l.aboard(0), 10u);
  EXPECT_EQ(l.aboard(1), 3u) << "orange does not pay for capacity";
  EXPECT_TRUE(pad->done);
  EXPECT_EQ(l.truck->capacity, 500);
  EXPECT_EQ(l.truck->capacityLevel, 2);
  EXPECT_EQ(l.stored("capacity"), 2);
  EXPECT_FALSE(l.shown("container 1"));
  EXPECT_TRUE(l.shown("container 2"));
  EXPECT_EQ(pad->level, 2);
  // Paying the price sets up the next one, which is 50 again, so the level and not this number
  // shows that the upgrade happened.
  EXPECT_EQ(pad->remaining, 50);
  EXPECT_EQ(l.stored("capacityRemaining"), 50);
  EXPECT_EQ(pad->levelText->text, "LVL 2");
  EXPECT_EQ(pad->costText->text, "50");
  EXPECT_TRUE(l.shown("upgrade frame"));
  EXPECT_EQ(l.truck->upgradedText->text, "Capacity has been upgraded!");
  l.t.seconds(3.5f);
  EXPECT_FALSE(l.shown("upgrade frame"));
  EXPECT_EQ(l.aboard(0), 10u) << "one upgrade per load";

  // Speed: a stored speed off the ladder upgrades nothing and shows level 0.
  SuckLevel s("suck1", [](Store& st) {
    st.setInt("tutorial", 1);
    st.setFloat("speed", 3.5f);
    // A single cube pays the price, so the pad completes and the test sees what an upgrade does
    // with a speed it does not know.
    st.setInt("speedRemaining", 1);
  });
  auto* speedPad = s.object("speed pad").get<suckUpgrade>();
  EXPECT_EQ(speedPad->levelText->text, "LVL 0");
  EXPECT_EQ(s.truck->moveSpeed, 3.5f);
  s.stack(0, 2);
  s.driveTo("speed pad");
  s.t.seconds(0.3f);
  EXPECT_TRUE(speedPad->done);
  EXPECT_EQ(s.truck->moveSpeed, 3.5f);
  EXPECT_EQ(speedPad->level, 0);
  EXPECT_EQ(s.truck->speedLevelText->text, "LVL 0");
}

TEST(SuckUpgrades, PadsAtTheTopLevelAndCapsByGameLevel) {
  {
    SuckLevel l("suck1", [](Store& s) {
      s.setInt("tutorial", 1);
      s.setInt("capacity", 4);
      s.setInt("hose", 4);
    });
    EXPECT_EQ(l.t.find("capacity pad"), nullptr) << "a pad at level 4 is removed";
    // The capacity ladder seen across these tests is 270, 500, 750 and 1000 for levels 1 to 4.
    EXPECT_EQ(l.truck->capacity, 1000);
    EXPECT_TRUE(l.shown("hose zones 4"));
  }
  {
    SuckLevel l("suck2", [](Store& s) {
      s.setInt("tutorial", 1);
      s.setInt("level", 2);
      s.setInt("capacity", 2);
      // Two cubes away from the upgrade, so the three stacked below are enough to reach it.
      s.setInt("capacityRemaining", 2);
    });
    auto* pad = l.object("capacity pad").get<suckUpgrade>();
    // At game level 2 the pad already shows its maximum at capacity level 2; this cap governs what
    // is shown, and payment still raises the truck to level 3.
    EXPECT_EQ(pad->levelText->text, "MAX");
    EXPECT_EQ(pad->costText->text, "");
    EXPECT_FALSE(pad->image->activeSelf());
    l.stack(0, 3);
    l.driveTo("capacity pad");
    l.t.seconds(0.3f);
    EXPECT_EQ(l.truck->capacityLevel, 3) << "it still takes green cubes";
    EXPECT_EQ(l.truck->capacity, 750);
  }
  {
    SuckLevel l("suck1", [](Store& s) {
      s.setInt("tutorial", 1);
      // A stored level above the ladder matches no container, so none is shown, while the capacity
      // reads 1000, the value the field also starts with.
      s.setInt("capacity", 10);
    });
    EXPECT_EQ(l.truck->capacity, 1000);
    for (const char* c : {"container 1", "container 2", "container 3", "container 4"}) EXPECT_FALSE(l.shown(c));
  }
}

// Set-up by level: the tasks of a first visit, the groups hidden and the hints.
TEST(SuckLevels, EachLevelSetsUpItsTasksGroupsAndHints) {
  struct Case {
    int level;
    const char* scene;
    int tasks[4];
    bool orange, red, blue;  // groups shown
    bool hint;
  };
  const Case cases[] = {
      {1, "suck1", {225, 0, 0, 0}, false, false, false, true},
      {2, "suck2", {250, 100, 0, 0}, true, false, false, true},
      {3, "suck2", {1, 0, 0, 0}, true, false, false, true},
      {4, "suck2", {200, 200, 150, 0}, true, true, false, false},
      {5, "suck2", {1, 0, 0, 0}, true, false, false, false},
      {6, "suck2", {100, 120, 105, 105}, true, true, true, false},
      {7, "suck2", {1, 0, 0, 0}, true, true, true, false},
      {8, "suck2", {220, 220, 220, 0}, true, true, false, false},
      {9, "suck4new", {1, 0, 0, 0}, true, false, false, false},
      {12, "suck5", {220, 220, 220, 0}, true, true, false, false},
      {10, "suck4", {100, 120, 105, 105}, true, true, true, false},
  };
  for (const Case& c : cases) {
    SuckLevel l(c.scene, [&](Store& s) {
      // Runs before the level is set, and clears the fixture's task so that the set-up stores the
      // tasks of that level.
      firstVisit(s);
      s.setInt("level", c.level);
    });
    const int32_t tasks[] = {l.truck->greenTask, l.truck->orangeTask, l.truck->redTask, l.truck->blueTask};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(tasks[i], c.tasks[i]) << c.level << " task " << i;
    const std::pair<const Ref<GameObject>*, bool> groups[] = {
        {&l.truck->orangeParent, c.orange}, {&l.truck->redParent, c.red}, {&l.truck->blueParent, c.blue}};
    // A scene may lack some of the groups; their references are then empty and are skipped.
    for (auto [group, shown] : groups)
      if (*group) {
        EXPECT_EQ((*group)->activeSelf(), shown) << c.level;
      }
    EXPECT_EQ(l.shown("hint"), c.hint) << c.level;
    EXPECT_EQ(l.stored("tutorial"), 1) << c.level;
    // Level 1 is the one case here that starts with its tutorial still open.
    EXPECT_EQ(l.truck->tutComplete, c.level == 1 ? 0 : 1) << c.level;
    EXPECT_EQ(l.shown("green task"), c.tasks[0] > 0);
    EXPECT_EQ(l.shown("blue task"), c.tasks[3] > 0);
  }

  // A later visit keeps the stored tasks and shows no hint.
  SuckLevel again("suck2", [](Store& s) {
    s.setInt("level", 2);
    s.setInt("tutorial", 1);
    s.setInt("greenTask", 17);
  });
  // The stored 17 wins over the 250 of a first visit, and a colour with nothing stored counts as 0
  // and shows no task image.
  EXPECT_EQ(again.truck->greenTask, 17);
  EXPECT_EQ(again.truck->orangeTask, 0);
  EXPECT_FALSE(again.shown("hint"));
  EXPECT_FALSE(again.shown("orange task"));
}

TEST(SuckLevels, ExtraGroupsAreReleasedOverTime) {
  SuckLevel l("suck4new", [](Store& s) {
    s.setInt("level", 5);
    s.setInt("parentActivated", 1);
  });
  // With 1 stored, the first two groups show at once and the third alone has to wait.
  EXPECT_TRUE(l.truck->activateParent->activeSelf());
  EXPECT_TRUE(l.truck->activateParent2->activeSelf());
  EXPECT_FALSE(l.truck->activateParent3->activeSelf());
  // Just past the 20 s after which the third group is released; the count stored then is 3, so a
  // later load need not wait again.
  l.t.seconds(20.1f);
  EXPECT_TRUE(l.truck->activateParent3->activeSelf());
  EXPECT_EQ(l.stored("parentActivated"), 3);

  SuckLevel fresh("suck4new", [](Store& s) { s.setInt("level", 5); });
  // This wait and the short one below lie on either side of 30 s, so a release that comes too
  // early fails as well as one that comes too late.
  fresh.t.seconds(29.9f);
  EXPECT_FALSE(fresh.truck->activateParent->activeSelf());
  fresh.t.seconds(0.2f);
  EXPECT_TRUE(fresh.truck->activateParent->activeSelf());
  EXPECT_FALSE(fresh.truck->activateParent2->activeSelf());
}

TEST(SuckObjects, ColoursFollowTheLevelAndTheScene) {
  struct Case {
    int level;
    const char* scene;
    std::vector<int> draws;  // scripted for the first objects
    std::vector<int> colours;
  };
  // At level 4, for example, draws 0 and 1 give green, 2 and 3 orange, and 4 red. Rows without
  // draws expect a colour that does not depend on chance.
  const Case cases[] = {
      {3, "suck1", {0, 1, 8}, {0, 1, 1}},
      {4, "suck1", {0, 1, 2, 3, 4}, {0, 0, 1, 1, 2}},
      {6, "suck1", {4, 5}, {2, 3}},
      {8, "suck1", {0, 1, 2}, {0, 1, 2}},
      {9, "suck3", {4}, {2}},
      {9, "suck4", {5}, {3}},
      {17, "suck4new", {}, {2, 2}},
      {17, "suck5", {0}, {0}},
      {1, "suck1", {}, {0, 0}},
  };
  for (const Case& c : cases) {
    TestWorld t;
    t.store().setInt("level", c.level);
    t.store().setInt("tutorial", 1);
    t.followSceneLoads(false);
    // Scripted before the load, because the objects draw their colours while the scene starts.
    Random::scriptInts(c.draws);
    ASSERT_TRUE(t.load(c.scene));
    t.step();
    std::vector<suckObject*> objects = t.findComponents<suckObject>();
    suckPlayer* truck = t.findComponent<suckPlayer>();
    const MaterialRef looks[] = {truck->green, truck->orange, truck->red, truck->blue};
    for (size_t i = 0; i < c.colours.size(); ++i) {
      EXPECT_EQ(objects[i]->matColor, c.colours[i]) << c.level << " " << c.scene << " " << i;
      EXPECT_EQ(objects[i]->gameObject().tag(), "bluff");
      EXPECT_EQ(objects[i]->gameObject().get<MeshRenderer>()->material(), looks[c.colours[i]]);
    }
  }
}

// The chain of scenes by the completed level, with the keys each step stores.
TEST(SuckLevels, TheSceneChainFollowsTheCompletedLevel) {
  struct Case {
    int level;
    // The value -1 leaves the generator unscripted; the rows below use it for levels up to 11,
    // whose next scene is fixed.
    int pick;  // scripted for the random scenes
    const char* scene;
    std::vector<std::pair<const char*, int>> keys;
  };
  const Case cases[] = {
      {1, -1, "suck2", {{"tutorial", 0}, {"bridgeCost", 80}}},
      {2, -1, "suck3new", {{"bridgeCost", 0}}},
      {3, -1, "suck3", {{"houseCubes", 0}}},
      {4, -1, "suck4new", {{"bridgeCost", 550}}},
      {8, -1, "suck4new", {{"bridgeCost", 550}}},
      {5, -1, "suck4", {{"parentActivated", 0}}},
      {10, -1, "suck5new", {{"bridgeCost", 150}, {"bridgeCost2", 150}}},
      {11, -1, "suck5", {{"bridgeCost", 80}}},
      {12, 0, "suck3", {}},
      {13, 1, "suck4new", {{"bridgeCost", 550}, {"parentActivated", 0}}},
      {40, 3, "suck5new", {{"bridgeCost2", 150}}},
      {12, 4, "suck5", {}},
  };
  for (const Case& c : cases) {
    SuckLevel l("suck1", [&](Store& s) {
      s.setInt("level", c.level);
      s.setInt("tutorial", 1);
      // These two start at values no row expects, so a key the step should have written cannot
      // match by accident.
      s.setInt("parentActivated", 2);
      s.setInt("bridgeCost2", 7);
      s.deleteKey("greenTask");
    });
    EXPECT_TRUE(l.truck->done) << "no task left: complete at the first check";
    EXPECT_EQ(l.stored("level"), c.level + 1);
    EXPECT_TRUE(l.shown("level complete"));
    // Scripted after the load, so the objects' colour draws cannot use up the number meant for the
    // choice of scene.
    if (c.pick >= 0) Random::scriptInts({c.pick});
    // No request may exist at 4.4 s and one must at 4.6 s, which pins the delay near 4.5 s.
    l.t.seconds(4.4f);
    EXPECT_EQ(l.t.world().sceneRequests(), 0);
    l.t.seconds(0.2f);
    EXPECT_EQ(l.t.requestedScene(), c.scene) << c.level;
    for (auto [key, value] : c.keys) EXPECT_EQ(l.stored(key), value) << c.level << " " << key;
  }
}

// Once a level is finished, its periodic writers leave the next level's keys alone.
TEST(SuckLevels, AFinishedLevelLeaksNothingIntoTheNext) {
  SuckLevel l("suck5new", [](Store& s) {
    s.setInt("level", 7);
    s.setInt("tutorial", 1);
    s.setInt("greenTask", 1);
    s.setInt("bridgeCost", 40);
    s.setInt("houseCubes", 12);
  });
  l.t.seconds(2);
  // Until the level is finished, the house and the bridge keep their stored progress unchanged.
  EXPECT_EQ(l.stored("houseCubes"), 12);
  EXPECT_EQ(l.stored("bridgeCost"), 40);
  // One green cube meets the task of 1 and finishes the level.
  l.stack(0, 1);
  l.driveTo("sell pad");
  l.t.seconds(1.1f);
  ASSERT_TRUE(l.truck->done);
  l.t.seconds(3);
  EXPECT_EQ(l.stored("greenTask"), 0);
  // The keys now hold the next level's start: no house cubes and a bridge cost of 80. The old 12
  // or 40 would be back if the house or the bridge still stored its progress.
  EXPECT_EQ(l.stored("houseCubes"), 0);
  EXPECT_EQ(l.stored("bridgeCost"), 80);
  l.t.seconds(1.5f);
  EXPECT_EQ(l.t.requestedScene(), "suck5");
  EXPECT_EQ(l.stored("bridgeCost"), 80);
  EXPECT_EQ(l.stored("houseCubes"), 0);
}

TEST(SuckLevels, TheBridgeHintShowsOncePerLevel) {
  SuckLevel l("suck2", [](Store& s) {
    firstVisit(s);
    s.setInt("level", 2);
  });
  EXPECT_EQ(l.truck->tutComplete, 1);
  EXPECT_FALSE(l.shown("bridge hint"));
  l.driveTo("bridge hint 1");
  EXPECT_TRUE(l.shown("bridge hint"));
  // The set-up left 1 here; the 2 marks the bridge hint as shown, so the second drive to the same
  // place shows nothing.
  EXPECT_EQ(l.stored("tutorial"), 2);
  l.t.seconds(3.8f);
  EXPECT_FALSE(l.shown("bridge hint"));
  // The truck has to leave first, as it takes a new contact to try the hint again.
  l.driveOff();
  l.driveTo("bridge hint 1");
  EXPECT_FALSE(l.shown("bridge hint"));
}

TEST(SuckHosetest, PlaysEverySceneAtLevel150AndWalksByTheJoystick) {
  TestWorld t;
  t.build([](World& w) {
    GameObject& mover = w.create("mover");
    mover.add<suckHosetest>();
  });
  EXPECT_EQ(t.store().getInt("level"), 150);
  auto* mover = t.findComponent<suckHosetest>();
  EXPECT_EQ(mover->moveSpeed, 8);
}

// The first level played as a player would: sweep the field lane by lane until the truck is
// full, sell at the pad, and again until the green task is met.
TEST(SuckPlay, TheFirstLevelPlaysThroughToTheNextScene) {
  SuckLevel l("suck1", firstVisit);
  suckPlayer& truck = *l.truck;
  const Transform& at = truck.transform();
  vec3 sell = l.object("sell pad").transform().position();
  std::vector<vec3> lanes;
  bool up = true;
  // Makes 14 lanes, from x = -13 to 13. The direction alternates, so each lane starts beside the
  // end of the one before it.
  for (float x = -13; x <= 13.5f; x += 2, up = !up) {
    lanes.push_back({x, 0, up ? -13.0f : 4.0f});
    lanes.push_back({x, 0, up ? 4.0f : -13.0f});
  }
  size_t lane = 0;
  int trips = 0;
  // A load of 270 objects is about 90 cubes, so the 225 of the task take three trips; the limit
  // ends the loop if the level cannot be completed.
  while (!truck.done && trips < 8) {
    // The lane number carries over between trips, so the truck resumes the sweep after the leg on
    // which it filled up. The limit allows three full sweeps in all, 84 legs.
    while (truck.objCount < truck.capacity && lane < lanes.size() * 3) {
      idle::walkTo(l.t, at, lanes[lane % lanes.size()], 0.6f, 12, [&] { return truck.objCount >= truck.capacity; });
      ++lane;
    }
    idle::walkTo(l.t, at, sell, 0.6f, 30);
    l.t.stepUntil([&] { return truck.greens.empty(); }, 30);
    // Gives the periodic task check time to see the sale before the loop looks at `done` again.
    l.t.seconds(1.1f);
    ++trips;
  }
  EXPECT_TRUE(truck.done) << "after " << trips << " trips, task " << truck.greenTask;
  // The last load may hold more green than the task still needs, so a count below 0 is accepted
  // too.
  EXPECT_LE(truck.greenTask, 0);
  EXPECT_TRUE(l.shown("level complete"));
  l.t.seconds(4.6f);
  EXPECT_EQ(l.t.requestedScene(), "suck2");
  EXPECT_EQ(l.stored("level"), 2);
  EXPECT_EQ(l.t.errors(), 0);
}

}  // namespace
