#pragma once
// Scene pieces that the top-down idle games build alike: the walker's body, the money pickup
// and the money counter at the top of the screen.
#include <functional>
#include <string>

#include "common/scene_kit.h"

namespace idle {

// A walker's root: tagged "Player", with a dynamic body that solid walls stop but that neither
// falls nor tips over, and a box collider of `size` standing on the ground. Its looks go under
// `model`, which holds the animator the animation swap drives.
struct WalkerBody {
  engine::GameObject& root;
  engine::GameObject& model;
};
WalkerBody walkerBody(engine::World& w, std::string name, engine::vec3 at, engine::vec3 size);

// A coin to pick up: a fly-in pickup with the game's values left at their defaults, paying the
// walker it reaches through `credit`.
engine::Template moneyPickup(std::function<void(engine::GameObject& walker)> credit);

// Signs and labels of a scene whose camera never turns face it: `cameraOffset` is the camera's
// position less the point it looks at.
void faceCamera(engine::GameObject& o, engine::vec3 cameraOffset);
// A 3D text of line height `size` under `parent`, facing that camera.
engine::TextMesh& facingText(engine::GameObject& parent, std::string name, engine::vec3 localPosition, float size,
                             engine::vec3 cameraOffset);

// A pad the walker steps on: an undrawn zone of `zone` size standing on the ground at `at`,
// tagged `tag`, under a flat plate.
engine::GameObject& padZone(engine::World& w, std::string name, std::string tag, engine::vec3 at, engine::vec3 zone,
                            const engine::MaterialRef& plate);
// A board facing that camera, named "board", for texts to go on (a little before its backing).
engine::GameObject& signBoard(engine::GameObject& parent, engine::vec3 localPosition, engine::vec2 size,
                              const engine::MaterialRef& backing, engine::vec3 cameraOffset);

// The balance at the top of the screen with a coin before it; the label the money text writes.
engine::Text& moneyCounter(engine::GameObject& canvas);

}  // namespace idle
