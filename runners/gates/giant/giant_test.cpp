/*
 * Plays the giant scenes through the shared gate scene fixture and checks what the player would
 * see: scale, animation, position, buttons and the stored level. A test opens a scene, often
 * writes `size`, `hp` or `attacking` directly to get close to the case it wants, and then steps
 * the game until the effect appears. The last test writes none of these fields and steers through
 * both tracks from start to end.
 */
#include "runners/gates/giant/giant.h"

#include <gtest/gtest.h>

#include <vector>

#include "runners/gates/common/gate_scene_test.h"

using namespace engine;

namespace {

// Shortcuts over the open scene. They look objects up again on each call, so they stay right after
// a test opens another scene.
class GiantTest : public gates::GateSceneTest<playerGiant> {
 protected:
  float scale() { return body().localScale().x; }
  giantAttacker& zone(size_t k = 0) { return *tagged("case").at(k)->get<giantAttacker>(); }
  // opponents() returns pointers to the zone's reference fields, hence the double dereference. The
  // place `k` must be one that the scene filled, so below the opCount the zone was built with.
  giantOpponent& opponent(giantAttacker& a, int k) {
    return *(*a.opponents()[static_cast<size_t>(k)])->get<giantOpponent>();
  }
  // An opponent put onto the giant, touching it from the next physics step on.
  void meet(giantOpponent& o) { o.transform().setPosition(body().position()); }
  // Reads the controller from the puppet's Animator, so the tests compare what the figure has been
  // given and not a flag of the player.
  const Controller& animation() { return player->puppet->getInChildren<Animator>(true)->controller(); }
};

TEST_F(GiantTest, OpensStandingAtSizeFourAndWalksFromBegin) {
  open("giant", 2);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(player->size, 4);
  // Size 4 gives 0.5 + 4 * 0.05 = 0.7.
  EXPECT_FLOAT_EQ(scale(), 0.7f);
  EXPECT_EQ(player->hp, 100);
  EXPECT_EQ(player->levelText->text, "Level 2");
  EXPECT_EQ(animation(), player->animIdle);
  // Opponents wait with their agents off.
  for (GameObject* o : tagged("opponent")) EXPECT_FALSE(o->get<NavMeshAgent>()->enabled());
  vec3 start = body().position();
  t().seconds(0.5f);
  EXPECT_EQ(body().position(), start);
  press("beginButton");
  EXPECT_FALSE(shown("beginButton"));
  EXPECT_EQ(animation(), player->animWalk);
  t().seconds(1);
  // One second of walking at 5.5 a second; the slack of 0.15 is worth about 0.03 s of walking.
  EXPECT_NEAR(body().position().z - start.z, 5.5f, 0.15f);
}

TEST_F(GiantTest, SizeSetsTheScale) {
  struct Case {
    int size;
    int kept;
    float scale;
  };
  // Above 21 the size stays and so does the scale before it (1.25 from size 15 here).
  const Case cases[] = {{-1, 0, 0.5f},  {4, 4, 0.7f},    {9, 9, 0.95f},  {16, 16, 1.3f},
                        {17, 17, 1.3f}, {18, 18, 1.35f}, {21, 21, 1.5f}, {22, 22, 1.25f}};
  open("giant");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    // Each case starts from size 15. Without this the row for 22 would follow the one for 21 and
    // keep its scale of 1.5.
    player->size = 15;
    player->checkSize();
    player->size = c.size;
    player->checkSize();
    EXPECT_EQ(player->size, c.kept);
    EXPECT_NEAR(scale(), c.scale, 1e-5f);
  }
}

