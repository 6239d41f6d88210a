/*
 * Runs particle systems inside a TestWorld and checks what their public accessors show after a
 * stretch of simulated time. A test builds its scene in a setup callback, so the fields are set
 * before the first simulation, then advances the world and compares counts, positions or
 * callbacks. Counts that depend on a rate get a tolerance of one or two, since a particle may fall
 * on either side of the last frame; burst counts that must be exact are compared exactly. TearDown
 * also fails a test during which the world counted errors.
 */
#include "platform/physics/particle_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

class Particles : public ::testing::Test {
 protected:
  TestWorld tw;
  void TearDown() override { EXPECT_EQ(tw.errors(), 0); }
  ParticleSystem& emitter(const std::function<void(ParticleSystem&)>& setup = {}) {
    ParticleSystem* out = nullptr;
    tw.build([&](World& w) {
      out = &w.create("fx").add<ParticleSystem>();
      if (setup) setup(*out);
    });
    return *out;
  }
};

// Expected counts follow from rate, bursts and lifetime. With "short lives", 10 per second times
// 0.5 seconds of life leaves about 5 alive however long it runs; "capped" would reach 1000 but
// maxParticles holds it at 20. The system keeps playing in each case because looping is on by
// default.
TEST_F(Particles, EmissionBurstsLifetimeAndCap) {
  const struct {
    const char* what;
    float rate;
    std::vector<ParticleSystem::Burst> bursts;
    float lifetime;
    int max;
    float seconds;
    int expected;
  } cases[] = {
      {"rate over one second", 50, {}, 5, 1000, 1, 50},
      {"bursts only", 0, {{0, 7}, {0.5f, 3}}, 5, 1000, 1, 10},
      {"a burst not yet due", 0, {{2, 7}}, 5, 1000, 1, 0},
      {"short lives", 10, {}, 0.5f, 1000, 2, 5},
      {"capped", 1000, {}, 5, 20, 1, 20},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    ParticleSystem& ps = emitter([&](ParticleSystem& p) {
      p.emissionRate = c.rate;
      p.bursts = c.bursts;
      p.startLifetime = c.lifetime;
      p.maxParticles = c.max;
    });
    tw.seconds(c.seconds);
    EXPECT_NEAR(ps.particleCount(), c.expected, 1);
    EXPECT_TRUE(ps.isPlaying());
  }
}

TEST_F(Particles, RateSetFromCodeAndStop) {
  ParticleSystem& ps = emitter([](ParticleSystem& p) { p.emissionRate = 0; });
  tw.seconds(1);
  EXPECT_EQ(ps.particleCount(), 0);
  // The rate is changed on a running system without calling play() again, so it has to be read
  // during simulation and not just at the start.
  ps.emissionRate = 20;
  tw.seconds(1);
  EXPECT_NEAR(ps.particleCount(), 20, 1);
  ps.stop();
  tw.seconds(1);
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_NEAR(ps.particleCount(), 20, 1);  // the live ones run out their lives
  ps.play();
  tw.seconds(1);
  // The first 20 are at most about 3 seconds old here and live for 5, so they add to the 20 new
  // ones. The tolerance is 2 because two separate stretches of emission can each be off by one.
  EXPECT_NEAR(ps.particleCount(), 40, 2);
}

TEST_F(Particles, SpeedSizeColourAndGravity) {
  const Colour red{1, 0, 0, 1};
  ParticleSystem& ps = emitter([&](ParticleSystem& p) {
    p.emissionRate = 0;
    // A single burst of one with no rate gives exactly one particle, so index 0 below is known to
    // be it. A cone angle of 0 sends it straight along the object's forward axis, z.
    p.bursts = {{0, 1}};
    p.startSpeed = 2;
    p.startSize = 0.25f;
    p.startColour = red;
    p.coneAngle = 0;
    p.gravityModifier = 1;
  });
  tw.step();
  // The age already shown after the first step is subtracted below, so t covers just the half
  // second that follows. With t near 0.5 the particle should be about 1 along z and 1.23 below its
  // start.
  float t0 = ps.particles()[0].startLifetime - ps.particles()[0].remainingLifetime;
  tw.seconds(0.5f);
  const Particle& p = ps.particles().at(0);
  float t = p.startLifetime - p.remainingLifetime - t0;
  EXPECT_NEAR(p.position.z, 2 * t, 0.01f);
  EXPECT_NEAR(p.position.y, -0.5f * 9.81f * t * t, 0.1f);
  EXPECT_EQ(p.size, 0.25f);
  EXPECT_EQ(p.colour, red);
}

