/*
 * Plays the key scenes on a stepped clock and checks key counts, lit pictures, buttons, time scale
 * and the stored level. The fixture moves the runner's body straight onto pickups, doors and
 * obstacles, so a test can set up a key count without running the track, while the play-through
 * fixture presses START and steers by joystick to the end. Winning and losing both stop the clock,
 * so each new case opens its scene again.
 */
#include "runners/gates/key/key.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runners/gates/common/gate_scene_test.h"

using namespace engine;

namespace {

// Timed checks allow 2.5 of these, about 0.042 s, because a hand-over is noticed on a whole frame
// and not at its exact moment.
constexpr float kFrame = 1.0f / 60.0f;

class KeyTest : public gates::GateSceneTest<keyPlayer> {
 protected:
  // Parks the runner behind the start, well short of the first pickup at z = 7, and steps so that
  // the old contact can end before the next touch.
  void away() {
    body().setPosition({0, 0, -4});
    t().step(2);
  }
  // Takes the next n key pickups along the track.
  void take(int n) {
    std::vector<GameObject*> keys = tagged("good");
    ASSERT_GE(static_cast<int>(keys.size()), n);
    for (int i = 0; i < n; ++i) {
      touch(*keys[static_cast<size_t>(i)]);
      away();
    }
  }
  keyDoor& doorWith(int locks) {
    for (GameObject* d : tagged("door"))
      if (d->get<keyDoor>()->lockCount == locks) return *d->get<keyDoor>();
    ADD_FAILURE() << "no door with " << locks << " locks";
    return *tagged("door").front()->get<keyDoor>();
  }
  // Puts the runner in the middle of the track at the station's depth.
  void arriveAt(GameObject& station) {
    // Only the depth is copied: a door's own position is its hinge at x = 1.6, beyond the runner's
    // range, so the middle of the track is used to meet the trigger.
    body().setPosition({0, 0, station.transform().position().z});
    ASSERT_TRUE(t().stepUntil([&] { return player->doorCollide; }, 0.2f));
  }
  // Gives one digit per pile slot, k first, so three carried keys read 111000000000000, and a gap
  // or wrong order in the display shows up as well as a wrong count.
  std::string keys() {
    std::string s;
    for (auto* f :
         {&player->k, &player->k2, &player->k3, &player->k4, &player->k5, &player->k6, &player->k7, &player->k8,
          &player->k9, &player->k10, &player->k11, &player->k12, &player->k13, &player->k14, &player->k15})
      s += (*f)->activeSelf() ? '1' : '0';
    return s;
  }
};

// The pickups are taken before START is pressed, so counting them does not depend on the run
// having begun.
TEST_F(KeyTest, OpensWithOneKeyAndPickupsAddOne) {
  open("key", 2);
  EXPECT_EQ(player->keyCount, 1);
  EXPECT_EQ(player->levelText->text, "Level 2");
  EXPECT_EQ(keys(), "100000000000000");
  take(2);
  EXPECT_EQ(player->keyCount, 3);
  EXPECT_EQ(keys(), "111000000000000");
  EXPECT_FALSE(tagged("good").empty());
  press("beginButton");
  EXPECT_FALSE(shown("beginButton"));
  vec3 start = body().position();
  t().seconds(1);
  EXPECT_NEAR(body().position().z - start.z, 5.5f, 0.15f);
}

TEST_F(KeyTest, DoorsTakeOneKeyEveryThreeTenthsAndReleaseHalfASecondAfterTheStepThatFindsThemOpen) {
  struct Case {
    const char* scene;
    int locks;
    int keys;
    std::vector<float> handOvers;  // seconds after arrival
    float release;
    int left;
  };
  // The door is served at 0, 0.3, 0.6 s and so on, and each key lands 0.21 s after it leaves. With
  // two locks the steps at 0 and 0.3 s send keys, the step at 0.6 s finds the door open, and
  // release follows at 0.6 + 0.5 = 1.1 s; three locks give 0.9 + 0.5 = 1.4 s.
  const Case cases[] = {
      {"key", 2, 3, {0.21f, 0.51f}, 1.1f, 1},
      {"key2", 3, 5, {0.21f, 0.51f, 0.81f}, 1.4f, 2},
      {"key3", 4, 4, {0.21f, 0.51f, 0.81f, 1.11f}, 0, 0},  // the last hand-over fails the run
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.locks) + " locks, " + std::to_string(c.keys) + " keys");
    open(c.scene);
    take(c.keys - 1);
    keyDoor& door = doorWith(c.locks);
    arriveAt(door.gameObject());
    EXPECT_EQ(player->curDoor.get(), &door.gameObject());
    float arrived = Time::time();
    std::vector<float> handOvers;
    float released = 0;
    int held = player->keyCount;
    t().stepUntil(
        [&] {
          if (player->keyCount != held) {
            held = player->keyCount;
            handOvers.push_back(Time::time() - arrived);
          }
          if (!player->doorCollide && released == 0) released = Time::time() - arrived;
          return released > 0 || Time::timeScale() == 0;
        },
        3);
    t().step();  // the door sees its last key in its next frame
    ASSERT_EQ(handOvers.size(), c.handOvers.size());
    for (size_t i = 0; i < handOvers.size(); ++i) EXPECT_NEAR(handOvers[i], c.handOvers[i], 2.5f * kFrame);
    EXPECT_EQ(door.keyCount, c.locks);
    EXPECT_TRUE(door.done);
    EXPECT_EQ(player->keyCount, c.left);
    if (c.left > 0) {
      EXPECT_NEAR(released, c.release, 2.5f * kFrame);
      EXPECT_FALSE(player->curDoor);
      EXPECT_FALSE(shown("failButton"));
    } else {
      EXPECT_TRUE(shown("failButton"));
      EXPECT_TRUE(player->doorCollide);
    }
  }
}

