// The dual-numbers track. The runner starts at the origin and runs along +z with its two
// characters 1.2 either side of it, red (type 1) on the left and blue (type 2) on the right.
// Gates stand in a left and a right lane (x = -1.2 and 1.2): a gate of a character's colour
// adds to it and one of the other colour takes from it; gold gates add to either. Obstacles
// span the track, so the player turns the pair to choose who fights them.
#include <string>
#include <vector>

#include "common/scene_kit.h"
#include "runners/common/runner_scene.h"
#include "runners/common/track_scene.h"
#include "runners/gates/common/gate_track.h"
#include "runners/gates/common/puppet.h"
#include "runners/gates/dualnumbers/dualnumbers.h"

using namespace engine;

namespace {

enum GateColour { Red, Blue, Gold };

struct Gate {
  GateColour colour;
  int number;
};
struct GateRow {
  float z;
  Gate left, right;
};
struct Obstacle {
  float z;
  int number;
};

const std::vector<GateRow> kGateRows{
    {8, {Red, 2}, {Blue, 2}},  {16, {Blue, 3}, {Red, 3}}, {32, {Gold, 2}, {Blue, 4}},
    {40, {Red, 4}, {Gold, 1}}, {56, {Blue, 2}, {Red, 2}},
};
const std::vector<Obstacle> kObstacles{{24, 4}, {48, 6}};
constexpr float kFinishZ = 64;

constexpr float kSpeed = 4;
constexpr int kStartNumber = 3;
constexpr float kLaneX = 1.2f;
constexpr float kNumberX = 1.2f;
constexpr float kTrackWidth = 5.2f;
constexpr float kTrackFromZ = -6;
constexpr float kTrackAfterFinish = 16;
constexpr vec3 kGateSize{1.9f, 1.6f, 0.3f};
constexpr vec3 kObstacleSize{kTrackWidth, 1.1f, 0.7f};
constexpr vec3 kRunnerBox{0.5f, 1, 0.5f};
constexpr vec3 kCharacterBox{0.9f, 1.6f, 0.9f};
constexpr float kDigitY = 2.05f;
constexpr float kDigitSize = 0.9f;
constexpr vec3 kCameraAt{0, 6.5f, -7};
constexpr vec3 kCameraLooksAt{0, 0.5f, 5};

// A gate of each colour: its tag and look. The tags mean "adds to blue, takes from red",
// "adds to red, takes from blue" and "adds to both".
struct GateKind {
  const char* tag;
  Colour colour;
};
const GateKind kGateKinds[] = {
    {"trigger 2", {0.92f, 0.25f, 0.25f, 1}}, {"trigger", {0.2f, 0.45f, 0.95f, 1}}, {"trigger 3", kit::colours::coin}};

struct Character {
  const char* name;
  int32_t type;
  GateColour colour;
  float x;
};
const Character kCharacters[] = {{"left number", 1, Red, -kNumberX}, {"right number", 2, Blue, kNumberX}};

GameObject& buildCharacter(World& w, dualnumbersPlayer& player, const Character& c) {
  GameObject& body =
      kit::zone(player.gameObject(), c.name).at({c.x, 0, 0}).size(kCharacterBox).centre({0, kCharacterBox.y / 2, 0});
  GameObject& figure = runners::puppetFigure(w, body, {0, 0, 0}, kGateKinds[c.colour].colour);
  gates::animatePuppet(&figure, kit::walkController());
  auto& n = body.add<dualnumbersNumber>();
  n.type = c.type;
  n.number = kStartNumber;
  n.player = &player.gameObject();
  n.whitePar = runners::burstEffect("white sparkle", kit::colours::white);
  Ref<GameObject> dualnumbersNumber::*digits[] = {
      &dualnumbersNumber::n0, &dualnumbersNumber::n1, &dualnumbersNumber::n2, &dualnumbersNumber::n3,
      &dualnumbersNumber::n4, &dualnumbersNumber::n5, &dualnumbersNumber::n6, &dualnumbersNumber::n7,
      &dualnumbersNumber::n8, &dualnumbersNumber::n9};
  for (int v = 0; v <= 9; ++v) {
    GameObject& digit = w.create("n" + str(v), &body).atLocal({0, kDigitY, 0});
    auto& mesh = digit.add<TextMesh>();
    mesh.text = str(v);
    mesh.size = kDigitSize;
    mesh.colour = kGateKinds[c.colour].colour;
    digit.setActive(v == kStartNumber);
    n.*digits[v] = &digit;
  }
  return body;
}

dualnumbersPlayer& buildRunner(World& w) {
  GameObject& runner = runners::runnerObject(w, kRunnerBox);
  dualnumbersPlayer& player = runner.add<dualnumbersPlayer>();
  player.canMove = true;
  player.speed = kSpeed;
  player.leftNumber = &buildCharacter(w, player, kCharacters[0]);
  player.rightNumber = &buildCharacter(w, player, kCharacters[1]);
  return player;
}

void buildGate(World& w, const Gate& gate, float x, float z) {
  const GateKind& kind = kGateKinds[gate.colour];
  GameObject& object = gates::valueGate(w, kind.tag, {x, 0, z}, kGateSize, kind.colour, "");
  auto& g = object.add<dualnumbersGate>();
  g.number = gate.number;
  g.text = object.getInChildren<TextMesh>(true);
}

void buildTrack(World& w) {
  for (const GateRow& row : kGateRows) {
    buildGate(w, row.left, -kLaneX, row.z);
    buildGate(w, row.right, kLaneX, row.z);
  }
  for (const Obstacle& o : kObstacles) {
    GameObject& block = runners::labelledBlock(w, "trigger 4", {0, 0, o.z}, kObstacleSize, kit::colours::wall, "");
    auto& obstacle = block.add<dualnumbersObstacle>();
    obstacle.number = o.number;
    obstacle.text = block.getInChildren<TextMesh>(true);
  }
  runners::finishLine(w, "Finish", kFinishZ, kTrackWidth);
  runners::trackGround(w, kTrackFromZ, kFinishZ + kTrackAfterFinish, kTrackWidth, {0.9f, 0.88f, 0.84f, 1},
                       kit::colours::grass);
}

void buildInterface(World& w, dualnumbersPlayer& player) {
  GameObject& ui = kit::canvas(w);
  player.joystick = &kit::joystick(ui);
  kit::text(ui, "hint").at({0, 820}).size({1000, 140}).value("Your colour adds, the other colour takes").fontSize(56);
  player.failText = kit::dialog(ui, "failText")
                        .title("Out of numbers!")
                        .button("RESTART", kit::colours::buttonRed)
                        .onClick(player, &dualnumbersPlayer::restart);
  player.winButton =
      kit::dialog(ui, "winButton").title("You win!").button("PLAY AGAIN").onClick(player, &dualnumbersPlayer::restart);
}

void buildDualnumbers(World& w) {
  kit::sun(w);
  buildTrack(w);
  dualnumbersPlayer& player = buildRunner(w);
  kit::camera(w).at(kCameraAt).lookAt(kCameraLooksAt).follow(player.gameObject());
  buildInterface(w, player);
}

SceneRegistration dualnumbers{"dualnumbers", buildDualnumbers};

}  // namespace
