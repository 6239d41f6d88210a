/*
 * Runs the capsule scenes step by step and checks the machine, growers, knife, upgrades, sale and
 * win from outside. Most cases go through CapsuleLevel: the store is filled, the scene loaded, the
 * machine put onto a zone, and the world stepped until contacts and timers have had their effect.
 * The results are then read from public fields, labels, tagged objects and the store. Because
 * growing, cutting, filling and saving run on game time, each wait is matched to a timer, and
 * shortening one can make a case read too early.
 */
#include "idle/grow/capsule/capsule.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/minion_camera.h"
#include "common/scene_kit.h"
#include "idle/common/walker_testing.h"
#include "idle/grow/capsule/blade.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

// One capsule scene, loaded headless. Scene loads are only recorded.
struct CapsuleLevel {
  TestWorld t;
  capsulePlayer* machine = nullptr;

  // The preset has to run before the load, since the scene's scripts read their keys from the
  // store as they begin. The step at the end lets them do so before a case looks at anything.
  explicit CapsuleLevel(const std::function<void(Store&)>& preset = {}, const char* scene = "capsul cut") {
    if (preset) preset(t.store());
    t.followSceneLoads(false);
    t.load(scene);
    machine = t.findComponent<capsulePlayer>();
    t.step();
  }

  GameObject& object(const std::string& name) { return t.object(name); }
  Text& label(const std::string& name) { return *object(name).get<Text>(); }
  capsuleGrower& grower(int n) { return *object("grower " + str(n)).get<capsuleGrower>(); }
  // Matches the exact name and skips inactive objects. An effect carries the name of its template,
  // so count("cut") gives the cut effects now showing.
  int count(const char* name) {
    int n = 0;
    for (auto& o : t.world().objects())
      if (o->name() == name && o->activeInHierarchy()) ++n;
    return n;
  }
  // Counts whatever is tagged "bluff", not only what the machine made, so a case that adds its own
  // tagged objects can't use this as a count of capsules.
  int capsules() { return static_cast<int>(findAllWithTag("bluff").size()); }

  // Puts the machine so that its body stands over a point, and lets the contacts begin.
  void driveTo(vec3 over) {
    // The machine's collider is centred 0.6 ahead of its root, so the root goes 0.6 short of the
    // point. For a grower at z -5 the root stands at -5.6 and the collider's centre at -5.
    machine->transform().setPosition({over.x, 0, over.z - 0.6f});
    t.step(2);
  }
  void driveTo(const std::string& zone) { driveTo(object(zone).transform().position()); }
  // Leaves only grower `n` in the field, so the machine meets no other.
  void keepOnly(int n) {
    // The body is 3.8 long and the rows are 1.7 apart, so without this it would cut neighbours too
    // and the counts of chunks would be off.
    for (capsuleGrower* g : t.findComponents<capsuleGrower>())
      if (g != &grower(n)) g->gameObject().setActive(false);
  }
};

TEST(CapsuleMachine, ReadsItsKeysAndOverridesThreeAtTheStart) {
  CapsuleLevel l([](Store& s) {
    s.setInt("level", 2);
    s.setInt("money", 70);
    s.setInt("totalFilled", 444);
    // The stored capacity and knife speed differ from the values expected below, so the case can
    // tell an override from a value that was read.
    s.setInt("capacity", 80);
    s.setFloat("knifeSpeed", 75);
    s.setFloat("growSpeed", 0.3f);
    s.setFloat("movespeed", 3.25f);
  });
  EXPECT_EQ(l.machine->level, 2);
  EXPECT_EQ(l.machine->money, 70);
  EXPECT_EQ(l.machine->totalFilled, 0) << "the filled total starts over in every scene";
  EXPECT_EQ(l.t.store().getInt("totalFilled", -1), 0);
  EXPECT_EQ(l.machine->capacity, 100000);
  EXPECT_EQ(l.machine->knifeSpeed, 200);
  EXPECT_EQ(l.machine->pushForce, 500);
  EXPECT_EQ(l.machine->growSpeed, 0.3f);
  EXPECT_EQ(l.machine->movespeed, 3.25f);
  EXPECT_EQ(l.machine->needed, 1000);
  EXPECT_EQ(l.label("need text").text, "Collected: 0/1000");
  EXPECT_EQ(l.label("money text").text, "70");
  EXPECT_FALSE(l.object("full text").activeSelf());

  vec3 at = l.machine->transform().position();
  // The stick vector has length 1, hence full speed: in one second at 3.25 the machine goes about
  // 1.95 to the left and 2.6 ahead, well short of the fences.
  l.t.holdJoystick({-0.6f, 0.8f});
  l.t.seconds(1);
  EXPECT_NEAR(distance(l.machine->transform().position(), at), 3.25f, 0.15f);
  EXPECT_GT(dot(l.machine->transform().forward(), vec3(-0.6f, 0, 0.8f)), 0.999f) << "it turns toward its movement";
  EXPECT_EQ(l.t.errors(), 0);
}

