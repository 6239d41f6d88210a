#pragma once
// The scene rotation rule of `next`: the level read at a level's creation picks a fixed scene
// for the first levels and a random one of a pool beyond them.
#include <string>
#include <vector>

namespace kit {

struct SceneRotation {
  // Scenes of levels 1, 2, ... in order.
  std::vector<std::string> fixed;
  // For every later level a random integer from 0 to size - 1 picks one; a scene may appear
  // more than once to weight it.
  std::vector<std::string> pool;
};

// The scene for `level`; empty below level 1 (and for an empty pool past the fixed levels).
std::string sceneFor(const SceneRotation& rule, int level);
// Requests that scene; nothing is loaded when there is none.
void loadNext(const SceneRotation& rule, int level);

}  // namespace kit
