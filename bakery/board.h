#pragma once
// The merge board of "bakery2": a 4 by 4 grid of cells on a screen panel, on which tokens are
// merged into products. Its manager takes the hay that the walker brings into the merge zone
// and makes one hay token of each bale.
#include <cstdint>

#include "platform/core/engine.h"

class bakeryMerger : public engine::Behaviour {
 public:
  int32_t hayCount = 0;
  engine::Ref<engine::GameObject> subCanvas;
  engine::Template hayPrefab;

  void placeGrass();
  void spawnHay();
};
