#pragma once
// The scene kit: building blocks for scene builders. Every builder starts from where the object
// goes (the world for a scene root, a parent object for a child) and its name, then takes named
// settings in any order; under a parent, positions and rotations are local. A builder converts
// to the GameObject& (or Ref) it made; get<T>() and add<T>() reach its components.
//
//   kit::shape(w, "rail").mesh(Mesh::cube).at({x, 0.1f, z}).size({0.3f, 0.3f, 80}).material(pal.rail);
//   kit::triggerBox(gate, "post").tag("bad").at({1, 1, 0}).size({0.3f, 2, 0.3f}).material(pal.bad);
//   kit::zone(w, "finish").tag("finish").at({0, 0, z}).size({7, 4, 0.6f}).centre({0, 2, 0});
//   kit::text(canvas, "levelText").at({0, 820}).size({900, 140}).value("Level 1").fontSize(80);
//   kit::button(canvas, "beginButton").at({0, -560}).size({620, 190}).label("START").onClick(player, &P::begin);
//
// World builders: shape (drawn, no collider), box (solid cube), triggerBox, ball (sphere
// collider, size = diameter), zone (an undrawn trigger volume), ground (a slab whose top is at
// its `at`), billboard (a picture facing the camera), camera, sun, confetti, winConfetti.
// Interface builders, in canvas units (1080 x 1920 portrait) from the parent's centre, each
// pinned to the parent's edges it lies near so that it stays by them on any screen shape: text,
// panel, icon, button, dialog, joystick, and levelPanels for a level game's win and fail panels.
// Defaults: cube mesh, size 1, no material (neutral grey); white bold text of size 70; green
// buttons; gold confetti.
//
// Beside it in common/: the level flow (level_flow.h), the count display and stepwise counting
// (counting.h), the scene rotation (scene_rotation.h), contacts by tag (contacts.h) and
// effects at a point (effects.h).
#include <functional>
#include <optional>
#include <string>
#include <utility>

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

// The walk and idle motions every walking figure swaps between; one shared controller each, so
// figures of one scene compare equal when they play the same motion.
const engine::Controller& walkController();
const engine::Controller& idleController();

// --- what every builder offers ---

// A builder wraps an object the kit built (its constructor is for the kit's own functions) and
// hands itself back from every setting, so settings chain.
template <class Self>
class Handle {
 public:
  Self tag(std::string tag) const {
    object_->setTag(std::move(tag));
    return self();
  }
  // Built inactive, for what the game shows later.
  Self hidden() const {
    object_->setActive(false);
    return self();
  }
  GameObject& object() const { return *object_; }
  operator GameObject&() const { return *object_; }
  operator engine::Ref<GameObject>() const { return engine::Ref<GameObject>(object_); }
  template <class T>
  T* get() const {
    return object_->get<T>();
  }
  template <class T, class... Args>
  T& add(Args&&... args) const {
    return object_->add<T>(std::forward<Args>(args)...);
  }

 protected:
  explicit Handle(GameObject& object) : object_(&object) {}
  Self self() const { return static_cast<const Self&>(*this); }
  // Writes one field of one of the object's components. An object the kit did not build may
  // lack it: that is logged as an error, so a scene test fails on it.
  template <class C, class V>
  Self set(V C::*field, V value) const {
    if (C* c = object_->template get<C>())
      c->*field = std::move(value);
    else
      engine::Log::error("scene kit: \"" + object_->name() + "\" has no component for this setting");
    return self();
  }
  GameObject* object_;
};

// Where a new world object goes: into the world as a scene root, or under a parent object.
class Where {
 public:
  Where(World& w) : world_(&w) {}
  Where(GameObject& parent) : world_(&parent.world()), parent_(&parent) {}
  template <class S>
  Where(const Handle<S>& parent) : Where(parent.object()) {}
  GameObject& create(std::string name) const { return world_->create(std::move(name), parent_); }

 private:
  World* world_;
  GameObject* parent_ = nullptr;
};

// A world object: `at` and `rotated` are local under a parent, world values for a root.
template <class Self>
class Placed : public Handle<Self> {
 public:
  Self at(vec3 position) const {
    if (this->object_->parent())
      this->object_->atLocal(position);
    else
      this->object_->at(position);
    return this->self();
  }
  Self rotated(vec3 eulerDegrees) const {
    this->object_->transform().setLocalEulerAngles(eulerDegrees);
    return this->self();
  }

 protected:
  using Handle<Self>::Handle;
};

// --- world objects ---

