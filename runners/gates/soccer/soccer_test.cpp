/*
 * Drives the soccer scene in simulated time and checks its two halves: the kicking, where panels
 * split or take the balls flying to the goal, and the race, where the verified balls become the
 * runner's stock. SoccerTest opens the scene and can silence the panel spawners, so a test works
 * with panels it places itself. SoccerRaceTest builds on it and jumps straight to the race by
 * setting the counters. A scene has to be opened before the helpers are used, since they reach the
 * balls through the player component. The last test leaves the spawners running and plays both
 * halves by simple steering rules.
 */
#include "runners/gates/soccer/soccer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "runners/gates/common/gate_scene_test.h"

using namespace engine;

namespace {

// Time added per condition check in the playthrough, and the unit of the timing tolerances.
constexpr float kFrame = 1.0f / 60.0f;
// The y and z here are those repositionBalls gives to the balls it moves up; the kicked ball has x
// = 0.
constexpr vec3 kKickSpot{0, 0.7f, -4.301f};

class SoccerTest : public gates::GateSceneTest<playerSoccer> {
 protected:
  // The scene with its panel spawners stopped, so only the panels a test places are about.
  void openQuiet(std::optional<int> level = std::nullopt) {
    open("soccer", level);
    // Drops the pending spawns but keeps the components: placePanel borrows their templates, and
    // the spawner test calls spawn and spawnBad on them directly.
    for (soccerSpawner* s : t().findComponents<soccerSpawner>()) s->cancelInvoke();
    race = t().findComponent<soccerRace>();
  }
  // Maps the 1-based ball number to the player's field, so i has to be 1 to 7.
  Ref<GameObject> playerSoccer::*queue(int i) {
    static Ref<GameObject> playerSoccer::*const kQueue[] = {&playerSoccer::b1, &playerSoccer::b2, &playerSoccer::b3,
                                                            &playerSoccer::b4, &playerSoccer::b5, &playerSoccer::b6,
                                                            &playerSoccer::b7};
    return kQueue[i - 1];
  }
  GameObject& ball(int i) { return *(player->*queue(i)); }
  vec3 velocity(GameObject& o) { return o.get<Rigidbody>()->velocity(); }
  // A panel of the spawners' kind with the tag, standing still across the kick line's path.
  GameObject& placePanel(const char* tag, vec3 at) {
    // Instantiates the four kinds in turn until one carries the tag. The kinds tried before it
    // stay in the scene, switched off, so they touch nothing.
    soccerSpawner* s = t().findComponent<soccerSpawner>();
    const Template* kinds[] = {&s->good, &s->good2, &s->good3, &s->bad};
    for (const Template* k : kinds) {
      GameObject& panel = instantiate(*k, at, kIdentity);
      if (panel.compareTag(tag)) {
        t().step();
        // Zeroed after a step, not before it: the spawner test too reads a panel's side and speed
        // only once a step has run.
        panel.get<soccerPanels>()->spd = 0;
        return panel;
      }
      panel.setActive(false);
    }
    ADD_FAILURE() << "no " << tag << " panel";
    // ADD_FAILURE lets the test go on, and the reference returned must still name a live object,
    // so ball 1 stands in.
    return ball(1);
  }
  // Counts queue balls and copies alike by their own active flag, so a ball taken by a bad panel
  // drops out of the count.
  int balls() {
    int n = 0;
    for (soccerBall* b : t().findComponents<soccerBall>()) n += b->gameObject().activeSelf() ? 1 : 0;
    return n;
  }
  // Kicks and waits long enough for the queue to advance.
  void kick() {
    player->shoot();
    // The queue advances 0.1 s after a kick; 0.15 s leaves a few frames of slack.
    t().seconds(0.15f);
  }
  // Asks about the whole parent chain, since a camera under a switched-off parent isn't shown even
  // if its own flag is set.
  bool camShown(const Ref<GameObject>& cam) { return cam->activeInHierarchy(); }
  // Null until openQuiet fills it; the playthrough, which opens the scene itself, sets it by hand.
  soccerRace* race = nullptr;
};

// With 7 balls left, b2 moves to the spot, b3 and b4 line up 0.45 apart beside it, and the count
// falls to 6. A count of 1 moves nothing but still falls to 0, while 0, 8 and -2 change nothing at
// all.
TEST_F(SoccerTest, TheQueueAdvancesByTheBallsLeft) {
  struct Case {
    int ballCount;
    std::vector<std::pair<int, float>> moved;  // ball and its new x on the kick line
    int first;                                 // 0: unchanged
    int after;
  };
  const Case cases[] = {
      {7, {{2, 0}, {3, 0.45f}, {4, 0.9f}}, 2, 6},
      {6, {{3, 0}, {4, 0.45f}}, 3, 5},
      {5, {{4, 0}}, 4, 4},
      {4, {{5, 0}, {6, -0.45f}, {7, -0.9f}}, 5, 3},
      {3, {{6, 0}, {7, -0.45f}}, 6, 2},
      {2, {{7, 0}}, 7, 1},
      {1, {}, 0, 0},
      {0, {}, 0, 0},
      {8, {}, 0, 8},
      {-2, {}, 0, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ballCount);
    // Reopened for each case, so the moves of one case don't become the starting positions of the
    // next.
    openQuiet();
    std::vector<vec3> before;
    for (int i = 1; i <= 7; ++i) before.push_back(ball(i).transform().position());
    player->ballCount = c.ballCount;
    player->repositionBalls();
    EXPECT_EQ(player->ballCount, c.after);
    // Where the case expects no change, the first ball is still b1, as in a freshly opened scene.
    EXPECT_EQ(player->firstBall.get(), &ball(c.first ? c.first : 1));
    for (int i = 1; i <= 7; ++i) {
      // A ball missing from the case's list must stand exactly where it was; no step runs in
      // between, so exact comparison works.
      auto m = std::find_if(c.moved.begin(), c.moved.end(), [&](auto& p) { return p.first == i; });
      vec3 expected = m == c.moved.end() ? before[static_cast<size_t>(i - 1)] : vec3(m->second, 0.7f, -4.301f);
      EXPECT_EQ(ball(i).transform().position(), expected) << "b" << i;
    }
  }
}

TEST_F(SoccerTest, AKickSendsTheBallOnTheSpotAndBringsUpTheNext) {
  openQuiet(2);
  EXPECT_EQ(player->levelText->text, "Level 2");
  EXPECT_EQ(player->ballCount, 7);
  EXPECT_EQ(ball(1).transform().position(), kKickSpot);
  t().tapKey("space");
  t().step(2);
  // 700 along +z for one 0.02 s step on a ball of mass 1.
  EXPECT_NEAR(velocity(ball(1)).z, 14, 1);
  // Together with the two steps above this passes the 0.1 s after which the queue moves up.
  t().seconds(0.1f);
  EXPECT_EQ(player->ballCount, 6);
  EXPECT_EQ(player->firstBall.get(), &ball(2));
  EXPECT_NEAR(ball(2).transform().position().x, 0, 0.01f);
}

TEST_F(SoccerTest, ASecondPressWithinATenthKicksTheSameBallAndSkipsOne) {
  openQuiet();
  player->shoot();
  t().step(2);
  // The first ball changes only when the queue advances, so this press still pushes b1. Each press
  // also schedules its own advance, which takes the count from 7 to 5 and the first ball from b2
  // on to b3.
  player->shoot();
  t().seconds(0.2f);
  EXPECT_EQ(player->ballCount, 5);
  EXPECT_EQ(player->firstBall.get(), &ball(3));
  // Two pushes of 14 each add up on the same ball.
  EXPECT_NEAR(velocity(ball(1)).z, 28, 2);
  // b2 came to the spot and was never kicked.
  EXPECT_NEAR(distance(ball(2).transform().position(), kKickSpot), 0, 0.05f);
  EXPECT_NEAR(length(velocity(ball(2))), 0, 0.1f);
}

TEST_F(SoccerTest, AGood3PanelMakesElevenCopiesThatFlyOnWithTheBallAndSplitNoFurther) {
  openQuiet();
  // On the line x = 0 that the kicked ball follows from z = -4.301, so the ball reaches it without
  // being steered.
  placePanel("good3", {0, 0, 1});
  soccerBall& parent = *ball(1).get<soccerBall>();
  player->shoot();
  ASSERT_TRUE(t().stepUntil([&] { return parent.created; }, 1));
  // The first step that pushes the copies.
  ASSERT_TRUE(t().stepUntil([&] { return parent.bObj && velocity(*parent.bObj).z > 1; }, 0.1f));
  // Sideways offset, then distance behind the ball: the second number is subtracted from z, so
  // {0.27, 0.45} is a copy 0.45 back.
  const vec2 offsets[] = {{0.27f, 0.45f},    {-0.27f, 0.45f}, {0.421f, 0.861f}, {-0.421f, 0.861f},
                          {0, 0.861f},       {0.691f, 0.45f}, {-0.691f, 0.45f}, {0.641f, 1.236f},
                          {-0.641f, 1.236f}, {0.24f, 1.236f}, {-0.24f, 1.236f}};
  // In the same order as the offsets, as one index walks both arrays.
  Ref<GameObject> soccerBall::*copies[] = {&soccerBall::bObj,   &soccerBall::bObj2, &soccerBall::bObj3,
                                           &soccerBall::bObj4,  &soccerBall::bObj5, &soccerBall::bObj6,
                                           &soccerBall::bObj7,  &soccerBall::bObj8, &soccerBall::bObj9,
                                           &soccerBall::bObj10, &soccerBall::bObj11};
  vec3 from = parent.transform().position();
  for (int i = 0; i < 11; ++i) {
    SCOPED_TRACE(i + 1);
    ASSERT_TRUE(parent.*copies[i]);
    GameObject& copy = *(parent.*copies[i]);
    // Measured while everything is moving; the offsets still hold because the copies fly at the
    // ball's own speed, which is checked below.
    vec3 d = copy.transform().position() - from;
    EXPECT_NEAR(d.x, offsets[i].x, 0.02f);
    EXPECT_NEAR(d.z, -offsets[i].y, 0.05f);
    EXPECT_NEAR(length(velocity(copy)), parent.speed, 0.05f * parent.speed);
    EXPECT_FALSE(copy.get<soccerBall>()->canCreate);
  }
  // The copies pass the same panel behind the ball without splitting, and every one that
  // enters the goal counts once.
  t().seconds(2.5f);
  // Seven queue balls and eleven copies; a copy that split again would raise this.
  EXPECT_EQ(balls(), 7 + 11);
  for (int i = 0; i < 11; ++i) EXPECT_FALSE((parent.*copies[i])->get<soccerBall>()->created);
  // The kicked ball and its eleven copies.
  EXPECT_EQ(player->verifiedBalls, 12);
  EXPECT_EQ(ball(1).layer(), 0);
  EXPECT_EQ(player->ballCountText->text, "12");
  GameObject& goal = *tagged("case").front();
  // Puts the scored ball above the goal and then back down into it as a fresh arrival; the count
  // has to stay at 12, since a ball counts once.
  ball(1).transform().setPosition(goal.transform().position() + vec3(0, 3, 0));
  t().step(3);
  ball(1).transform().setPosition(goal.transform().position() + vec3(0, 1, 0));
  t().step(3);
  EXPECT_EQ(player->verifiedBalls, 12);
  EXPECT_EQ(t().errors(), 0);
}

TEST_F(SoccerTest, ABadPanelTakesTheBallWhileTheCopiesItMadeFlyOn) {
  struct Case {
    const char* tag;
    int copies;
  };
  for (Case c : {Case{"good", 2}, {"good2", 5}}) {
    SCOPED_TRACE(c.tag);
    openQuiet();
    placePanel(c.tag, {0, 0, 1});
    // Away from the kick line at x = -4, so the ball meets it only when the test moves it there.
    GameObject& bad = placePanel("bad", {-4, 0, 6});
    soccerBall& parent = *ball(1).get<soccerBall>();
    player->shoot();
    ASSERT_TRUE(t().stepUntil([&] { return parent.created; }, 1));
    t().step(2);
    // Placed on the bad panel by hand after the split, so the copies are already out and fly on
    // along their own line.
    ball(1).transform().setPosition(bad.transform().position() + vec3(0, 1.4f, 0));
    t().step(3);
    EXPECT_FALSE(ball(1).activeSelf());
    // The kicked ball is gone: 7 - 1 + 2 = 8 for "good" and 7 - 1 + 5 = 11 for "good2".
    EXPECT_EQ(balls(), 7 - 1 + c.copies);
    t().seconds(2.5f);
    // The ball that was taken never reaches the goal, so the copies alone are verified.
    EXPECT_EQ(player->verifiedBalls, c.copies);
  }
}

TEST_F(SoccerTest, SpawnersMakePanelsByTheDrawThatCrossThePitchAndVanish) {
  struct Case {
    bool onlyBad;
    int a;  // the kind drawn; mixed spawner only
    int s;  // the side drawn
    const char* tag;
    vec3 at;
  };
  // The draws sit at the edges of the ranges: 0 is bad, 1 and 4 good, 5 and 7 good2, 8 and 9
  // good3. Side 1 starts at positive x and side 0 at negative x; the bad spawner's panels start
  // further out and further along the pitch.
  const Case cases[] = {
      {false, 0, 1, "bad", {4, 0, 1}},    {false, 1, 0, "good", {-4, 0, 1}}, {false, 4, 1, "good", {4, 0, 1}},
      {false, 5, 0, "good2", {-4, 0, 1}}, {false, 7, 1, "good2", {4, 0, 1}}, {false, 8, 0, "good3", {-4, 0, 1}},
      {false, 9, 1, "good3", {4, 0, 1}},  {true, 0, 1, "bad", {5, 0, 2.5f}}, {true, 0, 0, "bad", {-5, 0, 2.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + (c.onlyBad ? " from the bad spawner" : "") + " on side " + std::to_string(c.s));
    openQuiet();
    soccerSpawner* spawner = nullptr;
    for (soccerSpawner* sp : t().findComponents<soccerSpawner>())
      if (sp->type == (c.onlyBad ? 2 : 1)) spawner = sp;
    ASSERT_NE(spawner, nullptr);
    if (c.onlyBad) {
      // The bad spawner draws the side alone; the mixed one draws the kind first and then the
      // side, so the scripted order matters.
      Random::scriptInts({c.s});
      spawner->spawnBad();
    } else {
      Random::scriptInts({c.a, c.s});
      spawner->spawn();
    }
    // Cleared at once, so later draws, such as the panel's speed, don't depend on the script.
    Random::clearScript();
    EXPECT_TRUE(spawner->isInvoking(c.onlyBad ? &soccerSpawner::spawnBad : &soccerSpawner::spawn));
    // The spawn has just scheduled its successor, as checked above; left pending, that could add a
    // second panel and break the count of one.
    spawner->cancelInvoke();
    std::vector<soccerPanels*> panels = t().findComponents<soccerPanels>();
    ASSERT_EQ(panels.size(), 1u);
    soccerPanels& panel = *panels.front();
    EXPECT_EQ(panel.gameObject().tag(), c.tag);
    EXPECT_EQ(panel.transform().position(), c.at);
    t().step();
    // Side 1 is a panel that starts on the left and moves towards +x; side 0 is the reverse.
    EXPECT_EQ(panel.side, c.at.x < 0 ? 1 : 0);
    EXPECT_GE(panel.spd, 1.75f);
    EXPECT_LE(panel.spd, 4.5f);
    float x = panel.transform().position().x;
    t().seconds(1);
    // The sign turns travel in the expected direction positive, so a panel moving the wrong way
    // fails as well as one at the wrong speed.
    EXPECT_NEAR((panel.transform().position().x - x) * (c.at.x < 0 ? 1 : -1), panel.spd, 0.1f);
    t().seconds(4);
    EXPECT_TRUE(t().findComponents<soccerPanels>().empty());
  }
}

TEST_F(SoccerTest, WithNoVerifiedBallTheSceneReloadsAsTheQueueRunsOut) {
  openQuiet();
  // With the goal switched off no ball can be verified, however straight it flies.
  tagged("case").front()->setActive(false);
  // Six kicks leave one ball in the queue, so no reload may have been asked for yet.
  for (int i = 0; i < 6; ++i) kick();
  EXPECT_EQ(t().requestedScene(), "");
  player->shoot();
  float kicked = Time::time();
  ASSERT_TRUE(t().stepUntil([&] { return t().requestedScene() == "soccer"; }, 1));
  EXPECT_NEAR(Time::time() - kicked, 0.1f, 2.5f * kFrame);
  EXPECT_TRUE(player->done);
  // The reload replaces the race, so its set-up must not be pending as well.
  EXPECT_FALSE(player->isInvoking(&playerSoccer::setRace));
}

TEST_F(SoccerTest, TheRaceIsSetUpTwoAndAHalfSecondsAfterTheQueueRunsOut) {
  openQuiet();
  ASSERT_TRUE(camShown(player->cam));
  EXPECT_FALSE(camShown(player->cam2));
  EXPECT_FALSE(race->joystickObj->activeSelf());
  // Slow enough that the first ball is in the goal before the queue runs out.
  for (int i = 0; i < 7; ++i) {
    kick();
    t().seconds(0.25f);
  }
  ASSERT_TRUE(player->done);
  // Each round of the loop takes 0.4 s and the queue runs out 0.1 s after the last kick, so 0.3 s
  // have already passed. This makes 2.35 s, just short of 2.5, and the 0.25 s below makes 2.6.
  t().seconds(2.05f);
  EXPECT_EQ(race->ballCount, 0);
  int verified = player->verifiedBalls;
  EXPECT_EQ(verified, 7);
  t().seconds(0.25f);
  EXPECT_EQ(race->ballCount, verified);
  EXPECT_FALSE(camShown(player->cam));
  EXPECT_TRUE(camShown(player->cam2));
  // The main camera is a child of the shown holder, so it moves along with cam2.
  EXPECT_EQ(Camera::main()->gameObject().parent(), player->cam2.get());
  EXPECT_TRUE(race->joystickObj->activeSelf());
  // Seven verified balls show b1 to b7 and leave b8 hidden.
  EXPECT_TRUE(race->b7->activeSelf());
  EXPECT_FALSE(race->b8->activeSelf());
  EXPECT_FALSE(race->began);
  t().seconds(1);
  EXPECT_TRUE(race->began);
  float z = race->transform().position().z;
  float camZ = player->cam2->transform().position().z;
  t().seconds(1);
  // The runner and its camera both move 6 units a second, so the camera keeps its distance.
  EXPECT_NEAR(race->transform().position().z - z, 6, 0.15f);
  EXPECT_NEAR(player->cam2->transform().position().z - camZ, 6, 0.15f);
  EXPECT_EQ(t().requestedScene(), "");
}

class SoccerRaceTest : public SoccerTest {
 protected:
  // The race under way with `balls` verified, the runner just before the first cube.
  soccerCube& raceTo(int balls) {
    openQuiet(3);
    // Both counters are set before time runs: an empty queue with no verified ball would reload
    // the scene instead of setting up the race.
    player->ballCount = 0;
    player->verifiedBalls = balls;
    t().seconds(2.6f);
    EXPECT_TRUE(race->isInvoking(&soccerRace::begin));
    t().seconds(1);
    // Panels can carry the "bad" tag too, but with the spawners stopped the first object found is
    // a cube.
    return *tagged("bad").front()->get<soccerCube>();
  }
};

TEST_F(SoccerRaceTest, CubesEatABallATenthAndTheLastBallWinsWithTheScore) {
  struct Case {
    int balls;
    int hp;
    int multiplier;
    bool won;
    int left;
    const char* score;
  };
  // Three balls against hp 5 run out after 0.3 s and win; the score is 4 * 3 = 12 from the
  // verified balls, not from the 0 left. Ten against hp 2 lose two in 0.2 s and run on with 8.
  const Case cases[] = {
      {3, 5, 0, true, 0, "Final Score: 0"},
      {3, 5, 4, true, 0, "Final Score: 12"},
      {10, 2, 1, false, 8, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.balls) + " balls against hp " + std::to_string(c.hp));
    soccerCube& cube = raceTo(c.balls);
    cube.hp = c.hp;
    race->multiplier = c.multiplier;
    vec3 at = cube.transform().position();
    race->transform().setPosition({at.x, 0, at.z - 1.2f});
    ASSERT_TRUE(t().stepUntil([&] { return race->collided; }, 0.5f));
    float hit = Time::time();
    // Ends when the cube lets go or when the last ball is gone, whichever comes first.
    t().stepUntil([&] { return !race->collided || race->done; }, 2);
    EXPECT_NEAR(Time::time() - hit, 0.1f * static_cast<float>(std::min(c.balls, c.hp)), 3.5f * kFrame);
    t().step();
    EXPECT_EQ(race->done, c.won);
    EXPECT_EQ(shown("winButton"), c.won);
    EXPECT_EQ(race->ballCount, c.left);
    if (c.won) {
      EXPECT_EQ(Time::timeScale(), 0);
      EXPECT_EQ(race->finalScoreText->text, c.score);
      EXPECT_EQ(race->multiplierText->text, "X" + std::to_string(c.multiplier));
      EXPECT_FALSE(race->joystickObj->activeSelf());
      EXPECT_FALSE(race->playerBallTextObj->activeSelf());
      EXPECT_FALSE(race->b1->activeSelf());
      EXPECT_EQ(t().store().getInt("level"), 3);  // only `next` writes it
    } else {
      // The cube is lifted away and hidden; the runner goes on with all eight shown.
      EXPECT_TRUE(cube.done);
      EXPECT_GT(cube.transform().position().y, 50);
      for (auto* b : {&race->b1, &race->b2, &race->b3, &race->b4, &race->b5, &race->b6, &race->b7, &race->b8})
        EXPECT_TRUE((*b)->activeSelf());
      float z = race->transform().position().z;
      t().seconds(0.6f);
      // At 6 units a second 0.6 s gives about 3.6, so more than 3 shows that the runner is moving
      // again.
      EXPECT_GT(race->transform().position().z, z + 3);
      EXPECT_FALSE(cube.gameObject().activeSelf());
    }
  }
}

TEST_F(SoccerRaceTest, TheStockDisplayHidesTheBallsAboveTheCount) {
  struct Case {
    int count;
    const char* shown;
  };
  // In order, from all shown.
  const Case cases[] = {{9, "11111111"}, {8, "11111111"},  {5, "11111000"}, {6, "11111000"},
                        {2, "11000000"}, {-1, "11000000"}, {0, "01000000"}};
  // Opened once for all cases, since each expected row builds on the one before. 5 hides b6 to b8,
  // and 6 brings none back; -1 changes nothing, and 0 hides b1 alone.
  openQuiet();
  for (const Case& c : cases) {
    race->ballCount = c.count;
    race->checkBalls();
    std::string s;
    for (auto* b : {&race->b1, &race->b2, &race->b3, &race->b4, &race->b5, &race->b6, &race->b7, &race->b8})
      s += (*b)->activeSelf() ? '1' : '0';
    EXPECT_EQ(s, c.shown) << "at " << c.count;
  }
}

TEST_F(SoccerRaceTest, GoodGatesRaiseTheMultiplierAndTheFinishWins) {
  raceTo(40);
  std::vector<GameObject*> gates = tagged("good");
  ASSERT_EQ(gates.size(), 9u);
  for (GameObject* g : gates) {
    // Placed on each gate in turn instead of steered, so all nine are certain to be met.
    race->transform().setPosition(g->transform().position());
    t().step(3);
  }
  EXPECT_EQ(race->multiplier, 9);
  race->transform().setPosition(tagged("finish").front()->transform().position());
  t().step(3);
  EXPECT_TRUE(race->done);
  // Nine gates times 40 balls; the gates cost no balls, as the count below shows.
  EXPECT_EQ(race->finalScoreText->text, "Final Score: 360");
  EXPECT_EQ(race->ballCount, 40);
  player->next();
  t().step();
  EXPECT_EQ(t().store().getInt("level"), 4);
  EXPECT_EQ(t().requestedScene(), "soccer");
}

TEST_F(SoccerTest, NextRaisesTheLevelAndTheReloadShowsIt) {
  // A world of its own, so that the level can be stored before the scene loads and reads it.
  engine::TestWorld w;
  w.store().setInt("level", 5);
  ASSERT_TRUE(w.load("soccer"));
  w.step();
  w.findComponent<playerSoccer>()->next();
  w.step(2);
  EXPECT_EQ(w.store().getInt("level"), 6);
  EXPECT_EQ(w.activeScene(), "soccer");
  EXPECT_EQ(w.findComponent<playerSoccer>()->levelText->text, "Level 6");
}

// Kicks when a splitting panel is about to cross the ball's path and no "bad" one is, then
// steers the runner for the "good" gates.
TEST_F(SoccerTest, PlaysThroughTheShootingAndTheRaceToTheWin) {
  open("soccer", 1);
  race = t().findComponent<soccerRace>();
  // Seconds since the last kick, less the 0.5 s it is set back by after each one.
  float waited = 0;
  ASSERT_TRUE(t().stepUntil(
      [&] {
        if (player->done) return true;
        bool good = false, bad = false;
        for (soccerPanels* p : t().findComponents<soccerPanels>()) {
          if (!p->gameObject().activeInHierarchy()) continue;
          // Where the panel will be in 0.4 s, about the time a ball at 14 units a second needs
          // from z = -4.301 to z = 1. A panel at x = -1.5 moving right at 3 is expected at -0.3.
          float x = p->transform().position().x + (p->side == 1 ? 1.0f : -1.0f) * p->spd * 0.4f;
          if (p->gameObject().compareTag("bad"))
            bad = bad || std::abs(x) < 1.6f;
          else
            good = good || std::abs(x) < 0.7f;
        }
        waited += kFrame;
        // Never faster than a ball every half second, as the queue must not run out before
        // the first ball is in.
        if ((good && !bad && waited > 0) || waited > 4) {
          press("shootButton");
          waited = -0.5f;
        }
        return false;
      },
      60));
  t().seconds(2.6f);
  int verified = player->verifiedBalls;
  // The queue has just seven balls, so more than seven means that at least one split.
  EXPECT_GT(verified, 7);
  EXPECT_EQ(race->ballCount, verified);
  std::vector<GameObject*> goods;
  for (GameObject* g : tagged("good"))
    if (g->transform().position().x > 10) goods.push_back(g);
  auto* stick = race->joystick.get();
  ASSERT_TRUE(t().stepUntil(
      [&] {
        vec3 p = race->transform().position();
        float targetX = p.x;
        float nearest = 1e9f;
        for (GameObject* g : goods) {
          vec3 gp = g->transform().position();
          // Picks the nearest gate ahead, and keeps one until it is half a unit behind, so the
          // runner doesn't turn away while still passing it.
          if (gp.z > p.z - 0.5f && gp.z < nearest) {
            nearest = gp.z;
            targetX = gp.x;
          }
        }
        // Proportional steering: 0.1 off gives a stick of 0.4, and 0.25 or more gives full
        // deflection. With no gate left the target is the runner's own x and the stick rests at 0.
        stick->setAxes({std::clamp((targetX - p.x) * 4, -1.0f, 1.0f), 0});
        return race->done;
      },
      40));
  EXPECT_TRUE(shown("winButton"));
  EXPECT_GT(race->multiplier, 0);
  EXPECT_EQ(race->finalScoreText->text, "Final Score: " + std::to_string(race->multiplier * player->verifiedBalls));
  EXPECT_EQ(t().errors(), 0);
}

}  // namespace
