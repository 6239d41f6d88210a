/*
 * Drives the "tree" scene headless, from single rules such as the price of wood up to a whole
 * stage played by joystick. Each Wood loads a scene of its own, with a preset written to the store
 * beforehand because the saved progress is read as the scene starts. The tests then either put the
 * walker in a zone and step the world, so that the triggers do the work, or call the walker's and
 * trees' methods directly.
 */
#include "idle/grow/tree/tree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "idle/common/walker_testing.h"
#include "platform/render/mesh_renderer.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

// The "tree" scene, loaded headless.
struct Wood {
  TestWorld t;
  playerTree* p = nullptr;

  explicit Wood(const std::function<void(Store&)>& preset = {}) {
    if (preset) preset(t.store());
    // With loads not followed, a scene the exit asks for is only noted in requestedScene(), and p
    // still points at a live walker for the checks after it.
    t.followSceneLoads(false);
    t.load("tree");
    p = t.findComponent<playerTree>();
    t.step();
  }
  GameObject& object(const std::string& name) { return t.object(name); }
  // Trees are numbered from 1 as in their stored flags, while tr counts from 0: tree 25 is tr[24].
  treeTree& tree(int n) { return *p->tr[static_cast<size_t>(n - 1)]->get<treeTree>(); }
  void placeAt(vec3 at) {
    // The height of the target is dropped to keep the walker on the floor. The steps afterwards
    // let the physics report the contacts that the jump began or ended.
    p->transform().setPosition({at.x, 0, at.z});
    t.step(2);
  }
  void moveToOpenFloor() { placeAt({0, 0, -11}); }
  int pileShown() {
    int n = 0;
    for (const auto& c : p->c) n += c->activeSelf() ? 1 : 0;
    return n;
  }
};

// Every flag but tree 1's stored as cut.
void onlyTreeOneStands(Store& s) {
  // Tree 1 gets no entry and so stands by default. This has to run as a preset, before the scene
  // reads the flags.
  for (int n = 2; n <= tree::kTrees; ++n) s.setInt("tree" + str(n), 0);
}

TEST(TreeSale, FortyPaysAHundredOnceAndRunsThePileDown) {
  Wood w;
  w.p->collected = 40;
  w.p->checkCollected(40);
  // The three lowest objects are switched on by hand; with the one above them that
  // checkCollected(40) shows, they make the four of a pile of 40.
  for (int k = 1; k <= 3; ++k) w.p->c[static_cast<size_t>(k - 1)]->setActive(true);
  ASSERT_EQ(w.pileShown(), 4);
  w.placeAt(w.object("sell").transform().position());
  // Wood sells at 2.5 a unit, so 40 units pay 100.
  EXPECT_EQ(w.p->soldText->text, "+ $100");
  EXPECT_FLOAT_EQ(w.p->money, 100);
  EXPECT_FLOAT_EQ(w.t.store().getFloat("money"), 100) << "stored at once";
  w.t.seconds(1);
  EXPECT_EQ(w.pileShown(), 0) << "one pile object less per ten units";
  EXPECT_EQ(w.p->soldText->text, "") << "cleared after a second";
  EXPECT_FALSE(w.p->showSold);
}

// The sale pays 350 x 2.5 = 875 on the first contact, while pileCount is still running down. The
// second visit must pay for newly collected wood only, of which there is none, and not for what
// the draining pile still shows.
TEST(TreeSale, WalkingInAgainWhileThePileDrainsDoesNotPayAgain) {
  Wood w;
  w.p->collected = 350;
  w.placeAt(w.object("sell").transform().position());
  EXPECT_FLOAT_EQ(w.p->money, 875);
  w.moveToOpenFloor();
  // Longer than the second for which the sold text stays, so the empty text checked at the end
  // means that the second visit wrote none.
  w.t.seconds(1.2f);
  ASSERT_GT(w.p->pileCount, 0) << "still draining";
  w.placeAt(w.object("sell").transform().position());
  w.t.seconds(0.5f);
  EXPECT_FLOAT_EQ(w.p->money, 875);
  EXPECT_EQ(w.p->soldText->text, "");
}