TEST_F(KeyTest, ADoorShowsAKeyInEachLockAndSwingsOpen) {
  open("key2");
  take(3);
  keyDoor& door = doorWith(3);
  EXPECT_TRUE(door.lockParent3->activeSelf());
  EXPECT_FALSE(door.lockParent->activeSelf());
  EXPECT_FALSE(door.key3->activeSelf());
  float yaw = door.transform().eulerAngles().y;
  arriveAt(door.gameObject());
  t().seconds(0.25f);
  EXPECT_TRUE(door.key3->activeSelf());
  EXPECT_FALSE(door.key3b->activeSelf());
  // Now 0.85 s after arrival, just past the third hand-over at 0.81 s, with the swing under way.
  t().seconds(0.6f);
  EXPECT_TRUE(door.key3b->activeSelf() && door.key3c->activeSelf());
  EXPECT_TRUE(door.canRotate);
  // It swings 88 degrees in half a second, and the runner goes on 1.4 s after arriving.
  t().seconds(0.6f);
  EXPECT_FALSE(door.canRotate);
  EXPECT_NEAR(door.transform().eulerAngles().y - yaw, 88, 3);
  EXPECT_FALSE(player->doorCollide);
  // An open door lets the runner through.
  away();
  touch(door.gameObject());
  EXPECT_FALSE(player->doorCollide);
}

TEST_F(KeyTest, AOneLockDoorReachedWithOneKeyFailsThoughItOpens) {
  open("key");
  keyDoor& door = doorWith(1);
  arriveAt(door.gameObject());
  t().seconds(0.3f);
  // Handing over the last key before the finish line loses even when it fills the last lock, so a
  // track must bring one key more than the locks.
  EXPECT_EQ(player->keyCount, 0);
  EXPECT_EQ(keys(), "000000000000000");
  EXPECT_TRUE(shown("failButton"));
  EXPECT_FALSE(shown("winButton"));
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(door.done);
  EXPECT_TRUE(door.key->activeSelf());
  EXPECT_EQ(t().store().getInt("level", 1), 1);
}

TEST_F(KeyTest, ObstaclesTakeThreeAndTheZeroHookFailsOrWinsByTheFinishLine) {
  for (bool pastFinish : {false, true}) {
    SCOPED_TRACE(pastFinish ? "after the finish line" : "before the finish line");
    open("key", 3);
    take(1);
    // The finished flag stays set after the runner is moved back, so the same obstacle now brings
    // a win instead of a loss.
    if (pastFinish) {
      touch(*tagged("finish").front());
      away();
      EXPECT_TRUE(player->finished);
    }
    GameObject& obstacle = *tagged("obstacle").front();
    touch(obstacle);
    // 1 + 1 - 3 = -1: the count is not held at zero, and the display shows no key for a negative
    // one.
    EXPECT_EQ(player->keyCount, -1);
    EXPECT_EQ(keys(), "000000000000000");
    EXPECT_TRUE(obstacle.activeSelf());
    EXPECT_EQ(shown("winButton"), pastFinish);
    EXPECT_EQ(shown("winPar"), pastFinish);
    EXPECT_EQ(shown("failButton"), !pastFinish);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(t().store().getInt("level"), pastFinish ? 4 : 3);
  }
}

