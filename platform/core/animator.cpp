#include "platform/core/animator.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace engine {

namespace {
// Advances every animator once per frame.
class AnimationService : public Service {
 public:
  explicit AnimationService(World&) {}
  void add(Animator& a) { animators_.emplace_back(&a); }
  // One pass drops the animators that went and advances the others.
  void animationStep(World&, float dt) override {
    size_t kept = 0;
    for (size_t i = 0; i < animators_.size(); ++i) {
      Animator* a = animators_[i].get();
      if (!a) continue;
      if (kept != i) animators_[kept] = std::move(animators_[i]);
      ++kept;
      if (a->isActiveAndEnabled()) a->advance(dt);
    }
    animators_.resize(kept);
  }

 private:
  std::vector<Ref<Animator>> animators_;
};
}  // namespace

Controller makeController(std::string name, Motion motion, float speed) {
  return std::make_shared<const AnimatorController>(AnimatorController{std::move(name), motion, speed});
}

void Animator::attached() {
  if (gameObject().inWorld()) world().service<AnimationService>().add(*this);
}

void Animator::setController(const Controller& c) {
  if (c == controller_) return;
  controller_ = c;
  stateTime_ = 0;
  playing_ = c ? c->name : std::string();
}

void Animator::play(const std::string& state) {
  playing_ = state;
  stateTime_ = 0;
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

void Animator::advance(float dt) { stateTime_ += dt * speed * (controller_ ? controller_->speed : 1.0f); }

}  // namespace engine
