/*
 * Steps game time through the start-up scene and checks when its timers fire and what outlives a
 * load. The first two tests load the real boot scene with scene loads not followed, so a request
 * is recorded and the boot objects stay put. The last builds a banner of its own that logs each
 * hook call.
 */
#include "boot/boot.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/testing/test_world.h"

using namespace engine;

namespace {

void emptyScene(World&) {}
// Builds nothing, so any object found after loading it was kept from the scene before.
SceneRegistration elsewhere{"boot test elsewhere", emptyScene};

TEST(Boot, RequestsVortexDashAtATenthOfASecondAndNothingBefore) {
  // Requests are recorded only for registered names; the entry game may not be built yet.
  if (!SceneRegistry::find("vortex dash")) SceneRegistry::add("vortex dash", emptyScene);
  TestWorld t;
  t.followSceneLoads(false);
  ASSERT_TRUE(t.load("boot"));
  // The 1e-4 margin ends the loop even when summed frame times land just under 0.1, so that frame
  // is not checked as an early one.
  while (Time::time() < 0.1f - 1e-4f) {
    EXPECT_EQ(t.requestedScene(), "") << "at " << Time::time() << " s";
    t.step();
  }
  t.step();  // the frame whose timed calls reach 0.1 s
  EXPECT_EQ(t.requestedScene(), "vortex dash");
  EXPECT_EQ(t.world().sceneRequests(), 1);
  t.seconds(1);
  EXPECT_EQ(t.world().sceneRequests(), 1);
  EXPECT_EQ(t.errors(), 0);
}

TEST(Boot, TheAdHookIsTheOnlyObjectKeptAcrossLoads) {
  TestWorld t;
  t.followSceneLoads(false);
  ASSERT_TRUE(t.load("boot"));
  t.step();
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(t.load("boot test elsewhere"));
  EXPECT_EQ(t.findComponents<admobBanner>().size(), 1u);
  EXPECT_EQ(t.findComponents<skip>().size(), 0u);
  // Keeping the object keeps all its components, so the two inert ones survive with admobBanner.
  ASSERT_EQ(t.world().objects().size(), 1u);
  GameObject& ads = *t.world().objects().front();
  EXPECT_TRUE(ads.get<admob>() && ads.get<admobInterstitial>());
  EXPECT_TRUE(ads.get<admobBanner>()->isInvoking(&admobBanner::showAd));
}

class CountingBanner : public admobBanner {
 public:
  float createdAt = -1;
  std::vector<float> calls;  // game seconds after creation
  // The time is taken before the base arms the timer, so logged calls count from the same moment
  // as its delay.
  void start() override {
    createdAt = Time::time();
    admobBanner::start();
  }
  void showAd() override { calls.push_back(Time::time() - createdAt); }
};

TEST(Boot, AdHookCallsShowAdAtTwoThenEveryTenSecondsOfGameTime) {
  TestWorld t;
  CountingBanner* banner = nullptr;
  t.build([&](World& w) { banner = &w.create("ads").add<CountingBanner>(); });
  // The load below could destroy the banner; this reference is tested before the raw pointer is
  // used again.
  Ref<CountingBanner> alive(banner);
  t.seconds(1.9f);
  EXPECT_TRUE(banner->calls.empty());
  t.seconds(0.2f);
  ASSERT_TRUE(t.load("boot test elsewhere"));
  ASSERT_TRUE(alive);
  t.seconds(10);
  // Nothing is due while the time scale is 0, however long the pause.
  t.setTimeScale(0);
  t.seconds(15);
  // Calls came at 2 and 12, with the clock at 12.1 s. Had the 15 s pause counted, it would read
  // 27.1 and the call at 22 would have come too.
  EXPECT_EQ(banner->calls.size(), 2u);
  t.setTimeScale(1);
  t.seconds(10);
  const float expected[] = {2, 12, 22};
  ASSERT_EQ(banner->calls.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(banner->calls[i], expected[i], 0.5f / 60.0f);
  EXPECT_EQ(t.errors(), 0);
}

}  // namespace
