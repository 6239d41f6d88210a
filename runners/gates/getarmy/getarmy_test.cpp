/*
 * Plays the army scenes through the shared gate fixture, either by steering a whole run or by
 * touching single gates. The checks read the player's public fields, the active vehicles and the
 * scene that was requested. They pin down the rules that are easy to break: the floor of one
 * level, the top vehicle for high counts, the delay before the next scene, and a spin that is
 * timed from the first gate.
 */
#include "runners/gates/getarmy/getarmy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runners/gates/common/gate_scene_test.h"

using namespace engine;

namespace {

class ArmyTest : public gates::GateSceneTest<getarmyPlayer> {
 protected:
  // The names of the vehicles on show.
  std::string shownVehicles() {
    std::string s;
    // Joins the names of all active vehicles, so two shown at once would give "cannon recon" and
    // fail a comparison with a single name.
    for (auto* v : {&player->catapult, &player->cannon, &player->recon, &player->apc, &player->tank, &player->rocket,
                    &player->helicopter, &player->aircraft, &player->stealth})
      if ((*v)->activeSelf()) s += (s.empty() ? "" : " ") + (*v)->name();
    return s;
  }
};

TEST_F(ArmyTest, PlayThroughTakingEveryRaiseReachesTheStealthAndLeadsToGetGun) {
  open("get army");
  EXPECT_EQ(player->count, 1);
  EXPECT_EQ(shownVehicles(), "catapult");
  auto* stick = t().findComponent<Joystick>();
  auto* rig = t().findComponent<getgunFollow>();
  ASSERT_NE(rig, nullptr);
  float rigHeight = rig->transform().position().y;
  const auto raises = tagged("trigger");
  // The runner moves from the start, with no begin button. Steer for the nearest raise not
  // yet left behind, changing lanes only once clear of a row.
  ASSERT_TRUE(t().stepUntil(
      [&] {
        if (player->done) return true;
        stick->setAxes(steerFor(raises, 1));
        return false;
      },
      30));
  // Starting from 1, ten raises give 11, which also covers a count beyond the nine vehicles.
  EXPECT_EQ(player->count, 11);  // one raise in each of the ten rows
  EXPECT_EQ(shownVehicles(), "stealth");
  EXPECT_TRUE(t().findAny("winPar")->activeSelf());
  vec3 rigAt = rig->transform().position();
  EXPECT_EQ(rigAt.x, body().position().x);
  EXPECT_EQ(rigAt.z, body().position().z);
  EXPECT_EQ(rigAt.y, rigHeight);

  vec3 stoppedAt = body().position();
  // The stick is held over on purpose: the position must stay the same even with input, as done
  // switches off both steering and forward motion.
  stick->setAxes({1, 1});
  // 2.9 seconds and then 0.2 more bracket the delay of 3 seconds: no scene may be requested before
  // it, and it must be there after.
  t().seconds(2.9f);
  EXPECT_EQ(body().position(), stoppedAt);
  EXPECT_TRUE(t().requestedScene().empty());
  t().seconds(0.2f);
  EXPECT_EQ(t().requestedScene(), "get gun");
  // Unlike the flower runner, this finish neither stops time nor stores a level.
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(t().store().hasKey("level"));
}

TEST_F(ArmyTest, GetGunLeadsToItself) {
  open("get gun");
  touch(*tagged("Finish").front());
  EXPECT_TRUE(player->done);
  t().seconds(3.1f);
  EXPECT_EQ(t().requestedScene(), "get gun");
}

// The debug key saves the frame mid-run without touching the run.
TEST_F(ArmyTest, PSavesAScreenshot) {
  open("get army");
  std::vector<std::string> saved;
  // Replaces the world's screenshot hook, so the path is recorded here and can be compared.
  t().world().screenshot = [&](const std::string& path) {
    saved.push_back(path);
    return true;
  };
  t().tapKey("p");
  t().step();
  EXPECT_EQ(saved, std::vector<std::string>{"screen.jpg"});
  EXPECT_FALSE(player->done);
}

TEST_F(ArmyTest, LoweringGateTakesTwoLevelsButNeverBelowOne) {
  struct Case {
    int from, to;
    const char* shown;
  };
  for (Case c : {Case{1, 1, "catapult"},
                 {2, 1, "catapult"},
                 {3, 1, "catapult"},
                 {4, 2, "cannon"},
                 {10, 8, "aircraft"},
                 {12, 10, "stealth"}}) {
    SCOPED_TRACE(c.from);
    open("get army");
    // Setting the count directly leaves the old vehicle on show; the gate's own refresh must put
    // the right one up. From 12 the count goes to 10, index 9, which still shows the stealth.
    player->count = c.from;
    GameObject& gate = *tagged("trigger 2").front();
    touch(gate);
    EXPECT_FALSE(gate.activeSelf());
    EXPECT_EQ(player->count, c.to);
    EXPECT_EQ(shownVehicles(), c.shown);
    EXPECT_EQ(player->objToRotate.get(), t().findAny(c.shown));
  }
}

TEST_F(ArmyTest, TheSpinEndsAFixedTimeAfterTheFirstGateEvenWhenASecondFollows) {
  open("get army");
  auto raises = tagged("trigger");
  touch(*raises[0]);
  ASSERT_EQ(player->count, 2);
  ASSERT_TRUE(player->shallRotate);
  float start = Time::time();
  GameObject& cannon = *t().findAny("cannon");
  quat before = cannon.transform().rotation();
  t().seconds(0.1f);
  // A tenth of a second at 1000 degrees per second is about 100 degrees, so 30 leaves ample room
  // for the size of the physics steps.
  EXPECT_GT(angleBetween(before, cannon.transform().rotation()), 30);

  touch(*raises[1]);
  EXPECT_EQ(shownVehicles(), "recon");  // the second gate switches the vehicle at once
  ASSERT_TRUE(t().stepUntil([&] { return !player->shallRotate; }, 1));
  // The second gate came at least 0.1 seconds after the first, so a spin timed from it would end
  // near 0.475, outside the tolerance of 0.04.
  EXPECT_NEAR(Time::time() - start, 0.375f, 0.04f);
}

}  // namespace
