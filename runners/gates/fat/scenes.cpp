// The three fat tongue tracks. The frog starts at the origin and walks along +z; gates stand in
// a left and a right lane (x = -0.85 and 0.85), food tables stand alone in one lane, so a frog
// can always step round a table it cannot eat in time. Past the finish line eight numbered
// blocks follow, 1 first.
#include <vector>

#include "common/scene_kit.h"
#include "runners/common/runner_scene.h"
#include "runners/common/track_scene.h"
#include "runners/gates/common/fat_gate.h"
#include "runners/gates/fat/fat.h"

using namespace engine;

namespace {

// The values index kGateKinds, so both lists keep the same order. NoGate comes last and has no row
// there.
enum GateKind { FireUp, RangeUp, FireDown, RangeDown, Diet, NoGate };
// The tag and value of a row have to match one in the effect tables of fat.cpp, or the gate would
// be taken without changing anything. The diet gate's 3 is the slimming row there.
const gates::FatGateSettings kGateKinds[] = {
    {"good", 1, gates::kHeightValue, kit::colours::good},
    {"good", 1, gates::kWidthValue, kit::colours::blue},
    {"bad", 0, gates::kHeightValue, kit::colours::bad, "Height\n-3 ft"},
    {"bad", 0, gates::kWidthValue, kit::colours::bad, "Width\n-3 ft"},
    {"bad", 0, 3, kit::colours::orange, "Diet"},
};

struct GateRow {
  float z;
  GateKind left, right;
};
// The value also picks the range of hits needed, the pair of foods and the colour of the top.
struct TableSpot {
  float z;
  float x;
  int value;  // 1 to 3: small, middle and big tables
};
struct Track {
  std::vector<GateRow> gates;
  std::vector<TableSpot> tables;
  float finishZ;
  Colour ground;
};

// A little further out than the gate lanes at 0.85.
constexpr float L = -1.0f;  // the table lanes
constexpr float R = 1.0f;

// At the starting range of 9 * 1.25 = 11.25 units and a walk of 3 per second, a table is within
// reach for 3.75 s. That is some 17 tongues at 0.22 s, against at most 14 hits for a small table.
const Track kFat{{{6, FireUp, FireDown}, {24, RangeUp, Diet}, {50, FireUp, RangeDown}},
                 {{16, L, 1}, {36, L, 1}, {44, R, 2}, {60, L, 2}, {68, R, 3}},
                 76,
                 {0.93f, 0.86f, 0.74f, 1}};
// The diet gates stand in opposite lanes. Taking both costs 100, and the small food between them
// gives back only 30, which leaves a fresh body at -70 and too thin.
const Track kFat2{{{6, Diet, FireUp}, {24, FireUp, Diet}, {50, RangeUp, FireDown}},
                  {{16, R, 1}, {36, L, 2}, {44, R, 1}, {60, L, 3}, {66, R, 2}},
                  74,
                  {0.86f, 0.9f, 0.8f, 1}};
// Tables may be listed in any order, since each is placed by its own z.
const Track kFat3{
    {{5, FireUp, RangeDown}, {11, FireDown, FireUp}, {17, FireUp, Diet}, {23, FireDown, FireUp}, {58, RangeUp, Diet}},
    {{36, R, 3}, {50, L, 3}, {66, L, 2}, {44, R, 1}},
    74,
    {0.9f, 0.82f, 0.86f, 1}};

// The runner's centre stays within 1.5 of the middle and its box adds 0.45, so it keeps inside the
// edge at 2.3.
constexpr float kTrackWidth = 4.6f;
constexpr float kTrackFromZ = -5;
constexpr float kLaneX = 0.85f;
// At 0.85 from the middle, two gates of this width leave a gap of 0.4, narrower than the runner's
// box of 0.9.
constexpr vec3 kGateSize{1.3f, 1.9f, 0.3f};
// Has to agree with kLastBlock and the seven limits in fat.cpp, which judge blocks by number.
constexpr int kBlocks = 8;
constexpr float kFirstBlockAfterFinish = 2;
// A block's trigger takes 0.6 of this, 1.56, leaving 1.04 between triggers. The runner's box is
// 0.8 deep, so it leaves one before it enters the next.
constexpr float kBlockGap = 2.6f;
constexpr float kTrackAfterBlocks = 14;
constexpr vec3 kRunnerBox{0.9f, 1.4f, 0.8f};
// Placed this high, a table's top stays above the tongues (0.5 up) down to its last hit.
constexpr float kTablePlacedY = 3.69f;
constexpr float kTableWidth = 1.3f;
constexpr float kTableDepth = 4.5f;  // the pedestal reaches under the track
constexpr float kFoodUp = 0.45f;
constexpr float kFoodSize = 0.8f;
constexpr float kNumberY = 3.1f;
constexpr vec3 kCameraAt{0, 5.5f, -6};
constexpr vec3 kCameraLooksAt{0, 0.5f, 4};

// The foods of a table, by index: two of each table kind.
const char* const kFoods[] = {"apple", "corn", "cheese", "bread", "burger", "pizza"};
// Indexed by the table's value less one, so small tables are good, middle ones orange and big ones
// bad.
const Colour kTableTops[] = {kit::colours::good, kit::colours::orange, kit::colours::bad};

struct Palette {
  MaterialRef skin = kit::material("frog", {0.35f, 0.75f, 0.3f, 1});
  MaterialRef foot = kit::material("frog foot", {0.28f, 0.6f, 0.24f, 1});
  MaterialRef eye = kit::material("eye", kit::colours::white);
  MaterialRef pupil = kit::material("pupil", kit::colours::dark);
  MaterialRef tongue = kit::material("tongue", {0.95f, 0.42f, 0.55f, 1});
  MaterialRef pedestal = kit::material("pedestal", {0.72f, 0.52f, 0.36f, 1});
};

// The material is captured by value because the template is used long after the palette, a local
// of buildFat, is gone.
Template tongueTemplate(const Palette& c) {
  return Template{
      "tongue", [tongue = c.tongue](GameObject& root) {
        root.setTag("tongue");
        // Its left axis, along which it flies, points down the track.
        root.transform().setEulerAngles({0, 90, 0});
        root.add<SphereCollider>(0.2f).isTrigger = true;
        kit::shape(root, "tip").mesh(Mesh::capsule).rotated({0, 0, 90}).size({0.22f, 0.3f, 0.22f}).material(tongue);
        // Its lifetime stays 0 here; the runner fills it in on the copy it fires.
        root.add<fatTongue>();
      }};
}

fatPlayer& buildFrog(World& w, const Palette& c) {
  GameObject& runner = runners::runnerObject(w, kRunnerBox);
  fatPlayer& player = runner.add<fatPlayer>();
  // The field starts out true, so it has to be cleared for the frog to wait for the start button.
  player.began = false;
  player.animIdle = makeController("idle", Motion::idle);
  player.animWalk = makeController("walk", Motion::walk);
  GameObject& model = w.create("model", &runner);
  // Sits on the model, a child, where the runner's start() finds it to switch to the walk.
  model.add<Animator>().setController(player.animIdle);

  // The belly is the body that fattens: its blend shapes 1 and 2 swell its lower half and
  // widen its middle.
  GameObject& body =
      kit::shape(model, "body").mesh(Mesh::capsule).at({0, 0.62f, 0}).size({0.8f, 0.55f, 0.7f}).material(c.skin);
  // The body's start() looks for its blend shapes on its own object, so both components belong on
  // this one.
  body.add<BlendShapes>();
  fatBody& fat = body.add<fatBody>();
  // The link goes both ways: the body reports being too thin to the player, and the player feeds
  // the body and reads its number.
  fat.player = &runner;
  player.body = &body;
  for (float side : {-1.0f, 1.0f}) {
    kit::shape(model, "eye").mesh(Mesh::sphere).at({side * 0.2f, 1.12f, 0.12f}).size(0.26f).material(c.eye);
    kit::shape(model, "pupil").mesh(Mesh::sphere).at({side * 0.2f, 1.16f, 0.22f}).size(0.12f).material(c.pupil);
    kit::shape(model, "foot")
        .mesh(Mesh::sphere)
        .at({side * 0.26f, 0.06f, 0.12f})
        .size({0.34f, 0.12f, 0.44f})
        .material(c.foot);
  }

  player.tongue = tongueTemplate(c);
  player.yummyPar = runners::burstEffect("yummy", kit::colours::coin);
  player.goodPar = runners::burstEffect("good gate", kit::colours::good);
  player.badPar = runners::burstEffect("bad gate", kit::colours::bad);
  player.winPar = kit::winConfetti(runner, "winPar").at({0, 1.5f, 1});
  return player;
}

void buildTable(World& w, const TableSpot& spot, fatPlayer& player, const Palette& c) {
  // The trigger reaches from 4.25 below the root to 0.25 above it. A need of 32 starts the root at
  // y = 2.17 and the last hit leaves it at 0.65, so the tongues' height of 0.5 is inside it all
  // the way down.
  GameObject& root = kit::zone(w, "table")
                         .tag("table")
                         .at({spot.x, kTablePlacedY, spot.z})
                         .size({kTableWidth, kTableDepth, kTableWidth})
                         .centre({0, 0.25f - kTableDepth / 2, 0});
  fatTable& table = root.add<fatTable>();
  table.value = spot.value;
  table.player = &player.gameObject();
  table.tonguePar = runners::burstEffect("lick", c.tongue->colour, 10);
  kit::shape(root, "pedestal")
      .mesh(Mesh::cylinder)
      .at({0, -kTableDepth / 2, 0})
      .size({kTableWidth * 0.8f, kTableDepth / 2, kTableWidth * 0.8f})
      .material(c.pedestal);
  // The remainder keeps a value above 3 within the three colours.
  Colour top = kTableTops[(spot.value - 1) % 3];
  kit::shape(root, "top")
      .mesh(Mesh::cylinder)
      .at({0, -0.03f, 0})
      .size({kTableWidth * 1.2f, 0.05f, kTableWidth * 1.2f})
      .material(kit::material("table top", top));
  // A table carries all six foods, hidden, because its own is drawn only at start(). The order
  // matters: kinds 1, 2 and 3 draw from indices 0 and 1, 2 and 3, and 4 and 5.
  for (const char* sprite : kFoods) {
    GameObject& food =
        kit::billboard(root, sprite).tag("food").sprite(sprite).at({0, kFoodUp, 0}).size(kFoodSize).hidden();
    food.add<SphereCollider>(0.5f).isTrigger = true;
    food.add<fatFood>().player = &player.gameObject();
    table.foods.push_back(&food);
  }
  // Created outside the table so that it does not turn, sink or bump with it. The table therefore
  // has to remove it on its own account.
  GameObject& number = w.create("textStuff").at({spot.x, kNumberY, spot.z - kTableWidth / 2});
  auto& mesh = number.add<TextMesh>();
  mesh.size = 1.3f;
  mesh.colour = top;
  table.textStuff = &number;
  table.text = &mesh;
}

void buildBlocks(World& w, float finishZ) {
  for (int v = 1; v <= kBlocks; ++v) {
    // With the finish at 76, block 1 stands at 78 and block 8 at 96.2.
    float z = finishZ + kFirstBlockAfterFinish + kBlockGap * static_cast<float>(v - 1);
    // Warm to cool along the blocks, so each reads apart from its neighbours.
    float t = static_cast<float>(v - 1) / (kBlocks - 1);
    // Runs from (1, 0.45, 0.3) at block 1 to (0.3, 0.75, 0.9) at block 8.
    Colour colour{1 - 0.7f * t, 0.45f + 0.3f * t, 0.3f + 0.6f * t, 1};
    GameObject& block = kit::zone(w, "block " + str(v))
                            .tag("Finish")
                            .at({0, 0, z})
                            .size({kTrackWidth, 3, kBlockGap * 0.6f})
                            .centre({0, 1.5f, 0});
    block.add<fatFinish>().value = v;
    MaterialRef m = kit::material("block " + str(v), colour);
    kit::shape(block, "floor").at({0, 0.01f, 0}).size({kTrackWidth, 0.02f, kBlockGap * 0.9f}).material(m);
    for (float side : {-1.0f, 1.0f})
      kit::shape(block, "post").at({side * (kTrackWidth / 2 - 0.15f), 1.1f, 0}).size({0.3f, 2.2f, 0.3f}).material(m);
    kit::shape(block, "beam").at({0, 2.4f, 0}).size({kTrackWidth, 0.6f, 0.3f}).material(m);
    GameObject& label = w.create("number", &block).atLocal({0, 2.4f, -0.2f});
    auto& mesh = label.add<TextMesh>();
    mesh.text = str(v);
    mesh.size = 0.6f;
  }
}

void buildTrack(World& w, const Track& track, fatPlayer& player, const Palette& c) {
  // NoGate is skipped before the lookup, as its index lies past the end of kGateKinds.
  for (const GateRow& row : track.gates)
    for (auto [kind, x] : {std::pair{row.left, -kLaneX}, std::pair{row.right, kLaneX}})
      if (kind != NoGate) gates::fatGateObject(w, kGateKinds[kind], {x, 0, row.z}, kGateSize);
  for (const TableSpot& spot : track.tables) buildTable(w, spot, player, c);
  runners::finishLine(w, "finish line", track.finishZ, kTrackWidth);
  buildBlocks(w, track.finishZ);
  // For the first track this is 76 + 2 + 20.8 + 14 = 112.8, which leaves ground beyond the last
  // block.
  float endZ = track.finishZ + kFirstBlockAfterFinish + kBlockGap * kBlocks + kTrackAfterBlocks;
  runners::trackGround(w, kTrackFromZ, endZ, kTrackWidth, track.ground, kit::colours::grass);
}

void buildInterface(World& w, fatPlayer& player) {
  GameObject& ui = kit::canvas(w);
  player.joystick = &kit::joystick(ui);
  kit::text(ui, "title").at({0, 820}).size({900, 140}).value("FEED THE FROG").fontSize(80);
  // The button calls begin(), which also hides it.
  player.startText =
      kit::button(ui, "startText").at({0, -560}).size({620, 190}).label("START").onClick(player, &fatPlayer::begin);
  kit::levelPanels(ui, player, {"YUMMY!", "NEXT", "OH NO!", "RESTART"});
}

void buildFat(World& w, const Track& track) {
  Palette c;
  kit::sun(w);
  // The frog comes first because the tables, the camera and the interface all refer to it.
  fatPlayer& player = buildFrog(w, c);
  buildTrack(w, track, player, c);
  kit::camera(w).at(kCameraAt).lookAt(kCameraLooksAt).follow(player.gameObject());
  buildInterface(w, player);
}

// These names have to match the strings in kRotation, which asks for the scenes by name.
SceneRegistration fat{"fat", [](World& w) { buildFat(w, kFat); }};
SceneRegistration fat2{"fat2", [](World& w) { buildFat(w, kFat2); }};
SceneRegistration fat3{"fat3", [](World& w) { buildFat(w, kFat3); }};

}  // namespace
