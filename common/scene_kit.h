#pragma once
// Building blocks for scene builders: coloured primitives with colliders, a camera and light,
// and the usual screen interface (texts, panels, buttons, the joystick). Positions of
// interface elements are canvas units (1080 x 1920 portrait) from the parent's centre; each
// element pins itself to the edges it lies near, so it stays by them on any screen shape.
#include <string>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/particle_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/follow_camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/ui.h"

namespace kit {

using engine::Colour;
using engine::GameObject;
using engine::MaterialRef;
using engine::vec2;
using engine::vec3;
using engine::World;

// A palette that reads well on a phone screen.
namespace colours {
inline constexpr Colour track{0.93f, 0.86f, 0.74f, 1};
inline constexpr Colour grass{0.45f, 0.78f, 0.36f, 1};
inline constexpr Colour water{0.22f, 0.55f, 0.85f, 1};
inline constexpr Colour good{0.25f, 0.8f, 0.35f, 1};
inline constexpr Colour bad{0.9f, 0.25f, 0.2f, 1};
inline constexpr Colour coin{1.0f, 0.8f, 0.15f, 1};
inline constexpr Colour finish{0.95f, 0.95f, 0.95f, 1};
inline constexpr Colour player{0.2f, 0.45f, 0.95f, 1};
inline constexpr Colour orange{1.0f, 0.55f, 0.1f, 1};
inline constexpr Colour blue{0.15f, 0.45f, 1.0f, 1};
inline constexpr Colour wall{0.55f, 0.55f, 0.6f, 1};
inline constexpr Colour white{1, 1, 1, 1};
inline constexpr Colour dark{0.12f, 0.12f, 0.15f, 1};
inline constexpr Colour panel{0.1f, 0.1f, 0.18f, 0.85f};
inline constexpr Colour buttonGreen{0.2f, 0.75f, 0.3f, 1};
inline constexpr Colour buttonRed{0.85f, 0.25f, 0.2f, 1};
}  // namespace colours

MaterialRef material(std::string name, Colour colour);
// White and dark squares, `squares` of them across a face's x and along its other axis (z on
// top of a cube); a finish line.
MaterialRef chequered(std::string name, vec2 squares);

// --- world objects ---

// A drawn primitive with no collider; `size` is its scale.
GameObject& shape(World& w, std::string name, engine::Mesh mesh, vec3 position, vec3 size, const MaterialRef& m,
                  GameObject* parent = nullptr);
// A cube with a box collider filling it (solid, or a trigger).
GameObject& box(World& w, std::string name, vec3 position, vec3 size, const MaterialRef& m,
                GameObject* parent = nullptr);
GameObject& triggerBox(World& w, std::string name, std::string tag, vec3 position, vec3 size, const MaterialRef& m,
                       GameObject* parent = nullptr);
// A sphere of the given diameter with a sphere collider.
GameObject& ball(World& w, std::string name, vec3 position, float diameter, const MaterialRef& m,
                 GameObject* parent = nullptr);
// A flat solid slab whose top face is at y = 0.
GameObject& ground(World& w, std::string name, vec3 centre, vec2 sizeXZ, const MaterialRef& m);
// A flat picture facing the camera from every side, `size` units across: pickups and signs in
// the world. `sprite` names what it shows ("coin", "diamond", "key"; see platform/render/picture.h).
GameObject& billboard(World& w, std::string name, std::string sprite, vec3 position, float size,
                      GameObject* parent = nullptr, Colour tint = colours::white);
// The scene's directional light, from above and behind the camera.
GameObject& sun(World& w);
// A camera at a position looking at a point; follows `target` at the resulting offset when given.
GameObject& camera(World& w, vec3 position, vec3 lookAt, GameObject* target = nullptr);

// --- effects ---

// How a confetti shower looks. The defaults are a light shower on unscaled time, since a win
// usually stops the time scale and its shower must keep playing.
struct ConfettiLook {
  float rate = 60;  // pieces per second
  float speed = 6;
  float lifetime = 1.6f;  // seconds
  float size = 0.14f;
  float coneAngle = 35;  // degrees around straight up
  float gravity = 0.5f;  // times the world's
  bool unscaledTime = true;
  float showerFor = 0;  // seconds of emission each time it is shown; 0 rains while shown
};
// A shower shooting upward, hidden until shown; it starts over each time it is shown.
GameObject& confetti(World& w, std::string name, vec3 position, Colour colour, GameObject* parent = nullptr,
                     const ConfettiLook& look = {});

// How the pieces of a one-shot burst move.
struct BurstLook {
  float speed = 4;
  float lifetime = 0.6f;  // seconds
  float size = 0.18f;
  float gravity = 0.6f;  // times the world's
};
// Gives `root` one burst of `count` pieces all round it, and removes `root` once they are gone.
// For effect templates; set the returned system's shape for a fountain instead.
engine::ParticleSystem& burst(GameObject& root, Colour colour, int count, const BurstLook& look = {});

// --- screen interface ---

// The screen canvas; everything else of the interface goes under it.
GameObject& canvas(World& w, std::string name = "canvas");
GameObject& text(GameObject& parent, std::string name, vec2 position, vec2 size, std::string value, float fontSize = 70,
                 Colour colour = colours::white);
GameObject& panel(GameObject& parent, std::string name, vec2 position, vec2 size, Colour colour = colours::panel);
// A picture on the interface, kept square inside `size`: task icons, goal rows, counters. Like
// a label it lets the pointer through.
GameObject& icon(GameObject& parent, std::string name, std::string sprite, vec2 position, vec2 size,
                 Colour tint = colours::white);
// A button with a label; bind its Button (get<engine::Button>()) to the behaviour's operation.
GameObject& button(GameObject& parent, std::string name, vec2 position, vec2 size, std::string label,
                   Colour colour = colours::buttonGreen);
// The floating joystick over the lower two thirds of the screen.
engine::Joystick& joystick(GameObject& canvas);
// A panel covering the screen with a title and one button, hidden until shown.
struct Dialog {
  GameObject* root;
  GameObject* title;
  engine::Button* button;
};
Dialog dialog(GameObject& canvas, std::string name, std::string title, std::string buttonLabel, Colour buttonColour);

}  // namespace kit
