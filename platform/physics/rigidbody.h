#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"

class btRigidBody;

namespace engine {

struct PhysicsAccess;

// force: F * dt / m per step; acceleration: a * dt; impulse: J / m; velocityChange: dv.
enum class ForceMode { force, acceleration, impulse, velocityChange };

struct RigidbodyConstraints {
  static constexpr unsigned none = 0;
  static constexpr unsigned freezePositionX = 1u << 0;
  static constexpr unsigned freezePositionY = 1u << 1;
  static constexpr unsigned freezePositionZ = 1u << 2;
  static constexpr unsigned freezeRotationX = 1u << 3;
  static constexpr unsigned freezeRotationY = 1u << 4;
  static constexpr unsigned freezeRotationZ = 1u << 5;
  static constexpr unsigned freezePosition = freezePositionX | freezePositionY | freezePositionZ;
  static constexpr unsigned freezeRotation = freezeRotationX | freezeRotationY | freezeRotationZ;
  static constexpr unsigned freezeAll = freezePosition | freezeRotation;
};

// A simulated body: the colliders on its object and on descendants without a body of their
// own move with it. The body turns about its object's origin. A kinematic body follows its
// transform and pushes dynamic bodies; a dynamic one whose transform is written by code is
// teleported there at the next step. Field changes take effect at the next fixed step.
class Rigidbody : public Component {
 public:
  float mass = 1;
  bool useGravity = true;
  bool isKinematic = false;
  float drag = 0;  // velocity lost per second, as a fraction
  float angularDrag = 0.05f;
  unsigned constraints = RigidbodyConstraints::none;

  vec3 velocity() const;
  void setVelocity(vec3 v);
  vec3 angularVelocity() const;  // degrees per second about each world axis
  void setAngularVelocity(vec3 degreesPerSecond);

  // Held until the next fixed step when added outside one. Torque in velocityChange mode is
  // in degrees per second, like angularVelocity.
  void addForce(vec3 force, ForceMode mode = ForceMode::force);
  void addTorque(vec3 torque, ForceMode mode = ForceMode::force);

 protected:
  void attached() override;
  void activeChanged() override;
  void destroying() override;

 private:
  friend struct PhysicsAccess;
  btRigidBody* body_ = nullptr;  // set by the physics world while the body is simulated
  vec3 velocity_{0};             // kept while there is no simulated body
  vec3 angularVelocity_{0};      // radians per second
  vec3 force_{0};                // pending, world units
  vec3 impulse_{0};              // pending velocity change
  vec3 torque_{0};
  vec3 angularImpulse_{0};  // pending angular momentum change
  vec3 angularChange_{0};   // pending angular velocity change, radians per second
};

}  // namespace engine
