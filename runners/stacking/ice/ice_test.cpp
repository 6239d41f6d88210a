/*
 * Drives playerIce in its real scenes and checks that the scoop count, the thirteen scoop objects
 * and their materials stay in step. Most tests put the runner onto a pickup or an obstacle, move
 * it back behind the start, and then compare the cone as a string of shown and hidden slots. The
 * finish and the choice of the next scene are checked from tables of cases, and a parameterised
 * test plays both tracks from the begin button to the next scene.
 */
#include "runners/stacking/ice/ice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/mesh_renderer.h"
#include "runners/gates/common/gate_scene_test.h"
#include "runners/stacking/common/next_scene_testing.h"

using namespace engine;

namespace {

const char* const kFlavourTags[] = {"ice brown", "ice white", "ice red", "ice green"};

class IceTest : public gates::GateSceneTest<playerIce> {
 protected:
  // Leaving the object ends the contact, and the two steps let update() run. That is why a count
  // of -1 is already back at 0 by the time take() returns.
  void stepAside() {
    body().setPosition({0, 0, -5});
    t().step(2);
  }
  void take(GameObject& o) {
    touch(o);
    stepAside();
  }
  // The pickups of every flavour, nearest first.
  std::vector<GameObject*> pickups() {
    std::vector<GameObject*> out;
    for (const char* tag : kFlavourTags)
      for (GameObject* g : tagged(tag)) out.push_back(g);
    // The sort is stable, so pickups of the same row, which share a z, keep the order of
    // kFlavourTags and the sequence is the same on each run.
    std::stable_sort(out.begin(), out.end(), [](GameObject* a, GameObject* b) {
      return a->transform().position().z < b->transform().position().z;
    });
    return out;
  }
  // `objBegin`, then `obj1` to `obj12`.
  std::string cone() {
    // Two scoops, for instance, read "0 110000000000": the single first scoop is hidden and the
    // pair is shown.
    std::string s(1, player->objBegin->activeSelf() ? '1' : '0');
    s += ' ';
    for (const auto& o : player->obj) s += o->activeSelf() ? '1' : '0';
    return s;
  }
  static const MaterialRef& material(const Ref<GameObject>& o) { return o->get<MeshRenderer>()->material(); }
  // Falls through to green, so it must be given a pickup that carries one of the four flavour
  // tags.
  const MaterialRef& flavourOf(GameObject& pickup) {
    if (pickup.compareTag("ice brown")) return player->brown;
    if (pickup.compareTag("ice white")) return player->white;
    if (pickup.compareTag("ice red")) return player->red;
    return player->green;
  }
};

TEST_F(IceTest, ScoopsFillTheSlotsFromOneToTwelveAndAThirteenthOnlyCounts) {
  open("ice1");
  const char* const expected[] = {
      "1 000000000000", "0 110000000000", "0 111000000000", "0 111100000000", "0 111110000000",
      "0 111111000000", "0 111111100000", "0 111111110000", "0 111111111000", "0 111111111100",
      "0 111111111110", "0 111111111111", "0 111111111111",
  };
  std::vector<GameObject*> all = pickups();
  // The loop below indexes thirteen pickups, so a track with fewer has to stop the test here.
  ASSERT_GE(all.size(), std::size(expected));
  std::vector<const MaterialRef*> flavours;
  for (size_t n = 0; n < std::size(expected); ++n) {
    // These point at the player's own material fields and hold only while this scene is open.
    flavours.push_back(&flavourOf(*all[n]));
    take(*all[n]);
    EXPECT_FALSE(all[n]->activeSelf());
    EXPECT_EQ(player->objCount, static_cast<int>(n + 1));
    EXPECT_EQ(cone(), expected[n]) << "after " << n + 1;
  }
  // The pair keeps the first scoop's flavour and takes the second's; the pile its own.
  EXPECT_EQ(material(player->obj[0]), *flavours[0]);
  EXPECT_EQ(material(player->obj[1]), *flavours[1]);
  // From the third scoop on, slot i belongs to pickup i: the third pickup, index 2, colours
  // obj[2].
  for (size_t i = 2; i < 12; ++i) EXPECT_EQ(material(player->obj[i]), *flavours[i]);

  // An obstacle at 13 only lowers the count; the next hides the twelfth scoop.
  std::vector<GameObject*> obstacles = tagged("obstacle");
  take(*obstacles[0]);
  EXPECT_FALSE(obstacles[0]->activeSelf());
  EXPECT_EQ(player->objCount, 12);
  EXPECT_EQ(cone(), "0 111111111111");
  take(*obstacles[1]);
  EXPECT_EQ(player->objCount, 11);
  EXPECT_EQ(cone(), "0 111111111110");
  EXPECT_EQ(t().errors(), 0);
}

TEST_F(IceTest, ObstaclesTakeTheTopScoopOffDownToTheFirstAndSpawnTheirEffectOnAnEmptyCone) {
  open("ice1");
  std::vector<GameObject*> all = pickups();
  const MaterialRef& first = flavourOf(*all[0]);
  take(*all[0]);
  take(*all[1]);
  take(*all[2]);
  std::vector<GameObject*> obstacles = tagged("obstacle");
  take(*obstacles[0]);
  EXPECT_EQ(cone(), "0 110000000000");
  take(*obstacles[1]);
  EXPECT_EQ(cone(), "1 000000000000");
  EXPECT_EQ(material(player->objBegin), first);
  take(*obstacles[2]);
  EXPECT_EQ(cone(), "0 000000000000");
  EXPECT_EQ(player->objCount, 0);

  // On the empty cone the effect still comes, and the count dips to -1 until the frame's floor.
  auto effects = [&] {
    int n = 0;
    for (auto& o : t().world().objects()) n += o->name() == "obstaclePar" ? 1 : 0;
    return n;
  };
  // Effects of the three earlier hits may still be in the world, so only the difference counts.
  int before = effects();
  take(*obstacles[3]);
  EXPECT_EQ(effects(), before + 1);
  EXPECT_EQ(player->objCount, 0);
  // Called directly, with no frame after it, the count can be seen at -1; the step below then
  // applies the floor.
  player->checkObj();
  EXPECT_EQ(player->objCount, -1);
  t().step();
  EXPECT_EQ(player->objCount, 0);
  EXPECT_EQ(t().errors(), 0);
}

TEST_F(IceTest, TheFinishWordFollowsTheScoopsOnTheCone) {
  struct Case {
    int count;
    const char* text;
  };
  // The counts sit on both sides of the limits 2, 5 and 8. With 3, for example, the first row
  // fails, since 3 is above 2, and the second matches, since 3 is not above 5.
  const Case cases[] = {{0, "Not bad!"},      {2, "Not bad!"},      {3, "Good!"},        {5, "Good!"},
                        {6, "Nicely done!!"}, {8, "Nicely done!!"}, {9, "Very nice!!!"}, {13, "Very nice!!!"}};
  for (const Case& c : cases) {
    // Each case needs a fresh scene, because the finish stops time and raises the level. Opened at
    // level 3, it must store 4.
    open("ice2", 3);
    player->objCount = c.count;
    touch(*tagged("finish").front());
    EXPECT_EQ(player->finishText->text, c.text) << c.count;
    EXPECT_TRUE(shown("winButton") && shown("winPar"));
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_FALSE(player->done);
    EXPECT_EQ(t().store().getInt("level"), 4);
  }
}

TEST(Ice, NextFollowsTheLevelReadAtCreation) {
  struct Case {
    int level, draw;
    const char* scene;
  };
  // A draw of -1 marks the levels that the first list settles alone. Past its three entries the
  // draw picks from the second list: level 7 with draw 1 gives "ice2".
  const Case cases[] = {{1, -1, "ice1"}, {2, -1, "ice2"}, {3, -1, "ice2"}, {4, 0, "ice1"}, {7, 1, "ice2"}, {0, -1, ""}};
  for (const Case& c : cases)
    EXPECT_EQ(runners::nextSceneFrom<playerIce>("ice1", c.level, c.draw), c.scene) << "level " << c.level;
}

class IcePlay : public IceTest, public ::testing::WithParamInterface<const char*> {};

// The time scale falling to 0 is the sign that the finish was crossed; if that does not happen
// within the limit of 20, the test fails. Level 2 leads to "ice2" whichever track was played, so
// one expectation serves both parameters.
TEST_P(IcePlay, PilesTheScoopsUpAndWinsAtTheFinish) {
  open(GetParam(), 2);
  ASSERT_TRUE(t().click(*player->beginButton));
  ASSERT_TRUE(t().stepUntil(
      [&] {
        player->joystick->setAxes(steerFor(pickups(), 0.8f));
        return Time::timeScale() == 0;
      },
      20));
  // Nine is the smallest count past the limit of 8, so this and the word below must agree.
  EXPECT_GE(player->objCount, 9);
  EXPECT_EQ(player->finishText->text, "Very nice!!!");
  EXPECT_TRUE(shown("winButton"));
  EXPECT_EQ(t().store().getInt("level"), 3);
  clickIn("winButton");
  t().step();
  EXPECT_EQ(t().requestedScene(), "ice2");
  EXPECT_EQ(t().errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Tracks, IcePlay, ::testing::Values("ice1", "ice2"));

}  // namespace
