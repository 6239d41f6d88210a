#include <gtest/gtest.h>

#include <cctype>

#include "platform/testing/test_world.h"

using namespace engine;

namespace {

// Every registered scene loads and runs ten seconds of game time headless with no error logged.
class AllScenes : public ::testing::TestWithParam<std::string> {};

TEST_P(AllScenes, RunsTenSecondsWithoutErrors) {
  if (GetParam().empty()) GTEST_SKIP() << "no scene is registered";
  TestWorld t;
  ASSERT_TRUE(t.load(GetParam()));
  // Scene changes the game makes on its own (a start-up redirect, a timed restart) are part of the run.
  t.seconds(10);
  EXPECT_EQ(t.errors(), 0) << "errors were logged while \"" << GetParam() << "\" ran";
}

std::vector<std::string> scenes() {
  auto names = SceneRegistry::names();
  if (names.empty()) names.push_back("");  // keeps the suite instantiated before any game exists
  return names;
}

std::string testName(const ::testing::TestParamInfo<std::string>& info) {
  std::string out;
  for (char c : info.param) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return out.empty() ? "none" : out + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Registered, AllScenes, ::testing::ValuesIn(scenes()), testName);

}  // namespace