// The ground's top is at y = 0 and the emitter 5 above it, so at speed 10 the particles arrive
// after about half a second, well within the 1.5 simulated. A 10 degree cone spreads them less
// than 1 unit sideways, far inside the ground's half width of 10. The trigger zone lies between,
// from y = 1.75 to 2.25, so every particle must cross it first.
TEST_F(Particles, EachParticleHittingAColliderCallsItsObjectOnce) {
  struct Catcher : Behaviour {
    std::vector<std::string>* from;
    void onParticleCollision(GameObject& emitter) override { from->push_back(emitter.name()); }
  };
  for (bool collide : {true, false}) {
    SCOPED_TRACE(collide);
    std::vector<std::string> from;
    ParticleSystem* ps = nullptr;
    tw.build([&](World& w) {
      GameObject& ground = w.create("ground").at({0, -0.5f, 0});
      ground.add<BoxCollider>(vec3(20, 1, 20));
      ground.add<Catcher>().from = &from;
      w.create("zone").at({0, 2, 0}).add<BoxCollider>(vec3(20, 0.5f, 20)).isTrigger = true;
      GameObject& fx = w.create("fx").at({0, 5, 0});
      // Turns forward to point down. The up hint is kForward because kUp would be parallel to the
      // view direction and leave the roll undefined.
      fx.transform().setRotation(lookRotation(-kUp, kForward));
      ps = &fx.add<ParticleSystem>();
      ps->emissionRate = 0;
      ps->bursts = {{0, 12}};
      ps->startSpeed = 10;
      ps->coneAngle = 10;
      ps->collision = collide;
    });
    tw.seconds(1.5f);
    EXPECT_EQ(from, std::vector<std::string>(collide ? 12 : 0, "fx"));
    EXPECT_EQ(ps->particleCount(), collide ? 0 : 12);  // the zone is a trigger: particles pass it
  }
}

TEST_F(Particles, PlayWhenShownOrInstantiated) {
  ParticleSystem& ps = emitter([](ParticleSystem& p) { p.gameObject().setActive(false); });
  tw.seconds(0.5f);
  EXPECT_EQ(ps.particleCount(), 0);
  ps.gameObject().setActive(true);
  tw.seconds(0.5f);
  EXPECT_NEAR(ps.particleCount(), 5, 1);
  ps.gameObject().setActive(false);
  // Hiding only counts a reset in activeChanged, so a step is needed before the particles are
  // gone. Unlike stop(), hiding does not let live particles run out.
  tw.step();
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying());

  Template effect{"effect", [](GameObject& root) { root.add<ParticleSystem>().bursts = {{0, 4}}; }};
  GameObject& made = tw.world().instantiate(effect, vec3(1, 2, 3), kIdentity);
  tw.step();
  ASSERT_EQ(made.get<ParticleSystem>()->particleCount(), 4);
  // The exact match holds only because a new particle has not yet moved at the end of the frame it
  // was emitted in.
  EXPECT_EQ(made.get<ParticleSystem>()->particles()[0].position, vec3(1, 2, 3));

  ParticleSystem& idle = emitter([](ParticleSystem& p) { p.playOnAwake = false; });
  tw.seconds(0.5f);
  EXPECT_FALSE(idle.isPlaying());
  EXPECT_EQ(idle.particleCount(), 0);
}

TEST_F(Particles, DestroyWhenFinished) {
  for (bool looping : {false, true}) {
    SCOPED_TRACE(looping);
    emitter([&](ParticleSystem& p) {
      p.looping = looping;
      p.duration = 0.2f;
      p.emissionRate = 0;
      p.bursts = {{0, 3}};
      p.startLifetime = 0.3f;
      p.destroyWhenFinished = true;
    });
    // At 0.25 seconds emission has ended but the burst lives until 0.3, so the object must still
    // be there. At 0.5 both conditions are met and it is gone, while a looping system never stops
    // emitting and stays.
    tw.seconds(0.25f);
    EXPECT_NE(tw.findAny("fx"), nullptr);
    tw.seconds(0.25f);
    EXPECT_EQ(tw.findAny("fx") == nullptr, !looping);
  }
}

TEST_F(Particles, UnscaledTimeRunsWhileTimeStands) {
  for (bool unscaled : {true, false}) {
    SCOPED_TRACE(unscaled);
    ParticleSystem& ps = emitter([&](ParticleSystem& p) { p.useUnscaledTime = unscaled; });
    tw.setTimeScale(0);
    tw.seconds(1);
    EXPECT_NEAR(ps.particleCount(), unscaled ? 10 : 0, 1);
    // Put back so that the next case builds its scene with time running.
    tw.setTimeScale(1);
  }
}

TEST_F(Particles, NegativeRateIsClampedWithAWarning) {
  std::vector<std::string> warnings;
  Log::setSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::warning) warnings.emplace_back(line);
  });
  ParticleSystem& ps = emitter([](ParticleSystem& p) { p.emissionRate = -5; });
  tw.seconds(0.5f);
  // The sink refers to the local vector, so it is removed before that goes out of scope.
  Log::setSink({});
  // Exactly one warning over many frames shows that the clamp is written back to the field,
  // leaving nothing to warn about in later frames.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("emission rate -5"), std::string::npos);
  EXPECT_EQ(ps.emissionRate, 0);
  EXPECT_EQ(ps.particleCount(), 0);
}

}  // namespace
