#pragma once
#include <string>
#include <string_view>

namespace engine {

// Game-facing time of the current world.
struct Time {
  static float deltaTime();  // scaled; the fixed step length inside a fixed step
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static float time();  // scaled seconds since the process started
  static float unscaledTime();
  static float timeScale();
  static void setTimeScale(float scale);
  static long frameCount();
};

struct Scenes {
  static void load(std::string_view name);  // deferred to the end of the frame
  static const std::string& active();
};

}  // namespace engine
