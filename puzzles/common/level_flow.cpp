/*
 * Turns a level number into a scene and applies a win or a fail to the game's flag, its panels and
 * the level counter. Scheduling what comes next is left to the caller.
 */
#include "puzzles/common/level_flow.h"

#include "common/level_flow.h"

using namespace engine;

namespace puzzles {

std::string NextScene::sceneFor(int level) const {
  // Below the first level the pool decides, as past the last fixed one.
  int past = static_cast<int>(rotation.fixed.size()) + 1;
  // With three fixed scenes, level 0 or -5 is passed on as 4, the first level past the list.
  return kit::sceneFor(rotation, level >= 1 ? level : past);
}

void NextScene::load(int level) const {
  std::string scene = sceneFor(level);
  if (!scene.empty()) Scenes::load(scene);
}

void winLevel(bool& done, const Ref<GameObject>& winButton, const Ref<GameObject>& winPar, int level) {
  done = true;
  kit::showAll({winButton, winPar});
  kit::raiseLevel(level);
}

void failLevel(bool& done, const Ref<GameObject>& failButton) {
  kit::show(failButton);
  done = true;
}

bool debugKey(std::string_view key) { return Input::getKeyDown(key); }

void screenshotKey() {
  if (debugKey("p")) World::current().saveScreenshot("screen.jpg");
}

}  // namespace puzzles