TEST(TreeWalk, SpeedInsideATreeFallsWithItsPowerAndStopsAboveFive) {
  // From 0 to 5 the speed is 0.5 less 0.05 for each point of power: 3 gives 0.5 - 0.15 = 0.35.
  // Below 0 it stays at 0.5, and from 6 on it is 0.
  const std::pair<int, float> table[] = {{-2, 0.5f}, {0, 0.5f}, {1, 0.45f}, {2, 0.4f},
                                         {3, 0.35f}, {4, 0.3f}, {5, 0.25f}, {6, 0}};
  for (auto [power, speed] : table) EXPECT_NEAR(tree::speedInTree(power), speed, 1e-6f) << power;

  for (auto [power, speed] : {std::pair{3, 0.35f}, std::pair{6, 0.0f}}) {
    SCOPED_TRACE(power);
    Wood w;
    w.tree(25).actualPower = power;
    w.placeAt(w.tree(25).transform().position());
    ASSERT_TRUE(w.p->treeCollided);
    float z = w.p->transform().position().z;
    w.t.holdJoystick({0, 1});
    // Over one second at full stick the distance walked equals the speed, 0.35 or 0. Either way
    // the walker is still inside the tree's zone, which reaches 1.1 from its middle.
    w.t.seconds(1);
    w.t.releaseJoystick();
    EXPECT_NEAR(w.p->transform().position().z - z, speed, 0.03f);
    EXPECT_TRUE(w.p->treeCollided);
  }
}

TEST(TreeTree, LosesHpEachStepInTheBladeAndThrowsChipsAtTheDrawnOffset) {
  Wood w;
  treeTree& tt = w.tree(1);
  GameObject& blade = *w.p->blade1;
  vec3 at = tt.transform().position();
  // Scripted draws take the chance out of the throw: 0 and 1 give a chip 1.25 to the left of the
  // tree and 1.25 above it, and the 5 further down gives none.
  Random::scriptInts({0, 1});
  tt.onTriggerStay(blade);
  EXPECT_FLOAT_EQ(tt.hp, 99.8f);
  bool thrown = false;
  for (auto& o : w.t.world().objects())
    if (o->name() == "chip" && std::abs(o->transform().position().x - (at.x - 1.25f)) < 1e-4f &&
        std::abs(o->transform().position().y - (at.y + 1.25f)) < 1e-4f)
      thrown = true;
  EXPECT_TRUE(thrown);
  Random::scriptInts({5});
  int before = static_cast<int>(w.t.world().objects().size());
  // The sell zone is passed in as something that is not a blade. Only the second call takes 0.2,
  // so the hit points go from 99.8 to 99.6 and not to 99.4.
  tt.onTriggerStay(w.object("sell"));
  tt.onTriggerStay(blade);
  EXPECT_FLOAT_EQ(tt.hp, 99.6f) << "only the blade cuts";
  EXPECT_EQ(static_cast<int>(w.t.world().objects().size()), before) << "no chip on a miss";
}

TEST(TreeTree, ResizesByHpBands) {
  // The values sit on both sides of the band edges. The first band runs from 90 up to 95 and gives
  // 0.475; each band of 10 below it takes off another 0.025, so 55 lies in the fifth band and
  // gives 0.5 - 5 x 0.025 = 0.375. At 95 and above the tree keeps its standing 0.5.
  const std::pair<float, float> bands[] = {{100, 0.5f},  {95, 0.5f},   {94.8f, 0.475f}, {90, 0.475f}, {89.9f, 0.45f},
                                           {55, 0.375f}, {10, 0.275f}, {9.9f, 0.25f},   {0, 0.25f}};
  for (auto [hp, scale] : bands) {
    Wood w;
    treeTree& tt = w.tree(1);
    tt.hp = hp;
    w.t.seconds(0.6f);
    EXPECT_NEAR(tt.transform().localScale().x, scale, 1e-6f) << hp;
  }
  float scale = 0;
  EXPECT_FALSE(tree::scaleForHp(-0.1f, scale));
}

