// The two shovel tracks. The runner starts at the origin and runs along +z pushing a shovel,
// with a cone at its side; lines of ice cream blobs run along three lanes (x = -1.2, 0, 1.2),
// colour gates across the track change the runner's colour, and obstacles stand in the lanes.
// A line of the runner's colour is long enough for one scoop.
#include <string>
#include <vector>

#include "common/scene_kit.h"
#include "runners/common/runner_scene.h"
#include "runners/common/track_scene.h"
#include "runners/gates/common/gate_track.h"
#include "runners/stacking/common/scoop_cone.h"
#include "runners/stacking/iceshovel/iceshovel.h"

using namespace engine;

namespace {

// Colours by letter: G green, B brown, P pink.
struct Line {
  // Any letter other than B or P counts as green in Palette::of, pickupTag and colourOf, so a new
  // colour has to be added to all three.
  char colour;
  int lane;  // -1, 0, 1
  float fromZ;
  // Blobs stand kBlobGap apart from fromZ on, so 36 blobs from z 5 end at z 40.
  int count;
};
struct ZoneAt {
  float z;
  char colour;
};
struct ObstacleAt {
  float z;
  int lane;
};
struct Track {
  std::vector<Line> lines;
  std::vector<ZoneAt> zones;
  std::vector<ObstacleAt> obstacles;
  float finishZ;
  Colour land;
};

// The first green line matches the green shovel the runner is built with. After that each gate
// stands just before a line of its own colour: brown at 44 with blobs from 48 to 85, pink at 89
// with blobs from 93 to 130. No obstacle stands in the lane of such a matching line while it
// lasts, so keep that when moving entries.
const Track kIceShovel{
    {{'G', 0, 5, 36},
     {'B', -1, 12, 20},
     {'P', 1, 18, 16},
     {'B', -1, 48, 38},
     {'P', 1, 52, 18},
     {'P', 1, 93, 38},
     {'G', 0, 96, 14}},
    {{44, 'B'}, {89, 'P'}},
    {{60, 0}, {75, 0}, {82, 1}, {102, -1}, {116, 0}, {124, -1}},
    137,
    {0.75f, 0.88f, 0.98f, 1},
};

// Same pattern with a third gate: pink blobs run from 48 to 85, brown from 93 to 130, and after
// the green gate at 135 a shorter line of 20 runs from 140 to 159, ahead of the finish at 166.
const Track kIceTwo{
    {{'G', 1, 5, 35},
     {'P', -1, 10, 22},
     {'P', 0, 48, 38},
     {'G', 1, 50, 16},
     {'B', -1, 93, 38},
     {'P', 0, 100, 14},
     {'G', 0, 140, 20}},
    {{44, 'P'}, {89, 'B'}, {135, 'G'}},
    {{20, 0}, {32, 0}, {70, -1}, {78, 1}, {105, 1}, {120, 1}},
    166,
    {0.98f, 0.85f, 0.9f, 1},
};

constexpr float kLaneX = 1.2f;
constexpr float kBlobGap = 1;
constexpr float kBlob = 0.32f;
constexpr float kTrackWidth = 4.2f;
constexpr float kTrackBehind = 12;
constexpr float kTrackPast = 25;
constexpr vec3 kPlayerBox{0.8f, 2, 0.8f};
constexpr vec3 kShovelAt{0, 0.06f, 0.95f};
constexpr vec3 kShovelSize{1.1f, 0.06f, 1.1f};
constexpr float kBallStart = 0.5f;
// Held out at the side, where the camera behind the runner sees the whole pile.
constexpr vec3 kConeAt{0.6f, 0.8f, 0.2f};
// With lanes 1.2 apart, a runner 0.8 wide centred in the next lane clears a block 1 wide by 1.2 -
// 0.5 - 0.4 = 0.3.
constexpr vec3 kObstacleSize{1, 0.7f, 0.4f};
constexpr vec3 kConfettiAt{0, 3.5f, 3};
constexpr vec3 kCameraAt{0, 6, -5.5f};
constexpr vec3 kCameraLookAt{0, 1.3f, 4.5f};

constexpr Colour kGreen{0.55f, 0.85f, 0.45f, 1};
constexpr Colour kBrown{0.45f, 0.27f, 0.15f, 1};
constexpr Colour kPink{0.98f, 0.55f, 0.7f, 1};

// Built once per scene in buildScene, so blobs and balls of one colour share a single material
// instead of creating their own.
struct Palette {
  MaterialRef green = kit::material("pistachio", kGreen);
  MaterialRef brown = kit::material("chocolate", kBrown);
  MaterialRef pink = kit::material("strawberry", kPink);
  MaterialRef normalGreen = kit::material("green shovel", {0.3f, 0.7f, 0.35f, 1});
  MaterialRef normalBrown = kit::material("brown shovel", {0.6f, 0.4f, 0.25f, 1});
  MaterialRef normalPink = kit::material("pink shovel", {0.95f, 0.45f, 0.65f, 1});
  MaterialRef handle = kit::material("handle", {0.7f, 0.7f, 0.75f, 1});

