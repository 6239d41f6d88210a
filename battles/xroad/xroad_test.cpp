/*
 * Plays the crossroads battle in a simulated world whose time moves on when a test steps it, and
 * checks what the player would see: selectors, buttons, camera, armies and the stored level. The
 * scene tests share a fixture: open() must come first, since the other helpers go through the
 * controller and camera it finds, and then the picks and the fight follow in the order of the
 * game. The gate tests load no scene and build a small world with one multiplier and bare units,
 * so that copies can be counted exactly.
 */
#include "battles/xroad/xroad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battles/crowd/minion_templates.h"
#include "platform/nav/nav_mesh.h"
#include "platform/physics/collider.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

// A test may call open() several times; each call fetches the controller and the camera of the
// scene just loaded, so pointers kept from before it must not be used afterwards.
class XroadTest : public ::testing::Test {
 protected:
  // The level is stored before the load so that the controller finds it when it starts. The single
  // step lets the scene start before its components are looked up. A failed ASSERT here leaves
  // this helper but not the calling test.
  void open(const char* scene = "xroad1", int level = 1) {
    Prefs::setInt("level", level);
    ASSERT_TRUE(t.load(scene));
    opened = Time::time();
    t.step();
    player = t.findComponent<playerxRoad>();
    ASSERT_TRUE(player);
    cam = player->cam1->get<xroadCamera>();
    ASSERT_TRUE(cam);
  }
  static bool shown(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }
  int units(const char* tag) {
    int n = 0;
    for (auto& o : t.world().objects()) n += !o->isDestroyed() && o->activeInHierarchy() && o->compareTag(tag);
    return n;
  }
  float camZ() { return cam->transform().position().z; }
  // Steps until the selector shows `option`, then presses the pick button.
  void pickWhenShown(const Ref<GameObject>& option) {
    // The option alone is not enough: a frozen pick stays on show while the button is hidden, and
    // a click then would pick nothing.
    ASSERT_TRUE(t.stepUntil([&] { return shown(option) && shown(player->pickButton); }, 10));
    ASSERT_TRUE(t.click(*player->pickButton));
  }
  static int factor(const Ref<GameObject>& gate) { return gate->get<xroadMultiplier>()->type; }
  // A tie goes to the first argument. Both options must carry their multiplier on the object
  // itself, as factor() does not search children.
  const Ref<GameObject>& larger(const Ref<GameObject>& a, const Ref<GameObject>& b) {
    return factor(a) >= factor(b) ? a : b;
  }
  // Through both forks by the larger factors, the fight button shown and pressed.
  void toTheFight() {
    pickWhenShown(larger(player->firstLeft, player->firstRight));
    // The first pick sets decision1 (0 for left), so it can be read here but not before the line
    // above has run.
    pickWhenShown(player->decision1 == 0 ? larger(player->secondLeftLeft, player->secondLeftRight)
                                         : larger(player->secondRightLeft, player->secondRightRight));
    // Waiting for the march to end as well lets the army pass the gates of both picks before the
    // fight starts.
    ASSERT_TRUE(t.stepUntil([&] { return shown(player->fightButton) && !player->marching(); }, 10));
    ASSERT_TRUE(t.click(*player->fightButton));
  }

  float since() const { return Time::time() - opened; }

  TestWorld t;
  playerxRoad* player = nullptr;
  xroadCamera* cam = nullptr;
  float opened = 0;
};

TEST_F(XroadTest, TheSelectorsSwitchFasterAtHigherLevels) {
  // Levels 7 and 0 stand for those without times of their own; both get 0.45 and 0.35.
  const struct {
    int level;
    float first, second;
  } cases[] = {{1, 0.8f, 0.7f}, {2, 0.7f, 0.6f},   {3, 0.6f, 0.5f},
               {4, 0.5f, 0.4f}, {7, 0.45f, 0.35f}, {0, 0.45f, 0.35f}};
  for (const auto& c : cases) {
    open("xroad1", c.level);
    EXPECT_EQ(player->firstTime, c.first) << c.level;
    EXPECT_EQ(player->secondTime, c.second) << c.level;
  }

  open("xroad1", 3);
  EXPECT_FALSE(shown(player->pickButton));
  ASSERT_TRUE(t.stepUntil([&] { return shown(player->firstLeft); }, 3));
  EXPECT_NEAR(since(), 2.5f, 0.05f);
  EXPECT_TRUE(shown(player->pickButton));
  EXPECT_FALSE(shown(player->firstRight));
  // Level 3 switches after 0.6 s, so the checks at 0.55 s and 0.65 s enclose the change.
  t.seconds(0.55f);
  EXPECT_TRUE(shown(player->firstLeft));
  t.seconds(0.1f);
  EXPECT_TRUE(shown(player->firstRight));
  EXPECT_FALSE(shown(player->firstLeft));
}