// A drawn primitive; its size is its scale, so children of a shape are scaled with it.
class ShapeBuilder : public Placed<ShapeBuilder> {
 public:
  explicit ShapeBuilder(GameObject& object) : Placed(object) {}
  ShapeBuilder mesh(engine::Mesh mesh) const { return set(&engine::MeshRenderer::mesh, mesh); }
  ShapeBuilder size(vec3 size) const;
  ShapeBuilder size(float uniform) const { return size(vec3(uniform)); }
  ShapeBuilder material(const MaterialRef& m) const;
  // Its collider (of box or ball) a trigger.
  ShapeBuilder trigger() const;
  // Drawn over surfaces of lower layers where they meet at the same depth (rings, decals,
  // finish strips, pads).
  ShapeBuilder decalLayer(int layer) const { return set(&engine::MeshRenderer::decalLayer, layer); }
};
ShapeBuilder shape(Where where, std::string name);
// A cube with a box collider filling it.
ShapeBuilder box(Where where, std::string name);
// The same, its collider a trigger.
ShapeBuilder triggerBox(Where where, std::string name);
// A sphere with a sphere collider filling it; size(d) gives the diameter.
ShapeBuilder ball(Where where, std::string name);

// A flat picture facing the camera from every side, `size` units across: pickups and signs in
// the world. `sprite` names what it shows ("coin", "diamond", "key"; see platform/render/picture.h).
class BillboardBuilder : public Placed<BillboardBuilder> {
 public:
  explicit BillboardBuilder(GameObject& object) : Placed(object) {}
  BillboardBuilder sprite(std::string sprite) const { return set(&engine::SpriteRenderer::sprite, std::move(sprite)); }
  BillboardBuilder size(float size) const;
  BillboardBuilder tint(Colour tint) const { return set(&engine::SpriteRenderer::colour, tint); }
};
BillboardBuilder billboard(Where where, std::string name);

// An undrawn trigger volume of `size` around `centre` (both in the object's own axes, centre
// (0, 0, 0) by default); its object keeps scale 1, so its drawn children keep their sizes.
class ZoneBuilder : public Placed<ZoneBuilder> {
 public:
  explicit ZoneBuilder(GameObject& object) : Placed(object) {}
  ZoneBuilder size(vec3 size) const { return set(&engine::BoxCollider::size, size); }
  ZoneBuilder centre(vec3 centre) const { return set(&engine::BoxCollider::center, centre); }
};
ZoneBuilder zone(Where where, std::string name);

// A solid slab one unit thick whose top face lies at `at`; size is its extent on x and z.
class GroundBuilder : public Handle<GroundBuilder> {
 public:
  explicit GroundBuilder(GameObject& object) : Handle(object) {}
  GroundBuilder at(vec3 topCentre) const;
  GroundBuilder size(vec2 sizeXZ) const;
  GroundBuilder material(const MaterialRef& m) const;
};
GroundBuilder ground(World& w, std::string name);

// The scene camera at a position, looking at a point; with `follow` it keeps the offset from
// the target that the scene gives it.
class CameraBuilder : public Handle<CameraBuilder> {
 public:
  explicit CameraBuilder(GameObject& object) : Handle(object) {}
  CameraBuilder at(vec3 position) const;
  CameraBuilder lookAt(vec3 point) const;
  CameraBuilder follow(GameObject& target) const;

 private:
  void aim() const;
  bool aimed_ = false;
  vec3 lookAt_{0};
};
CameraBuilder camera(World& w);

// The scene's directional light, from above and behind the camera.
GameObject& sun(World& w);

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
// A shower shooting upward, hidden until shown; it starts over each time it is shown. Gold
// unless given a colour.
class ConfettiBuilder : public Placed<ConfettiBuilder> {
 public:
  explicit ConfettiBuilder(GameObject& object) : Placed(object) {}
  ConfettiBuilder colour(Colour colour) const { return set(&engine::ParticleSystem::startColour, colour); }
  ConfettiBuilder look(const ConfettiLook& look) const;
};
ConfettiBuilder confetti(Where where, std::string name);
// The win panel's effect: a gold shower on unscaled time, since the win usually stops the
// time scale.
ConfettiBuilder winConfetti(Where where, std::string name);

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

// Lays an element out as on the reference canvas, its centre at `centre` from the parent's
// centre and `extent` in size (each kept as it is when not given), and pins it to the
// parent's nearest edges, so it stays by them on any screen shape.
void layOut(GameObject& element, std::optional<vec2> centre, std::optional<vec2> extent);

