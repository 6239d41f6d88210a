#include "common/scene_kit.h"

namespace kit {

using namespace engine;

namespace {
// A new object at a position: local to the parent when there is one.
GameObject& placed(World& w, std::string name, vec3 position, GameObject* parent) {
  GameObject& o = w.create(std::move(name), parent);
  if (parent)
    o.atLocal(position);
  else
    o.at(position);
  return o;
}
}  // namespace

MaterialRef material(std::string name, Colour colour) { return makeMaterial(std::move(name), colour); }

MaterialRef chequered(std::string name, vec2 squares) {
  MaterialRef m = makeMaterial(std::move(name), colours::white, "chequered");
  m->tiling = squares * 0.5f;  // the pattern repeats every two squares
  return m;
}

GameObject& shape(World& w, std::string name, Mesh mesh, vec3 position, vec3 size, const MaterialRef& m,
                  GameObject* parent) {
  GameObject& o = placed(w, std::move(name), position, parent);
  o.scaled(size);
  o.add<MeshRenderer>(mesh, m);
  return o;
}

GameObject& box(World& w, std::string name, vec3 position, vec3 size, const MaterialRef& m, GameObject* parent) {
  GameObject& o = shape(w, std::move(name), Mesh::cube, position, size, m, parent);
  o.add<BoxCollider>();
  return o;
}

GameObject& triggerBox(World& w, std::string name, std::string tag, vec3 position, vec3 size, const MaterialRef& m,
                       GameObject* parent) {
  GameObject& o = box(w, std::move(name), position, size, m, parent);
  o.setTag(std::move(tag));
  o.get<BoxCollider>()->isTrigger = true;
  return o;
}

GameObject& ball(World& w, std::string name, vec3 position, float diameter, const MaterialRef& m, GameObject* parent) {
  GameObject& o = shape(w, std::move(name), Mesh::sphere, position, vec3(diameter), m, parent);
  o.add<SphereCollider>(0.5f);
  return o;
}

GameObject& ground(World& w, std::string name, vec3 centre, vec2 sizeXZ, const MaterialRef& m) {
  return box(w, std::move(name), centre - vec3(0, 0.5f, 0), vec3(sizeXZ.x, 1, sizeXZ.y), m);
}

GameObject& billboard(World& w, std::string name, std::string sprite, vec3 position, float size, GameObject* parent,
                      Colour tint) {
  GameObject& o = placed(w, std::move(name), position, parent);
  o.scaled(size);
  o.add<SpriteRenderer>(std::move(sprite), tint).billboard = true;
  return o;
}

GameObject& sun(World& w) {
  GameObject& o = w.create("sun").rotated({50, 30, 0});
  o.add<Light>();
  return o;
}

GameObject& camera(World& w, vec3 position, vec3 lookAt, GameObject* target) {
  GameObject& o = w.create("camera").at(position);
  o.transform().lookAt(lookAt);
  o.add<Camera>();
  if (target) o.add<FollowCamera>(*target);
  return o;
}

GameObject& confetti(World& w, std::string name, vec3 position, Colour colour, GameObject* parent,
                     const ConfettiLook& look) {
  GameObject& o = placed(w, std::move(name), position, parent);
  o.rotated({-90, 0, 0});  // the cone points up
  auto& p = o.add<ParticleSystem>();
  p.emissionRate = look.rate;
  p.startSpeed = look.speed;
  p.startLifetime = look.lifetime;
  p.startSize = look.size;
  p.coneAngle = look.coneAngle;
  p.gravityModifier = look.gravity;
  p.startColour = colour;
  p.useUnscaledTime = look.unscaledTime;
  if (look.showerFor > 0) {
    p.looping = false;
    p.duration = look.showerFor;
  }
  o.setActive(false);
  return o;
}

ParticleSystem& burst(GameObject& root, Colour colour, int count, const BurstLook& look) {
  auto& p = root.add<ParticleSystem>();
  p.looping = false;
  // The pieces all leave at once; a short cycle leaves the object's end to the last one's death.
  p.duration = 0.2f;
  p.emissionRate = 0;
  p.bursts = {{0, count}};
  p.startSpeed = look.speed;
  p.startLifetime = look.lifetime;
  p.startSize = look.size;
  p.gravityModifier = look.gravity;
  p.startColour = colour;
  p.shape = ParticleSystem::Shape::sphere;
  p.destroyWhenFinished = true;
  return p;
}

GameObject& canvas(World& w, std::string name) {
  GameObject& o = w.create(std::move(name));
  o.add<Canvas>();
  o.add<RectTransform>().stretch();
  return o;
}

GameObject& text(GameObject& parent, std::string name, vec2 position, vec2 size, std::string value, float fontSize,
                 Colour colour) {
  GameObject& o = createPinnedElement(parent, std::move(name), position, size);
  auto& t = o.add<Text>();
  t.text = std::move(value);
  t.fontSize = fontSize;
  t.colour = colour;
  t.bold = true;
  return o;
}

GameObject& panel(GameObject& parent, std::string name, vec2 position, vec2 size, Colour colour) {
  GameObject& o = createPinnedElement(parent, std::move(name), position, size);
  auto& image = o.add<Image>();
  image.colour = colour;
  image.sprite = "rounded";
  return o;
}

GameObject& icon(GameObject& parent, std::string name, std::string sprite, vec2 position, vec2 size, Colour tint) {
  GameObject& o = createPinnedElement(parent, std::move(name), position, size);
  auto& image = o.add<Image>();
  image.sprite = std::move(sprite);
  image.colour = tint;
  image.raycastTarget = false;
  return o;
}

GameObject& button(GameObject& parent, std::string name, vec2 position, vec2 size, std::string label, Colour colour) {
  GameObject& o = panel(parent, std::move(name), position, size, colour);
  o.add<Button>();
  text(o, "label", vec2(0), size, std::move(label), size.y * 0.45f, colours::white);
  return o;
}

Joystick& joystick(GameObject& canvasObject) {
  GameObject& o = createElement(canvasObject, "joystick", vec2(0), vec2(0));
  auto& area = *o.get<RectTransform>();
  area.anchorMin = vec2(0);
  area.anchorMax = vec2(1, 2.0f / 3);
  return o.add<Joystick>();
}

Dialog dialog(GameObject& canvasObject, std::string name, std::string title, std::string buttonLabel,
              Colour buttonColour) {
  GameObject& root = panel(canvasObject, std::move(name), vec2(0), vec2(900, 800));
  GameObject& heading = text(root, "title", vec2(0, 170), vec2(860, 300), std::move(title), 110);
  GameObject& b = button(root, "button", vec2(0, -220), vec2(560, 180), std::move(buttonLabel), buttonColour);
  root.setActive(false);
  return {&root, &heading, b.get<Button>()};
}

}  // namespace kit
