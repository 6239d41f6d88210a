// The two ice tracks. The runner starts at the origin and runs along +z holding a cone at its
// side; scoops of four flavours and obstacles sit in three lanes (x = -1.2, 0, 1.2), in rows
// far enough apart to change lanes between them.
#include <string>
#include <vector>

#include "common/scene_kit.h"
#include "runners/common/runner_scene.h"
#include "runners/common/track_scene.h"
#include "runners/stacking/common/scoop_cone.h"
#include "runners/stacking/ice/ice.h"

using namespace engine;

namespace {

// A row across the lanes, one letter a lane, left to right: b brown, w white, r red, g green
// scoops, X an obstacle, - nothing.
struct Track {
  float firstZ;
  // Each string needs at least three characters, because buildTrack reads lanes 0 to 2 without
  // checking the length.
  std::vector<const char*> rows;
  // Has to lie beyond the last row, at firstZ + (rows - 1) * kRowGap. The 16 rows of the first
  // track end at 8 + 15 * 5 = 83, with the finish at 90; the 17 rows of the second end at 88, with
  // the finish at 95.
  float finishZ;
  Colour land;
};

constexpr float kRowGap = 5;

const Track kIce1{
    8,
    {"-b-", "wX-", "-Xr", "g--", "Xw-", "-Xb", "r-X", "-gX", "Xbw", "-X-", "b-r", "Xg-", "w-X", "-rX", "gXb", "-w-"},
    90,
    {0.75f, 0.88f, 0.98f, 1}};

const Track kIce2{8,
                  {"g-w", "-X-", "rXb", "-w-", "X-g", "b-X", "-rX", "wX-", "-bg", "X-r", "-gX", "bXw", "--r", "gX-",
                   "X-w", "-bX", "r-g"},
                  95,
                  {0.98f, 0.85f, 0.9f, 1}};

constexpr float kLaneX = 1.2f;
constexpr float kTrackWidth = 4.2f;
constexpr float kTrackBehind = 12;
constexpr float kTrackPast = 25;
constexpr vec3 kPlayerBox{0.8f, 2, 0.8f};
// Held out at the side, where the camera behind the runner sees the whole pile.
constexpr vec3 kConeAt{0.55f, 0.8f, 0.3f};
constexpr float kPickupScoop = 0.5f;
constexpr vec3 kObstacleSize{1, 0.7f, 0.4f};
constexpr vec3 kConfettiAt{0, 3.5f, 3};
constexpr vec3 kCameraAt{0, 6.5f, -6};
constexpr vec3 kCameraLookAt{0, 1.8f, 4.5f};

// The member initialisers make the materials when a Palette is constructed, that is while a scene
// is being built and not during static initialisation.
struct Palette {
  MaterialRef brown = kit::material("chocolate", {0.45f, 0.27f, 0.15f, 1});
  MaterialRef white = kit::material("vanilla", {1, 0.97f, 0.88f, 1});
  MaterialRef red = kit::material("strawberry", {0.95f, 0.3f, 0.4f, 1});
  MaterialRef green = kit::material("pistachio", {0.55f, 0.85f, 0.45f, 1});
  MaterialRef wafer = kit::material("wafer", {0.85f, 0.62f, 0.32f, 1});
};

// Ties a letter of the track rows to a pickup tag and a material. The tags must match those
// playerIce handles, or the runner would pass through the pickup without taking it. The material
// is a member pointer because the table is shared by both scenes while each builds its own
// Palette.
struct Scoop {
  char letter;
  const char* tag;
  MaterialRef Palette::*material;
};
const Scoop kScoops[] = {
    {'b', "ice brown", &Palette::brown},
    {'w', "ice white", &Palette::white},
    {'r', "ice red", &Palette::red},
    {'g', "ice green", &Palette::green},
};

playerIce& buildRunner(World& w, const Palette& c) {
  GameObject& runner = runners::runnerObject(w, kPlayerBox);
  playerIce& player = runner.add<playerIce>();
  player.brown = c.brown;
  player.white = c.white;
  player.red = c.red;
  player.green = c.green;
  GameObject& figure = runners::puppetFigure(w, runner, {0, 0, 0}, {0.95f, 0.45f, 0.65f, 1});
  figure.get<Animator>()->setController(kit::walkController());
  // Slot indices start at 0 and names at 1, so slot 0 becomes "obj1" and slot 11 "obj12".
  runners::ScoopCone cone = runners::buildCone(runner, kConeAt, "objBegin", [](int i) { return "obj" + str(i + 1); });
  player.objBegin = cone.first;
  player.obj = cone.slots;
  player.obstaclePar = runners::burstEffect("obstaclePar", kit::colours::bad);
  // As a child of the runner the camera moves with it, sideways too, with no follow code. The
  // runner is still at the origin here, so the position given is also the offset kept.
  kit::camera(w).at(kCameraAt).lookAt(kCameraLookAt).object().setParent(&runner);
  player.winPar = kit::winConfetti(runner, "winPar").at(kConfettiAt);
  return player;
}

// A letter that is neither X nor in kScoops builds nothing and gives no error, so a typing slip in
// a row shows up only as an empty lane.
void buildItem(World& w, char letter, vec3 at, const Palette& c) {
  if (letter == 'X') {
    runners::labelledBlock(w, "obstacle", at, kObstacleSize, kit::colours::bad, "-1");
    return;
  }
  for (const Scoop& s : kScoops)
    if (s.letter == letter) {
      // The zone is the object that carries the tag, and the scoop and cup hang from it, so when
      // playerIce deactivates the pickup both shapes vanish with it.
      GameObject& pickup = runners::trackZone(w, s.tag, at, {0.8f, 3, 0.6f});
      kit::shape(pickup, "scoop").mesh(Mesh::sphere).at({0, 0.75f, 0}).size(kPickupScoop).material(c.*s.material);
      kit::shape(pickup, "cup").mesh(Mesh::cylinder).at({0, 0.35f, 0}).size({0.3f, 0.2f, 0.3f}).material(c.wafer);
    }
}

void buildTrack(World& w, const Track& track, const Palette& c) {
  runners::trackGround(w, -kTrackBehind, track.finishZ + kTrackPast, kTrackWidth, kit::colours::track, track.land);
  float z = track.firstZ;
  for (const char* row : track.rows) {
    // Lanes 0, 1 and 2 map to x = -1.2, 0 and 1.2. The second row of the first track, "wX-", puts
    // a white scoop at x = -1.2 and an obstacle at x = 0, both at z = 13.
    for (int lane = 0; lane < 3; ++lane)
      if (row[lane] != '-') buildItem(w, row[lane], {kLaneX * static_cast<float>(lane - 1), 0, z}, c);
    z += kRowGap;
  }
  runners::finishLine(w, "finish", track.finishZ, kTrackWidth);
}

void buildInterface(World& w, playerIce& player) {
  GameObject& canvas = runners::runnerScreen(w, player);
  player.levelText = runners::levelTextOn(canvas);
  auto win = kit::dialog(canvas, "winButton").title("Cone served!").button("Next").onClick(player, &playerIce::next);
  player.winButton = win;
  // The word sits inside the win dialog, so it appears together with it when the finish shows
  // winButton.
  player.finishText =
      kit::text(win, "finishText").at({0, -30}).size({820, 130}).fontSize(90).colour(kit::colours::coin).get<Text>();
}

// One palette goes to both the runner and the track, which makes a scoop on the cone match the
// pickup it came from. The interface comes last because it fills in fields of the finished player.
void buildScene(World& w, const Track& track) {
  Palette colours;
  kit::sun(w);
  playerIce& player = buildRunner(w, colours);
  buildTrack(w, track, colours);
  buildInterface(w, player);
}

SceneRegistration ice1{"ice1", [](World& w) { buildScene(w, kIce1); }};
SceneRegistration ice2{"ice2", [](World& w) { buildScene(w, kIce2); }};

}  // namespace
