#include "runners/stacking/particle/particle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/physics/collider.h"
#include "runners/gates/common/gate_scene_test.h"

using namespace engine;

namespace {

class ParticleTest : public gates::GateSceneTest<particlePlayer> {
 protected:
  std::vector<particleCube*> blocks() { return t().findComponents<particleCube>(); }
  // The block of the first wall straight ahead of the runner's start.
  particleCube& firstMiddleBlock() {
    particleCube* best = nullptr;
    for (particleCube* b : blocks()) {
      vec3 p = b->transform().position();
      if (std::abs(p.x) < 0.1f && (!best || p.z < best->transform().position().z)) best = b;
    }
    return *best;
  }
  // The runner `distance` in front of the block, in its lane, at its riding height.
  void faceBlock(particleCube& block, float distance) {
    vec3 p = block.transform().position();
    body().setPosition({p.x, body().position().y, p.z - distance});
  }
};

TEST_F(ParticleTest, TheRunnersStreamWearsBlocksDownAndPaysForEachHit) {
  open("particle");
  particleCube& block = firstMiddleBlock();
  const int hp = block.hp;
  EXPECT_EQ(block.hpText->text, str(hp));
  faceBlock(block, 6);
  player->rateSpeed = 40;
  t().seconds(1);
  int hits = hp - block.hp;
  ASSERT_GT(hits, 5);
  EXPECT_NEAR(player->rateSpeed, 40 - 0.3f * static_cast<float>(hits), 1e-3f);
  EXPECT_EQ(block.hpText->text, str(block.hp));
  // Worn away, it hides itself and the way is open.
  ASSERT_TRUE(t().stepUntil([&] { return !block.gameObject().activeSelf(); }, 3));
  EXPECT_LE(block.hp, 0);
  EXPECT_EQ(t().errors(), 0);
}

TEST_F(ParticleTest, AnotherSystemsParticlesDoNothing) {
  open("particle");
  particleCube& block = firstMiddleBlock();
  const int hp = block.hp;
  vec3 p = block.transform().position();
  GameObject& hose = t().world().create("other hose").at({p.x, 0.7f, p.z - 5});
  ParticleSystem& other = hose.add<ParticleSystem>();
  other.emissionRate = 50;
  other.startSpeed = 14;
  other.startLifetime = 1;
  other.coneAngle = 2;
  other.collision = true;
  const float rate = player->rateSpeed;
  t().seconds(1);
  EXPECT_EQ(block.hp, hp);
  EXPECT_EQ(player->rateSpeed, rate);
  EXPECT_TRUE(block.gameObject().activeSelf());
}

TEST_F(ParticleTest, ARateDrivenBelowZeroReadsZeroAndTheStreamFollowsNextFrame) {
  open("particle");
  particleCube& block = firstMiddleBlock();
  player->rateSpeed = 1;
  t().step();
  EXPECT_EQ(player->parSt->emissionRate, 1);
  // Four hits of the runner's stream within one frame, past what the stream has.
  for (int i = 0; i < 4; ++i) block.onParticleCollision(player->gameObject());
  EXPECT_NEAR(player->rateSpeed, -0.2f, 1e-5f);
  int warnings = 0;
  Log::setSink([&](LogLevel level, std::string_view) { warnings += level == LogLevel::warning ? 1 : 0; });
  t().step();
  Log::setSink({});
  EXPECT_EQ(player->rateSpeed, 0);
  EXPECT_EQ(player->parSt->emissionRate, 0);
  EXPECT_EQ(warnings, 0);  // the stream is never handed a negative rate
}

TEST_F(ParticleTest, PickupsSetTheRateAndTheDebugKeyLowersIt) {
  open("particle");
  GameObject& good = *tagged("good").front();
  touch(good);
  EXPECT_FALSE(good.activeSelf());
  EXPECT_EQ(player->rateSpeed, 4);
  t().tapKey("space");
  t().step();
  EXPECT_EQ(player->rateSpeed, 3);
  touch(*tagged("bad").front());
  EXPECT_EQ(player->rateSpeed, 0);  // -2 for the rest of the frame, then floored
  t().step(2);
  EXPECT_EQ(player->parSt->emissionRate, 0);
}

TEST_F(ParticleTest, ABlockStillStandingLosesAndTheLevelTextNeverChanges) {
  open("particle", 6);
  EXPECT_EQ(player->levelText->text, "Level 6");
  player->levelText->text = "";
  t().step();
  EXPECT_EQ(player->levelText->text, "");  // written once, at creation
  touch(firstMiddleBlock().gameObject());
  EXPECT_TRUE(shown("failButton"));
  EXPECT_FALSE(shown("winButton"));
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(t().store().getInt("level"), 6);
  clickIn("failButton");
  t().step();
  EXPECT_EQ(t().requestedScene(), "particle");
}

// Steers for the next wall's gap, or its weakest block while none is open, once the droplets
// before it are taken, else toward the next droplet, keeping the lane until clear of its row.
class ParticlePlay : public ParticleTest, public ::testing::WithParamInterface<const char*> {
 protected:
  vec2 steer(const std::vector<GameObject*>& droplets) {
    vec3 p = body().position();
    float wallZ = std::numeric_limits<float>::max();
    for (particleCube* b : blocks())
      if (b->transform().position().z > p.z - 1) wallZ = std::min(wallZ, b->transform().position().z);
    particleCube* aim = nullptr;
    for (particleCube* b : blocks()) {
      if (std::abs(b->transform().position().z - wallZ) > 0.1f) continue;
      bool open = !b->gameObject().activeSelf();
      bool aimOpen = aim && !aim->gameObject().activeSelf();
      if (!aim || (open && !aimOpen) || (open == aimOpen && b->hp < aim->hp)) aim = b;
    }
    bool dropletsFirst = false;
    for (GameObject* d : droplets) {
      float z = d->transform().position().z;
      if (d->activeSelf() && z > p.z && z < wallZ - 6) dropletsFirst = true;
    }
    if (aim && wallZ - p.z < 18 && !dropletsFirst) {  // 18: the stream's reach
      float x = aim->transform().position().x;
      return {std::clamp((x - p.x) * 4, -1.0f, 1.0f), 0};
    }
    return steerFor(droplets, 1.0f);
  }
};

TEST_P(ParticlePlay, SprayingThroughEveryWallWins) {
  open(GetParam(), 1);
  std::vector<GameObject*> droplets = tagged("good");
  ASSERT_TRUE(t().click(*player->beginButton));
  ASSERT_TRUE(t().stepUntil(
      [&] {
        player->joystick->setAxes(steer(droplets));
        return Time::timeScale() == 0;
      },
      40));
  EXPECT_TRUE(shown("winButton") && shown("winPar"));
  EXPECT_FALSE(shown("failButton"));
  EXPECT_EQ(t().store().getInt("level"), 2);
  int broken = 0;
  for (particleCube* b : blocks()) broken += b->gameObject().activeSelf() ? 0 : 1;
  EXPECT_GE(broken, 3);
  EXPECT_EQ(t().errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Tracks, ParticlePlay, ::testing::Values("particle", "particle2"));

}  // namespace
