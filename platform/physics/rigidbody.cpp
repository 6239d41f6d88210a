/*
 * Holds the game's side of a simulated body and passes velocities to its Bullet body while one
 * exists. Velocity setters write both the stored value and the live body, whereas forces and
 * torques are only summed into pending fields. Each of these calls first refuses values that are
 * not finite, leaving the state as it was.
 */
#include "platform/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <string>

#include "platform/core/format.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/physics_world.h"

namespace engine {

namespace {
vec3 gl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btVector3 bt(vec3 v) { return {v.x, v.y, v.z}; }

bool refuse(const Rigidbody& r, const char* what, vec3 v) {
  if (finite(v)) return false;
  Log::warning("Rigidbody on \"" + r.gameObject().name() + "\": " + what + " (" + str(v.x) + ", " + str(v.y) + ", " +
               str(v.z) + ") is not finite; refused");
  return true;
}
}  // namespace

void Rigidbody::attached() {
  if (gameObject().inWorld()) world().service<PhysicsWorld>().add(*this);
}

void Rigidbody::activeChanged() { tellPhysics(*this); }
void Rigidbody::destroying() { tellPhysics(*this); }

vec3 Rigidbody::velocity() const { return body_ ? gl(body_->getLinearVelocity()) : velocity_; }

void Rigidbody::setVelocity(vec3 v) {
  if (refuse(*this, "velocity", v)) return;
  velocity_ = v;
  if (body_) {
    body_->setLinearVelocity(bt(v));
    // Bullet does not move a sleeping body, so it is woken for the new velocity to show.
    body_->activate();
  }
}

vec3 Rigidbody::angularVelocity() const {
  return glm::degrees(body_ ? gl(body_->getAngularVelocity()) : angularVelocity_);
}

void Rigidbody::setAngularVelocity(vec3 degreesPerSecond) {
  if (refuse(*this, "angular velocity", degreesPerSecond)) return;
  angularVelocity_ = glm::radians(degreesPerSecond);
  if (body_) {
    body_->setAngularVelocity(bt(angularVelocity_));
    body_->activate();
  }
}

void Rigidbody::addForce(vec3 f, ForceMode mode) {
  if (refuse(*this, "force", f)) return;
  // Bullet gives an inverse mass of 0 to bodies that forces cannot move. The mass field is used
  // then, or 1 if that is not positive, so the division below is never by zero. With mass 2, an
  // impulse of 6 adds a velocity change of 3, and an acceleration of 5 adds a force of 10.
  float m = body_ && body_->getInvMass() > 0 ? 1 / body_->getInvMass() : (mass > 0 ? mass : 1);
  switch (mode) {
    case ForceMode::force:
      force_ += f;
      break;
    case ForceMode::acceleration:
      force_ += f * m;
      break;
    case ForceMode::impulse:
      impulse_ += f / m;
      break;
    case ForceMode::velocityChange:
      impulse_ += f;
      break;
  }
}

void Rigidbody::addTorque(vec3 t, ForceMode mode) {
  if (refuse(*this, "torque", t)) return;
  switch (mode) {
    case ForceMode::force:
      torque_ += t;
      break;
    case ForceMode::acceleration:
      angularChange_ += glm::radians(t) * World::kFixedStep;
      break;
    case ForceMode::impulse:
      // Kept as angular momentum, unlike the linear impulse, because turning it into a velocity
      // takes the inertia and not just the mass.
      angularImpulse_ += t;
      break;
    case ForceMode::velocityChange:
      angularChange_ += glm::radians(t);
      break;
  }
}

}  // namespace engine
