#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

class Collider;
struct SegmentCaster;
struct PhysicsAccess;

struct Particle {
  vec3 position{0};  // world space
  vec3 velocity{0};
  float size = 1;
  Colour colour;
  float remainingLifetime = 0;  // seconds
  float startLifetime = 0;
};

// Particles emitted in world space from the object's position, simulated at the end of each
// frame (on scaled time, or real time with useUnscaledTime). The renderer draws particles().
class ParticleSystem : public Component {
 public:
  enum class Shape { cone, sphere };
  struct Burst {
    float time = 0;  // seconds after play
    int count = 0;
  };

  bool playOnAwake = true;  // plays whenever the object is instantiated or shown
  bool looping = true;
  float duration = 5;       // emission cycle; a non-looping system stops emitting after it
  float emissionRate = 10;  // particles per second
  std::vector<Burst> bursts;
  float startLifetime = 5;
  float startSpeed = 5;
  float startSize = 1;
  Colour startColour;
  float gravityModifier = 0;  // times the world's gravity
  Shape shape = Shape::cone;
  float coneAngle = 25;  // degrees around the object's forward axis
  int maxParticles = 1000;
  // Particles hitting a solid collider die there and call onParticleCollision on the hit
  // object's behaviours with this system's object.
  bool collision = false;
  bool destroyWhenFinished = false;  // destroys the object once emission stopped and no particle lives
  bool useUnscaledTime = false;

  void play();
  void stop();  // stops emitting; live particles run out
  void clear();
  bool isPlaying() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

 protected:
  void attached() override;
  void activeChanged() override { ++resets_; }
  void enabledChanged() override { ++resets_; }

 private:
  friend struct PhysicsAccess;
  // Advances by dt; the colliders that particles hit are appended to `hits`.
  void simulate(float dt, SegmentCaster* caster, std::vector<Collider*>& hits);
  void emit(int count);
  float random01();

  std::vector<Particle> particles_;
  bool emitting_ = false;
  bool played_ = false;
  bool finished_ = false;
  float elapsed_ = 0;
  float emissionDebt_ = 0;
  std::vector<bool> burstDone_;
  unsigned resets_ = 0;
  unsigned seenResets_ = ~0u;
  bool wasLive_ = false;
  uint32_t rng_ = 0;
};

}  // namespace engine
