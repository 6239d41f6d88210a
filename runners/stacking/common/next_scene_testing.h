#pragma once
// Tests of a runner's scene rotation: the scene that `next` asks for, from a level opened at a
// given level counter.
#include <gtest/gtest.h>

#include <string>

#include "platform/testing/test_world.h"

namespace runners {

// Opens `scene` with the level counter at `level`, calls the player's `next` with `draw` as
// the rotation's random pick (none when negative), and returns the scene asked for ("" for
// none).
template <class Player>
std::string nextSceneFrom(const char* scene, int level, int draw) {
  engine::TestWorld t;
  t.followSceneLoads(false);
  t.store().setInt("level", level);
  EXPECT_TRUE(t.load(scene));
  t.step();
  if (draw >= 0) engine::Random::scriptInts({draw});
  if (Player* player = t.findComponent<Player>()) player->next();
  t.step();
  return t.requestedScene();
}

}  // namespace runners
