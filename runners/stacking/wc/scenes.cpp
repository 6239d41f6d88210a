// The two drains of the toilet plunge, seen from above: the toilet starts at the top and sinks
// toward -z (its own down axis, the object turned a quarter about x). Pickups lie in rows of
// three lanes inside the steering clamp, each row written as a string: 'G' a clean pickup
// ("good"), 'B' a dirty one ("bad"), '.' nothing. The finish lies past the last row.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "common/scene_kit.h"
#include "runners/common/runner_scene.h"
#include "runners/common/track_scene.h"
#include "runners/stacking/wc/wc.h"

using namespace engine;

namespace {

struct Drain {
  std::vector<const char*> rows;
  Colour water;
};

const Drain kWc{
    {"G.B", "B.G", ".G.", "BGB", "G.B", ".BG", "GB.", "B.G", "BGB", ".G."},
    {0.55f, 0.75f, 0.8f, 1},
};
const Drain kWc2{
    {".GB", "BG.", "G.B", "BBG", ".G.", "GB.", "B.G", "GBB", ".BG", "G.B", "BG.", ".G."},
    {0.5f, 0.68f, 0.6f, 1},
};

constexpr std::array<float, 3> kLanes{-1.5f, -0.21f, 1.08f};
constexpr float kFirstRowZ = -10;
constexpr float kRowGap = 5;
constexpr float kFinishGap = 6;
constexpr float kDrainTop = 8;
constexpr float kDrainPast = 20;
constexpr float kDrainWidth = 5.4f;
constexpr float kDrainCentreX = -0.21f;
constexpr float kFloorY = -1;
constexpr vec3 kPickupZone{0.9f, 2, 0.9f};
constexpr float kPickupSize = 0.9f;
constexpr vec3 kToiletRotation{90, 0, 0};
constexpr vec3 kToiletBox{1.0f, 1.0f, 2};  // local y is world +z, local z world -y
constexpr float kToiletSize = 2.2f;
constexpr float kAboveToilet = -0.3f;  // local z toward the camera
constexpr float kPieceRing = 0.5f;
constexpr float kPieceSize = 0.36f;
constexpr vec3 kCameraAt{0, 13, -8};
constexpr vec3 kCameraLookAt{0, 0, -5};
constexpr vec3 kConfettiAt{0, 3, -3};

// --- the toilet ---

playerWc& buildToilet(World& w) {
  GameObject& toilet = runners::runnerObject(w, kToiletBox, "toilet");
  toilet.transform().setLocalEulerAngles(kToiletRotation);
  playerWc& player = toilet.add<playerWc>();
  kit::billboard(toilet, "toilet picture").sprite("toilet").size(kToiletSize);
  player.dirt = kit::billboard(toilet, "dirt")
                    .sprite("circle")
                    .tint({0.45f, 0.3f, 0.15f, 0.85f})
                    .at({0, -0.15f, kAboveToilet})
                    .size(0.8f);
  // The pieces ring the bowl, the last ones on a second, inner ring.
  for (size_t i = 0; i < player.crap.size(); ++i) {
    float turn = static_cast<float>(i) * 2.399f;  // the golden angle spreads any count evenly
    float radius = kPieceRing * (i < 7 ? 1.0f : 0.45f);
    std::string name = i == 0 ? "crap" : "crap" + std::to_string(i + 1);
    player.crap[i] = kit::billboard(toilet, name)
                         .sprite("poop")
                         .at({radius * std::cos(turn), radius * std::sin(turn), kAboveToilet * 2})
                         .size(kPieceSize);
  }
  player.gleamPar =
      kit::billboard(toilet, "gleamPar").sprite("sparkles").at({0.5f, 0.5f, kAboveToilet * 3}).size(0.9f).hidden();
  kit::camera(w).at(kCameraAt).lookAt(kCameraLookAt).follow(toilet);
  player.finishPar = kit::winConfetti(w, "finishPar").at(kConfettiAt).hidden();
  return player;
}

// --- the drain ---

void buildDrain(World& w, const Drain& drain) {
  float finishZ = kFirstRowZ - kRowGap * static_cast<float>(drain.rows.size() - 1) - kFinishGap;
  float length = kDrainTop - finishZ + kDrainPast;
  float midZ = kDrainTop - length / 2;
  kit::ground(w, "water")
      .at({kDrainCentreX, kFloorY, midZ})
      .size({kDrainWidth, length})
      .material(kit::material("drain water", drain.water));
  MaterialRef pipe = kit::material("pipe", {0.85f, 0.87f, 0.9f, 1});
  for (float side : {-1.0f, 1.0f})
    kit::shape(w, "pipe wall")
        .at({kDrainCentreX + side * (kDrainWidth / 2 + 0.4f), kFloorY + 0.6f, midZ})
        .size({0.8f, 1.2f, length})
        .material(pipe);
  for (size_t row = 0; row < drain.rows.size(); ++row) {
    float z = kFirstRowZ - kRowGap * static_cast<float>(row);
    for (size_t lane = 0; lane < kLanes.size(); ++lane) {
      char c = drain.rows[row][lane];
      if (c == '.') continue;
      bool good = c == 'G';
      GameObject& pickup =
          kit::zone(w, good ? "good" : "bad").tag(good ? "good" : "bad").at({kLanes[lane], 0, z}).size(kPickupZone);
      kit::billboard(pickup, "picture").sprite(good ? "soap" : "poop").size(kPickupSize);
    }
  }
  runners::finishLine(w, "finish", finishZ, kDrainWidth, 2).transform().setPosition({kDrainCentreX, 0, finishZ});
}

// --- the interface ---

void buildInterface(World& w, playerWc& player) {
  GameObject& canvas = runners::runnerScreen(w, player);
  player.finishButton =
      kit::dialog(canvas, "finishButton").title("Down the drain!").button("Next").onClick(player, &playerWc::next);
}

void buildScene(World& w, const Drain& drain) {
  kit::sun(w);
  playerWc& player = buildToilet(w);
  buildDrain(w, drain);
  buildInterface(w, player);
}

SceneRegistration wc{"wc", [](World& w) { buildScene(w, kWc); }};
SceneRegistration wc2{"wc2", [](World& w) { buildScene(w, kWc2); }};

}  // namespace
