/*
 * Drives the pencil scenes through simulated steps and checks the size, scale, panels, time scale
 * and stored level. The shorter tests put the pencil onto single tagged objects with take, while
 * the play-through tests steer whole tracks by routes of lane changes. Tests that loop over
 * outcomes reopen the scene for each case, because a loss leaves time stopped and parts hidden.
 * Expected sizes follow from the start size 10 and the steps +5, -9 and -1.
 */
#include "runners/stacking/pencil/pencil.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/render/mesh_renderer.h"
#include "runners/gates/common/gate_scene_test.h"
#include "runners/stacking/common/next_scene_testing.h"

using namespace engine;

namespace {

class PencilTest : public gates::GateSceneTest<playerPencil> {
 protected:
  // The pencil rides its carrier: steps aside by moving both.
  void stepAside() {
    // The pencil's local position is relative to the carrier, so zeroing it too puts the pencil at
    // z -5, clear of the track's items, and the next touch begins a new contact.
    carrier().setPosition({0, 0, -5});
    body().setLocalPosition({0, 0, 0});
    t().step(2);
  }
  Transform& carrier() { return *body().parent(); }
  void take(GameObject& o) {
    touch(o);
    stepAside();
  }
  vec3 scale() { return body().localScale(); }
};

TEST_F(PencilTest, TheSizeSetsTheLengthFromOneToThirtyAndEndsTheRunOutsideIt) {
  struct Case {
    int size;
    float length;  // 0 when the run ends
  };
  // 0 and 31 are the first sizes outside the table at either end; there the scale keeps its last
  // value.
  const Case cases[] = {{1, 0.13f}, {10, 0.22f}, {30, 0.42f}, {0, 0}, {31, 0}};
  for (const Case& c : cases) {
    open("pencil");
    EXPECT_NEAR(scale().y, 0.22f, 1e-6f);  // the start size, 10
    player->size = c.size;
    player->resize();
    if (c.length > 0) {
      EXPECT_FLOAT_EQ(scale().x, c.length / 2) << c.size;
      EXPECT_FLOAT_EQ(scale().y, c.length) << c.size;
      EXPECT_FLOAT_EQ(scale().z, c.length) << c.size;
      EXPECT_FALSE(shown("failButton"));
    } else {
      // Before the finish line the run is lost.
      EXPECT_NEAR(scale().y, 0.22f, 1e-6f) << c.size;
      EXPECT_TRUE(shown("failButton")) << c.size;
      EXPECT_FALSE(player->part1->activeSelf());
      EXPECT_FALSE(player->part2->activeSelf());
      EXPECT_EQ(Time::timeScale(), 0);
    }
  }
}

TEST_F(PencilTest, PensPapersAndObstaclesChangeTheSize) {
  open("pencil");
  take(*tagged("pen").front());
  EXPECT_EQ(player->size, 15);
  GameObject& bad = *tagged("penBad").front();
  take(bad);
  EXPECT_FALSE(bad.activeSelf());
  EXPECT_EQ(player->size, 6);
  // The first pen is inactive by now, so this is another one: 6 + 5 = 11, and the obstacle then
  // leaves 2.
  take(*tagged("pen").front());
  GameObject& obstacle = *tagged("obstacle").front();
  take(obstacle);
  EXPECT_FALSE(obstacle.activeSelf());
  EXPECT_EQ(player->size, 2);

  // A paper piece is written on and goes 0.125 s later.
  GameObject& piece = *tagged("paper").front();
  touch(piece);
  EXPECT_EQ(player->size, 1);
  EXPECT_EQ(piece.get<MeshRenderer>()->material(), player->matBlack);
  EXPECT_TRUE(piece.activeSelf());
  t().seconds(0.15f);
  EXPECT_FALSE(piece.activeSelf());
  EXPECT_FALSE(shown("failButton"));
  EXPECT_EQ(t().errors(), 0);
}

TEST_F(PencilTest, TheTenthPaperBeforeAnyPenLosesTheLevel) {
  open("pencil");
  std::vector<GameObject*> pieces = tagged("paper");
  for (int i = 0; i < 9; ++i) take(*pieces[static_cast<size_t>(i)]);
  EXPECT_EQ(player->size, 1);
  EXPECT_FALSE(shown("failButton"));
  take(*pieces[9]);
  EXPECT_EQ(player->size, 0);
  EXPECT_TRUE(shown("failButton"));
  EXPECT_FALSE(player->done);
  clickIn("failButton");
  t().step();
  EXPECT_EQ(t().requestedScene(), "pencil");
}

TEST_F(PencilTest, APenPastThirtyLosesBeforeTheFinishAndWinsAfterIt) {
  for (bool finished : {false, true}) {
    open("pencil", 5);
    ASSERT_TRUE(t().click(*player->beginButton));
    if (finished) take(*tagged("finish").front());
    EXPECT_EQ(player->finished, finished);
    // One pen from 26 gives 31, just past the table, so the same contact shows both outcomes.
    player->size = 26;
    player->resize();
    take(*tagged("pen").front());
    EXPECT_EQ(player->size, 31);
    EXPECT_EQ(shown("winButton") && shown("winPar"), finished);
    EXPECT_EQ(shown("failButton"), !finished);
    EXPECT_EQ(player->done, finished);
    EXPECT_EQ(Time::timeScale(), finished ? 1 : 0);
    EXPECT_EQ(t().store().getInt("level"), finished ? 6 : 5);
  }
}

TEST(Pencil, NextFollowsTheLevelReadAtCreation) {
  struct Case {
    int level, draw;
    const char* scene;
  };
  // A draw of -1 scripts no random number: levels 1 and 2 have fixed scenes, and level 0 leads to
  // none.
  const Case cases[] = {{1, -1, "pencil2"}, {2, -1, "pencil"}, {3, 0, "pencil"}, {4, 1, "pencil2"}, {0, -1, ""}};
  for (const Case& c : cases)
    EXPECT_EQ(runners::nextSceneFrom<playerPencil>("pencil", c.level, c.draw), c.scene) << "level " << c.level;
}

// Routes of lane changes that keep the size in range on each track.
struct Route {
  const char* scene;
  std::vector<std::pair<float, float>> legs;  // keep to x (second) until z (first)
};

class PencilPlay : public PencilTest, public ::testing::WithParamInterface<Route> {};

TEST_P(PencilPlay, WritesItselfOutOnThePaperPastTheFinish) {
  open(GetParam().scene, 1);
  ASSERT_TRUE(t().click(*player->beginButton));
  std::vector<Leg> legs;
  for (auto [z, x] : GetParam().legs) legs.push_back({z, x});
  ASSERT_TRUE(runRoute(legs, 30));
  EXPECT_TRUE(shown("winButton"));
  EXPECT_TRUE(player->finished && player->done);
  EXPECT_LE(player->size, 0);
  EXPECT_EQ(t().store().getInt("level"), 2);
  clickIn("winButton");
  t().step();
  // The level read at the start is still 1 although the win has stored 2, so both tracks lead
  // here.
  EXPECT_EQ(t().requestedScene(), "pencil2");
  EXPECT_EQ(t().errors(), 0);
}

// Counting one item a row, the first route goes 10, 15, 14, 19, 24, 23, 28, 27, and 27 strips past
// the line use it up. The second has 27 at z 38 and keeps right there, because the middle pen
// would make 32 and lose.
INSTANTIATE_TEST_SUITE_P(
    Tracks, PencilPlay,
    ::testing::Values(
        Route{"pencil", {{12, -0.85f}, {20, 0}, {28, 0.85f}, {36, -0.85f}, {100, 0}}},
        Route{"pencil2",
              {{12, 0}, {16, -0.85f}, {24, 0.85f}, {28, 0.85f}, {32, -0.85f}, {36, 0}, {40, 0.85f}, {100, 0}}}));

TEST_F(PencilTest, RunningDownTheMiddleLosesTheLevel) {
  open("pencil");
  ASSERT_TRUE(t().click(*player->beginButton));
  // The middle lane gives 10, 9, 14, 5, 4 and then -5 at the bad pen at z 30, before the line at z
  // 44.
  ASSERT_TRUE(runRoute({{100, 0}}, 20));
  EXPECT_TRUE(shown("failButton"));
  EXPECT_FALSE(player->finished);
  EXPECT_LT(player->size, 1);
}

}  // namespace
