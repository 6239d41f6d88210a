// The four tractor tracks. The tractor starts at the origin with no bales and runs along +z on
// a wide track (it keeps to x = -2.3 to 2.3). Rows of hay pickups lie in three lanes, every two
// pickups making a bale; obstacles fill the left or right half; hungry animals stand across
// the whole track. Past the finish line a band of "coin" objects every 2 units takes the bales
// left, one each.
#include <vector>

#include "common/scene_kit.h"
#include "runners/common/runner_scene.h"
#include "runners/common/track_scene.h"
#include "runners/gates/tractorrun/tractorrun.h"

using namespace engine;

namespace {

enum Kind { Hay, Obstacle, Animal };

// The lane matters for hay and obstacles; an animal spans the track, so its lane is not read.
struct Piece {
  Kind kind;
  // The first pickup of a hay row, which then runs on towards +z; for the others, the place of the
  // piece itself.
  float z;
  char lane = 'M';  // 'L', 'M' or 'R'
  int count = 0;    // pickups in a hay row, or an animal's hunger
};

// The ground's length and the coins follow from finishZ, so it has to lie beyond the last piece.
// The order of the pieces decides just which picture each animal gets.
struct Track {
  std::vector<Piece> pieces;
  float finishZ;
  Colour ground;
};

// With all hay taken and the obstacle missed, the tractor has 4 bales for the first animal's 2 and
// 5 for the second's 2, and crosses the line with 6.
const Track kTractorRun1{{{Hay, 6, 'M', 4},
                          {Hay, 14, 'L', 4},
                          {Animal, 24, 'M', 2},
                          {Obstacle, 29, 'R'},
                          {Hay, 33, 'L', 4},
                          {Hay, 40, 'R', 2},
                          {Animal, 48, 'M', 2},
                          {Hay, 53, 'M', 6}},
                         64,
                         {0.86f, 0.74f, 0.52f, 1}};
// All hay gives 6 bales before the first animal's 3, then 7 before the second's 3, and 7 at the
// finish.
const Track kTractorRun2{{{Hay, 6, 'L', 4},
                          {Hay, 13, 'R', 4},
                          {Obstacle, 21, 'L'},
                          {Hay, 24, 'M', 4},
                          {Animal, 32, 'M', 3},
                          {Hay, 37, 'R', 4},
                          {Obstacle, 45, 'R'},
                          {Hay, 48, 'L', 4},
                          {Animal, 56, 'M', 3},
                          {Hay, 61, 'M', 6}},
                         72,
                         {0.82f, 0.7f, 0.5f, 1}};
// The first obstacle is the costly one: 3 bales less 3 leaves none, and the next row's 2 can't
// feed an animal that wants 4. A run without hits has 5 there and ends with 7.
const Track kTractorRun3{{{Hay, 6, 'M', 6},
                          {Obstacle, 16, 'R'},
                          {Hay, 19, 'L', 4},
                          {Animal, 27, 'M', 4},
                          {Hay, 32, 'R', 4},
                          {Hay, 39, 'L', 4},
                          {Obstacle, 47, 'L'},
                          {Hay, 50, 'R', 4},
                          {Animal, 58, 'M', 2},
                          {Obstacle, 63, 'R'},
                          {Hay, 66, 'L', 6},
                          {Animal, 77, 'M', 3},
                          {Hay, 82, 'M', 4}},
                         91,
                         {0.78f, 0.72f, 0.55f, 1}};
// Six bales meet a hunger of 5, so the obstacle before that animal, which costs 3, leaves too few.
// A run without hits finishes with 8.
const Track kTractorRun4{{{Hay, 6, 'L', 6},
                          {Hay, 15, 'R', 6},
                          {Obstacle, 24, 'L'},
                          {Animal, 28, 'M', 5},
                          {Hay, 33, 'M', 6},
                          {Obstacle, 42, 'R'},
                          {Hay, 45, 'L', 4},
                          {Obstacle, 52, 'L'},
                          {Hay, 55, 'R', 4},
                          {Animal, 63, 'M', 4},
                          {Hay, 68, 'M', 8}},
                         82,
                         {0.84f, 0.76f, 0.58f, 1}};

// Also the width of the animal and coin zones, so neither can be steered round.
constexpr float kTrackWidth = 5.8f;
constexpr float kTrackFromZ = -8;
// Within the tractor's reach of 2.3. Lanes 1.6 apart exceed the 1.15 at which a 1.4 wide tractor
// and a 0.9 wide pickup touch, so driving along one lane leaves the next alone.
constexpr float kLaneX = 1.6f;
constexpr float kHayGap = 1.4f;
constexpr vec3 kPickupSize{0.9f, 1.6f, 0.9f};
constexpr float kPickupPicture = 1.0f;
// With the 2.6 width a right-hand obstacle covers x = 0.15 to 2.75. The tractor is 0.7 wide on
// each side, so it has to be left of -0.55 to pass, and the middle lane is not enough.
constexpr float kObstacleX = 1.45f;
constexpr vec3 kObstacleSize{2.6f, 1.1f, 0.7f};
constexpr vec3 kAnimalZone{kTrackWidth, 2.4f, 1.2f};
constexpr float kAnimalPicture = 2.2f;
constexpr float kHungerTextSize = 0.9f;
// As many as the stack has bales to show, at one bale a coin; a larger load would not be used up
// by the band.
constexpr int kCoins = 22;
constexpr float kCoinsAfterLine = 3;
// At 6.8 units a second a gap takes 0.29 s. Closer coins would pass while the lock still holds and
// leave bales unspent.
constexpr float kCoinGap = 2;  // over the 0.25 s lockout at the tractor's speed
constexpr vec3 kCoinZone{kTrackWidth, 2, 0.6f};
constexpr float kCoinPicture = 0.8f;
constexpr float kTrackAfterCoins = 14;
constexpr vec3 kRunnerBox{1.4f, 1.6f, 1.8f};
constexpr vec3 kBale{0.56f, 0.34f, 0.46f};
constexpr vec3 kBaleCell{0.62f, 0.38f, 0.52f};  // a bale and the gap round it
constexpr int kBalesAcross = 2;
constexpr int kBalesDeep = 2;
// Half a cell left of centre, so the two columns stand at x = -0.31 and 0.31. The bale's underside
// is at 0.75 - 0.17 = 0.58, just above the trailer's top at 0.575.
constexpr vec3 kStackFrom{-0.31f, 0.75f, -1.55f};  // the first bale's centre, on the trailer
constexpr vec3 kCameraAt{0, 8.5f, -10.5f};
constexpr vec3 kCameraLooksAt{0, 1, 6};
constexpr Colour kStraw{0.95f, 0.8f, 0.3f, 1};
constexpr Colour kDarkStraw{0.85f, 0.66f, 0.22f, 1};
constexpr Colour kTractorRed{0.85f, 0.15f, 0.12f, 1};
constexpr Colour kTyre{0.12f, 0.12f, 0.12f, 1};
constexpr Colour kTrailer{0.5f, 0.33f, 0.18f, 1};
constexpr const char* kAnimals[] = {"cow", "pig", "sheep", "chicken"};

// Letters other than 'L' and 'R' give the middle lane.
float laneX(char lane) { return lane == 'L' ? -kLaneX : lane == 'R' ? kLaneX : 0; }

void buildHayRow(World& w, const Piece& p) {
  for (int i = 0; i < p.count; ++i) {
    float z = p.z + kHayGap * static_cast<float>(i);
    // The "good" tag sends the contact to gatherHay. The zone's origin is on the ground, so its
    // centre is raised by half the height.
    GameObject& pickup =
        kit::zone(w, "hay").tag("good").at({laneX(p.lane), 0, z}).size(kPickupSize).centre({0, kPickupSize.y / 2, 0});
    kit::billboard(pickup, "picture").sprite("hay").at({0, kPickupSize.y / 2, 0}).size(kPickupPicture);
  }
}

// Everything hangs under the station, so the straw, the picture and the text rise with it once the
// animal is fed.
void buildAnimal(World& w, const Piece& p, int index, GameObject& tractor, const MaterialRef& straw) {
  GameObject& station =
      kit::zone(w, "animal").tag("animal").at({0, 0, p.z}).size(kAnimalZone).centre({0, kAnimalZone.y / 2, 0});
  kit::shape(station, "straw").at({0, 0.02f, 0.9f}).size({kTrackWidth - 0.6f, 0.04f, 1.2f}).material(straw);
  // Wraps round after four; index counts the animals of one track, so each track begins with the
  // cow.
  const char* sprite = kAnimals[index % std::size(kAnimals)];
  kit::billboard(station, sprite).sprite(sprite).at({0, kAnimalPicture / 2, 0.9f}).size(kAnimalPicture);
  GameObject& text = w.create("hungerText", &station).atLocal(vec3(0, kAnimalPicture + 0.6f, 0.6f));
  auto& mesh = text.add<TextMesh>();
  mesh.size = kHungerTextSize;
  mesh.colour = kit::colours::dark;
  auto& animal = station.add<baleAnimal>();
  // The animal writes its food and hunger here at each update without a check, so the text has to
  // be linked.
  animal.hungerText = &mesh;
  animal.hunger = p.count;
  // The animal releases the tractor through this link; without it a fed animal would leave the
  // tractor standing.
  animal.player = &tractor;
}

void buildCoins(World& w, float fromZ) {
  for (int i = 0; i < kCoins; ++i) {
    float z = fromZ + kCoinGap * static_cast<float>(i);
    // One zone across the track and three pictures without zones of their own, so a row costs one
    // bale whichever lane the tractor is in.
    GameObject& coin = kit::zone(w, "coin").tag("coin").at({0, 0, z}).size(kCoinZone).centre({0, kCoinZone.y / 2, 0});
    for (char lane : {'L', 'M', 'R'})
      kit::billboard(coin, "coin picture").sprite("coin").at({laneX(lane), 0.7f, 0}).size(kCoinPicture);
  }
}

void buildTrack(World& w, const Track& track, GameObject& tractor) {
  MaterialRef straw = kit::material("straw", kStraw);
  int animals = 0;
  for (const Piece& p : track.pieces) {
    if (p.kind == Hay) {
      buildHayRow(w, p);
    } else if (p.kind == Obstacle) {
      // Lanes other than 'L' put the obstacle on the right, so a middle one is not possible.
      float x = p.lane == 'L' ? -kObstacleX : kObstacleX;
      // The label is only text; the loss itself is kObstacle in the tractor's code, and the two
      // have to agree.
      runners::labelledBlock(w, "obstacle", {x, 0, p.z}, kObstacleSize, kit::colours::bad, "-3");
    } else {
      // The index goes up for animals alone, so hay and obstacles between them don't skip a
      // picture.
      buildAnimal(w, p, animals++, tractor, straw);
    }
  }
  runners::finishLine(w, "finish", track.finishZ, kTrackWidth);
  float coinsFrom = track.finishZ + kCoinsAfterLine;
  buildCoins(w, coinsFrom);
  // On the first track the line is at 64, the coins run from 67 to 109, and the ground ends at 67
  // + 44 + 14 = 125.
  float end = coinsFrom + kCoinGap * kCoins + kTrackAfterCoins;
  runners::trackGround(w, kTrackFromZ, end, kTrackWidth, track.ground, kit::colours::grass);
}

// Has the size and straw of a stacked bale, so a thrown one looks taken from the load. baleHay
// schedules the hand-over as it wakes; the thrower sets its target afterwards.
Template flyingBale() {
  return Template{"flying bale", [](GameObject& root) {
                    kit::shape(root, "bale").size(kBale).material(kit::material("straw", kStraw));
                    root.add<baleHay>();
                  }};
}

// A red tractor facing +z with its trailer behind, the bale stack on the trailer: two across,
// two deep, layer on layer, `hay1` at the bottom.
void buildTractorBody(GameObject& runner, playerTractorRun& player) {
  MaterialRef red = kit::material("tractor", kTractorRed);
  MaterialRef tyre = kit::material("tyre", kTyre);
  MaterialRef wood = kit::material("trailer", kTrailer);
  MaterialRef glass = kit::material("cab glass", {0.7f, 0.85f, 0.95f, 1});
  kit::shape(runner, "hood").at({0, 0.75f, 0.45f}).size({0.9f, 0.6f, 1.1f}).material(red);
  kit::shape(runner, "cab").at({0, 1.25f, -0.35f}).size({1.1f, 1.3f, 0.8f}).material(red);
  kit::shape(runner, "window").at({0, 1.45f, -0.35f}).size({1.12f, 0.6f, 0.7f}).material(glass);
  // The cylinders are turned 90 degrees about z to lay their axis along x, so the middle size is
  // the wheel's width.
  for (float x : {-0.7f, 0.7f}) {
    kit::shape(runner, "rear wheel")
        .mesh(Mesh::cylinder)
        .at({x, 0.55f, -0.35f})
        .size({1.1f, 0.3f, 1.1f})
        .rotated({0, 0, 90})
        .material(tyre);
    kit::shape(runner, "front wheel")
        .mesh(Mesh::cylinder)
        .at({x, 0.35f, 0.75f})
        .size({0.7f, 0.25f, 0.7f})
        .rotated({0, 0, 90})
        .material(tyre);
  }
  kit::shape(runner, "trailer").at({0, 0.5f, -1.3f}).size({1.4f, 0.15f, 1.2f}).material(wood);

  // Neighbouring bales in two tones, so the stack reads as bales one can count.
  MaterialRef tones[] = {kit::material("straw", kStraw), kit::material("dark straw", kDarkStraw)};
  int perLayer = kBalesAcross * kBalesDeep;
  // Index order is the order of filling: checkHay shows the bales below the count and hides the
  // one at it, so a lower layer has to come first. Bale 5 is across 1, deep 0, layer 1, at x =
  // 0.31, y = 1.13.
  for (int i = 0; i < static_cast<int>(std::size(kBaleStack)); ++i) {
    int across = i % kBalesAcross;
    int deep = (i / kBalesAcross) % kBalesDeep;
    int layer = i / perLayer;
    vec3 at = kStackFrom + vec3(kBaleCell.x * static_cast<float>(across), kBaleCell.y * static_cast<float>(layer),
                                kBaleCell.z * static_cast<float>(deep));
    // The sum changes by one towards each neighbour, so bales side by side, behind or above differ
    // in tone.
    auto bale = kit::shape(runner, "hay" + str(i + 1)).at(at).size(kBale).material(tones[(across + deep + layer) % 2]);
    // The bottom six are built showing, as a loaded trailer; the tractor starts empty and
    // hides them itself.
    if (i >= 6) bale.hidden();
    player.*kBaleStack[i] = bale;
  }
}

playerTractorRun& buildRunner(World& w) {
  GameObject& runner = runners::runnerObject(w, kRunnerBox);
  playerTractorRun& player = runner.add<playerTractorRun>();
  buildTractorBody(runner, player);
  // Without the template hayFly returns at once and no bale reaches an animal.
  player.hayPrefab = flyingBale();
  player.winPar = kit::winConfetti(runner, "winPar").at({0, 2, 1});
  return player;
}

void buildInterface(World& w, playerTractorRun& player) {
  GameObject& ui = runners::runnerScreen(w, player);
  player.levelText = runners::levelTextOn(ui);
  kit::icon(ui, "goalPicture").sprite("hay").at({-330, 690}).size({110, 110});
  kit::text(ui, "goal")
      .at({60, 690})
      .size({700, 110})
      .value("Feed every animal")
      .fontSize(64)
      .colour(kit::colours::dark);
  kit::levelPanels(ui, player, {"WELL DONE!", "NEXT", "OUT OF HAY", "RESTART"});
  // Needs the win panel that levelPanels has just made; as its child, the score appears together
  // with it.
  player.finalScoreText =
      kit::text(*player.winButton, "finalScoreText").at({0, -10}).size({860, 120}).fontSize(80).get<Text>();
}

// The runner comes first, because the animals, the camera and the interface are all linked to it.
void buildTractorRun(World& w, const Track& track) {
  kit::sun(w);
  playerTractorRun& player = buildRunner(w);
  buildTrack(w, track, player.gameObject());
  kit::camera(w).at(kCameraAt).lookAt(kCameraLooksAt).follow(player.gameObject());
  buildInterface(w, player);
}

// These names are the ones the level rotation loads; its lists hold tractorRun2 to tractorRun4, so
// a renamed scene has to be changed there too.
SceneRegistration tractorRun1{"tractorRun1", [](World& w) { buildTractorRun(w, kTractorRun1); }};
SceneRegistration tractorRun2{"tractorRun2", [](World& w) { buildTractorRun(w, kTractorRun2); }};
SceneRegistration tractorRun3{"tractorRun3", [](World& w) { buildTractorRun(w, kTractorRun3); }};
SceneRegistration tractorRun4{"tractorRun4", [](World& w) { buildTractorRun(w, kTractorRun4); }};

}  // namespace
