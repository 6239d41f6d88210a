// The two cake tracks. The baker starts at the origin and runs along +z with a cake stand; cake
// slices come first, so the cake is seven layers high by the time the strawberries and kiwis
// appear. Pickups and obstacles sit in three lanes (x = -1.1, 0, 1.1), in rows far enough
// apart to change lanes between them.
#include <array>
#include <cmath>
#include <vector>

#include "common/scene_kit.h"
#include "runners/common/lane_track.h"
#include "runners/common/runner_scene.h"
#include "runners/common/track_scene.h"
#include "runners/stacking/cake/cake.h"

using namespace engine;

namespace {

// What a lane item can be; `buildItem` turns each kind into a tagged trigger zone, and the tag
// decides which handler of the player runs.
enum class Kind { slice, strawberry, kiwi, obstacle };

using Item = runners::LaneItem<Kind>;
using Track = runners::LaneTrack<Kind>;

constexpr float kLeft = runners::kLeftLane;
constexpr float kRight = runners::kRightLane;

// Items are given as kind, x and z. Eight slices lie before the first strawberry at z = 47, so one
// may be missed and the cake still reaches seven layers. One obstacle hit on the way leaves six,
// and toppings then stay unseen until the slice at z = 62 makes it seven again.
const Track kCake{
    {
        {Kind::slice, 0, 7},
        {Kind::slice, kLeft, 12},
        {Kind::obstacle, kRight, 12},
        {Kind::slice, kRight, 17},
        {Kind::slice, 0, 22},
        {Kind::obstacle, kLeft, 22},
        {Kind::slice, 0, 27},
        {Kind::obstacle, kRight, 27},
        {Kind::slice, kLeft, 32},
        {Kind::slice, kRight, 37},
        {Kind::obstacle, 0, 37},
        {Kind::slice, 0, 42},
        {Kind::strawberry, 0, 47},
        {Kind::kiwi, kLeft, 47},
        {Kind::strawberry, kRight, 52},
        {Kind::obstacle, 0, 52},
        {Kind::strawberry, 0, 57},
        {Kind::kiwi, kRight, 57},
        {Kind::slice, kLeft, 62},
        {Kind::strawberry, kLeft, 67},
        {Kind::kiwi, 0, 72},
        {Kind::strawberry, kRight, 77},
        {Kind::obstacle, 0, 77},
    },
    84,
    {0.95f, 0.75f, 0.8f, 1},
};

// Nine slices come before the first strawberry here, so a single hit still leaves 9 - 2 = 7
// layers. The tenth slice at z = 67 fills the display exactly; an eleventh would take the count
// out of its range, where the refresh changes nothing.
const Track kCake2{
    {
        {Kind::slice, kRight, 7},       {Kind::obstacle, 0, 7},       {Kind::slice, 0, 12},
        {Kind::slice, kLeft, 17},       {Kind::obstacle, kRight, 17}, {Kind::slice, kLeft, 22},
        {Kind::obstacle, 0, 22},        {Kind::slice, 0, 27},         {Kind::slice, kRight, 32},
        {Kind::obstacle, kLeft, 32},    {Kind::slice, kRight, 37},    {Kind::slice, 0, 42},
        {Kind::obstacle, kRight, 42},   {Kind::slice, kLeft, 47},     {Kind::strawberry, kLeft, 52},
        {Kind::kiwi, kRight, 52},       {Kind::strawberry, 0, 57},    {Kind::obstacle, kLeft, 57},
        {Kind::strawberry, kRight, 62}, {Kind::kiwi, 0, 62},          {Kind::slice, 0, 67},
        {Kind::strawberry, kLeft, 72},  {Kind::obstacle, kRight, 72}, {Kind::kiwi, kLeft, 77},
        {Kind::strawberry, 0, 82},
    },
    90,
    {0.8f, 0.85f, 0.95f, 1},
};

// The runner's centre is held within 1.65 of the middle, so a body 0.6 wide reaches 1.95 at most
// and stays over the ground, which ends at 2.1.
constexpr float kTrackWidth = 4.2f;
constexpr float kTrackBehind = 12;
constexpr float kTrackPast = 25;
constexpr vec3 kPlayerBox{0.8f, 2, 0.8f};
// Carried at the side, where the camera behind the baker sees the whole cake.
constexpr vec3 kStandAt{0.7f, 0.95f, 0.3f};
// The step from one layer to the next, equal to a slab's full height so that the slabs touch.
constexpr float kLayerHeight = 0.14f;
constexpr float kLayerDiameter = 0.8f;
// The two rings must fit on a slab of radius 0.4 without meeting: strawberries reach from 0.245 to
// 0.355 from the centre, kiwis end at 0.205.
constexpr float kStrawRing = 0.3f;
constexpr float kKiwiRing = 0.14f;
constexpr vec3 kConfettiAt{0, 3.5f, 3};
constexpr vec3 kCameraAt{0, 7.5f, -6};
constexpr vec3 kCameraLookAt{0, 1.3f, 4.5f};

// The initialisers make the materials when a palette is constructed; `buildScene` makes one and
// hands it on by reference, so everything in the scene draws on the same set.
struct Palette {
  MaterialRef body = kit::material("baker", kit::colours::white);
  MaterialRef hat = kit::material("hat", kit::colours::white);
  MaterialRef skin = kit::material("skin", {0.98f, 0.8f, 0.65f, 1});
  MaterialRef stand = kit::material("stand", {0.8f, 0.8f, 0.85f, 1});
  MaterialRef layers[3] = {kit::material("sponge", {0.96f, 0.8f, 0.5f, 1}),
                           kit::material("cream", {1.0f, 0.96f, 0.9f, 1}),
                           kit::material("icing", {1.0f, 0.6f, 0.75f, 1})};
  MaterialRef strawberry = kit::material("strawberry", {0.9f, 0.12f, 0.15f, 1});
  MaterialRef kiwi = kit::material("kiwi", {0.45f, 0.75f, 0.2f, 1});
  MaterialRef obstacle = kit::material("obstacle", kit::colours::bad);
  MaterialRef plate = kit::material("plate", kit::colours::white);
};

// --- the baker and the cake ---

// A ring of toppings on the top face of a layer, hidden until taken; a later layer covers them.
template <size_t N>
void toppingRing(GameObject& layer, std::array<Ref<GameObject>, N>& row, const std::string& name, float radius,
                 float phase, vec3 size, const MaterialRef& m) {
  for (size_t i = 0; i < N; ++i) {
    // Spreads the row evenly over the circle. With sine for x and cosine for z, angle 0 points
    // along +z, away from the camera. The second of eight strawberries is at 45 degrees, about
    // 0.21 along both axes.
    float a = glm::radians(phase + 360.0f * static_cast<float>(i) / static_cast<float>(N));
    // The first topping has no number and the second ends in 2, as in "cake7straw" and
    // "cake7straw2".
    std::string n = i == 0 ? name : name + str(static_cast<int>(i) + 1);
    // A third of the height above the face sinks a sixth of the topping into the slab. A
    // strawberry's tip then ends about 0.11 above the face, less than the 0.14 of the layer that
    // may cover it, so nothing pokes through.
    row[i] = kit::shape(layer, n)
                 .mesh(Mesh::sphere)
                 .at({radius * std::sin(a), kLayerHeight / 2 + size.y / 3, radius * std::cos(a)})
                 .size(size)
                 .material(m)
                 .hidden();
  }
}

void buildCake(GameObject& baker, playerCake& player, const Palette& c) {
  kit::shape(baker, "stand").mesh(Mesh::cylinder).at(kStandAt).size({0.95f, 0.02f, 0.95f}).material(c.stand);
  World& w = baker.world();
  // Each layer is a parent object with the slab as its child. Toppings become children of the same
  // parent, so hiding a layer hides them too while each keeps its own active flag.
  for (size_t i = 0; i < player.cake.size(); ++i) {
    std::string name = i == 0 ? "cake" : "cake" + str(static_cast<int>(i) + 1);
    // The 0.02 clears the upper half of the stand, and the extra half step puts the centre in the
    // middle of the slab. The first layer is centred at 0.95 + 0.02 + 0.07 = 1.04, the tenth at
    // 2.30.
    vec3 at = kStandAt + vec3(0, 0.02f + kLayerHeight * (static_cast<float>(i) + 0.5f), 0);
    GameObject& layer = w.create(name, &baker).atLocal(at);
    // The cylinder reaches its y size both up and down from the centre, hence half the layer
    // height. The three materials repeat, so layers 1, 4, 7 and 10 look alike.
    kit::shape(layer, "slab")
        .mesh(Mesh::cylinder)
        .size({kLayerDiameter, kLayerHeight / 2, kLayerDiameter})
        .material(c.layers[i % 3]);
    layer.setActive(false);
    player.cake[i] = &layer;
  }
  // Pairs a layer number with the two member arrays to fill. It has to agree with `kToppedLayers`
  // in cake.cpp, which picks the row to show by the same pairing; otherwise toppings would appear
  // on a layer other than the top one.
  struct Topped {
    int layer;
    playerCake::Strawberries playerCake::*straw;
    playerCake::Kiwis playerCake::*kiwi;
  };
  const Topped topped[] = {{10, &playerCake::cake10straw, &playerCake::cake10kiwi},
                           {9, &playerCake::cake9straw, &playerCake::cake9kiwi},
                           {8, &playerCake::cake8straw, &playerCake::cake8kiwi},
                           {7, &playerCake::cake7straw, &playerCake::cake7kiwi}};
  for (const Topped& t : topped) {
    // Layer numbers start at 1 and the array at 0, so layer 10 is element 9.
    GameObject& layer = *player.cake[static_cast<size_t>(t.layer - 1)];
    std::string prefix = "cake" + str(t.layer);
    toppingRing(layer, player.*t.straw, prefix + "straw", kStrawRing, 0, {0.11f, 0.13f, 0.11f}, c.strawberry);
    // The 45 degrees put the four kiwis on the diagonals, at 45, 135, 225 and 315 degrees.
    toppingRing(layer, player.*t.kiwi, prefix + "kiwi", kKiwiRing, 45, {0.13f, 0.04f, 0.13f}, c.kiwi);
  }
}

// Builds the runner with everything that travels with it, and returns the component so that the
// interface can be wired to it.
playerCake& buildBaker(World& w, const Palette& c) {
  GameObject& runner = runners::runnerObject(w, kPlayerBox);
  playerCake& player = runner.add<playerCake>();
  kit::shape(runner, "body").mesh(Mesh::capsule).at({0, 0.8f, 0}).size({0.6f, 0.8f, 0.6f}).material(c.body);
  kit::shape(runner, "head").mesh(Mesh::sphere).at({0, 1.85f, 0}).size(0.45f).material(c.skin);
  kit::shape(runner, "hat").mesh(Mesh::cylinder).at({0, 2.2f, 0}).size({0.4f, 0.15f, 0.4f}).material(c.hat);
  buildCake(runner, player, c);
  // The camera becomes a child of the runner and so keeps its distance for the whole run.
  kit::camera(w).at(kCameraAt).lookAt(kCameraLookAt).object().setParent(&runner);
  player.finishPar = kit::winConfetti(runner, "finishPar").at(kConfettiAt);
  return player;
}

// --- the track ---

void buildItem(World& w, const Item& item, const Palette& c) {
  vec3 at{item.x, 0, item.z};
  // The tag must be one of those in the contact table of cake.cpp, or touching the item would do
  // nothing. The sprite is only its look: a slice is tagged "good" but shows "cake". Plate and
  // picture are children of the zone, so they vanish with it when the handler deactivates it.
  auto pickup = [&](const char* tag, const char* sprite) -> GameObject& {
    GameObject& o = runners::trackZone(w, tag, at, {0.8f, 3, 0.6f});
    kit::shape(o, "plate").mesh(Mesh::cylinder).at({0, 0.45f, 0}).size({0.6f, 0.02f, 0.6f}).material(c.plate);
    kit::billboard(o, sprite).sprite(sprite).at({0, 0.85f, 0}).size(0.7f);
    return o;
  };
  switch (item.kind) {
    case Kind::slice:
      pickup("good", "cake");
      break;
    case Kind::strawberry:
      pickup("straw", "strawberry");
      break;
    case Kind::kiwi:
      pickup("kiwi", "kiwi");
      break;
    case Kind::obstacle: {
      // The player's handler leaves this zone active, so an obstacle stays standing after a hit.
      GameObject& o = runners::trackZone(w, "obstacle", at, {0.8f, 3, 0.5f});
      kit::shape(o, "bar").at({0, 1.3f, 0}).size({0.8f, 0.2f, 0.2f}).material(c.obstacle);
      // Posts 1.3 high and centred at 0.65 stand on the ground and end at the middle of the bar.
      for (float x : {-0.35f, 0.35f})
        kit::shape(o, "post").at({x, 0.65f, 0}).size({0.1f, 1.3f, 0.1f}).material(c.obstacle);
      // The text repeats `kObstacleLayers` of cake.cpp by hand, so the two have to be changed
      // together.
      runners::trackLabel(o, "-2", {0, 1.75f, 0}, 0.45f);
      break;
    }
  }
}

// The lane track goes through the items and calls back for each; only what an item looks like is
// decided here.
void buildTrack(World& w, const Track& track, const Palette& c) {
  runners::layLaneTrack(w, track, kTrackBehind, kTrackPast, kTrackWidth,
                        [&](const Item& item) { buildItem(w, item, c); });
}

// --- the interface ---

void buildInterface(World& w, playerCake& player) {
  GameObject& canvas = runners::runnerScreen(w, player);
  // `crossFinish` shows this dialog through the reference stored here, and its button is what
  // calls `next`.
  player.finishButton = kit::dialog(canvas, "finishButton")
                            .title("Cake delivered!")
                            .button("Next", kit::colours::orange)
                            .onClick(player, &playerCake::next);
}

// The baker has to come before the interface, which stores references in the player component and
// binds the button to it.
void buildScene(World& w, const Track& track) {
  Palette colours;
  kit::sun(w);
  playerCake& player = buildBaker(w, colours);
  buildTrack(w, track, colours);
  buildInterface(w, player);
}

// The names must match those in `kRotation` of cake.cpp, since `next` asks for scenes by name. The
// lambda builds the world only when the scene is loaded.
SceneRegistration cake{"cake", [](World& w) { buildScene(w, kCake); }};
SceneRegistration cake2{"cake2", [](World& w) { buildScene(w, kCake2); }};

}  // namespace