TEST_F(KeyTest, TheFinishDoorTakesEveryKeyAndTheLastOneWins) {
  struct Case {
    int keys;
    int shown;  // keys lit on the finish door
  };
  // Twelve keys show the limit: the finish door counts all twelve but has ten pictures to light.
  // This track lays thirteen pickups, enough for the eleven this case takes.
  for (Case c : {Case{1, 1}, {4, 4}, {12, 10}}) {
    SCOPED_TRACE(c.keys);
    open("key3", 1);
    take(c.keys - 1);
    // Without crossing the line first, the last key handed over would fail the run.
    touch(*tagged("finish").front());
    GameObject& station = *tagged("door finish").front();
    auto& door = *station.get<keyDoorFinish>();
    arriveAt(station);
    ASSERT_TRUE(t().stepUntil([&] { return Time::timeScale() == 0; }, 0.3f * static_cast<float>(c.keys) + 1));
    EXPECT_EQ(player->keyCount, 0);
    EXPECT_EQ(door.keyCount, c.keys);
    EXPECT_FALSE(door.done);
    EXPECT_TRUE(shown("winButton"));
    EXPECT_FALSE(shown("failButton"));
    EXPECT_EQ(t().store().getInt("level"), 2);
    Ref<GameObject> keyDoorFinish::*lit[] = {
        &keyDoorFinish::k,  &keyDoorFinish::k2, &keyDoorFinish::k3, &keyDoorFinish::k4, &keyDoorFinish::k5,
        &keyDoorFinish::k6, &keyDoorFinish::k7, &keyDoorFinish::k8, &keyDoorFinish::k9, &keyDoorFinish::k10};
    for (int i = 0; i < 10; ++i) EXPECT_EQ((door.*lit[i])->activeSelf(), i < c.shown) << "k" << i + 1;
    EXPECT_TRUE(player->doorCollide);  // the finish door never lets the runner go
  }
}

TEST_F(KeyTest, NextFollowsTheKeyRotationAndRestartReloads) {
  expectNextScenes(
      "key2", {{1, {}, "key2"}, {2, {}, "key3"}, {3, {0}, "key"}, {4, {1}, "key2"}, {10, {2}, "key3"}, {0, {}, ""}});
  open("key");
  player->restart();
  t().step();
  EXPECT_EQ(t().requestedScene(), "key");
}

// Steers for every key pickup and around every obstacle, or into every obstacle.
class KeyPlayThrough : public KeyTest {
 protected:
  // Returns whether the run ended, won or lost, within 90 s; the caller checks which.
  bool play(const char* scene, bool wellPlayed) {
    open(scene, 1);
    std::vector<GameObject*> keysAhead = tagged("good");
    std::vector<GameObject*> obstacles = tagged("obstacle");
    press("beginButton");
    auto* stick = t().findComponent<Joystick>();
    return t().stepUntil(
        [&] {
          vec3 p = body().position();
          vec2 axes = steerFor(wellPlayed ? keysAhead : obstacles, 0.6f);
          if (wellPlayed)
            for (GameObject* o : obstacles) {
              vec3 b = o->transform().position();
              // An obstacle from 2.5 ahead to 0.8 behind overrides the key steering, and the
              // runner heads for its mirrored x. With a block at x = -0.55 and the runner at -0.6,
              // (0.55 + 0.6) * 4 = 4.6 is clamped to 1, full right; at 0.5 the push eases to 0.2.
              if (b.z > p.z - 0.8f && b.z < p.z + 2.5f) axes = {std::clamp((-b.x - p.x) * 4, -1.0f, 1.0f), 0};
            }
          stick->setAxes(axes);
          return shown("winButton") || shown("failButton");
        },
        90);
  }
};

TEST_F(KeyPlayThrough, EveryTrackIsWonByTakingTheKeysAndMissingTheObstacles) {
  for (const char* scene : {"key", "key2", "key3"}) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(play(scene, true));
    EXPECT_TRUE(shown("winButton"));
    EXPECT_TRUE(player->finished);
    for (GameObject* d : tagged("door")) EXPECT_TRUE(d->get<keyDoor>()->done);
    EXPECT_EQ(t().store().getInt("level"), 2);
    EXPECT_EQ(t().errors(), 0);
  }
}

TEST_F(KeyPlayThrough, EveryTrackIsLostByRunningIntoTheObstacles) {
  for (const char* scene : {"key", "key2", "key3"}) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(play(scene, false));
    EXPECT_TRUE(shown("failButton"));
    EXPECT_FALSE(player->finished);
    EXPECT_EQ(t().store().getInt("level"), 1);
  }
}

}  // namespace
