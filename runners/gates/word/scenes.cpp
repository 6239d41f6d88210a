// The seven word tracks, one word each. The runner starts at the origin and runs along +z on a
// track whose surface lies at height 0.5, so the column's bottom cube rests on it. Each row of
// letter cubes holds the word's next letter in one lane (x = -1 or 1) and another letter in
// the other; a "bad" object after a row stands in the lane of that row's right letter.
#include <string>
#include <vector>

#include "common/scene_kit.h"
#include "runners/common/runner_scene.h"
#include "runners/common/track_scene.h"
#include "runners/gates/common/gate_track.h"
#include "runners/gates/word/word.h"

using namespace engine;

namespace {

struct Word {
  const char* scene;
  const char* word;
  const char* picture;
  // The lane of each letter, 'L' or 'R', one a row.
  const char* lanes;
  // After which rows (from 1) a "bad" object stands.
  std::vector<int> bads;
  Colour ground;
};

const Word kWords[] = {
    {"word1", "CAKE", "cake", "LRRL", {1, 3}, {0.95f, 0.9f, 0.82f, 1}},
    {"word2", "APPLE", "apple", "RLLRL", {1, 2, 4}, {0.9f, 0.95f, 0.85f, 1}},
    {"word3", "CHEESE", "cheese", "LLRLRR", {2, 3, 5}, {0.97f, 0.92f, 0.8f, 1}},
    {"word4", "CHICKEN", "chicken", "RLRRLRL", {1, 3, 4, 6}, {0.9f, 0.88f, 0.95f, 1}},
    {"word5", "SCISSORS", "scissors", "LRLRRLLR", {2, 3, 5, 7}, {0.85f, 0.92f, 0.97f, 1}},
    {"word6", "HOURGLASS", "hourglass", "RRLRLLRLR", {1, 3, 5, 6, 8}, {0.95f, 0.87f, 0.85f, 1}},
    {"word7", "STRAWBERRY", "strawberry", "LRLLRLRRLR", {2, 4, 5, 7, 9}, {0.92f, 0.95f, 0.88f, 1}},
};

constexpr float kTrackTop = 0.5f;
constexpr float kTrackWidth = 4.2f;
constexpr float kTrackFromZ = -6;
constexpr float kFirstRowZ = 8;
constexpr float kRowGap = 6;
constexpr float kFinishAfterRows = 6;
constexpr float kTrackAfterFinish = 20;
constexpr float kLaneX = 1;
constexpr float kCube = 0.6f;
constexpr vec3 kBadSize{1.9f, 1.6f, 0.3f};
constexpr vec3 kRunnerBox{0.8f, 1.6f, 0.8f};
constexpr vec3 kCameraAt{0, 5.5f, -6.5f};
constexpr vec3 kCameraLooksAt{0, 2.2f, 5};
constexpr gates::CubeLook kCubes{kCube, 0.7f, {1, 0.97f, 0.88f, 1}, {0.55f, 0.8f, 1, 1}, {0.12f, 0.12f, 0.2f, 1}};

// The other letter of a row: never the right one, and a different one from row to row.
std::string otherLetter(char right, size_t row) {
  char other = static_cast<char>('A' + (right - 'A' + 7 + 5 * static_cast<int>(row)) % 26);
  if (other == right) other = right == 'Z' ? 'A' : static_cast<char>(right + 1);
  return std::string(1, other);
}

void buildTrack(World& w, const Word& word) {
  MaterialRef cubeMaterial = kit::material("letter cube", kCubes.track);
  std::string letters = word.word;
  float z = kFirstRowZ;
  for (size_t i = 0; i < letters.size(); ++i) {
    float rightX = word.lanes[i] == 'L' ? -kLaneX : kLaneX;
    for (auto [letter, x] :
         {std::pair{std::string(1, letters[i]), rightX}, std::pair{otherLetter(letters[i], i), -rightX}})
      gates::trackCube<wordCube>(w, "letter", "good", {x, kTrackTop + kCube / 2, z}, kCubes, cubeMaterial).letter =
          letter;
    for (int after : word.bads)
      if (after == static_cast<int>(i) + 1)
        gates::valueGate(w, "bad", {rightX, kTrackTop, z + kRowGap / 2}, kBadSize, kit::colours::bad, "-1");
    z += kRowGap;
  }
  float finishZ = z - kRowGap + kFinishAfterRows;
  runners::finishLine(w, "finish", finishZ, kTrackWidth, 3, kTrackTop);
  runners::trackGround(w, kTrackFromZ, finishZ + kTrackAfterFinish, kTrackWidth, word.ground, kit::colours::grass,
                       kTrackTop);
}

wordPlayer& buildRunner(World& w, const Word& word) {
  GameObject& runner = runners::runnerObject(w, kRunnerBox);
  runner.at({0, kTrackTop, 0});
  wordPlayer& player = runner.add<wordPlayer>();
  std::string letters = word.word;
  player.totalLetter = static_cast<int>(letters.size());
  std::string wordPlayer::*targets[] = {&wordPlayer::s1, &wordPlayer::s2,  &wordPlayer::s3, &wordPlayer::s4,
                                        &wordPlayer::s5, &wordPlayer::s6,  &wordPlayer::s7, &wordPlayer::s8,
                                        &wordPlayer::s9, &wordPlayer::s10, &wordPlayer::s11};
  for (size_t i = 0; i < letters.size() && i < std::size(targets); ++i) player.*targets[i] = letters.substr(i, 1);
  player.puppet = &runners::puppetFigure(w, runner, vec3(0), kit::colours::player);
  player.animIdle = makeController("idle", Motion::idle);
  player.animWalk = makeController("walk", Motion::walk);
  // Some scenes colour the column their own way.
  player.cubePrefab = gates::columnCube<wordCubePlayer>(kCubes, [](wordCubePlayer& cube) {
    cube.green = kit::material("green", kit::colours::good);
    cube.pink = kit::material("pink", {1, 0.6f, 0.8f, 1});
    cube.orange = kit::material("orange", kit::colours::orange);
  });
  player.winPar = kit::winConfetti(runner, "winPar").at({0, 2, 1});
  return player;
}

void buildInterface(World& w, wordPlayer& player, const Word& word) {
  GameObject& ui = kit::canvas(w);
  player.joystick = &kit::joystick(ui);
  player.levelText = kit::text(ui, "levelText").at({0, 820}).size({900, 140}).fontSize(80).get<Text>();
  kit::icon(ui, "wordPicture").sprite(word.picture).at({-330, 680}).size({140, 140});
  kit::text(ui, "word").at({80, 680}).size({700, 140}).value(word.word).fontSize(100).colour(kit::colours::dark);
  player.beginButton =
      kit::button(ui, "beginButton").at({0, -700}).size({620, 190}).label("START").onClick(player, &wordPlayer::begin);
  kit::levelPanels(ui, player, {"WELL DONE!", "NEXT", "TRY AGAIN", "RESTART"});
  // Above both panels, since either shows the score.
  player.percentText =
      kit::text(ui, "percentText").at({0, 520}).size({1000, 160}).fontSize(80).colour(kit::colours::coin).get<Text>();
}

void buildWord(World& w, const Word& word) {
  kit::sun(w);
  buildTrack(w, word);
  wordPlayer& player = buildRunner(w, word);
  kit::camera(w).at(kCameraAt).lookAt(kCameraLooksAt).follow(player.gameObject());
  buildInterface(w, player, word);
}

struct Registrations {
  Registrations() {
    for (const Word& word : kWords) SceneRegistry::add(word.scene, [&word](World& w) { buildWord(w, word); });
  }
};
const Registrations kRegistrations;

}  // namespace
