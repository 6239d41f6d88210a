#include "bakery/board.h"

using namespace engine;

namespace {
// Off the visible board, under the panel, until the token moves itself onto a free cell.
constexpr vec3 kSpawnPoint{500, 500, 500};
constexpr float kSpawnInterval = 0.04f;
}  // namespace

void bakeryMerger::placeGrass() { spawnHay(); }

// One token per call: bales handed over while a chain runs join the same count, so every
// running chain ends when the count is used up and together they make exactly the bales.
void bakeryMerger::spawnHay() {
  if (hayCount <= 0) return;
  GameObject& token = instantiate(hayPrefab, subCanvas.get());
  token.transform().setLocalPosition(kSpawnPoint);
  --hayCount;
  invoke(&bakeryMerger::spawnHay, kSpawnInterval);
}

void bakeryMerger::levelUp() {
  Prefs::setInt("levell", Prefs::getInt("levell", 1) + 1);
  Scenes::load("bakery2");
}
