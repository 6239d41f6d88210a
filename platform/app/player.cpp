/*
 * Feeds a world random input frame by frame, and separately judges whether a scene's object count
 * keeps climbing. When a move's time runs out, play has end let go of what the old move held and
 * begin draw the next, then writes the current sweep or tap into the joysticks and the primary
 * touch. PlayRecord files each sampled count under its scene; growingScene later cuts a long
 * enough series into thirds and compares medians with earlier peaks.
 */
#include "platform/app/player.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/canvas.h"
#include "platform/ui/joystick.h"
#include "platform/ui/widgets.h"

namespace engine {

namespace {
constexpr int kPointer = 0;                         // the primary touch
constexpr float kShortest = 0.2f, kLongest = 0.6f;  // seconds a move lasts
constexpr float kTurn = 6.0f;                       // fastest sweep, radians a second
constexpr float kDragReach = 0.25f;                 // pointer travel over the screen's width

// Searches the objects afresh on each call, so no component pointer is carried from one frame to
// the next.
template <class T>
std::vector<T*> all(World& world) {
  std::vector<T*> out;
  for (auto& o : world.objects())
    if (!o->isDestroyed() && o->activeInHierarchy())
      for (T* c : o->getAll<T>()) out.push_back(c);
  return out;
}

bool onScreen(vec2 p, vec2 screen) { return p.x >= 0 && p.y >= 0 && p.x <= screen.x && p.y <= screen.y; }
}  // namespace

ScriptedPlayer::ScriptedPlayer(uint32_t seed) : gen_(seed) {}

void ScriptedPlayer::play(World& world, float dt) {
  // left_ starts at zero, so the first call already draws a move. end must come before begin,
  // because it reads move_ to know what to undo.
  if (left_ <= 0) {
    end(world);
    begin(world);
  }
  const vec2 screen = world.screenSize();
  if (move_ == Move::sweep) {
    float a = angle_ + turn_ * elapsed_;
    vec2 axes = reach_ * vec2(std::cos(a), std::sin(a));
    for (Joystick* j : all<Joystick>(world)) j->setAxes(axes);
    // At full deflection on a screen 1080 wide the pointer stands 270 pixels from the anchor; the
    // clamp keeps it on the screen near the edges.
    vec2 at = glm::clamp(anchor_ + axes * (kDragReach * screen.x), vec2(0), screen);
    world.input().setTouch(kPointer, at);
    touching_ = true;
  } else if (move_ == Move::tap && touching_ && tapFrames_-- <= 0) {
    world.input().releaseTouch(kPointer);
    touching_ = false;
  }
  elapsed_ += dt;
  left_ -= dt;
}

void ScriptedPlayer::begin(World& world) {
  left_ = real(kShortest, kLongest);
  elapsed_ = 0;
  const vec2 screen = world.screenSize();
  switch (std::uniform_int_distribution<int>(0, 2)(gen_)) {
    case 0:
      move_ = Move::rest;
      break;
    case 1:
      move_ = Move::sweep;
      angle_ = real(0, 6.2831853f);
      turn_ = real(-kTurn, kTurn);
      reach_ = real(0.3f, 1.0f);
      anchor_ = vec2(real(0.25f, 0.75f), real(0.15f, 0.6f)) * screen;
      break;
    default: {
      move_ = Move::tap;
      std::vector<vec2> targets;
      for (Button* b : all<Button>(world)) {
        if (!b->interactable || !b->enabled() || !b->gameObject().get<RectTransform>()) continue;
        // Only the centre counts: a button partly in view whose centre lies outside the screen is
        // no target.
        vec2 c = screenRect(b->gameObject()).centre();
        if (onScreen(c, screen)) targets.push_back(c);
      }
      // With no button on show, a tap anywhere: many scenes start or act on a bare tap.
      vec2 at = targets.empty() ? vec2(real(0, 1), real(0, 1)) * screen
                                : targets[std::uniform_int_distribution<std::size_t>(0, targets.size() - 1)(gen_)];
      world.input().setTouch(kPointer, at);
      touching_ = true;
      // play tests this in the same call, 1 to 0 without releasing, and releases in the next, so
      // the pointer is down for one frame.
      tapFrames_ = 1;
      break;
    }
  }
}

void ScriptedPlayer::end(World& world) {
  if (move_ == Move::sweep)
    for (Joystick* j : all<Joystick>(world)) j->clearScript();
  if (touching_) world.input().releaseTouch(kPointer);
  touching_ = false;
}

void PlayRecord::sample(const std::string& scene, std::size_t objects) {
  if (scenes_.empty() || scenes_.back().first != scene) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.first == scene; });
    if (it == scenes_.end()) {
      scenes_.emplace_back(scene, std::vector<std::size_t>{});
    } else {
      std::rotate(it, it + 1, scenes_.end());  // the current scene last, so the next sample finds it at once
    }
  }
  scenes_.back().second.push_back(objects);
  peak_ = std::max(peak_, objects);
  ++frames_;
}

PlayRecord::Thirds PlayRecord::thirds(const std::vector<std::size_t>& counts) {
  // Multiplying before dividing leaves no count out: ten counts are cut at 0, 3, 6 and 10.
  auto at = [&](std::size_t third) { return counts.begin() + static_cast<std::ptrdiff_t>(third * counts.size() / 3); };
  auto peak = [](auto a, auto b) { return a == b ? std::size_t(0) : *std::max_element(a, b); };
  // Works on a copy, since nth_element reorders; for an even number of counts it gives the upper
  // of the two middle ones.
  auto median = [](auto a, auto b) {
    if (a == b) return std::size_t(0);
    std::vector<std::size_t> v(a, b);
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  return {peak(at(0), at(1)), median(at(1), at(2)), peak(at(1), at(2)), median(at(2), at(3))};
}

bool PlayRecord::Thirds::growing() const {
  // The margin is 8 objects or a twentieth of the peak, whichever is more: a peak of 100 needs at
  // least 109, a peak of 400 at least 421.
  auto above = [](std::size_t value, std::size_t peak) { return value > peak + std::max<std::size_t>(8, peak / 20); };
  return above(middleMedian, firstPeak) && above(lastMedian, middlePeak);
}

std::string PlayRecord::growingScene() const {
  for (auto& [scene, counts] : scenes_)
    if (counts.size() >= kJudgedFrames && thirds(counts).growing()) return scene;
  return {};
}

// Unlike growingScene this sets no minimum length; an unknown scene gives all zeros.
PlayRecord::Thirds PlayRecord::thirdsOf(const std::string& scene) const {
  for (auto& [name, counts] : scenes_)
    if (name == scene) return thirds(counts);
  return {};
}

}  // namespace engine
