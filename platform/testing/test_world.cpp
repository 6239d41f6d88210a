/*
 * Runs a World for tests one frame at a time, with time advancing only by the fixed step passed to
 * each frame. Input calls change the world's input state and step() then runs the frames, so the
 * helpers for taps and clicks put a step between press and release. A failed lookup shows as
 * false, a null pointer or an exception, depending on the call.
 */
#include "platform/testing/test_world.h"

#include <stdexcept>

#include "platform/ui/ui.h"

namespace engine {

LogCapture::LogCapture() {
  // The sink holds this object's address, so the capture can't be copied and the destructor must
  // take the sink away before lines is gone.
  Log::setSink([this](LogLevel level, std::string_view line) { lines.emplace_back(level, std::string(line)); });
}
LogCapture::~LogCapture() { Log::setSink({}); }

int LogCapture::count(LogLevel level) const { return count(level, ""); }

int LogCapture::count(LogLevel level, std::string_view text) const {
  int n = 0;
  for (auto& [l, line] : lines) n += l == level && line.find(text) != std::string::npos;
  return n;
}

// The log's error count is not reset here, so its value at the start is kept and subtracted in
// errors().
TestWorld::TestWorld(uint32_t seed) : world_(store_), errorsAtStart_(Log::errorCount()) {
  world_.makeCurrent();
  world_.random().seed(seed);
}

TestWorld::~TestWorld() = default;

bool TestWorld::load(std::string_view scene) {
  if (world_.loadSceneNow(scene)) return true;
  Log::error("test asked for scene \"" + std::string(scene) + "\", which is not registered");
  return false;
}

void TestWorld::build(const SceneBuilder& builder, std::string name) { world_.loadSceneNow(std::move(name), builder); }

void TestWorld::step(int frames) {
  for (int i = 0; i < frames; ++i) world_.frame(1.0f / 60.0f);
}

void TestWorld::seconds(float s) {
  // Rounds to the nearest frame: 0.1 s gives 6.5, cut to 6 frames.
  int frames = static_cast<int>(s * 60.0f + 0.5f);
  step(frames);
}

void TestWorld::tapKey(std::string_view name) {
  holdKey(name);
  step();
  releaseKey(name);
}

void TestWorld::holdJoystick(vec2 axes) {
  for (Joystick* j : findComponents<Joystick>()) j->setAxes(axes);
}

void TestWorld::releaseJoystick() {
  for (Joystick* j : findComponents<Joystick>()) j->clearScript();
}

bool TestWorld::click(GameObject& element) {
  if (!element.activeInHierarchy() || !element.get<RectTransform>()) return false;
  vec2 at = screenRect(element).centre();
  touch(99, at);
  step();
  release(99);
  step();
  return true;
}

int TestWorld::errors() const { return Log::errorCount() - errorsAtStart_; }

GameObject* TestWorld::findAny(std::string_view name) const {
  for (auto& o : world_.objects())
    if (o->name() == name && !o->isDestroyed()) return o.get();
  return nullptr;
}

GameObject& TestWorld::object(std::string_view name) const {
  if (GameObject* o = findAny(name)) return *o;
  throw std::out_of_range("the scene has no object named \"" + std::string(name) + "\"");
}

}  // namespace engine
