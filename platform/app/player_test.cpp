/*
 * Runs the scripted player over a small canvas and feeds made-up count series to the play record.
 * Pad builds the scene and counts clicks, and played traces the touch and the stick on each frame,
 * so that tests can compare whole runs. The record's tests need no world: they call sample
 * directly and check the verdict of growingScene.
 */
#include "platform/app/player.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/testing/test_world.h"
#include "platform/ui/ui.h"

using namespace engine;

namespace {

// Two buttons on show, one hidden, and a joystick over the lower half.
struct Pad {
  int clicks[3] = {0, 0, 0};
  Joystick* joystick = nullptr;

  void build(TestWorld& t) {
    t.build([this](World& w) {
      GameObject& canvas = w.create("canvas");
      canvas.add<Canvas>();
      const vec2 at[3] = {{-300, 700}, {300, 700}, {0, 0}};
      for (int i = 0; i < 3; ++i) {
        GameObject& o = createElement(canvas, "button" + std::to_string(i), at[i], {200, 200});
        o.add<Image>();
        // The handler keeps this pad's address, so the pad must stay in place while the world is
        // stepped.
        o.add<Button>().onClick.push_back([this, i] { ++clicks[i]; });
        if (i == 2) o.setActive(false);
      }
      joystick = &createElement(canvas, "joystick", {0, -480}, {1080, 960}).add<Joystick>();
    });
  }
};

// What the player did on each frame: the primary touch and the stick's axes.
std::vector<vec4> played(uint32_t seed, Pad& pad, TestWorld& t, int frames) {
  pad.build(t);
  ScriptedPlayer player(seed);
  std::vector<vec4> trace;
  for (int i = 0; i < frames; ++i) {
    // The input has to be set before the step that reads it.
    player.play(t.world(), 1.0f / 60);
    t.step();
    // A frame without a touch is recorded as (-1, -1), which the player never touches, as its
    // positions stay on the screen.
    vec2 touch = t.input().touchCount() ? t.input().touch(0).position : vec2(-1);
    trace.push_back({touch, pad.joystick->axes()});
  }
  return trace;
}

TEST(ScriptedPlayer, PlaysTheSameMovesForTheSameSeedAndTapsOnlyShownButtons) {
  // Each run gets its own world and pad, so equal traces can come only from equal seeds; 1200
  // frames are 20 seconds.
  TestWorld a, b, c;
  Pad pa, pb, pc;
  auto first = played(7, pa, a, 1200), again = played(7, pb, b, 1200), other = played(8, pc, c, 1200);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
  EXPECT_GT(pa.clicks[0], 0);
  EXPECT_GT(pa.clicks[1], 0);
  EXPECT_EQ(pa.clicks[2], 0) << "a hidden button was tapped";
  int swept = 0;
  // A sweep deflects by at least 0.3, so 0.2 separates it from a stick at rest.
  for (const vec4& f : first) swept += glm::length(vec2(f.z, f.w)) > 0.2f;
  EXPECT_GT(swept, 60) << "the joystick was hardly moved";
  EXPECT_EQ(a.errors(), 0);
}

TEST(ScriptedPlayer, LeavesTheGamesRandomStreamAlone) {
  TestWorld played(5), idle(5);
  Pad pad;
  pad.build(played);
  ScriptedPlayer player(5);
  for (int i = 0; i < 600; ++i) {
    player.play(played.world(), 1.0f / 60);
    played.step();
  }
  // The idle world was never stepped, so the next draws agree only if the played frames took
  // nothing from the stream.
  EXPECT_EQ(played.world().random().rangeInt(0, 1 << 30), idle.world().random().rangeInt(0, 1 << 30));
}

TEST(PlayRecord, GrowingMeansASceneKeptClimbingThroughItsThirds) {
  struct Case {
    const char* what;
    std::vector<std::size_t> counts;
    bool growing;
  };
  // The series over 900 steps, each held for enough frames that the scene is judged.
  auto series = [](int n, auto f) {
    std::vector<std::size_t> v;
    // A series of 900 is stretched to 10800 frames, 12 to a step, so frame 120 shows step 10;
    // another length is used as it is and stays too short to be judged.
    const std::size_t frames = n == 900 ? PlayRecord::kJudgedFrames : static_cast<std::size_t>(n);
    for (std::size_t i = 0; i < frames; ++i) v.push_back(static_cast<std::size_t>(f(static_cast<int>(i * n / frames))));
    return v;
  };
  // The slow leak shows the margins at work: the first third peaks at 129 and the middle median is
  // 145, above 137; the middle third peaks at 159 and the last median is 175, above 167.
  const Case cases[] = {
      {"flat", series(900, [](int) { return 100; }), false},
      {"restarts every 200 frames", series(900, [](int i) { return 100 + i % 200; }), false},
      {"one frame's spike late", series(900, [](int i) { return i == 800 ? 5000 : 100; }), false},
      {"a slow leak", series(900, [](int i) { return 100 + i / 10; }), true},
      {"a leak under restarts", series(900, [](int i) { return 100 + i % 50 + i / 3; }), true},
      {"built up to a bound late", series(900, [](int i) { return i < 700 ? 100 : 130; }), false},
      {"a climb by less than the margin", series(900, [](int i) { return 100 + i / 150; }), false},
      {"a round's climb, too short to judge", series(899, [](int i) { return 100 + i / 3; }), false},
  };
  for (const Case& c : cases) {
    PlayRecord r;
    for (std::size_t n : c.counts) r.sample("s", n);
    EXPECT_EQ(r.growingScene(), c.growing ? "s" : "") << c.what;
  }
}

// A level change to a bigger scene is no growth; a scene whose count rises on every visit is.
TEST(PlayRecord, KeepsEachScenesCountsApart) {
  PlayRecord levels, leak;
  // Each scene gets exactly the number of frames at which it is judged, so the empty answer is not
  // for want of samples.
  const int n = static_cast<int>(PlayRecord::kJudgedFrames) * 2;
  for (int i = 0; i < n; ++i) levels.sample(i < n / 2 ? "small" : "big", i < n / 2 ? 50 : 200);
  EXPECT_EQ(levels.growingScene(), "");
  EXPECT_EQ(levels.peak(), 200u);
  // The level gets five visits, 15000 frames, at 100, 140, 180, 220 and 260 objects. Its first
  // peak is 140 and middle median 180; its middle peak is 220 and last median 260, so both margins
  // are passed.
  for (int visit = 0; visit < 9; ++visit)
    for (int i = 0; i < 3000; ++i) leak.sample(visit % 2 ? "menu" : "level", visit % 2 ? 10u : 100u + 20u * visit);
  EXPECT_EQ(leak.growingScene(), "level");
  EXPECT_EQ(leak.frames(), 27000u);
}

}  // namespace
