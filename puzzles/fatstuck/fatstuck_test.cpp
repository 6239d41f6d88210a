/*
 * Loads the registered scene and plays it, once by placing the eater on foods and once through the
 * joystick and the debug keys. Both tests step once after loading, so that the components have
 * started before their state is read.
 */
#include "puzzles/fatstuck/fatstuck.h"

#include <gtest/gtest.h>

#include "platform/testing/test_world.h"

using namespace engine;

namespace {

TEST(Fatstuck, EveryFoodFattensBothShapesByAHundred) {
  TestWorld t;
  t.load("fatstuck");
  t.step();
  auto* player = t.findComponent<fatstuckPlayer>();
  auto* shapes = t.findComponent<BlendShapes>();
  ASSERT_NE(shapes, nullptr);
  for (int i = 1; i <= 3; ++i) {
    GameObject& food = *t.findAny("food " + str(i));
    // Foods stand 0.6 above the ground, so the offset puts the eater's origin on the ground right
    // below one.
    player->transform().setPosition(food.transform().position() - vec3(0, 0.6f, 0));
    t.step(3);
    EXPECT_FALSE(food.activeSelf());
  }
  EXPECT_EQ(shapes->weight(1), 300);
  EXPECT_EQ(shapes->weight(2), 300);
  EXPECT_EQ(shapes->weight(0), 0);
  EXPECT_EQ(t.world().timeScale(), 1);
}

TEST(Fatstuck, WalksWithTheWalkMotionAndTheDebugKeysShowThePanels) {
  TestWorld t;
  // The restart at the end is then read as a request, with the scene still in place.
  t.followSceneLoads(false);
  t.load("fatstuck");
  t.step();
  auto* player = t.findComponent<fatstuckPlayer>();
  Animator* animator = player->gameObject().getInChildren<Animator>();
  EXPECT_EQ(animator->controller(), *player->animIdle);
  vec3 from = player->transform().position();
  t.holdJoystick({0, 1});
  t.seconds(1);
  // Speed 4 for one second; the margin is just under two fixed steps of 0.08.
  EXPECT_NEAR(player->transform().position().z - from.z, 4, 0.15f);
  EXPECT_EQ(animator->controller(), *player->animWalk);
  EXPECT_GT(player->animCalculationSpeed, 3.5f);
  t.releaseJoystick();
  t.step(3);
  EXPECT_EQ(animator->controller(), *player->animIdle);
  t.tapKey("space");
  EXPECT_TRUE(t.findAny("stuckPanel")->activeSelf());
  t.tapKey("w");
  EXPECT_TRUE(t.findAny("wonPanel")->activeSelf());
  EXPECT_TRUE(t.findAny("wonParticle")->activeSelf());
  t.tapKey("r");
  EXPECT_EQ(t.requestedScene(), "fatstuck");
}

}  // namespace
