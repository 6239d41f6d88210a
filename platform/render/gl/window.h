#pragma once
#include <memory>
#include <string>

#include "platform/core/math.h"

namespace engine {

class Renderer;
class World;

struct WindowOptions {
  int width = 540;  // portrait by default; the window is resizable
  int height = 960;
  long frames = -1;            // frames to run (0: none); negative runs until the window closes
  std::string screenshotPath;  // when set, the last frame is written there as a JPEG
  std::string title = "Pocket Arcade";
  // Where DejaVuSans.ttf and DejaVuSans-Bold.ttf are; empty: $ARCADE_FONT_DIR, else the
  // system's DejaVu folder.
  std::string fontFolder;
  // The colour emoji font sprites are drawn from; empty: $ARCADE_EMOJI_FONT, else the
  // system's Noto Color Emoji. Without it sprites show their colour only.
  std::string emojiFont;
  bool vsync = true;  // benchmarks turn it off
};

// Opens the window and runs the world in it: each frame samples SDL input into
// world.input(), runs world.frame() with the real frame time and draws. Sets
// world.screenshot while the window is open. Returns 0 when the run ends normally, 2 when
// no display (or no OpenGL 3.3) is available, 1 for other failures (fonts, screenshot);
// each failure prints one line.
int runWindow(World& world, const WindowOptions& options);

// The window, its GL context and renderer: what runWindow drives, and benchmarks too.
class GameWindow {
 public:
  // On failure returns null with the exit status (as runWindow's) and a one-line message.
  static std::unique_ptr<GameWindow> open(const WindowOptions& options, int& status, std::string& message);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Lets the world take screenshots through this window, until the window closes.
  void bind(World& world);
  // Moves waiting SDL events into the world's input; false once the window was closed.
  bool pump(World& world);
  vec2 size() const;  // drawable pixels
  // Renders the world's current state and shows it.
  void draw(World& world);
  // Writes the world as it is now to a JPEG file; false (with a log line) on failure.
  bool screenshot(World& world, const std::string& path);
  bool vsync() const;
  Renderer& renderer();

 private:
  GameWindow();
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace engine
