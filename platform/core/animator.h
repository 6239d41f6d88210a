#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/core/component.h"

namespace engine {

class AnimationService;

// The procedural motion a controller gives its object, so the state is visible.
enum class Motion { none, idle, walk, run, punch, dance, sit, swim, carry, fall };

// A shared asset: scenes create controllers once and hand the same pointer to many animators.
struct AnimatorController {
  std::string name;
  Motion motion = Motion::idle;
  float speed = 1;
};
using Controller = std::shared_ptr<const AnimatorController>;
Controller makeController(std::string name, Motion motion, float speed = 1);

class Animator : public Component {
 public:
  const Controller& controller() const { return controller_; }
  // Setting the current controller again is a no-op; a new one restarts from time 0.
  void setController(const Controller& c);
  float stateTime() const { return stateTime_; }
  float speed = 1;
  // Parameters and triggers some controllers read; kept so games can set them.
  void setBool(const std::string& name, bool v) { bools_[name] = v; }
  bool getBool(const std::string& name) const;
  void setFloat(const std::string& name, float v) { floats_[name] = v; }
  float getFloat(const std::string& name) const;
  void setTrigger(const std::string& name) { triggers_[name] = true; }
  bool consumeTrigger(const std::string& name);
  void play(const std::string& state);  // restarts the named state of the controller
  const std::string& playing() const { return playing_; }
  // Advanced by the animation service once per frame (frame step 7).
  void advance(float dt);

 protected:
  void attached() override;
  void destroying() override;

 private:
  friend class AnimationService;
  static constexpr size_t kNoSlot = SIZE_MAX;
  size_t slot_ = kNoSlot;  // in the animation service's list
  Controller controller_;
  float stateTime_ = 0;
  std::string playing_;
  std::map<std::string, bool> bools_;
  std::map<std::string, float> floats_;
  std::map<std::string, bool> triggers_;
};

}  // namespace engine
