// The two pregnancy tracks. The mother-to-be starts at the origin and walks along +z; healthy
// food, bad things and month pickups sit in two lanes (x = -0.6, 0.6), a row every few steps.
// Past the finish line a second camera looks back at her.
#include <string>
#include <vector>

#include "common/scene_kit.h"
#include "runners/common/runner_scene.h"
#include "runners/common/track_scene.h"
#include "runners/stacking/preg/preg.h"

using namespace engine;

namespace {

// One letter a lane, left then right: G healthy food, D a bad thing, M a month, - none.
struct Track {
  float firstZ;
  // buildTrack reads the first two characters of each row, so both must be there, with - for an
  // empty lane.
  std::vector<const char*> rows;
  float finishZ;
  Colour land;
};

// At 5.25 units per second this leaves about 0.76 s between rows to change lanes.
constexpr float kRowGap = 4;

// Thirteen rows put the last at 6 + 12 × 4 = 54, 6 before the finish; the fourteen of kPreg2 end
// at 58, with the finish at 64. An added row needs finishZ moved along by kRowGap to keep that
// distance.
const Track kPreg{
    6, {"G-", "MD", "DM", "G-", "MD", "-G", "DM", "MD", "G-", "DM", "M-", "DG", "MD"}, 60, {0.75f, 0.9f, 0.7f, 1}};
const Track kPreg2{6,
                   {"-G", "DM", "MG", "-D", "GM", "MD", "D-", "DM", "GM", "M-", "DG", "-M", "GD", "M-"},
                   64,
                   {0.98f, 0.85f, 0.9f, 1}};

constexpr float kLaneX = 0.6f;
constexpr float kTrackWidth = 2.8f;
constexpr float kTrackBehind = 12;
constexpr float kTrackPast = 25;
constexpr vec3 kPlayerBox{0.6f, 2, 0.6f};
constexpr float kPickupSize = 0.6f;
// The belly grows from the front of the body.
constexpr vec3 kBellyAt{0, 0.72f, 0.12f};
constexpr float kBellySizes[] = {0.3f, 0.36f, 0.42f, 0.48f, 0.54f, 0.6f};
constexpr vec3 kCameraAt{0, 5, -5};
constexpr vec3 kCameraLookAt{0, 1, 4};
constexpr vec3 kFinishCameraAt{0, 1.8f, 3.5f};
constexpr vec3 kFinishCameraLookAt{0, 0.9f, 0};
// Must match the length of playerPreg::bar, to which the finished array is assigned.
constexpr int kBarSteps = 11;

struct Pickup {
  char letter;
  const char* tag;
  const char* sprite;
};
// The tags are those playerPreg::onTriggerEnter dispatches on; a tag changed here alone would
// leave the pickup without effect. The - has no entry and so places nothing.
const Pickup kPickups[] = {{'G', "good", "apple"}, {'D', "bad", "drink"}, {'M', "case", "calendar"}};

// --- the mother-to-be ---

playerPreg& buildRunner(World& w) {
  GameObject& runner = runners::runnerObject(w, kPlayerBox);
  playerPreg& player = runner.add<playerPreg>();
  runners::puppetFigure(w, runner, {0, 0, 0}, {0.98f, 0.6f, 0.75f, 1});
  player.animIdle = kit::idleController();
  player.animWalk = kit::walkController();
  player.animDance = makeController("dance", Motion::dance);
  MaterialRef dress = kit::material("dress", {0.98f, 0.6f, 0.75f, 1});
  // Names run `ball`, `ball2` to `ball6`. All start hidden, and checkMonth shows them as the
  // months come.
  for (size_t i = 0; i < player.ball.size(); ++i)
    player.ball[i] = kit::shape(runner, i == 0 ? "ball" : "ball" + str(static_cast<int>(i) + 1))
                         .mesh(Mesh::sphere)
                         .at(kBellyAt + vec3(0, 0, kBellySizes[i] / 4))
                         .size(kBellySizes[i])
                         .material(dress)
                         .hidden();
  player.cam1 = kit::camera(w).at(kCameraAt).lookAt(kCameraLookAt);
  player.cam1->setParent(&runner);
  player.cam2 = kit::camera(w).at(kFinishCameraAt).lookAt(kFinishCameraLookAt);
  player.cam2->setParent(&runner);
  // Ahead of the runner and looking back, this camera waits inactive until crossFinish swaps it
  // with cam1.
  player.cam2->setActive(false);
  player.finishPar = kit::winConfetti(runner, "finishPar").at({0, 3, 1});
  return player;
}

// --- the track ---

void buildTrack(World& w, const Track& track) {
  // Ground also lies behind the start and past the finish, where the cameras can see it: on kPreg
  // from z = -12 to 85.
  runners::trackGround(w, -kTrackBehind, track.finishZ + kTrackPast, kTrackWidth, kit::colours::track, track.land);
  float z = track.firstZ;
  for (const char* row : track.rows) {
    for (int lane = 0; lane < 2; ++lane)
      for (const Pickup& p : kPickups)
        if (row[lane] == p.letter) {
          // Lane 0 is the left one, at x = -0.6. The zones' inner edges are 0.7 apart and the
          // runner's box is 0.6 wide, so it cannot touch both lanes of a row at once.
          GameObject& o = runners::trackZone(w, p.tag, {kLaneX * (lane == 0 ? -1.0f : 1.0f), 0, z}, {0.5f, 3, 0.5f});
          kit::billboard(o, p.sprite).sprite(p.sprite).at({0, 0.6f, 0}).size(kPickupSize);
        }
    // Advances for each row, whether or not its lanes hold anything.
    z += kRowGap;
  }
  runners::finishLine(w, "finish", track.finishZ, kTrackWidth);
}

// --- the interface ---

// The bar's eleven looks, full and green down to empty and red.
std::array<BarSprite, kBarSteps> barSprites() {
  // Index 0 is the full bar and 10 the empty one, the order in which barFor in preg.cpp numbers
  // its bands.
  std::array<BarSprite, kBarSteps> bars;
  for (int i = 0; i < kBarSteps; ++i) {
    // Falls from 1 to 0 in tenths and serves as both the fill and the colour blend: index 6 gives
    // 0.4, with red at 0.67 and green at 0.52.
    float f = 1 - static_cast<float>(i) / (kBarSteps - 1);
    bars[static_cast<size_t>(i)] = {"rounded", {0.95f - 0.7f * f, 0.3f + 0.55f * f, 0.3f, 1}, f};
  }
  return bars;
}

void buildInterface(World& w, playerPreg& player) {
  GameObject& canvas = runners::runnerScreen(w, player);
  player.levelText = runners::levelTextOn(canvas);
  GameObject& display = kit::panel(canvas, "pregCanvas").at({0, 620}).size({900, 200}).colour({0, 0, 0, 0});
  kit::icon(display, "heart").sprite("heart").at({-380, 40}).size({110, 110});
  kit::panel(display, "barBack").at({40, 40}).size({640, 70}).colour({0.2f, 0.2f, 0.25f, 0.6f});
  // Same place and size as barBack, so the dark panel shows wherever the fill has receded.
  player.healthBar = kit::panel(display, "healthBar").at({40, 40}).size({640, 70}).sprite("rounded").get<Image>();
  player.timeText =
      kit::text(display, "timeText").at({0, -45}).size({600, 90}).fontSize(70).value("Month 1").get<Text>();
  // Hidden until playerPreg::begin shows it with the first steps.
  display.setActive(false);
  player.pregCanvas = &display;
  player.bar = barSprites();
  player.finishButton =
      kit::dialog(canvas, "finishButton").title("Welcome, baby!").button("Next").onClick(player, &playerPreg::next);
  player.failButton = kit::dialog(canvas, "failButton")
                          .title("Take care!")
                          .button("Restart", kit::colours::buttonRed)
                          .onClick(player, &playerPreg::restart);
}

// The runner is built before the interface, which stores its texts, bar and buttons in the player.
void buildScene(World& w, const Track& track) {
  kit::sun(w);
  playerPreg& player = buildRunner(w);
  buildTrack(w, track);
  buildInterface(w, player);
}

// These names are also the ones in kRotation in preg.cpp, by which the next scene is loaded, so a
// rename has to be made in both places.
SceneRegistration preg{"preg", [](World& w) { buildScene(w, kPreg); }};
SceneRegistration preg2{"preg2", [](World& w) { buildScene(w, kPreg2); }};

}  // namespace
