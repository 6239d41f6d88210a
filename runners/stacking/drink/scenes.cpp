// The drink track. The runner starts at the origin and runs along +z carrying a column of
// glasses; each row across the track holds two see-through gates, one per half, that stay in
// place: the good one pours two glasses, the bad one spills two. Rows stand further apart
// than the runner travels during the shared lockout (0.4 s at 8.25 units per second), and
// lemons lie between them.
#include <vector>

#include "common/scene_kit.h"
#include "runners/common/runner_scene.h"
#include "runners/common/track_scene.h"
#include "runners/gates/common/gate_track.h"
#include "runners/stacking/drink/drink.h"

using namespace engine;

namespace {

// One row of gates: which half holds the good gate (both for a row of two good ones).
enum class Row { goodLeft, goodRight, bothGood };

struct Track {
  std::vector<Row> rows;
  float firstRowZ, rowGap;
  std::vector<vec2> lemons;  // (x, z)
  float finishZ;
};

const Track kDrink{
    {Row::goodLeft, Row::goodRight, Row::goodLeft, Row::goodLeft, Row::goodRight, Row::goodLeft, Row::goodRight,
     Row::goodLeft, Row::goodRight, Row::bothGood},
    8,
    7,
    {{0, 32.5f}, {1, 46.5f}, {-1, 60.5f}},
    80,
};

constexpr float kTrackWidth = 4.2f;
constexpr float kTrackBehind = 12;
constexpr float kTrackPast = 25;
constexpr float kGateX = 1.05f;
constexpr vec3 kGateSize{2.0f, 2.6f, 0.3f};
constexpr Colour kGood{0.25f, 0.8f, 0.35f, 1};
constexpr Colour kBad{0.9f, 0.25f, 0.2f, 1};
constexpr Colour kLand{0.95f, 0.85f, 0.55f, 1};
constexpr vec3 kPlayerBox{0.8f, 2, 0.8f};
// Carried at the side, where the camera behind the runner sees the whole column.
constexpr vec3 kTrayAt{0.65f, 1.0f, 0.3f};
constexpr float kGlassHeight = 0.2f;
constexpr float kGlassGap = 0.205f;
constexpr vec3 kLemonsAt{0.95f, 1.2f, 0.1f};
constexpr float kLemonGap = 0.2f;
constexpr vec3 kConfettiAt{0, 4, 3};
constexpr vec3 kCameraAt{0, 8, -6.5f};
constexpr vec3 kCameraLookAt{0, 1.8f, 5};

struct Palette {
  MaterialRef body = kit::material("runner", kit::colours::player);
  MaterialRef skin = kit::material("skin", {0.98f, 0.8f, 0.65f, 1});
  MaterialRef tray = kit::material("tray", {0.75f, 0.75f, 0.78f, 1});
  MaterialRef glass = kit::material("glass", {0.75f, 0.9f, 1.0f, 0.45f});
  MaterialRef drink = kit::material("drink", {1.0f, 0.55f, 0.15f, 1});
};

// --- the runner ---

void buildGlasses(GameObject& runner, playerDrink& player, const Palette& c) {
  kit::shape(runner, "tray").at(kTrayAt).size({0.9f, 0.04f, 0.7f}).material(c.tray);
  World& w = runner.world();
  for (size_t i = 0; i < player.bev.size(); ++i) {
    vec3 at = kTrayAt + vec3(0, 0.02f + kGlassHeight / 2 + kGlassGap * static_cast<float>(i), 0);
    GameObject& glass = w.create("bev" + str(static_cast<int>(i) + 1), &runner).atLocal(at);
    kit::shape(glass, "drink").mesh(Mesh::cylinder).at({0, -0.02f, 0}).size({0.24f, 0.07f, 0.24f}).material(c.drink);
    kit::shape(glass, "glass").mesh(Mesh::cylinder).size({0.3f, kGlassHeight / 2, 0.3f}).material(c.glass);
    glass.setActive(false);
    player.bev[i] = &glass;
  }
  for (size_t i = 0; i < player.lem.size(); ++i)
    player.lem[i] = kit::billboard(runner, "lem" + str(static_cast<int>(i) + 1))
                        .sprite("lemon")
                        .at(kLemonsAt + vec3(0, 0, kLemonGap * static_cast<float>(i)))
                        .size(0.28f)
                        .hidden();
}

playerDrink& buildRunner(World& w, const Palette& c) {
  GameObject& runner = runners::runnerObject(w, kPlayerBox);
  playerDrink& player = runner.add<playerDrink>();
  kit::shape(runner, "body").mesh(Mesh::capsule).at({0, 0.8f, 0}).size({0.6f, 0.8f, 0.6f}).material(c.body);
  kit::shape(runner, "head").mesh(Mesh::sphere).at({0, 1.85f, 0}).size(0.45f).material(c.skin);
  buildGlasses(runner, player, c);
  kit::camera(w).at(kCameraAt).lookAt(kCameraLookAt).object().setParent(&runner);
  player.winPar = kit::winConfetti(runner, "winPar").at(kConfettiAt);
  return player;
}

// --- the track ---

void buildTrack(World& w, const Track& track) {
  float finishZ = track.finishZ;
  runners::trackGround(w, -kTrackBehind, finishZ + kTrackPast, kTrackWidth, kit::colours::track, kLand);
  float z = track.firstRowZ;
  for (Row row : track.rows) {
    bool leftGood = row != Row::goodRight;
    bool rightGood = row != Row::goodLeft;
    gates::valueGate(w, leftGood ? "good" : "bad", {-kGateX, 0, z}, kGateSize, leftGood ? kGood : kBad,
                     leftGood ? "+2" : "-2");
    gates::valueGate(w, rightGood ? "good" : "bad", {kGateX, 0, z}, kGateSize, rightGood ? kGood : kBad,
                     rightGood ? "+2" : "-2");
    z += track.rowGap;
  }
  for (vec2 at : track.lemons) {
    GameObject& lemon = runners::trackZone(w, "lemon", {at.x, 0, at.y}, {0.8f, 3, 0.6f});
    kit::billboard(lemon, "lemon").sprite("lemon").at({0, 0.7f, 0}).size(0.7f);
  }
  runners::finishLine(w, "finish", finishZ, kTrackWidth);
}

// --- the interface ---

void buildInterface(World& w, playerDrink& player) {
  GameObject& canvas = runners::runnerScreen(w, player);
  player.finishButton = kit::dialog(canvas, "finishButton")
                            .title("Drinks served!")
                            .button("Next", kit::colours::orange)
                            .onClick(player, &playerDrink::next);
}

SceneRegistration drink{"drink", [](World& w) {
                          Palette colours;
                          kit::sun(w);
                          playerDrink& player = buildRunner(w, colours);
                          buildTrack(w, kDrink);
                          buildInterface(w, player);
                        }};

}  // namespace