TEST(CapsuleGrower, GrowsFifteenStepsAndAfterTheCutNeverAgain) {
  CapsuleLevel l;
  capsuleGrower& g = l.grower(1);
  float startY = g.capsule->transform().position().y;
  EXPECT_EQ(g.maxSpawn, 60);
  l.t.seconds(0.45f);
  EXPECT_EQ(g.totalCapsules, 1) << "one step every 0.4 s";
  // Fifteen steps of 0.4 s take 6 s. The two waits add up to 6.95 s, so the stack must have
  // stopped by itself.
  l.t.seconds(6.5f);
  EXPECT_EQ(g.totalCapsules, 15);
  // Each step lifts the stack by 0.05, and 15 of them make 0.75.
  EXPECT_NEAR(g.capsule->transform().position().y - startY, 0.75f, 1e-4f);
  l.t.seconds(1);
  EXPECT_EQ(g.totalCapsules, 15);

  l.keepOnly(1);
  l.driveTo(g.gameObject().transform().position());
  EXPECT_EQ(g.totalCapsules, 0);
  EXPECT_EQ(g.maxSpawn, 0);
  // The cut sinks the stack to -1.2, far under the -0.35 it started from, so nothing of it shows
  // above the ground.
  EXPECT_FLOAT_EQ(g.capsule->transform().position().y, -1.2f);
  // The grower marks itself done only after the step in which it was cut, so one more is needed
  // before the flag is read.
  l.t.step();
  EXPECT_TRUE(g.done);
  l.t.seconds(2);
  EXPECT_EQ(g.totalCapsules, 0);
  EXPECT_FLOAT_EQ(g.capsule->transform().position().y, -1.2f);
}

TEST(CapsuleCut, TheStackHeightPicksTheChunkAndItsPush) {
  struct Case {
    int totalCapsules;
    const char* chunk;  // none for no cut
    bool alongMachineUp;
    bool cutEffect;
  };
  // The heights sit on both sides of the band edges: 9 still gives c and 10 gives c2, 34 gives c6
  // and 35 gives c7. Above 40 there is no band, so 41 leaves the stack uncut. From c4 on the push
  // changes direction and the cut effect is absent.
  const Case cases[] = {
      {0, "c", false, true},   {9, "c", false, true},   {10, "c2", false, true}, {14, "c2", false, true},
      {15, "c3", false, true}, {19, "c3", false, true}, {20, "c4", true, false}, {29, "c5", true, false},
      {34, "c6", true, false}, {35, "c7", true, false}, {40, "c7", true, false}, {41, nullptr, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.totalCapsules);
    CapsuleLevel l;
    l.keepOnly(1);
    capsuleGrower& g = l.grower(1);
    // Growing repeats on a timer. Left running, it could raise the height set on the next line
    // before the machine arrives and move a case into another band.
    g.cancelInvoke(&capsuleGrower::grow);
    g.totalCapsules = c.totalCapsules;
    l.machine->transform().setRotation(euler(0, 90, 0));  // so its up and the world's forward differ
    l.driveTo(g.gameObject().transform().position());
    if (!c.chunk) {
      EXPECT_EQ(l.t.findComponents<capsuleCapsule>().size(), 0u);
      EXPECT_EQ(g.totalCapsules, 41) << "an uncut stack stays";
      continue;
    }
    auto chunks = l.t.findComponents<capsuleCapsule>();
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks[0]->gameObject().name(), c.chunk);
    // Only the direction matters here, so the speed is divided out. The lower three chunks go up,
    // and the rest go along the world's z even though the turned machine faces along x.
    vec3 v = normalized(chunks[0]->gameObject().get<Rigidbody>()->velocity());
    if (c.alongMachineUp)
      EXPECT_GT(v.y, 0.99f);
    else
      EXPECT_GT(v.z, 0.99f);
    EXPECT_EQ(l.count("cut"), c.cutEffect ? 1 : 0);
    EXPECT_EQ(g.totalCapsules, 0);
  }
}

