#pragma once
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

class NavMeshWorld;

// How an agent closes in on the end of its path (kept by the navigation service): on the last
// stretch it walks without avoidance, and a stall there counts as arrival.
struct NavApproach {
  bool lastStretch = false;
  float bestGap = 0;
  float stalled = 0;
};

// Walks its object over the world's navigation mesh, avoiding other agents. The object's
// transform follows the agent at the end of every frame; a position written by code on an
// enabled agent moves the agent there (to the closest mesh point).
class NavMeshAgent : public Component {
 public:
  NavMeshAgent() = default;
  ~NavMeshAgent() override;

  // Walks to the mesh point closest to `target`; false (with a log line) when the agent is off,
  // has no mesh to stand on, or the target is not a finite point: the agent then stands still.
  bool setDestination(vec3 target);
  // Where the agent is walking to (on the mesh), or was last sent.
  vec3 destination() const { return destination_; }
  // Exactly zero when the agent stands, has arrived, is off or has no mesh.
  vec3 velocity() const;
  // Along the path; 0 with no path, the gap left when it stopped within the stopping distance.
  float remainingDistance() const;
  bool hasPath() const { return walking_; }
  // Moves the agent (and its object) to the mesh point closest to `position`; the path is kept.
  bool warp(vec3 position);
  bool isOnNavMesh() const { return slot_ >= 0; }

  float speed() const { return speed_; }
  void setSpeed(float metresPerSecond);
  float acceleration() const { return acceleration_; }
  void setAcceleration(float metresPerSecondSquared);
  float angularSpeed() const { return angularSpeed_; }
  void setAngularSpeed(float degreesPerSecond);
  float stoppingDistance() const { return stoppingDistance_; }
  void setStoppingDistance(float metres);
  float radius() const { return radius_; }
  void setRadius(float metres);
  float height() const { return height_; }
  void setHeight(float metres);
  // Height of the object's origin above the mesh (for objects whose origin is not at the feet).
  float baseOffset() const { return baseOffset_; }
  void setBaseOffset(float metres);
  // A stopped agent keeps its path but brakes to a stand.
  bool isStopped() const { return stopped_; }
  void setStopped(bool stopped);

 protected:
  void attached() override;
  void enabledChanged() override;
  void activeChanged() override;
  void destroying() override;

 private:
  friend class NavMeshWorld;

  float speed_ = 3.5f;
  float acceleration_ = 8.0f;
  float angularSpeed_ = 120.0f;
  float stoppingDistance_ = 0.0f;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  float baseOffset_ = 0.0f;
  bool stopped_ = false;

  NavMeshWorld* nav_ = nullptr;
  int slot_ = -1;  // crowd index while placed on a mesh
  bool walking_ = false;
  bool arrived_ = false;
  bool warnedTarget_ = false;
  vec3 requested_{0};  // as given, taken up again by a rebuilt mesh
  vec3 destination_{0};
  std::uint64_t targetRef_ = 0;
  float stopGap_ = 0;
  NavApproach approach_;
  // The object's pose as the agent last wrote or saw it, to tell code writes from its own.
  uint64_t version_ = 0;
  vec3 written_{0};
};

}  // namespace engine
