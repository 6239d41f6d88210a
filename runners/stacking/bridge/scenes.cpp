// The two bridge tracks. The runner starts at the origin and runs along +z over a track broken
// by gaps above the water; plates lie in three lanes (x = -1.1, 0, 1.1), colour gates across the
// whole track change the runner's colour, and each gap needs one plate to cross.
#include <string>
#include <vector>

#include "common/scene_kit.h"
#include "platform/physics/collider.h"
#include "runners/common/runner_scene.h"
#include "runners/common/track_scene.h"
#include "runners/gates/common/gate_track.h"
#include "runners/stacking/bridge/bridge.h"

using namespace engine;

namespace {

// A row of plates: one letter a lane, left to right: G green, B blue, O orange, - none.
struct PlateRow {
  // The row's distance along z, measured from the runner's start.
  float z;
  // Must hold three characters, since buildTrack reads indices 0 to 2 without looking at the
  // length. "-GO" puts nothing at x = -1.1, green at 0 and orange at 1.1.
  const char* lanes;
};
// A colour gate: G, B or O.
struct ZoneAt {
  float z;
  char colour;
};
// One track as plain data; buildTrack and buildGround turn it into objects. The braces below fill
// the fields by position, so their order here matters.
struct Track {
  std::vector<PlateRow> plates;
  std::vector<ZoneAt> zones;
  std::vector<float> gaps;  // the gaps' centres, in order
  float finishZ;
};

// Every row offers a plate in the colour of the last gate passed, with green before the first:
// green up to z = 27, blue from 35 to 47, orange from 59 to 71. Keep this when moving rows or
// gates, or a stretch may have nothing of the runner's colour.
const Track kBridge{
    {{6, "G--"},
     {10, "-GO"},
     {14, "B-G"},
     {18, "-G-"},
     {27, "G-B"},
     {35, "B-G"},
     {39, "-BO"},
     {47, "BG-"},
     {59, "O-B"},
     {63, "-O-"},
     {71, "OG-"}},
    {{31, 'B'}, {55, 'O'}},
    {22, 43, 51, 67, 75},
    81,
};

// The same colour rule holds here, with green again after the gate at 68. No row lies between the
// gaps at 80 and 84, so the plates for both have to be in hand by then. The ground between them
// runs only from 81.1 to 82.9.
const Track kBridge2{
    {{6, "-G-"},
     {10, "G-B"},
     {14, "-OG"},
     {18, "G--"},
     {22, "-GB"},
     {31, "OG-"},
     {39, "-OB"},
     {43, "O--"},
     {52, "B-O"},
     {56, "-BG"},
     {60, "GB-"},
     {72, "-G-"},
     {76, "GOB"}},
    {{35, 'O'}, {48, 'B'}, {68, 'G'}},
    {26, 47, 64, 80, 84},
    90,
};

constexpr float kLaneX = 1.1f;
constexpr float kTrackWidth = 3.6f;
constexpr float kTrackBehind = 10;
constexpr float kTrackPast = 20;
constexpr float kGapLength = 2.2f;
constexpr float kWaterDepth = 1.6f;
constexpr vec3 kPlayerBox{0.8f, 2, 0.8f};
// The player's array p is filled up to this index, so it must have room for this many entries.
constexpr int kStackPlates = 20;
// The pitch of the stack: each plate sits this much above the one below.
constexpr float kPlateHeight = 0.1f;
constexpr float kPlateDiameter = 0.8f;
// The character's pivot stands this high above its feet, so it stands on the stack.
constexpr float kFeetBelow = 0.5f;
constexpr vec3 kConfettiAt{0, 3.5f, 3};
constexpr vec3 kCameraAt{0, 6.5f, -6.5f};
constexpr vec3 kCameraLookAt{0, 1.2f, 4};

// The materials are made when a Palette is constructed, once for each scene built. Shapes and the
// player component keep their own references, as the Palette itself ends with buildScene.
struct Palette {
  MaterialRef green = kit::material("green", kit::colours::good);
  MaterialRef blue = kit::material("blue", kit::colours::blue);
  MaterialRef orange = kit::material("orange", kit::colours::orange);
  MaterialRef skin = kit::material("skin", {0.98f, 0.8f, 0.65f, 1});
  MaterialRef shirt = kit::material("shirt", kit::colours::white);
  MaterialRef track = kit::material("track", kit::colours::track);
  MaterialRef water = kit::material("water", kit::colours::water);
  MaterialRef plank = kit::material("plank", {0.55f, 0.4f, 0.25f, 1});

