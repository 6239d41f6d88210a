// The three key tracks. The runner starts at the origin with one key and runs along +z on a
// narrow track (the runner keeps to x = -1 to 1). Key pickups lie in three lanes (x = -0.6,
// 0, 0.6), obstacles fill the left or right half, doors span the track and swing open on a
// hinge at its right edge. The finish line comes before the finish door, which never opens.
#include <vector>

#include "common/scene_kit.h"
#include "runners/common/runner_scene.h"
#include "runners/common/track_scene.h"
#include "runners/gates/key/key.h"

using namespace engine;

namespace {

// The kind decides which fields of a Piece count: the lane for keys and obstacles, the locks for
// doors, which span the whole track.
enum Kind { Key, Obstacle, Door };

struct Piece {
  Kind kind;
  float z;
  // For an obstacle any letter but 'L' means the right half.
  char lane = 'M';  // 'L', 'M' or 'R'
  int locks = 0;    // doors only
};

struct Track {
  std::vector<Piece> pieces;
  float finishZ;
  Colour ground;
};

// A track must bring the runner to each door with more keys than locks, since handing over the
// last one fails. Missing both obstacles here gives 1 + 3 = 4 keys, 2 after the first door, 5
// after three more pickups and 4 after the second door. Hitting the first obstacle leaves 4 - 3 =
// 1, too few for two locks.
const Track kKey{{{Key, 7},
                  {Key, 10, 'L'},
                  {Key, 13, 'R'},
                  {Obstacle, 16, 'L'},
                  {Door, 20, 'M', 2},
                  {Key, 25, 'R'},
                  {Key, 28},
                  {Key, 31, 'L'},
                  {Obstacle, 34, 'R'},
                  {Door, 38, 'M', 1}},
                 44,
                 {0.9f, 0.86f, 0.78f, 1}};
// With all pickups and no obstacle the runner has 5 keys at the first door, 2 after it, 5 at the
// second, 3 after it and 4 at the finish door.
const Track kKey2{{{Key, 7, 'L'},
                   {Key, 10, 'R'},
                   {Key, 13},
                   {Key, 16, 'L'},
                   {Obstacle, 19, 'R'},
                   {Door, 23, 'M', 3},
                   {Key, 28, 'R'},
                   {Key, 31, 'L'},
                   {Key, 34},
                   {Obstacle, 37, 'L'},
                   {Door, 41, 'M', 2},
                   {Key, 45}},
                  50,
                  {0.84f, 0.9f, 0.95f, 1}};
// The same count here runs 6, 2, 8, 7 and then 9 at the finish door, within its ten pictures. One
// hit before the four-lock door leaves 3, which is not enough.
const Track kKey3{{{Key, 7, 'L'},
                   {Key, 9.5f, 'R'},
                   {Key, 12},
                   {Key, 14.5f, 'L'},
                   {Key, 17, 'R'},
                   {Obstacle, 20, 'L'},
                   {Door, 24, 'M', 4},
                   {Key, 29, 'R'},
                   {Key, 31.5f},
                   {Key, 34, 'L'},
                   {Key, 36.5f, 'R'},
                   {Key, 39},
                   {Key, 41.5f, 'L'},
                   {Obstacle, 44, 'R'},
                   {Door, 48, 'M', 1},
                   {Key, 52, 'L'},
                   {Key, 54.5f, 'R'}},
                  59,
                  {0.92f, 0.88f, 0.95f, 1}};

constexpr float kTrackWidth = 3.2f;
constexpr float kTrackFromZ = -6;
constexpr float kFinishDoorAfterLine = 6;
constexpr float kTrackAfterFinishDoor = 12;
// Pickup and runner boxes reach 0.3 and 0.4 from their middles, 0.7 together, so a runner at x = 0
// still touches a key in a side lane.
constexpr float kKeyLaneX = 0.6f;
// A block is 1 wide and on the right covers x = 0.05 to 1.05; the runner's box, 0.4 to each side,
// clears it from x = -0.35 leftwards.
constexpr float kObstacleX = 0.55f;
constexpr vec3 kObstacleSize{1, 0.9f, 0.6f};
constexpr vec3 kPickupSize{0.6f, 1.6f, 0.6f};
constexpr float kPickupPicture = 0.75f;
constexpr float kDoorHeight = 2.4f;
// The triggers are two or three times this deep, so the runner meets a door's trigger before its
// panel.
constexpr float kDoorDepth = 0.25f;
constexpr float kLockHeight = 1.5f;
constexpr float kLockGap = 0.7f;
constexpr float kLockPicture = 0.5f;
constexpr float kFlyingKey = 0.5f;
constexpr int kPileColumns = 3;
constexpr float kPileStep = 0.34f;
constexpr float kPileFrom = 1.75f;  // over the runner's head
constexpr vec3 kRunnerBox{0.8f, 1.6f, 0.8f};
constexpr vec3 kCameraAt{0, 5.5f, -6.5f};
constexpr vec3 kCameraLooksAt{0, 1.5f, 5};
constexpr Colour kDoorColour{0.55f, 0.35f, 0.2f, 1};

float laneX(char lane) { return lane == 'L' ? -kKeyLaneX : lane == 'R' ? kKeyLaneX : 0; }

// The component chosen here decides which kind of door the key hands itself to. The flag is
// captured by value because the builder is kept in the template after this call returns.
Template flyingKey(const char* name, bool toFinishDoor) {
  return Template{name, [toFinishDoor](GameObject& root) {
                    root.scaled(kFlyingKey);
                    root.add<SpriteRenderer>("key").billboard = true;
                    if (toFinishDoor)
                      root.add<keyKeyFinish>();
                    else
                      root.add<keyKey>();
                  }};
}

// The locks of a door, one set for each lock count, and the key that fills each lock.
void buildLocks(GameObject& door, keyDoor& d, int locks) {
  Ref<GameObject> keyDoor::*sets[] = {&keyDoor::lockParent, &keyDoor::lockParent2, &keyDoor::lockParent3,
                                      &keyDoor::lockParent4};
  // Entries beyond a row's lock count are null; the inner loop stops at n and never reaches them.
  Ref<GameObject> keyDoor::*keys[4][4] = {{&keyDoor::key},
                                          {&keyDoor::key2, &keyDoor::key2b},
                                          {&keyDoor::key3, &keyDoor::key3b, &keyDoor::key3c},
                                          {&keyDoor::key4, &keyDoor::key4b, &keyDoor::key4c, &keyDoor::key4d}};
  // All four sets are built hidden for every door, so none of the door's references stays empty;
  // the lock count selects the set that is seen.
  for (int n = 1; n <= 4; ++n) {
    GameObject& set = door.world().create("locks " + str(n), &door).setActive(false);
    d.*sets[n - 1] = &set;
    for (int i = 0; i < n; ++i) {
      // The door's origin is its hinge, so the panel's middle lies at x = -1.6. The locks spread
      // evenly around it: three sit at -2.3, -1.6 and -0.9, two at -1.95 and -1.25.
      float x = -kTrackWidth / 2 + kLockGap * (static_cast<float>(i) - static_cast<float>(n - 1) / 2);
      // Just off the panel on the side the runner comes from; the key goes 0.05 nearer still, so
      // it shows in front of its lock.
      vec3 at{x, kLockHeight, -kDoorDepth / 2 - 0.05f};
      kit::billboard(set, "lock").sprite("lock").at(at).size(kLockPicture);
      d.*keys[n - 1][i] = kit::billboard(set, "key in lock")
                              .sprite("key")
                              .at(at - vec3(0, 0, 0.05f))
                              .size(kLockPicture)
                              .hidden()
                              .object();
    }
  }
  d.lockCount = locks;
}

// A door on its hinge at the track's right edge, its panel and trigger reaching across.
void buildDoor(World& w, float z, int locks, const MaterialRef& wood, const MaterialRef& post) {
  vec3 panelCentre{-kTrackWidth / 2, kDoorHeight / 2, 0};
  // The object stands at the hinge, with panel, locks and trigger offset from it, so turning the
  // object swings them all. With its origin in the middle it would spin in place.
  GameObject& door = kit::zone(w, "door")
                         .tag("door")
                         .at({kTrackWidth / 2, 0, z})
                         .size({kTrackWidth, kDoorHeight, kDoorDepth * 2})
                         .centre(panelCentre);
  kit::shape(door, "panel").at(panelCentre).size({kTrackWidth, kDoorHeight, kDoorDepth}).material(wood);
  buildLocks(door, door.add<keyDoor>(), locks);
  // The posts belong to the world and not to the door, so they stay put when it swings.
  for (float x : {-kTrackWidth / 2 - 0.15f, kTrackWidth / 2 + 0.15f})
    kit::shape(w, "door post").at({x, kDoorHeight / 2, z}).size({0.2f, kDoorHeight + 0.2f, 0.4f}).material(post);
}

void buildFinishDoor(World& w, float z, const MaterialRef& wood) {
  GameObject& door = kit::zone(w, "finish door")
                         .tag("door finish")
                         .at({0, 0, z})
                         .size({kTrackWidth, kDoorHeight, kDoorDepth * 3})
                         .centre({0, kDoorHeight / 2, 0});
  kit::shape(door, "panel")
      .at({0, kDoorHeight / 2 + 0.3f, 0})
      .size({kTrackWidth + 0.4f, kDoorHeight + 0.6f, kDoorDepth})
      .material(wood);
  kit::billboard(door, "trophy").sprite("trophy").at({0, kDoorHeight + 1.1f, 0}).size(0.9f);
  auto& d = door.add<keyDoorFinish>();
  Ref<GameObject> keyDoorFinish::*keys[] = {
      &keyDoorFinish::k,  &keyDoorFinish::k2, &keyDoorFinish::k3, &keyDoorFinish::k4, &keyDoorFinish::k5,
      &keyDoorFinish::k6, &keyDoorFinish::k7, &keyDoorFinish::k8, &keyDoorFinish::k9, &keyDoorFinish::k10};
  for (int i = 0; i < 10; ++i) {
    // Two rows of five: k to k5 at y = 1.8, k6 to k10 at y = 1.2, with x from -1.19 to 1.19 in
    // steps of 0.595.
    float x = kLockGap * static_cast<float>(i % 5 - 2) * 0.85f;
    float y = kDoorHeight * 0.75f - 0.6f * static_cast<float>(i / 5);
    d.*keys[i] = kit::billboard(door, "finish key")
                     .sprite("key")
                     .at({x, y, -kDoorDepth / 2 - 0.05f})
                     .size(kLockPicture)
                     .hidden()
                     .object();
  }
}

void buildTrack(World& w, const Track& track) {
  MaterialRef wood = kit::material("door", kDoorColour);
  MaterialRef post = kit::material("door post", kit::colours::wall);
  for (const Piece& p : track.pieces) {
    if (p.kind == Key) {
      GameObject& key = kit::zone(w, "key")
                            .tag("good")
                            .at({laneX(p.lane), 0, p.z})
                            .size(kPickupSize)
                            .centre({0, kPickupSize.y / 2, 0});
      kit::billboard(key, "picture").sprite("key").at({0, kPickupSize.y / 2, 0}).size(kPickupPicture);
    } else if (p.kind == Obstacle) {
      float x = p.lane == 'L' ? -kObstacleX : kObstacleX;
      // The label is only text; the runner's own code takes the keys, so the two numbers must be
      // kept equal.
      runners::labelledBlock(w, "obstacle", {x, 0, p.z}, kObstacleSize, kit::colours::bad, "-3");
    } else {
      buildDoor(w, p.z, p.locks, wood, post);
    }
  }
  runners::finishLine(w, "finish", track.finishZ, kTrackWidth);
  float doorZ = track.finishZ + kFinishDoorAfterLine;
  buildFinishDoor(w, doorZ, wood);
  runners::trackGround(w, kTrackFromZ, doorZ + kTrackAfterFinishDoor, kTrackWidth, track.ground, kit::colours::grass);
}

keyPlayer& buildRunner(World& w) {
  GameObject& runner = runners::runnerObject(w, kRunnerBox);
  keyPlayer& player = runner.add<keyPlayer>();
  runners::puppetFigure(w, runner, vec3(0), kit::colours::player);
  // The display lights the pile in this order, so it must run from k to k15.
  Ref<GameObject> keyPlayer::*pile[] = {&keyPlayer::k,   &keyPlayer::k2,  &keyPlayer::k3,  &keyPlayer::k4,
                                        &keyPlayer::k5,  &keyPlayer::k6,  &keyPlayer::k7,  &keyPlayer::k8,
                                        &keyPlayer::k9,  &keyPlayer::k10, &keyPlayer::k11, &keyPlayer::k12,
                                        &keyPlayer::k13, &keyPlayer::k14, &keyPlayer::k15};
  for (int i = 0; i < 15; ++i) {
    // Three columns over the head, filled row by row: slot 0 is at (-0.34, 1.75), slot 4 at (0,
    // 2.09), and the fifth row ends the pile at y = 3.11.
    float x = kPileStep * static_cast<float>(i % kPileColumns - 1);
    float y = kPileFrom + kPileStep * static_cast<float>(i / kPileColumns);
    auto key = kit::billboard(runner, "carried key").sprite("key").at({x, y, 0}).size(0.4f);
    // One key shown matches the player's starting count of one.
    if (i > 0) key.hidden();
    player.*pile[i] = key.object();
  }
  player.keyPar = runners::burstEffect("key sparkle", kit::colours::coin);
  player.keyPrefab = flyingKey("flying key", false);
  player.keyPrefabFinish = flyingKey("flying finish key", true);
  player.winPar = kit::winConfetti(runner, "winPar").at({0, 2, 1});
  return player;
}

void buildInterface(World& w, keyPlayer& player) {
  GameObject& ui = kit::canvas(w);
  player.joystick = &kit::joystick(ui);
  player.levelText = kit::text(ui, "levelText").at({0, 820}).size({900, 140}).fontSize(80).get<Text>();
  kit::icon(ui, "goalPicture").sprite("key").at({-300, 690}).size({110, 110});
  kit::text(ui, "goal").at({70, 690}).size({700, 110}).value("Open every door").fontSize(64).colour(kit::colours::dark);
  player.beginButton =
      kit::button(ui, "beginButton").at({0, -700}).size({620, 190}).label("START").onClick(player, &keyPlayer::begin);
  kit::levelPanels(ui, player, {"WELL DONE!", "NEXT", "OUT OF KEYS", "RESTART"});
}

void buildKey(World& w, const Track& track) {
  kit::sun(w);
  buildTrack(w, track);
  // The runner comes before the camera and the interface because both are given a reference to it.
  keyPlayer& player = buildRunner(w);
  kit::camera(w).at(kCameraAt).lookAt(kCameraLooksAt).follow(player.gameObject());
  buildInterface(w, player);
}

// These objects register the scenes during static initialisation; the track tables stand above
// them in the same file, so they are constructed first.
SceneRegistration key{"key", [](World& w) { buildKey(w, kKey); }};
SceneRegistration key2{"key2", [](World& w) { buildKey(w, kKey2); }};
SceneRegistration key3{"key3", [](World& w) { buildKey(w, kKey3); }};

}  // namespace
