/*
 * Turns a level number into a scene name, fixed or drawn at random, and loads it unless the name
 * is empty.
 */
#include "common/scene_rotation.h"

#include "platform/core/engine.h"

using namespace engine;

namespace kit {

std::string sceneFor(const SceneRotation& rule, int level) {
  if (level < 1) return {};
  // With three fixed scenes, level 3 gives index 2, the last fixed one, and level 4 draws from the
  // pool.
  auto index = static_cast<size_t>(level - 1);
  if (index < rule.fixed.size()) return rule.fixed[index];
  if (rule.pool.empty()) return {};
  int size = static_cast<int>(rule.pool.size());
  int pick = Random::rangeInt(0, size);
  if (pick < 0 || pick >= size) return {};  // only a scripted generator gets here
  return rule.pool[static_cast<size_t>(pick)];
}

void loadNext(const SceneRotation& rule, int level) {
  std::string scene = sceneFor(rule, level);
  if (!scene.empty()) Scenes::load(scene);
}

}  // namespace kit
