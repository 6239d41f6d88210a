// The two clothes tracks. The runner starts at the origin and runs along +z; clothes of three
// colours and obstacles sit in three lanes (x = -1.1, 0, 1.1), in rows far enough apart to
// change lanes between them. The ironing board of the finale lies far behind the start, out
// of sight, with its own camera: the iron runs along +z over rows of creased spots.
#include <string>
#include <vector>

#include "common/scene_kit.h"
#include "runners/common/runner_scene.h"
#include "runners/common/track_scene.h"
#include "runners/stacking/clothes/clothes.h"

using namespace engine;

namespace {

// One letter a lane, left to right: G green, B blue, P pink clothes, X an obstacle, - none.
// Spot rows of the board: S a creased spot, - none.
struct Track {
  // Row i of the track lies at firstZ + i * kRowGap. The finish is a separate number, so it has to
  // be moved by hand whenever rows are added or removed.
  float firstZ;
  std::vector<const char*> rows;
  float finishZ;
  // Rows for the ironing board, spaced by kSpotGap from kBoardFirstSpot. As with the track rows,
  // the builders read characters 0 to 2 of each string without checking its length, so a row needs
  // three letters.
  std::vector<const char*> spots;
  Colour land;
};

constexpr float kRowGap = 5;

// Fourteen rows starting at z = 8 put the last one at 8 + 13 * 5 = 73, which leaves 9 units of
// free running before the line at 82. No row has more than one X, so the runner can get past each
// of them in two lanes.
const Track kClothes{8,
                     {"G--", "-BX", "XP-", "-G-", "B-X", "XGP", "-B-", "P-X", "-XG", "G-B", "X-P", "-G-", "BX-", "-PX"},
                     82,
                     {"S--", "-S-", "--S", "S-S", "-S-", "S--", "-SS", "S-S"},
                     {0.8f, 0.9f, 0.98f, 1}};

// Fifteen rows end at 8 + 14 * 5 = 78, again 9 units short of the finish. Here too a row has one
// obstacle at most.
const Track kClothes2{
    8,
    {"-P-", "GX-", "-XB", "P-G", "X-B", "-G-", "BXP", "-G-", "X-P", "G-X", "-BX", "P-G", "-X-", "GPB", "X-G"},
    87,
    {"-S-", "S-S", "--S", "SS-", "-S-", "S-S", "-S-", "SSS"},
    {0.98f, 0.88f, 0.92f, 1}};

constexpr float kLaneX = 1.1f;
constexpr float kTrackWidth = 4;
constexpr float kTrackBehind = 12;
constexpr float kTrackPast = 25;
constexpr vec3 kPlayerBox{0.8f, 2, 0.8f};
// Carried at the side, where the camera behind the runner sees the whole stack.
constexpr vec3 kStackAt{0.65f, 0.9f, 0.3f};
constexpr vec3 kPieceSize{0.55f, 0.07f, 0.4f};
// Slightly more than the 0.07 height of a piece: the gap of 0.005 keeps neighbouring pieces from
// sharing a face.
constexpr float kPieceStep = 0.075f;
constexpr vec3 kObstacleSize{1, 0.8f, 0.4f};
constexpr vec3 kCameraAt{0, 6.5f, -6};
constexpr vec3 kCameraLookAt{0, 1.5f, 4.5f};

// The ironing board: where it starts, its width, its spot rows and the iron's box.
constexpr float kBoardZ = -400;
constexpr float kBoardWidth = 3;
constexpr float kBoardFirstSpot = 10;
constexpr float kSpotGap = 6;
constexpr float kSpotLaneX = 0.85f;
constexpr vec3 kIronBox{0.9f, 1.2f, 1.2f};
constexpr vec3 kIronCameraAt{0, 5.5f, -5.5f};
constexpr vec3 kIronCameraLookAt{0, 0.5f, 5};
constexpr vec3 kConfettiAt{0, 3, 3};

// The member initialisers create the materials, so each Palette built makes its own set.
// buildScene builds one and passes it to the other builders, which keeps the runner, the pickups
// and the iron on the same green, blue and pink.
struct Palette {
  MaterialRef green = kit::material("green clothes", {0.3f, 0.78f, 0.4f, 1});
  MaterialRef blue = kit::material("blue clothes", {0.25f, 0.5f, 0.95f, 1});
  MaterialRef pink = kit::material("pink clothes", {0.98f, 0.5f, 0.72f, 1});
  MaterialRef board = kit::material("board", {0.75f, 0.85f, 0.95f, 1});
  MaterialRef crease = kit::material("crease", {0.55f, 0.55f, 0.62f, 1});
  MaterialRef steel = kit::material("steel", {0.82f, 0.84f, 0.88f, 1});
  MaterialRef handle = kit::material("handle", {0.2f, 0.25f, 0.35f, 1});
};

// The codes 1 to 3 are what clothesClothes gets as its colour. Zero stands for no clothes, which
// lets buildTrack use the result directly as a condition; '-' and any unknown letter end up there.
int colourCode(char letter) { return letter == 'G' ? 1 : letter == 'B' ? 2 : letter == 'P' ? 3 : 0; }

// --- the runner ---

playerClothes& buildRunner(World& w, const Palette& c) {
  GameObject& runner = runners::runnerObject(w, kPlayerBox);
  playerClothes& player = runner.add<playerClothes>();
  player.green = c.green;
  player.blue = c.blue;
  player.pink = c.pink;
  player.currentMat = c.green;
  GameObject& figure = runners::puppetFigure(w, runner, {0, 0, 0}, kit::colours::white);
  figure.get<Animator>()->setController(kit::walkController());
  // The whole stack is built up front and hidden, with piece i at 0.9 + 0.075 * i above the
  // runner's origin. The names count from 1, so c[0] is called "c1". Green is just the starting
  // material, matching currentMat.
  for (size_t i = 0; i < player.c.size(); ++i)
    player.c[i] = kit::shape(runner, "c" + str(static_cast<int>(i) + 1))
                      .at(kStackAt + vec3(0, kPieceStep * static_cast<float>(i), 0))
                      .size(kPieceSize)
                      .material(c.green)
                      .hidden();
  // Placed while the runner is still at the origin, so the offset can be used directly as a
  // position; as a child the camera then follows the run.
  player.cam1 = kit::camera(w).at(kCameraAt).lookAt(kCameraLookAt);
  player.cam1->setParent(&runner);
  return player;
}

// A T-shirt standing on the track, facing the runner.
void buildPickup(World& w, vec3 at, int code, const Palette& c) {
  GameObject& pickup = runners::trackZone(w, "good", at, {0.8f, 3, 0.6f});
  kit::shape(pickup, "shirt").at({0, 0.6f, 0}).size({0.45f, 0.55f, 0.08f});
  // One loop makes both sleeves: the sign of x picks the side and also the tilt, so the left
  // sleeve is turned by -30 degrees and the right one by 30.
  for (float x : {-0.3f, 0.3f})
    kit::shape(pickup, "sleeve").at({x, 0.78f, 0}).rotated({0, 0, x < 0 ? -30.0f : 30.0f}).size({0.22f, 0.16f, 0.08f});
  // The shapes above get no material here. The component receives the colour code together with
  // all three materials instead.
  clothesClothes& clothes = pickup.add<clothesClothes>();
  clothes.color = code;
  clothes.green = c.green;
  clothes.blue = c.blue;
  clothes.pink = c.pink;
}

void buildTrack(World& w, const Track& track, const Palette& c) {
  runners::trackGround(w, -kTrackBehind, track.finishZ + kTrackPast, kTrackWidth, kit::colours::track, track.land);
  float z = track.firstZ;
  for (const char* row : track.rows) {
    for (int lane = 0; lane < 3; ++lane) {
      // Lanes 0, 1 and 2 become x = -1.1, 0 and 1.1. A new lane count would need changes here, in
      // the loop bound and in the row strings.
      vec3 at{kLaneX * static_cast<float>(lane - 1), 0, z};
      // A lane holds either an obstacle or clothes. The "-4" is the text on the block; no amount
      // is handed over here.
      if (row[lane] == 'X')
        runners::labelledBlock(w, "obstacle", at, kObstacleSize, kit::colours::bad, "-4");
      else if (int code = colourCode(row[lane]))
        buildPickup(w, at, code, c);
    }
    z += kRowGap;
  }
  runners::finishLine(w, "finish", track.finishZ, kTrackWidth);
}

// --- the ironing finale ---

clothesIron& buildIron(World& w, playerClothes& player, const Palette& c) {
  GameObject& iron = runners::runnerObject(w, kIronBox, "iron");
  // The iron comes from the same helper as the runner, so its tag is set explicitly to keep it
  // from passing for a second runner.
  iron.setTag("Untagged");
  // Has to come before the camera is built below, because that reads the iron's position to place
  // itself.
  iron.at({0, 0, kBoardZ});
  clothesIron& behaviour = iron.add<clothesIron>();
  kit::shape(iron, "plate").at({0, 0.12f, 0}).size({0.8f, 0.2f, 1.1f}).material(c.steel);
  kit::shape(iron, "nose").mesh(Mesh::cylinder).at({0, 0.12f, 0.55f}).size({0.8f, 0.1f, 0.4f}).material(c.steel);
  kit::shape(iron, "body").at({0, 0.4f, -0.05f}).size({0.6f, 0.35f, 0.8f}).material(c.handle);
  kit::shape(iron, "handle").at({0, 0.75f, 0}).size({0.14f, 0.14f, 0.7f}).material(c.handle);
  behaviour.steamPar = runners::burstEffect("steamPar", kit::colours::white, 30);
  // The player gets hold of the iron and of its camera, the two things it needs to reach the
  // finale.
  player.iron = &iron;
  player.cam2 = kit::camera(w)
                    .at(iron.transform().position() + kIronCameraAt)
                    .lookAt(iron.transform().position() + kIronCameraLookAt);
  player.cam2->setParent(&iron);
  // Off from the start, so the scene opens on cam1, the view behind the runner.
  player.cam2->setActive(false);
  behaviour.winPar = kit::winConfetti(iron, "winPar").at(kConfettiAt);
  return behaviour;
}

void buildBoard(World& w, const Track& track, const Palette& c) {
  // The finish lies 4 units past the place where one more row would go. With eight rows that is
  // -400 + 10 + 6 * 8 + 4 = -338, while the last spots are at -348.
  float end = kBoardZ + kBoardFirstSpot + kSpotGap * static_cast<float>(track.spots.size()) + 4;
  // The ground runs from 6 units before the iron's start to 10 past the finish. With eight rows
  // that is -406 to -328: 78 long and centred on -367, well clear of the track, whose ground
  // starts at -12.
  kit::ground(w, "board")
      .at({0, 0, (kBoardZ - 6 + end + 10) / 2})
      .size({kBoardWidth, end + 10 - (kBoardZ - 6)})
      .material(c.board);
  float z = kBoardZ + kBoardFirstSpot;
  for (const char* row : track.spots) {
    for (int lane = 0; lane < 3; ++lane)
      if (row[lane] == 'S') {
        GameObject& spot =
            runners::trackZone(w, "good", {kSpotLaneX * static_cast<float>(lane - 1), 0, z}, {0.6f, 2, 0.6f});
        kit::shape(spot, "crease").at({0, 0.02f, 0}).size({0.55f, 0.03f, 0.5f}).material(c.crease).decalLayer(1);
      }
    z += kSpotGap;
  }
  runners::finishLine(w, "finish", end, kBoardWidth);
}

// --- the interface ---

void buildInterface(World& w, playerClothes& player, clothesIron& iron) {
  GameObject& canvas = runners::runnerScreen(w, player);
  // Copied after runnerScreen has been given the player, so that the runner and the iron are
  // steered by the same joystick.
  iron.joystick = player.joystick;
  player.levelText = runners::levelTextOn(canvas);
  iron.bonusText =
      kit::text(canvas, "bonusText").at({0, 560}).size({600, 200}).fontSize(150).colour(kit::colours::coin).get<Text>();
  // The button of the closing dialog calls the player's next, although the dialog itself is held
  // by the iron.
  auto win = kit::dialog(canvas, "winButton").title("All ironed!").button("Next").onClick(player, &playerClothes::next);
  iron.winButton = win;
  iron.finalText =
      kit::text(win, "finalText").at({0, -30}).size({820, 130}).fontSize(80).colour(kit::colours::coin).get<Text>();
}

// The order matters: buildIron fills in fields of the player, and buildInterface links the player
// with the iron, so both must exist by then.
void buildScene(World& w, const Track& track) {
  Palette colours;
  kit::sun(w);
  playerClothes& player = buildRunner(w, colours);
  buildTrack(w, track, colours);
  clothesIron& iron = buildIron(w, player, colours);
  buildBoard(w, track, colours);
  buildInterface(w, player, iron);
}

// Registered during static initialisation. Both tracks are defined earlier in this file and are
// therefore initialised first, and the lambdas can name them without a capture.
SceneRegistration clothes{"clothes", [](World& w) { buildScene(w, kClothes); }};
SceneRegistration clothes2{"clothes2", [](World& w) { buildScene(w, kClothes2); }};

}  // namespace
