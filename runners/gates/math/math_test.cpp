/*
 * Checks the number column in its real scenes: pickups, merges, the finish total and the choice of
 * the next track. The fixture puts the runner on an object and takes it away again, so that
 * contacts begin one at a time and can be repeated. Cube numbers are overwritten just before
 * pickup, which lets a case choose its own column. The play-through fixture at the end steers over
 * whole tracks, once for high numbers and once for low ones.
 */
#include "runners/gates/math/math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runners/gates/common/gate_scene_test.h"

using namespace engine;

namespace {

constexpr float kTrackTop = 0.5f;

class MathTest : public gates::GateSceneTest<mathPlayer> {
 protected:
  void touch(GameObject& object) { standOn(object, kTrackTop); }
  // Onto the object, then back behind the start, out of everything.
  void visit(GameObject& object) {
    touch(object);
    // Leaving the object lets a later visit begin a new contact; the gates act on contacts that
    // begin. The two steps give the engine time to notice that the old one ended.
    body().setPosition({0, kTrackTop, -4});
    t().step(2);
  }
  // Takes the next track cubes, each holding the number given.
  void take(std::vector<int> numbers) {
    // Cubes already taken are inactive and not listed, so a second call goes on with those still
    // standing.
    std::vector<GameObject*> cubes = tagged("cube");
    ASSERT_GE(cubes.size(), numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i) {
      // Set before the touch, as the pickup copies the number at that moment.
      cubes[i]->get<mathCube>()->number = numbers[i];
      visit(*cubes[i]);
    }
  }
  GameObject& gate(const char* tag) { return *tagged(tag).front(); }
  // Slots count from 1, the top cube. An empty or hidden slot gives null, so tests can ask whether
  // a slot is in use.
  mathCubePlayer* slot(int k) {
    Ref<GameObject>* slots[] = {&player->c1, &player->c2, &player->c3, &player->c4,
                                &player->c5, &player->c6, &player->c7};
    GameObject* o = slots[k - 1]->get();
    return o && o->activeInHierarchy() ? o->get<mathCubePlayer>() : nullptr;
  }
  float height(int k) { return slot(k)->transform().position().y; }
  float rider() { return player->puppet->transform().position().y; }
  // Effects are made as children of the runner, so counting its children by name tells how many
  // times one was shown.
  int effects(const char* name) {
    int n = 0;
    for (Transform* c : body().children()) n += c->gameObject().name() == name ? 1 : 0;
    return n;
  }
  const Controller& animation() { return player->puppet->getInChildren<Animator>(true)->controller(); }
};

TEST_F(MathTest, OpensStandingWithAnEmptyColumnAndTheLevel) {
  open("math", 3);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(player->levelText->text, "Level 3");
  EXPECT_EQ(player->scoreText->text, "");
  EXPECT_EQ(player->cubeCount, 0);
  EXPECT_EQ(animation(), player->animIdle);
  // Track cubes show their numbers.
  for (GameObject* cube : tagged("cube")) {
    auto* c = cube->get<mathCube>();
    EXPECT_EQ(c->wordText->text, str(c->number));
  }
  vec3 start = body().position();
  // The runner must not move before the button is pressed.
  t().seconds(0.5f);
  EXPECT_EQ(body().position(), start);
  press("beginButton");
  EXPECT_FALSE(shown("beginButton"));
  EXPECT_EQ(animation(), player->animWalk);
  t().seconds(1);
  // One second at the forward speed of 6.25. A frame covers about 0.1, so the tolerance allows for
  // one frame more or less.
  EXPECT_NEAR(body().position().z - start.z, 6.25f, 0.15f);
}

TEST_F(MathTest, PickupsGoUnderTheColumnUpToSeven) {
  open("math");
  take({4});
  ASSERT_NE(slot(1), nullptr);
  EXPECT_EQ(slot(1)->gameObject().tag(), "c1");
  EXPECT_EQ(slot(1)->gameObject().parent(), &player->gameObject());
  EXPECT_EQ(slot(1)->number, 4);
  EXPECT_EQ(slot(1)->wordText->text, "4");  // set just after the copy
  // One cube: it stands at 0.9 and the rider 0.4 higher.
  EXPECT_NEAR(rider(), 1.3f, 1e-4f);
  EXPECT_NEAR(height(1), 0.9f, 1e-4f);
  EXPECT_EQ(animation(), player->animIdle);

  take({1, 2, 3, 4, 5, 6});
  EXPECT_EQ(player->cubeCount, 7);
  EXPECT_NEAR(rider(), 6.1f, 1e-4f);
  for (int k = 1; k <= 7; ++k) {
    // New cubes go in at the bottom, so slot 1 rises to 0.9 + 6 x 0.8 = 5.7 while slot 7 is at
    // 0.9.
    EXPECT_NEAR(height(k), 0.9f + 0.8f * static_cast<float>(7 - k), 1e-4f) << "slot " << k;
    EXPECT_EQ(slot(k)->gameObject().tag(), "c" + str(k));
  }
  // An eighth cube is refused and stays on the track.
  GameObject& eighth = *tagged("cube").front();
  visit(eighth);
  EXPECT_EQ(player->cubeCount, 7);
  EXPECT_TRUE(eighth.activeSelf());
}

TEST_F(MathTest, GatesMergeTheColumnIntoItsTopCube) {
  struct Case {
    std::vector<int> cubes;
    const char* gate;
    int result;
  };
  // Good gates add up: 5 + 7 + 2 = 14. Bad gates subtract the rest from the top cube: 14 - 20 = -6
  // and 9 - 6 = 3. Results below zero are kept as they are.
  const Case cases[] = {{{5, 7, 2}, "good", 14},
                        {{14, 20}, "bad", -6},
                        {{3, 4, 5}, "bad", -6},
                        {{1, 2, 3, 4, 5, 6, 7}, "good", 28},
                        {{9, 1, 1, 1, 1, 1, 1}, "bad", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.gate) + " over " + str(static_cast<int>(c.cubes.size())));
    open("math");
    take(c.cubes);
    // Held as Refs, because a merge may destroy these cubes; the check further down accepts a cube
    // that is gone or one that is hidden.
    std::vector<Ref<GameObject>> below;
    for (int k = 2; k <= static_cast<int>(c.cubes.size()); ++k) below.push_back(&slot(k)->gameObject());
    // A value that no merge here yields, so the 0 expected later shows that the gate cleared it.
    player->memoryNumber = 99;
    visit(gate(c.gate));
    EXPECT_EQ(player->cubeCount, 1);
    ASSERT_NE(slot(1), nullptr);
    EXPECT_EQ(slot(1)->number, c.result);
    EXPECT_EQ(slot(1)->wordText->text, str(c.result));
    EXPECT_EQ(player->memoryNumber, 0);
    for (const Ref<GameObject>& o : below) EXPECT_FALSE(o && o->activeInHierarchy());
    for (int k = 2; k <= 7; ++k) EXPECT_EQ(slot(k), nullptr);
    EXPECT_NEAR(height(1), 0.9f, 1e-4f);
    EXPECT_NEAR(rider(), 1.3f, 1e-4f);
    EXPECT_EQ(animation(), player->animIdle);
    EXPECT_EQ(effects(std::string(c.gate) == "good" ? "greenPar" : "redPar"), 1);
  }
}