TEST_F(XroadTest, TheFirstPickChoosesTheRoadOfTheSecondFork) {
  // Pointers to members let one row name an object of whichever controller the next open() finds.
  const struct {
    bool left;
    Ref<GameObject> playerxRoad::*firstShown;
    Ref<GameObject> playerxRoad::*secondFirst;  // shown first by the second selector
    Ref<GameObject> playerxRoad::*secondThen;
  } cases[] = {
      {true, &playerxRoad::firstLeft, &playerxRoad::secondLeftRight, &playerxRoad::secondLeftLeft},
      {false, &playerxRoad::firstRight, &playerxRoad::secondRightLeft, &playerxRoad::secondRightRight},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.left);
    open();
    pickWhenShown(player->*c.firstShown);
    EXPECT_EQ(player->stage, 2);
    EXPECT_EQ(player->decision1, c.left ? 0 : 1);
    EXPECT_FALSE(shown(player->pickButton));
    // Longer than the 0.8 s between switches at level 1, so a selector still running would have
    // changed the option.
    t.seconds(1.5f);
    EXPECT_TRUE(shown(player->*c.firstShown));  // the pick stays
    EXPECT_FALSE(shown(c.left ? player->firstRight : player->firstLeft));
    ASSERT_TRUE(t.stepUntil([&] { return shown(player->pickButton); }, 3));
    EXPECT_TRUE(shown(player->*c.secondFirst));
    for (auto other : {&playerxRoad::secondRightRight, &playerxRoad::secondRightLeft, &playerxRoad::secondLeftLeft,
                       &playerxRoad::secondLeftRight})
      if (other != c.secondFirst) {
        EXPECT_FALSE(shown(player->*other));
      }
    // The second selector switches every 0.7 s at level 1, so 0.75 s falls just after its first
    // change.
    t.seconds(0.75f);
    EXPECT_TRUE(shown(player->*c.secondThen));
    EXPECT_FALSE(shown(player->*c.secondFirst));
    pickWhenShown(player->*c.secondThen);
    EXPECT_EQ(player->stage, 3);
    t.seconds(2);
    EXPECT_FALSE(shown(player->pickButton));
    EXPECT_TRUE(shown(player->*c.secondThen));
  }
}

// --- multiplier gates ---

struct GateRig {
  xroadMultiplier* gate;
  Template unit;
};

GateRig buildGateRig(World& w, int type) {
  w.create("player").setTag("Player");
  GameObject& gate = w.create("gate").at({0, 0, 5});
  gate.add<BoxCollider>(vec3(2, 2, 0.5f), vec3(0, 1, 0)).isTrigger = true;
  auto& multiplier = gate.add<xroadMultiplier>();
  multiplier.type = type;
  // A copy gets a tag and nothing else; without a collider or a minion component it cannot set off
  // the gate itself and spoil the count.
  multiplier.minion = Template{"copy", [](GameObject& o) { o.setTag("copy"); }};
  Template unit{"unit", [](GameObject& o) {
                  o.setTag("ourMinion");
                  o.add<SphereCollider>(0.3f).isTrigger = true;
                  o.add<xroadMinion>();
                }};
  return {&multiplier, unit};
}

