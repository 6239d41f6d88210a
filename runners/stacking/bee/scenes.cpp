// The two bee tracks. The swarm starts at the origin and flies along +z over a meadow; flower
// beds and hazards stand in three lanes (x = -1.1, 0, 1.1), in rows far enough apart for the
// swarm to change lanes between them. Nothing on the track is used up. Past the finish line
// stand rows of flowers across the whole track, one more than the largest swarm, so every
// swarm can land its last bee.
#include <cmath>
#include <vector>

#include "common/scene_kit.h"
#include "runners/common/lane_track.h"
#include "runners/common/runner_scene.h"
#include "runners/common/track_scene.h"
#include "runners/stacking/bee/bee.h"

using namespace engine;

namespace {

// The kind decides the trigger tag buildItem gives an item, and the tag decides how playerBee
// counts it: flowers are "good" (+3), honey "good2" (+6), spider "bad" (-4), fire "bad2" (-7).
enum class Kind { flowers, honey, spider, fire };

using Item = runners::LaneItem<Kind>;
using Track = runners::LaneTrack<Kind>;

constexpr float kLeft = runners::kLeftLane;
constexpr float kRight = runners::kRightLane;

// Each item is kind, lane x and z; after the items come the finish line's z and the land colour.
// Taking the one helpful item in each row gives 1 + 4 * 3 + 3 * 6 = 31 bees, exactly the cap. A
// spider in the second row takes all 4 bees a swarm can have by then, which loses the run.
const Track kBee{
    {
        {Kind::flowers, 0, 8},
        {Kind::honey, kLeft, 14},
        {Kind::spider, kRight, 14},
        {Kind::flowers, kRight, 20},
        {Kind::fire, kLeft, 20},
        {Kind::honey, 0, 26},
        {Kind::spider, kLeft, 26},
        {Kind::spider, kRight, 26},
        {Kind::flowers, kLeft, 32},
        {Kind::fire, 0, 32},
        {Kind::honey, kRight, 38},
        {Kind::spider, 0, 38},
        {Kind::flowers, 0, 44},
        {Kind::fire, kLeft, 44},
    },
    52,
    {0.45f, 0.78f, 0.36f, 1},
};

// The helpful items add up to 36 bees here, so the cap cuts in: 28 bees after the row at z = 38,
// then honey would make 34 and leaves 31.
const Track kBee2{
    {
        {Kind::flowers, kRight, 8},
        {Kind::spider, kLeft, 8},
        {Kind::flowers, 0, 14},
        {Kind::fire, kRight, 14},
        {Kind::honey, kLeft, 20},
        {Kind::spider, 0, 20},
        {Kind::fire, kRight, 26},
        {Kind::spider, 0, 26},
        {Kind::honey, kLeft, 26},
        {Kind::honey, 0, 32},
        {Kind::fire, kLeft, 32},
        {Kind::spider, 0, 38},
        {Kind::flowers, kRight, 38},
        {Kind::honey, kRight, 44},
        {Kind::fire, 0, 44},
        {Kind::flowers, 0, 50},
        {Kind::spider, kRight, 50},
    },
    58,
    {0.52f, 0.74f, 0.4f, 1},
};

constexpr float kTrackWidth = 4.2f;
constexpr float kTrackBehind = 12;
constexpr int kFieldRows = 34;  // past the line: more than the 31 bees a swarm can hold
// The finish has to be touched before the first flower row: a bee taken while finished is still
// false could empty the swarm and lose the run.
constexpr float kFirstFieldRowAfter = 3;
// Wider than the reach of one contact: the player box is 0.8 deep and a row 0.3, so a row is
// touched over 1.1 of travel and let go 0.2 before the next one.
constexpr float kFieldRowGap = 1.3f;
constexpr float kTrackPast = 15;
constexpr vec3 kPlayerBox{0.8f, 1.6f, 0.8f};
constexpr float kSwarmHeight = 1.1f;
constexpr float kSwarmSpread = 0.17f;
constexpr float kBeeSize = 0.42f;
constexpr vec3 kConfettiAt{0, 3, 3};
constexpr vec3 kCameraAt{0, 7, -6.5f};
constexpr vec3 kCameraLookAt{0, 0.8f, 4};
constexpr kit::LevelPanelTexts kPanels{"Every flower pollinated!", "Next", "The swarm is gone", "Try again"};

struct Palette {
  MaterialRef bed = kit::material("flower bed", {0.3f, 0.6f, 0.25f, 1});
  MaterialRef hive = kit::material("hive", {0.95f, 0.7f, 0.2f, 1});
  MaterialRef web = kit::material("web", {0.9f, 0.9f, 0.95f, 0.6f});
  MaterialRef ash = kit::material("ash", {0.3f, 0.28f, 0.28f, 1});
  MaterialRef stem = kit::material("stem", {0.2f, 0.55f, 0.2f, 1});
};

// --- the swarm ---

playerBee& buildSwarm(World& w) {
  GameObject& runner = runners::runnerObject(w, kPlayerBox);
  playerBee& player = runner.add<playerBee>();
  // A sunflower spiral: bee `b` in the middle, each further bee a little further out.
  for (size_t i = 0; i < player.b.size(); ++i) {
    float n = static_cast<float>(i);
    // The square root keeps the bees about evenly spread as the swarm grows: the second bee is
    // 0.27 from the middle, the last, with n = 30, about 1.49.
    float r = kSwarmSpread * std::sqrt(n) * 1.6f;
    float a = glm::radians(137.5f * n);
    vec3 at{r * std::cos(a), kSwarmHeight + 0.2f * std::sin(n * 1.3f), r * std::sin(a) * 0.8f};
    std::string name = i == 0 ? "b" : "b" + str(static_cast<int>(i) + 1);
    player.b[i] = kit::billboard(runner, name).sprite("bee").at(at).size(kBeeSize).hidden();
  }
  // start() sets the count to 1 without refreshing the display, so the scene itself has to show
  // this bee.
  player.b[0]->setActive(true);  // the one of the starting count
  kit::camera(w).at(kCameraAt).lookAt(kCameraLookAt).object().setParent(&runner);
  player.winPar = kit::winConfetti(runner, "winPar").at(kConfettiAt);
  return player;
}

// --- the track ---

void buildItem(World& w, const Item& item, const Palette& c) {
  vec3 at{item.x, 0, item.z};
  switch (item.kind) {
    case Kind::flowers: {
      GameObject& o = runners::trackZone(w, "good", at, {0.8f, 2.5f, 0.8f});
      kit::shape(o, "bed").at({0, 0.05f, 0}).size({0.8f, 0.1f, 0.8f}).material(c.bed);
      for (float x : {-0.22f, 0.22f}) kit::billboard(o, "flower").sprite("flower").at({x, 0.45f, 0}).size(0.5f);
      // The label is plain text; the +3 that counts is in kChanges in bee.cpp, so a new value has
      // to be set in both places, here and for the other kinds.
      runners::trackLabel(o, "+3", {0, 1.1f, 0}, 0.5f);
      break;
    }
    case Kind::honey: {
      GameObject& o = runners::trackZone(w, "good2", at, {0.8f, 2.5f, 0.8f});
      kit::shape(o, "hive").mesh(Mesh::sphere).at({0, 0.35f, 0}).size({0.6f, 0.7f, 0.6f}).material(c.hive);
      kit::billboard(o, "honey").sprite("honey").at({0, 1.0f, 0}).size(0.7f);
      runners::trackLabel(o, "+6", {0, 1.6f, 0}, 0.5f);
      break;
    }
    case Kind::spider: {
      GameObject& o = runners::trackZone(w, "bad", at, {0.8f, 2.5f, 0.6f});
      kit::shape(o, "web").at({0, 1.1f, 0}).size({0.8f, 1.2f, 0.04f}).material(c.web);
      kit::billboard(o, "spider").sprite("spider").at({0, 1.1f, -0.1f}).size(0.7f);
      runners::trackLabel(o, "-4", {0, 1.95f, 0}, 0.5f);
      break;
    }
    case Kind::fire: {
      GameObject& o = runners::trackZone(w, "bad2", at, {0.8f, 2.5f, 0.8f});
      kit::shape(o, "ash").at({0, 0.05f, 0}).size({0.8f, 0.1f, 0.8f}).material(c.ash);
      kit::billboard(o, "fire").sprite("fire").at({0, 0.6f, 0}).size(0.9f);
      runners::trackLabel(o, "-7", {0, 1.4f, 0}, 0.5f);
      break;
    }
  }
}

// One flower row across the track, its bee hidden until the swarm reaches it.
void buildFieldRow(World& w, float z, const Palette& c) {
  // Three flowers share one trigger, so a row takes one bee; it spans the whole track, so no lane
  // gets past it.
  GameObject& row = runners::trackZone(w, "bluff", {0, 0, z}, {kTrackWidth, 3, 0.3f});
  // pollinate() looks for beeFlower on the touched object itself, so it has to sit on the row that
  // carries the trigger.
  beeFlower& flower = row.add<beeFlower>();
  for (float x : {-1.4f, 0.0f, 1.4f}) {
    kit::shape(row, "stem").at({x, 0.2f, 0}).size({0.05f, 0.4f, 0.05f}).material(c.stem);
    kit::billboard(row, "flower").sprite("flower").at({x, 0.5f, 0}).size(0.45f);
  }
  flower.bee = kit::billboard(row, "bee").sprite("bee").at({0, 0.85f, 0}).size(0.4f).hidden();
}

void buildTrack(World& w, const Track& track, const Palette& c) {
  float fieldStart = track.finishZ + kFirstFieldRowAfter;
  // 34 rows have 33 gaps between them: with the finish at 52 the field runs from 55 to 55 + 33 *
  // 1.3 = 97.9, and the ground ends 15 further on, at 112.9.
  float fieldEnd = fieldStart + kFieldRowGap * static_cast<float>(kFieldRows - 1);
  runners::trackGround(w, -kTrackBehind, fieldEnd + kTrackPast, kTrackWidth, {0.85f, 0.78f, 0.55f, 1}, track.land);
  for (const Item& item : track.items) buildItem(w, item, c);
  runners::finishLine(w, "finish", track.finishZ, kTrackWidth);
  for (int i = 0; i < kFieldRows; ++i) buildFieldRow(w, fieldStart + kFieldRowGap * static_cast<float>(i), c);
}

// --- the interface ---

void buildInterface(World& w, playerBee& player) {
  GameObject& canvas = runners::runnerScreen(w, player);
  player.levelText = runners::levelTextOn(canvas);
  kit::levelPanels(canvas, player, kPanels);
}

void buildScene(World& w, const Track& track) {
  Palette colours;
  kit::sun(w);
  playerBee& player = buildSwarm(w);
  buildTrack(w, track, colours);
  buildInterface(w, player);
}

// The names must match those in kRotation in bee.cpp, from which next() picks the scene to load.
SceneRegistration bee{"bee", [](World& w) { buildScene(w, kBee); }};
SceneRegistration bee2{"bee2", [](World& w) { buildScene(w, kBee2); }};

}  // namespace
