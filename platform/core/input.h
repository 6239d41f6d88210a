#pragma once
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace engine {

enum class TouchPhase { began, moved, stationary, ended, canceled };

struct Touch {
  int fingerId = 0;
  vec2 position{0};       // screen pixels, origin bottom left
  vec2 deltaPosition{0};  // movement since the last frame
  TouchPhase phase = TouchPhase::began;
};

// What the player does, sampled once at the start of each frame. The window (or a test)
// writes the raw state; sample() turns it into this frame's presses and releases. A press
// and its release written between two samples are both seen: the press at the next sample,
// the release at the one after.
class InputState {
 public:
  // --- raw state, written by the platform or a test ---
  void setKey(std::string_view name, bool held);
  void setTouch(int fingerId, vec2 position);  // the touch is down at this position
  void releaseTouch(int fingerId);
  void setMouse(vec2 position, bool primaryHeld);
  void setMouseButton(int button, bool held);
  void clear();  // releases everything

  // Frame step 1.
  void sample();

  // --- this frame's state, read by game code ---
  bool key(std::string_view name) const { return held_.count(std::string(name)) > 0; }
  bool keyDown(std::string_view name) const { return down_.count(std::string(name)) > 0; }
  bool keyUp(std::string_view name) const { return up_.count(std::string(name)) > 0; }
  bool mouseButton(int b) const { return b >= 0 && b < 3 && mouseHeld_[b]; }
  bool mouseButtonDown(int b) const { return b >= 0 && b < 3 && mouseDown_[b]; }
  bool mouseButtonUp(int b) const { return b >= 0 && b < 3 && mouseUp_[b]; }
  vec2 mousePosition() const { return mousePosition_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& touch(int i) const { return touches_.at(static_cast<size_t>(i)); }
  const std::vector<Touch>& touches() const { return touches_; }

 private:
  struct RawTouch {
    int id;
    vec2 position;
    bool down;
    bool fresh = true;                // began since the last sample
    bool releaseAfterSample = false;  // released while fresh
  };
  std::set<std::string> rawKeys_;
  std::set<std::string> keysPressed_;    // since the last sample
  std::set<std::string> keysToRelease_;  // released while in keysPressed_
  std::vector<RawTouch> rawTouches_;
  vec2 rawMouse_{0};
  bool rawMouseButtons_[3] = {false, false, false};
  bool buttonsPressed_[3] = {false, false, false};
  bool buttonsToRelease_[3] = {false, false, false};
  bool mouseFromTouch_ = false;

  std::set<std::string> held_, down_, up_;
  bool mouseHeld_[3] = {false, false, false};
  bool mouseDown_[3] = {false, false, false};
  bool mouseUp_[3] = {false, false, false};
  vec2 mousePosition_{0};
  std::vector<Touch> touches_;
  std::vector<Touch> previous_;
};

// Game-facing reads of the current world's input.
struct Input {
  static bool getKey(std::string_view name);
  static bool getKeyDown(std::string_view name);
  static bool getKeyUp(std::string_view name);
  static bool getMouseButton(int button);
  static bool getMouseButtonDown(int button);
  static bool getMouseButtonUp(int button);
  static vec2 mousePosition();
  static int touchCount();
  static Touch getTouch(int i);  // a default touch when out of range
};

struct Screen {
  static float width();
  static float height();
};

}  // namespace engine
