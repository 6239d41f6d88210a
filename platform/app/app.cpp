/*
 * Turns the command line into Options, finds the folder for saved progress and runs a world
 * without a window. Parsing stops at the first bad argument and returns its message, leaving in
 * the Options whatever was read before it. Rules that join two options are checked after the last
 * argument, so the order in which they are given does not matter.
 */
#include "platform/app/app.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace engine {

// The window size named here repeats the defaults in Options and has to change with them.
const char* usage() {
  return "usage: arcade [options]\n"
         "  --scene NAME      start in the named scene (default: the start-up scene)\n"
         "  --list-scenes     print every scene name, one a line, and exit\n"
         "  --data DIR        folder for the saved progress and screenshots\n"
         "  --frames N        end the run after N frames\n"
         "  --headless        run with no window at a fixed frame time of 1/60 s\n"
         "  --seed S          seed the random generator\n"
         "  --play SEED       headless: a scripted player seeded with SEED plays; exit status 1\n"
         "                    when an error was logged or the object count kept growing\n"
         "  --screenshot FILE write the last frame of a windowed run as JPEG\n"
         "  --window WxH      window size in pixels (default 540x960; at most the display's)\n"
         "  --help            print this text\n";
}

namespace {
// The whole text must be the number: "12x" stops from_chars before the end and is refused, as are
// an empty text and a value too large for T. An unsigned T takes no minus sign.
template <class T>
bool parseNumber(std::string_view s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

std::string parseCommandLine(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    // Takes the next argument whatever it looks like and moves i past it, so "--scene --headless"
    // asks for a scene named "--headless". It fails only when no argument is left.
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--scene") {
      if (!value(o.scene) || o.scene.empty()) return "--scene needs a scene name";
    } else if (a == "--list-scenes") {
      o.listScenes = true;
    } else if (a == "--data") {
      if (!value(o.dataFolder) || o.dataFolder.empty()) return "--data needs a folder";
    } else if (a == "--frames") {
      if (!value(v) || !parseNumber(v, o.frames) || o.frames < 0) return "--frames needs a whole number of at least 0";
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--seed") {
      uint32_t s = 0;
      if (!value(v) || !parseNumber(v, s)) return "--seed needs a whole number from 0 to 4294967295";
      o.seed = s;
    } else if (a == "--play") {
      uint32_t s = 0;
      if (!value(v) || !parseNumber(v, s)) return "--play needs a whole number from 0 to 4294967295";
      o.play = s;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return "--screenshot needs a file name";
    } else if (a == "--window") {
      if (!value(v)) return "--window needs a size such as 540x960";
      // "300x600" splits into 300 and 600. A second x stays in the height and fails there, and
      // "540x" leaves an empty height, which parseNumber refuses.
      auto x = v.find('x');
      if (x == std::string::npos || !parseNumber(std::string_view(v).substr(0, x), o.windowWidth) ||
          !parseNumber(std::string_view(v).substr(x + 1), o.windowHeight) || o.windowWidth <= 0 || o.windowHeight <= 0)
        return "--window needs a size such as 540x960";
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else {
      return "unknown option " + std::string(a);
    }
  }
  if (o.play && !o.headless) return "--play needs --headless";
  // Only a note, since the run can go on without the picture; an error here would end the program.
  if (o.headless && !o.screenshot.empty())
    o.note = "--screenshot makes no file in a headless run, which has no window to capture";
  return {};
}

std::string defaultDataFolder() {
  // A variable that is set but empty counts as unset. With neither variable the folder is relative
  // to the current directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/pocket-arcade";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/pocket-arcade";
  return "pocket-arcade-data";
}

void runHeadless(World& world, long frames, ScriptedPlayer* player, PlayRecord* record) {
  constexpr float kFrame = 1.0f / 60.0f;
  // A negative count loops without end, and 0 runs no frame at all.
  for (long f = 0; frames < 0 || f < frames; ++f) {
    if (player) player->play(world, kFrame);
    world.frame(kFrame);
    if (record) record->sample(world.activeScene(), world.objects().size());
  }
}

}  // namespace engine