TEST(CapsuleCut, AChunkFliesIntoTheIntakeAndAddsItsSize) {
  CapsuleLevel l;
  l.keepOnly(1);
  capsuleGrower& g = l.grower(1);
  // At 0.4 s a step, 4.1 s gives ten steps, the lowest height that yields a c2 chunk of 30 units.
  l.t.seconds(4.1f);
  ASSERT_EQ(g.totalCapsules, 10);
  l.driveTo(g.gameObject().transform().position());
  ASSERT_EQ(l.t.findComponents<capsuleCapsule>().size(), 1u);
  EXPECT_TRUE(l.t.stepUntil([&] { return l.machine->totalCollected > 0; }, 1.5f));
  EXPECT_EQ(l.machine->totalCollected, 30) << "a c2 chunk";
  EXPECT_TRUE(l.t.findComponents<capsuleCapsule>().empty());
  l.t.seconds(0.5f);
  EXPECT_EQ(l.capsules(), 7) << "30 units make 7 capsules, 2 left";
  EXPECT_EQ(l.machine->collected, 2);
  EXPECT_EQ(l.t.errors(), 0);
}

TEST(CapsuleCut, NoCutWithoutAGrowerParentOrWhileCutIsOff) {
  CapsuleLevel l;
  l.keepOnly(1);
  // The zone has the tag the machine cuts but no parent, so there is no grower to take a height
  // from. The machine has to pass over it without an error.
  GameObject& stray = kit::zone(l.t.world(), "stray").tag("wc").at({0, 0, 0}).size({1, 1, 1});
  l.driveTo(stray.transform().position());
  EXPECT_TRUE(l.t.findComponents<capsuleCapsule>().empty());

  capsuleGrower& g = l.grower(1);
  // Cutting stays off for half a second, while driveTo takes only two steps of 1/60 s, so the
  // machine meets the stack well inside that time.
  l.machine->disableCut();
  l.driveTo(g.gameObject().transform().position());
  EXPECT_TRUE(l.t.findComponents<capsuleCapsule>().empty());
  // A cut would have set maxSpawn to 0, so a value above it shows that the stack was left alone.
  EXPECT_GT(g.maxSpawn, 0);
  l.t.seconds(0.6f);
  EXPECT_TRUE(l.machine->canCut) << "cutting comes back 0.5 s later";
  EXPECT_EQ(l.t.errors(), 0);
}

TEST(CapsuleMachine, BluffObjectsArePushedOnlyWithABodyAndAParent) {
  CapsuleLevel l;
  l.keepOnly(1);
  World& w = l.t.world();
  // Three tagged objects differ in one thing each: "held" has both a body and a parent, "loose"
  // lacks the parent and "bare" lacks the body. Gravity starts switched off on the two bodies, so
  // finding it on proves that the machine pushed that one.
  GameObject& holder = w.create("holder").at({0, 0, 5});
  GameObject& held = kit::ball(holder, "held").tag("bluff").size(0.3f).trigger();
  auto& heldBody = held.add<Rigidbody>();
  heldBody.useGravity = false;
  GameObject& loose = kit::ball(w, "loose").tag("bluff").at({0, 0.3f, 5}).size(0.3f).trigger();
  auto& looseBody = loose.add<Rigidbody>();
  looseBody.useGravity = false;
  GameObject& bare = kit::ball(holder, "bare").tag("bluff").size(0.3f).trigger();
  l.t.step();
  l.driveTo(vec3(0, 0, 5));
  EXPECT_TRUE(heldBody.useGravity);
  EXPECT_GT(heldBody.velocity().z, 5);
  EXPECT_FALSE(looseBody.useGravity);
  EXPECT_EQ(looseBody.velocity().z, 0);
  EXPECT_TRUE(bare.activeSelf());
  EXPECT_EQ(l.count("cut"), 1) << "at the held object's parent";
  EXPECT_EQ(l.t.errors(), 0);
}

