#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/app/player.h"
#include "platform/core/world.h"

namespace engine {

inline constexpr const char* kStartScene = "boot";

struct Options {
  std::string scene;  // empty: the start-up scene
  bool listScenes = false;
  std::string dataFolder;  // empty: the user's data directory
  long frames = -1;        // -1: until the window closes (headless: until stopped); 0: no frame in either
  bool headless = false;
  std::optional<uint32_t> seed;
  std::optional<uint32_t> play;  // seed of the scripted player (headless only)
  std::string screenshot;
  int windowWidth = 540;
  int windowHeight = 960;
  bool help = false;
  std::string note;  // printed before the run, which goes on
};

// Returns an empty string on success, else the message to print before the usage.
std::string parseCommandLine(int argc, char** argv, Options& out);
const char* usage();
std::string defaultDataFolder();

// Runs frames at a fixed real frame time of 1/60 s with no window; the player, when given,
// sets the input before each frame and the record takes each frame's object count.
void runHeadless(World& world, long frames, ScriptedPlayer* player = nullptr, PlayRecord* record = nullptr);

}  // namespace engine
