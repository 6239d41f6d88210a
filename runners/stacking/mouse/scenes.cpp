// The two mouse tracks. The pack starts at the origin and runs along +z with the cat just behind
// it; pickups and hazards sit in three lanes (x = -1.1, 0, 1.1) inside the steering clamp, in
// rows far enough apart for the pack to change lanes between them. A row holds cheese in one
// lane and hazards in others, so a pack that follows the cheese never touches a hazard, except
// the fences that span the whole track.
#include <vector>

#include "common/scene_kit.h"
#include "runners/common/lane_track.h"
#include "runners/common/runner_scene.h"
#include "runners/common/track_scene.h"
#include "runners/stacking/mouse/mouse.h"

using namespace engine;

namespace {

// Each kind becomes a zone whose tag selects the controller's reaction: cheese is "good",
// bigCheese "good2", trap "bad". An obstacle and a fence share "obstacle", so both cost four mice
// and differ only in shape and width.
enum class Kind { cheese, bigCheese, obstacle, trap, fence };

using Item = runners::LaneItem<Kind>;
using Track = runners::LaneTrack<Kind>;

constexpr float kLeft = runners::kLeftLane;
constexpr float kRight = runners::kRightLane;

// Items give kind, x and z. Taking all the cheese, the count runs 3, 7, 9, 13, 15, drops to 11 at
// the fence, then 15 and 17, so it stays under the limit of 18. A pack that reaches the fence with
// four mice or fewer loses there.
const Track kMouse{
    {
        {Kind::cheese, 0, 8},
        {Kind::bigCheese, kLeft, 14},
        {Kind::obstacle, kRight, 14},
        {Kind::cheese, kRight, 20},
        {Kind::trap, kLeft, 20},
        {Kind::bigCheese, 0, 26},
        {Kind::obstacle, kLeft, 26},
        {Kind::obstacle, kRight, 26},
        {Kind::cheese, kLeft, 32},
        {Kind::trap, 0, 32},
        {Kind::fence, 0, 38},
        {Kind::bigCheese, kRight, 44},
        {Kind::trap, kLeft, 44},
        {Kind::cheese, 0, 50},
        {Kind::obstacle, kLeft, 50},
    },
    58,
    {0.5f, 0.75f, 0.4f, 1},
};

// With all the cheese taken the count runs 3, 5, 9, falls to 5 at the first fence, climbs through
// 9 and 11 to 15, falls to 11 at the second and ends at 17. Moving a fence ahead of the cheese
// before it can make the track impossible to win.
const Track kMouse2{
    {
        {Kind::cheese, kRight, 8},    {Kind::trap, kLeft, 8},        {Kind::cheese, 0, 14},
        {Kind::obstacle, kRight, 14}, {Kind::bigCheese, kLeft, 20},  {Kind::trap, kRight, 20},
        {Kind::fence, 0, 26},         {Kind::bigCheese, kRight, 32}, {Kind::obstacle, 0, 32},
        {Kind::trap, kLeft, 32},      {Kind::cheese, 0, 38},         {Kind::trap, kRight, 38},
        {Kind::bigCheese, kLeft, 44}, {Kind::obstacle, kRight, 44},  {Kind::fence, 0, 50},
        {Kind::cheese, kRight, 56},   {Kind::trap, 0, 56},           {Kind::bigCheese, 0, 62},
        {Kind::obstacle, kLeft, 62},
    },
    70,
    {0.62f, 0.7f, 0.45f, 1},
};

// Half of this is 2.1, beyond the steering clamp of 1.5, so a fence of this width cannot be
// steered around.
constexpr float kTrackWidth = 4.2f;
constexpr float kTrackBehind = 12;
constexpr float kTrackPast = 25;
constexpr vec3 kPlayerBox{0.8f, 1.2f, 0.8f};
constexpr int kPackWidth = 3;
constexpr float kMouseGap = 0.42f;
constexpr float kMouseSize = 0.55f;
// The 18 mice stand in six rows, the last at z = -2.1, so the cat starts 1.5 behind a full pack.
constexpr vec3 kCatAt{0, 0, -3.6f};
constexpr float kCatSize = 1.2f;
constexpr vec3 kConfettiAt{0, 3, 3};
constexpr vec3 kCameraAt{0, 7, -6.5f};
constexpr vec3 kCameraLookAt{0, 0.5f, 4};
constexpr kit::LevelPanelTexts kPanels{"The pack made it!", "Next", "The mice ran out", "Try again"};

// The materials are made when a Palette is constructed, inside buildScene(), and the builders of
// that scene share the one set.
struct Palette {
  MaterialRef cheese = kit::material("cheese", {1.0f, 0.82f, 0.2f, 1});
  MaterialRef obstacle = kit::material("obstacle", kit::colours::bad);
  MaterialRef board = kit::material("trap board", {0.62f, 0.42f, 0.24f, 1});
  MaterialRef spring = kit::material("trap spring", {0.8f, 0.8f, 0.85f, 1});
  MaterialRef fence = kit::material("fence", {0.95f, 0.55f, 0.2f, 1});
  MaterialRef cat = kit::material("cat", {0.95f, 0.6f, 0.25f, 1});
};

// --- the pack and the cat ---

playerMouse& buildPack(World& w) {
  GameObject& runner = runners::runnerObject(w, kPlayerBox);
  playerMouse& player = runner.add<playerMouse>();
  // Mouse `b` leads in the middle; the rest fill rows of three behind it.
  for (size_t i = 0; i < player.b.size(); ++i) {
    // Index 4 gives row 1 and column 1: the mouse "b5" at x = -0.42, z = -0.42. Columns go middle,
    // left, right, so a row that is only partly shown fills from its middle. The array order is
    // also the order in which the controller shows the mice.
    int row = static_cast<int>(i) / kPackWidth;
    int col = static_cast<int>(i) % kPackWidth;
    float x = (col == 0 ? 0.0f : col == 1 ? -1.0f : 1.0f) * kMouseGap;
    std::string name = i == 0 ? "b" : "b" + str(static_cast<int>(i) + 1);
    player.b[i] = kit::billboard(runner, name)
                      .sprite("mouse")
                      .at({x, kMouseSize / 2, -kMouseGap * static_cast<float>(row)})
                      .size(kMouseSize)
                      .hidden();
  }
  // The controller's start() sets the count to 1 without refreshing the row, so this mouse has to
  // be active already.
  player.b[0]->setActive(true);  // the one of the starting count
  // As a child of the runner, the camera follows the pack's steering as well as its forward
  // motion.
  kit::camera(w).at(kCameraAt).lookAt(kCameraLookAt).object().setParent(&runner);
  player.winPar = kit::winConfetti(runner, "winPar").at(kConfettiAt);
  // This is a template, not an object in the scene: takeCheese() spawns a new burst from it at
  // each pickup.
  player.cheesePar = runners::burstEffect("cheesePar", {1.0f, 0.85f, 0.25f, 1}, 16);
  return player;
}

void buildCat(World& w, const Palette& c) {
  GameObject& cat = w.create("cat").at(kCatAt);
  // The cat is not a child of the runner, so it moves on its own. It needs no reference here
  // because its start() finds the pack by the "Player" tag.
  cat.add<mouseCat>();
  kit::shape(cat, "body")
      .mesh(Mesh::capsule)
      .at({0, 0.45f, 0})
      .rotated({90, 0, 0})
      .size({0.7f, 0.6f, 0.7f})
      .material(c.cat);
  kit::billboard(cat, "face").sprite("cat").at({0, 0.9f, 0.3f}).size(kCatSize);
}

// --- the track ---

void buildItem(World& w, const Item& item, const Palette& c) {
  vec3 at{item.x, 0, item.z};
  switch (item.kind) {
    case Kind::cheese: {
      GameObject& o = runners::trackZone(w, "good", at, {0.8f, 2, 0.8f});
      kit::shape(o, "wedge").at({0, 0.2f, 0}).size({0.5f, 0.4f, 0.4f}).material(c.cheese);
      kit::billboard(o, "cheese").sprite("cheese").at({0, 0.9f, 0}).size(0.7f);
      break;
    }
    case Kind::bigCheese: {
      GameObject& o = runners::trackZone(w, "good2", at, {0.8f, 2, 0.8f});
      kit::shape(o, "wheel").mesh(Mesh::cylinder).at({0, 0.2f, 0}).size({0.75f, 0.2f, 0.75f}).material(c.cheese);
      kit::billboard(o, "cheese").sprite("cheese").at({0, 1.0f, 0}).size(1.0f);
      // The labels are only text. The amounts are set in the controller, so a change to
      // takeGood2() or hitObstacle() needs the matching label changed here too.
      runners::trackLabel(o, "+4", {0, 1.75f, 0}, 0.45f);
      break;
    }
    case Kind::obstacle: {
      GameObject& o = runners::trackZone(w, "obstacle", at, {0.8f, 2, 0.6f});
      kit::shape(o, "block").at({0, 0.4f, 0}).size({0.8f, 0.8f, 0.6f}).material(c.obstacle);
      runners::trackLabel(o, "-4", {0, 0.45f, -0.32f}, 0.45f);
      break;
    }
    case Kind::trap: {
      GameObject& o = runners::trackZone(w, "bad", at, {0.8f, 2, 0.8f});
      kit::shape(o, "board").at({0, 0.05f, 0}).size({0.75f, 0.1f, 0.8f}).material(c.board);
      kit::shape(o, "spring").at({0, 0.16f, -0.15f}).size({0.7f, 0.08f, 0.08f}).material(c.spring);
      kit::shape(o, "bar").at({0, 0.16f, 0.25f}).size({0.7f, 0.06f, 0.06f}).material(c.spring);
      kit::billboard(o, "bait").sprite("cheese").at({0, 0.35f, 0.05f}).size(0.35f);
      runners::trackLabel(o, "TRAP", {0, 0.8f, -0.1f}, 0.35f);
      break;
    }
    case Kind::fence: {
      GameObject& o = runners::trackZone(w, "obstacle", at, {kTrackWidth, 2, 0.4f});
      kit::shape(o, "rail").at({0, 0.35f, 0}).size({kTrackWidth, 0.12f, 0.12f}).material(c.fence);
      // Posts stand at x = -1.9, -1.3 and so on up to 1.7. The next would be at 2.3, past the edge
      // at 2.1, so the loop ends with seven.
      for (float x = -kTrackWidth / 2 + 0.2f; x < kTrackWidth / 2; x += 0.6f)
        kit::shape(o, "post").at({x, 0.25f, 0}).size({0.1f, 0.5f, 0.1f}).material(c.fence);
      runners::trackLabel(o, "-4", {0, 0.75f, -0.25f}, 0.45f);
      break;
    }
  }
}

void buildTrack(World& w, const Track& track, const Palette& c) {
  runners::layLaneTrack(w, track, kTrackBehind, kTrackPast, kTrackWidth,
                        [&](const Item& item) { buildItem(w, item, c); });
}

// --- the interface ---

void buildInterface(World& w, playerMouse& player) {
  GameObject& canvas = runners::runnerScreen(w, player);
  player.levelText = runners::levelTextOn(canvas);
  kit::levelPanels(canvas, player, kPanels);
}

// The pack is built before the interface, which needs the player to fill in its level text and
// connect its panels.
void buildScene(World& w, const Track& track) {
  Palette colours;
  kit::sun(w);
  playerMouse& player = buildPack(w);
  buildCat(w, colours);
  buildTrack(w, track, colours);
  buildInterface(w, player);
}

// These names must match the ones in the controller's rotation, since next() picks the following
// track by name.
SceneRegistration mouse{"mouse", [](World& w) { buildScene(w, kMouse); }};
SceneRegistration mouse2{"mouse2", [](World& w) { buildScene(w, kMouse2); }};

}  // namespace
