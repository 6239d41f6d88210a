// The two burger tracks. The runner is a bottom bun on feet that starts at the origin and runs
// along +z; the burger grows straight up on it, so the camera stands high behind it. Pickups and
// obstacles sit in three lanes (x = -1.1, 0, 1.1), in rows far enough apart at the runner's
// speed to change lanes between them.
#include <vector>

#include "common/scene_kit.h"
#include "runners/common/lane_track.h"
#include "runners/common/runner_scene.h"
#include "runners/common/track_scene.h"
#include "runners/stacking/burger/burger.h"

using namespace engine;

namespace {

// buildItem turns each kind into a tagged object; the player sees only the tag.
enum class Kind { meat, cheese, tomato, greens, obstacle };

using Item = runners::LaneItem<Kind>;
using Track = runners::LaneTrack<Kind>;

constexpr float kLeft = runners::kLeftLane;
constexpr float kRight = runners::kRightLane;

const Track kBurger1{
    {
        {Kind::meat, 0, 8},           {Kind::cheese, kLeft, 14},   {Kind::obstacle, kRight, 14},
        {Kind::tomato, kLeft, 20},    {Kind::obstacle, 0, 20},     {Kind::greens, kRight, 26},
        {Kind::meat, 0, 32},          {Kind::obstacle, kLeft, 32}, {Kind::cheese, 0, 38},
        {Kind::obstacle, kRight, 38}, {Kind::meat, kRight, 44},    {Kind::tomato, kLeft, 50},
        {Kind::obstacle, 0, 50},      {Kind::greens, 0, 56},       {Kind::obstacle, kLeft, 56},
        {Kind::meat, kLeft, 62},      {Kind::cheese, kRight, 68},  {Kind::obstacle, 0, 68},
        {Kind::tomato, 0, 74},        {Kind::meat, kRight, 80},    {Kind::obstacle, kLeft, 80},
    },
    88,
    {0.55f, 0.8f, 0.45f, 1},
};

// Fifteen rows from z = 8 to 92 built by the same rules, so a perfect run takes 15 layers and
// stays below the 20 slots of the stack.
const Track kBurger2{
    {
        {Kind::meat, kRight, 8},      {Kind::obstacle, 0, 8},       {Kind::greens, 0, 14},
        {Kind::cheese, kLeft, 20},    {Kind::obstacle, kRight, 20}, {Kind::meat, kLeft, 26},
        {Kind::obstacle, 0, 26},      {Kind::tomato, 0, 32},        {Kind::meat, kRight, 38},
        {Kind::obstacle, kLeft, 38},  {Kind::cheese, kRight, 44},   {Kind::greens, 0, 50},
        {Kind::obstacle, kRight, 50}, {Kind::meat, kLeft, 56},      {Kind::tomato, kLeft, 62},
        {Kind::obstacle, 0, 62},      {Kind::cheese, 0, 68},        {Kind::meat, kRight, 74},
        {Kind::obstacle, 0, 74},      {Kind::greens, kLeft, 80},    {Kind::meat, 0, 86},
        {Kind::obstacle, kRight, 86}, {Kind::tomato, kRight, 92},
    },
    100,
    {0.85f, 0.78f, 0.55f, 1},
};

constexpr float kTrackWidth = 4.2f;
constexpr float kTrackBehind = 12;
constexpr float kTrackPast = 25;
constexpr vec3 kPlayerBox{1.0f, 1.2f, 0.8f};
constexpr float kPattyDiameter = 1.0f;
// Slightly less than the 0.2 step between layers in burger.cpp, so patties laid on each other stay
// 0.03 apart. A thickness above the step would make them run into each other.
constexpr float kLayerThick = 0.17f;
constexpr vec3 kConfettiAt{0, 5, 3};
// Stays above the tallest burger these tracks allow: on 15 layers the bun top is placed at 0.6 +
// 0.2 * 15 = 3.6.
constexpr vec3 kCameraAt{0, 5, -6};
constexpr vec3 kCameraLookAt{0, 0.8f, 3};

// Lives only while buildScene runs; the templates below therefore copy the materials they need.
struct Palette {
  MaterialRef bun = kit::material("bun", {0.93f, 0.62f, 0.27f, 1});
  MaterialRef crumb = kit::material("crumb", {0.98f, 0.88f, 0.65f, 1});
  MaterialRef seed = kit::material("seed", {1.0f, 0.97f, 0.85f, 1});
  MaterialRef shoe = kit::material("shoe", {0.85f, 0.15f, 0.15f, 1});
  MaterialRef meat = kit::material("meat", {0.45f, 0.24f, 0.12f, 1});
  MaterialRef cheese = kit::material("cheese", {1.0f, 0.82f, 0.15f, 1});
  MaterialRef tomato = kit::material("tomato", {0.9f, 0.18f, 0.15f, 1});
  MaterialRef greens = kit::material("greens", {0.35f, 0.75f, 0.25f, 1});
  MaterialRef plate = kit::material("plate", kit::colours::white);
  MaterialRef obstacle = kit::material("obstacle", kit::colours::bad);
};

// --- the layers ---

// A flat round layer, its look `lift` above the template's origin: the settling behaviour lowers
// the layer by just that much, so the look lands at the height it was made for.
GameObject& disc(GameObject& root, float lift, float diameter, float thick, const MaterialRef& m) {
  // The cylinder mesh is two units tall, so half the thickness as its scale gives the full
  // thickness: 0.17 becomes 0.085. The child must be called "look", as the tests find it by that
  // name.
  return kit::shape(root, "look")
      .mesh(Mesh::cylinder)
      .at({0, lift, 0})
      .size({diameter, thick / 2, diameter})
      .material(m);
}

// Builds the template of a round layer. Settle gives both the lift of the look and the behaviour
// that takes the same amount off again, so the two cannot drift apart. The material is captured by
// value because the function runs at each pickup, long after the Palette is gone.
template <class Settle>
Template layer(const char* name, float diameter, float thick, MaterialRef m) {
  return Template{name, [diameter, thick, m](GameObject& root) {
                    disc(root, Settle::kDrop, diameter, thick, m);
                    root.add<Settle>();
                  }};
}

// A square slice laid corner-on, so its corners hang over the patty.
Template cheeseLayer(MaterialRef m) {
  return Template{"cheese", [m](GameObject& root) {
                    // From corner to corner the slice measures 0.95 * 1.414, about 1.34, against a
                    // patty 1.0 across, so each corner reaches about 0.17 past the edge.
                    kit::shape(root, "look")
                        .at({0, burgerCheese::kDrop, 0})
                        .size({0.95f, 0.06f, 0.95f})
                        .rotated({0, 45, 0})
                        .material(m);
                    root.add<burgerCheese>();
                  }};
}

// Like the layers, this holds its materials by value, since the bun top is made only at the finish
// line.
Template bunTop(const Palette& c) {
  return Template{
      "burgerHead", [bun = c.bun, seed = c.seed](GameObject& root) {
        // The extra 0.1 raises the sphere's centre above the layer height. Half its height is
        // 0.275, so its underside comes 0.175 below that height and closes onto the last layer,
        // whose middle is 0.2 below.
        GameObject& look = kit::shape(root, "look")
                               .mesh(Mesh::sphere)
                               .at({0, burgerHead::kDrop + 0.1f, 0})
                               .size({1.1f, 0.55f, 1.1f})
                               .material(bun);
        // These are in the bun's own scaled space, where the sphere has a radius of 0.5. The top
        // seed at 0.48 is thus 0.48 * 0.55 = 0.264 above the centre, just under the surface at
        // 0.275, and pokes out by its own size.
        const vec3 seeds[] = {
            {0, 0.48f, 0}, {0.22f, 0.42f, 0.1f}, {-0.2f, 0.43f, 0.14f}, {0.05f, 0.42f, -0.25f}, {-0.24f, 0.4f, -0.12f}};
        for (vec3 s : seeds)
          kit::shape(look, "seed").mesh(Mesh::sphere).at(s).size({0.08f, 0.1f, 0.05f}).material(seed);
        root.add<burgerHead>();
      }};
}

// --- the runner ---

burgerPlayer& buildRunner(World& w, const Palette& c) {
  GameObject& runner = runners::runnerObject(w, kPlayerBox);
  burgerPlayer& player = runner.add<burgerPlayer>();
  kit::shape(runner, "bun").mesh(Mesh::cylinder).at({0, 0.42f, 0}).size({1.1f, 0.1f, 1.1f}).material(c.bun);
  // The bun spans 0.32 to 0.52 and this thin disc caps it. The first layer is centred at 0.6, so a
  // meat patty starts at 0.515, right on the bun; moving the bun means changing kFirstLayer too.
  kit::shape(runner, "crumb").mesh(Mesh::cylinder).at({0, 0.52f, 0}).size({1.02f, 0.01f, 1.02f}).material(c.crumb);
  for (float x : {-0.25f, 0.25f}) {
    kit::shape(runner, "leg").mesh(Mesh::cylinder).at({x, 0.2f, 0}).size({0.08f, 0.14f, 0.08f}).material(c.crumb);
    kit::shape(runner, "shoe").mesh(Mesh::sphere).at({x, 0.07f, 0.06f}).size({0.2f, 0.14f, 0.28f}).material(c.shoe);
  }
  // The layers hang under this, so the burger runs with its bun.
  w.create("objects parent", &runner).setTag("objects parent");

  // burgerPlayer picks these templates by pickup tag. The object tagged "objects parent" above is
  // what each new layer looks for when it starts.
  player.meat = layer<burgerObject>("meat", kPattyDiameter, kLayerThick, c.meat);
  player.cheese = cheeseLayer(c.cheese);
  // Wider than the patty, so the greens show around its edge; the tomato below is narrower.
  player.greens = layer<burgerGreens>("greens", kPattyDiameter * 1.12f, 0.08f, c.greens);
  player.tomato = layer<burgerTomato>("tomato", kPattyDiameter * 0.85f, 0.1f, c.tomato);
  player.burgerHead = bunTop(c);
  player.obstaclePar = runners::burstEffect("obstaclePar", kit::colours::bad);

  kit::camera(w).at(kCameraAt).lookAt(kCameraLookAt).follow(runner);
  // Hung on the runner, so the confetti goes off wherever the run ends.
  player.winPar = kit::winConfetti(runner, "winPar").at(kConfettiAt);
  return player;
}

// --- the track ---

void buildItem(World& w, const Item& item, const Palette& c) {
  vec3 at{item.x, 0, item.z};
  // One string serves as the trigger's tag, the sprite and the billboard's name. It must be one of
  // the tags burgerPlayer handles, or touching the pickup does nothing.
  auto pickup = [&](const char* tag) {
    GameObject& o = runners::trackZone(w, tag, at, {0.8f, 3, 0.6f});
    kit::shape(o, "plate").mesh(Mesh::cylinder).at({0, 0.45f, 0}).size({0.7f, 0.02f, 0.7f}).material(c.plate);
    kit::billboard(o, tag).sprite(tag).at({0, 0.9f, 0}).size(0.8f);
  };
  // There is no default branch, so a kind added without a case here would put nothing on the
  // track.
  switch (item.kind) {
    case Kind::meat:
      pickup("meat");
      break;
    case Kind::cheese:
      pickup("cheese");
      break;
    case Kind::tomato:
      pickup("tomato");
      break;
    case Kind::greens:
      pickup("greens");
      break;
    case Kind::obstacle: {
      // Narrower than the 1.1 between lanes, so it leaves the neighbouring lanes open.
      GameObject& o = runners::trackZone(w, "obstacle", at, {0.9f, 3, 0.5f});
      kit::shape(o, "bar").at({0, 1.0f, 0}).size({0.9f, 0.25f, 0.25f}).material(c.obstacle);
      for (float x : {-0.4f, 0.4f})
        kit::shape(o, "post").at({x, 0.5f, 0}).size({0.1f, 1.0f, 0.1f}).material(c.obstacle);
      // Shows the cost of a hit, one layer, matching hitObstacle.
      runners::trackLabel(o, "-1", {0, 1.5f, 0}, 0.5f);
      break;
    }
  }
}

void buildTrack(World& w, const Track& track, const Palette& c) {
  runners::layLaneTrack(w, track, kTrackBehind, kTrackPast, kTrackWidth,
                        [&](const Item& item) { buildItem(w, item, c); });
}

// --- the interface ---

void buildInterface(World& w, burgerPlayer& player) {
  GameObject& canvas = runners::runnerScreen(w, player);
  player.levelText = runners::levelTextOn(canvas);
  // The button calls next(), which loads the scene for the following level.
  auto win = kit::dialog(canvas, "winButton").button("Next", kit::colours::orange).onClick(player, &burgerPlayer::next);
  // The dialog's title doubles as the verdict: crossFinish writes the burger's size into it.
  player.finishText = win.titleObject().setName("finishText").get<Text>();
  // Holds the whole dialog, not just the button, so showing it at the finish brings up the verdict
  // as well.
  player.winButton = win;
}

// The runner has to exist before the interface, which stores its texts and dialog in the player
// component.
void buildScene(World& w, const Track& track) {
  Palette colours;
  kit::sun(w);
  burgerPlayer& player = buildRunner(w, colours);
  buildTrack(w, track, colours);
  buildInterface(w, player);
}

// These names are also listed in kRotation in burger.cpp; renaming a scene means changing both.
SceneRegistration burger1{"burger1", [](World& w) { buildScene(w, kBurger1); }};
SceneRegistration burger2{"burger2", [](World& w) { buildScene(w, kBurger2); }};

}  // namespace
