/*
 * Reads and writes the stored level counter, switches panels on and off and sets the time scale.
 * Opening a level hands its number to the caller, who keeps it and passes it back to the win.
 */
#include "common/level_flow.h"

#include <limits>

using namespace engine;

namespace kit {

int readLevel() { return Prefs::getInt(kLevelKey, 1); }

int openLevel() {
  Time::setTimeScale(1);
  return readLevel();
}

// Stores the given level plus one, whatever the key holds by then, so a repeated win of the same
// level raises the counter only once.
void raiseLevel(int level) {
  // A counter already at the top stays there rather than wrapping to negative levels.
  Prefs::setInt(kLevelKey, level < std::numeric_limits<int>::max() ? level + 1 : level);
}

std::string levelLabel(int level) { return "Level " + str(level); }

void showLevel(const Ref<Text>& text, int level) { text->text = levelLabel(level); }

// show and hide use the reference untested, so it must be set; setShown accepts an empty one.
void show(const Ref<GameObject>& object) { object->setActive(true); }
void hide(const Ref<GameObject>& object) { object->setActive(false); }

void setShown(const Ref<GameObject>& object, bool shown) {
  if (object) object->setActive(shown);
}

void showAll(std::initializer_list<Ref<GameObject>> objects) {
  for (const auto& o : objects) show(o);
}

void stopTime() { Time::setTimeScale(0); }

void winLevel(bool& done, const Ref<GameObject>& winButton, const Ref<GameObject>& winPar, int level) {
  done = true;
  showAll({winButton, winPar});
  stopTime();
  raiseLevel(level);
}

void failLevel(bool& done, const Ref<GameObject>& failButton) {
  show(failButton);
  done = true;
  stopTime();
}

void restartScene() { Scenes::load(Scenes::active()); }

}  // namespace kit
