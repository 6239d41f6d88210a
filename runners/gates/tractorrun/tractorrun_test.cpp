/*
 * Plays the tractor run in its own scenes on a simulated clock and checks how the tractor, the
 * hungry animals and the thrown bales work together. The single-rule tests put the tractor on
 * chosen objects and set bales, hunger or the meter directly, while the last two steer whole
 * tracks from the start button to a win or a fail. Most tables reopen the scene for each case; the
 * meter and stack tables keep one scene open, so state carries over between their cases. Throw and
 * landing times are compared with a tolerance in frames, because events fall on frame steps.
 */
#include "runners/gates/tractorrun/tractorrun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runners/gates/common/gate_scene_test.h"

using namespace engine;

namespace {

// The tolerance of 2.5 frames used below is about 0.042 s.
constexpr float kFrame = 1.0f / 60.0f;

class TractorRunTest : public gates::GateSceneTest<playerTractorRun> {
 protected:
  // Parks the tractor behind the start for two steps, so that its contacts end and the next touch
  // of the same object is a fresh entry. Without that, a repeated touch could go unnoticed for
  // lack of an entry, and a lockout check would prove nothing.
  void away() {
    body().setPosition({0, 0, -5});
    t().step(2);
  }
  // Writes the count straight in and redraws once, so any jump reaches the stack as a single
  // change. Losses in play go by single steps, which can leave a different picture.
  void holdBales(int n) {
    player->hayCount = n;
    player->checkHay();
  }
  baleAnimal& firstAnimal() { return *tagged("animal").front()->get<baleAnimal>(); }
  // A bale still counts after it has landed; the feeding test relies on this when it reads the
  // total after the last landing.
  int balesThrown() { return static_cast<int>(t().findComponents<baleHay>().size()); }
  std::string stack() {
    std::string s;
    // One character per bale with hay1 first, so four bales on a fresh stack read as 1111 and
    // eighteen zeros.
    for (auto field : kBaleStack) s += (player->*field)->activeSelf() ? '1' : '0';
    return s;
  }
};

TEST_F(TractorRunTest, StartsEmptyAndTwoHayPickupsMakeABale) {
  open("tractorRun1", 3);
  EXPECT_EQ(player->hayCount, 0);
  EXPECT_EQ(stack(), std::string(22, '0'));
  EXPECT_EQ(player->levelText->text, "Level 3");
  std::vector<GameObject*> hay = tagged("good");
  touch(*hay[0]);
  EXPECT_FALSE(hay[0]->activeSelf());
  EXPECT_EQ(player->hayCount, 0);
  // The second pickup takes the meter past 100. The surplus is dropped and not carried over, hence
  // the meter of 0 below.
  touch(*hay[1]);
  EXPECT_EQ(player->hayCount, 1);
  EXPECT_EQ(player->hay, 0);
  EXPECT_EQ(stack().substr(0, 3), "100");
  press("beginButton");
  EXPECT_FALSE(shown("beginButton"));
  float z = body().position().z;
  t().seconds(1);
  EXPECT_NEAR(body().position().z - z, 6.8f, 0.15f);
}

TEST_F(TractorRunTest, TheMeterGivesABaleOnlyAbove100AndIsHeldAtZero) {
  struct Case {
    float hay;
    int bales;
    float after;
  };
  // A full meter is set to 0 instead of being lowered by 100, so 250 gives one bale and nothing
  // over. Exactly 100 is not enough yet, and a negative meter comes back to 0.
  const Case cases[] = {{100, 0, 100}, {100.5f, 1, 0}, {250, 1, 0}, {-3, 0, 0}, {42, 0, 42}};
  open("tractorRun1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hay);
    // The scene stays open for the whole table, so a bale won in the case before has to be
    // cleared.
    holdBales(0);
    player->hay = c.hay;
    t().step();
    EXPECT_EQ(player->hayCount, c.bales);
    EXPECT_EQ(player->hay, c.after);
  }
}

TEST_F(TractorRunTest, TheStackShowsEveryLowerBaleAndLeavesTheRestAboveTheNext) {
  struct Case {
    int count;
    const char* shown;
  };
  // In order, each applied to what the one before left.
  const Case cases[] = {
      {5, "1111100000000000000000"},  {22, "1111111111111111111111"}, {3, "1110111111111111111111"},
      {0, "0110111111111111111111"},  {23, "0110111111111111111111"}, {-1, "0110111111111111111111"},
      {21, "1111111111111111111110"}, {1, "1011111111111111111110"},
  };
  // A count n from 0 to 21 shows bales 1 to n, hides bale n + 1 and leaves the others as they
  // were. Going from 22 to 3 therefore hides hay4 and nothing above it, and 0 then hides hay1
  // alone. 22 shows the whole stack, while 23 and -1 change nothing.
  open("tractorRun1");
  for (const Case& c : cases) {
    holdBales(c.count);
    EXPECT_EQ(stack(), c.shown) << "at " << c.count;
  }
}

TEST_F(TractorRunTest, AnAnimalTakesABaleEveryThreeTenthsAndReleasesOrFailsTheTractor) {
  struct Case {
    int bales;
    int hunger;
    int thrown;
    int left;
    bool fails;
  };
  // With 2 bales and hunger 3, bales leave at 0 and 0.3 s, and the throw due at 0.6 s finds none,
  // so the run fails. With 3 and 3 the stack empties as well, but the animal is fed and the
  // tractor goes on.
  const Case cases[] = {{5, 3, 3, 2, false}, {2, 3, 2, 0, true}, {3, 3, 3, 0, false}, {1, 1, 1, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bales) + " bales, hunger " + std::to_string(c.hunger));
    open("tractorRun1", 1);
    holdBales(c.bales);
    baleAnimal& animal = firstAnimal();
    animal.hunger = c.hunger;
    touch(animal.gameObject());
    ASSERT_TRUE(player->animalCollide);
    EXPECT_EQ(player->curAnimal.get(), &animal.gameObject());
    // The touch has already run the step of the arrival, so the starting time is set one frame
    // back.
    float arrived = Time::time() - kFrame;
    // The first throw is entered as 0 in advance; the loop adds a time when more bales exist than
    // throws noted so far.
    std::vector<float> throws{0}, landings;
    // A bale leaves the count when it lands, not when it is thrown, so a change of hayCount marks
    // a landing.
    int held = player->hayCount;
    float released = 0;
    t().stepUntil(
        [&] {
          if (balesThrown() > static_cast<int>(throws.size())) throws.push_back(Time::time() - arrived);
          if (player->hayCount != held) {
            held = player->hayCount;
            landings.push_back(Time::time() - arrived);
          }
          if (!player->animalCollide) released = Time::time() - arrived;
          // Failing stops the clock with a time scale of 0 and never clears the stop flag, so the
          // loop needs this second way out.
          return released > 0 || Time::timeScale() == 0;
        },
        3);
    ASSERT_EQ(balesThrown(), c.thrown);
    for (size_t i = 0; i < throws.size(); ++i) EXPECT_NEAR(throws[i], 0.3f * static_cast<float>(i), 2.5f * kFrame);
    // The loop below reads both lists by one index, so their sizes have to agree. They do even in
    // a failing run, because 0.29 s of flight is shorter than the 0.3 s between throws: with 2
    // bales the second lands at 0.59 s, just before the fail at 0.6 s.
    ASSERT_EQ(landings.size(), throws.size());
    for (size_t i = 0; i < landings.size(); ++i) EXPECT_NEAR(landings[i], throws[i] + 0.29f, 2.5f * kFrame);
    EXPECT_EQ(player->hayCount, c.left);
    EXPECT_EQ(shown("failButton"), c.fails);
    if (c.fails) {
      EXPECT_EQ(Time::timeScale(), 0);
      EXPECT_NEAR(Time::time() - arrived, 0.3f * static_cast<float>(c.bales), 2.5f * kFrame);
      EXPECT_FALSE(player->done);
      EXPECT_EQ(animal.food, c.bales);
    } else {
      // For 3 bales the last is thrown at 0.6 s, lands at 0.89 s and the tractor is let go at
      // about 1.14 s.
      EXPECT_NEAR(released, landings.back() + 0.25f, 2.5f * kFrame);
      EXPECT_FALSE(player->curAnimal);
      EXPECT_TRUE(player->canCollide);
      EXPECT_EQ(animal.food, c.hunger);
      EXPECT_EQ(animal.hungerText->text, std::to_string(c.hunger) + "/" + std::to_string(c.hunger));
      // It rises away and is hidden 4 s after it was fed; the tractor never stops for it again.
      float y = animal.transform().position().y;
      t().seconds(0.5f);
      EXPECT_NEAR(animal.transform().position().y - y, 5, 0.3f);
      touch(animal.gameObject());
      EXPECT_FALSE(player->animalCollide);
      t().seconds(3.5f);
      EXPECT_FALSE(animal.gameObject().activeSelf());
    }
    EXPECT_EQ(t().errors(), 0);
  }
}