  // The reference points into this palette, so it must not be kept after the palette is gone.
  const MaterialRef& of(char colour) const { return colour == 'B' ? brown : colour == 'P' ? pink : green; }
};

// The tags do not match the colours on screen: brown is tagged orange and pink is tagged blue.
// Gates append Zone to the same word, so a B gate is named orangeZone; pickups and gates stay in
// step only because both go through here.
const char* pickupTag(char colour) { return colour == 'B' ? "orange" : colour == 'P' ? "blue" : "green"; }
Colour colourOf(char colour) { return colour == 'B' ? kBrown : colour == 'P' ? kPink : kGreen; }

// A ball in the shovel: its pivot on the shovel's face, so it grows upward from there.
Ref<GameObject> buildBall(GameObject& runner, const std::string& name, const MaterialRef& m) {
  GameObject& ball = runner.world().create(name, &runner).atLocal(kShovelAt + vec3(0, kShovelSize.y / 2, 0));
  ball.scaled(kBallStart);
  // The sphere's centre sits half its size above the pivot, so its lowest point stays on the
  // shovel at any scale.
  kit::shape(ball, "ice").mesh(Mesh::sphere).at({0, 0.5f, 0}).size(1).material(m);
  ball.setActive(false);
  return &ball;
}

iceShovel& buildRunner(World& w, const Palette& c) {
  GameObject& runner = runners::runnerObject(w, kPlayerBox);
  iceShovel& player = runner.add<iceShovel>();
  player.matGreen = c.green;
  player.matBrown = c.brown;
  player.matPink = c.pink;
  player.matNormalGreen = c.normalGreen;
  player.matNormalBrown = c.normalBrown;
  player.matNormalPink = c.normalPink;
  GameObject& figure = runners::puppetFigure(w, runner, {0, 0, 0}, {0.3f, 0.6f, 0.95f, 1});
  figure.get<Animator>()->setController(kit::walkController());
  player.shovel = kit::shape(runner, "shovel").at(kShovelAt).size(kShovelSize).material(c.normalGreen);
  kit::shape(runner, "handle")
      .mesh(Mesh::cylinder)
      .at({0, 0.5f, 0.45f})
      .rotated({-50, 0, 0})
      .size({0.06f, 0.45f, 0.06f})
      .material(c.handle);
  player.greenBall = buildBall(runner, "greenBall", c.green);
  player.brownBall = buildBall(runner, "brownBall", c.brown);
  player.pinkBall = buildBall(runner, "pinkBall", c.pink);
  // The first slot is called o and the next ones o2, o3 and so on; there is no o1.
  runners::ScoopCone cone =
      runners::buildCone(runner, kConeAt, "oBegin", [](int i) { return i == 0 ? std::string("o") : "o" + str(i + 1); });
  player.oBegin = cone.first;
  player.o = cone.slots;
  // The camera is placed while the runner is still at the origin and then made its child, so the
  // same offsets hold relative to the runner and the view travels with it.
  kit::camera(w).at(kCameraAt).lookAt(kCameraLookAt).object().setParent(&runner);
  player.winPar = kit::winConfetti(runner, "winPar").at(kConfettiAt);
  return player;
}

void buildTrack(World& w, const Track& track, const Palette& c) {
  runners::trackGround(w, -kTrackBehind, track.finishZ + kTrackPast, kTrackWidth, kit::colours::track, track.land);
  for (const Line& line : track.lines)
    for (int i = 0; i < line.count; ++i) {
      vec3 at{kLaneX * static_cast<float>(line.lane), 0, line.fromZ + kBlobGap * static_cast<float>(i)};
      // The zone is larger than the blob it holds, but at 0.4 deep with blobs 1 apart,
      // neighbouring zones in a line do not overlap.
      GameObject& blob = runners::trackZone(w, pickupTag(line.colour), at, {0.5f, 3, 0.4f});
      kit::shape(blob, "blob").mesh(Mesh::sphere).at({0, kBlob / 2, 0}).size(kBlob).material(c.of(line.colour));
    }
  // A gate is as wide as the track, so the runner cannot steer round a colour change.
  for (const ZoneAt& zone : track.zones)
    gates::valueGate(w, std::string(pickupTag(zone.colour)) + "Zone", {0, 0, zone.z}, {kTrackWidth, 2.6f, 0.2f},
                     colourOf(zone.colour), "");
  for (const ObstacleAt& o : track.obstacles)
    runners::labelledBlock(w, "obstacle", {kLaneX * static_cast<float>(o.lane), 0, o.z}, kObstacleSize,
                           kit::colours::bad, "");
  runners::finishLine(w, "finish", track.finishZ, kTrackWidth);
}

void buildInterface(World& w, iceShovel& player) {
  GameObject& canvas = runners::runnerScreen(w, player);
  player.levelText = runners::levelTextOn(canvas);
  auto win = kit::dialog(canvas, "winButton").title("Ice cream!").button("Next").onClick(player, &iceShovel::next);
  player.winButton = win;
  // The count is created under the dialog, so it appears together with the win button.
  player.countText = kit::text(win, "countText").at({0, -30}).size({820, 130}).fontSize(70).get<Text>();
}

void buildScene(World& w, const Track& track) {
  Palette colours;
  kit::sun(w);
  // The runner comes first because the interface binds its button to the player and fills in the
  // player's text references.
  iceShovel& player = buildRunner(w, colours);
  buildTrack(w, track, colours);
  buildInterface(w, player);
}

SceneRegistration iceShovelScene{"ice shovel", [](World& w) { buildScene(w, kIceShovel); }};
SceneRegistration iceTwo{"iceTwo", [](World& w) { buildScene(w, kIceTwo); }};

}  // namespace