TEST_F(MathTest, GatesMetWithFewerThanTwoCubesOnlyShowTheirEffect) {
  open("math");
  player->memoryNumber = 5;
  visit(gate("good"));
  visit(gate("bad"));
  EXPECT_EQ(player->cubeCount, 0);
  EXPECT_EQ(player->memoryNumber, 5);
  // One cube is still too few to merge, so the 8 keeps its sign and value at the bad gate.
  take({8});
  visit(gate("bad"));
  visit(gate("bad"));  // the gate stands: every contact that begins counts
  EXPECT_EQ(player->cubeCount, 1);
  EXPECT_EQ(slot(1)->number, 8);
  EXPECT_EQ(effects("greenPar"), 1);
  // One red effect came with the empty column and two with the single cube.
  EXPECT_EQ(effects("redPar"), 3);
  EXPECT_EQ(t().errors(), 0);
}

TEST_F(MathTest, TheFinishWantsATotalOfThirty) {
  struct Case {
    std::vector<int> cubes;
    bool won;
    const char* text;
  };
  // The target itself wins: 30 passes and 29 does not. The empty column counts as 0, and negative
  // cubes lower the sum: 40 - 2 + 1 = 39.
  const Case cases[] = {{{10, 20}, true, "You made a total of 30!"},
                        {{29}, false, "You made a total of 29\nToo low!"},
                        {{}, false, "You made a total of 0\nToo low!"},
                        {{40, -2, 1}, true, "You made a total of 39!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    open("math", 2);
    take(c.cubes);
    // A plain touch and not a visit, because the finish stops time.
    touch(*tagged("finish").front());
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(player->scoreText->text, c.text);
    EXPECT_EQ(shown("winButton"), c.won);
    EXPECT_EQ(shown("winPar"), c.won);
    EXPECT_EQ(shown("failButton"), !c.won);
    // The stored level starts at 2 and goes up on a win alone.
    EXPECT_EQ(t().store().getInt("level"), c.won ? 3 : 2);
  }
}

TEST_F(MathTest, NextFollowsTheNumberRotationAndRestartReloads) {
  // A row holds the level, the picks handed to the random choice and the scene expected. From
  // level 3 on, pick 0 means math, 1 math2 and 2 math3; level 0 asks for no scene.
  expectNextScenes(
      "math2",
      {{1, {}, "math2"}, {2, {}, "math3"}, {3, {0}, "math"}, {5, {1}, "math2"}, {9, {2}, "math3"}, {0, {}, ""}});
  open("math3");
  // The column is empty, so this finish is lost and the restart button is up.
  touch(*tagged("finish").front());
  clickIn("failButton");
  t().step();
  EXPECT_EQ(t().requestedScene(), "math3");
}

// Steers for one object of each row: the best of the row for a good play, the worst for a poor one.
class MathPlayThrough : public MathTest {
 protected:
  bool play(const char* scene, bool wellPlayed) {
    open(scene, 1);
    std::vector<GameObject*> targets;
    std::vector<GameObject*> all = tagged("cube");
    for (const char* tag : {"good", "bad"})
      for (GameObject* g : tagged(tag)) all.push_back(g);
    // Sorted along the track so that the objects of one row stand next to each other in the list.
    std::sort(all.begin(), all.end(),
              [](GameObject* a, GameObject* b) { return a->transform().position().z < b->transform().position().z; });
    // A row is whatever lies within 0.5 of its first object. The distance is taken from that
    // object and not from the last one added, so a row cannot creep along the track. `i` then
    // jumps to the start of the next row.
    for (size_t i = 0; i < all.size();) {
      size_t j = i;
      while (j < all.size() && std::abs(all[j]->transform().position().z - all[i]->transform().position().z) < 0.5f)
        ++j;
      GameObject* best = all[i];
      for (size_t r = i; r < j; ++r) {
        if (better(*all[r], *best, wellPlayed)) best = all[r];
      }
      targets.push_back(best);
      i = j;
    }
    // The targets are chosen before the runner moves, while the cubes are all still on the track.
    press("beginButton");
    auto* stick = t().findComponent<Joystick>();
    return t().stepUntil(
        [&] {
          // Set anew on each check, since the steering depends on where the runner is by then.
          stick->setAxes(steerFor(targets, 0.6f));
          return shown("winButton") || shown("failButton");
        },
        60);
  }
  // A good play takes the higher number and the "good" gate; a poor one the opposite.
  static bool better(GameObject& a, GameObject& b, bool wellPlayed) {
    // Gates get 1000 or -1000, far from the cube numbers, so a good gate ranks above a bad one
    // whatever else is in the row. On a tie the first object found stays.
    auto worth = [](GameObject& o) {
      if (auto* c = o.get<mathCube>()) return c->number;
      return o.compareTag("good") ? 1000 : -1000;
    };
    return wellPlayed ? worth(a) > worth(b) : worth(a) < worth(b);
  }
};

TEST_F(MathPlayThrough, EveryTrackIsWonByTakingHighNumbersAndGoodGates) {
  for (const char* scene : {"math", "math2", "math3"}) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(play(scene, true));
    EXPECT_TRUE(shown("winButton"));
    EXPECT_GE(player->memoryNumber, 30);
    // The level was opened at 1, so 2 means that the win was counted once.
    EXPECT_EQ(t().store().getInt("level"), 2);
    EXPECT_EQ(t().errors(), 0);
  }
}

TEST_F(MathPlayThrough, EveryTrackIsLostByTakingLowNumbersAndBadGates) {
  for (const char* scene : {"math", "math2", "math3"}) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(play(scene, false));
    EXPECT_TRUE(shown("failButton"));
    EXPECT_LT(player->memoryNumber, 30);
    // A loss leaves the stored level at 1.
    EXPECT_EQ(t().store().getInt("level"), 1);
  }
}

}  // namespace
