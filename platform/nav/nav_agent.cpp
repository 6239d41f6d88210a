/*
 * Ties an agent component to the world's navigation service, which holds the crowd that moves it.
 * Attaching fetches the service into nav_ and registers the agent; slot_ is then its crowd index,
 * or -1 while it stands on no mesh. Setters check and store a value first, and those the crowd
 * needs are then pushed to it. With nav_ null, settings are still stored, while movement calls
 * fail and queries give zero.
 */
#include "platform/nav/nav_agent.h"

#include <cmath>
#include <string>

#include "platform/core/format.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/nav/nav_crowd.h"

namespace engine {

namespace {
// Settings must be finite and at least `min` (above it when `strict`); bad values keep the old one.
bool acceptSetting(const NavMeshAgent& a, const char* what, float v, float min, bool strict) {
  // The finite test comes first because positive infinity would pass either comparison. With min
  // 0, a speed of 0 is accepted, but a height of 0 is refused because height is strict.
  if (std::isfinite(v) && (strict ? v > min : v >= min)) return true;
  Log::warning("navigation: agent \"" + a.gameObject().name() + "\": " + what + " " + str(v) + " must be " +
               (strict ? "above " : "at least ") + str(min) + "; kept");
  return false;
}
}  // namespace

NavMeshAgent::~NavMeshAgent() {
  // Objects kept across loads are freed with the world without a destroy call.
  if (nav_) nav_->impl_->remove(*this);
}

void NavMeshAgent::attached() {
  // Outside a world nav_ stays null, so the later callbacks do nothing.
  if (!gameObject().inWorld()) return;
  nav_ = &world().service<NavMeshWorld>();
  nav_->impl_->add(*this);
}

void NavMeshAgent::enabledChanged() {
  if (nav_) nav_->impl_->sync(*this);
}

void NavMeshAgent::activeChanged() {
  if (nav_) nav_->impl_->sync(*this);
}

void NavMeshAgent::destroying() {
  if (nav_) nav_->impl_->remove(*this);
  // Cleared so that the destructor does not remove the agent a second time.
  nav_ = nullptr;
}

bool NavMeshAgent::setDestination(vec3 target) { return nav_ && nav_->impl_->setDestination(*this, target); }

vec3 NavMeshAgent::velocity() const {
  // Without a slot there is no crowd entry to read, so this must come before getAgent.
  if (!nav_ || slot_ < 0) return vec3(0);
  const float* v = nav_->impl_->crowd->getAgent(slot_)->vel;
  return vec3(v[0], v[1], v[2]);
}

float NavMeshAgent::remainingDistance() const { return nav_ && slot_ >= 0 ? nav_->impl_->remaining(*this) : 0.0f; }

bool NavMeshAgent::warp(vec3 position) {
  if (!nav_) return false;
  auto& impl = *nav_->impl_;
  if (!finite(position)) {
    Log::warning("navigation: agent \"" + gameObject().name() +
                 "\" was warped to a point that is not finite; it stays");
    return false;
  }
  if (slot_ < 0) impl.sync(*this);
  // Tested again because sync may leave the agent without a slot.
  if (slot_ < 0) {
    Log::warning("navigation: agent \"" + gameObject().name() + "\" is not on a navigation mesh and cannot warp");
    return false;
  }
  dtPolyRef ref;
  vec3 point;
  // ref and point are used only once nearest succeeds; on failure the agent has not been moved.
  if (!impl.nearest(position, ref, point)) return false;
  impl.moveTo(*this, ref, point);
  return true;
}

void NavMeshAgent::setSpeed(float v) {
  if (!acceptSetting(*this, "speed", v, 0, false)) return;
  speed_ = v;
  if (nav_) nav_->impl_->pushParams(*this);
}

void NavMeshAgent::setAcceleration(float v) {
  if (!acceptSetting(*this, "acceleration", v, 0, false)) return;
  acceleration_ = v;
  if (nav_) nav_->impl_->pushParams(*this);
}

void NavMeshAgent::setAngularSpeed(float v) {
  if (!acceptSetting(*this, "angular speed", v, 0, false)) return;
  // Only stored, with no push to the crowd, as is the stopping distance.
  angularSpeed_ = v;
}

void NavMeshAgent::setStoppingDistance(float v) {
  if (!acceptSetting(*this, "stopping distance", v, 0, false)) return;
  stoppingDistance_ = v;
}

void NavMeshAgent::setRadius(float v) {
  if (!acceptSetting(*this, "radius", v, 0, false)) return;
  radius_ = v;
  if (nav_) nav_->impl_->pushParams(*this);
}

void NavMeshAgent::setHeight(float v) {
  if (!acceptSetting(*this, "height", v, 0, true)) return;
  height_ = v;
  if (nav_) nav_->impl_->pushParams(*this);
}

void NavMeshAgent::setBaseOffset(float v) {
  if (!std::isfinite(v)) {
    Log::warning("navigation: agent \"" + gameObject().name() + "\": base offset must be finite; kept");
    return;
  }
  baseOffset_ = v;
  // Rewrites the pose from the agent's current mesh position, so the new offset shows without
  // waiting for the end of the frame.
  if (nav_ && slot_ >= 0) {
    const float* p = nav_->impl_->crowd->getAgent(slot_)->npos;
    nav_->impl_->writePose(*this, vec3(p[0], p[1], p[2]));
  }
}

void NavMeshAgent::setStopped(bool stopped) {
  // The destination and walking_ are left alone, so clearing the flag lets the same path continue.
  stopped_ = stopped;
  if (nav_) nav_->impl_->pushParams(*this);
}

}  // namespace engine