TEST(TreeTree, AFelledTreeLeavesTheWalkerFreeStoresItsFlagAndPaysItsWood) {
  Wood w([](Store& s) { s.setFloat("capacity", 80); });
  treeTree& tt = w.tree(25);
  // At power 6 the speed inside the tree is 0, so a walker whose contact did not end with the
  // felling would stay stuck.
  tt.actualPower = 6;
  w.placeAt(tt.transform().position());
  ASSERT_TRUE(w.p->treeCollided);
  w.p->collected = 10;
  tt.hp = 0;
  w.t.step(3);
  EXPECT_EQ(tt.transform().position(), vec3(0, 100, 0));
  EXPECT_FALSE(w.p->treeCollided) << "the jump away ends the contact";
  EXPECT_EQ(w.t.store().getInt("tree25", 1), 0);
  EXPECT_EQ(w.p->t[24], 0);
  // A tree is worth 50 units: 10 + 50 = 60, shown as six objects of ten units each.
  EXPECT_FLOAT_EQ(w.p->collected, 60);
  EXPECT_EQ(w.pileShown(), 6);
  // The felled tree stays active for a while after its jump, and is switched off about a second
  // later.
  EXPECT_TRUE(tt.gameObject().activeSelf());
  w.t.seconds(1.1f);
  EXPECT_FALSE(tt.gameObject().activeSelf());

  // Hit points below 0 fell a tree just as 0 does. Its 50 units would make 110, which the capacity
  // of 80 cuts off.
  w.tree(24).hp = -1;
  w.t.step(2);
  EXPECT_FLOAT_EQ(w.p->collected, 80) << "clamped to the capacity";
  EXPECT_EQ(w.p->fullText->text, "Full!");
}

TEST(TreeStage, TheExitOpensOnlyWithEveryTreeCut) {
  Wood standing(onlyTreeOneStands);
  EXPECT_TRUE(standing.p->tr[0]->activeSelf()) << "a standing tree shows";
  EXPECT_FALSE(standing.p->tr[1]->activeSelf()) << "a cut tree is hidden";
  standing.placeAt(standing.object("exit").transform().position());
  EXPECT_FALSE(standing.p->canProceed);
  EXPECT_EQ(standing.t.requestedScene(), "");
  EXPECT_EQ(standing.t.store().getInt("stage", 1), 1);

  Wood cut([](Store& s) {
    for (int n = 1; n <= tree::kTrees; ++n) s.setInt("tree" + str(n), 0);
    s.setInt("stage", 3);
  });
  cut.t.step(2);
  EXPECT_TRUE(cut.p->canProceed);
  // Taking the exit stores stage 4 and sets all 49 flags back to 1, so that the scene it asks for
  // starts with every tree standing.
  cut.placeAt(cut.object("exit").transform().position());
  EXPECT_EQ(cut.t.requestedScene(), "tree");
  EXPECT_EQ(cut.t.store().getInt("stage"), 4);
  for (int n = 1; n <= tree::kTrees; ++n) EXPECT_EQ(cut.t.store().getInt("tree" + str(n)), 1) << n;
}

TEST(TreeStage, GroundTakesTheStageColour) {
  // The colours repeat every three stages: 4 is green, 5 blue, 6 pink, and 18, a multiple of three
  // like 6, pink again. Stages 0 and 19 lie outside the coloured range and keep the plain ground.
  const std::pair<int, const char*> cases[] = {{4, "ground green"}, {5, "ground blue"}, {6, "ground pink"},
                                               {18, "ground pink"}, {19, "ground"},     {0, "ground"}};
  for (auto [stage, material] : cases) {
    Wood w([stage](Store& s) { s.setInt("stage", stage); });
    auto* cube = w.t.findComponent<treeCube>();
    EXPECT_EQ(cube->gameObject().get<MeshRenderer>()->material()->name, material) << stage;
  }
}

