#include "platform/core/animator.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace engine {

// Advances every animator once per frame. Each animator knows its slot and empties it when it
// is destroyed, so the list holds no handle to check.
class AnimationService : public Service {
 public:
  explicit AnimationService(World&) {}
  void add(Animator& a) {
    a.slot_ = animators_.size();
    animators_.push_back(&a);
  }
  void remove(Animator& a) {
    if (a.slot_ < animators_.size() && animators_[a.slot_] == &a) animators_[a.slot_] = nullptr;
    a.slot_ = Animator::kNoSlot;
  }
  // One pass drops the emptied slots and advances the others.
  void animationStep(World&, float dt) override {
    size_t kept = 0, n = animators_.size();
    for (size_t i = 0; i < n; ++i) {
      fetchAhead<32>(animators_, i, n);
      Animator* a = animators_[i];
      if (!a) continue;
      if (kept != i) {
        animators_[kept] = a;
        a->slot_ = kept;
      }
      ++kept;
      if (a->isActiveAndEnabled()) a->advance(dt);
    }
    animators_.resize(kept);
  }

 private:
  std::vector<Animator*> animators_;
};

Controller makeController(std::string name, Motion motion, float speed) {
  return std::make_shared<const AnimatorController>(AnimatorController{std::move(name), motion, speed});
}

void Animator::attached() {
  if (gameObject().inWorld()) world().service<AnimationService>().add(*this);
}

void Animator::destroying() {
  if (slot_ == kNoSlot) return;
  if (auto* service = world().findService<AnimationService>()) service->remove(*this);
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