TEST_F(GiantTest, GatesGrowAndShrinkByFiveAndStayStanding) {
  open("giant");
  GameObject& good = *tagged("good").front();
  touch(good);
  EXPECT_EQ(player->size, 9);
  EXPECT_NEAR(scale(), 0.95f, 1e-5f);
  EXPECT_TRUE(good.activeSelf());
  // Moves the giant off the gate and lets physics notice, so that the next touch counts as a new
  // entry.
  body().setPosition({0, 0, -4});
  t().step(2);
  // 17 + 5 = 22 is above the largest size that sets a scale, so the 1.3 of size 17 has to remain.
  player->size = 17;
  player->checkSize();
  touch(good);
  EXPECT_EQ(player->size, 22);
  EXPECT_NEAR(scale(), 1.3f, 1e-5f);
  body().setPosition({0, 0, -4});
  t().step(2);
  // 2 - 5 = -3, which checkSize() raises to 0.
  player->size = 2;
  touch(*tagged("bad").front());
  EXPECT_EQ(player->size, 0);
  EXPECT_NEAR(scale(), 0.5f, 1e-5f);
}

TEST_F(GiantTest, AnAttackZoneStopsTheGiantAndSendsItsGroup) {
  open("giant");
  giantAttacker& a = zone();
  ASSERT_EQ(a.opCount, 5);
  press("beginButton");
  GameObject& z = *tagged("case").front();
  // Starts off the middle, so the check of x below shows that the zone centres the giant.
  body().setPosition({1.5f, 0, z.transform().position().z - 2});
  ASSERT_TRUE(t().stepUntil([&] { return player->attacking; }, 2));
  EXPECT_EQ(body().position().x, 0);
  EXPECT_EQ(animation(), player->animIdle);
  for (int k = 0; k < 5; ++k) {
    giantOpponent& o = opponent(a, k);
    EXPECT_TRUE(o.canAttack);
    EXPECT_TRUE(o.agent->enabled());
  }
  // The first opponent to arrive starts the fight.
  ASSERT_TRUE(t().stepUntil([&] { return player->hp < 100; }, 4));
  EXPECT_EQ(animation(), player->animPunch);
  float z0 = body().position().z;
  t().seconds(0.5f);
  // `attacking` keeps fixedUpdate() from moving the giant, so z must match exactly.
  EXPECT_EQ(body().position().z, z0);
  // Reset by every physics step of the fight; a frame without one still counts.
  EXPECT_LE(player->idleTime, 0.08f);
}

TEST_F(GiantTest, AGroupSizeOutsideTheTableSendsNobodyAndTheGiantWalksOnAfter144Frames) {
  open("giant");
  giantAttacker& a = zone();
  // 6 is missing from the group sizes, so the zone still stops the giant but no opponent is sent
  // and nothing resets the timer.
  a.opCount = 6;
  press("beginButton");
  GameObject& z = *tagged("case").front();
  body().setPosition({0, 0, z.transform().position().z - 1.5f});
  ASSERT_TRUE(t().stepUntil([&] { return player->attacking; }, 2));
  // The frame that began the attack counted once.
  int frames = 1;
  // The cap of 300 ends the loop if the attack should never end; the count below then fails the
  // test.
  while (player->attacking && frames < 300) {
    t().step();
    ++frames;
  }
  EXPECT_EQ(frames, 144);
  for (GameObject* o : tagged("opponent")) EXPECT_FALSE(o->get<giantOpponent>()->canAttack);
  EXPECT_EQ(player->idleTime, 0);
  EXPECT_EQ(player->hp, 100);
  EXPECT_EQ(animation(), player->animWalk);
  // A bubble over the giant, gone 2 s later.
  std::vector<GameObject*> bubbles;
  // The bubble is created with the giant as its parent, so it is found among the giant's children.
  for (Transform* c : body().children())
    if (c->gameObject().get<giantBubble>()) bubbles.push_back(&c->gameObject());
  ASSERT_EQ(bubbles.size(), 1u);
  float z0 = body().position().z;
  t().seconds(2.1f);
  // 2.1 s at 5.5 a second is 11.55, so more than 10 shows that the giant walked on without a
  // further stop.
  EXPECT_GT(body().position().z, z0 + 10);
  EXPECT_FALSE(bubbles.front()->activeSelf());
}

