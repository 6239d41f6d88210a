/*
 * Simulates simple particles: each tick ages and moves the living ones, drops those that expire or
 * hit a collider, then emits new ones from a steady rate and timed bursts. A system registers with
 * the physics world when attached, and `simulate` expects to be called once per tick with that
 * tick's time. `play` and `stop` only switch emission, so particles already in flight live on
 * until they expire, collide or are cleared.
 */
#include "platform/physics/particle_system.h"

#include <cmath>
#include <numbers>

#include "platform/core/format.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/physics_access.h"
#include "platform/physics/physics_world.h"

namespace engine {

namespace {
constexpr float kGravity = -9.81f;
}

void ParticleSystem::attached() {
  if (gameObject().inWorld()) world().service<PhysicsWorld>().add(*this);
}

void ParticleSystem::play() {
  // Playing while already emitting changes nothing, so it does not restart the bursts.
  if (emitting_) return;
  emitting_ = true;
  played_ = true;
  finished_ = false;
  elapsed_ = 0;
  emissionDebt_ = 0;
  burstDone_.assign(bursts.size(), false);
}

void ParticleSystem::stop() { emitting_ = false; }

void ParticleSystem::clear() { particles_.clear(); }

// Each system draws from its own generator so effects never shift the game's random numbers.
float ParticleSystem::random01() {
  // Zero means not yet seeded, since xorshift can never leave zero.
  if (rng_ == 0) rng_ = 0x9E3779B9u ^ static_cast<uint32_t>(gameObject().creationIndex() * 2654435761u) ^ 1u;
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // A float holds 24 bits exactly, so the result stays below 1.
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::emit(int count) {
  // Written this way round, the test also refuses NaN.
  if (!(startLifetime > 0)) return;
  Transform& t = transform();
  vec3 origin = t.position();
  quat rotation = t.rotation();
  // An angle of 0 gives 1 and sends every particle straight along local z, while 90 gives 0 and
  // covers half the sphere.
  float cosMax = std::cos(glm::radians(clamp(coneAngle, 0.0f, 180.0f)));
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    // Uniform over the cap of directions within the cone (or the whole sphere).
    float z = shape == Shape::sphere ? 2 * random01() - 1 : cosMax + (1 - cosMax) * random01();
    float phi = 2 * std::numbers::pi_v<float> * random01();
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    vec3 local(r * std::cos(phi), r * std::sin(phi), z);
    vec3 dir = shape == Shape::sphere ? local : rotation * local;
    Particle p;
    p.position = origin;
    p.velocity = dir * startSpeed;
    p.size = startSize;
    p.colour = startColour;
    p.remainingLifetime = startLifetime;
    p.startLifetime = startLifetime;
    particles_.push_back(p);
  }
}

void ParticleSystem::simulate(float dt, SegmentCaster* caster, std::vector<Collider*>& hits) {
  bool live = isActiveAndEnabled();
  if (resets_ != seenResets_ || live != wasLive_) {
    // Hidden systems show nothing; shown again they start over.
    seenResets_ = resets_;
    wasLive_ = live;
    particles_.clear();
    emitting_ = false;
    if (live && playOnAwake) play();
  }
  if (!live || !(dt > 0) || !std::isfinite(dt)) return;
  if (!(emissionRate >= 0) || !std::isfinite(emissionRate)) {
    Log::warning("ParticleSystem on \"" + gameObject().name() + "\": emission rate " + str(emissionRate) +
                 " must not be negative; set to 0");
    emissionRate = 0;
  }

  vec3 gravity(0, kGravity * gravityModifier, 0);
  // Survivors are moved forward over the dropped ones, keeping their order without a second list.
  size_t kept = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.remainingLifetime -= dt;
    if (p.remainingLifetime <= 0) continue;
    p.velocity += gravity * dt;
    vec3 next = p.position + p.velocity * dt;
    if (collision && caster) {
      if (Collider* c = caster->cast(p.position, next)) {
        hits.push_back(c);
        continue;
      }
    }
    p.position = next;
    particles_[kept++] = p;
  }
  particles_.resize(kept);

  if (emitting_) {
    elapsed_ += dt;
    emissionDebt_ += emissionRate * dt;
    // Only whole particles are emitted and the fraction is carried over: a rate of 10 over 0.25 s
    // gives 2.5, so 2 now and 0.5 kept.
    int count = static_cast<int>(emissionDebt_);
    emissionDebt_ -= static_cast<float>(count);
    burstDone_.resize(bursts.size(), false);
    for (size_t i = 0; i < bursts.size(); ++i)
      if (!burstDone_[i] && elapsed_ >= bursts[i].time) {
        burstDone_[i] = true;
        count += std::max(0, bursts[i].count);
      }
    emit(count);
    if (elapsed_ >= duration) {
      if (looping) {
        // Keeps the overshoot, so a duration of 2 reached at 2.1 starts the next round at 0.1.
        elapsed_ = duration > 0 ? std::fmod(elapsed_, duration) : 0;
        burstDone_.assign(bursts.size(), false);
      } else {
        emitting_ = false;
      }
    }
  }

  // `played_` spares a system that has never played, and `finished_` makes the destroy happen
  // once.
  if (destroyWhenFinished && played_ && !emitting_ && particles_.empty() && !finished_) {
    finished_ = true;
    world().destroy(gameObject());
  }
}

}  // namespace engine