  // Any letter other than B and O gives green, so '-' has to be filtered out before the call.
  // plateTag and gateColour fall back the same way; a new colour letter needs a branch in all
  // three, or its look and its tag will disagree.
  const MaterialRef& of(char colour) const { return colour == 'B' ? blue : colour == 'O' ? orange : green; }
};

const char* plateTag(char colour) { return colour == 'B' ? "blue" : colour == 'O' ? "orange" : "green"; }
Colour gateColour(char colour) {
  return colour == 'B' ? kit::colours::blue : colour == 'O' ? kit::colours::orange : kit::colours::good;
}

// --- the runner ---

void buildCharacter(GameObject& runner, playerBridge& player, const Palette& c) {
  World& w = runner.world();
  GameObject& figure = w.create("character", &runner).atLocal({0, kFeetBelow, 0});
  figure.add<Animator>().setController(player.animIdle);
  // The figure is raised by kFeetBelow, so heights counted from here are heights above the
  // runner's origin: the shorts at feet + 0.32 stand 0.32 above it.
  float feet = -kFeetBelow;
  player.playerShort = kit::shape(figure, "shorts")
                           .mesh(Mesh::capsule)
                           .at({0, feet + 0.32f, 0})
                           .size({0.36f, 0.3f, 0.28f})
                           .material(c.green);
  kit::shape(figure, "body").mesh(Mesh::capsule).at({0, feet + 0.8f, 0}).size({0.44f, 0.3f, 0.3f}).material(c.shirt);
  kit::shape(figure, "head").mesh(Mesh::sphere).at({0, feet + 1.28f, 0}).size(0.36f).material(c.skin);
  // A common parent lets the player component reach both arms through one reference.
  GameObject& arms = w.create("arms", &figure);
  for (float x : {-0.3f, 0.3f})
    kit::shape(arms, "arm").mesh(Mesh::capsule).at({x, feet + 0.82f, 0}).size({0.13f, 0.22f, 0.13f}).material(c.green);
  player.playerArm = &arms;
  player.player = &figure;
}

// Makes all the plates of the carried stack up front, hidden, with their centres at 0.05, 0.15 and
// so on up to 1.95.
void buildStack(GameObject& runner, playerBridge& player, const Palette& c) {
  for (int i = 0; i < kStackPlates; ++i) {
    // The names run "p", "p2", "p3" up to "p20": the first has no number, and index i carries i +
    // 1.
    std::string name = i == 0 ? "p" : "p" + str(i + 1);
    player.p[static_cast<size_t>(i)] = kit::shape(runner, name)
                                           .mesh(Mesh::cylinder)
                                           .at({0, kPlateHeight * (static_cast<float>(i) + 0.5f), 0})
                                           .size({kPlateDiameter, kPlateHeight * 0.45f, kPlateDiameter})
                                           .material(c.green)
                                           .hidden();
  }
}

playerBridge& buildRunner(World& w, const Palette& c) {
  GameObject& runner = runners::runnerObject(w, kPlayerBox);
  playerBridge& player = runner.add<playerBridge>();
  player.green = c.green;
  player.blue = c.blue;
  player.orange = c.orange;
  player.animWalk = kit::walkController();
  player.animIdle = kit::idleController();
  player.animDance = makeController("dance", Motion::dance);
  buildStack(runner, player, c);
  buildCharacter(runner, player, c);
  // The runner still stands at the origin here, so the camera's place is also its offset from the
  // runner. As a child it then moves with the runner, sideways too.
  kit::camera(w).at(kCameraAt).lookAt(kCameraLookAt).object().setParent(&runner);
  player.winPar = kit::winConfetti(runner, "winPar").at(kConfettiAt);
  return player;
}

// --- the track ---

// A gap of open water with its bridge plate, drawn only once a plate is laid into it; its
// trigger reaches up to the runner.
void buildGap(World& w, float z, const Palette& c) {
  constexpr float kThick = 0.2f;
  constexpr float kReach = 2.4f;
  GameObject& gap = kit::shape(w, "bluff").tag("bluff").at({0, -kThick / 2, z}).size({kTrackWidth, kThick, kGapLength});
  gap.get<MeshRenderer>()->setEnabled(false);
  // Collider size and centre are in the shape's own scaled units, hence the divisions by kThick.
  // The height is 2.4 / 0.2 = 12 units and the centre 1.3 / 0.2 = 6.5 units. From the shape's
  // middle at y = -0.1 that gives a trigger from y = 0 to 2.4, as wide and long as the gap.
  auto& trigger = gap.add<BoxCollider>(vec3{1, kReach / kThick, 1}, vec3{0, (kReach / 2 + kThick / 2) / kThick, 0});
  trigger.isTrigger = true;
  // Posts at the gap's far edge, so the runner sees where the track goes on.
  for (float x : {-kTrackWidth / 2, kTrackWidth / 2})
    kit::shape(w, "post")
        .mesh(Mesh::cylinder)
        .at({x, 0.2f, z + kGapLength / 2})
        .size({0.15f, 0.35f, 0.15f})
        .material(c.plank);
}

void buildGround(World& w, const Track& track, const Palette& c) {
  float from = -kTrackBehind;
  float to = track.finishZ + kTrackPast;
  // Collects the start and end of each stretch of ground in turn. The gaps must be in ascending
  // order and must not overlap, or a stretch would get a negative length.
  std::vector<float> edges{from};
  for (float g : track.gaps) {
    edges.push_back(g - kGapLength / 2);
    edges.push_back(g + kGapLength / 2);
  }
  edges.push_back(to);
  // There are two edges a gap plus the two ends, so the count is even and the pairs come out
  // whole. On kBridge the first pair is -10 and 20.9, a slab 30.9 long centred at 5.45; the next
  // runs from 23.1 to 41.9.
  for (size_t i = 0; i + 1 < edges.size(); i += 2)
    kit::ground(w, "track")
        .at({0, 0, (edges[i] + edges[i + 1]) / 2})
        .size({kTrackWidth, edges[i + 1] - edges[i]})
        .material(c.track);
  // The extra 40 takes the water 20 past each end of the ground.
  kit::ground(w, "water").at({0, -kWaterDepth, (from + to) / 2}).size({60, to - from + 40}).material(c.water);
}

void buildTrack(World& w, const Track& track, const Palette& c) {
  buildGround(w, track, c);
  for (const PlateRow& row : track.plates)
    for (int lane = 0; lane < 3; ++lane) {
      char colour = row.lanes[lane];
      // Without this an empty lane would get a green plate, the fallback of plateTag and
      // Palette::of.
      if (colour == '-') continue;
      GameObject& plate =
          runners::trackZone(w, plateTag(colour), {kLaneX * static_cast<float>(lane - 1), 0, row.z}, {0.5f, 3, 0.6f});
      kit::shape(plate, "plate")
          .mesh(Mesh::cylinder)
          .at({0, 0.25f, 0})
          .rotated({-25, 0, 0})
          .size({kPlateDiameter, kPlateHeight * 0.45f, kPlateDiameter})
          .material(c.of(colour));
    }
  // The gate's tag is the plate tag with "Zone" added, such as "blueZone", which keeps it apart
  // from the plates of that colour.
  for (const ZoneAt& zone : track.zones)
    gates::valueGate(w, std::string(plateTag(zone.colour)) + "Zone", {0, 0, zone.z}, {kTrackWidth, 2.6f, 0.2f},
                     gateColour(zone.colour), "");
  for (float z : track.gaps) buildGap(w, z, c);
  runners::finishLine(w, "finish", track.finishZ, kTrackWidth);
}

// --- the interface ---

constexpr kit::LevelPanelTexts kPanels{
    .won = "Bridge crossed!", .next = "Next", .lost = "Out of plates!", .restart = "Restart"};

// The runner comes first because the screen and the panels are tied to its component.
void buildScene(World& w, const Track& track) {
  Palette colours;
  kit::sun(w);
  playerBridge& player = buildRunner(w, colours);
  buildTrack(w, track, colours);
  GameObject& canvas = runners::runnerScreen(w, player);
  player.levelText = runners::levelTextOn(canvas);
  kit::levelPanels(canvas, player, kPanels);
}

// The registrations stand below the tracks they use: objects in one source file are initialised
// from top to bottom, so the tracks are complete by then.
SceneRegistration bridge{"bridge", [](World& w) { buildScene(w, kBridge); }};
SceneRegistration bridge2{"bridge2", [](World& w) { buildScene(w, kBridge2); }};

}  // namespace
