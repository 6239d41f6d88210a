// The speed-gate track. The runner starts at the origin and runs along +z (x -2 to 2) past
// rows of gates, a faster one ("trigger", +1) and a slower one ("trigger 2", -2) side by side,
// on a track long enough that it never runs out, forward or backward.
#include "common/scene_kit.h"
#include "runners/common/runner_scene.h"
#include "runners/common/track_scene.h"
#include "runners/gates/common/gate_track.h"
#include "runners/gates/common/puppet.h"
#include "runners/stacking/runrun/runrun.h"

using namespace engine;

namespace {

constexpr int kRows = 40;
constexpr float kFirstRowZ = 8;
constexpr float kRowGap = 10;
constexpr float kTrackFromZ = -200;
constexpr float kTrackToZ = kFirstRowZ + kRows * kRowGap + 800;
constexpr float kTrackWidth = 5;
constexpr float kLaneX = 1.2f;
constexpr vec3 kGateSize{2.2f, 2.4f, 0.3f};
constexpr vec3 kRunnerBox{0.8f, 1.6f, 0.8f};
constexpr vec3 kCameraAt{0, 6, -7.5f};
constexpr vec3 kCameraLooksAt{0, 1, 5};

// The wind round the runner in three strengths: faster and thicker streaks.
struct Wind {
  const char* name;
  float rate;
  float speed;
};
constexpr Wind kWinds[] = {{"windPar", 20, 8}, {"windPar2", 45, 12}, {"windPar3", 90, 16}};

void buildTrack(World& w) {
  const gates::GateKind faster{"trigger", kit::colours::good, "+1"};
  const gates::GateKind slower{"trigger 2", kit::colours::bad, "-2"};
  for (int row = 0; row < kRows; ++row) {
    // The faster gate changes side every row.
    bool fasterLeft = row % 2 == 0;
    float z = kFirstRowZ + kRowGap * static_cast<float>(row);
    for (int lane = 0; lane < 2; ++lane) {
      const gates::GateKind& kind = (lane == 0) == fasterLeft ? faster : slower;
      gates::valueGate(w, kind.tag, {lane == 0 ? -kLaneX : kLaneX, 0, z}, kGateSize, kind.colour, kind.label);
    }
  }
  runners::trackGround(w, kTrackFromZ, kTrackToZ, kTrackWidth, {0.92f, 0.9f, 0.86f, 1}, kit::colours::grass);
}

runrunPlayer& buildRunner(World& w) {
  GameObject& runner = runners::runnerObject(w, kRunnerBox);
  runrunPlayer& player = runner.add<runrunPlayer>();
  player.puppet = &runners::puppetFigure(w, runner, vec3(0), kit::colours::orange);
  player.anim = kit::walkController();
  player.anim2 = makeController("run", Motion::run, 1);
  player.anim3 = makeController("run faster", Motion::run, 1.3f);
  player.anim4 = makeController("sprint", Motion::run, 1.6f);
  player.anim5 = makeController("dash", Motion::run, 2);
  player.whitePar = runners::burstEffect("whitePar", kit::colours::white);
  Ref<GameObject> runrunPlayer::*winds[] = {&runrunPlayer::windPar, &runrunPlayer::windPar2, &runrunPlayer::windPar3};
  for (int k = 0; k < 3; ++k) {
    kit::ConfettiLook look;
    look.rate = kWinds[k].rate;
    look.speed = kWinds[k].speed;
    look.lifetime = 0.3f;
    look.size = 0.06f;
    look.coneAngle = 10;
    look.gravity = 0;
    look.unscaledTime = false;
    GameObject& wind = kit::confetti(runner, kWinds[k].name)
                           .at({0, 0.8f, 1.2f})
                           .rotated({-90, 0, 0})
                           .colour({1, 1, 1, 0.8f})
                           .look(look);
    player.*winds[k] = &wind;
  }
  return player;
}

void buildRunrun(World& w) {
  kit::sun(w);
  buildTrack(w);
  runrunPlayer& player = buildRunner(w);
  kit::camera(w).at(kCameraAt).lookAt(kCameraLooksAt).follow(player.gameObject());
  GameObject& ui = kit::canvas(w);
  player.joystick = &kit::joystick(ui);
  kit::text(ui, "hint").at({0, 820}).size({1000, 140}).value("Green gates speed you up").fontSize(64);
}

SceneRegistration speedGate{"speed gate", buildRunrun};

}  // namespace