TEST(CapsuleMachine, MaterialBecomesCapsulesFourUnitsEachAtFiveOrMore) {
  struct Case {
    int collected;
    int capsules;
    int left;
  };
  // A capsule is made only while at least 5 units are inside, and takes 4. So 13 goes 13, 9, 5, 1
  // and gives three capsules, while 8 stops at 4 after one. What is left therefore lies between 1
  // and 4, not 0.
  for (const Case& c : {Case{4, 0, 4}, Case{5, 1, 1}, Case{13, 3, 1}, Case{8, 1, 4}}) {
    SCOPED_TRACE(c.collected);
    CapsuleLevel l;
    l.machine->collected = c.collected;
    for (int tick = 1; tick <= 4; ++tick) {
      l.t.seconds(0.04f);
      EXPECT_LE(l.capsules(), tick) << "one capsule a tick";
    }
    EXPECT_EQ(l.capsules(), c.capsules);
    EXPECT_EQ(l.machine->collected, c.left);
  }
  CapsuleLevel l;
  l.machine->collected = 5;
  l.t.seconds(0.05f);
  GameObject* made = findWithTag("bluff");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->parent(), &l.machine->gameObject());
  EXPECT_NEAR(distance(made->transform().position(), l.machine->spawnPoint->transform().position()), 0, 0.5f);
  l.t.holdJoystick({0, 1});
  l.t.seconds(1.5f);
  Transform& tank = l.object("tank").transform();
  // The capsule's root stays at the spawn point above the tank, and its child is what lies in the
  // heap. The lowest layer is 0.08 over the tank's floor, and the limits 0.8 and 0.5 are half the
  // tank's inside width and length.
  vec3 inTank = tank.inverseTransformPoint(made->transform().child(0).position());
  EXPECT_NEAR(inTank.y, 0.08f, 0.05f) << "it lies in the tank and is carried along";
  EXPECT_LT(std::abs(inTank.x), 0.8f);
  EXPECT_LT(std::abs(inTank.z), 0.5f);

  l.t.releaseJoystick();
  // 801 units make exactly 200 capsules and leave 1. With 800 the last 4 units would stay inside
  // and only 199 would be made. Both totals are beyond the 144 the heap can hold.
  l.machine->collected = 4 * 200 + 1;
  l.t.seconds(10);
  EXPECT_EQ(l.machine->collected, 1) << "every capsule is made";
  EXPECT_EQ(l.capsules(), 6 * 24) << "a full tank spills the rest";
}

TEST(CapsuleSale, PaysTwoMoneyPerTenUnitsAndClearsTheCapsules) {
  struct Case {
    int units;
    int pieces;
  };
  // Pieces come from a whole-number division by 10 and bring 2 money each: 25 units give 2 pieces
  // and 4 money, 9 units give none. The units over still count toward the level's total.
  for (const Case& c : {Case{25, 2}, Case{9, 0}, Case{40, 4}}) {
    SCOPED_TRACE(c.units);
    CapsuleLevel l([](Store& s) { s.setInt("money", 10); });
    l.machine->totalCollected = c.units;
    l.machine->collected = 13;
    l.t.seconds(0.2f);
    // There must be capsules before the sale, or finding none after it would prove nothing.
    ASSERT_GT(l.capsules(), 0);
    l.driveTo("sell zone");
    EXPECT_EQ(l.machine->totalFilled, c.units);
    EXPECT_EQ(l.machine->totalCollected, 0);
    EXPECT_EQ(l.capsules(), 0);
    EXPECT_EQ(l.machine->collected, 1) << "a sale leaves the material in the machine";
    l.t.seconds(0.1f);
    EXPECT_EQ(static_cast<int>(l.t.findComponents<capsuleMoney>().size()), c.pieces);
    l.t.seconds(4);
    EXPECT_EQ(l.machine->money, 10 + 2 * c.pieces);
    EXPECT_TRUE(l.t.findComponents<capsuleMoney>().empty());
    EXPECT_EQ(l.label("need text").text, "Collected: " + str(c.units) + "/500");
    l.t.seconds(1);
    EXPECT_EQ(l.t.store().getInt("money", 0), 10 + 2 * c.pieces) << "by the periodic save";
  }
  CapsuleLevel l;
  l.driveTo("sell zone");
  EXPECT_EQ(l.machine->totalFilled, 0) << "nothing cut, nothing sold";
}

