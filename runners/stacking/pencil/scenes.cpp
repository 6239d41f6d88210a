// The two pencil tracks. The pencil rides its carrier from the origin along +z, standing on
// its tip; pens, bad pens, obstacles and paper pieces sit in three lanes (x = -0.85, 0, 0.85),
// and past the finish line a long sheet of paper strips, enough for the longest pencil, is
// where it writes itself down to nothing.
#include <string>
#include <vector>

#include "common/scene_kit.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "runners/common/runner_scene.h"
#include "runners/common/track_scene.h"
#include "runners/stacking/pencil/pencil.h"

using namespace engine;

namespace {

// One letter a lane, left to right: P pen, B bad pen, X obstacle, W a paper piece, - none.
struct Track {
  float firstZ;
  std::vector<const char*> rows;
  float finishZ;
  Colour land;
};

constexpr float kRowGap = 4;

const Track kPencil{6, {"P-X", "WWW", "XPB", "W-W", "BXP", "WWW", "-BX", "P-B", "WWW"}, 44, {0.85f, 0.9f, 0.75f, 1}};
const Track kPencil2{
    6, {"-P-", "BWX", "P-W", "XBW", "-XP", "WWW", "PBX", "W-B", "XP-", "WWW"}, 48, {0.8f, 0.85f, 0.98f, 1}};

// A desk, so that the white paper stands out.
constexpr Colour kDesk{0.62f, 0.45f, 0.3f, 1};
constexpr float kLaneX = 0.85f;
constexpr float kTrackWidth = 3.2f;
constexpr float kTrackBehind = 12;
constexpr float kTrackPast = 35;
// Past the finish: more strips than the longest pencil has sizes.
constexpr int kFinalStrips = 36;
constexpr float kStripGap = 0.55f;
constexpr float kStripDepth = 0.45f;
constexpr vec3 kPaperPiece{0.8f, 0.02f, 1.2f};
constexpr float kTriggerReach = 2.5f;

// The pencil in its own units (its scale is about 0.22 at the start size): the tip from 0 to
// 1.5, the body to 8.5, the eraser to 9.5.
constexpr vec3 kPencilBox{4.5f, 9.5f, 2.7f};
constexpr float kLengthAtStart = 0.22f;
constexpr vec3 kConfettiAt{0, 4, 3};
constexpr vec3 kCameraAt{0, 5.5f, -6};
constexpr vec3 kCameraLookAt{0, 1.5f, 4};

struct Palette {
  MaterialRef wood = kit::material("wood", {0.98f, 0.82f, 0.55f, 1});
  MaterialRef lead = kit::material("lead", kit::colours::dark);
  MaterialRef paint = kit::material("pencil paint", {1.0f, 0.78f, 0.1f, 1});
  MaterialRef eraser = kit::material("eraser", {0.98f, 0.55f, 0.65f, 1});
  MaterialRef ferrule = kit::material("ferrule", {0.8f, 0.8f, 0.85f, 1});
  MaterialRef paper = kit::material("paper", kit::colours::white);
  MaterialRef black = kit::material("written", {0.15f, 0.15f, 0.2f, 1});
  MaterialRef pen = kit::material("pen", kit::colours::blue);
  MaterialRef penBad = kit::material("bad pen", kit::colours::bad);
};

// A trigger reaching from a flat piece up past the pencil, in the piece's own units.
void reachUp(GameObject& piece, float thickness) {
  float up = kTriggerReach / thickness;
  piece.add<BoxCollider>(vec3{1, up, 1}, vec3{0, up / 2, 0}).isTrigger = true;
}

// --- the pencil ---

playerPencil& buildPencil(World& w, const Palette& c) {
  GameObject& carrier = w.create("pencilParent");
  GameObject& pencilObject = w.create("pencil", &carrier).setTag("Player");
  pencilObject.add<BoxCollider>(kPencilBox, vec3{0, kPencilBox.y / 2, 0}).isTrigger = true;
  Rigidbody& body = pencilObject.add<Rigidbody>();
  body.isKinematic = true;
  body.useGravity = false;
  playerPencil& pencil = pencilObject.add<playerPencil>();
  carrier.add<pencilParent>().player = &pencilObject;

  GameObject& tip = w.create("part2", &pencilObject);
  kit::shape(tip, "wood").mesh(Mesh::cylinder).at({0, 0.9f, 0}).size({1.6f, 0.6f, 1.6f}).material(c.wood);
  kit::shape(tip, "lead").mesh(Mesh::sphere).at({0, 0.25f, 0}).size(0.6f).material(c.lead);
  GameObject& shaft = w.create("part1", &pencilObject);
  kit::shape(shaft, "body").mesh(Mesh::cylinder).at({0, 5, 0}).size({3, 3.5f, 3}).material(c.paint);
  kit::shape(shaft, "ferrule").mesh(Mesh::cylinder).at({0, 8.7f, 0}).size({3.05f, 0.2f, 3.05f}).material(c.ferrule);
  kit::shape(shaft, "eraser").mesh(Mesh::cylinder).at({0, 9.2f, 0}).size({2.9f, 0.3f, 2.9f}).material(c.eraser);
  pencil.part1 = &shaft;
  pencil.part2 = &tip;
  pencil.matBlack = c.black;
  pencilObject.scaled({kLengthAtStart / 2, kLengthAtStart, kLengthAtStart});

  kit::camera(w).at(kCameraAt).lookAt(kCameraLookAt).object().setParent(&carrier);
  pencil.winPar = kit::winConfetti(carrier, "winPar").at(kConfettiAt);
  return pencil;
}

// --- the track ---

GameObject& paperPiece(World& w, vec3 at, vec3 size, const Palette& c) {
  GameObject& piece =
      kit::shape(w, "paper").tag("paper").at(at + vec3(0, size.y / 2, 0)).size(size).material(c.paper).decalLayer(1);
  reachUp(piece, size.y);
  piece.add<paperObj>();
  return piece;
}

// A pen standing on the track with its cap up.
void pen(World& w, const char* tag, vec3 at, const MaterialRef& m, const char* label) {
  GameObject& o = runners::trackZone(w, tag, at, {0.6f, 3, 0.5f});
  kit::shape(o, "barrel").mesh(Mesh::cylinder).at({0, 0.55f, 0}).size({0.16f, 0.45f, 0.16f}).material(m);
  kit::shape(o, "cap").mesh(Mesh::cylinder).at({0, 1.1f, 0}).size({0.19f, 0.12f, 0.19f}).material(m);
  runners::trackLabel(o, label, {0, 1.55f, 0}, 0.4f);
}

void buildItem(World& w, char letter, vec3 at, const Palette& c) {
  switch (letter) {
    case 'P':
      pen(w, "pen", at, c.pen, "+5");
      break;
    case 'B':
      pen(w, "penBad", at, c.penBad, "-9");
      break;
    case 'X':
      runners::labelledBlock(w, "obstacle", at, {0.7f, 0.7f, 0.4f}, kit::colours::bad, "-9");
      break;
    case 'W':
      paperPiece(w, at, kPaperPiece, c);
      break;
    default:
      break;
  }
}

void buildTrack(World& w, playerPencil& pencil, const Track& track, const Palette& c) {
  runners::trackGround(w, -kTrackBehind, track.finishZ + kTrackPast, kTrackWidth, kDesk, track.land);
  float z = track.firstZ;
  for (const char* row : track.rows) {
    for (int lane = 0; lane < 3; ++lane) buildItem(w, row[lane], {kLaneX * static_cast<float>(lane - 1), 0, z}, c);
    z += kRowGap;
  }
  runners::finishLine(w, "finish", track.finishZ, kTrackWidth);
  float first = track.finishZ + 1.5f;
  // The sheet under the strips, which `destroyerPaper` can take away.
  pencil.paper = kit::shape(w, "sheet")
                     .at({0, 0.005f, first + kStripGap * kFinalStrips / 2})
                     .size({kTrackWidth - 0.2f, 0.01f, kStripGap * kFinalStrips + 1})
                     .material(kit::material("sheet", {0.92f, 0.95f, 1, 1}));
  for (int i = 0; i < kFinalStrips; ++i)
    paperPiece(w, {0, 0.01f, first + kStripGap * static_cast<float>(i)}, {kTrackWidth - 0.4f, 0.02f, kStripDepth}, c);
}

// --- the interface ---

constexpr kit::LevelPanelTexts kPanels{
    .won = "Written out!", .next = "Next", .lost = "Pencil lost!", .restart = "Restart"};

void buildScene(World& w, const Track& track) {
  Palette colours;
  kit::sun(w);
  playerPencil& pencil = buildPencil(w, colours);
  buildTrack(w, pencil, track, colours);
  GameObject& canvas = runners::runnerScreen(w, pencil);
  pencil.levelText = runners::levelTextOn(canvas);
  kit::levelPanels(canvas, pencil, kPanels);
}

SceneRegistration pencil{"pencil", [](World& w) { buildScene(w, kPencil); }};
SceneRegistration pencil2{"pencil2", [](World& w) { buildScene(w, kPencil2); }};

}  // namespace
