#include "platform/core/input.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A tap quicker than a frame: the press and the release both reach the raw state before
// the next sample.
TEST(InputState, APressAndReleaseBetweenTwoSamplesAreSeenOneFrameApart) {
  InputState in;
  in.setKey("space", true);
  in.setKey("space", false);
  in.setTouch(3, {10, 20});
  in.releaseTouch(3);
  in.setMouseButton(1, true);
  in.setMouseButton(1, false);

  in.sample();
  EXPECT_TRUE(in.keyDown("space"));
  EXPECT_TRUE(in.key("space"));
  EXPECT_FALSE(in.keyUp("space"));
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).phase, TouchPhase::began);
  EXPECT_TRUE(in.mouseButtonDown(0));  // the primary touch
  EXPECT_TRUE(in.mouseButtonDown(1));

  in.sample();
  EXPECT_TRUE(in.keyUp("space"));
  EXPECT_FALSE(in.key("space"));
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).phase, TouchPhase::ended);
  EXPECT_TRUE(in.mouseButtonUp(0));
  EXPECT_TRUE(in.mouseButtonUp(1));

  in.sample();
  EXPECT_FALSE(in.keyUp("space"));
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_FALSE(in.mouseButtonUp(1));
}

TEST(InputState, ReleasesOfSeenPressesAndRepressesAreNotDelayed) {
  InputState in;
  in.setKey("a", true);
  in.setMouse({5, 5}, true);
  in.sample();
  in.setKey("a", false);
  in.setMouse({5, 5}, false);
  in.sample();
  EXPECT_TRUE(in.keyUp("a"));
  EXPECT_TRUE(in.mouseButtonUp(0));
  // Pressed, released and pressed again before a sample: held.
  in.setKey("a", true);
  in.setKey("a", false);
  in.setKey("a", true);
  in.sample();
  in.sample();
  EXPECT_TRUE(in.key("a"));
  EXPECT_FALSE(in.keyUp("a"));
}

}  // namespace