TEST(CapsuleWin, TheLevelsTargetWinsAndTheLevelPicksTheNextScene) {
  struct Case {
    int level;
    int needed;
    const char* next;
  };
  // Levels outside 1 to 3 fall back to a target of 5000, and every level but 1 leads on to the
  // third field. The scene is picked by the level just won, not by the raised number put in the
  // store.
  for (const Case& c : {Case{1, 500, "capsul cut2"}, Case{2, 1000, "capsul cut3"}, Case{3, 3000, "capsul cut3"},
                        Case{4, 5000, "capsul cut3"}, Case{0, 5000, "capsul cut3"}}) {
    SCOPED_TRACE(c.level);
    CapsuleLevel l([&](Store& s) { s.setInt("level", c.level); });
    EXPECT_EQ(l.machine->needed, c.needed);
    // One unit short must not win, which fixes the comparison as "at least" the target.
    l.machine->totalFilled = c.needed - 1;
    l.t.step();
    EXPECT_FALSE(l.machine->done);
    l.machine->totalFilled = c.needed;
    l.t.step();
    EXPECT_TRUE(l.machine->done);
    EXPECT_TRUE(l.object("winButton").activeSelf());
    EXPECT_TRUE(l.object("win particles").activeSelf());
    EXPECT_EQ(l.t.store().getInt("level", 0), c.level + 1);
    EXPECT_EQ(Time::timeScale(), 1) << "time runs on";
    // The next scene is asked for between 3.3 and 3.6 s after the win, leaving time for the panel
    // and the particles.
    l.t.seconds(3.3f);
    EXPECT_EQ(l.t.requestedScene(), "");
    l.t.seconds(0.3f);
    EXPECT_EQ(l.t.requestedScene(), c.next);
  }
}

