// The three dual-hole tracks. The runner starts at the origin and runs along +z with its two
// holes 1.2 either side of it, the dollar hole on the left; money lies in runs of rows across
// three lanes (x = -1.2, 0, 1.2), and between runs there is room to turn the pair round. The
// camera scrolls with the runner rather than following it.
#include <vector>

#include "common/camera_flower.h"
#include "common/scene_kit.h"
#include "platform/physics/physics.h"
#include "runners/common/runner_scene.h"
#include "runners/common/track_scene.h"
#include "runners/gates/dualhole/dualhole.h"

using namespace engine;

namespace {

// Rows of money from `z` on, one row every kRowGap; `lanes` reads left, middle, right, with
// 'D' for a dollar, 'C' for a coin and '.' for nothing.
struct MoneyRun {
  float z;
  int rows;
  const char* lanes;
};

struct Track {
  std::vector<MoneyRun> runs;
  float finishZ;
  Colour ground;
};

const Track kDualhole{{{6, 4, "D.C"}, {16, 4, "C.D"}, {26, 5, ".D."}, {38, 4, "D.C"}}, 50, {0.9f, 0.86f, 0.78f, 1}};
const Track kDualhole2{
    {{6, 5, "D.C"}, {16, 5, "C.D"}, {27, 4, ".C."}, {37, 4, "C.D"}, {47, 5, ".D."}}, 60, {0.84f, 0.9f, 0.95f, 1}};
const Track kDualhole3{{{6, 4, "C.D"}, {15, 4, "D.C"}, {24, 4, ".C."}, {33, 4, ".D."}, {42, 4, "C.D"}, {51, 6, "D.C"}},
                       66,
                       {0.92f, 0.88f, 0.95f, 1}};

constexpr float kRowGap = 1.1f;
constexpr float kLaneX = 1.2f;
constexpr float kHoleX = 1.2f;
constexpr float kTrackWidth = 5.2f;
constexpr float kTrackFromZ = -8;
constexpr float kTrackAfterFinish = 20;
constexpr vec3 kRunnerBox{0.5f, 1, 0.5f};
// The hole's trigger reaches from just above the ground over the money lying on it.
constexpr vec3 kHoleTrigger{1.3f, 1, 1.3f};
constexpr float kHoleTriggerFrom = 0.05f;
constexpr float kHoleRim = 1.6f;
constexpr float kHolePit = 1.25f;
constexpr float kHoleIconY = 1.5f;
constexpr float kHoleIcon = 0.8f;
constexpr vec3 kMoneySize{0.55f, 0.22f, 0.4f};
constexpr float kMoneyPictureY = 0.5f;
constexpr float kMoneyPicture = 0.7f;
// The camera rig scrolls level with the track; the camera on it looks down the track.
constexpr vec3 kCameraAt{0, 8.5f, -6.5f};
constexpr vec3 kCameraLooksAt{0, 0, 3.5f};

// What each money kind and its hole look like.
struct MoneyKind {
  char letter;
  const char* tag;
  const char* sprite;
  Colour colour;
  int32_t holeType;
};
const MoneyKind kMoneyKinds[] = {{'D', "dollar", "cash", {0.3f, 0.72f, 0.35f, 1}, 1},
                                 {'C', "coin", "coin", kit::colours::coin, 2}};

const MoneyKind* kindOf(char letter) {
  for (const MoneyKind& k : kMoneyKinds)
    if (k.letter == letter) return &k;
  return nullptr;
}

GameObject& buildHole(dualholePlayer& player, const MoneyKind& kind, float x) {
  GameObject& hole = kit::zone(player.gameObject(), std::string(kind.tag) + " hole")
                         .tag("trigger")
                         .at({x, 0, 0})
                         .size(kHoleTrigger)
                         .centre({0, kHoleTriggerFrom + kHoleTrigger.y / 2, 0});
  auto& h = hole.add<dualholeHole>();
  h.type = kind.holeType;
  h.player = &player.gameObject();
  kit::shape(hole, "rim")
      .mesh(Mesh::cylinder)
      .at({0, 0.01f, 0})
      .size({kHoleRim, 0.01f, kHoleRim})
      .material(kit::material(std::string(kind.tag) + " rim", kind.colour))
      .decalLayer(1);
  kit::shape(hole, "pit")
      .mesh(Mesh::cylinder)
      .at({0, 0.02f, 0})
      .size({kHolePit, 0.01f, kHolePit})
      .material(kit::material("pit", kit::colours::dark))
      .decalLayer(2);
  kit::billboard(hole, "sign").sprite(kind.sprite).at({0, kHoleIconY, 0}).size(kHoleIcon);
  return hole;
}

dualholePlayer& buildRunner(World& w) {
  GameObject& runner = runners::runnerObject(w, kRunnerBox);
  dualholePlayer& player = runner.add<dualholePlayer>();
  player.pivot = &w.create("pivot", &runner);
  player.leftHole = &buildHole(player, kMoneyKinds[0], -kHoleX);
  player.rightHole = &buildHole(player, kMoneyKinds[1], kHoleX);
  player.winPar = kit::winConfetti(runner, "winPar").at({0, 1, 3});
  return player;
}

void buildMoney(World& w, const MoneyKind& kind, vec3 at) {
  GameObject& money = w.create(kind.tag).setTag(kind.tag).at(at);
  money.add<BoxCollider>(kMoneySize, vec3(0, kMoneySize.y / 2, 0));
  money.add<Rigidbody>();
  money.add<dualholeMoney>();
  kit::shape(money, "body")
      .at({0, kMoneySize.y / 2, 0})
      .size(kMoneySize)
      .material(kit::material(kind.tag, kind.colour));
  kit::billboard(money, "picture").sprite(kind.sprite).at({0, kMoneyPictureY, 0}).size(kMoneyPicture);
}

void buildTrack(World& w, const Track& track) {
  const float laneX[] = {-kLaneX, 0, kLaneX};
  for (const MoneyRun& run : track.runs)
    for (int row = 0; row < run.rows; ++row)
      for (int lane = 0; lane < 3; ++lane)
        if (const MoneyKind* kind = kindOf(run.lanes[lane]))
          buildMoney(w, *kind, {laneX[lane], 0, run.z + kRowGap * static_cast<float>(row)});
  runners::finishLine(w, "Finish", track.finishZ, kTrackWidth);
  runners::trackGround(w, kTrackFromZ, track.finishZ + kTrackAfterFinish, kTrackWidth, track.ground,
                       kit::colours::grass);
}

void buildCamera(World& w, dualholePlayer& player) {
  GameObject& rig = w.create("cam");
  rig.add<cameraFlower>().player = &player.gameObject();
  kit::camera(w).at(kCameraAt).lookAt(kCameraLooksAt).object().setParent(&rig);
}

void buildInterface(World& w, dualholePlayer& player) {
  GameObject& ui = kit::canvas(w);
  player.joystick = &kit::joystick(ui);
  kit::text(ui, "hint")
      .at({0, 820})
      .size({1000, 140})
      .value("Dollars to green, coins to gold")
      .fontSize(64)
      .colour(kit::colours::dark);
  player.beginText = kit::button(ui, "beginText")
                         .at({0, -760})
                         .size({620, 190})
                         .label("START")
                         .onClick(player, &dualholePlayer::begin);
  kit::levelPanels(ui, player, {"You win!", "NEXT", "Wrong hole!", "RESTART"});
}

void buildDualhole(World& w, const Track& track) {
  // Money that has met a hole falls through the ground and meets nothing on its way down.
  Physics::ignoreLayerCollision(Layers::index("pass through"), Layers::index("Default"));
  Physics::ignoreLayerCollision(Layers::index("pass through"), Layers::index("pass through"));
  kit::sun(w);
  buildTrack(w, track);
  dualholePlayer& player = buildRunner(w);
  buildCamera(w, player);
  buildInterface(w, player);
}

SceneRegistration dualhole{"dualhole", [](World& w) { buildDualhole(w, kDualhole); }};
SceneRegistration dualhole2{"dualhole2", [](World& w) { buildDualhole(w, kDualhole2); }};
SceneRegistration dualhole3{"dualhole3", [](World& w) { buildDualhole(w, kDualhole3); }};

}  // namespace