TEST(XroadGateTest, EachTypeCopiesAUnitAtItsOffsetsOnceItIsOldEnough) {
  // Types 2 to 7 give one copy fewer than their number, because the unit itself walks on: a 4 adds
  // three to make four. Types 1 and 8 add none.
  const struct {
    int type;
    int copies;
  } cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}, {8, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    TestWorld t;
    GateRig rig;
    t.build([&](World& w) { rig = buildGateRig(w, c.type); });
    GameObject& unit = t.world().instantiate(rig.unit, {0, 0, 0}, kIdentity);
    t.step();
    EXPECT_FALSE(unit.get<xroadMinion>()->canMultiply);
    unit.transform().setPosition({0, 0.5f, 5});  // too young
    t.step(3);
    EXPECT_TRUE(findAllWithTag("copy").empty());
    // The gate acts on entry, so the unit must leave and grow old enough outside before it can
    // enter again.
    unit.transform().setPosition({0, 0.5f, 0});
    t.seconds(1.6f);
    ASSERT_TRUE(unit.get<xroadMinion>()->canMultiply);
    unit.transform().setPosition({0, 0.5f, 5});
    t.step(3);
    std::vector<GameObject*> copies = findAllWithTag("copy");
    ASSERT_EQ(static_cast<int>(copies.size()), c.copies);
    std::vector<vec2> offsets = copyOffsets(c.type);
    for (int i = 0; i < c.copies; ++i) {
      // The offset's y is a distance along z. The copies stand at the gate's height 0, not at the
      // unit's 0.5.
      EXPECT_EQ(copies[i]->transform().position(), vec3(offsets[i].x, 0, 5 + offsets[i].y)) << i;
      EXPECT_EQ(copies[i]->transform().rotation(), kIdentity);
    }
    EXPECT_TRUE(unit.get<xroadMinion>()->canMultiply);  // the gate leaves it as it was
    EXPECT_EQ(t.errors(), 0);
  }
}

TEST(XroadGateTest, TwoUnitsThroughAFourGiveSixAndAGoodBandLocksOneForASecond) {
  TestWorld t;
  GateRig rig;
  t.build([&](World& w) {
    rig = buildGateRig(w, 4);
    w.create("band").at({3, 0, 5}).setTag("good").add<BoxCollider>(vec3(1)).isTrigger = true;
  });
  GameObject& a = t.world().instantiate(rig.unit, {0, 0, 0}, kIdentity);
  GameObject& b = t.world().instantiate(rig.unit, {1, 0, 0}, kIdentity);
  t.seconds(1.6f);
  a.transform().setPosition({-0.5f, 0.5f, 5});
  b.transform().setPosition({0.5f, 0.5f, 5});
  t.step(3);
  EXPECT_EQ(findAllWithTag("copy").size(), 6u);

  xroadMinion* unit = a.get<xroadMinion>();
  a.transform().setPosition({3, 0, 5});
  t.step(3);
  EXPECT_FALSE(unit->canMultiply);
  // Out of the gate's reach first, so that the next move is a fresh entry made while the unit is
  // still locked.
  a.transform().setPosition({-0.5f, 0.5f, 0});
  t.step(3);
  a.transform().setPosition({-0.5f, 0.5f, 5});
  t.step(3);
  EXPECT_EQ(findAllWithTag("copy").size(), 6u);
  t.seconds(1);
  EXPECT_TRUE(unit->canMultiply);
}

// --- travel and fight ---

TEST_F(XroadTest, TheCameraStopsAtEachForkAndRunsBackWhileTheFieldIsBuilt) {
  open();
  EXPECT_FALSE(t.world().service<NavMeshWorld>().hasMesh());
  t.seconds(3);
  EXPECT_NEAR(camZ(), 4.76f, 0.11f);
  // Counted before the pick, since the walk it starts leads through the gate that adds units.
  int before = units("ourMinion");
  pickWhenShown(player->firstRight);
  t.seconds(4);
  EXPECT_NEAR(camZ(), 12.5f, 0.11f);
  EXPECT_GT(units("ourMinion"), before);  // the army went through the gate
  EXPECT_FALSE(t.world().service<NavMeshWorld>().hasMesh());

  pickWhenShown(player->secondRightRight);
  t.step();
  EXPECT_TRUE(player->canFight);
  EXPECT_TRUE(t.world().service<NavMeshWorld>().hasMesh());
  // The button is still hidden 2.1 s after the last pick and shown at 2.3 s; by then the camera is
  // back at its start, z = -3.009845.
  t.seconds(2.1f);
  EXPECT_LE(camZ(), -3.009845f + 1e-3f);
  EXPECT_FALSE(shown(player->fightButton));
  t.seconds(0.2f);
  ASSERT_TRUE(shown(player->fightButton));
  ASSERT_TRUE(t.click(*player->fightButton));
  t.seconds(2);
  // Two seconds at 2.4 a second bring the camera to about z = 1.79.
  EXPECT_NEAR(camZ(), -3.009845f + 2 * 2.4f, 0.2f);  // on to the field, not back again
}