TEST_F(GiantTest, SpentHitPointsCostASizeAndAtSizeZeroTheRun) {
  open("giant");
  press("beginButton");
  player->attacking = true;  // held still for the fight
  giantOpponent& o = opponent(zone(), 0);
  player->size = 1;
  // Less than the weakest hit of 0.55, so a single contact spends it.
  player->hp = 0.3f;
  meet(o);
  ASSERT_TRUE(t().stepUntil([&] { return player->size == 0; }, 1));
  EXPECT_EQ(player->hp, 100);
  EXPECT_FALSE(player->done);
  EXPECT_FALSE(shown("failButton"));
  EXPECT_NEAR(scale(), 0.5f, 1e-5f);

  // The same contact at size 0 now ends the run inside fight(), before update() could refill the
  // hit points.
  player->hp = 0.3f;
  ASSERT_TRUE(t().stepUntil([&] { return shown("failButton"); }, 1));
  EXPECT_TRUE(player->done);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_FALSE(player->bodyPart->activeSelf());
  EXPECT_FALSE(player->bodyPart2->activeSelf());
  // The default of -1 comes back, so a lost run has stored no level.
  EXPECT_EQ(t().store().getInt("level", -1), -1);
  clickIn("failButton");
  t().step();
  EXPECT_EQ(t().requestedScene(), "giant");
}

TEST_F(GiantTest, AnOpponentOutOfHitPointsIsHidden) {
  open("giant");
  player->attacking = true;
  giantOpponent& o = opponent(zone(), 0);
  // A hit takes 0.8 to 1, so the first leaves 0.5 to 0.7 and the second finishes the opponent.
  o.hp = 1.5f;
  meet(o);
  ASSERT_TRUE(t().stepUntil([&] { return !o.gameObject().activeSelf(); }, 1));
  EXPECT_LE(o.hp, 0);
  EXPECT_LT(player->hp, 100);
}

TEST_F(GiantTest, TheFinishWinsAndRaisesTheLevelWithTimeRunning) {
  open("giant", 3);
  press("beginButton");
  touch(*tagged("finish").front());
  EXPECT_TRUE(player->done);
  EXPECT_TRUE(shown("winButton"));
  EXPECT_TRUE(shown("winPar"));
  EXPECT_EQ(animation(), player->animDance);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(t().store().getInt("level"), 4);
  vec3 at = body().position();
  t().seconds(1);
  EXPECT_EQ(body().position(), at);
}

TEST_F(GiantTest, NextFollowsTheGiantRotation) {
  // Levels 1 and 2 take the first list of the rotation in order. For 3 and 6 the number in braces
  // matches the place in the second list of the scene expected.
  expectNextScenes("giant", {{1, {}, "giant2"}, {2, {}, "giant"}, {3, {0}, "giant"}, {6, {1}, "giant2"}, {0, {}, ""}});
}

// Steers for one gate of each row: "good" for a good play, "bad" for a poor one.
TEST_F(GiantTest, EachTrackIsWonGrowingAndLostShrinking) {
  // A poor run drops from 4 to 0 at its first bad gate and meets the first group with one bar of
  // 100 hit points. Five opponents fought to the end cost about 275 to 406. A good run reaches the
  // same zone at size 14 or more.
  for (const char* scene : {"giant", "giant2"})
    for (bool wellPlayed : {true, false}) {
      SCOPED_TRACE(std::string(scene) + (wellPlayed ? " good" : " poor"));
      open(scene, 1);
      std::vector<GameObject*> targets = tagged(wellPlayed ? "good" : "bad");
      press("beginButton");
      auto* stick = t().findComponent<Joystick>();
      ASSERT_TRUE(t().stepUntil(
          [&] {
            stick->setAxes(steerFor(targets, 0.6f));
            return shown("winButton") || shown("failButton");
          },
          90));
      EXPECT_EQ(shown("winButton"), wellPlayed);
      if (wellPlayed) {
        EXPECT_GT(player->size, 4);
      }
    }
}

}  // namespace
