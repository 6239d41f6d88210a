// The two particle tracks. The sprayer starts at the origin and runs along +z; droplet pickups
// and leaks sit in three lanes (x = -1.5, 0, 1.5), and walls of three blocks span the whole
// track, so every wall has to be sprayed through in one lane. The blocks are solid to the
// stream and tagged "wc": running into one still standing loses.
#include <vector>

#include "common/scene_kit.h"
#include "runners/common/runner_scene.h"
#include "runners/common/track_scene.h"
#include "runners/stacking/particle/particle.h"

using namespace engine;

namespace {

struct Pickup {
  bool good;
  float x, z;
};

struct Wall {
  float z;
  int hp[3];  // left, middle, right
};

struct Track {
  std::vector<Pickup> pickups;
  std::vector<Wall> walls;
  float finishZ;
  Colour land;
};

constexpr float kLeft = -1.5f;
constexpr float kRight = 1.5f;

// Droplets come well before each wall, so that the stream has its whole reach to work on the
// block the runner picks.
const Track kParticle{
    {
        {true, 0, 5},
        {true, kLeft, 9},
        {false, kRight, 9},
        {true, kRight, 13},
        {false, 0, 13},
        {true, 0, 17},
        {true, kLeft, 40},
        {false, 0, 40},
        {true, 0, 44},
        {false, kLeft, 44},
        {true, kRight, 48},
        {false, 0, 48},
        {true, 0, 70},
        {true, kLeft, 74},
        {false, kRight, 74},
    },
    {{34, {20, 8, 30}}, {64, {6, 25, 18}}, {90, {14, 30, 10}}},
    100,
    {0.4f, 0.62f, 0.85f, 1},
};

const Track kParticle2{
    {
        {true, kRight, 5},
        {true, 0, 9},
        {false, kLeft, 9},
        {true, kLeft, 13},
        {false, kRight, 13},
        {true, 0, 17},
        {true, kRight, 21},
        {true, 0, 44},
        {false, kLeft, 44},
        {true, kLeft, 48},
        {true, kRight, 52},
        {false, 0, 52},
        {true, 0, 74},
        {true, kLeft, 78},
        {false, kRight, 78},
    },
    {{38, {25, 30, 10}}, {68, {12, 35, 20}}, {94, {8, 22, 28}}, {104, {30, 12, 26}}},
    114,
    {0.55f, 0.5f, 0.8f, 1},
};

constexpr float kTrackWidth = 5.6f;
constexpr float kTrackBehind = 12;
constexpr float kTrackPast = 25;
constexpr float kBlockWidth = kTrackWidth / 3;
constexpr vec3 kBlockSize{kBlockWidth - 0.04f, 1.6f, 1.2f};
// The runner rides above the track so that its stream leaves at nozzle height and flies level.
constexpr float kRideHeight = 0.7f;
constexpr vec3 kPlayerBox{0.8f, 1.0f, 0.8f};
constexpr vec3 kConfettiAt{0, 2.5f, 3};
constexpr vec3 kCameraAt{0, 7.5f, -6.5f};
constexpr vec3 kCameraLookAt{0, 0, 5};
constexpr kit::LevelPanelTexts kPanels{"Sprayed through!", "Next", "Blocked by a wall", "Try again"};

struct Palette {
  MaterialRef tank = kit::material("tank", {0.2f, 0.5f, 0.95f, 1});
  MaterialRef nozzle = kit::material("nozzle", {0.25f, 0.25f, 0.3f, 1});
  MaterialRef wheel = kit::material("wheel", kit::colours::dark);
  MaterialRef good = kit::material("droplet pad", {0.3f, 0.75f, 1.0f, 0.7f});
  MaterialRef bad = kit::material("leak pad", {0.9f, 0.3f, 0.2f, 0.7f});
  MaterialRef blocks[3] = {kit::material("block soft", {0.95f, 0.65f, 0.25f, 1}),
                           kit::material("block", {0.85f, 0.4f, 0.3f, 1}),
                           kit::material("block hard", {0.6f, 0.3f, 0.5f, 1})};
};

// --- the sprayer ---

particlePlayer& buildSprayer(World& w, const Palette& c) {
  GameObject& runner = runners::runnerObject(w, kPlayerBox);
  runner.at({0, kRideHeight, 0});
  particlePlayer& player = runner.add<particlePlayer>();
  ParticleSystem& stream = runner.add<ParticleSystem>();
  stream.emissionRate = 0;
  stream.startSpeed = 16;
  stream.startLifetime = 1.1f;
  stream.startSize = 0.16f;
  stream.startColour = {0.35f, 0.75f, 1.0f, 1};
  stream.coneAngle = 2;
  stream.collision = true;

  float ground = -kRideHeight;
  kit::shape(runner, "tank")
      .mesh(Mesh::capsule)
      .at({0, ground + 0.55f, -0.1f})
      .rotated({90, 0, 0})
      .size({0.7f, 0.6f, 0.7f})
      .material(c.tank);
  kit::shape(runner, "nozzle")
      .mesh(Mesh::cylinder)
      .at({0, 0, 0.45f})
      .rotated({90, 0, 0})
      .size({0.16f, 0.2f, 0.16f})
      .material(c.nozzle);
  for (float x : {-0.38f, 0.38f})
    for (float z : {-0.35f, 0.25f})
      kit::shape(runner, "wheel")
          .mesh(Mesh::cylinder)
          .at({x, ground + 0.15f, z})
          .rotated({0, 0, 90})
          .size({0.3f, 0.05f, 0.3f})
          .material(c.wheel);

  kit::camera(w).at(kCameraAt + vec3(0, kRideHeight, 0)).lookAt(kCameraLookAt).object().setParent(&runner);
  player.winPar = kit::winConfetti(runner, "winPar").at(kConfettiAt);
  return player;
}

// --- the track ---

void buildPickup(World& w, const Pickup& p, const Palette& c) {
  GameObject& o = runners::trackZone(w, p.good ? "good" : "bad", {p.x, 0, p.z}, {1.0f, 2.5f, 0.8f});
  kit::shape(o, "pad").at({0, 0.02f, 0}).size({1.0f, 0.04f, 0.8f}).material(p.good ? c.good : c.bad);
  kit::billboard(o, "water")
      .sprite("water")
      .at({0, 0.8f, 0})
      .size(0.8f)
      .tint(p.good ? kit::colours::white : Colour{1, 0.45f, 0.35f, 1});
  runners::trackLabel(o, p.good ? "+4" : "-5", {0, 1.5f, 0}, 0.5f);
}

// Three solid blocks side by side, each worn down by the stream and showing what it has left.
void buildWall(World& w, const Wall& wall, GameObject& runner, const Palette& c) {
  for (int i = 0; i < 3; ++i) {
    float x = kBlockWidth * static_cast<float>(i - 1);
    GameObject& block = w.create("block").setTag("wc").at({x, 0, wall.z});
    block.add<BoxCollider>(kBlockSize, vec3(0, kBlockSize.y / 2, 0));
    particleCube& cube = block.add<particleCube>();
    cube.hp = wall.hp[i];
    cube.player = &runner;
    int look = wall.hp[i] < 12 ? 0 : wall.hp[i] < 24 ? 1 : 2;
    kit::shape(block, "cube").at({0, kBlockSize.y / 2, 0}).size(kBlockSize).material(c.blocks[look]);
    TextMesh& hp = runners::trackLabel(block, str(wall.hp[i]), {0, kBlockSize.y / 2, -kBlockSize.z / 2 - 0.02f}, 0.8f);
    hp.colour = kit::colours::white;
    cube.hpText = &hp;
  }
}

void buildTrack(World& w, const Track& track, GameObject& runner, const Palette& c) {
  runners::trackGround(w, -kTrackBehind, track.finishZ + kTrackPast, kTrackWidth, kit::colours::track, track.land);
  for (const Pickup& p : track.pickups) buildPickup(w, p, c);
  for (const Wall& wall : track.walls) buildWall(w, wall, runner, c);
  runners::finishLine(w, "finish", track.finishZ, kTrackWidth);
}

// --- the interface ---

void buildInterface(World& w, particlePlayer& player) {
  GameObject& canvas = runners::runnerScreen(w, player);
  player.levelText = runners::levelTextOn(canvas);
  kit::levelPanels(canvas, player, kPanels);
}

void buildScene(World& w, const Track& track) {
  Palette colours;
  kit::sun(w);
  particlePlayer& player = buildSprayer(w, colours);
  buildTrack(w, track, player.gameObject(), colours);
  buildInterface(w, player);
}

SceneRegistration particle{"particle", [](World& w) { buildScene(w, kParticle); }};
SceneRegistration particle2{"particle2", [](World& w) { buildScene(w, kParticle2); }};

}  // namespace
