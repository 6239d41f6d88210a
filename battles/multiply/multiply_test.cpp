/*
 * Plays the multiply scenes in a simulated world and checks the opening, the spawners' stock, the
 * fail rule, the reload, the draw of multipliers, the choice of the next scene and one whole
 * level. The level is written to Prefs before a scene loads, because the components read it once
 * in their start. A single step then runs those starts, and the tests go on from there by pressing
 * buttons or calling the controller. Where a test needs a known draw, Random is scripted just
 * before it and cleared afterwards.
 */
#include "battles/multiply/multiply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battles/crowd/minion.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

class MultiplyTest : public ::testing::Test {
 protected:
  // Returns void because the ASSERT macros need that in a helper, which is why player is a member
  // and not the result.
  void open(int level, const char* scene = "multiply") {
    Prefs::setInt("level", level);
    ASSERT_TRUE(t.load(scene));
    t.step();
    player = t.findComponent<playerMultiply>();
    ASSERT_NE(player, nullptr);
  }
  multiplySpawner& spawner(const char* name) { return *t.findAny(name)->get<multiplySpawner>(); }
  multiplyPath& aimer() { return *t.findComponent<multiplyPath>(); }
  multiplyBall& inHand() { return *player->ballToFire->get<multiplyBall>(); }
  bool shown(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }
  void press(const char* button) { ASSERT_TRUE(t.click(*t.find(button))); }
  // A spot the aimer has passed that is not over a hazard.
  bool aimedAtField() {
    // touchObj is empty until the beam has met its first spot. A hazard sits exactly on the spot
    // it covers and neighbouring spots are about 2.3 apart, so a limit of 0.5 matches only the
    // covered one.
    GameObject* spot = aimer().touchObj.get();
    if (!spot) return false;
    for (GameObject* hazard : findAllWithTag("bluff"))
      if (glm::distance(hazard->transform().position(), spot->transform().position()) < 0.5f) return false;
    return true;
  }

  TestWorld t;
  playerMultiply* player = nullptr;
};

TEST_F(MultiplyTest, OpensWaitingWithTheSpawnersCountsAlreadySet) {
  open(1);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(player->level, 1);
  EXPECT_EQ(player->levelText->text, "Level 1");
  EXPECT_EQ(player->ourCount, 25);
  EXPECT_EQ(player->enemyCount, 15);
  // The first release is due within 2 s of game time, so 3 s with the time scale at 0 would show a
  // clock that still runs.
  t.seconds(3);  // nothing moves before the begin button
  EXPECT_FALSE(player->done);
  EXPECT_TRUE(t.findComponents<minionOfOurs>().empty());
  EXPECT_EQ(aimer().transform().rotation(), kIdentity);
  press("beginButton");
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(shown(player->beginButton));
}

// The spawner lowers its count before it tests it: from 9, eight calls release a unit and the
// ninth finds 0. The first call comes within 2 s and the ninth 10 s later, inside the limit of 15.
TEST_F(MultiplyTest, ASpawnerReleasesOneUnitFewerThanItsCount) {
  open(4);  // the player's side gets 9
  ASSERT_EQ(spawner("ourSpawner").count, 9);
  player->begin();
  std::vector<double> releases;
  ASSERT_TRUE(t.stepUntil(
      [&] {
        if (t.findComponents<minionOfOurs>().size() > releases.size()) releases.push_back(t.world().time());
        return spawner("ourSpawner").count == 0;
      },
      15));
  t.seconds(3);
  EXPECT_EQ(t.findComponents<minionOfOurs>().size(), 8u);
  ASSERT_EQ(releases.size(), 8u);
  for (size_t i = 1; i < releases.size(); ++i) EXPECT_NEAR(releases[i] - releases[i - 1], 1.25, 1.0 / 60 + 1e-4);
  EXPECT_EQ(spawner("ourSpawner").count, 0);
}

TEST_F(MultiplyTest, BothSidesOutInTheSameCheckIsAFailAndKeepsTheLevel) {
  open(2);
  // Stocks of one release nothing and end at 0 at their first call.
  spawner("ourSpawner").count = 1;
  spawner("enemySpawner").count = 1;
  player->begin();
  ASSERT_TRUE(t.stepUntil([&] { return player->done; }, 5));
  EXPECT_TRUE(shown(player->failButton));
  EXPECT_FALSE(shown(player->winButton));
  EXPECT_FALSE(shown(player->winPar));
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(Prefs::getInt("level", 1), 2);
  t.followSceneLoads(false);
  ASSERT_TRUE(t.click(player->failButton->transform().find("button")->gameObject()));
  EXPECT_EQ(t.requestedScene(), "multiply");
}

