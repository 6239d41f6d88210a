#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/core/component.h"

namespace engine {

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
  // Seconds into the current state: advanced once per frame (frame step 7), while the animator
  // is active and enabled, at its speed times the controller's.
  float stateTime() const;
  float speed() const { return speed_; }
  void setSpeed(float speed);
  // Parameters and triggers some controllers read; kept so games can set them.
  void setBool(const std::string& name, bool v) { bools_[name] = v; }
  bool getBool(const std::string& name) const;
  void setFloat(const std::string& name, float v) { floats_[name] = v; }
  float getFloat(const std::string& name) const;
  void setTrigger(const std::string& name) { triggers_[name] = true; }
  bool consumeTrigger(const std::string& name);
  void play(const std::string& state);  // restarts the named state of the controller
  const std::string& playing() const { return playing_; }

 protected:
  void attached() override;
  void liveChanged() override;

 private:
  // The state's time is where it stood at the last change plus the world's animation clock
  // since then, times the rate; so nothing walks the animators each frame.
  double clock() const { return clock_ ? *clock_ : 0.0; }
  double rate() const { return static_cast<double>(speed_) * (controller_ ? controller_->speed : 1.0f); }
  double elapsed() const;   // state time now, in double
  void restart(double at);  // state time `at` from now on, at the current rate and activity

  Controller controller_;
  float speed_ = 1;
  const double* clock_ = nullptr;  // the world's animation clock, once in a world
  double base_ = 0;                // state time at `since_`
  double since_ = 0;               // clock at the last change
  bool running_ = false;           // advancing since `since_`
  std::string playing_;
  std::map<std::string, bool> bools_;
  std::map<std::string, float> floats_;
  std::map<std::string, bool> triggers_;
};

}  // namespace engine
