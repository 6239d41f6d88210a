#pragma once
// A seeded scripted player for headless runs: it sweeps the joysticks (and drags the pointer
// with them, for scenes steered by dragging), taps the buttons on show, or rests, changing at
// random every few tenths of a second. It draws from its own generator, so the game's random
// stream is the same with or without it, and one seed plays one sequence of moves. It presses
// no key: the keyboard holds the debug keys.
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/world.h"

namespace engine {

class ScriptedPlayer {
 public:
  explicit ScriptedPlayer(uint32_t seed);
  // Sets the input for the next frame of `dt` seconds; call before each World::frame.
  void play(World& world, float dt);

 private:
  enum class Move { rest, sweep, tap };
  void begin(World& world);
  void end(World& world);
  float real(float a, float b) { return std::uniform_real_distribution<float>(a, b)(gen_); }

  std::mt19937 gen_;
  Move move_ = Move::rest;
  float left_ = 0;  // seconds of the current move
  float elapsed_ = 0;
  float angle_ = 0, turn_ = 0, reach_ = 1;  // sweep: direction, radians a second, deflection
  vec2 anchor_{0};                          // where the pointer went down, screen pixels
  int tapFrames_ = 0;                       // frames the tap's pointer stays down
  bool touching_ = false;
};

// Object counts of a played run, one a frame, kept apart by the scene that was active, and
// whether one scene's count kept growing: over its frames in thirds, the middle third's median
// stands above the first third's peak and the last third's median above the middle third's
// peak, each by more than a margin. Restarts and level changes come back down, or count for
// another scene, and a scene that builds up to a bound (an idle game's purchases) stops rising,
// so only a sustained climb counts; objects that outlive a restart lift its scene's count on
// every visit. A scene with less than three minutes of frames is not judged: one round of a
// battle climbs as its units spawn, and each third must hold whole rounds.
class PlayRecord {
 public:
  static constexpr std::size_t kJudgedFrames = 3 * 60 * 60;
  struct Thirds {
    std::size_t firstPeak = 0, middleMedian = 0, middlePeak = 0, lastMedian = 0;
    bool growing() const;
  };
  void sample(const std::string& scene, std::size_t objects);
  std::size_t peak() const { return peak_; }
  std::size_t frames() const { return frames_; }
  static Thirds thirds(const std::vector<std::size_t>& counts);
  // The first scene whose count kept growing, or an empty name.
  std::string growingScene() const;
  Thirds thirdsOf(const std::string& scene) const;

 private:
  std::vector<std::pair<std::string, std::vector<std::size_t>>> scenes_;  // in order of first visit
  std::size_t peak_ = 0, frames_ = 0;
};

}  // namespace engine
