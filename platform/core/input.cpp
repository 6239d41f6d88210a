/*
 * Turns raw writes of keys, touches and mouse buttons into one steady state per frame. The setters
 * may change the raw fields at any time between frames, and sample() compares them with what the
 * last frame held to find presses, movement and releases. A release that arrives before its press
 * was sampled is parked and applied at the end of sample(), so that the next frame sees it. The
 * static Input and Screen calls at the end forward to the current world.
 */
#include "platform/core/input.h"

#include <algorithm>

#include "platform/core/world.h"

namespace engine {

void InputState::setKey(std::string_view name, bool held) {
  std::string key(name);
  if (held) {
    rawKeys_.insert(key);
    // Pressing again cancels a parked release, so press, release, press before one sample ends as
    // held.
    keysToRelease_.erase(key);
    // A key already held is not marked, so its later release goes straight to the raw set and
    // shows at the next sample.
    if (!held_.count(key)) keysPressed_.insert(key);
  } else if (keysPressed_.count(key)) {
    keysToRelease_.insert(key);
  } else {
    rawKeys_.erase(key);
  }
}

void InputState::setTouch(int id, vec2 position) {
  for (auto& t : rawTouches_)
    if (t.id == id) {
      t.position = position;
      t.down = true;
      t.releaseAfterSample = false;
      return;
    }
  rawTouches_.push_back({id, position, true});
}

void InputState::releaseTouch(int id) {
  for (auto& t : rawTouches_)
    if (t.id == id) {
      // A finger not yet sampled stays down for one frame. One that clear() already lifted has
      // down false and gets no delayed release.
      if (t.fresh)
        t.releaseAfterSample = t.down;
      else
        t.down = false;
    }
}

void InputState::setMouse(vec2 position, bool primaryHeld) {
  rawMouse_ = position;
  setMouseButton(0, primaryHeld);
}

void InputState::setMouseButton(int button, bool held) {
  if (button < 0 || button >= 3) return;
  auto b = static_cast<size_t>(button);
  if (held) {
    rawMouseButtons_[b] = true;
    buttonsToRelease_[b] = false;
    if (!mouseHeld_[b]) buttonsPressed_[b] = true;
  } else if (buttonsPressed_[b]) {
    buttonsToRelease_[b] = true;
  } else {
    rawMouseButtons_[b] = false;
  }
}

void InputState::clear() {
  rawKeys_.clear();
  keysPressed_.clear();
  keysToRelease_.clear();
  for (auto& t : rawTouches_) {
    t.down = false;
    t.releaseAfterSample = false;
  }
  for (int b = 0; b < 3; ++b) rawMouseButtons_[b] = buttonsPressed_[b] = buttonsToRelease_[b] = false;
}

void InputState::sample() {
  // keys
  down_.clear();
  up_.clear();
  for (auto& k : rawKeys_)
    if (!held_.count(k)) down_.insert(k);
  for (auto& k : held_)
    if (!rawKeys_.count(k)) up_.insert(k);
  // Copied only after both comparisons above, which need last frame's set.
  held_ = rawKeys_;

  // touches: a touch released since the last frame is reported once as ended
  previous_ = touches_;
  touches_.clear();
  for (auto& raw : rawTouches_) {
    const Touch* before = nullptr;
    // An ended touch does not count as a predecessor, so an id used again starts with a new began.
    for (auto& p : previous_)
      if (p.fingerId == raw.id && p.phase != TouchPhase::ended && p.phase != TouchPhase::canceled) before = &p;
    Touch t;
    t.fingerId = raw.id;
    t.position = raw.position;
    if (!raw.down) {
      // Lifted before any frame saw it, as clear() can do, so there is nothing to end.
      if (!before) continue;
      t.phase = TouchPhase::ended;
      t.deltaPosition = raw.position - before->position;
    } else if (!before) {
      t.phase = TouchPhase::began;
    } else {
      t.deltaPosition = raw.position - before->position;
      t.phase = t.deltaPosition == vec2(0) ? TouchPhase::stationary : TouchPhase::moved;
    }
    touches_.push_back(t);
  }
  std::erase_if(rawTouches_, [](const RawTouch& t) { return !t.down; });

  // mouse: the primary touch also acts as the primary button
  bool wasHeld[3] = {mouseHeld_[0], mouseHeld_[1], mouseHeld_[2]};
  bool held[3] = {rawMouseButtons_[0], rawMouseButtons_[1], rawMouseButtons_[2]};
  vec2 position = rawMouse_;
  if (!touches_.empty()) {
    const Touch& primary = touches_.front();
    position = primary.position;
    held[0] = primary.phase != TouchPhase::ended && primary.phase != TouchPhase::canceled;
    mouseFromTouch_ = true;
  } else if (mouseFromTouch_) {
    // In the first frame without touches the pointer stays where the last touch was; the raw mouse
    // position takes over at the next sample.
    mouseFromTouch_ = false;
    position = mousePosition_;
  }
  for (int b = 0; b < 3; ++b) {
    mouseHeld_[b] = held[b];
    mouseDown_[b] = held[b] && !wasHeld[b];
    mouseUp_[b] = !held[b] && wasHeld[b];
  }
  mousePosition_ = position;

  // Releases that came right after a press not yet seen take effect now.
  for (auto& k : keysToRelease_) rawKeys_.erase(k);
  keysToRelease_.clear();
  keysPressed_.clear();
  for (auto& t : rawTouches_) {
    // Lowered only now that the touch has been reported as began; the next sample reports it as
    // ended and drops it.
    if (t.releaseAfterSample) t.down = false;
    t.releaseAfterSample = t.fresh = false;
  }
  for (int b = 0; b < 3; ++b) {
    if (buttonsToRelease_[b]) rawMouseButtons_[b] = false;
    buttonsPressed_[b] = buttonsToRelease_[b] = false;
  }
}

// --- game-facing input ---

namespace {
InputState& in() { return World::current().input(); }
}  // namespace

bool Input::getKey(std::string_view name) { return in().key(name); }
bool Input::getKeyDown(std::string_view name) { return in().keyDown(name); }
bool Input::getKeyUp(std::string_view name) { return in().keyUp(name); }
bool Input::getMouseButton(int b) { return in().mouseButton(b); }
bool Input::getMouseButtonDown(int b) { return in().mouseButtonDown(b); }
bool Input::getMouseButtonUp(int b) { return in().mouseButtonUp(b); }
vec2 Input::mousePosition() { return in().mousePosition(); }
int Input::touchCount() { return in().touchCount(); }
Touch Input::getTouch(int i) {
  if (i < 0 || i >= in().touchCount()) return Touch{};
  return in().touch(i);
}

float Screen::width() { return World::current().screenSize().x; }
float Screen::height() { return World::current().screenSize().y; }

}  // namespace engine
