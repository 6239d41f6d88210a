#pragma once
// Scene pieces that the runners' tracks and screens share: the track and its land, the finish
// line, labelled blocks, standing figures and bursts.
#include <string>

#include "common/scene_kit.h"

namespace runners {

// The track strip from `fromZ` to `toZ`, its surface at height `top`, with open land around it.
struct TrackGround {
  engine::GameObject& track;
  engine::GameObject& land;
};
TrackGround trackGround(engine::World& w, float fromZ, float toZ, float width, engine::Colour track,
                        engine::Colour land, float top = 0);

// A chequered finish line across the track at depth z, on a surface at height `top`, its
// trigger tagged `tag`.
engine::GameObject& finishLine(engine::World& w, std::string tag, float z, float width, float height = 3,
                               float top = 0);

// A solid-looking block of `size` standing at `position` (its bottom centre), a trigger tagged
// `tag`, with `label` on the face the runner comes to: obstacles.
engine::GameObject& labelledBlock(engine::World& w, std::string tag, engine::vec3 position, engine::vec3 size,
                                  engine::Colour colour, std::string label);

// A 3D text on the face of a cube that the runner's camera sees (-z), `size` units high, for
// the cube's whole `depth`.
engine::TextMesh& faceText(engine::World& w, engine::GameObject& cube, float depth, float size, engine::Colour colour);

// A standing figure with its feet at `feet` under `parent`; its animator is on the figure
// itself, so the rider's standing and walking motions show.
engine::GameObject& puppetFigure(engine::World& w, engine::GameObject& parent, engine::vec3 feet, engine::Colour shirt);

// An effect template: one burst of particles that removes itself once they are gone.
engine::Template burstEffect(std::string name, engine::Colour colour, int count = 24);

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