TEST_F(TractorRunTest, BalesAreThrownFromTheTopShownBaleTurnedAside) {
  // Thirty is more than the 22 bales in the stack, so the throw then starts from hay22, just as
  // with exactly 22.
  for (int bales : {4, 22, 30}) {
    SCOPED_TRACE(bales);
    open("tractorRun1");
    holdBales(bales);
    baleAnimal& animal = firstAnimal();
    animal.hunger = 9;
    // Moved by hand and not by touch, so that the steps of the stop and the first throw run inside
    // the loop, where the source bale's position is read after each one.
    body().setPosition({0, 0, animal.transform().position().z});
    vec3 from{0};
    t().stepUntil(
        [&] {
          if (player->animalCollide) from = (bales < 22 ? player->hay4 : player->hay22)->transform().position();
          return balesThrown() == 1;
        },
        0.2f);
    ASSERT_EQ(balesThrown(), 1);
    // It may have flown one frame already, straight toward the animal.
    vec3 at = t().findComponent<baleHay>()->transform().position();
    vec3 to = animal.transform().position();
    // Allows for one frame of flight at 33 units a second, which is 0.55.
    EXPECT_LE(distance(at, from), 33 * kFrame + 1e-3f);
    // The two parts add up to the whole distance only when the bale lies on the straight line from
    // the stack to the animal.
    EXPECT_NEAR(distance(from, at) + distance(at, to), distance(from, to), 1e-3f);
    EXPECT_NEAR(t().findComponent<baleHay>()->transform().eulerAngles().y, 270, 0.01f);
  }
}

