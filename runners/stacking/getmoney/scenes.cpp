// The get-money track. The runner starts at the origin and runs along +z (x -2 to 2) holding a
// rimmed tray in front of it, onto which the money falls; rows of a "trigger" gate (+25) and a
// "trigger 2" gate (-25) side by side run out after a while, and the track goes on.
#include <string>

#include "common/scene_kit.h"
#include "platform/physics/collider.h"
#include "runners/common/runner_scene.h"
#include "runners/common/track_scene.h"
#include "runners/gates/common/gate_track.h"
#include "runners/gates/common/puppet.h"
#include "runners/stacking/getmoney/getmoney.h"

using namespace engine;

namespace {

constexpr int kRows = 14;
constexpr float kFirstRowZ = 10;
constexpr float kRowGap = 12;
constexpr float kTrackFromZ = -10;
// The last row stands at 10 + 13 * 12 = 166 and the ground ends at 10 + 14 * 12 + 1500 = 1678,
// which leaves more than 1500 units to run on after the gates.
constexpr float kTrackToZ = kFirstRowZ + kRows * kRowGap + 1500;
constexpr float kTrackWidth = 4.8f;
// With gates 2.1 wide, each spans 0.1 to 2.2 on its side. The gap of 0.2 in the middle is narrower
// than the runner's 0.8 box, so nobody slips between the two.
constexpr float kLaneX = 1.15f;
constexpr vec3 kGateSize{2.1f, 3.4f, 0.3f};
constexpr float kSpeed = 5;
constexpr vec3 kRunnerBox{0.8f, 1.6f, 0.8f};
// Behind the tray, whose rear rim is at z = -0.55, so the figure and the falling money keep apart.
constexpr vec3 kFigureAt{0, 0, -0.9f};
constexpr vec3 kTrayAt{0, 0.95f, 0};
constexpr vec3 kTraySize{2.1f, 0.1f, 1.1f};
constexpr float kRimHeight = 0.5f;
constexpr vec3 kDollarSize{0.5f, 0.08f, 0.26f};
constexpr float kDiamondSize = 0.28f;
constexpr vec3 kCameraAt{0, 7, -7};
constexpr vec3 kCameraLooksAt{0, 1, 5};
constexpr int kDecorDollars = 6;

constexpr Colour kDollarColour{0.35f, 0.75f, 0.4f, 1};
constexpr Colour kDiamondColour{0.45f, 0.85f, 1, 1};
constexpr Colour kTrayColour{0.55f, 0.4f, 0.25f, 1};

// The returned template builds an item later, after this call has ended, so the lambda captures
// its arguments by value; capturing by reference would leave them dangling. The name serves for
// both the object and its material. The box collider and the light body let an item drop onto the
// tray and rest on others.
Template item(std::string name, Mesh mesh, vec3 size, Colour colour, vec3 turn) {
  return Template{name, [=](GameObject& root) {
                    root.transform().setLocalEulerAngles(turn);
                    root.scaled(size);
                    root.add<MeshRenderer>(mesh, kit::material(name, colour));
                    root.add<BoxCollider>();
                    root.add<Rigidbody>().mass = 0.1f;
                    root.add<getmoneyrunObj>();
                  }};
}

void buildTrack(World& w) {
  const gates::GateKind good{"trigger", kit::colours::good, "+25"};
  const gates::GateKind bad{"trigger 2", kit::colours::bad, "-25"};
  for (int row = 0; row < kRows; ++row) {
    // The sides swap every two rows: the good gate is on the left in rows 0 and 1, on the right in
    // rows 2 and 3, on the left again in 4 and 5.
    bool goodLeft = (row / 2) % 2 == 0;
    float z = kFirstRowZ + kRowGap * static_cast<float>(row);
    for (int lane = 0; lane < 2; ++lane) {
      // Comparing the two flags gives exactly one good gate a row. In row 2 goodLeft is false, so
      // lane 0 gets the bad gate and lane 1 the good one.
      const gates::GateKind& kind = (lane == 0) == goodLeft ? good : bad;
      gates::valueGate(w, kind.tag, {lane == 0 ? -kLaneX : kLaneX, 0, z}, kGateSize, kind.colour, kind.label);
    }
  }
  runners::trackGround(w, kTrackFromZ, kTrackToZ, kTrackWidth, {0.93f, 0.9f, 0.84f, 1}, kit::colours::grass);
}

void buildTray(GameObject& runner) {
  MaterialRef wood = kit::material("tray", kTrayColour);
  // Parts of the runner's own (kinematic) body, so the money lands on them and rides along.
  kit::box(runner, "tray").at(kTrayAt).size(kTraySize).material(wood);
  struct Rim {
    vec3 at, size;
  };
  // The rims are centred half their height above the tray's centre, 0.95 + 0.25 = 1.2, so they
  // start inside the board and leave no slit under them.
  const float y = kTrayAt.y + kRimHeight / 2;
  const Rim rims[] = {{{-kTraySize.x / 2, y, 0}, {0.08f, kRimHeight, kTraySize.z}},
                      {{kTraySize.x / 2, y, 0}, {0.08f, kRimHeight, kTraySize.z}},
                      {{0, y, -kTraySize.z / 2}, {kTraySize.x, kRimHeight, 0.08f}},
                      {{0, y, kTraySize.z / 2}, {kTraySize.x, kRimHeight, 0.08f}}};
  for (const Rim& r : rims) kit::box(runner, "rim").at(r.at).size(r.size).material(wood);
}

// Everything the player spawns is set here: the two item templates and the two gate effects. The
// joystick and the loose bills come later, in buildGetmoney, which needs the returned reference
// for them.
getmoneyrunPlayer& buildRunner(World& w) {
  GameObject& runner = runners::runnerObject(w, kRunnerBox);
  getmoneyrunPlayer& player = runner.add<getmoneyrunPlayer>();
  player.speed = kSpeed;
  GameObject& figure = runners::puppetFigure(w, runner, kFigureAt, kit::colours::player);
  gates::animatePuppet(&figure, kit::walkController());
  buildTray(runner);
  player.dollarPrefab = item("dollar", Mesh::cube, kDollarSize, kDollarColour, {0, 0, 0});
  // Turned about two axes, the same cube mesh stands on a corner and reads as a gem rather than a
  // small box.
  player.diamondPrefab = item("diamond", Mesh::cube, vec3(kDiamondSize), kDiamondColour, {45, 0, 45});
  player.goodPar = runners::burstEffect("goodPar", kit::colours::good);
  player.badPar = runners::burstEffect("badPar", kit::colours::bad);
  return player;
}

void buildGetmoney(World& w) {
  kit::sun(w);
  buildTrack(w);
  getmoneyrunPlayer& player = buildRunner(w);
  // Bills lying by the start, which removeAllDollars clears.
  for (int k = 0; k < kDecorDollars; ++k) {
    // Integer division pairs the bills: k = 0 and 1 lie at z = 0, 2 and 3 at z = 2, 4 and 5 at z =
    // 4. At x = -3.2 and 3.2 they are outside the track, whose half width is 2.4.
    float side = k % 2 == 0 ? -1.0f : 1.0f;
    GameObject& bill =
        kit::billboard(w, "dollar").sprite("cash").at({side * 3.2f, 0.4f, 2.0f * static_cast<float>(k / 2)}).size(0.8f);
    player.dollars.push_back(&bill);
  }
  kit::camera(w).at(kCameraAt).lookAt(kCameraLooksAt).follow(player.gameObject());
  GameObject& ui = kit::canvas(w);
  player.joystick = &kit::joystick(ui);
  kit::text(ui, "hint").at({0, 820}).size({1000, 140}).value("Green gates: more money").fontSize(64);
}

// Constructed during static initialisation; the tests open the scene by this exact name.
SceneRegistration getMoney{"get money", buildGetmoney};

}  // namespace
