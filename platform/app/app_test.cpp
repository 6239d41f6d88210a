/*
 * Checks how command lines are accepted, refused or noted, and that a scene registered for tests
 * can be loaded by name without being listed. The command line tests go through parse, which
 * builds the argument array a real start would pass.
 */
#include "platform/app/app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/testing/test_world.h"

using namespace engine;

namespace {

std::string parse(std::vector<std::string> args, Options& o) {
  // The pointers reach into the strings of args, which therefore has to live until
  // parseCommandLine returns. Slot 0 holds the program name, which the parser skips.
  std::vector<char*> argv{const_cast<char*>("arcade")};
  for (auto& a : args) argv.push_back(a.data());
  return parseCommandLine(static_cast<int>(argv.size()), argv.data(), o);
}

TEST(CommandLine, AcceptsEveryOption) {
  Options o;
  EXPECT_EQ(parse({"--scene", "vortex dash", "--data", "/tmp/d", "--frames", "120", "--headless", "--seed", "7",
                   "--screenshot", "s.jpg", "--window", "300x600", "--list-scenes", "--play", "3"},
                  o),
            "");
  EXPECT_EQ(o.scene, "vortex dash");
  EXPECT_EQ(o.dataFolder, "/tmp/d");
  EXPECT_EQ(o.frames, 120);
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.screenshot, "s.jpg");
  EXPECT_EQ(o.windowWidth, 300);
  EXPECT_EQ(o.windowHeight, 600);
  EXPECT_TRUE(o.listScenes);
  EXPECT_EQ(o.play, 3u);
}

TEST(CommandLine, RefusesBadInputWithAMessage) {
  // "0x960" is well formed but has a width of 0, and the empty names show that a value which is
  // present can still be refused.
  std::vector<std::vector<std::string>> bad = {
      {"--bogus"},     {"--frames"},        {"--frames", "-3"},    {"--frames", "ten"},
      {"--seed", "x"}, {"--window", "540"}, {"--window", "0x960"}, {"--scene"},
      {"--scene", ""}, {"--data", ""},      {"--play", "x"},       {"--play", "1"},  // the player only plays headless
  };
  for (auto& args : bad) {
    // Fresh Options for each case, so that nothing read from an earlier line can influence the
    // next.
    Options o;
    EXPECT_NE(parse(args, o), "") << args[0];
  }
}

// A headless run has no window to capture, so asking for a screenshot gets a note, not a file.
TEST(CommandLine, ScreenshotInAHeadlessRunIsNoted) {
  Options windowed, headless;
  EXPECT_EQ(parse({"--screenshot", "s.jpg"}, windowed), "");
  EXPECT_EQ(windowed.note, "");
  EXPECT_EQ(parse({"--screenshot", "s.jpg", "--headless"}, headless), "");
  EXPECT_NE(headless.note.find("no file"), std::string::npos) << headless.note;
}

// Registered while the program's static objects are built, so the scene exists before the first
// test runs.
TestSceneRegistration testOnly{"app test only", [](World& w) { w.create("probe"); }};

// Scenes made for tests load by name like any other but stay out of the list players see.
TEST(Scenes, TestScenesAreLoadableButNotListed) {
  auto names = SceneRegistry::names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "app test only"), 0);
  EXPECT_NE(SceneRegistry::find("app test only"), nullptr);
  TestWorld t;
  ASSERT_TRUE(t.load("app test only"));
  EXPECT_EQ(t.world().activeScene(), "app test only");
}

}  // namespace