// Each row climbs its ladder rung by rung in one scene, every bought value stored exactly;
// the next scene reads the top rung back and shows it, but the knife starts at 200 again.
TEST(CapsuleUpgrades, EveryLadderClimbsToMaxAndTheStoreKeepsTheRung) {
  struct Rung {
    float value;
    const char* level;
    const char* price;
  };
  struct Ladder {
    const char* row;
    const char* key;
    float capsulePlayer::*stat;
    std::vector<Rung> rungs;  // from the first a scene shows
    bool keptAcrossScenes;
  };
  // A rung's price buys the rung below it in the list: at 0.4 the row asks $100, and paying sets
  // 0.35. Values are compared exactly, so a step that gathers rounding errors would fail here.
  const Ladder ladders[] = {
      {"grow",
       "growSpeed",
       &capsulePlayer::growSpeed,
       {{0.4f, "LVL 1", "$100"},
        {0.35f, "LVL 2", "$200"},
        {0.3f, "LVL 3", "$300"},
        {0.25f, "LVL 4", "$400"},
        {0.2f, "LVL 5", "$500"},
        {0.15f, "LVL 6", "$600"},
        {0.1f, "LVL 7", "Max"}},
       true},
      {"knife",
       "knifeSpeed",
       &capsulePlayer::knifeSpeed,
       {{200, "LVL 7", "$700"}, {225, "LVL 8", "$800"}, {250, "LVL 9", "Max"}},
       false},
      {"speed",
       "movespeed",
       &capsulePlayer::movespeed,
       {{2.75f, "LVL 1", "$100"},
        {3, "LVL 2", "$200"},
        {3.25f, "LVL 3", "$300"},
        {3.5f, "LVL 4", "$400"},
        {3.75f, "LVL 5", "$500"},
        {4, "LVL 6", "Max"}},
       true},
  };
  for (const Ladder& ladder : ladders) {
    SCOPED_TRACE(ladder.row);
    std::string row = ladder.row;
    // Enough for the dearest ladder, grow speed, whose six steps cost 2100 together.
    const int startMoney = 5000;
    CapsuleLevel l([&](Store& s) { s.setInt("money", startMoney); });
    l.driveTo("upgrade zone");
    ASSERT_TRUE(l.object("upgrade menu").activeInHierarchy());
    int money = startMoney;
    for (size_t i = 0; i < ladder.rungs.size(); ++i) {
      const Rung& r = ladder.rungs[i];
      EXPECT_EQ(l.machine->*ladder.stat, r.value);
      EXPECT_EQ(l.label(row + " level").text, r.level);
      EXPECT_EQ(l.label(row + " price").text, r.price);
      ASSERT_TRUE(l.t.click(l.object(row + " button")));
      l.t.step(2);  // the rows are written at the stand's physics steps
      // The top rung is still clicked, to show that "Max" sells nothing, but the loop ends before
      // its price is parsed, as there is no number in it.
      if (i + 1 == ladder.rungs.size()) break;
      money -= std::stoi(std::string(r.price).substr(1));
      EXPECT_EQ(l.machine->money, money);
      EXPECT_EQ(l.t.store().getInt("money", 0), money);
      EXPECT_EQ(l.t.store().getFloat(ladder.key), ladder.rungs[i + 1].value);
    }
    EXPECT_EQ(l.machine->money, money) << "the top rung sells nothing";
    EXPECT_EQ(l.machine->*ladder.stat, ladder.rungs.back().value);

    float stored = l.t.store().getFloat(ladder.key);
    // A new level gets just the one stored value, as if the game had moved on. A knife stored at
    // 250 still comes up as 200, "LVL 7".
    CapsuleLevel next([&](Store& s) { s.setFloat(ladder.key, stored); });
    next.driveTo("upgrade zone");
    const Rung& shown = ladder.keptAcrossScenes ? ladder.rungs.back() : ladder.rungs.front();
    EXPECT_EQ(next.machine->*ladder.stat, shown.value);
    EXPECT_EQ(next.label(row + " level").text, shown.level);
    EXPECT_EQ(next.label(row + " price").text, shown.price);
  }
  // One short of the $100 that the first rung costs.
  CapsuleLevel poor([](Store& s) { s.setInt("money", 99); });
  poor.driveTo("upgrade zone");
  ASSERT_TRUE(poor.t.click(poor.object("grow button")));
  EXPECT_EQ(poor.machine->growSpeed, 0.4f) << "not enough money";
  ASSERT_TRUE(poor.t.click(poor.object("capacity button")));
  EXPECT_EQ(poor.machine->capacity, 100000);
  EXPECT_EQ(poor.label("capacity price").text, "Max") << "the capacity row keeps its scene texts";
  poor.driveTo(vec3(0, 0, -9));
  EXPECT_FALSE(poor.object("upgrade menu").activeSelf()) << "leaving the stand hides the menu";
}

TEST(CapsuleKnife, TurnsAtTheMachinesRateOnlyWhileItMayAndThereIsRoom) {
  CapsuleLevel l;
  defaultBlade& blade = *l.object("knife").get<defaultBlade>();
  EXPECT_EQ(blade.rotationSpeed, 200);
  auto heading = [&] { return blade.transform().rotation(); };
  quat before = heading();
  l.t.step(6);
  // Six steps of 1/60 s at 200 degrees a second turn the knife by 20 degrees.
  EXPECT_NEAR(angleBetween(before, heading()), 200.0f * 6 / 60, 0.5f);
  EXPECT_NEAR(distance(blade.transform().position(), blade.target->transform().position()), 0, 1e-4f);

  blade.canRotate = false;
  before = heading();
  l.t.step(6);
  EXPECT_EQ(angleBetween(before, heading()), 0);

  blade.canRotate = true;
  // Room means collected below capacity. With both at 0 there is none, so the machine counts as
  // full without any material.
  l.machine->capacity = 0;
  before = heading();
  l.t.step(6);
  EXPECT_EQ(angleBetween(before, heading()), 0) << "a full machine stops the knife";

  l.machine->capacity = 100000;
  l.machine->knifeSpeed = 250;
  // The knife takes over the machine's speed once a second, so the wait is a little longer than
  // that.
  l.t.seconds(1.1f);
  EXPECT_EQ(blade.rotationSpeed, 250) << "read from the machine every second";
}

