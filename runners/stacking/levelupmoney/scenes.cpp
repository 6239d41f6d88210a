// The level-up money track. The runner starts at the origin and runs along +z (x -2.25 to
// 2.25) with a plate on its head, the base of its money column. Each row holds two gates, one
// in each lane (x -1.2 and 1.2): dollar gates ("trigger", +100 dollars), dollar-eating gates
// ("trigger 2", -150 dollars) and priced gates ("coin"), which give their items to a runner
// whose money reaches the price and end the run of one whose money does not.
#include <string>
#include <vector>

#include "common/scene_kit.h"
#include "platform/physics/collider.h"
#include "runners/common/runner_scene.h"
#include "runners/common/track_scene.h"
#include "runners/gates/common/gate_track.h"
#include "runners/gates/common/puppet.h"
#include "runners/stacking/levelupmoney/levelupmoney.h"

using namespace engine;

namespace {

// A gate: 'T' +100 dollars, 'R' -150 dollars, or a priced gate of `type` and `count`.
struct Gate {
  char kind;
  int type = 0;
  int count = 0;
};
struct Row {
  Gate left, right;
};
const std::vector<Row> kRows{
    {{'T'}, {'R'}},        {{'P', 2, 10}, {'P', 3, 10}}, {{'R'}, {'T'}}, {{'P', 4, 10}, {'P', 1, 50}},
    {{'T'}, {'P', 2, 30}}, {{'P', 3, 30}, {'P', 4, 20}},
};

constexpr float kFirstRowZ = 10;
constexpr float kRowGap = 12;
constexpr float kFinishAfterRows = 10;
constexpr float kTrackFromZ = -6;
constexpr float kTrackAfterFinish = 20;
constexpr float kTrackWidth = 5.3f;
constexpr float kLaneX = 1.2f;
constexpr vec3 kGateSize{2.3f, 3.6f, 0.3f};
constexpr float kSpeed = 6;
constexpr vec3 kRunnerBox{0.8f, 1.6f, 0.8f};
constexpr float kPlateTop = 1.55f;
constexpr vec3 kPlate{0.9f, 0.08f, 0.6f};
constexpr vec3 kCameraAt{0, 7.5f, -7.5f};
constexpr vec3 kCameraLooksAt{0, 1.5f, 5};

struct ItemLook {
  const char* name;
  vec3 size;
  Colour colour;
};
const ItemLook kDollarLook{"dollar", {0.55f, 0.0085f, 0.28f}, {0.35f, 0.75f, 0.4f, 1}};
const ItemLook kGoldLook{"gold", {0.42f, 0.14f, 0.22f}, {1, 0.8f, 0.15f, 1}};
const ItemLook kRubyLook{"ruby", {0.3f, 0.14f, 0.3f}, {0.9f, 0.1f, 0.3f, 1}};
const ItemLook kDiamondLook{"diamond", {0.32f, 0.14f, 0.32f}, {0.5f, 0.9f, 1, 1}};

// An item's origin is its top face, so each one stacks from the top of the one below.
Template item(const ItemLook& look) {
  return Template{look.name, [look](GameObject& root) {
                    vec3 middle{0, -look.size.y / 2, 0};
                    kit::shape(root, "look").at(middle).size(look.size).material(kit::material(look.name, look.colour));
                    root.add<BoxCollider>(look.size, middle);
                    root.add<Rigidbody>().mass = 0.05f;
                    root.add<levelupmoneySpawnedMoney>();
                  }};
}

Template man(std::string name, Colour shirt) {
  return Template{name, [shirt](GameObject& root) { runners::puppetFigure(root.world(), root, {1, 0, 0}, shirt); }};
}

void buildGate(World& w, const Gate& gate, float x, float z, levelupmoneyPlayer& player) {
  vec3 at{x, 0, z};
  if (gate.kind == 'T') {
    gates::valueGate(w, "trigger", at, kGateSize, kit::colours::good, "+$100");
    return;
  }
  if (gate.kind == 'R') {
    gates::valueGate(w, "trigger 2", at, kGateSize, kit::colours::bad, "-$150");
    return;
  }
  GameObject& g = gates::valueGate(w, "coin", at, kGateSize, {0.95f, 0.85f, 0.5f, 1}, "");
  auto& money = g.add<levelupmoneyMoney>();
  money.player = &player.gameObject();
  money.type = gate.type;
  money.count = gate.count;
  auto* label = g.getInChildren<TextMesh>(true);
  label->colour = kit::colours::dark;
  money.text = label;
  GameObject& box = w.create("textBox", &g).atLocal(label->transform().localPosition() + vec3(0, 0, 0.01f));
  box.transform().setLocalScale({1.9f, 0.9f, 1});
  money.textBox = &box.add<SpriteRenderer>("rounded");
  // What the gate gives, over its price.
  const char* pictures[] = {"cash", "coin", "gem", "diamond"};
  kit::billboard(g, "gives").sprite(pictures[gate.type - 1]).at({0, kGateSize.y + 0.6f, 0}).size(0.9f);
}

void buildTrack(World& w, levelupmoneyPlayer& player) {
  float z = kFirstRowZ;
  for (const Row& row : kRows) {
    buildGate(w, row.left, -kLaneX, z, player);
    buildGate(w, row.right, kLaneX, z, player);
    z += kRowGap;
  }
  float finishZ = z - kRowGap + kFinishAfterRows;
  runners::finishLine(w, "Finish", finishZ, kTrackWidth);
  runners::trackGround(w, kTrackFromZ, finishZ + kTrackAfterFinish, kTrackWidth, {0.94f, 0.92f, 0.86f, 1},
                       kit::colours::grass);
}

levelupmoneyPlayer& buildRunner(World& w) {
  GameObject& runner = runners::runnerObject(w, kRunnerBox);
  levelupmoneyPlayer& player = runner.add<levelupmoneyPlayer>();
  player.canMove = true;
  player.speed = kSpeed;
  player.puppet = &runners::puppetFigure(w, runner, vec3(0), kit::colours::orange);
  gates::animatePuppet(player.puppet, kit::walkController());
  player.animIdle = kit::idleController();
  // The column's base: part of the runner's own body, its origin on its top face.
  GameObject& plate = w.create("bottomObj", &runner).atLocal({0, kPlateTop, 0});
  kit::shape(plate, "look").at({0, -kPlate.y / 2, 0}).size(kPlate).material(kit::material("plate", kit::colours::wall));
  plate.add<BoxCollider>(kPlate, vec3(0, -kPlate.y / 2, 0));
  player.bottomObj = &plate;
  player.lastObj = &plate;
  player.dollarPrefab = item(kDollarLook);
  player.goldPrefab = item(kGoldLook);
  player.rubyPrefab = item(kRubyLook);
  player.diamondPrefab = item(kDiamondLook);
  player.dollarMan = man("dollarMan", kDollarLook.colour);
  player.goldMan = man("goldMan", kGoldLook.colour);
  player.rubyMan = man("rubyMan", kRubyLook.colour);
  player.diamondMan = man("diamondMan", kDiamondLook.colour);
  player.goodPar = kit::confetti(runner, "goodPar").colour(kit::colours::good);
  player.winPar = kit::winConfetti(runner, "winPar").at({0, 2.5f, 1});
  return player;
}

void buildLevelupmoney(World& w) {
  kit::sun(w);
  levelupmoneyPlayer& player = buildRunner(w);
  buildTrack(w, player);
  kit::camera(w).at(kCameraAt).lookAt(kCameraLooksAt).follow(player.gameObject());
  GameObject& ui = kit::canvas(w);
  player.joystick = &kit::joystick(ui);
  player.valueText =
      kit::text(ui, "valueText").at({0, 820}).size({900, 150}).fontSize(100).colour(kit::colours::coin).get<Text>();
  kit::text(ui, "hint").at({0, 700}).size({1000, 100}).value("Green price: you can pass").fontSize(56);
  player.failText = kit::text(ui, "failText")
                        .at({0, 200})
                        .size({1000, 200})
                        .value("Not enough money!")
                        .fontSize(100)
                        .colour(kit::colours::bad)
                        .hidden();
}

SceneRegistration levelUpMoney{"level up money", buildLevelupmoney};

}  // namespace
