// The sword scenes: a raised field of plants ("good", knocked over its edge by the blade), fruits
// ("wc", cut by the blade) and bombs ("bad"), a pit below it that takes what falls, and the
// player with its blade. Low rails at the field's edge hold the player but let objects pass.
// On the screen: the start overlay, the win panel with its next button and the fail panel.
#include <string>
#include <vector>

#include "common/scene_kit.h"
#include "idle/common/walker_scene.h"
#include "platform/physics/physics.h"
#include "puzzles/sword/sword.h"

using namespace engine;

namespace {

// The field: x within +-kHalfWidth, z within +-kHalfLength, its top at y 0.
constexpr float kHalfWidth = 6;
constexpr float kHalfLength = 9;
constexpr float kPitDepth = 6;
constexpr vec3 kPlayerStart{0, 0, -kHalfLength + 1.5f};
constexpr vec3 kPlayerCollider{0.8f, 1.6f, 0.8f};
constexpr float kPlayerMass = 50;  // plants fly off the blade, the player barely feels them
constexpr vec3 kBladeAt{0.9f, 0.5f, 0.9f};
constexpr vec3 kBladeSize{2.4f, 0.2f, 0.35f};
constexpr vec3 kCameraOffset{0, 14, -8};
constexpr vec3 kCameraAim{0, 0, 5};

constexpr float kPlantSpacing = 0.9f;
constexpr vec3 kPlantSize{0.4f, 0.7f, 0.4f};
constexpr float kFruitSize = 0.5f;
constexpr float kBombSize = 0.7f;

// A rectangle of one kind of object.
enum class Kind { plant, fruit, bomb };
struct Patch {
  vec2 centre;  // x, z
  int across;
  int along;
  Kind kind;
};

struct Layout {
  const char* name;
  std::vector<Patch> patches;
};

struct Palette {
  MaterialRef field = kit::material("field", {0.55f, 0.8f, 0.45f, 1});
  MaterialRef side = kit::material("field side", {0.5f, 0.36f, 0.22f, 1});
  MaterialRef pit = kit::material("pit", {0.35f, 0.45f, 0.6f, 1});
  MaterialRef rail = kit::material("rail", {0.95f, 0.95f, 0.9f, 1});
  MaterialRef stem = kit::material("stem", {0.2f, 0.6f, 0.2f, 1});
  MaterialRef leaves = kit::material("leaves", {0.35f, 0.85f, 0.3f, 1});
  MaterialRef fruit = kit::material("fruit", {0.95f, 0.25f, 0.25f, 1});
  MaterialRef bomb = kit::material("bomb", kit::colours::dark);
  MaterialRef skin = kit::material("skin", {0.96f, 0.8f, 0.65f, 1});
  MaterialRef shirt = kit::material("shirt", kit::colours::blue);
  MaterialRef steel = kit::material("blade", {0.85f, 0.88f, 0.95f, 1});
};

// Plants and fruits meet the field and each other; a cut fruit is on the layer "orange", which
// meets nothing but the pit below, so it drops through the field. The rails meet only the player.
struct Layers {
  int player = engine::Layers::index("player");
  int edge = engine::Layers::index("edge");
  int orange = engine::Layers::index("orange");
  Layers() {
    const int defaults = engine::Layers::index("Default");
    Physics::ignoreLayerCollision(edge, defaults);
    Physics::ignoreLayerCollision(edge, orange);
    Physics::ignoreLayerCollision(orange, defaults);
    Physics::ignoreLayerCollision(orange, player);
    Physics::ignoreLayerCollision(orange, orange);
  }
};

void buildField(World& w, const Palette& p, const Layers& layers) {
  kit::ground(w, "field").at({0, 0, 0}).size({2 * kHalfWidth, 2 * kHalfLength}).material(p.field);
  kit::shape(w, "field side")
      .at({0, -1.5f, 0})
      .size({2 * kHalfWidth - 0.02f, 2, 2 * kHalfLength - 0.02f})
      .material(p.side);
  kit::shape(w, "pit floor").at({0, -kPitDepth - 0.5f, 0}).size({60, 1, 60}).material(p.pit);
  GameObject& pit = kit::zone(w, "pit").at({0, -kPitDepth, 0}).size({80, 2, 80});
  pit.add<swordPit>();
  // The rails hold the player on the field: knocked plants go over them.
  struct Rail {
    vec3 at;
    vec3 size;
  };
  const Rail rails[] = {{{-kHalfWidth - 0.2f, 0.6f, 0}, {0.4f, 1.2f, 2 * kHalfLength + 0.8f}},
                        {{kHalfWidth + 0.2f, 0.6f, 0}, {0.4f, 1.2f, 2 * kHalfLength + 0.8f}},
                        {{0, 0.6f, kHalfLength + 0.2f}, {2 * kHalfWidth + 0.8f, 1.2f, 0.4f}},
                        {{0, 0.6f, -kHalfLength - 0.2f}, {2 * kHalfWidth + 0.8f, 1.2f, 0.4f}}};
  for (const Rail& r : rails) {
    GameObject& rail = w.create("rail").at(r.at);
    rail.add<BoxCollider>(r.size);
    rail.setLayer(layers.edge);
    kit::shape(rail, "line").at({0, -0.55f, 0}).size({r.size.x, 0.05f, r.size.z}).material(p.rail);
  }
}

GameObject& dynamicBody(GameObject& o, float mass) {
  auto& body = o.add<Rigidbody>();
  body.mass = mass;
  return o;
}

void buildObjects(World& w, const Layout& l, const Palette& p) {
  GameObject& objects = w.create("objects");
  int n = 0;
  for (const Patch& patch : l.patches)
    for (int i = 0; i < patch.across; ++i)
      for (int j = 0; j < patch.along; ++j) {
        vec2 at = patch.centre + vec2(static_cast<float>(i) - 0.5f * static_cast<float>(patch.across - 1),
                                      static_cast<float>(j) - 0.5f * static_cast<float>(patch.along - 1)) *
                                     kPlantSpacing;
        ++n;
        if (patch.kind == Kind::plant) {
          GameObject& plant = w.create("plant " + str(n), &objects).at({at.x, kPlantSize.y / 2, at.y}).setTag("good");
          plant.add<BoxCollider>(kPlantSize);
          dynamicBody(plant, 0.4f);
          kit::shape(plant, "stem").mesh(Mesh::cylinder).size({0.12f, kPlantSize.y / 2, 0.12f}).material(p.stem);
          kit::shape(plant, "leaves").mesh(Mesh::sphere).at({0, 0.25f, 0}).size(0.45f).material(p.leaves);
        } else if (patch.kind == Kind::fruit) {
          GameObject& fruit = w.create("fruit " + str(n), &objects).at({at.x, kFruitSize / 2, at.y}).setTag("wc");
          fruit.add<SphereCollider>(kFruitSize / 2);
          dynamicBody(fruit, 0.3f);
          kit::shape(fruit, "flesh").mesh(Mesh::sphere).size(kFruitSize).material(p.fruit);
          kit::shape(fruit, "leaf").at({0, kFruitSize / 2, 0}).size({0.08f, 0.15f, 0.08f}).material(p.stem);
        } else {
          GameObject& bomb = w.create("bomb " + str(n), &objects).at({at.x, kBombSize / 2, at.y}).setTag("bad");
          bomb.add<SphereCollider>(kBombSize / 2);
          kit::shape(bomb, "shell").mesh(Mesh::sphere).size(kBombSize).material(p.bomb);
          kit::billboard(bomb, "sign").sprite("bomb").at({0, 0.9f, 0}).size(0.6f);
        }
      }
}

swordPlayer& buildPlayer(World& w, const Palette& p, const Layers& layers) {
  idle::WalkerBody walker = idle::walkerBody(w, "player", kPlayerStart, kPlayerCollider);
  GameObject& root = walker.root;
  root.setLayer(layers.player);
  root.get<Rigidbody>()->mass = kPlayerMass;
  kit::shape(walker.model, "body").mesh(Mesh::capsule).at({0, 0.7f, 0}).size({0.7f, 0.5f, 0.5f}).material(p.shirt);
  kit::shape(walker.model, "head").mesh(Mesh::sphere).at({0, 1.35f, 0}).size(0.45f).material(p.skin);
  kit::shape(walker.model, "arm").at({0.45f, 0.75f, 0.45f}).size({0.15f, 0.15f, 0.8f}).material(p.skin);

  // The blade: its trigger hears what it touches, its solid core knocks plants away.
  GameObject& blade = kit::zone(root, "blade").at(kBladeAt).size(kBladeSize + vec3(0.1f));
  GameObject& core = w.create("blade core", &blade);
  core.add<BoxCollider>(kBladeSize);
  kit::shape(core, "steel").size(kBladeSize).material(p.steel);
  auto& player = root.add<swordPlayer>();
  blade.add<swordSword>().parent = root;
  return player;
}

void buildInterface(World& w, swordPlayer& player) {
  GameObject& canvas = kit::canvas(w);
  player.joystick = &kit::joystick(canvas);
  // The start overlay: a clear frame that lets the pointer through, holding the goal and the
  // start button.
  GameObject& start = kit::icon(canvas, "startObj").tint({0, 0, 0, 0}).at({0, -60}).size({1000, 1700});
  GameObject& goal = kit::panel(start, "goal").at({0, 680}).size({960, 300});
  kit::text(goal, "title").at({0, 70}).size({900, 110}).value("Knock the plants off, cut the fruit!").fontSize(58);
  kit::text(goal, "warning")
      .at({0, -60})
      .size({900, 90})
      .value("Don't touch the bombs")
      .fontSize(48)
      .colour({1, 0.6f, 0.5f, 1});
  kit::button(start, "beginButton").at({0, -620}).size({560, 150}).label("START").onClick(player, &swordPlayer::begin);
  player.startObj = start;
  player.winButton =
      kit::dialog(canvas, "winButton").title("Level complete!").button("Next").onClick(player, &swordPlayer::goNext);
  player.failButton = kit::dialog(canvas, "failButton")
                          .title("You hit a bomb!")
                          .button("Retry", kit::colours::buttonRed)
                          .onClick(player, &swordPlayer::restart);
  player.winPar = kit::winConfetti(player.gameObject(), "winPar").at({0, 2, 0});
}

void buildLevel(World& w, const Layout& l) {
  Palette p;
  Layers layers;
  kit::sun(w);
  buildField(w, p, layers);
  buildObjects(w, l, p);
  swordPlayer& player = buildPlayer(w, p, layers);
  kit::camera(w).at(kPlayerStart + kCameraOffset).lookAt(kPlayerStart + kCameraAim).follow(player.gameObject());
  buildInterface(w, player);
}

// clang-format off
const Layout kLayouts[] = {
    {"sword", {{{0, 1}, 5, 5, Kind::plant}}},
    {"sword2", {{{-2.5f, 0}, 4, 6, Kind::plant}, {{2.5f, 0}, 3, 5, Kind::fruit}}},
    {"sword4", {{{0, -2}, 7, 3, Kind::plant}, {{0, 4}, 5, 3, Kind::fruit}, {{-4, 1}, 1, 2, Kind::bomb},
                {{4, 1}, 1, 2, Kind::bomb}}},
    {"sword5", {{{-3, 2}, 4, 8, Kind::plant}, {{3, 2}, 4, 8, Kind::plant}, {{0, 2}, 1, 4, Kind::bomb}}},
    {"sword6", {{{0, 0}, 6, 4, Kind::fruit}, {{0, 5}, 8, 2, Kind::plant}}},
    {"sword7", {{{-3, -1}, 3, 4, Kind::fruit}, {{3, -1}, 3, 4, Kind::plant}, {{0, 5}, 9, 2, Kind::plant},
                {{0, 2.5f}, 3, 1, Kind::bomb}}},
    {"sword8", {{{0, 0}, 9, 6, Kind::plant}, {{-4.5f, 6}, 3, 2, Kind::fruit}, {{4.5f, 6}, 3, 2, Kind::fruit},
                {{-1.5f, 6}, 1, 1, Kind::bomb}, {{1.5f, 6}, 1, 1, Kind::bomb}}},
};
// clang-format on

void build0(World& w) { buildLevel(w, kLayouts[0]); }
void build1(World& w) { buildLevel(w, kLayouts[1]); }
void build2(World& w) { buildLevel(w, kLayouts[2]); }
void build3(World& w) { buildLevel(w, kLayouts[3]); }
void build4(World& w) { buildLevel(w, kLayouts[4]); }
void build5(World& w) { buildLevel(w, kLayouts[5]); }
void build6(World& w) { buildLevel(w, kLayouts[6]); }

const SceneRegistration kRegistrations[] = {
    {kLayouts[0].name, build0}, {kLayouts[1].name, build1}, {kLayouts[2].name, build2}, {kLayouts[3].name, build3},
    {kLayouts[4].name, build4}, {kLayouts[5].name, build5}, {kLayouts[6].name, build6},
};

}  // namespace
