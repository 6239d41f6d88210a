// The three number tracks. The runner starts at the origin and runs along +z on a track whose
// surface lies at height 0.5, so the column's bottom cube rests on it. Rows alternate between
// number cubes, one in each lane (x = -1 and 1), and rows of merge gates.
#include <vector>

#include "common/scene_kit.h"
#include "runners/common/runner_scene.h"
#include "runners/common/track_scene.h"
#include "runners/gates/common/gate_track.h"
#include "runners/gates/math/math.h"

using namespace engine;

namespace {

// A row of number cubes (0 leaves the lane empty), or a row of gates: +1 "good", -1 "bad",
// 0 none.
struct Row {
  // True for a row of gates, where just the sign of left and right counts; false for cubes, where
  // they are the numbers themselves.
  bool gates;
  int left;
  int right;
};
// In the tables below, C(2, 5) puts a 2 in the left lane and a 5 in the right, and G(-1, +1) puts
// a bad gate left and a good one right.
constexpr Row C(int left, int right) { return {false, left, right}; }
constexpr Row G(int left, int right) { return {true, left, right}; }

// The length of a track is not stored: buildTrack derives it from the number of rows, so one more
// row moves the finish 4.5 further out.
struct Track {
  std::vector<Row> rows;
  Colour ground;
};

// The good gate is on the left, then the right, then the left; kMath3 mirrors that order.
const Track kMath{{C(2, 5), C(3, 1), C(1, 4), G(+1, -1), C(6, 2), C(2, 7), C(3, 1), G(-1, +1), C(1, 5), C(8, 2),
                   C(2, 3), C(4, 1), G(+1, -1), C(2, 6), C(9, 1)},
                  {0.86f, 0.9f, 0.97f, 1}};
// Seven cubes alone cannot make 30 here: the merges free the column for more.
const Track kMath2{{C(3, 1), C(2, 4), C(1, 3), C(4, 2), G(+1, -1), C(2, 5), C(1, 3), C(4, 1), G(-1, +1), C(3, 6),
                    C(2, 1), C(5, 2), C(1, 4), G(+1, +1), C(2, 3)},
                   {0.95f, 0.88f, 0.8f, 1}};
// The first gates come after two cube rows, at z = 8 + 2 * 4.5 = 17, against 21.5 in kMath and 26
// in kMath2.
const Track kMath3{{C(4, 2), C(1, 3), G(-1, +1), C(2, 5), C(6, 1), C(1, 2), G(+1, -1), C(3, 1), C(2, 4), C(5, 2),
                    C(1, 3), G(-1, +1), C(7, 2), C(2, 4), C(3, 1)},
                   {0.88f, 0.95f, 0.85f, 1}};

constexpr float kTrackTop = 0.5f;
constexpr float kTrackWidth = 4.2f;
constexpr float kTrackFromZ = -6;
constexpr float kFirstRowZ = 8;
constexpr float kRowGap = 4.5f;
constexpr float kFinishAfterRows = 6;
constexpr float kTrackAfterFinish = 20;
constexpr float kLaneX = 1;
constexpr float kCube = 0.8f;
// Centred on x = 1, a gate 1.9 wide spans 0.05 to 1.95, so a pair leaves a 0.1 gap in the middle
// and stays inside the track's half-width of 2.1.
constexpr vec3 kGateSize{1.9f, 2.8f, 0.3f};
constexpr vec3 kRunnerBox{0.8f, 1.6f, 0.8f};
constexpr vec3 kCameraAt{0, 5.5f, -6.5f};
constexpr vec3 kCameraLooksAt{0, 2.2f, 5};
constexpr gates::CubeLook kCubes{kCube, 0.62f, {1, 0.97f, 0.88f, 1}, {0.45f, 0.75f, 1, 1}, {0.12f, 0.12f, 0.2f, 1}};

float buildTrack(World& w, const Track& track) {
  MaterialRef cubeMaterial = kit::material("number cube", kCubes.track);
  float z = kFirstRowZ;
  for (const Row& row : track.rows) {
    for (auto [value, x] : {std::pair{row.left, -kLaneX}, std::pair{row.right, kLaneX}}) {
      // An empty lane still belongs to its row, so z advances by the full gap either way.
      if (value == 0) continue;
      if (!row.gates) {
        // The height is that of the cube's centre: 0.5 + 0.4 = 0.9 puts its underside on the track
        // surface. Gates are given the surface height itself.
        gates::trackCube<mathCube>(w, "cube", "cube", {x, kTrackTop + kCube / 2, z}, kCubes, cubeMaterial).number =
            value;
      } else if (value > 0) {
        gates::valueGate(w, "good", {x, kTrackTop, z}, kGateSize, kit::colours::good, "ADD");
      } else {
        gates::valueGate(w, "bad", {x, kTrackTop, z}, kGateSize, kit::colours::bad, "MINUS");
      }
    }
    z += kRowGap;
  }
  // The loop has stepped one gap past the last row, so that gap is taken back. With 15 rows z ends
  // at 75.5, the last row stands at 71 and the finish at 77.
  float finishZ = z - kRowGap + kFinishAfterRows;
  runners::finishLine(w, "finish", finishZ, kTrackWidth, 3, kTrackTop);
  runners::trackGround(w, kTrackFromZ, finishZ + kTrackAfterFinish, kTrackWidth, track.ground, kit::colours::grass,
                       kTrackTop);
  return finishZ;
}

// Fills in what the runner needs apart from the widgets, which buildInterface adds to the returned
// component.
mathPlayer& buildRunner(World& w) {
  GameObject& runner = runners::runnerObject(w, kRunnerBox);
  runner.at({0, kTrackTop, 0});
  mathPlayer& player = runner.add<mathPlayer>();
  player.puppet = &runners::puppetFigure(w, runner, vec3(0), kit::colours::orange);
  player.animIdle = makeController("idle", Motion::idle);
  player.animWalk = makeController("walk", Motion::walk);
  // Column cubes take the same kCubes look as the cubes on the track, so a change there reaches
  // both.
  player.cubePrefab = gates::columnCube<mathCubePlayer>(kCubes);
  player.greenPar = runners::burstEffect("greenPar", kit::colours::good);
  player.redPar = runners::burstEffect("redPar", kit::colours::bad);
  player.winPar = kit::winConfetti(runner, "winPar").at({0, 2, 1});
  return player;
}

void buildInterface(World& w, mathPlayer& player) {
  GameObject& ui = kit::canvas(w);
  player.joystick = &kit::joystick(ui);
  player.levelText = kit::text(ui, "levelText").at({0, 820}).size({900, 140}).fontSize(80).get<Text>();
  // This is fixed text shared by the three tracks; changing it does not change any rule in
  // mathPlayer.
  kit::text(ui, "goal").at({0, 700}).size({900, 110}).value("Make 30 or more").fontSize(64).colour(kit::colours::dark);
  player.beginButton =
      kit::button(ui, "beginButton").at({0, -700}).size({620, 190}).label("START").onClick(player, &mathPlayer::begin);
  kit::levelPanels(ui, player, {"WELL DONE!", "NEXT", "TRY AGAIN", "RESTART"});
  // Above both panels, since either shows the total.
  player.scoreText =
      kit::text(ui, "scoreText").at({0, 560}).size({1000, 240}).fontSize(80).colour(kit::colours::coin).get<Text>();
}

// The runner must exist before the camera, which follows it, and before the interface, which
// stores its widgets in the player and binds the start button to it.
void buildMath(World& w, const Track& track) {
  kit::sun(w);
  buildTrack(w, track);
  mathPlayer& player = buildRunner(w);
  kit::camera(w).at(kCameraAt).lookAt(kCameraLooksAt).follow(player.gameObject());
  buildInterface(w, player);
}

// The builders refer to the tables without copying them. Those stand higher up in the same file,
// so they are initialised before these registrations.
SceneRegistration math{"math", [](World& w) { buildMath(w, kMath); }};
SceneRegistration math2{"math2", [](World& w) { buildMath(w, kMath2); }};
SceneRegistration math3{"math3", [](World& w) { buildMath(w, kMath3); }};

}  // namespace