TEST(TreeUpgrades, RowsShowTheLaddersAndBuyOnlyAtThePrice) {
  struct Case {
    int power, length;
    const char* powerPrice;
    const char* lengthPrice;
  };
  // The money covers every price here, so a refused purchase can only come from the end of a
  // ladder, which is level 12 for power and level 4 for length.
  const Case cases[] = {{1, 1, "$600", "$800"}, {2, 3, "$1300", "$6000"}, {12, 4, "Max Level", "Max Level"}};
  for (const Case& c : cases) {
    Wood w([&](Store& s) {
      s.setInt("power", c.power);
      s.setInt("length", c.length);
      s.setFloat("money", 100000);
    });
    EXPECT_EQ(w.p->powerLevelText->text, "LVL " + str(c.power));
    EXPECT_EQ(w.p->powerPriceText->text, c.powerPrice);
    EXPECT_EQ(w.p->lengthPriceText->text, c.lengthPrice);
    w.p->upgradePower();
    EXPECT_EQ(w.p->power, c.power == 12 ? 12 : c.power + 1);
  }

  // One short of the 800 that the second blade costs; the same call succeeds once the money is
  // exactly 800, and leaves 0.
  Wood w([](Store& s) { s.setFloat("money", 799); });
  EXPECT_TRUE(w.p->blade1->activeSelf());
  EXPECT_FALSE(w.p->blade2->activeSelf());
  w.p->upgradeLength();
  EXPECT_EQ(w.p->length, 1) << "short of the price";
  w.p->money = 800;
  w.p->upgradeLength();
  EXPECT_EQ(w.p->length, 2);
  EXPECT_FLOAT_EQ(w.p->money, 0);
  EXPECT_EQ(w.t.store().getInt("length"), 2);
  EXPECT_FALSE(w.p->blade1->activeSelf());
  EXPECT_TRUE(w.p->blade2->activeSelf());

  w.placeAt(w.object("stand").transform().position());
  EXPECT_TRUE(w.p->buyMenu->activeSelf());
  w.moveToOpenFloor();
  EXPECT_FALSE(w.p->buyMenu->activeSelf());
}

// The last standing tree: walk up to it, cut it down, sell its wood and take the exit.
TEST(TreePlay, CutTheLastTreeSellAndGoToTheNextStage) {
  Wood w(onlyTreeOneStands);
  const Transform& walker = w.p->transform();
  vec3 treeAt = w.tree(1).transform().position();
  // The walker stops 2.2 short of the trunk, outside the tree's zone, and then creeps on with a
  // light push. At 0.2 a step the 100 hit points last about 500 steps, so the blade has to stay in
  // the tree for long.
  ASSERT_TRUE(idle::walkTo(w.t, walker, treeAt - vec3(0, 0, 2.2f)));
  w.t.holdJoystick({0, 0.05f});
  ASSERT_TRUE(w.t.stepUntil([&] { return w.tree(1).killed; }, 15));
  w.t.releaseJoystick();
  w.t.step();
  EXPECT_FLOAT_EQ(w.p->collected, 50);
  ASSERT_TRUE(idle::walkTo(w.t, walker, w.object("sell").transform().position()));
  EXPECT_FLOAT_EQ(w.p->money, 125);
  // The walk may end before the walker reaches the middle of the exit, as soon as the next scene
  // has been asked for.
  ASSERT_TRUE(idle::walkTo(w.t, walker, w.object("exit").transform().position(), 0.4f, 20,
                           [&] { return !w.t.requestedScene().empty(); }));
  EXPECT_EQ(w.t.requestedScene(), "tree");
  EXPECT_EQ(w.t.store().getInt("stage"), 2);
  EXPECT_EQ(w.t.errors(), 0);
}

}  // namespace
