/*
 * Works out an animator's state time when asked, from a clock that the world's animators share.
 * Whatever changes the speed, state or activity goes through restart, which stores a new base time
 * and clock reading for elapsed to count from.
 */
#include "platform/core/animator.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace engine {

namespace {
// The animation clock: the frame time animators have been advanced by, in step 7 of each frame.
class AnimationService : public Service {
 public:
  explicit AnimationService(World&) {}
  void animationStep(World&, float dt) override { clock += dt; }
  double clock = 0;
};
}  // namespace

Controller makeController(std::string name, Motion motion, float speed) {
  return std::make_shared<const AnimatorController>(AnimatorController{std::move(name), motion, speed});
}

void Animator::attached() {
  // Outside a world the pointer stays null and the clock reads 0, so the state time stands still.
  if (gameObject().inWorld()) clock_ = &world().service<AnimationService>().clock;
  restart(0);
}

double Animator::elapsed() const { return base_ + (running_ ? (clock() - since_) * rate() : 0.0); }

void Animator::restart(double at) {
  base_ = at;
  since_ = clock();
  // Set last: a caller passing elapsed() has already counted the time up to now under the old
  // activity.
  running_ = isActiveAndEnabled();
}

float Animator::stateTime() const { return static_cast<float>(elapsed()); }

// Switched on or off, shown or hidden, or destroyed: the time so far is kept.
void Animator::liveChanged() { restart(elapsed()); }

void Animator::setSpeed(float speed) {
  // Settles the time at the old speed first; otherwise 2 seconds played at speed 1 would read as 6
  // after a change to 3.
  restart(elapsed());
  speed_ = speed;
}

void Animator::setController(const Controller& c) {
  if (c == controller_) return;
  controller_ = c;
  restart(0);
  playing_ = c ? c->name : std::string();
}

void Animator::play(const std::string& state) {
  playing_ = state;
  restart(0);
}

bool Animator::getBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

float Animator::getFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

bool Animator::consumeTrigger(const std::string& name) {
  auto it = triggers_.find(name);
  if (it == triggers_.end() || !it->second) return false;
  it->second = false;
  return true;
}

}  // namespace engine
