// The two sushi tracks. The waiter walks sideways: its object is turned so that its own right
// axis, along which it moves, runs along +z, and everything it shows is turned back to face the
// run. The steering clamp is off centre (x from -1.4 to 1.6), so the three lanes (x = -0.9, 0.1,
// 1.1) and the camera are centred on x = 0.1. Past the finish line the tables ("case") span the
// track, enough of them to empty the largest tray the track can fill.
#include <vector>

#include "common/scene_kit.h"
#include "runners/common/runner_scene.h"
#include "runners/common/track_scene.h"
#include "runners/stacking/sushi/sushi.h"

using namespace engine;

namespace {

// buildItem turns each kind into a trigger whose tag playerSushi reacts to: "good", "coin" or
// "bad".
enum class Kind { sushi, cup, obstacle };

struct Item {
  Kind kind;
  float x, z;
};

// The tracks below fill this by position, so a field moved or inserted here shifts the values
// after the item list.
struct Track {
  std::vector<Item> items;
  float finishZ;
  int tables;
  Colour land;
};

constexpr float kCentreX = 0.1f;
constexpr float kLeft = kCentreX - 1.0f;
constexpr float kMiddle = kCentreX;
constexpr float kRight = kCentreX + 1.0f;

// Holds 13 sushi and 3 cups. A waiter who takes them all and hits nothing is left with 13 - 12 = 1
// after the first table, and the second table empties the tray.
const Track kSushi{
    {
        {Kind::sushi, kMiddle, 7},  {Kind::sushi, kMiddle, 9},    {Kind::sushi, kMiddle, 11},
        {Kind::cup, kLeft, 15},     {Kind::obstacle, kRight, 15}, {Kind::sushi, kRight, 19},
        {Kind::sushi, kRight, 21},  {Kind::sushi, kRight, 23},    {Kind::obstacle, kLeft, 23},
        {Kind::cup, kMiddle, 27},   {Kind::obstacle, kLeft, 27},  {Kind::sushi, kLeft, 31},
        {Kind::sushi, kLeft, 33},   {Kind::sushi, kLeft, 35},     {Kind::obstacle, kMiddle, 35},
        {Kind::sushi, kMiddle, 39}, {Kind::sushi, kMiddle, 41},   {Kind::cup, kRight, 45},
        {Kind::sushi, kRight, 49},  {Kind::sushi, kRight, 51},    {Kind::obstacle, kMiddle, 51},
    },
    58,
    5,
    {0.85f, 0.75f, 0.6f, 1},
};

// Holds 16 sushi, again two tables' worth, and 4 cups. That is one cup more than the player has
// objects to show, though the count and the score still include it.
const Track kSushi2{
    {
        {Kind::sushi, kLeft, 7},      {Kind::sushi, kLeft, 9},     {Kind::obstacle, kRight, 9},
        {Kind::cup, kMiddle, 13},     {Kind::obstacle, kLeft, 13}, {Kind::sushi, kRight, 17},
        {Kind::sushi, kRight, 19},    {Kind::sushi, kRight, 21},   {Kind::obstacle, kMiddle, 21},
        {Kind::cup, kRight, 25},      {Kind::obstacle, kLeft, 25}, {Kind::sushi, kMiddle, 29},
        {Kind::sushi, kMiddle, 31},   {Kind::sushi, kMiddle, 33},  {Kind::sushi, kMiddle, 35},
        {Kind::obstacle, kRight, 35}, {Kind::cup, kLeft, 39},      {Kind::obstacle, kMiddle, 39},
        {Kind::sushi, kLeft, 43},     {Kind::sushi, kLeft, 45},    {Kind::sushi, kLeft, 47},
        {Kind::sushi, kMiddle, 51},   {Kind::sushi, kMiddle, 53},  {Kind::cup, kRight, 57},
        {Kind::sushi, kRight, 61},    {Kind::sushi, kRight, 63},   {Kind::obstacle, kLeft, 63},
    },
    70,
    5,
    {0.7f, 0.78f, 0.7f, 1},
};

constexpr float kTrackWidth = 4.2f;
constexpr float kTrackBehind = 12;
constexpr float kFirstTableAfter = 4;
constexpr float kTableGap = 4;
constexpr float kTrackPast = 15;
constexpr vec3 kPlayerBox{0.8f, 2, 0.8f};
// The waiter's object turns its right axis onto +z; its look turns back.
constexpr vec3 kRunnerTurn{0, -90, 0};
// Must stay the exact opposite of kRunnerTurn: the two cancel out, so positions inside the look
// read as x across the track and +z along the run.
constexpr vec3 kLookTurn{0, 90, 0};
// Carried at the side, where the camera behind the waiter sees it.
constexpr vec3 kTrayAt{0.75f, 1.05f, 0.3f};
// Four by four gives 16 pieces a layer, so the 48 slots of the player make three layers.
constexpr int kTrayColumns = 4;
constexpr int kTrayRows = 4;
constexpr float kPieceGap = 0.21f;
constexpr float kLayerGap = 0.12f;
constexpr vec3 kCupsAt{-0.55f, 1.05f, 0.1f};
constexpr float kCupGap = 0.26f;
constexpr vec3 kConfettiAt{0, 3, 3};
constexpr vec3 kCameraAt{kCentreX, 7.5f, -6};
constexpr vec3 kCameraLookAt{kCentreX, 1, 4.5f};

// Constructing a Palette creates its materials, so one is made per scene and handed down by
// reference for the shapes to share.
struct Palette {
  MaterialRef body = kit::material("waiter", {0.15f, 0.15f, 0.2f, 1});
  MaterialRef apron = kit::material("apron", kit::colours::white);
  MaterialRef skin = kit::material("skin", {0.98f, 0.8f, 0.65f, 1});
  MaterialRef tray = kit::material("tray", {0.55f, 0.15f, 0.12f, 1});
  MaterialRef rice = kit::material("rice", {0.97f, 0.97f, 0.93f, 1});
  MaterialRef salmon = kit::material("salmon", {1.0f, 0.5f, 0.35f, 1});
  MaterialRef cup = kit::material("cup", {0.5f, 0.7f, 0.45f, 1});
  MaterialRef obstacle = kit::material("obstacle", kit::colours::bad);
  MaterialRef table = kit::material("table", {0.55f, 0.35f, 0.2f, 1});
  MaterialRef mat = kit::material("table mat", {0.9f, 0.85f, 0.6f, 1});
};

// --- the waiter ---

void buildTray(GameObject& look, playerSushi& player, const Palette& c) {
  kit::shape(look, "tray").at(kTrayAt).size({0.95f, 0.04f, 0.95f}).material(c.tray);
  // Each layer of sixteen fills before the next starts, front row first.
  const int perLayer = kTrayColumns * kTrayRows;
  for (size_t i = 0; i < player.s.size(); ++i) {
    int n = static_cast<int>(i);
    int layer = n / perLayer;
    int row = n % perLayer / kTrayColumns;
    int col = n % kTrayColumns;
    // Columns and rows are centred on the tray by the 1.5, half of the index range 0 to 3, giving
    // offsets from -0.315 to 0.315. Index 17 is layer 1, row 0, column 1: x -0.105, height 0.07 +
    // 0.12 = 0.19 and z 0.315 from the tray's own position.
    vec3 at =
        kTrayAt + vec3(kPieceGap * (static_cast<float>(col) - 1.5f), 0.07f + kLayerGap * static_cast<float>(layer),
                       kPieceGap * (1.5f - static_cast<float>(row)));
    // An empty parent holds the rice and the fish, so switching this one object shows or hides the
    // whole piece. Names count from 1 while the slots count from 0.
    GameObject& piece = look.world().create("s" + str(n + 1), &look).atLocal(at);
    kit::shape(piece, "rice").size({0.17f, 0.08f, 0.17f}).material(c.rice);
    kit::shape(piece, "fish").at({0, 0.05f, 0}).size({0.18f, 0.03f, 0.19f}).material(c.salmon);
    piece.setActive(false);
    // playerSushi::start copies these slots into its display, so they have to be filled before it
    // runs.
    player.s[i] = &piece;
  }
  // The cups stand in a row along the run, 0.26 apart, and start hidden because the count starts
  // at 0.
  for (size_t i = 0; i < player.c.size(); ++i)
    player.c[i] = kit::shape(look, "c" + str(static_cast<int>(i) + 1))
                      .mesh(Mesh::cylinder)
                      .at(kCupsAt + vec3(0, 0.08f, kCupGap * static_cast<float>(i)))
                      .size({0.16f, 0.08f, 0.16f})
                      .material(c.cup)
                      .hidden();
}

playerSushi& buildWaiter(World& w, const Palette& c) {
  GameObject& runner = runners::runnerObject(w, kPlayerBox);
  runner.rotated(kRunnerTurn);
  playerSushi& player = runner.add<playerSushi>();
  // Everything visible hangs on this child rather than on the runner, whose own axes are turned
  // for the sideways walk.
  GameObject& look = w.create("look", &runner);
  look.transform().setLocalEulerAngles(kLookTurn);
  kit::shape(look, "body").mesh(Mesh::capsule).at({0, 0.8f, 0}).size({0.6f, 0.8f, 0.6f}).material(c.body);
  kit::shape(look, "apron").at({0, 0.7f, 0.29f}).size({0.4f, 0.6f, 0.04f}).material(c.apron);
  kit::shape(look, "head").mesh(Mesh::sphere).at({0, 1.85f, 0}).size(0.45f).material(c.skin);
  buildTray(look, player, c);
  kit::camera(w).at(kCameraAt).lookAt(kCameraLookAt).follow(runner);
  player.winPar = kit::winConfetti(look, "winPar").at(kConfettiAt);
  return player;
}

// --- the track ---

void buildItem(World& w, const Item& item, const Palette& c) {
  vec3 at{item.x, 0, item.z};
  switch (item.kind) {
    case Kind::sushi: {
      GameObject& o = runners::trackZone(w, "good", at, {0.8f, 2.5f, 0.6f});
      kit::shape(o, "plate").mesh(Mesh::cylinder).at({0, 0.5f, 0}).size({0.6f, 0.02f, 0.6f}).material(c.rice);
      kit::billboard(o, "sushi").sprite("sushi").at({0, 0.85f, 0}).size(0.65f);
      break;
    }
    case Kind::cup: {
      GameObject& o = runners::trackZone(w, "coin", at, {0.8f, 2.5f, 0.6f});
      kit::billboard(o, "cup").sprite("cup").at({0, 0.8f, 0}).size(0.8f);
      break;
    }
    case Kind::obstacle:
      // Unlike food and cups, an obstacle stays in place after a hit, so it keeps its box visible
      // as the thing to steer round.
      kit::triggerBox(w, "bad").tag("bad").at({item.x, 0.5f, item.z}).size({0.8f, 1, 0.6f}).material(c.obstacle);
      break;
  }
}

// A table across the track where the waiter serves; diners sit at both ends.
void buildTable(World& w, float z, const Palette& c) {
  // The zone is as wide as the track, 2.1 to each side, while steering keeps the waiter between
  // -1.4 and 1.6, so a table cannot be walked around.
  GameObject& table = runners::trackZone(w, "case", {0, 0, z}, {kTrackWidth, 3, 0.6f});
  kit::shape(table, "mat").at({0, 0.02f, 0}).size({kTrackWidth, 0.04f, 0.6f}).material(c.mat);
  for (float side : {-1.0f, 1.0f}) {
    // The table tops lie outside the track: centred at 2.1 + 0.8 = 2.9 and 1.2 wide, they begin at
    // 2.3, clear of the edge, with the diner at 3.4.
    float x = side * (kTrackWidth / 2 + 0.8f);
    kit::shape(table, "top").at({x, 0.8f, 0}).size({1.2f, 0.08f, 1.0f}).material(c.table);
    kit::shape(table, "leg").at({x, 0.4f, 0}).size({0.15f, 0.8f, 0.15f}).material(c.table);
    kit::billboard(table, "diner").sprite("passenger").at({x + side * 0.5f, 1.2f, 0}).size(1.0f);
  }
}

void buildTrack(World& w, const Track& track, const Palette& c) {
  // Lies one gap beyond the last table. With the finish at 58 and five tables this is 58 + 4 + 20
  // = 82, and the ground runs on to 97.
  float tablesEnd = track.finishZ + kFirstTableAfter + kTableGap * static_cast<float>(track.tables);
  runners::trackGround(w, -kTrackBehind, tablesEnd + kTrackPast, kTrackWidth, kit::colours::track, track.land);
  for (const Item& item : track.items) buildItem(w, item, c);
  runners::finishLine(w, "finish", track.finishZ, kTrackWidth);
  // For the finish at 58 the tables stand at 62, 66, 70, 74 and 78.
  for (int i = 0; i < track.tables; ++i)
    buildTable(w, track.finishZ + kFirstTableAfter + kTableGap * static_cast<float>(i), c);
}

// --- the interface ---

void buildInterface(World& w, playerSushi& player) {
  GameObject& canvas = runners::runnerScreen(w, player);
  player.levelText = runners::levelTextOn(canvas);
  auto win = kit::dialog(canvas, "winButton").button("Next", kit::colours::orange).onClick(player, &playerSushi::next);
  // The dialog's title doubles as the score line: checkWin writes the earnings into it when the
  // run ends.
  player.finalText = win.titleObject().setName("finalText").get<Text>();
  player.winButton = win;
}

// The waiter comes before the interface because the interface stores its texts and win button in
// the player and binds the button to it.
void buildScene(World& w, const Track& track) {
  Palette colours;
  kit::sun(w);
  playerSushi& player = buildWaiter(w, colours);
  buildTrack(w, track, colours);
  buildInterface(w, player);
}

// The names must match those in the rotation of sushi.cpp, which loads the next track by name.
SceneRegistration sushi{"sushi", [](World& w) { buildScene(w, kSushi); }};
SceneRegistration sushi2{"sushi2", [](World& w) { buildScene(w, kSushi2); }};

}  // namespace