TEST_F(TractorRunTest, ObstaclesAndCoinsTakeBalesBySingleStepsFlooredAtZero) {
  open("tractorRun2");
  holdBales(5);
  GameObject& obstacle = *tagged("obstacle").front();
  touch(obstacle);
  EXPECT_EQ(player->hayCount, 2);
  // Three single steps hide hay5, hay4 and hay3 in turn. One jump from 5 to 2 would hide hay3
  // alone and leave 110110.
  EXPECT_EQ(stack().substr(0, 6), "110000");
  EXPECT_TRUE(obstacle.activeSelf());
  away();
  touch(obstacle);  // within its 1 s lockout
  EXPECT_EQ(player->hayCount, 2);
  t().seconds(1);
  away();
  touch(obstacle);
  EXPECT_EQ(player->hayCount, 0);
  EXPECT_EQ(stack().substr(0, 6), "000000");

  // A coin before the finish line takes a bale too, never below 0, and raises the multiplier.
  std::vector<GameObject*> coins = tagged("coin");
  touch(*coins[0]);
  EXPECT_EQ(player->hayCount, 0);
  EXPECT_EQ(player->multiplier, 3);
  touch(*coins[1]);  // within 0.25 s
  EXPECT_EQ(player->multiplier, 3);
  holdBales(2);
  t().seconds(0.3f);
  touch(*coins[2]);
  EXPECT_EQ(player->hayCount, 1);
  EXPECT_EQ(player->multiplier, 6);
  EXPECT_FALSE(shown("winButton"));
  EXPECT_EQ(t().errors(), 0);
}

TEST_F(TractorRunTest, TheWinComesWhenTheBalesAreGoneAfterTheFinish) {
  struct Case {
    int bales;
    int coins;
    int luck;  // the random part of the score
    bool wins;
    int score;
  };
  // The score is the bales carried over the line times the multiplier, plus the luck. Four coins
  // make the multiplier 12, so 4 * 12 + 2 = 50, and one bale with one coin gives 1 * 3 + 0 = 3.
  // Two coins for four bales leave two bales and no win.
  const Case cases[] = {{0, 0, 5, true, 5}, {4, 2, 0, false, 0}, {4, 4, 2, true, 50}, {1, 1, 0, true, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bales) + " bales, " + std::to_string(c.coins) + " coins");
    open("tractorRun3", 3);
    player->multiplier = c.bales == 0 ? 9 : 0;  // with nothing carried it cannot count
    holdBales(c.bales);
    Random::scriptInts({c.luck});
    touch(*tagged("finish").front());
    EXPECT_TRUE(player->finished);
    EXPECT_EQ(player->finalHay, c.bales);
    std::vector<GameObject*> coins = tagged("coin");
    for (int i = 0; i < c.coins; ++i) {
      touch(*coins[static_cast<size_t>(i)]);
      // Longer than the 0.25 s for which one coin blocks the next; with closer touches some coins
      // would not count.
      t().seconds(0.3f);
    }
    t().step();
    EXPECT_EQ(shown("winButton"), c.wins);
    EXPECT_EQ(player->done, c.wins);
    if (c.wins) {
      EXPECT_EQ(player->finalScore, c.score);
      EXPECT_EQ(player->finalScoreText->text, "Final Score: " + std::to_string(c.score));
      EXPECT_TRUE(shown("winPar"));
      EXPECT_EQ(Time::timeScale(), 0);
      EXPECT_EQ(t().store().getInt("level"), 4);
    } else {
      EXPECT_EQ(player->hayCount, 2);
      // Past the last coin it runs on for good.
      body().setPosition(coins.back()->transform().position() + vec3(0, 0, 3));
      press("beginButton");
      float z = body().position().z;
      t().seconds(0.5f);
      // At about 6.8 units a second, half a second covers 3.4, so passing 3 means that nothing
      // held the tractor up.
      EXPECT_GT(body().position().z, z + 3);
      EXPECT_FALSE(shown("winButton"));
      EXPECT_EQ(t().store().getInt("level"), 3);
    }
    Random::clearScript();
  }
}

