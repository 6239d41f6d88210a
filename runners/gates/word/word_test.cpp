/*
 * Checks the word runner's column, scoring, colours and level order, then plays whole tracks by
 * steering. Most tests place the runner on tagged objects and step, which lets them choose the
 * order of contacts without running the track. Slots and the count are read from the player, while
 * heights are compared with the layout's numbers. The play-through class at the end adds a pilot
 * that picks one cube of each row and steers away from "bad" objects.
 */
#include "runners/gates/word/word.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/render/mesh_renderer.h"
#include "runners/gates/common/gate_scene_test.h"

using namespace engine;

namespace {

// The height of the track's surface in the word scenes; the runner's origin rests on it.
constexpr float kTrackTop = 0.5f;

class WordTest : public gates::GateSceneTest<wordPlayer> {
 protected:
  // Replaces the fixture's own touch, so that visit and the tests place the runner at this track's
  // height.
  void touch(GameObject& object) { standOn(object, kTrackTop); }
  // Onto the object, then back behind the start, out of everything.
  void visit(GameObject& object) {
    touch(object);
    body().setPosition({0, kTrackTop, -4});
    t().step(2);
  }
  // Takes the next n letter cubes along the track; returns their letters.
  std::vector<std::string> take(int n) {
    std::vector<std::string> letters;
    // Asked for again on each call, so cubes already taken are left out and a second call goes on
    // where the first stopped. Both cubes of a row count, not just the right letter.
    std::vector<GameObject*> cubes = tagged("good");
    EXPECT_GE(static_cast<int>(cubes.size()), n);
    for (int i = 0; i < n && i < static_cast<int>(cubes.size()); ++i) {
      // Noted before the visit, in the order in which the letters will enter the column.
      letters.push_back(cubes[static_cast<size_t>(i)]->get<wordCube>()->letter);
      visit(*cubes[static_cast<size_t>(i)]);
    }
    return letters;
  }
  // Counts from 0, unlike slot, which counts from 1 as the c1 to c11 fields do.
  std::string* target(int i) {
    std::string* s[] = {&player->s1, &player->s2, &player->s3, &player->s4,  &player->s5, &player->s6,
                        &player->s7, &player->s8, &player->s9, &player->s10, &player->s11};
    return s[i];
  }
  wordCubePlayer* slot(int k) {
    Ref<GameObject>* slots[] = {&player->c1, &player->c2, &player->c3, &player->c4,  &player->c5, &player->c6,
                                &player->c7, &player->c8, &player->c9, &player->c10, &player->c11};
    GameObject* o = slots[k - 1]->get();
    // Null for an empty slot and for a cube that is no longer active, so a null result means
    // nothing is visible there.
    return o && o->activeInHierarchy() ? o->get<wordCubePlayer>() : nullptr;
  }
  float rider() { return player->puppet->transform().position().y; }
  const Controller& animation() { return player->puppet->getInChildren<Animator>(true)->controller(); }
  GameObject& finishLine() { return *tagged("finish").front(); }
};

TEST_F(WordTest, LetterCubesStackUnderTheRiderUpToEleven) {
  // Ten letters make twenty cubes on the track, enough to fill eleven slots and still leave a
  // twelfth to refuse.
  open("word7");
  EXPECT_EQ(player->os1, "X");
  EXPECT_EQ(player->os11, "X");
  for (GameObject* cube : tagged("good")) {
    auto* c = cube->get<wordCube>();
    EXPECT_EQ(c->wordText->text, c->letter);
  }
  std::vector<std::string> letters = take(1);
  ASSERT_NE(slot(1), nullptr);
  EXPECT_EQ(slot(1)->letter, letters[0]);
  EXPECT_EQ(slot(1)->wordText->text, letters[0]);
  EXPECT_EQ(slot(1)->gameObject().tag(), "c1");
  // The single cube lies at 0.8 and the rider 0.3 above it.
  EXPECT_NEAR(rider(), 1.1f, 1e-4f);
  EXPECT_NEAR(slot(1)->transform().position().y, 0.8f, 1e-4f);

  take(10);
  EXPECT_EQ(player->cubeCount, 11);
  // Ten steps of 0.6 raise the first cube from 0.8 to 6.8, and the rider is 0.3 above that. The
  // eleventh cube is the one at the bottom.
  EXPECT_NEAR(rider(), 7.1f, 1e-4f);
  EXPECT_NEAR(slot(1)->transform().position().y, 6.8f, 1e-4f);
  EXPECT_NEAR(slot(11)->transform().position().y, 0.8f, 1e-4f);
  // A twelfth is refused and stays.
  GameObject& twelfth = *tagged("good").front();
  visit(twelfth);
  EXPECT_EQ(player->cubeCount, 11);
  EXPECT_TRUE(twelfth.activeSelf());
}

TEST_F(WordTest, BadObjectsTakeTheNewestCube) {
  open("word2");
  take(2);
  // Held before the loss, because the slot may no longer lead to the cube afterwards. The check
  // below accepts a cube that is gone as well as one that is hidden.
  Ref<GameObject> second = &slot(2)->gameObject();
  auto bads = tagged("bad");
  ASSERT_GE(bads.size(), 3u);
  visit(*bads[0]);
  EXPECT_FALSE(bads[0]->activeSelf());
  EXPECT_EQ(player->cubeCount, 1);
  EXPECT_FALSE(second && second->activeInHierarchy());
  EXPECT_NEAR(rider(), 1.1f, 1e-4f);
  // One cube is left, so the rider still stands on the column and doesn't walk.
  EXPECT_EQ(animation(), player->animIdle);

  // With one cube the column empties and the rider walks on the track again.
  Ref<GameObject> first = &slot(1)->gameObject();
  visit(*bads[1]);
  EXPECT_EQ(player->cubeCount, 0);
  EXPECT_FALSE(first && first->activeInHierarchy());
  EXPECT_NEAR(rider(), 0.5f, 1e-4f);
  EXPECT_EQ(animation(), player->animWalk);

  // Met with an empty column the count goes below 0; no slot is touched and no cube is taken
  // until it is back in the column's range.
  visit(*bads[2]);
  EXPECT_EQ(player->cubeCount, -1);
  GameObject& next = *tagged("good").front();
  visit(next);
  EXPECT_EQ(player->cubeCount, -1);
  EXPECT_TRUE(next.activeSelf());
  EXPECT_NEAR(rider(), 0.5f, 1e-4f);
  EXPECT_EQ(t().errors(), 0);
}

TEST_F(WordTest, DebugKeysMoveTheCountWithoutCubes) {
  open("word2");
  take(1);
  t().tapKey("space");
  EXPECT_EQ(player->cubeCount, 2);
  EXPECT_NEAR(rider(), 1.7f, 1e-4f);  // the empty second slot is passed over
  // Laid for a count of 2, so the only real cube is lifted one step, from 0.8 to 1.4, as if
  // another lay below it.
  EXPECT_NEAR(slot(1)->transform().position().y, 1.4f, 1e-4f);
  take(1);  // goes into slot 3
  EXPECT_EQ(player->cubeCount, 3);
  EXPECT_NE(slot(3), nullptr);
  EXPECT_EQ(slot(2), nullptr);
  // Five presses take the count from 3 to -2. Slots 3, 2 and 1 are dropped on the way to 0, the
  // second being empty already, and the last two presses touch nothing.
  for (int i = 0; i < 5; ++i) {
    t().tapKey("b");
    t().step();
  }
  EXPECT_EQ(player->cubeCount, -2);
  EXPECT_EQ(slot(1), nullptr);
  EXPECT_EQ(slot(3), nullptr);
  EXPECT_EQ(t().errors(), 0);
}

TEST_F(WordTest, TheFinishScoresEachRightLetterInSinglePrecision) {
  struct Case {
    int letters;  // the target word's length
    int taken;    // cubes in the column
    int right;    // of them, the ones matching the target
    bool won;
    const char* text;
  };
  // 75 wins and 72.8 loses, which fixes the limit from both sides. Nine of nine adds up to 99.9
  // and reads 100, while five of six stays at 83. Lengths 3 and 12 have no weight, so even a full
  // match scores 0.
  const Case cases[] = {
      {4, 4, 3, true, "You did 75% correct"},      {5, 5, 3, false, "You did 60% correct"},
      {8, 8, 6, true, "You did 75% correct"},      {11, 11, 9, true, "You did 81.89999% correct"},
      {11, 11, 8, false, "You did 72.8% correct"}, {9, 9, 9, true, "You did 100% correct"},
      {4, 2, 2, false, "You did 50% correct"},     {6, 6, 5, true, "You did 83% correct"},
      {3, 3, 3, false, "You did 0% correct"},      {12, 11, 11, false, "You did 0% correct"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Always the longest word, for its supply of cubes; its own length and letters are overwritten
    // below.
    open("word7", 4);
    std::vector<std::string> letters = take(c.taken);
    player->totalLetter = c.letters;
    for (int i = 0; i < 11; ++i) {
      // The first `right` targets copy the column's letters. The rest become "#", which equals
      // neither a letter on the track nor the "X" of an empty position.
      bool right = i < c.right && i < c.taken;
      *target(i) = right ? letters[static_cast<size_t>(i)] : "#";
    }
    touch(finishLine());
    EXPECT_TRUE(player->done);
    EXPECT_EQ(player->percentText->text, c.text);
    EXPECT_EQ(shown("winButton"), c.won);
    EXPECT_EQ(shown("winPar"), c.won);
    EXPECT_EQ(shown("failButton"), !c.won);
    // Opened at level 4: a win stores 5 and a loss leaves the number alone.
    EXPECT_EQ(t().store().getInt("level"), c.won ? 5 : 4);
    EXPECT_EQ(Time::timeScale(), 1);
  }
}

TEST_F(WordTest, PositionsBeyondTheColumnReadX) {
  open("word1");
  take(3);
  player->s4 = "X";  // an unfilled position holds "X", which this target matches
  touch(finishLine());
  EXPECT_EQ(player->os4, "X");
  EXPECT_EQ(player->os5, "X");
}

TEST_F(WordTest, TheFinishIsTakenOnceAndStopsTheRunner) {
  open("word1");
  press("beginButton");
  touch(finishLine());
  std::string first = player->percentText->text;
  EXPECT_TRUE(player->done);
  vec3 at = body().position();
  // A marker no score can produce. If the second contact scored the column again, it would be
  // overwritten.
  player->percent = -5;
  visit(finishLine());
  EXPECT_EQ(player->percent, -5);
  // visit has moved the runner behind the start, so it is put back before checking that it no
  // longer runs.
  body().setPosition(at);
  t().seconds(0.5f);
  EXPECT_EQ(body().position(), at);
}

TEST_F(WordTest, StackCubesTakeTheColourOfTheirScene) {
  struct Case {
    const char* scene;
    const char* material;  // the template's own in the other scenes
  };
  for (Case c : {Case{"word1", "stack cube"},
                 {"word2", "stack cube"},
                 {"word3", "pink"},
                 {"word4", "pink"},
                 {"word5", "orange"},
                 {"word6", "orange"},
                 {"word7", "stack cube"}}) {
    SCOPED_TRACE(c.scene);
    open(c.scene);
    // The colour is set when a stack cube starts, so one has to be picked up before there is a
    // material to look at.
    take(1);
    EXPECT_EQ(slot(1)->levelName, c.scene);
    EXPECT_EQ(slot(1)->getComponent<MeshRenderer>()->material()->name, c.material);
  }
}

TEST_F(WordTest, NextFollowsTheWordChain) {
  // Level, scripted draws, expected scene. Up to level 6 the order is fixed; from 7 the draw is an
  // index into word2 to word7, so 3 gives word5.
  expectNextScenes("word1", {{1, {}, "word2"},
                             {2, {}, "word3"},
                             {3, {}, "word4"},
                             {4, {}, "word5"},
                             {5, {}, "word6"},
                             {6, {}, "word7"},
                             {7, {0}, "word2"},
                             {8, {5}, "word7"},
                             {12, {3}, "word5"},
                             {0, {}, ""}});
  open("word4");
  player->restart();
  // The requested scene is read after a step has passed.
  t().step();
  EXPECT_EQ(t().requestedScene(), "word4");
}

// Steers for the right letter of each row (or the wrong one) and around every "bad" object.
class WordPlayThrough : public WordTest {
 protected:
  // Runs one track from start to finish and returns whether an end button appeared within the
  // limit. It says nothing about winning, which the callers check themselves.
  bool play(const char* scene, bool wellPlayed) {
    open(scene, 1);
    std::vector<std::string> word;
    // Read from the player's target fields, so the pilot follows the word the scene was built
    // with.
    for (int i = 0; i < player->totalLetter; ++i) word.push_back(*target(i));
    std::vector<GameObject*> targets;
    int position = 0;
    std::vector<GameObject*> cubes = tagged("good");
    // The track adds its cubes row by row, two at a time, so cubes i and i + 1 share a row and
    // `position` is that row's place in the word.
    for (size_t i = 0; i + 1 < cubes.size(); i += 2) {
      GameObject* a = cubes[i];
      GameObject* b = cubes[i + 1];
      bool aRight = a->get<wordCube>()->letter == word[static_cast<size_t>(position)];
      // Playing well takes the cube with the right letter. Playing badly flips the choice, so the
      // same test picks the other cube.
      targets.push_back(aRight == wellPlayed ? a : b);
      ++position;
    }
    // Between two rows of letters, steer for the lane free of the "bad" object.
    dodges = tagged("bad");
    press("beginButton");
    auto* stick = t().findComponent<Joystick>();
    return t().stepUntil(
        [&] {
          stick->setAxes(steer(targets));
          return shown("winButton") || shown("failButton");
        },
        60);
  }
  // Heads for the chosen cubes unless a "bad" object is near, in which case avoiding it comes
  // first.
  vec2 steer(const std::vector<GameObject*>& targets) {
    vec2 axes = steerFor(targets, 0.6f);
    vec3 p = body().position();
    for (GameObject* bad : dodges) {
      vec3 b = bad->transform().position();
      // From 0.6 behind the runner to 2.5 ahead. A "bad" object stands 3 past its row, so the cube
      // of that row is reached before the dodge begins. The aim is the mirrored lane: with the
      // object at x = 1 and the runner at 0.5, (-1 - 0.5) * 4 = -6 is clamped to -1, full left.
      if (b.z > p.z - 0.6f && b.z < p.z + 2.5f) return {std::clamp((-b.x - p.x) * 4, -1.0f, 1.0f), 0};
    }
    return axes;
  }
  std::vector<GameObject*> dodges;
};

TEST_F(WordPlayThrough, EveryWordIsWonBySpellingIt) {
  for (const char* scene : {"word1", "word2", "word3", "word4", "word5", "word6", "word7"}) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(play(scene, true));
    EXPECT_TRUE(shown("winButton"));
    EXPECT_EQ(player->percentText->text, "You did 100% correct");
    // Equal only if each row gave one cube and no "bad" object took any away.
    EXPECT_EQ(player->cubeCount, player->totalLetter);
    EXPECT_EQ(t().store().getInt("level"), 2);
    EXPECT_EQ(t().errors(), 0);
  }
}

// The other cube of a row never carries that row's right letter, so no position matches as long as
// one cube is taken from each row.
TEST_F(WordPlayThrough, EveryWordIsLostByTakingTheOtherLetters) {
  for (const char* scene : {"word1", "word4", "word7"}) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(play(scene, false));
    EXPECT_TRUE(shown("failButton"));
    EXPECT_LT(player->percent, 75);
    // The run was opened at level 1, and losing must not raise it.
    EXPECT_EQ(t().store().getInt("level"), 1);
  }
}

}  // namespace
