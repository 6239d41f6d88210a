#pragma once
// The level flow of the puzzle and tap games. A level game reads the level counter at its
// start into `level` (kit::openLevel, which also sets the time scale to 1); a win shows the
// win panel and its effect and writes `level` + 1, and most of these games leave time running
// and schedule their next-scene operation; a fail shows the fail panel and schedules `restart`
// (kit::restartScene reloads the active scene).
//
// The next-scene operation maps `level` through fixed scenes for the first levels and a random
// pick among a pool for every other value, below the first level as well. Random whole numbers
// here are drawn from a lower bound up to, not including, an upper bound.
#include <string>
#include <vector>

#include "common/scene_rotation.h"
#include "platform/core/engine.h"

namespace puzzles {

struct NextScene {
  kit::SceneRotation rotation;  // fixed scenes of levels 1, 2, ...; the pool for any other level

  std::string sceneFor(int level) const;
  void load(int level) const;
};

// A win with time left running, in this order: `done` = true; the win panel and its effect
// shown; the level counter written as `level` + 1.
void winLevel(bool& done, const engine::Ref<engine::GameObject>& winButton,
              const engine::Ref<engine::GameObject>& winPar, int level);
// A fail with time left running: the fail panel shown and `done` = true. The game schedules
// its own `restart`.
void failLevel(bool& done, const engine::Ref<engine::GameObject>& failButton);

// Debug keys react to a key pressed in this frame, not to a key held.
bool debugKey(std::string_view key);
// The debug key "p": "screen.jpg" in the data folder (nothing without a window).
void screenshotKey();

}  // namespace puzzles