TEST_F(TractorRunTest, NextFollowsTheTractorRotationAndRestartReloads) {
  // Levels 1 to 3 lead to fixed tracks. Above 3 the scripted pick decides: 0 gives tractorRun2 and
  // 2 gives tractorRun4.
  expectNextScenes("tractorRun4", {{1, {}, "tractorRun2"},
                                   {2, {}, "tractorRun3"},
                                   {3, {}, "tractorRun4"},
                                   {4, {0}, "tractorRun2"},
                                   {7, {2}, "tractorRun4"},
                                   {0, {}, ""}});
  open("tractorRun2");
  player->restart();
  t().step();
  EXPECT_EQ(t().requestedScene(), "tractorRun2");
}

// Steers for every hay pickup and around every obstacle, or away from the hay.
class TractorPlayThrough : public TractorRunTest {
 protected:
  // True means that the run ended within 90 s, won or lost; the caller has to look at the buttons
  // to tell which.
  bool play(const char* scene, bool wellPlayed) {
    open(scene, 1);
    std::vector<GameObject*> hay = tagged("good");
    std::vector<GameObject*> obstacles = tagged("obstacle");
    press("beginButton");
    auto* stick = t().findComponent<Joystick>();
    return t().stepUntil(
        [&] {
          vec3 p = body().position();
          vec2 axes{0, 0};
          if (wellPlayed) {
            axes = steerFor(hay, 0.6f);
            for (GameObject* o : obstacles) {
              vec3 b = o->transform().position();
              // An obstacle between 3 ahead and 1.2 behind overrides the hay, so the tractor does
              // not cut back into one it is still beside. It steers for the mirrored side, -1.5
              // for an obstacle at 1.5. The factor 4 gives full stick from 0.25 off the target and
              // eases off below that.
              if (b.z > p.z - 1.2f && b.z < p.z + 3) axes = {std::clamp((-b.x - p.x) * 4, -1.0f, 1.0f), 0};
            }
          } else {
            // Keeps to the lane of no hay row nearby.
            axes = {std::clamp((2.3f - p.x) * 4, -1.0f, 1.0f), 0};
          }
          stick->setAxes(axes);
          return shown("winButton") || shown("failButton");
        },
        90);
  }
};

TEST_F(TractorPlayThrough, EveryTrackIsWonByGatheringTheHayAndMissingTheObstacles) {
  for (const char* scene : {"tractorRun1", "tractorRun2", "tractorRun3", "tractorRun4"}) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(play(scene, true));
    EXPECT_TRUE(shown("winButton"));
    EXPECT_TRUE(player->finished);
    EXPECT_GT(player->finalHay, 0);
    // Each bale carried over the line goes at a coin worth 3, so equality also shows that no coin
    // was taken before the finish.
    EXPECT_EQ(player->multiplier, 3 * player->finalHay);
    for (baleAnimal* animal : t().findComponents<baleAnimal>()) EXPECT_TRUE(animal->fed());
    EXPECT_EQ(t().store().getInt("level"), 2);
    EXPECT_EQ(t().errors(), 0);
  }
}

TEST_F(TractorPlayThrough, ATrackIsLostAtTheFirstAnimalWithoutHay) {
  ASSERT_TRUE(play("tractorRun1", false));
  EXPECT_TRUE(shown("failButton"));
  EXPECT_FALSE(player->finished);
  // The stop flag is still set because the run ended while the tractor stood at the animal.
  EXPECT_TRUE(player->animalCollide);
  EXPECT_EQ(t().store().getInt("level"), 1);
}

}  // namespace
