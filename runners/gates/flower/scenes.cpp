// The two flower tracks. The runner starts at the origin with a flower pot and runs along +z;
// every row of gates has a left and a right lane (x = -1.1 and 1.1), one gate per lane, and
// the rows lie far enough apart to change lanes between them.
#include <vector>

#include "common/scene_kit.h"
#include "runners/common/runner_scene.h"
#include "runners/common/track_scene.h"
#include "runners/gates/common/gate_track.h"
#include "runners/gates/flower/flower.h"

using namespace engine;

namespace {

// The tag is what flowerPlayer::onTriggerEnter compares, so it must match a tag in kGates. The
// "+1" is only a label here: the real change is the delta in kGates, and the two have to be edited
// together.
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

// Each of the 13 rows holds at least one water gate, so taking one per row brings the count from 0
// to exactly 13, the full flower. The tenth row has water in both lanes, which makes 14 water
// gates in all.
const Track kFlower1{
    10,
    5,
    {{W, S}, {S, W}, {W, S}, {W, S}, {S, W}, {S, W}, {W, S}, {S, W}, {W, S}, {W, W}, {S, W}, {W, S}, {S, W}},
    {0.9f, 0.84f, 0.72f, 1}};
// The fourth row is scissors in both lanes. With one gate taken per row the best run is 3 - 1 + 10
// = 12, one petal short of the full flower but still in the top grade.
const Track kFlower2{
    10,
    5.5f,
    {{S, W}, {S, W}, {W, S}, {S, S}, {S, W}, {W, S}, {W, W}, {W, S}, {S, W}, {S, W}, {W, S}, {S, W}, {W, W}, {S, W}},
    {0.82f, 0.88f, 0.78f, 1}};

// Together with the gate width of 1.9 this leaves a gap of 0.3 between the lanes, from -0.15 to
// 0.15. The runner's box is 0.8 wide, so it cannot slip between two gates of a row.
constexpr float kLaneX = 1.1f;
constexpr vec3 kGateSize{1.9f, 1.6f, 0.3f};
constexpr float kTrackWidth = 5;
constexpr float kTrackFromZ = -5;
constexpr float kFinishAfterRows = 8;
constexpr float kTrackAfterFinish = 15;
constexpr vec3 kRunnerBox{0.8f, 1.6f, 0.8f};
// Height of the pot's rim; the stem, leaves and head are all placed relative to it, so the plant
// moves along when the pot changes.
constexpr float kPotTop = 0.6f;
constexpr vec3 kHead{0, kPotTop + 1.05f, 0};
constexpr int kPetals = 9;
constexpr float kPetalRing = 0.3f;
constexpr vec3 kCameraAt{0, 5.5f, -6.5f};
constexpr vec3 kCameraLooksAt{0, 1, 3};

// The member initialisers create the materials, so each Palette makes a fresh set. buildFlower()
// makes one and passes it on by reference, which lets the parts of a plant share their materials.
struct Palette {
  MaterialRef pot = kit::material("pot", {0.78f, 0.42f, 0.25f, 1});
  MaterialRef soil = kit::material("soil", {0.35f, 0.22f, 0.12f, 1});
  MaterialRef stem = kit::material("stem", {0.25f, 0.62f, 0.2f, 1});
  MaterialRef leaf = kit::material("leaf", {0.35f, 0.78f, 0.3f, 1});
  MaterialRef bud = kit::material("bud", {0.95f, 0.45f, 0.6f, 1});
  MaterialRef centre = kit::material("centre", {1, 0.82f, 0.2f, 1});
  MaterialRef petal = kit::material("petal", {0.98f, 0.5f, 0.75f, 1});
};

GameObject& group(World& w, const char* name, GameObject& parent) { return w.create(name, &parent); }

// The pieces of the stages, in the runner's space.
kit::ShapeBuilder stem(GameObject& parent, const Palette& c) {
  // The y size of a cylinder is half its height: centred 0.45 above the rim with size 0.45, the
  // stem runs from the rim at 0.6 up to 1.5. The builder is returned so that a caller can still
  // rename the object.
  return kit::shape(parent, "stem")
      .mesh(Mesh::cylinder)
      .at({0, kPotTop + 0.45f, 0})
      .size({0.08f, 0.45f, 0.08f})
      .material(c.stem);
}

void twoLeaves(GameObject& parent, const Palette& c) {
  kit::shape(parent, "left")
      .mesh(Mesh::sphere)
      .at({-0.24f, kPotTop + 0.55f, 0})
      .size({0.44f, 0.08f, 0.2f})
      .material(c.leaf);
  kit::shape(parent, "right")
      .mesh(Mesh::sphere)
      .at({0.24f, kPotTop + 0.7f, 0})
      .size({0.44f, 0.08f, 0.2f})
      .material(c.leaf);
}

// Builds one object per item of the stage display and stores it in the matching player field.
// Whatever a row of kStages shows together must add up to a whole plant, so a group that appears
// without the branch brings its own stem.
void buildStages(World& w, GameObject& runner, flowerPlayer& player, const Palette& c) {
  player.branch = stem(runner, c).object().setName("branch");
  player.leaf = kit::shape(runner, "leaf")
                    .mesh(Mesh::sphere)
                    .at({0.2f, kPotTop + 0.5f, 0})
                    .size({0.34f, 0.07f, 0.16f})
                    .material(c.leaf);
  // Holds leaves only, since stage 3 shows it together with the branch.
  GameObject& leaves = group(w, "leaf2", runner);
  twoLeaves(leaves, c);
  player.leaf2 = &leaves;

  // Stage 4 shows this group alone, so it needs a stem of its own.
  GameObject& budding = group(w, "flower", runner);
  stem(budding, c);
  kit::shape(budding, "bud").mesh(Mesh::sphere).at(kHead).size({0.26f, 0.34f, 0.26f}).material(c.bud);
  player.flower = &budding;

  // Stays on from stage 5 to 13 as the base for the petals; the branch and the earlier leaves are
  // off by then, hence the stem and leaves in here.
  GameObject& head = group(w, "flower2", runner);
  stem(head, c);
  twoLeaves(head, c);
  kit::shape(head, "centre").mesh(Mesh::sphere).at(kHead).size(0.26f).material(c.centre);
  player.flower2 = &head;

  // Petals open one by one around the centre, facing the camera behind the runner.
  Ref<GameObject> flowerPlayer::*petals[kPetals] = {
      &flowerPlayer::flower3, &flowerPlayer::flower4,  &flowerPlayer::flower5,
      &flowerPlayer::flower6, &flowerPlayer::flower7,  &flowerPlayer::flower8,
      &flowerPlayer::flower9, &flowerPlayer::flower10, &flowerPlayer::flower11};
  // Petal i first appears at stage 5 + i, so stage 13 shows all nine. The order of the member
  // pointers has to follow the ranges in kStages.
  for (int i = 0; i < kPetals; ++i) {
    // Nine steps of 40 degrees close the circle, starting at the top. Petal 0 sits at 90 degrees,
    // 0.3 straight above the centre; petal 1 at 130 degrees, about 0.19 towards -x and 0.23 up.
    float a = glm::radians(90.0f + 40.0f * static_cast<float>(i));
    vec3 at = kHead + vec3(kPetalRing * glm::cos(a), kPetalRing * glm::sin(a), 0.02f);
    player.*petals[i] =
        kit::shape(runner, "petal").mesh(Mesh::sphere).at(at).size({0.22f, 0.22f, 0.06f}).material(c.petal);
  }
}

flowerPlayer& buildRunner(World& w, const Palette& c) {
  GameObject& runner = runners::runnerObject(w, kRunnerBox);
  flowerPlayer& player = runner.add<flowerPlayer>();
  player.rb = runner.get<Rigidbody>();
  kit::shape(runner, "pot")
      .mesh(Mesh::cylinder)
      .at({0, kPotTop / 2, 0})
      .size({0.7f, kPotTop / 2, 0.7f})
      .material(c.pot);
  kit::shape(runner, "soil").mesh(Mesh::cylinder).at({0, kPotTop, 0}).size({0.62f, 0.02f, 0.62f}).material(c.soil);
  buildStages(w, runner, player, c);
  player.waterParticle = runners::burstEffect("water splash", kit::colours::water);
  player.scissorsParticle = runners::burstEffect("cut leaves", c.leaf->colour);
  player.winParticle = kit::confetti(runner, "winParticle").at({0, 1, 0.5f});
  return player;
}

// The finish and the ground are measured from the last row, so adding rows lengthens the track by
// itself. For flower1 the last row is at 10 + 12 * 5 = 70, the finish at 78 and the end of the
// ground at 93.
void buildTrack(World& w, const Track& track) {
  float lastRowZ = gates::laneRows(w, track.rows, track.firstRowZ, track.rowGap, kLaneX, kGateSize);
  float finishZ = lastRowZ + kFinishAfterRows;
  runners::finishLine(w, "finish", finishZ, kTrackWidth);
  runners::trackGround(w, kTrackFromZ, finishZ + kTrackAfterFinish, kTrackWidth, track.ground, kit::colours::grass);
}

void buildInterface(World& w, flowerPlayer& player) {
  GameObject& ui = kit::canvas(w);
  player.joystick = &kit::joystick(ui);
  player.levelText = kit::text(ui, "levelText").at({0, 820}).size({900, 140}).fontSize(80).get<Text>();
  player.beginButton = kit::button(ui, "beginButton")
                           .at({0, -560})
                           .size({620, 190})
                           .label("START")
                           .onClick(player, &flowerPlayer::begin);
  auto win = kit::dialog(ui, "winButton").button("NEXT").onClick(player, &flowerPlayer::next);
  player.winButton = win;
  // The grade is written into the dialog's own title, so it appears together with the NEXT button.
  player.finishText = win.titleObject().get<Text>();
  // The flower always arrives somehow: the panel exists but nothing shows it.
  player.failButton = kit::panel(ui, "failButton").size({900, 800}).hidden();
}

// The runner has to exist before the camera, which follows it, and before the interface, whose
// buttons call its methods and whose widgets are stored in its fields.
void buildFlower(World& w, const Track& track) {
  Palette c;
  kit::sun(w);
  buildTrack(w, track);
  flowerPlayer& player = buildRunner(w, c);
  kit::camera(w).at(kCameraAt).lookAt(kCameraLooksAt).follow(player.gameObject());
  buildInterface(w, player);
}

// These names are the ones kRotation in flower.cpp loads, so a renamed scene must be renamed there
// too.
SceneRegistration flower1{"flower1", [](World& w) { buildFlower(w, kFlower1); }};
SceneRegistration flower2{"flower2", [](World& w) { buildFlower(w, kFlower2); }};

}  // namespace
