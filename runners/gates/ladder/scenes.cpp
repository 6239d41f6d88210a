// The ladder track. The runner starts at the origin, stands 1 above the track (its feet on it)
// and walks along +z carrying an upright ladder on its back. Gates stand in a left and a right
// lane (x = -0.7 and 0.7); walls and gaps span the track; holes sit in one lane. The track
// itself stays whole: a gap or a hole is a dark pit drawn on it, and a runner that falls in
// sinks through the track out of sight.
#include <vector>

#include "common/scene_kit.h"
#include "runners/common/runner_scene.h"
#include "runners/common/track_scene.h"
#include "runners/gates/common/fat_gate.h"
#include "runners/gates/ladder/ladder.h"

using namespace engine;

namespace {

// The first four values index kGateKinds, so both lists must keep the same order. NoGate has no
// row there and must stay last.
enum GateKind { Taller, Wider, Shorter, Narrower, NoGate };
const gates::FatGateSettings kGateKinds[] = {
    {"good", 1, gates::kHeightValue, kit::colours::good},
    {"good", 1, gates::kWidthValue, kit::colours::blue},
    {"bad", 0, gates::kHeightValue, kit::colours::bad, "Height\n-3 ft"},
    {"bad", 0, gates::kWidthValue, kit::colours::bad, "Width\n-3 ft"},
};

enum PieceKind { Gates, Wall, Gap, Hole };
// The later fields have defaults, so a row in kLadder gives just what its kind reads: value for
// walls and gaps, left and right for gates, x for holes.
struct Piece {
  PieceKind kind;
  float z;
  int value = 0;  // a wall's rungs, a gap's width
  GateKind left = NoGate, right = NoGate;
  float x = 0;  // a hole's lane
};

constexpr float L = -0.7f;
constexpr float R = 0.7f;
// With seven rungs from a taller gate, the best play has 8 rungs at the wall of 6, 17 at the wall
// of 11 and 21 at the wall of 16, as a wall uses its value less one. One wider gate gives width
// 10, enough for both gaps. Moving a row or changing a value shifts these sums and the route that
// the play-through test follows.
const std::vector<Piece> kLadder{{Gates, 6, 0, Taller, Narrower},
                                 {Gates, 13, 0, Shorter, Wider},
                                 {Wall, 20, 6},
                                 {Gates, 27, 0, Taller, Wider},
                                 {Hole, 33, 0, NoGate, NoGate, L},
                                 {Gap, 39, 5},
                                 {Gates, 45, 0, Taller, Shorter},
                                 {Wall, 52, 11},
                                 {Gates, 58, 0, Narrower, Taller},
                                 {Hole, 64, 0, NoGate, NoGate, R},
                                 {Gates, 69, 0, Taller, Narrower},
                                 {Gap, 76, 8},
                                 {Wall, 83, 16}};
constexpr float kFinishZ = 91;

constexpr float kTrackWidth = 3.2f;
constexpr float kTrackFromZ = -5;
constexpr float kTrackAfterFinish = 15;
constexpr float kLaneX = 0.7f;
constexpr vec3 kGateSize{1.1f, 2.2f, 0.3f};
constexpr float kStanding = 1;  // the runner's origin above the track
constexpr vec3 kRunnerBox{0.8f, 1.6f, 0.6f};
// The ladder's upper limit, as the sections are all built at the start. The best route reaches 21,
// so 24 leaves a little room.
constexpr int kRungs = 24;
constexpr float kRungGap = 0.2f;
constexpr float kLadderBottom = 0.35f;  // above the runner's feet
constexpr float kLadderHalfWidth = 0.32f;
constexpr float kLadderBack = -0.32f;
constexpr float kWallDepth = 0.8f;
constexpr float kWallHeightPerLift = 1;
constexpr float kGapDepth = 3;     // along the track
constexpr float kPitDepth = 3.5f;  // how deep a faller sinks before the pit's floor stops it
constexpr float kHoleSize = 1.2f;
constexpr vec3 kCameraAt{0, 5, -7};
constexpr vec3 kCameraLooksAt{0, 1.5f, 4};

// The materials are made once per scene build and shared by the pieces that take this palette.
struct Palette {
  MaterialRef wood = kit::material("ladder wood", {0.82f, 0.58f, 0.3f, 1});
  MaterialRef shirt = kit::material("shirt", kit::colours::player);
  MaterialRef skin = kit::material("skin", {0.98f, 0.8f, 0.65f, 1});
  MaterialRef trousers = kit::material("trousers", {0.22f, 0.24f, 0.35f, 1});
  MaterialRef wall = kit::material("wall", {0.75f, 0.45f, 0.35f, 1});
  MaterialRef pit = kit::material("pit", kit::colours::dark);
};

// One section of ladder: a rung and the two rail pieces beside it, `i` sections up.
void ladderSection(GameObject& parent, int i, const Palette& c, GameObject** made = nullptr) {
  // Names count from 1 while `i` counts from 0.
  GameObject& section = parent.world().create("rung " + str(i + 1), &parent);
  section.atLocal({0, kRungGap * static_cast<float>(i), 0});
  // The rung sits in the middle of its section and the rails fill the section's full height, so
  // stacked sections join into unbroken rails.
  kit::shape(section, "rung").at({0, kRungGap / 2, 0}).size({kLadderHalfWidth * 2, 0.05f, 0.05f}).material(c.wood);
  for (float side : {-1.0f, 1.0f})
    kit::shape(section, "rail")
        .at({side * kLadderHalfWidth, kRungGap / 2, 0})
        .size({0.07f, kRungGap, 0.07f})
        .material(c.wood);
  // The runner's ladder needs the section back to show and hide it; a ladder left at a wall passes
  // nothing.
  if (made) *made = &section;
}

// A ladder of `rungs` leaning on the wall ahead, its foot where the runner stood.
Template leftLadder(int rungs, const Palette& c) {
  // The recipe keeps its own copy of the palette, because it runs during play, when the one local
  // to buildLadder is gone.
  return Template{"ladder left", [rungs, c](GameObject& root) {
                    root.transform().setEulerAngles({-12, 0, 0});
                    GameObject& foot = root.world().create("foot", &root);
                    // The root carries the lean and this child the offset of 1 down to the track,
                    // since the effect of the root's height is that of the runner's origin.
                    foot.atLocal({0, -kStanding, 0.2f});
                    for (int i = 0; i < rungs; ++i) ladderSection(foot, i, c);
                  }};
}

ladderPlayer& buildRunner(World& w, const Palette& c) {
  GameObject& runner = runners::runnerObject(w, kRunnerBox);
  runner.at({0, kStanding, 0});
  // The origin is 1 above the feet, so the box centre moves to 0.8 - 1 = -0.2 and the box reaches
  // from the track up to 1.6.
  runner.get<BoxCollider>()->center = {0, kRunnerBox.y / 2 - kStanding, 0};
  ladderPlayer& player = runner.add<ladderPlayer>();
  // The class starts with this flag true; here the runner has to wait for the START button.
  player.began = false;

  GameObject& model = w.create("model", &runner);
  // Lowered by the standing height, so the parts below are placed by their height above the track.
  model.atLocal({0, -kStanding, 0});
  model.add<Animator>().setController(makeController("walk", Motion::walk));
  for (float side : {-1.0f, 1.0f}) {
    kit::shape(model, "leg")
        .mesh(Mesh::capsule)
        .at({side * 0.12f, 0.35f, 0})
        .size({0.16f, 0.2f, 0.16f})
        .material(c.trousers);
    kit::shape(model, "arm")
        .mesh(Mesh::capsule)
        .at({side * 0.3f, 1.0f, -0.1f})
        .rotated({-30, 0, 0})
        .size({0.12f, 0.2f, 0.12f})
        .material(c.shirt);
  }
  kit::shape(model, "body").mesh(Mesh::capsule).at({0, 0.95f, 0}).size({0.42f, 0.3f, 0.3f}).material(c.shirt);
  kit::shape(model, "head").mesh(Mesh::sphere).at({0, 1.45f, 0}).size(0.34f).material(c.skin);

  GameObject& ladder = w.create("ladder", &model);
  ladder.atLocal({0, kLadderBottom, kLadderBack});
  // Sections are added from the bottom up, and the order in `ladders` is the order in which rungs
  // count. Just the first is active, which matches the player's starting ladderCount of 1; a
  // change here needs a change there.
  for (int i = 0; i < kRungs; ++i) {
    GameObject* section = nullptr;
    ladderSection(ladder, i, c, &section);
    section->setActive(i == 0);
    player.ladders.push_back(section);
  }

  player.goodPar = runners::burstEffect("good gate", kit::colours::good);
  player.badPar = runners::burstEffect("bad gate", kit::colours::bad);
  player.winPar = kit::winConfetti(runner, "winPar").at({0, 1, 1});
  // The three lengths are the rungs that the walls of 6, 11 and 16 use up. A wall of another size
  // would need a ladder of its own.
  player.lprefab = leftLadder(5, c);
  player.lprefab2 = leftLadder(10, c);
  player.lprefab3 = leftLadder(15, c);
  return player;
}

// A dark pit on the track with a "bluff" floor deep under it where a faller comes to rest.
GameObject& pit(World& w, const char* name, vec3 at, vec2 size, const Palette& c) {
  // The plate is 0.01 thick and raised by half of that, so it rests on the track with its dark
  // face just above the surface and not level with it.
  GameObject& p = kit::shape(w, name).at(at + vec3(0, 0.005f, 0)).size({size.x, 0.01f, size.y}).material(c.pit);
  p.get<MeshRenderer>()->decalLayer = 1;
  // The floor is as wide as the pit and centred 4.5 below the track. The runner is 1.6 tall, so it
  // is out of sight by the time it lands.
  kit::zone(w, "pit floor").tag("bluff").at(at - vec3(0, kPitDepth + kStanding, 0)).size({size.x, 0.4f, size.y});
  return p;
}

void buildWall(World& w, const Piece& p, const Palette& c) {
  // Whole-number division: 6 gives height 1, 11 gives 2 and 16 gives 3, the same lift that the
  // wall test expects. A value below 5 would give a wall with no height.
  float height = kWallHeightPerLift * static_cast<float>(p.value / 5);
  // The object stands at track level and its box is raised by half its height, so the wall rises
  // from the track.
  GameObject& wall = kit::zone(w, "wall " + str(p.value))
                         .tag("block")
                         .at({0, 0, p.z})
                         .size({kTrackWidth, height, kWallDepth})
                         .centre({0, height / 2, 0});
  wall.add<ladderBlock>().value = p.value;
  kit::shape(wall, "bricks").at({0, height / 2, 0}).size({kTrackWidth, height, kWallDepth}).material(c.wall);
  // The number hangs 0.02 in front of the face that the runner walks towards, clear of the bricks.
  GameObject& label = w.create("label", &wall).atLocal({0, height / 2, -kWallDepth / 2 - 0.02f});
  auto& mesh = label.add<TextMesh>();
  mesh.text = str(p.value);
  mesh.size = 0.8f;
}

void buildGap(World& w, const Piece& p, const Palette& c) {
  // The zone reaches from 0.3 above the track down to -3.2, so it catches the feet of a runner on
  // the track and still surrounds one that is sinking.
  GameObject& gap = kit::zone(w, "gap " + str(p.value))
                        .tag("fall")
                        .at({0, 0, p.z})
                        .size({kTrackWidth, kPitDepth, kGapDepth})
                        .centre({0, 0.3f - kPitDepth / 2, 0});
  gap.add<ladderFall>().value = p.value;
  pit(w, "gap", {0, 0, p.z}, {kTrackWidth, kGapDepth}, c);
  // The sign stands at the near edge, 1.5 before the gap's centre.
  GameObject& sign = w.create("sign", &gap).atLocal({0, 1.4f, -kGapDepth / 2});
  auto& mesh = sign.add<TextMesh>();
  mesh.text = "Width\n" + str(p.value);
  mesh.size = 0.55f;
}

void buildHole(World& w, const Piece& p, const Palette& c) {
  // The trigger is 0.72 wide inside a pit drawn 1.2 wide, so a runner may brush the rim without
  // falling in. In the right lane it covers x from 0.34 to 1.06.
  kit::zone(w, "hole").tag("wc").at({p.x, 0, p.z}).size({kHoleSize * 0.6f, 0.6f, kHoleSize * 0.6f});
  pit(w, "hole", {p.x, 0, p.z}, {kHoleSize, kHoleSize}, c);
}

void buildTrack(World& w, const Palette& c) {
  for (const Piece& p : kLadder) {
    switch (p.kind) {
      case Gates:
        // The lane's side is paired with its gate. NoGate is left out before the lookup, as it
        // would read past the end of kGateKinds.
        for (auto [kind, x] : {std::pair{p.left, -kLaneX}, std::pair{p.right, kLaneX}})
          if (kind != NoGate) gates::fatGateObject(w, kGateKinds[kind], {x, 0, p.z}, kGateSize);
        break;
      case Wall:
        buildWall(w, p, c);
        break;
      case Gap:
        buildGap(w, p, c);
        break;
      case Hole:
        buildHole(w, p, c);
        break;
    }
  }
  runners::finishLine(w, "Finish", kFinishZ, kTrackWidth);
  // The ground starts 5 behind the runner and ends 15 after the finish, at z = 106, so neither end
  // lies under the runner's route.
  runners::trackGround(w, kTrackFromZ, kFinishZ + kTrackAfterFinish, kTrackWidth, kit::colours::track,
                       kit::colours::grass);
}

void buildInterface(World& w, ladderPlayer& player) {
  GameObject& ui = kit::canvas(w);
  player.joystick = &kit::joystick(ui);
  player.beginText =
      kit::button(ui, "beginText").at({0, -560}).size({620, 190}).label("START").onClick(player, &ladderPlayer::begin);
  kit::levelPanels(ui, player, {"YOU MADE IT!", "NEXT", "OUCH!", "RESTART"});
}

void buildLadder(World& w) {
  Palette c;
  kit::sun(w);
  buildTrack(w, c);
  // The runner comes before the camera and the interface, because the camera follows it and the
  // buttons call it.
  ladderPlayer& player = buildRunner(w, c);
  kit::camera(w).at(kCameraAt + vec3(0, kStanding, 0)).lookAt(kCameraLooksAt).follow(player.gameObject());
  buildInterface(w, player);
}

// Constructed when the program starts, which ties the name the tests open to its builder.
SceneRegistration ladder{"ladder", buildLadder};

}  // namespace
