#pragma once
// Scene pieces that the stacking runners' tracks and screens share.
#include <string>

#include "common/scene_kit.h"

namespace runners {

// An undrawn trigger standing on the track, named and tagged `tag`, of `size` from the ground
// up and taller than the runner and what it carries, which pass through it; the visuals go
// under it as its children.
kit::ZoneBuilder trackZone(engine::World& w, const std::string& tag, engine::vec3 at, engine::vec3 size);

// A 3D text on a track object, read from the side the runner comes from.
engine::TextMesh& trackLabel(engine::GameObject& parent, std::string text, engine::vec3 at, float size);

// The runner's screen: the canvas with the joystick and a start button bound to the player's
// `begin`, held in its `beginButton`. Returns the canvas for the game's own texts and panels.
template <class Player>
engine::GameObject& runnerScreen(engine::World& w, Player& player) {
  engine::GameObject& canvas = kit::canvas(w);
  player.joystick = &kit::joystick(canvas);
  player.beginButton =
      kit::button(canvas, "beginButton").at({0, -700}).size({600, 200}).label("Start").onClick(player, &Player::begin);
  return canvas;
}

// The level text across the top of the screen.
engine::Ref<engine::Text> levelTextOn(engine::GameObject& canvas);

}  // namespace runners