TEST(CapsuleKnife, WithoutAMachineItTurnsAtItsOwnSpeedWhileSwitchedOn) {
  TestWorld t;
  t.build([](World& w) {
    GameObject& fan = w.create("fan");
    // No target and no parent are set, so the blade has no machine to ask for a speed or for room
    // and keeps its own 90.
    fan.add<defaultBlade>().rotationSpeed = 90;
  });
  defaultBlade& fan = *t.findComponent<defaultBlade>();
  quat before = fan.transform().rotation();
  t.seconds(1);
  EXPECT_EQ(angleBetween(before, fan.transform().rotation()), 0) << "off until switched on";
  fan.canRotate = true;
  t.step(30);
  EXPECT_NEAR(angleBetween(before, fan.transform().rotation()), 45, 0.5f);
  EXPECT_EQ(fan.rotationSpeed, 90);
  EXPECT_EQ(t.errors(), 0);
}

TEST(CapsuleBall, RollsByTheJoystickAndSpaceHandsTheCameraToTheKnife) {
  TestWorld t;
  t.load("capsul ball");
  t.step();
  capsuleBall& ball = *t.findComponent<capsuleBall>();
  minionCamera& cam = *t.findComponent<minionCamera>();
  vec3 at = ball.transform().position();
  t.holdJoystick({0, 1});
  t.seconds(1);
  t.releaseJoystick();
  EXPECT_NEAR(ball.transform().position().z - at.z, 4.5f, 0.2f);
  EXPECT_FALSE(ball.knife->activeSelf());
  t.tapKey("space");
  EXPECT_EQ(cam.target, ball.knife);
  EXPECT_TRUE(ball.knife->activeSelf());
  EXPECT_FALSE(ball.gameObject().activeSelf());
  t.step(2);
  // targetPos is the target's position minus the camera's, hence the minus sign in the comparison.
  vec3 gap = cam.transform().position() - ball.knife->transform().position();
  EXPECT_NEAR(distance(gap, -cam.targetPos), 0, 1e-3f) << "at the offset it kept";
  EXPECT_EQ(t.errors(), 0);
}

TEST(CapsulePlay, CutARowThenSellIt) {
  CapsuleLevel l;
  l.t.seconds(3);
  vec3 first = l.object("grower 1").transform().position();
  // With four growers to a row, number 21 is the first of the sixth row. Driving from 1 to 21
  // therefore follows one column of six growers.
  vec3 last = l.object("grower 21").transform().position();
  ASSERT_TRUE(idle::walkTo(l.t, l.machine->transform(), {first.x, 0, first.z - 2.5f}, 0.3f, 10));
  ASSERT_TRUE(idle::walkTo(l.t, l.machine->transform(), {last.x, 0, last.z}, 0.3f, 15));
  l.t.seconds(1.5f);
  int cut = l.machine->totalCollected;
  // After 3 s a stack has grown seven steps, which gives a c chunk of 15 units. Stacks reached
  // later may have grown into a higher band, so 90 is only the lower bound.
  EXPECT_GE(cut, 6 * 15) << "six growers at least";
  EXPECT_GT(l.capsules(), 0);
  ASSERT_TRUE(idle::walkTo(l.t, l.machine->transform(), l.object("sell zone").transform().position(), 0.5f, 15));
  int sold = l.machine->totalFilled;
  EXPECT_GE(sold, cut) << "with what it cut on the way";
  EXPECT_EQ(l.machine->totalCollected, 0);
  EXPECT_EQ(l.capsules(), 0);
  l.t.seconds(5);
  // The division comes first, so units short of a full ten pay nothing: 105 sold gives 10 pieces
  // and 20 money.
  EXPECT_EQ(l.machine->money, 2 * (sold / 10));
  EXPECT_EQ(l.label("money text").text, str(2 * (sold / 10)));
  EXPECT_EQ(l.label("need text").text, "Collected: " + str(sold) + "/500");
  EXPECT_EQ(l.t.errors(), 0);
}

}  // namespace
