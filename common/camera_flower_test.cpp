/*
 * Checks the camera in the real dual-hole scene, where a button click starts the run, then in a
 * built world where it has no runner to follow. Positions are read from the object carrying the
 * component, rotation from its child.
 */
#include "common/camera_flower.h"

#include <gtest/gtest.h>

#include "platform/testing/test_world.h"
#include "platform/ui/ui.h"
#include "runners/gates/dualhole/dualhole.h"

using namespace engine;

namespace {

TEST(CameraFlower, ScrollsWithTheDualHoleRunnerOnceItHasBegunAndResetsToItsStart) {
  TestWorld t;
  t.followSceneLoads(false);
  ASSERT_TRUE(t.load("dualhole"));
  auto* cam = t.findComponent<cameraFlower>();
  auto* runner = t.findComponent<dualholePlayer>();
  ASSERT_TRUE(cam && runner);
  Transform& rig = cam->transform();
  ASSERT_EQ(rig.childCount(), 1);
  Transform& lens = rig.child(0);  // the camera itself, looking down the track
  // One frame lets start() run and save startPos before it is compared.
  t.step();
  vec3 start = rig.position();
  EXPECT_EQ(cam->startPos, start);
  t.seconds(1);
  EXPECT_EQ(rig.position(), start);  // the runner stands until its start

  t.find("beginText")->get<Button>()->click();
  t.seconds(2);
  // Distance travelled is compared with the runner's absolute z, so this relies on the runner
  // starting at z = 0.
  EXPECT_NEAR(rig.position().z - start.z, runner->transform().position().z, 1e-3f);
  // Two seconds at 4.5 units a second give about 9, so 8 leaves room for a late first step.
  EXPECT_GT(rig.position().z, start.z + 8);
  EXPECT_EQ(rig.position().y, start.y);

  quat facing = lens.rotation();
  cam->resetPos();
  EXPECT_EQ(rig.position(), start);
  EXPECT_EQ(lens.rotation(), facing);
  t.step(3);
  EXPECT_GT(rig.position().z, start.z);  // and scrolls on
}

TEST(CameraFlower, HoldsStillWithoutADualHoleRunner) {
  TestWorld t;
  cameraFlower* withOther = nullptr;
  cameraFlower* withNone = nullptr;
  t.build([&](World& w) {
    GameObject& other = w.create("not a runner");
    withOther = &w.create("camera").at({0, 5, -3}).add<cameraFlower>();
    // Covers a player without the runner component; the second camera covers an unset player.
    withOther->player = &other;
    withNone = &w.create("camera 2").at({1, 2, 3}).add<cameraFlower>();
  });
  t.seconds(1);
  EXPECT_EQ(withOther->transform().position(), vec3(0, 5, -3));
  EXPECT_EQ(withNone->transform().position(), vec3(1, 2, 3));
  // The camera never moved by itself, so it is displaced first; otherwise a resetPos that did
  // nothing would pass.
  withNone->transform().setPosition({4, 4, 4});
  withNone->resetPos();
  EXPECT_EQ(withNone->transform().position(), vec3(1, 2, 3));
  EXPECT_EQ(t.errors(), 0);
}

}  // namespace
