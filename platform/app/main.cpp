// The game program: parses the command line, opens the store and runs the start scene.
#include <cstdio>
#include <iostream>

#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/store.h"
#include "platform/render/gl/window.h"

using namespace engine;

// Returns 2 for a bad command line or an unknown scene, 1 when a scripted play logged errors or
// kept growing, and otherwise 0 or the status of the window run. Help and the scene list return
// before the store is opened, so they leave the saved progress alone.
int main(int argc, char** argv) {
  Options options;
  std::string error = parseCommandLine(argc, argv, options);
  if (!error.empty()) {
    std::fprintf(stderr, "arcade: %s\n%s", error.c_str(), usage());
    return 2;
  }
  if (!options.note.empty()) std::fprintf(stderr, "arcade: %s\n", options.note.c_str());
  if (options.help) {
    std::fputs(usage(), stdout);
    return 0;
  }
  if (options.listScenes) {
    for (const auto& name : SceneRegistry::names()) std::cout << name << '\n';
    return 0;
  }
  std::string scene = options.scene.empty() ? kStartScene : options.scene;
  // Checked before the store is opened, so a mistyped name touches no data folder.
  if (!SceneRegistry::find(scene)) {
    std::fprintf(stderr, "arcade: there is no scene named \"%s\"; see arcade --list-scenes\n", scene.c_str());
    return 2;
  }

  std::string data = options.dataFolder.empty() ? defaultDataFolder() : options.dataFolder;
  Store store;
  store.open(data + "/store.db");
  World world(store);
  // Seeded before the scene loads, so that random draws made while it is built repeat as well.
  if (options.seed) world.random().seed(*options.seed);
  world.setDataFolder(data);
  world.loadSceneNow(std::string_view(scene));
  int status = 0;
  if (options.headless && options.play) {
    ScriptedPlayer player(*options.play);
    PlayRecord record;
    // The count belongs to the whole process, so the errors logged up to here, those of the
    // scene's loading included, are subtracted from the result.
    int errorsBefore = Log::errorCount();
    // With no frame limit this call does not return, so the report below needs --frames.
    runHeadless(world, options.frames, &player, &record);
    int errors = Log::errorCount() - errorsBefore;
    std::string growing = record.growingScene();
    std::fprintf(stderr, "arcade: played %zu frames: %d errors, at most %zu objects\n", record.frames(), errors,
                 record.peak());
    if (!growing.empty()) {
      auto t = record.thirdsOf(growing);
      std::fprintf(stderr,
                   "arcade: the object count of \"%s\" kept growing: first third's peak %zu, middle third's median "
                   "%zu and peak %zu, last third's median %zu\n",
                   growing.c_str(), t.firstPeak, t.middleMedian, t.middlePeak, t.lastMedian);
    }
    if (errors > 0 || !growing.empty()) status = 1;
  } else if (options.headless) {
    runHeadless(world, options.frames);
  } else {
    WindowOptions window;
    window.width = options.windowWidth;
    window.height = options.windowHeight;
    window.frames = options.frames;
    window.screenshotPath = options.screenshot;
    status = runWindow(world, window);
  }
  // Reached after all three kinds of run, before the status is returned.
  store.flush();
  // The final scene goes to standard output while the reports go to standard error, so a script
  // can read the name by itself.
  if (options.headless) std::cout << world.activeScene() << std::endl;
  return status;
}
