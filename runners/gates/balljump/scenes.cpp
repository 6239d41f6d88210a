// The four ball-jump tracks. The ball stack starts at the origin on a narrow straight track
// along +z and never steers. One tap lifts the bottom ball to at most 0.92 above the ground,
// so a single hop always passes through the low gates (up to 1.5), hits every block (1.0
// tall) and every "wc" wall (1.1 tall); only taps in the air reach the high gates (from 1.6)
// or clear a block or a wall. The finish reaches up to the sky.
#include <vector>

#include "common/scene_kit.h"
#include "runners/common/track_scene.h"
#include "runners/gates/balljump/balljump.h"
#include "runners/gates/common/gate_track.h"

using namespace engine;

namespace {

// The first four values index kGates, so both must keep the same order. Block and Wc come last
// because buildTrack handles them before that lookup.
enum Kind { Good, Good2, Good3, Bad, Block, Wc };

struct Piece {
  Kind kind;
  float z;
  bool high = false;  // gates only: the upper band instead of the lower one
};

// Each block gives one point and disappears, so `needed` must not exceed the number of blocks in
// `pieces`. The order of the pieces has no effect, since each is placed by its own z.
struct Track {
  int needed;
  std::vector<Piece> pieces;
  float finishZ;
  Colour ground;
};

// Five blocks for three points. Single hops run 1 + 3 = 4 balls, 2 after two blocks, 6 after the
// second gate and 3 after the last three blocks.
const Track kBalljump{3,
                      {{Good, 4},
                       {Bad, 4, true},
                       {Block, 9},
                       {Block, 12},
                       {Good2, 16},
                       {Bad, 16, true},
                       {Block, 21},
                       {Block, 24},
                       {Block, 27},
                       {Good3, 32, true}},
                      38,
                      {0.85f, 0.8f, 0.95f, 1}};
// Single hops fail here: 1 + 3 balls less a block leaves 3, and the low -3 gate at 14 takes them
// all. Through the high gate the count is 7, then 5 after two blocks, too few for the wall's 12,
// so it has to be jumped.
const Track kBalljump2{4,
                       {{Good, 4},
                        {Block, 9},
                        {Good2, 14, true},
                        {Bad, 14},
                        {Block, 19},
                        {Block, 22},
                        {Wc, 27},
                        {Good3, 32},
                        {Block, 37},
                        {Block, 40}},
                       46,
                       {0.8f, 0.92f, 0.85f, 1}};
// After the first gate and two blocks 3 balls are left, so the low gate at 17 ends the run and the
// high one makes 8. Hitting every block and clearing the wall gives 6 points, one more than
// needed.
const Track kBalljump3{5,
                       {{Good2, 4},
                        {Block, 9},
                        {Block, 12},
                        {Bad, 17},
                        {Good3, 17, true},
                        {Block, 22},
                        {Wc, 26},
                        {Block, 31},
                        {Good, 36},
                        {Bad, 36, true},
                        {Block, 41},
                        {Block, 44}},
                       50,
                       {0.95f, 0.85f, 0.75f, 1}};
// The low gate at 21 does not fail at once: 4 balls become 1, and the block at 26 takes the last.
// The high gate gives 8, which leaves 5 after the three blocks that follow.
const Track kBalljump4{6,
                       {{Good3, 4},
                        {Block, 9},
                        {Block, 12},
                        {Wc, 16},
                        {Good2, 21, true},
                        {Bad, 21},
                        {Block, 26},
                        {Block, 29},
                        {Block, 32},
                        {Bad, 37},
                        {Good, 37, true},
                        {Block, 42},
                        {Wc, 46},
                        {Block, 51}},
                       57,
                       {0.78f, 0.85f, 0.95f, 1}};

constexpr float kTrackWidth = 2.4f;
constexpr float kTrackFromZ = -5;
// Track left beyond the finish line, so the strip does not end at it.
constexpr float kTrackAfterFinish = 15;
constexpr float kBall = 0.5f;        // diameter of every ball of the stack
constexpr float kStackStep = 0.46f;  // the balls nest a little into each other
// Must equal the number of `b` fields in the player, which buildRunner fills one by one.
constexpr int kBalls = 15;
constexpr float kLowGateHeight = 1.5f;  // low band: 0 to 1.5
constexpr float kHighGateFrom = 1.6f;   // high band: 1.6 to 3.2
constexpr float kHighGateHeight = 1.6f;
// The height is 0 here because buildTrack adds that of the gate's band.
constexpr vec3 kGateSize{2.2f, 0, 0.3f};
constexpr vec3 kBlockSize{1.6f, 1, 0.8f};
constexpr vec3 kWcSize{2.2f, 1.1f, 0.6f};
constexpr float kFinishHeight = 40;
// A thin band at the ground's surface: the bottom ball is in it when resting and leaves it
// at the start of every hop.
constexpr float kGroundBandTop = 0.15f;
// The band reaches from -0.2 to 0.15, so it overlaps the surface at height 0 instead of only
// touching it.
constexpr float kGroundBandDepth = 0.35f;
constexpr vec3 kCameraAt{0, 3.8f, -7};
constexpr vec3 kCameraLooksAt{0, 1.6f, 2};

// The label is only text; the balls a gate gives come from the player's table, looked up by tag. A
// changed amount has to be changed in both places.
struct GateLook {
  const char* tag;
  Colour colour;
  const char* label;
};
const GateLook kGates[] = {{"good", kit::colours::good, "+3"},
                           {"good2", kit::colours::good, "+4"},
                           {"good3", kit::colours::good, "+5"},
                           {"bad", kit::colours::bad, "-3"}};

balljumpPlayer& buildRunner(World& w) {
  GameObject& runner = w.create("player").setTag("Player");
  // The sphere's centre is one radius up, which puts the runner's origin at the foot of the bottom
  // ball, at ground level.
  runner.add<SphereCollider>(kBall / 2, vec3(0, kBall / 2, 0));
  Rigidbody& body = runner.add<Rigidbody>();
  // Without the frozen x a sideways push could carry the stack off the narrow track, as nothing
  // steers it back.
  body.constraints = RigidbodyConstraints::freezeRotation | RigidbodyConstraints::freezePositionX;
  balljumpPlayer& player = runner.add<balljumpPlayer>();
  MaterialRef colours[] = {kit::material("ball", kit::colours::orange), kit::material("ball", kit::colours::blue),
                           kit::material("ball", kit::colours::coin)};
  // Same order as the player's count display, `b` first and lowest, so that balls appear from the
  // bottom up.
  Ref<GameObject> balljumpPlayer::*balls[kBalls] = {
      &balljumpPlayer::b,   &balljumpPlayer::b2,  &balljumpPlayer::b3,  &balljumpPlayer::b4,  &balljumpPlayer::b5,
      &balljumpPlayer::b6,  &balljumpPlayer::b7,  &balljumpPlayer::b8,  &balljumpPlayer::b9,  &balljumpPlayer::b10,
      &balljumpPlayer::b11, &balljumpPlayer::b12, &balljumpPlayer::b13, &balljumpPlayer::b14, &balljumpPlayer::b15};
  for (int i = 0; i < kBalls; ++i) {
    // Centres rise from 0.25 for the first ball to 0.71 for the second and 6.69 for the fifteenth.
    vec3 at{0, kBall / 2 + kStackStep * static_cast<float>(i), 0};
    GameObject& ball = kit::shape(runner, "ball").mesh(Mesh::sphere).at(at).size(kBall).material(colours[i % 3]);
    // Only `b` starts shown, which matches the count of 1 that the player's start() sets.
    ball.setActive(i == 0);
    player.*balls[i] = &ball;
  }
  player.destroyPar = runners::burstEffect("block burst", kit::colours::coin);
  player.winPar = kit::confetti(runner, "winPar").at({0, 1, 1});
  return player;
}

void buildTrack(World& w, const Track& track) {
  // With the finish at 38 the strip runs from -5 to 53: length 58, centre at z 24.
  float endZ = track.finishZ + kTrackAfterFinish;
  vec3 centre{0, 0, (kTrackFromZ + endZ) / 2};
  float length = endZ - kTrackFromZ;
  runners::trackGround(w, kTrackFromZ, endZ, kTrackWidth, track.ground, kit::colours::grass);
  // The player moves forward only outside this zone, so it has to cover the whole length of the
  // strip.
  kit::zone(w, "ground")
      .tag("ground")
      .at(centre)
      .size({kTrackWidth, kGroundBandDepth, length})
      .centre({0, kGroundBandTop - kGroundBandDepth / 2, 0});

  MaterialRef block = kit::material("block", kit::colours::coin);
  MaterialRef wc = kit::material("wc", kit::colours::dark);
  for (const Piece& p : track.pieces) {
    if (p.kind == Block) {
      // The player knows a block by the tag "bluff", not by its name. The box is placed by its
      // centre, hence half its height above the ground.
      kit::triggerBox(w, "block").tag("bluff").at({0, kBlockSize.y / 2, p.z}).size(kBlockSize).material(block);
    } else if (p.kind == Wc) {
      kit::triggerBox(w, "wall").tag("wc").at({0, kWcSize.y / 2, p.z}).size(kWcSize).material(wc);
    } else {
      const GateLook& look = kGates[p.kind];
      vec3 size = kGateSize + vec3(0, p.high ? kHighGateHeight : kLowGateHeight, 0);
      // A gate is placed by its bottom centre, unlike the boxes above: a high one starts at 1.6
      // and ends at 3.2.
      gates::valueGate(w, look.tag, {0, p.high ? kHighGateFrom : 0, p.z}, size, look.colour, look.label);
    }
  }
  runners::finishLine(w, "finish", track.finishZ, kTrackWidth, kFinishHeight);
}

void buildInterface(World& w, balljumpPlayer& player) {
  GameObject& ui = kit::canvas(w);
  // The whole screen is the jump button; the panels built after it take their own taps.
  GameObject& tapArea = createPinnedElement(ui, "jumpButton", vec2(0), Canvas::kReferenceSize);
  // Alpha 0 keeps the track visible behind the full-screen button.
  tapArea.add<Image>().colour = {0, 0, 0, 0};
  tapArea.add<Button>().bind(player, &balljumpPlayer::jump);
  player.levelText = kit::text(ui, "levelText").at({0, 820}).size({900, 140}).fontSize(80).get<Text>();
  player.scoreText =
      kit::text(ui, "scoreText").at({0, 680}).size({900, 140}).fontSize(100).colour(kit::colours::coin).get<Text>();
  // No click is bound to this text; the player's jump() hides it on the first press.
  player.beginButton = kit::text(ui, "beginButton")
                           .at({0, -560})
                           .size({900, 160})
                           .value("TAP TO JUMP")
                           .fontSize(90)
                           .colour(kit::colours::dark);
  kit::levelPanels(ui, player, {.won = "WELL DONE!", .next = "NEXT", .lost = "TRY AGAIN", .restart = "RESTART"});
}

void buildBalljump(World& w, const Track& track) {
  kit::sun(w);
  buildTrack(w, track);
  balljumpPlayer& player = buildRunner(w);
  // The field's default of 0 would let any finish win, even without a point.
  player.needed = track.needed;
  // The camera and the interface both refer to the player, so it is built before them.
  kit::camera(w).at(kCameraAt).lookAt(kCameraLooksAt).follow(player.gameObject()).add<balljumpCamera>();
  buildInterface(w, player);
}

// These names must match the ones in the player's scene rotation.
SceneRegistration balljump{"balljump", [](World& w) { buildBalljump(w, kBalljump); }};
SceneRegistration balljump2{"balljump2", [](World& w) { buildBalljump(w, kBalljump2); }};
SceneRegistration balljump3{"balljump3", [](World& w) { buildBalljump(w, kBalljump3); }};
SceneRegistration balljump4{"balljump4", [](World& w) { buildBalljump(w, kBalljump4); }};

}  // namespace