// An interface element: `at` is its centre's offset from the parent's centre.
template <class Self>
class Element : public Handle<Self> {
 public:
  Self at(vec2 position) const {
    layOut(*this->object_, position, std::nullopt);
    return this->self();
  }
  Self size(vec2 size) const {
    layOut(*this->object_, std::nullopt, size);
    return this->self();
  }

 protected:
  using Handle<Self>::Handle;
};

// The screen canvas; everything else of the interface goes under it.
GameObject& canvas(World& w, std::string name = "canvas");

class TextBuilder : public Element<TextBuilder> {
 public:
  explicit TextBuilder(GameObject& object) : Element(object) {}
  TextBuilder value(std::string text) const { return set(&engine::Text::text, std::move(text)); }
  TextBuilder fontSize(float size) const { return set(&engine::Text::fontSize, size); }
  TextBuilder colour(Colour colour) const { return set(&engine::Text::colour, colour); }
  TextBuilder align(engine::TextAlign alignment) const { return set(&engine::Text::alignment, alignment); }
};
TextBuilder text(GameObject& parent, std::string name);

// A rounded panel, in the panel colour unless given one.
class PanelBuilder : public Element<PanelBuilder> {
 public:
  explicit PanelBuilder(GameObject& object) : Element(object) {}
  PanelBuilder colour(Colour colour) const { return set(&engine::Image::colour, colour); }
  PanelBuilder sprite(std::string sprite) const { return set(&engine::Image::sprite, std::move(sprite)); }
};
PanelBuilder panel(GameObject& parent, std::string name);

// A picture on the interface, kept square inside its size: task icons, goal rows, counters.
// Like a label it lets the pointer through.
class IconBuilder : public Element<IconBuilder> {
 public:
  explicit IconBuilder(GameObject& object) : Element(object) {}
  IconBuilder sprite(std::string sprite) const { return set(&engine::Image::sprite, std::move(sprite)); }
  IconBuilder tint(Colour tint) const { return set(&engine::Image::colour, tint); }
};
IconBuilder icon(GameObject& parent, std::string name);

// A rounded button with a centred label whose size follows the button's height.
class ButtonBuilder : public Element<ButtonBuilder> {
 public:
  explicit ButtonBuilder(GameObject& object) : Element(object) {}
  ButtonBuilder size(vec2 size) const;
  ButtonBuilder label(std::string text) const;
  ButtonBuilder colour(Colour colour) const;
  // The behaviour's operation that a click calls; the behaviour is held weakly.
  template <class T, class U>
  ButtonBuilder onClick(T& target, void (U::*operation)()) const {
    button().bind(target, operation);
    return self();
  }
  ButtonBuilder onClick(std::function<void()> call) const;
  engine::Button& button() const { return *object_->get<engine::Button>(); }
  GameObject& labelObject() const;
};
ButtonBuilder button(GameObject& parent, std::string name);

// The floating joystick over the lower two thirds of the screen.
engine::Joystick& joystick(GameObject& canvas);

// A panel across the middle of the screen with a title and one button, hidden until shown.
class DialogBuilder : public Handle<DialogBuilder> {
 public:
  explicit DialogBuilder(GameObject& root);
  DialogBuilder title(std::string text) const;
  DialogBuilder button(std::string label, Colour colour = colours::buttonGreen) const;
  template <class T, class U>
  DialogBuilder onClick(T& target, void (U::*operation)()) const {
    button_.onClick(target, operation);
    return self();
  }
  DialogBuilder onClick(std::function<void()> call) const;
  GameObject& titleObject() const { return title_; }
  GameObject& buttonObject() const { return button_; }

 private:
  TextBuilder title_;
  ButtonBuilder button_;
};
DialogBuilder dialog(GameObject& canvas, std::string name);

// The win and fail panels of a level game: dialogs "winButton" and "failButton" whose buttons
// call the player's `next` and `restart`, held in the player's `winButton` and `failButton`.
struct LevelPanelTexts {
  const char* won;
  const char* next;
  const char* lost;
  const char* restart;
};
template <class Player>
void levelPanels(GameObject& canvas, Player& player, const LevelPanelTexts& texts) {
  player.winButton = dialog(canvas, "winButton").title(texts.won).button(texts.next).onClick(player, &Player::next);
  player.failButton = dialog(canvas, "failButton")
                          .title(texts.lost)
                          .button(texts.restart, colours::buttonRed)
                          .onClick(player, &Player::restart);
}
}  // namespace kit
