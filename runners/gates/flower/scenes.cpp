// The two flower tracks. The runner starts at the origin with a flower pot and runs along +z;
// every row of gates has a left and a right lane (x = -1.1 and 1.1), one gate per lane, and
// the rows lie far enough apart to change lanes between them.
#include <vector>

#include "common/scene_kit.h"
#include "runners/common/runner_scene.h"
#include "runners/gates/common/gate_track.h"
#include "runners/gates/flower/flower.h"

using namespace engine;

namespace {

constexpr gates::GateKind kWater{"water", kit::colours::water, "+1"};
constexpr gates::GateKind kScissors{"scissors", kit::colours::bad, "-1"};
const gates::GateKind* const W = &kWater;
const gates::GateKind* const S = &kScissors;

struct Track {
  float firstRowZ;
  float rowGap;
  std::vector<gates::LaneRow> rows;
  Colour ground;
};

const Track kFlower1{
    10,
    5,
    {{W, S}, {S, W}, {W, S}, {W, S}, {S, W}, {S, W}, {W, S}, {S, W}, {W, S}, {W, W}, {S, W}, {W, S}, {S, W}},
    {0.9f, 0.84f, 0.72f, 1}};
const Track kFlower2{
    10,
    5.5f,
    {{S, W}, {S, W}, {W, S}, {S, S}, {S, W}, {W, S}, {W, W}, {W, S}, {S, W}, {S, W}, {W, S}, {S, W}, {W, W}, {S, W}},
    {0.82f, 0.88f, 0.78f, 1}};

constexpr float kLaneX = 1.1f;
constexpr vec3 kGateSize{1.9f, 1.6f, 0.3f};
constexpr float kTrackWidth = 5;
constexpr float kTrackFromZ = -5;
constexpr float kFinishAfterRows = 8;
constexpr float kTrackAfterFinish = 15;
constexpr vec3 kRunnerBox{0.8f, 1.6f, 0.8f};
constexpr float kPotTop = 0.6f;
constexpr vec3 kHead{0, kPotTop + 1.05f, 0};
constexpr int kPetals = 9;
constexpr float kPetalRing = 0.3f;
constexpr vec3 kCameraAt{0, 5.5f, -6.5f};
constexpr vec3 kCameraLooksAt{0, 1, 3};

struct Palette {
  MaterialRef pot = kit::material("pot", {0.78f, 0.42f, 0.25f, 1});
  MaterialRef soil = kit::material("soil", {0.35f, 0.22f, 0.12f, 1});
  MaterialRef stem = kit::material("stem", {0.25f, 0.62f, 0.2f, 1});
  MaterialRef leaf = kit::material("leaf", {0.35f, 0.78f, 0.3f, 1});
  MaterialRef bud = kit::material("bud", {0.95f, 0.45f, 0.6f, 1});
  MaterialRef centre = kit::material("centre", {1, 0.82f, 0.2f, 1});
  MaterialRef petal = kit::material("petal", {0.98f, 0.5f, 0.75f, 1});
};

GameObject& part(World& w, const char* name, GameObject& parent, Mesh mesh, vec3 at, vec3 size, const MaterialRef& m) {
  return kit::shape(w, name, mesh, at, size, m, &parent);
}

GameObject& group(World& w, const char* name, GameObject& parent) { return w.create(name, &parent); }

void buildStages(World& w, GameObject& runner, flowerPlayer& player, const Palette& c) {
  const vec3 stemSize{0.08f, 0.45f, 0.08f};
  const vec3 stemAt{0, kPotTop + 0.45f, 0};
  player.branch = &part(w, "branch", runner, Mesh::cylinder, stemAt, stemSize, c.stem);
  player.leaf = &part(w, "leaf", runner, Mesh::sphere, {0.2f, kPotTop + 0.5f, 0}, {0.34f, 0.07f, 0.16f}, c.leaf);
  GameObject& leaves = group(w, "leaf2", runner);
  part(w, "left", leaves, Mesh::sphere, {-0.24f, kPotTop + 0.55f, 0}, {0.44f, 0.08f, 0.2f}, c.leaf);
  part(w, "right", leaves, Mesh::sphere, {0.24f, kPotTop + 0.7f, 0}, {0.44f, 0.08f, 0.2f}, c.leaf);
  player.leaf2 = &leaves;

  GameObject& budding = group(w, "flower", runner);
  part(w, "stem", budding, Mesh::cylinder, stemAt, stemSize, c.stem);
  part(w, "bud", budding, Mesh::sphere, kHead, {0.26f, 0.34f, 0.26f}, c.bud);
  player.flower = &budding;

  GameObject& head = group(w, "flower2", runner);
  part(w, "stem", head, Mesh::cylinder, stemAt, stemSize, c.stem);
  part(w, "left", head, Mesh::sphere, {-0.24f, kPotTop + 0.55f, 0}, {0.44f, 0.08f, 0.2f}, c.leaf);
  part(w, "right", head, Mesh::sphere, {0.24f, kPotTop + 0.7f, 0}, {0.44f, 0.08f, 0.2f}, c.leaf);
  part(w, "centre", head, Mesh::sphere, kHead, vec3(0.26f), c.centre);
  player.flower2 = &head;

  // Petals open one by one around the centre, facing the camera behind the runner.
  Ref<GameObject> flowerPlayer::*petals[kPetals] = {
      &flowerPlayer::flower3, &flowerPlayer::flower4,  &flowerPlayer::flower5,
      &flowerPlayer::flower6, &flowerPlayer::flower7,  &flowerPlayer::flower8,
      &flowerPlayer::flower9, &flowerPlayer::flower10, &flowerPlayer::flower11};
  for (int i = 0; i < kPetals; ++i) {
    float a = glm::radians(90.0f + 40.0f * static_cast<float>(i));
    vec3 at = kHead + vec3(kPetalRing * glm::cos(a), kPetalRing * glm::sin(a), 0.02f);
    GameObject& p = part(w, "petal", runner, Mesh::sphere, at, {0.22f, 0.22f, 0.06f}, c.petal);
    player.*petals[i] = &p;
  }
}

flowerPlayer& buildRunner(World& w, const Palette& c) {
  GameObject& runner = runners::runnerObject(w, kRunnerBox);
  flowerPlayer& player = runner.add<flowerPlayer>();
  player.rb = runner.get<Rigidbody>();
  part(w, "pot", runner, Mesh::cylinder, {0, kPotTop / 2, 0}, {0.7f, kPotTop / 2, 0.7f}, c.pot);
  part(w, "soil", runner, Mesh::cylinder, {0, kPotTop, 0}, {0.62f, 0.02f, 0.62f}, c.soil);
  buildStages(w, runner, player, c);
  player.waterParticle = gates::burstEffect("water splash", kit::colours::water);
  player.scissorsParticle = gates::burstEffect("cut leaves", c.leaf->colour);
  player.winParticle = &kit::confetti(w, "winParticle", {0, 1, 0.5f}, kit::colours::coin, &runner);
  return player;
}

void buildTrack(World& w, const Track& track) {
  float lastRowZ = gates::laneRows(w, track.rows, track.firstRowZ, track.rowGap, kLaneX, kGateSize);
  float finishZ = lastRowZ + kFinishAfterRows;
  gates::finishLine(w, "finish", finishZ, kTrackWidth);
  gates::trackGround(w, kTrackFromZ, finishZ + kTrackAfterFinish, kTrackWidth, track.ground, kit::colours::grass);
}

void buildInterface(World& w, flowerPlayer& player) {
  GameObject& ui = kit::canvas(w);
  player.joystick = &kit::joystick(ui);
  player.levelText = kit::text(ui, "levelText", {0, 820}, {900, 140}, "", 80).get<Text>();
  GameObject& begin = kit::button(ui, "beginButton", {0, -560}, {620, 190}, "START");
  begin.get<Button>()->bind(player, &flowerPlayer::begin);
  player.beginButton = &begin;
  kit::Dialog win = kit::dialog(ui, "winButton", "", "NEXT", kit::colours::buttonGreen);
  win.button->bind(player, &flowerPlayer::next);
  player.winButton = win.root;
  player.finishText = win.title->get<Text>();
  // The flower always arrives somehow: the panel exists but nothing shows it.
  GameObject& fail = kit::panel(ui, "failButton", vec2(0), {900, 800});
  fail.setActive(false);
  player.failButton = &fail;
}

void buildFlower(World& w, const Track& track) {
  Palette c;
  kit::sun(w);
  buildTrack(w, track);
  flowerPlayer& player = buildRunner(w, c);
  kit::camera(w, kCameraAt, kCameraLooksAt, &player.gameObject());
  buildInterface(w, player);
}

SceneRegistration flower1{"flower1", [](World& w) { buildFlower(w, kFlower1); }};
SceneRegistration flower2{"flower2", [](World& w) { buildFlower(w, kFlower2); }};

}  // namespace
