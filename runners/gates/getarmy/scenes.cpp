// The army tracks: "get army" and the shorter "get gun" that its finish leads to (and that
// leads to itself). The runner starts at the origin and runs along +z; each row of gates has
// a left and a right lane (x = -1.2 and 1.2). A camera rig stands over the runner.
#include <vector>

#include "common/scene_kit.h"
#include "runners/common/runner_scene.h"
#include "runners/common/track_scene.h"
#include "runners/gates/common/gate_track.h"
#include "runners/gates/getarmy/getarmy.h"

using namespace engine;

namespace {

// The tags must match those in getarmyPlayer's contact table. The "+1" and "-2" are only labels:
// the real changes are made in raise() and lower().
constexpr gates::GateKind kRaise{"trigger", kit::colours::good, "+1"};
constexpr gates::GateKind kLower{"trigger 2", kit::colours::bad, "-2"};
const gates::GateKind* const Up = &kRaise;
const gates::GateKind* const Down = &kLower;
// Leaves a lane of a row without a gate.
const gates::GateKind* const None = nullptr;

struct Track {
  float speed;
  float firstRowZ;
  float rowGap;
  std::vector<gates::LaneRow> rows;
  Colour ground;
};

// Every one of the ten rows has a raise, so a perfect run goes from level 1 to 11, two more than
// the nine vehicles need; a player can miss a little and still end on the stealth.
const Track kGetArmy{7,
                     12,
                     7,
                     {{Up, Down},
                      {Down, Up},
                      {Up, Up},
                      {Up, Down},
                      {Down, Up},
                      {Up, None},
                      {Down, Up},
                      {Up, Down},
                      {Up, Up},
                      {Down, Up}},
                     {0.8f, 0.78f, 0.7f, 1}};
// Six rows with a raise in each give at most 1 + 6 = 7 when one gate is taken per row, so a
// perfect run ends on the helicopter.
const Track kGetGun{
    8, 10, 7, {{Down, Up}, {Up, Down}, {None, Up}, {Up, Down}, {Down, Up}, {Up, Up}}, {0.72f, 0.76f, 0.66f, 1}};

// With gates 2.2 wide the lanes leave a gap of only 0.2 in the middle, far less than the runner's
// 1.2, so a row with two gates cannot be passed without touching one.
constexpr float kLaneX = 1.2f;
constexpr vec3 kGateSize{2.2f, 2, 0.3f};
constexpr float kTrackWidth = 6;
constexpr float kTrackFromZ = -5;
constexpr Colour kSand{0.76f, 0.7f, 0.5f, 1};
constexpr float kFinishAfterRows = 9;
constexpr float kTrackAfterFinish = 30;  // the runner stops at the finish; the rest is scenery
constexpr vec3 kRunnerBox{1.2f, 1.4f, 1.6f};
constexpr vec3 kCameraAt{0, 7, -8};  // from the rig, which stands on the runner's x and z
constexpr vec3 kCameraLooksAt{0, 1, 3};

// --- vehicles, each a few primitives in the runner's space ---

struct Part {
  Mesh mesh;
  vec3 at;
  vec3 size;
  int colour;          // index into kVehicleColours
  vec3 turn{0, 0, 0};  // local Euler angles; capsules lie along z with 90 about x
};

constexpr Colour kVehicleColours[] = {
    {0.55f, 0.38f, 0.2f, 1},  // wood
    {0.35f, 0.4f, 0.28f, 1},  // olive
    {0.2f, 0.2f, 0.22f, 1},   // steel
    {0.85f, 0.85f, 0.8f, 1},  // light
    {0.9f, 0.3f, 0.15f, 1},   // red
    {0.15f, 0.15f, 0.2f, 1},  // black
};

// The member pointer ties a table entry to the player field it fills. The order of kVehicles
// therefore does not set the army levels; the array in getarmyPlayer::setArmy() does.
struct Vehicle {
  const char* name;
  Ref<GameObject> getarmyPlayer::*field;
  std::vector<Part> parts;
};

const Vehicle kVehicles[] = {
    {"catapult",
     &getarmyPlayer::catapult,
     {{Mesh::cube, {0, 0.3f, 0}, {1, 0.3f, 1.4f}, 0},
      {Mesh::cube, {0, 0.8f, -0.2f}, {0.15f, 0.15f, 1.3f}, 0},
      {Mesh::sphere, {0, 1, 0.35f}, vec3(0.35f), 2}}},
    {"cannon",
     &getarmyPlayer::cannon,
     {{Mesh::cube, {0, 0.3f, 0}, {0.9f, 0.35f, 1}, 0}, {Mesh::cylinder, {0, 0.7f, 0.4f}, {0.3f, 0.6f, 0.3f}, 2}}},
    {"recon",
     &getarmyPlayer::recon,
     {{Mesh::cube, {0, 0.45f, 0}, {1, 0.5f, 1.6f}, 1}, {Mesh::cube, {0, 0.85f, -0.2f}, {0.8f, 0.35f, 0.8f}, 3}}},
    {"apc",
     &getarmyPlayer::apc,
     {{Mesh::cube, {0, 0.55f, 0}, {1.2f, 0.8f, 1.8f}, 1}, {Mesh::cube, {0, 1.05f, 0.2f}, {0.4f, 0.2f, 0.5f}, 2}}},
    {"tank",
     &getarmyPlayer::tank,
     {{Mesh::cube, {0, 0.4f, 0}, {1.3f, 0.55f, 1.9f}, 1},
      {Mesh::cube, {0, 0.85f, -0.1f}, {0.8f, 0.4f, 0.9f}, 1},
      {Mesh::cylinder, {0, 0.85f, 0.8f}, {0.14f, 0.55f, 0.14f}, 2}}},
    {"rocket",
     &getarmyPlayer::rocket,
     {{Mesh::cube, {0, 0.35f, 0}, {1.2f, 0.45f, 1.8f}, 1},
      {Mesh::capsule, {-0.3f, 1.1f, 0}, {0.3f, 0.6f, 0.3f}, 4},
      {Mesh::capsule, {0.3f, 1.1f, 0}, {0.3f, 0.6f, 0.3f}, 4}}},
    {"helicopter",
     &getarmyPlayer::helicopter,
     {{Mesh::capsule, {0, 1, 0}, {0.8f, 0.5f, 0.8f}, 1, {90, 0, 0}},
      {Mesh::cube, {0, 1, -1}, {0.2f, 0.2f, 1.2f}, 1},
      {Mesh::cube, {0, 1.6f, 0}, {2.6f, 0.05f, 0.2f}, 2}}},
    {"aircraft",
     &getarmyPlayer::aircraft,
     {{Mesh::capsule, {0, 1, 0}, {0.5f, 1, 0.5f}, 3, {90, 0, 0}},
      {Mesh::cube, {0, 1, 0}, {2.8f, 0.08f, 0.7f}, 3},
      {Mesh::cube, {0, 1.3f, -0.8f}, {0.08f, 0.5f, 0.4f}, 4}}},
    {"stealth",
     &getarmyPlayer::stealth,
     {{Mesh::cube, {0, 1, 0}, {2.6f, 0.15f, 1.4f}, 5}, {Mesh::cube, {0, 1.1f, 0.3f}, {0.6f, 0.15f, 1.2f}, 5}}},
};

// Builds each vehicle as a parent object under the runner with its parts as children. Switching or
// turning the parent thus acts on the whole vehicle, which is what setArmy() and the spin rely on.
void buildVehicles(World& w, GameObject& runner, getarmyPlayer& player) {
  std::vector<MaterialRef> materials;
  // One material per colour, in table order, so that Part::colour can index this vector directly;
  // a new part must use an index that exists in kVehicleColours.
  for (const Colour& c : kVehicleColours) materials.push_back(kit::material("vehicle", c));
  for (const Vehicle& v : kVehicles) {
    GameObject& vehicle = w.create(v.name, &runner);
    for (const Part& p : v.parts)
      kit::shape(vehicle, "part")
          .mesh(p.mesh)
          .at(p.at)
          .size(p.size)
          .rotated(p.turn)
          .material(materials[static_cast<size_t>(p.colour)]);
    player.*v.field = &vehicle;
    // Only the catapult starts active. getarmyPlayer::start() sets the count to 1 without
    // refreshing the display, so the scene itself has to show the vehicle of level 1.
    vehicle.setActive(v.field == &getarmyPlayer::catapult);
  }
}

getarmyPlayer& buildRunner(World& w, const Track& track) {
  GameObject& runner = runners::runnerObject(w, kRunnerBox);
  getarmyPlayer& player = runner.add<getarmyPlayer>();
  // The speed belongs to the track, 7 for "get army" and 8 for "get gun"; the field's default of 0
  // would leave the runner standing.
  player.speed = track.speed;
  buildVehicles(w, runner, player);
  player.goodPar = runners::burstEffect("good burst", kit::colours::good);
  player.badPar = runners::burstEffect("bad burst", kit::colours::bad);
  player.whitePar = runners::burstEffect("white burst", kit::colours::white, 12);
  player.winPar = kit::confetti(runner, "winPar").at({0, 1.5f, 1});
  return player;
}

// Everything behind the rows is placed from the last one. For "get army" that row is at 12 + 9 * 7
// = 75, which puts the finish at 84 and the end of the ground at 114.
void buildTrack(World& w, const Track& track) {
  float lastRowZ = gates::laneRows(w, track.rows, track.firstRowZ, track.rowGap, kLaneX, kGateSize);
  float finishZ = lastRowZ + kFinishAfterRows;
  // The capital F matters: the contact table of getarmyPlayer looks for "Finish", while the flower
  // runner uses "finish".
  runners::finishLine(w, "Finish", finishZ, kTrackWidth);
  runners::trackGround(w, kTrackFromZ, finishZ + kTrackAfterFinish, kTrackWidth, track.ground, kSand);
}

// Builds the track, the runner and then the rig, which needs the runner as its target. There is no
// start button, so the runner moves off as soon as the scene runs.
void buildArmy(World& w, const Track& track) {
  kit::sun(w);
  buildTrack(w, track);
  getarmyPlayer& player = buildRunner(w, track);
  GameObject& rig = w.create("camera rig");
  rig.add<getgunFollow>().player = &player.gameObject();
  // As a child of the rig the camera keeps a fixed offset from it. The rig copies only the
  // runner's x and z, so the view follows sideways and forward but stays at its height.
  kit::camera(w).at(kCameraAt).lookAt(kCameraLooksAt).object().setParent(&rig);
  GameObject& ui = kit::canvas(w);
  player.joystick = &kit::joystick(ui);
}

// getarmyPlayer::gonext() loads "get gun" by this name, from both scenes, so the second one
// repeats.
SceneRegistration getArmy{"get army", [](World& w) { buildArmy(w, kGetArmy); }};
SceneRegistration getGun{"get gun", [](World& w) { buildArmy(w, kGetGun); }};

}  // namespace
