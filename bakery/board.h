#pragma once
// The manager of the merge board, the screen panel of "bakery2" on which tokens are merged: it
// takes the hay that the walker brings into the merge zone and makes one hay token of each bale.
#include <cstdint>

#include "platform/core/engine.h"

class bakeryMerger : public engine::Behaviour {
 public:
  int32_t hayCount = 0;
  engine::Ref<engine::GameObject> subCanvas;
  engine::Template hayPrefab;

  void placeGrass();
  void spawnHay();
  // The board's own level up: stored one higher, and the board's scene loaded again.
  void levelUp();
};
