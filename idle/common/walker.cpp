#include "idle/common/walker.h"

#include "platform/physics/rigidbody.h"
#include "runners/common/runner_motion.h"

using namespace engine;

namespace idle {

namespace {
constexpr float kStillSquared = 1e-10f;
float squaredLength(vec3 v) { return glm::dot(v, v); }
}  // namespace

// Inside a fixed step the frame time is the step's length, so the runners' steering step is
// exactly one walk step.
vec3 walk(Transform& walker, const Ref<Joystick>& joystick, float speed) {
  return runners::steer(walker, joystick, speed);
}

void stopDrift(GameObject& walker) {
  if (auto* body = walker.get<Rigidbody>()) body->setVelocity(vec3(0));
}

void turnToward(Transform& walker, vec3 desiredPos, float degreesPerSecond) {
  if (squaredLength(desiredPos) < kStillSquared) return;
  quat target = lookRotation(desiredPos, kUp);
  walker.setRotation(rotateTowards(walker.rotation(), target, degreesPerSecond * Time::deltaTime()));
}

float swapAnimation(const Ref<Animator>& animator, vec3 desiredPos, const Controller& walk, const Controller& idle) {
  float length = magnitude(desiredPos);
  float dt = Time::deltaTime();
  float speed = dt > 0 ? length / dt : 0;
  animator->setController(length > 0 ? walk : idle);
  return speed;
}

}  // namespace idle
