#pragma once
// The headless world every test drives: a fresh in-memory store, frames at 1/60 s, scripted
// input. The random generator, its scripts, the time scale and the transform counter belong to
// the world, so a test starts from none of what an earlier one left.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/engine.h"

namespace engine {

// Keeps the log lines written while it lives, so a test can read the warnings it expects.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  int count(LogLevel level) const;
  // Lines of this level that contain the text.
  int count(LogLevel level, std::string_view text) const;

  std::vector<std::pair<LogLevel, std::string>> lines;
};

class TestWorld {
 public:
  explicit TestWorld(uint32_t seed = 1);
  ~TestWorld();
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  World& world() { return world_; }
  Store& store() { return store_; }
  InputState& input() { return world_.input(); }

  // Loads a registered scene at once; false (and a test failure message) when unknown.
  bool load(std::string_view scene);
  void build(const SceneBuilder& builder, std::string name = "test");

  void step(int frames = 1);
  // Steps whole frames until at least `s` seconds of real frame time have passed.
  void seconds(float s);
  // Steps until the predicate holds or `maxSeconds` of real frame time pass; true when it held.
  template <class F>
  bool stepUntil(F&& done, float maxSeconds = 30) {
    int frames = static_cast<int>(maxSeconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      step();
    }
    return done();
  }
  void setTimeScale(float s) { world_.setTimeScale(s); }

  // Keys: held until released; tap holds for one frame.
  void holdKey(std::string_view name) { input().setKey(name, true); }
  void releaseKey(std::string_view name) { input().setKey(name, false); }
  void tapKey(std::string_view name);
  void touch(int id, vec2 screen) { input().setTouch(id, screen); }
  // Holds every joystick of the scene at these axes (each in -1..1) until released.
  void holdJoystick(vec2 axes);
  void releaseJoystick();
  // Presses and releases the pointer on the object's screen rectangle, through the real
  // pointer routing (two frames). False when the object is hidden or has no rectangle.
  bool click(GameObject& element);
  void release(int id) { input().releaseTouch(id); }

  // Scene requests are recorded; with `follow` off they are not carried out.
  void followSceneLoads(bool follow) { world_.loadRequestedScenes = follow; }
  const std::string& requestedScene() const { return world_.requestedScene(); }
  const std::string& activeScene() const { return world_.activeScene(); }

  // Errors logged since this world was made.
  int errors() const;

  GameObject* find(std::string_view name) const { return world_.find(name); }
  // Any object of the scene by name, active or not.
  GameObject* findAny(std::string_view name) const;
  // The same, for an object the test needs: a missing one ends the test with its name (an
  // exception the test runner reports) instead of a crash on a null reference.
  GameObject& object(std::string_view name) const;
  template <class T>
  T* findComponent() const {
    for (auto& o : world_.objects())
      if (T* t = o->get<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> findComponents() const {
    std::vector<T*> out;
    for (auto& o : world_.objects())
      for (T* t : o->getAll<T>()) out.push_back(t);
    return out;
  }

 private:
  Store store_;
  World world_;
  int errorsAtStart_;
};

}  // namespace engine