TEST_F(MultiplyTest, FireTwiceWithinTheReloadFiresOneBall) {
  open(1);
  press("beginButton");
  ASSERT_TRUE(t.stepUntil([&] { return static_cast<bool>(aimer().touchObj); }, 5));
  GameObject& first = *player->ballToFire;
  press("fireButton");
  EXPECT_TRUE(first.get<multiplyBall>()->canMove);
  EXPECT_FALSE(player->canFire);
  press("fireButton");  // within 0.75 s
  // ballToFire still points at the fired ball until getBall replaces it, so an unchanged pointer
  // and a single ball show that the second press did nothing.
  EXPECT_EQ(player->ballToFire.get(), &first);
  EXPECT_EQ(t.findComponents<multiplyBall>().size(), 1u);

  t.seconds(0.75f);
  ASSERT_TRUE(player->canFire);
  ASSERT_NE(player->ballToFire.get(), &first);
  EXPECT_EQ(player->ballToFire->transform().position(), vec3(0, 0.7f, -4.176f));
  EXPECT_FALSE(inHand().canMove);
  press("fireButton");
  EXPECT_TRUE(inHand().canMove);
}

TEST_F(MultiplyTest, TheBallsMultiplierFollowsTheLevelAndTheDraw) {
  // By level, the multiplier for each draw from 0 to 9; level 0 keeps the ball's own "X2".
  struct Row {
    int level;
    int multipliers[10];
  };
  // Level 2 has shares 4, 4, 2: draws 0 to 3 give 2, 4 to 7 give 3, and 8 and 9 give 4. Level 9
  // uses the row of level 4.
  const Row rows[] = {
      {1, {2, 2, 2, 2, 2, 2, 3, 3, 3, 3}}, {2, {2, 2, 2, 2, 3, 3, 3, 3, 4, 4}}, {3, {2, 2, 2, 3, 3, 3, 4, 4, 4, 5}},
      {4, {3, 3, 3, 4, 4, 4, 5, 5, 5, 6}}, {9, {3, 3, 3, 4, 4, 4, 5, 5, 5, 6}}, {0, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.level);
    open(row.level);
    for (int draw = 0; draw < 10; ++draw) {
      // The draw is made in the new ball's start, so it must be scripted before the step. getBall
      // is called directly and needs no shot.
      Random::scriptInts({draw});
      player->getBall();
      t.step();
      int n = row.multipliers[draw];
      EXPECT_EQ(inHand().multiply, n) << "draw " << draw;
      EXPECT_EQ(inHand().text->text, "X" + std::to_string(n));
      EXPECT_TRUE(inHand().path && inHand().path->get<multiplyPath>());
    }
    Random::clearScript();
  }
}

TEST(Multiply, NextFollowsTheLevelReadAtCreation) {
  struct Case {
    int level;
    int draw;  // scripted random integer, -1 for none
    const char* scene;
  };
  const Case cases[] = {{1, -1, "multiply2"}, {2, -1, "multiply3"}, {3, 0, "multiply"},
                        {3, 2, "multiply3"},  {8, 1, "multiply2"},  {0, -1, ""}};
  for (const Case& c : cases) {
    TestWorld w;
    w.followSceneLoads(false);
    Prefs::setInt("level", c.level);
    ASSERT_TRUE(w.load("multiply"));
    w.step();
    auto* p = w.findComponent<playerMultiply>();
    // A level read from Prefs from here on would be five too high; next must use the one stored at
    // start.
    Prefs::setInt("level", c.level + 5);
    // Scripted only now, after the first ball has made its own draw in the step above.
    if (c.draw >= 0) Random::scriptInts({c.draw});
    p->next();
    w.step();
    EXPECT_EQ(w.requestedScene(), c.scene) << "level " << c.level;
    Random::clearScript();
  }
}

// A whole level: the player starts it and fires whenever the aimer points at the field, the
// armies walk, fight and die, copies join the player's side, and the level ends with its panel.
TEST_F(MultiplyTest, APlayThroughEndsInAWinWithItsPanel) {
  open(1);
  press("beginButton");
  int fired = 0;
  ASSERT_TRUE(t.stepUntil(
      [&] {
        if (player->done) return true;
        if (player->canFire && aimedAtField()) {
          press("fireButton");
          ++fired;
        }
        return false;
      },
      240));
  EXPECT_GT(fired, 5);
  EXPECT_GT(t.findComponents<minionOfOurs>().size(), 24u);  // copies beside the 24 released
  size_t deadEnemies = 0;
  for (minionOfEnemy* e : t.findComponents<minionOfEnemy>()) deadEnemies += e->dead;
  EXPECT_GE(deadEnemies, 14u);
  EXPECT_TRUE(shown(player->winButton));
  EXPECT_TRUE(shown(player->winPar));
  EXPECT_FALSE(shown(player->failButton));
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(Prefs::getInt("level", 1), 2);
  // The label is set once at start, so it keeps the old level after the win has saved the next.
  EXPECT_EQ(player->levelText->text, "Level 1");
  EXPECT_EQ(t.errors(), 0);

  ASSERT_TRUE(t.click(player->winButton->transform().find("button")->gameObject()));
  t.step();
  EXPECT_EQ(t.activeScene(), "multiply2");
  EXPECT_EQ(Time::timeScale(), 0);  // the next level waits for its begin button
}

}  // namespace