TEST_F(XroadTest, AnEarlyFightWaitsForACheckAndTheEnemyStandsUntilItMayAttack) {
  open();
  // Calls the pick directly, twice, without waiting for a selector, which brings the fight button
  // before 4 s have passed.
  player->pickObj();
  player->pickObj();
  ASSERT_TRUE(t.stepUntil([&] { return shown(player->fightButton); }, 3));
  ASSERT_LT(since(), 4);
  ASSERT_TRUE(t.click(*player->fightButton));
  t.seconds(6);
  EXPECT_FALSE(player->done);
  EXPECT_FALSE(shown(player->winButton));
  EXPECT_FALSE(player->enemyCanAttack);
  for (xroadEnemy* e : t.findComponents<xroadEnemy>()) {
    EXPECT_FALSE(e->beganFight);
    EXPECT_FALSE(e->closest);
  }
  // Ten seconds after the click in all, past the 9.25 s the enemy waits; the checks above were
  // made at 6 s.
  t.seconds(4);
  EXPECT_TRUE(player->enemyCanAttack);
}

TEST_F(XroadTest, BothSidesEmptyAtOneCheckIsAWin) {
  open("xroad1", 2);
  toTheFight();
  t.seconds(1.5f);
  // Both armies lose their hp with no step between, so the test gives neither side a head start in
  // dying.
  for (xroadMinion* u : t.findComponents<xroadMinion>()) u->hp = 0;
  for (xroadEnemy* u : t.findComponents<xroadEnemy>()) u->hp = 0;
  ASSERT_TRUE(t.stepUntil([&] { return player->done; }, 2));
  EXPECT_TRUE(shown(player->winButton));
  EXPECT_TRUE(shown(player->winPar));
  EXPECT_FALSE(shown(player->failButton));
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(Prefs::getInt("level", 0), 3);
  // Set before the click, so that the scene asked for can be read while the finished one stays
  // loaded.
  t.followSceneLoads(false);
  ASSERT_TRUE(t.click(player->winButton->transform().find("button")->gameObject()));
  EXPECT_EQ(t.requestedScene(), "xroad3");
}

TEST_F(XroadTest, AnArmyWipedOutLoses) {
  open();
  toTheFight();
  t.seconds(1.5f);
  for (xroadMinion* u : t.findComponents<xroadMinion>()) u->hp = 0;
  ASSERT_TRUE(t.stepUntil([&] { return player->done; }, 2));
  EXPECT_TRUE(shown(player->failButton));
  EXPECT_FALSE(shown(player->winButton));
  // A loss leaves the stored level as it was; the win above raised it from 2 to 3.
  EXPECT_EQ(Prefs::getInt("level", 0), 1);
}

TEST_F(XroadTest, NextFollowsTheLevelRead) {
  t.followSceneLoads(false);
  const struct {
    int level;
    std::vector<std::string> scenes;
  } cases[] = {{1, {"xroad2"}}, {4, {"xroad5"}}, {5, {"xroad6"}}, {6, {"xroad3", "xroad4", "xroad5", "xroad6"}}};
  // next() is called without a win, so the scene follows from the level read at the start: one
  // higher up to level 5, and from level 6 one of the four listed.
  for (const auto& c : cases) {
    open("xroad1", c.level);
    player->next();
    EXPECT_NE(std::find(c.scenes.begin(), c.scenes.end(), t.requestedScene()), c.scenes.end()) << c.level;
  }
}

TEST_F(XroadTest, EveryCrossroadsPlaysThroughToAWin) {
  for (const char* scene : {"xroad1", "xroad2", "xroad3", "xroad4", "xroad5", "xroad6"}) {
    SCOPED_TRACE(scene);
    open(scene);
    toTheFight();
    ASSERT_TRUE(t.stepUntil([&] { return player->done; }, 90));
    EXPECT_TRUE(shown(player->winButton));
    // Each scene is opened at level 1, so a win stores 2 whichever scene was played.
    EXPECT_EQ(Prefs::getInt("level", 0), 2);
  }
  // One world serves all six scenes, so this single check at the end covers the whole run.
  EXPECT_EQ(t.errors(), 0);
}

}  // namespace
