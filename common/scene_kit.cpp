/*
 * Builds scene objects and interface elements with their components and defaults, and wraps them
 * in builders whose settings write straight to the object. Each factory adds the components its
 * builder's settings later look up, so a builder made around some other object may not find them.
 * World shapes share a few private helpers that differ in mesh and collider. Interface settings
 * pass through layOut, which works out an element's rect on the reference canvas and pins it
 * again. Buttons and dialogs are assembled from the simpler elements and reach their parts by
 * child position or name.
 */
#include "common/scene_kit.h"

namespace kit {

using namespace engine;

namespace {

constexpr float kLabelHeight = 0.45f;  // of a button's height

// The common start of shape, box, triggerBox and ball. The renderer added here is the one
// ShapeBuilder::material uses without a test.
ShapeBuilder drawn(Where where, std::string name, Mesh mesh) {
  GameObject& o = where.create(std::move(name));
  o.add<MeshRenderer>(mesh);
  return ShapeBuilder(o);
}

ShapeBuilder boxed(Where where, std::string name, bool trigger) {
  ShapeBuilder b = drawn(where, std::move(name), Mesh::cube);
  b.add<BoxCollider>().isTrigger = trigger;
  return b;
}

ShapeBuilder rounded(Where where, std::string name) {
  ShapeBuilder b = drawn(where, std::move(name), Mesh::sphere);
  // Radius 0.5 is a diameter of 1 at scale 1, so the object's scale reads directly as the
  // diameter.
  b.add<SphereCollider>(0.5f);
  return b;
}

}  // namespace

MaterialRef material(std::string name, Colour colour) { return makeMaterial(std::move(name), colour); }

// The tiling counts pattern repeats, not squares: 8 by 2 squares give a tiling of 4 by 1.
MaterialRef chequered(std::string name, vec2 squares) {
  MaterialRef m = makeMaterial(std::move(name), colours::white, "chequered");
  m->tiling = squares * 0.5f;  // the pattern repeats every two squares
  return m;
}

// --- world objects ---

ShapeBuilder ShapeBuilder::size(vec3 size) const {
  object_->scaled(size);
  return *this;
}

ShapeBuilder ShapeBuilder::material(const MaterialRef& m) const {
  object_->get<MeshRenderer>()->setMaterial(m);
  return *this;
}

ShapeBuilder ShapeBuilder::trigger() const {
  // An object made by shape has no collider and is left as it is.
  if (auto* c = object_->get<Collider>()) c->isTrigger = true;
  return *this;
}

ShapeBuilder shape(Where where, std::string name) { return drawn(where, std::move(name), Mesh::cube); }
ShapeBuilder box(Where where, std::string name) { return boxed(where, std::move(name), false); }
ShapeBuilder triggerBox(Where where, std::string name) { return boxed(where, std::move(name), true); }
ShapeBuilder ball(Where where, std::string name) { return rounded(where, std::move(name)); }

BillboardBuilder BillboardBuilder::size(float size) const {
  object_->scaled(size);
  return *this;
}

BillboardBuilder billboard(Where where, std::string name) {
  GameObject& o = where.create(std::move(name));
  o.add<SpriteRenderer>("", colours::white).billboard = true;
  return BillboardBuilder(o);
}

ZoneBuilder zone(Where where, std::string name) {
  GameObject& o = where.create(std::move(name));
  o.add<BoxCollider>().isTrigger = true;
  return ZoneBuilder(o);
}

GroundBuilder GroundBuilder::at(vec3 topCentre) const {
  // The slab is one unit thick around its object's position, so a top at height 2 puts the object
  // at 1.5.
  object_->at(topCentre - vec3(0, 0.5f, 0));
  return *this;
}

GroundBuilder GroundBuilder::size(vec2 sizeXZ) const {
  // The y scale must stay 1, since the half unit taken off in at() assumes that thickness.
  object_->scaled(vec3(sizeXZ.x, 1, sizeXZ.y));
  return *this;
}

GroundBuilder GroundBuilder::material(const MaterialRef& m) const {
  object_->get<MeshRenderer>()->setMaterial(m);
  return *this;
}

GroundBuilder ground(World& w, std::string name) {
  GameObject& o = w.create(std::move(name));
  o.add<MeshRenderer>(Mesh::cube);
  o.add<BoxCollider>();
  // Starts with the top face, not the slab's middle, at height 0 for callers that never set a
  // position.
  return GroundBuilder(o).at(vec3(0));
}

CameraBuilder CameraBuilder::at(vec3 position) const {
  object_->at(position);
  // Moving the camera changes the direction to the point, so it is aimed again; at and lookAt can
  // thus come in either order. Before any lookAt this does nothing.
  aim();
  return *this;
}

CameraBuilder CameraBuilder::lookAt(vec3 point) const {
  // Settings are const, so the point is stored in a copy. Only the returned builder remembers it:
  // a later at() on the old one moves the camera without aiming it again.
  CameraBuilder aimed = *this;
  aimed.aimed_ = true;
  aimed.lookAt_ = point;
  aimed.aim();
  return aimed;
}

CameraBuilder CameraBuilder::follow(GameObject& target) const {
  object_->add<FollowCamera>(target);
  return *this;
}

void CameraBuilder::aim() const {
  if (aimed_) object_->transform().lookAt(lookAt_);
}

CameraBuilder camera(World& w) {
  GameObject& o = w.create("camera");
  o.add<Camera>();
  return CameraBuilder(o);
}

GameObject& sun(World& w) {
  GameObject& o = w.create("sun").rotated({50, 30, 0});
  o.add<Light>();
  return o;
}

// --- effects ---

ConfettiBuilder ConfettiBuilder::look(const ConfettiLook& look) const {
  auto& p = *object_->get<ParticleSystem>();
  p.emissionRate = look.rate;
  p.startSpeed = look.speed;
  p.startLifetime = look.lifetime;
  p.startSize = look.size;
  p.coneAngle = look.coneAngle;
  p.gravityModifier = look.gravity;
  p.useUnscaledTime = look.unscaledTime;
  // With showerFor at 0 or below the system loops and its duration is left alone; with 2 it emits
  // for one cycle of two seconds.
  p.looping = look.showerFor <= 0;
  if (look.showerFor > 0) p.duration = look.showerFor;
  return *this;
}

ConfettiBuilder confetti(Where where, std::string name) {
  GameObject& o = where.create(std::move(name));
  o.rotated({-90, 0, 0});  // in world axes: the cone points up whatever carries it
  o.add<ParticleSystem>();
  // look({}) writes the ConfettiLook defaults over the component's own, so a later look() replaces
  // them as a whole rather than adding to them.
  return ConfettiBuilder(o).colour(colours::coin).look({}).hidden();
}

namespace {
// Fields not named here keep the struct's defaults: speed 6, unscaled time and no time limit.
constexpr ConfettiLook kWinShower{.rate = 80, .lifetime = 2.5f, .size = 0.15f, .coneAngle = 40, .gravity = 0.6f};
}

ConfettiBuilder winConfetti(Where where, std::string name) { return confetti(where, std::move(name)).look(kWinShower); }

ParticleSystem& burst(GameObject& root, Colour colour, int count, const BurstLook& look) {
  auto& p = root.add<ParticleSystem>();
  p.looping = false;
  // The pieces all leave at once; a short cycle leaves the object's end to the last one's death.
  p.duration = 0.2f;
  // No steady emission: the pieces come from the single burst at time 0.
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

// --- screen interface ---

namespace {

// An object's rect in its own units as laid out on the reference canvas.
vec2 referenceExtent(const GameObject& o) {
  // Only a canvas with no canvas above it has the reference size; a nested one falls through and
  // is measured by its rect like any other element.
  if (const auto* c = o.get<Canvas>(); c && !(o.parent() && canvasOf(*o.parent()))) return c->referenceSize();
  // Climbs to the outermost canvas, or to an object without a parent, then works the extents out
  // on the way back down.
  vec2 outer = o.parent() ? referenceExtent(*o.parent()) : Canvas::kReferenceSize;
  const auto* r = o.get<RectTransform>();
  // Anchors give a share of the parent and size adds to it: anchors 0 to 1 in a width of 1080 with
  // size -80 make 1000.
  return r ? (r->anchorMax - r->anchorMin) * outer + r->size : outer;
}

}  // namespace

// Reads the current rect whatever its pins, replaces the centre or extent that was given, and
// writes the result back from a middle anchor. Because the part not given is recovered first, at
// and size can be called in either order. The element needs a RectTransform.
void layOut(GameObject& element, std::optional<vec2> centre, std::optional<vec2> extent) {
  auto& r = *element.get<RectTransform>();
  vec2 span = element.parent() ? referenceExtent(*element.parent()) : Canvas::kReferenceSize;
  // The rect as it stands, undone from its pins: its extent, and its centre from the parent's.
  vec2 nowExtent = (r.anchorMax - r.anchorMin) * span + r.size;
  // Where the pivot lies, measured from the parent's corner at anchor 0.
  vec2 pivotAt = span * (r.anchorMin + (r.anchorMax - r.anchorMin) * r.pivot) + r.anchoredPosition();
  // Steps from the pivot to the rect's middle, then takes the parent's centre as origin. With span
  // 1000, anchors and pivot 0, position 100 and extent 200, the pivot is at 100 and the centre at
  // 100 + 100 - 500 = -300.
  vec2 nowCentre = pivotAt + (vec2(0.5f) - r.pivot) * nowExtent - span * 0.5f;
  vec2 e = extent.value_or(nowExtent);
  vec2 c = centre.value_or(nowCentre);
  // The anchored position places the pivot, not the centre, so the offset between them is added
  // back: centre -300, extent 200 and pivot 0 give -400, which is the same rect as before.
  r.setAnchor(vec2(0.5f)).setSize(e).setAnchoredPosition(c + (r.pivot - vec2(0.5f)) * e);
  // Pinning comes last, since setting the middle anchor would overwrite the pins.
  r.pinToNearestEdges();
}
GameObject& canvas(World& w, std::string name) {
  GameObject& o = w.create(std::move(name));
  o.add<Canvas>();
  o.add<RectTransform>().stretch();
  return o;
}

TextBuilder text(GameObject& parent, std::string name) {
  // The 100 by 100 rect at the parent's centre stands until the caller sets a place or size.
  GameObject& o = createPinnedElement(parent, std::move(name), vec2(0), vec2(100));
  auto& t = o.add<Text>();
  t.fontSize = 70;
  t.colour = colours::white;
  t.bold = true;
  return TextBuilder(o);
}

PanelBuilder panel(GameObject& parent, std::string name) {
  GameObject& o = createPinnedElement(parent, std::move(name), vec2(0), vec2(100));
  auto& image = o.add<Image>();
  image.colour = colours::panel;
  image.sprite = "rounded";
  return PanelBuilder(o);
}

IconBuilder icon(GameObject& parent, std::string name) {
  GameObject& o = createPinnedElement(parent, std::move(name), vec2(0), vec2(100));
  auto& image = o.add<Image>();
  image.colour = colours::white;
  image.raycastTarget = false;
  return IconBuilder(o);
}

// Resizes the label with the button and derives its font from the height: 190 gives 85.5. A font
// size set on the label earlier is overwritten.
ButtonBuilder ButtonBuilder::size(vec2 size) const {
  layOut(*object_, std::nullopt, size);
  TextBuilder(labelObject()).size(size).fontSize(size.y * kLabelHeight);
  return *this;
}

ButtonBuilder ButtonBuilder::label(std::string text) const {
  TextBuilder(labelObject()).value(std::move(text));
  return *this;
}

ButtonBuilder ButtonBuilder::colour(Colour colour) const {
  PanelBuilder(*object_).colour(colour);
  return *this;
}

ButtonBuilder ButtonBuilder::onClick(std::function<void()> call) const {
  button().onClick.push_back(std::move(call));
  return *this;
}

// The label is found as the first child, which holds because button() adds it before the caller
// can add others. Keep other children behind it.
GameObject& ButtonBuilder::labelObject() const { return object_->transform().child(0).gameObject(); }

ButtonBuilder button(GameObject& parent, std::string name) {
  GameObject& o = panel(parent, std::move(name)).colour(colours::buttonGreen);
  o.add<Button>();
  text(o, "label");
  // The size is set only once the label exists, because ButtonBuilder::size resizes the label too.
  return ButtonBuilder(o).size(vec2(100));
}

Joystick& joystick(GameObject& canvasObject) {
  GameObject& o = createElement(canvasObject, "joystick", vec2(0), vec2(0));
  auto& area = *o.get<RectTransform>();
  // The anchors alone set the area, full width and the lower two thirds of the height, so it
  // follows the canvas at any shape.
  area.anchorMin = vec2(0);
  area.anchorMax = vec2(1, 2.0f / 3);
  return o.add<Joystick>();
}

// Finds its parts by name, so the root must already have children called "title" and "button";
// dialog() creates both before it wraps the root.
DialogBuilder::DialogBuilder(GameObject& root)
    : Handle(root),
      title_(root.transform().find("title")->gameObject()),
      button_(root.transform().find("button")->gameObject()) {}

DialogBuilder DialogBuilder::title(std::string text) const {
  title_.value(std::move(text));
  return *this;
}

DialogBuilder DialogBuilder::button(std::string label, Colour colour) const {
  button_.label(std::move(label)).colour(colour);
  return *this;
}

DialogBuilder DialogBuilder::onClick(std::function<void()> call) const {
  button_.onClick(std::move(call));
  return *this;
}

DialogBuilder dialog(GameObject& canvasObject, std::string name) {
  GameObject& root = panel(canvasObject, std::move(name)).size({900, 800});
  text(root, "title").at({0, 170}).size({860, 300}).fontSize(110);
  kit::button(root, "button").at({0, -220}).size({560, 180});
  // Hides the root alone; the title and button stay active themselves and appear with it.
  root.setActive(false);
  return DialogBuilder(root);
}

const engine::Controller& walkController() {
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid and is the same for each caller.
  static const engine::Controller c = engine::makeController("walk", engine::Motion::walk);
  return c;
}

const engine::Controller& idleController() {
  static const engine::Controller c = engine::makeController("idle", engine::Motion::idle);
  return c;
}

}  // namespace kit
