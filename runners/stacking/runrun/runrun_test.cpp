/*
 * Opens the speed gate scene and checks the speed bands by setting the speed directly, then by
 * touching gates, then by steering a whole run. The fixture reads the result off the scene itself,
 * from the puppet's animator and the active wind object.
 */
#include "runners/stacking/runrun/runrun.h"

#include <gtest/gtest.h>

#include "runners/gates/common/gate_scene_test.h"

using namespace engine;

namespace {

class RunrunTest : public gates::GateSceneTest<runrunPlayer> {
 protected:
  const Controller& animation() { return player->puppet->getInChildren<Animator>(true)->controller(); }
  int wind() {
    const Ref<GameObject>* winds[] = {&player->windPar, &player->windPar2, &player->windPar3};
    for (int k = 0; k < 3; ++k)
      if ((*winds[k])->activeSelf()) return k + 1;
    return 0;
  }
};

TEST_F(RunrunTest, SpeedBandsSetTheAnimationAndTheWind) {
  open("speed gate");
  EXPECT_EQ(player->speed, 2);
  EXPECT_EQ(animation(), player->anim);
  struct Case {
    float speed;
    const Controller* animation;
    int wind;
  };
  // Limits are exclusive, so 2.9 still belongs to the first band and 3 to the second. Rising order
  // means 7 and 12 find anim5 already set by 6.5.
  const Case cases[] = {{-2, &player->anim, 0}, {2.9f, &player->anim, 0}, {3, &player->anim2, 1},
                        {4, &player->anim3, 2}, {5, &player->anim4, 3},   {6.5f, &player->anim5, 3},
                        {7, &player->anim5, 3}, {12, &player->anim5, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    player->speed = c.speed;
    player->checkSpeed();
    EXPECT_EQ(animation(), *c.animation);
    EXPECT_EQ(wind(), c.wind);
  }
}

TEST_F(RunrunTest, GatesStayAndTwoSlowOnesFromTheStartRunItBackward) {
  open("speed gate");
  std::vector<GameObject*> slow = tagged("trigger 2");
  std::vector<GameObject*> fast = tagged("trigger");
  touch(*fast[0]);
  EXPECT_EQ(player->speed, 3);
  EXPECT_TRUE(fast[0]->activeSelf());
  EXPECT_EQ(wind(), 1);
  // Back to the start speed, so that two slower gates give 2 - 2 - 2 = -2.
  player->speed = 2;
  touch(*slow[0]);
  touch(*slow[1]);
  EXPECT_EQ(player->speed, -2);
  body().setPosition({0, 0, 0});
  t().step();
  t().seconds(1);
  EXPECT_NEAR(body().position().z, -2, 0.1f);
}

// Through the faster gates the runner ends up in the top band.
TEST_F(RunrunTest, APlayThroughTheFastGatesSpeedsUp) {
  open("speed gate");
  std::vector<GameObject*> fast = tagged("trigger");
  auto* stick = t().findComponent<Joystick>();
  t().stepUntil(
      [&] {
        stick->setAxes(steerFor(fast, 0.6f));
        // From 2 it takes a net gain of five faster gates to reach 7, and a slower gate touched on
        // the way costs two of them.
        return player->speed >= 7;
      },
      60);
  EXPECT_GE(player->speed, 7);
  EXPECT_EQ(animation(), player->anim5);
  EXPECT_EQ(wind(), 3);
}

}  // namespace
