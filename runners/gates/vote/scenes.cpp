// The two election tracks. The player starts at the origin and runs along +z on its track
// (x -1.9 to 1.9); the rival runs beside it on a strip of three lanes of its own (x -8, -7
// and -5.4). Each row holds ballot boxes in three slots of the player's track and in the
// rival's three lanes, or a pair of gates across the player's track.
#include <string>
#include <vector>

#include "common/scene_kit.h"
#include "runners/common/runner_scene.h"
#include "runners/common/track_scene.h"
#include "runners/gates/common/gate_track.h"
#include "runners/gates/common/puppet.h"
#include "runners/gates/vote/vote.h"

using namespace engine;

namespace {

// A row: three slots of the player's track ("V" a vote box, "B" a bad box, "." none) or two
// gate lanes ("G" good, "L" bluff), and the rival's three lanes of boxes.
struct Row {
  // The length picks the reading: two characters are gates, and anything else is read as three
  // slots from x = -1.4 to 1.4, so it must then hold three.
  const char* mine;
  // Read for three lanes with no check of the length, starting at x = -8, so it needs three
  // characters.
  const char* rival;
};
// The number of rows sets the length of the track: the finish line and both grounds are placed
// from the last row.
struct Track {
  std::vector<Row> rows;
  Colour ground;
  Colour land;
};

// Twelve rows stand at z = 10 to 76, which puts the finish at 84 and the end of the ground at 104.
const Track kVote{{{"V.V", "V.B"},
                   {".B.", ".V."},
                   {"GL", "B.V"},
                   {"VVB", "V.V"},
                   {"B.V", "BV."},
                   {"LG", "V.B"},
                   {".V.", "..V"},
                   {"VBV", "V.V"},
                   {"GL", "B.B"},
                   {"V.V", ".V."},
                   {"BVB", "V.B"},
                   {"VV.", ".V."}},
                  {0.93f, 0.9f, 0.84f, 1},
                  kit::colours::grass};
// One row more than kVote, so the finish lies one gap further on, at 90.
const Track kVote2{{{"BVB", ".V."},
                    {"LG", "V.B"},
                    {"V.V", "B.V"},
                    {"VB.", "VV."},
                    {"GL", ".B."},
                    {".VB", "V.V"},
                    {"BBV", "B.V"},
                    {"LG", "V.B"},
                    {"V.V", ".VV"},
                    {".B.", "B.."},
                    {"VBV", "V.V"},
                    {"GL", "B.B"},
                    {"V.V", ".V."}},
                   {0.86f, 0.9f, 0.97f, 1},
                   {0.55f, 0.75f, 0.45f, 1}};

constexpr float kFirstRowZ = 10;
constexpr float kRowGap = 6;
constexpr float kFinishAfterRows = 8;
constexpr float kTrackFromZ = -6;
constexpr float kTrackAfterFinish = 20;
// Half of this is 2.3, which is as far as a runner 0.8 wide reaches when its centre is held within
// 1.9.
constexpr float kTrackWidth = 4.6f;
// Boxes 0.8 wide on these centres leave gaps of 0.6, narrower than the runner, so a row of three
// cannot be passed without touching a box.
constexpr float kSlotX[] = {-1.4f, 0, 1.4f};
// The gates cover 0.1 to 2.2 on either side. The 0.2 left between them is narrower than the
// runner, so it goes through at least one.
constexpr float kGateX = 1.15f;
constexpr vec3 kGateSize{2.1f, 2.4f, 0.3f};
// Must stay equal to kRivalLanes in vote.cpp, which the rival moves by; otherwise it would run
// past its boxes.
constexpr float kRivalLaneX[] = {-8, -7, -5.4f};
// The strip runs from -8.7 to -4.7, leaving 0.3 beyond the outer boxes on both sides.
constexpr float kRivalStripX = -6.7f;
constexpr float kRivalStripWidth = 4;
// On the middle lane and at the player's own z, so that at equal speed the two stay level.
constexpr vec3 kRivalStart{-7, 0, 0};
constexpr float kBox = 0.8f;
constexpr float kBoxSign = 0.6f;
constexpr vec3 kRunnerBox{0.8f, 1.6f, 0.8f};
constexpr vec3 kCrownAt{0, 1.85f, 0};
constexpr float kCrownSize = 0.8f;
constexpr vec3 kCameraAt{-3.4f, 11, -12};
constexpr vec3 kCameraLooksAt{-3.4f, 0, 7};

constexpr Colour kVoteColour{0.2f, 0.5f, 0.95f, 1};
constexpr Colour kBadColour{0.85f, 0.25f, 0.2f, 1};
constexpr Colour kRivalShirt{0.85f, 0.2f, 0.2f, 1};
constexpr Colour kRivalStrip{0.95f, 0.85f, 0.85f, 1};

// Any letter other than V makes a bad box, a mistyped one included. The tag is what the player's
// and the rival's contact handlers go by, and the centre is lifted by half the size to stand the
// box on the ground.
void box(World& w, char kind, vec3 at) {
  if (kind == '.') return;
  bool vote = kind == 'V';
  const char* tag = vote ? "vote box" : "bad box";
  GameObject& b = kit::triggerBox(w, tag)
                      .tag(tag)
                      .at(at + vec3(0, kBox / 2, 0))
                      .size(kBox)
                      .material(kit::material(tag, vote ? kVoteColour : kBadColour));
  // The box is scaled, so its sign is in the box's own units.
  kit::billboard(b, "sign").sprite(vote ? "tick" : "cross").at({0, 1.1f, 0}).size(kBoxSign / kBox);
}

void buildRow(World& w, const Row& row, float z) {
  std::string mine = row.mine;
  if (mine.size() == 2) {
    for (int lane = 0; lane < 2; ++lane) {
      bool good = mine[static_cast<size_t>(lane)] == 'G';
      float x = lane == 0 ? -kGateX : kGateX;
      // The text states the effect, but the amount itself is a constant in vote.cpp, so the two
      // have to change together.
      gates::valueGate(w, good ? "good" : "bluff", {x, 0, z}, kGateSize, good ? kit::colours::good : kit::colours::bad,
                       good ? "+5%" : "-5%");
    }
  } else {
    for (int slot = 0; slot < 3; ++slot) box(w, mine[static_cast<size_t>(slot)], {kSlotX[slot], 0, z});
  }
  for (int lane = 0; lane < 3; ++lane) box(w, row.rival[lane], {kRivalLaneX[lane], 0, z});
}

void buildTrack(World& w, const Track& track) {
  float z = kFirstRowZ;
  for (const Row& row : track.rows) {
    buildRow(w, row, z);
    z += kRowGap;
  }
  // The loop leaves z one gap past the last row, so that gap comes off first: for twelve rows, 82
  // - 6 + 8 = 84.
  float finishZ = z - kRowGap + kFinishAfterRows;
  runners::finishLine(w, "finish", finishZ, kTrackWidth);
  float toZ = finishZ + kTrackAfterFinish;
  runners::trackGround(w, kTrackFromZ, toZ, kTrackWidth, track.ground, track.land);
  // Covers the same stretch of z as the player's ground. From -6 to 104 that is a centre of 49 and
  // a length of 110.
  kit::ground(w, "rival track")
      .at({kRivalStripX, 0, (kTrackFromZ + toZ) / 2})
      .size({kRivalStripWidth, toZ - kTrackFromZ})
      .material(kit::material("rival track", kRivalStrip));
}

// Made as a child of the figure, so it moves along with it, and hidden until checkCrown first
// picks a leader.
GameObject& crownOver(World& w, GameObject& figure, const char* name) {
  GameObject& crown = kit::billboard(figure, name).sprite("crown").at(kCrownAt).size(kCrownSize);
  (void)w;
  crown.setActive(false);
  return crown;
}

// The player keeps all three controllers: its start sets the walk going, and the election switches
// to the dance or the fall.
playerVote& buildRunner(World& w) {
  GameObject& runner = runners::runnerObject(w, kRunnerBox);
  playerVote& player = runner.add<playerVote>();
  player.puppet = &runners::puppetFigure(w, runner, vec3(0), kit::colours::player);
  player.animWalk = kit::walkController();
  player.animDance = makeController("dance", Motion::dance);
  player.animLost = makeController("lost", Motion::fall);
  player.crown = &crownOver(w, runner, "crown");
  player.winPar = kit::winConfetti(runner, "winPar").at({0, 2, 1});
  return player;
}

// Needs a player that is already built: it takes the dance and fall controllers from it and gives
// it the rival and the rival's crown.
void buildRival(World& w, playerVote& player) {
  GameObject& rival = runners::runnerObject(w, kRunnerBox, "opponent");
  // The rival finds the player by the tag "Player", so it must not carry that tag itself.
  rival.setTag("rival");
  rival.at(kRivalStart);
  auto& o = rival.add<voteOpponent>();
  o.puppet = &runners::puppetFigure(w, rival, vec3(0), kRivalShirt);
  gates::animatePuppet(o.puppet, kit::walkController());
  o.animDance = player.animDance;
  o.animLost = player.animLost;
  player.opponent = &rival;
  player.opponentCrown = &crownOver(w, rival, "opponentCrown");
}

// Fills in the player's widget references and binds the buttons to its methods, so the player has
// to exist first.
void buildInterface(World& w, playerVote& player) {
  GameObject& ui = kit::canvas(w);
  player.joystick = &kit::joystick(ui);
  player.levelText = kit::text(ui, "levelText").at({0, 840}).size({900, 120}).fontSize(76).get<Text>();
  player.voteText = kit::text(ui, "voteText").at({0, 730}).size({1000, 100}).fontSize(60).get<Text>();
  GameObject& gateText =
      kit::text(ui, "goodBadText").at({0, 300}).size({900, 140}).fontSize(90).colour(kit::colours::coin);
  player.goodBadTextObj = &gateText;
  player.goodBadText = gateText.get<Text>();
  // The text is a child of the banner, so hiding the banner hides both.
  GameObject& banner = kit::panel(ui, "leadershipObj").at({0, 590}).size({1000, 120}).colour(kit::colours::panel);
  player.leadershipObj = &banner;
  player.leadershipText = kit::text(banner, "leadershipText").size({960, 110}).fontSize(56).get<Text>();
  player.beginButton =
      kit::button(ui, "beginButton").at({0, -700}).size({620, 190}).label("START").onClick(player, &playerVote::begin);
  player.winButton =
      kit::dialog(ui, "winButton").title("The votes are in").button("NEXT").onClick(player, &playerVote::next);
  // In the banner's place, above the panel, which shows whatever the outcome.
  player.finalText =
      kit::text(ui, "finalText").at({0, 590}).size({1000, 140}).fontSize(80).colour(kit::colours::coin).get<Text>();
}

void buildVote(World& w, const Track& track) {
  kit::sun(w);
  buildTrack(w, track);
  // Built before the rival, the camera and the interface, since all three take the player as
  // input.
  playerVote& player = buildRunner(w);
  buildRival(w, player);
  kit::camera(w).at(kCameraAt).lookAt(kCameraLooksAt).follow(player.gameObject());
  buildInterface(w, player);
}

// Both names also appear in kRotation in vote.cpp, so a renamed scene has to be renamed there too.
SceneRegistration vote{"vote", [](World& w) { buildVote(w, kVote); }};
SceneRegistration vote2{"vote2", [](World& w) { buildVote(w, kVote2); }};

}  // namespace
