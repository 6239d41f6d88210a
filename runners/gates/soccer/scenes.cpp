// The soccer scene. The pitch lies around the origin, its surface at y 0.49, so the balls
// (0.42 across) rest at y 0.7 on the kick line z = -4.301: the ball on the kick spot at x 0,
// three waiting on each side. The goal mouth is at z 11; panels slide across at z 1 and 2.5.
// The race lane runs along +z at x 14.8 to 17.4, walled off from the pitch, with "good" gates
// in its halves, cubes across it and the finish line at its end.
#include <vector>

#include "common/scene_kit.h"
#include "platform/physics/physics.h"
#include "runners/common/runner_scene.h"
#include "runners/common/track_scene.h"
#include "runners/gates/common/gate_track.h"
#include "runners/gates/soccer/soccer.h"

using namespace engine;

namespace {

constexpr float kPitchTop = 0.49f;
constexpr float kPitchWidth = 12;
constexpr float kPitchFromZ = -8;
constexpr float kPitchToZ = 15;
constexpr float kWallHeight = 1.2f;
constexpr float kBall = 0.42f;
// Height is the pitch top plus half a ball: 0.49 + 0.21 = 0.70. soccer.cpp holds the same y and z
// in its own constants for the queue advance, so the two must change together.
constexpr vec3 kKickSpot{0, 0.7f, -4.301f};
// Leaves 0.03 between balls 0.42 across. The x values in kAdvances are multiples of this gap,
// written out as numbers there.
constexpr float kQueueGap = 0.45f;
constexpr float kGoalZ = 11;
constexpr float kGoalWidth = 5.2f;
constexpr float kGoalHeight = 2.2f;
constexpr float kGoalDepth = 2;
constexpr float kPost = 0.15f;
constexpr vec3 kPanelSize{2.2f, 1.8f, 0.3f};
constexpr vec3 kShootCameraAt{0, 5.5f, -11.5f};
constexpr vec3 kShootCameraLooksAt{0, 0.7f, 5};

constexpr float kLaneX = 16.1f;
// The lane spans x 14.4 to 17.8. The runner's middle is clamped to 14.8 to 17.4, so its 0.8 wide
// box stops flush with either edge.
constexpr float kLaneWidth = 3.4f;
constexpr float kLaneFromZ = -6;
constexpr float kHalfX = 0.9f;  // a "good" gate's offset from the lane's middle
constexpr vec3 kGoodSize{0.9f, 1.6f, 0.3f};
// At 3 wide a cube covers x 14.6 to 17.6, more than the runner's clamped range, so it cannot be
// steered around.
constexpr vec3 kCubeSize{3, 1.3f, 1};
constexpr float kFinishZ = 72;
constexpr float kLaneAfterFinish = 12;
constexpr vec3 kRacerBox{0.8f, 1.6f, 0.8f};
constexpr float kStockBall = 0.3f;
constexpr vec3 kRaceCameraOffset{0, 6, -7.5f};
constexpr vec3 kRaceCameraLooksAhead{0, 0.5f, 3};

constexpr Colour kPitch{0.3f, 0.68f, 0.3f, 1};
constexpr Colour kLine{0.95f, 0.95f, 0.95f, 1};
constexpr Colour kBlue{0.2f, 0.45f, 0.95f, 1};
constexpr Colour kGreen{0.2f, 0.8f, 0.3f, 1};
constexpr Colour kPink{0.98f, 0.45f, 0.7f, 1};
constexpr Colour kCube{0.85f, 0.3f, 0.25f, 1};

// The tag decides what a ball does on contact; the label is only the text shown, so it has to be
// kept in step with the copy counts in soccerBall::onTriggerEnter.
struct PanelKind {
  const char* tag;
  Colour colour;
  const char* label;
  // Replaces the alpha of colour when the pane is made.
  float opacity = 0.6f;
};
const PanelKind kGood{"good", {0.3f, 0.85f, 0.4f, 1}, "+2"};
const PanelKind kGood2{"good2", {0.2f, 0.7f, 0.95f, 1}, "+5"};
const PanelKind kGood3{"good3", {0.7f, 0.35f, 0.95f, 1}, "+11"};
// Nearly solid, so its red stays red over the grass.
const PanelKind kBad{"bad", kit::colours::bad, "X", 0.85f};

// The race lane, start to finish: "good" gates in the left or right half, cubes across it.
enum RaceKind { Good, Cube };
struct RacePiece {
  RaceKind kind;
  float z;
  // Cubes span the lane, so their entries in kRace give 'L' merely to reach the hp field after it.
  char half = 'L';  // gates: 'L' or 'R'
  int hp = 0;       // cubes
};
// Each hit point costs one ball, so the cubes take 3 + 6 + 10 = 19 in total. A runner with 19
// balls or fewer runs out at one of them and ends the race there; with 20 or more it can reach the
// finish line.
const RacePiece kRace[] = {
    {Good, 8, 'L'},     {Good, 12, 'R'}, {Cube, 18, 'L', 3}, {Good, 24, 'R'},     {Good, 28, 'L'}, {Good, 32, 'R'},
    {Cube, 38, 'L', 6}, {Good, 44, 'L'}, {Good, 48, 'R'},    {Cube, 54, 'L', 10}, {Good, 60, 'L'}, {Good, 64, 'R'},
};

struct BallLook {
  MaterialRef blue, green, pink;
};

BallLook ballLook() {
  return {kit::material("blue ball", kBlue), kit::material("green ball", kGreen), kit::material("pink ball", kPink)};
}

// A ball with its body on the balls' layer, which passes through itself so copies made side by
// side fly on together.
soccerBall& ballBody(GameObject& ball, const BallLook& look, bool canCreate) {
  ball.setLayer("soccer ball");
  // The kick and the push on copies are fixed forces that take no account of mass, so another mass
  // would change how fast balls fly and break the match between a copy's speed and its source's.
  ball.add<Rigidbody>().mass = 1;
  auto& b = ball.add<soccerBall>();
  b.blue = look.blue;
  b.green = look.green;
  b.pink = look.pink;
  // True for queue balls and false for copies, so a copy that meets another panel does not split
  // again. A queue ball splits once at most, through its created flag.
  b.canCreate = canCreate;
  return b;
}

Template copyTemplate(const BallLook& look) {
  // The look is captured by value because the template builds copies long after the caller's local
  // BallLook is gone.
  return Template{"ball copy", [look](GameObject& root) {
                    root.scaled(kBall);
                    root.add<MeshRenderer>(Mesh::sphere, look.blue);
                    // The radius is in the root's scaled space: 0.5 of 0.42 gives 0.21.
                    root.add<SphereCollider>(0.5f);
                    ballBody(root, look, false);
                  }};
}

Template panelTemplate(const PanelKind& kind) {
  return Template{std::string(kind.tag) + " panel", [kind](GameObject& root) {
                    // The tag sits on the object that holds the collider, since that is the object
                    // a ball's trigger callback compares.
                    root.setTag(kind.tag);
                    // The spawners place the root at y 0, so the pane is raised inside it: 0.49 +
                    // 0.9 = 1.39 puts its lower edge on the pitch and a rolling ball inside it.
                    vec3 middle{0, kPitchTop + kPanelSize.y / 2, 0};
                    root.add<BoxCollider>(kPanelSize, middle).isTrigger = true;
                    Colour seeThrough = kind.colour;
                    seeThrough.a = kind.opacity;
                    kit::shape(root, "pane").at(middle).size(kPanelSize).material(kit::material(kind.tag, seeThrough));
                    // The label floats 0.02 in front of the pane on the -z side, which faces the
                    // shooting camera.
                    GameObject& text =
                        root.world().create("label", &root).atLocal(middle - vec3(0, 0, kPanelSize.z / 2 + 0.02f));
                    auto& label = text.add<TextMesh>();
                    label.text = kind.label;
                    label.size = 0.9f;
                    root.add<soccerPanels>();
                  }};
}

void buildPitch(World& w) {
  float length = kPitchToZ - kPitchFromZ;
  vec3 centre{0, kPitchTop, (kPitchFromZ + kPitchToZ) / 2};
  kit::ground(w, "pitch").at(centre).size({kPitchWidth, length}).material(kit::material("pitch", kPitch));
  // Lies just below the lane's y 0 so the two surfaces do not coincide, and reaches z 85, past the
  // lane's end at 84.
  kit::ground(w, "land").at({8, -0.05f, 30}).size({60, 110}).material(kit::material("land", kit::colours::grass));
  MaterialRef line = kit::material("pitch line", kLine);
  kit::shape(w, "kick line")
      .at({0, kPitchTop + 0.01f, kKickSpot.z})
      .size({4, 0.02f, 0.08f})
      .material(line)
      .decalLayer(1);
  kit::shape(w, "goal line")
      .at({0, kPitchTop + 0.01f, kGoalZ})
      .size({kPitchWidth, 0.02f, 0.08f})
      .material(line)
      .decalLayer(1);
  MaterialRef wall = kit::material("pitch wall", kit::colours::wall);
  for (float x : {-kPitchWidth / 2, kPitchWidth / 2})
    kit::box(w, "side wall")
        .at({x, kPitchTop + kWallHeight / 2, centre.z})
        .size({0.3f, kWallHeight, length})
        .material(wall);
  kit::box(w, "end wall")
      .at({0, kPitchTop + kWallHeight / 2, kPitchToZ})
      .size({kPitchWidth, kWallHeight, 0.3f})
      .material(wall);
  kit::box(w, "back wall")
      .at({0, kPitchTop + kWallHeight / 2, kPitchFromZ})
      .size({kPitchWidth, kWallHeight, 0.3f})
      .material(wall);
}

// Posts and crossbar on the goal line, a net of solid walls behind them and the "case" zone
// inside, which counts a ball once it is over the line.
void buildGoal(World& w) {
  MaterialRef white = kit::material("goal post", kLine);
  MaterialRef net = kit::material("net", {0.9f, 0.9f, 0.95f, 0.45f});
  float top = kPitchTop + kGoalHeight;
  for (float x : {-kGoalWidth / 2, kGoalWidth / 2})
    kit::box(w, "post").at({x, kPitchTop + kGoalHeight / 2, kGoalZ}).size({kPost, kGoalHeight, kPost}).material(white);
  // One post thickness longer than the goal width, so its ends are flush with the posts' outer
  // faces.
  kit::box(w, "crossbar").at({0, top, kGoalZ}).size({kGoalWidth + kPost, kPost, kPost}).material(white);
  float netZ = kGoalZ + kGoalDepth;
  kit::box(w, "back net")
      .at({0, kPitchTop + kGoalHeight / 2, netZ})
      .size({kGoalWidth, kGoalHeight, 0.1f})
      .material(net);
  for (float x : {-kGoalWidth / 2, kGoalWidth / 2})
    kit::box(w, "side net")
        .at({x, kPitchTop + kGoalHeight / 2, kGoalZ + kGoalDepth / 2})
        .size({0.1f, kGoalHeight, kGoalDepth})
        .material(net);
  kit::box(w, "roof net").at({0, top, kGoalZ + kGoalDepth / 2}).size({kGoalWidth, 0.1f, kGoalDepth}).material(net);
  // The zone covers z 11.3 to 12.9, starting 0.3 behind the goal line, so a ball that merely
  // touches the line or a post does not count. The "case" tag is what soccerBall looks for.
  kit::zone(w, "goal")
      .tag("case")
      .at({0, kPitchTop, kGoalZ + kGoalDepth / 2 + 0.1f})
      .size({kGoalWidth - kPost, kGoalHeight, kGoalDepth - 0.4f})
      .centre({0, kGoalHeight / 2, 0});
}

// b1 on the kick spot, b2 to b4 waiting to its right and b5 to b7 to its left.
void buildQueue(World& w, playerSoccer& player, const BallLook& look, const Template& copy) {
  Ref<GameObject> playerSoccer::*queue[] = {&playerSoccer::b1, &playerSoccer::b2, &playerSoccer::b3, &playerSoccer::b4,
                                            &playerSoccer::b5, &playerSoccer::b6, &playerSoccer::b7};
  for (int i = 0; i < 7; ++i) {
    // Maps the index to a signed place: 0 is the spot, 1 to 3 stay positive and 4 to 6 become -1
    // to -3. For i = 5, b6 gets place -2 and x -0.9.
    int place = i == 0 ? 0 : i <= 3 ? i : -(i - 3);
    vec3 at = kKickSpot + vec3(kQueueGap * static_cast<float>(place), 0, 0);
    GameObject& ball = kit::ball(w, "b" + str(i + 1)).at(at).size(kBall).material(look.blue);
    ballBody(ball, look, true).ball = copy;
    player.*queue[i] = &ball;
  }
  // Must be set before the first update: a count of 0 there reads as a finished queue, and with no
  // verified balls the scene would reload. It also has to match the first row of kAdvances.
  player.ballCount = 7;
}

void buildSpawners(World& w) {
  for (int type : {1, 2}) {
    auto& s = w.create("spawner " + str(type)).add<soccerSpawner>();
    s.type = type;
    // Both spawners get the full set, though type 2 draws on bad alone.
    s.good = panelTemplate(kGood);
    s.good2 = panelTemplate(kGood2);
    s.good3 = panelTemplate(kGood3);
    s.bad = panelTemplate(kBad);
  }
}

void buildRaceLane(World& w) {
  float toZ = kFinishZ + kLaneAfterFinish;
  kit::ground(w, "lane")
      .at({kLaneX, 0, (kLaneFromZ + toZ) / 2})
      .size({kLaneWidth, toZ - kLaneFromZ})
      .material(kit::material("lane", kit::colours::track));
  for (const RacePiece& p : kRace) {
    if (p.kind == Good) {
      float x = kLaneX + (p.half == 'L' ? -kHalfX : kHalfX);
      gates::valueGate(w, "good", {x, 0, p.z}, kGoodSize, kit::colours::good, "+1");
    } else {
      GameObject& cube = runners::labelledBlock(w, "bad", {kLaneX, 0, p.z}, kCubeSize, kCube, str(p.hp));
      auto& c = cube.add<soccerCube>();
      c.hp = p.hp;
      // soccerCube writes its hit points through this reference on every update without a null
      // check, so the block must have a label.
      c.text = cube.getInChildren<TextMesh>(true);
    }
  }
  GameObject& finish = runners::finishLine(w, "finish", kFinishZ, kLaneWidth);
  // finishLine is given no x, so the line is moved onto the lane here.
  finish.transform().setPosition({kLaneX, 0, kFinishZ});
}

soccerRace& buildRacer(World& w, const BallLook& look) {
  // Tagged apart from the shooter, because balls find their playerSoccer by the "Player" tag.
  GameObject& racer = runners::runnerObject(w, kRacerBox, "racer").setTag("racer").at({kLaneX, 0, 0});
  runners::puppetFigure(w, racer, vec3(0), kit::colours::player);
  auto& race = racer.add<soccerRace>();
  // Listed in the order checkBalls hides them, from the count upward. With 8 or more balls left
  // all eight stay visible.
  Ref<GameObject> soccerRace::*stock[] = {&soccerRace::b1, &soccerRace::b2, &soccerRace::b3, &soccerRace::b4,
                                          &soccerRace::b5, &soccerRace::b6, &soccerRace::b7, &soccerRace::b8};
  for (int i = 0; i < 8; ++i) {
    // Two rows of four behind the runner, using integer division for the row. For i = 5 the column
    // is 1 and the row 1, giving x -0.15 and z -0.9.
    vec3 at{kStockBall * (static_cast<float>(i % 4) - 1.5f), kStockBall / 2,
            -0.6f - kStockBall * static_cast<float>(i / 4)};
    GameObject& ball = kit::shape(racer, "stock ball").mesh(Mesh::sphere).at(at).size(kStockBall).material(look.blue);
    auto& b = ball.add<soccerRaceBall>();
    b.blue = look.blue;
    b.green = look.green;
    b.pink = look.pink;
    race.*stock[i] = &ball;
  }
  race.winPar = kit::winConfetti(racer, "winPar").at({0, 2, 1});
  return race;
}

// The race camera rides on a level rig that moves along +z with the runner.
GameObject& buildRaceCamera(World& w, soccerRace& race) {
  // Reads the runner's position, so the runner must already be in place.
  vec3 start = race.transform().position();
  GameObject& rig = w.create("cam2").at(start);
  rig.add<cameraIron>().iron = &race.gameObject();
  kit::camera(w).at(start + kRaceCameraOffset).lookAt(start + kRaceCameraLooksAhead).object().setParent(&rig);
  // Stays off until setRace shows it. That call also starts the countdown to began, which the rig
  // and the runner both wait for, so they set off together.
  rig.setActive(false);
  return rig;
}

void buildInterface(World& w, playerSoccer& player, soccerRace& race) {
  GameObject& ui = kit::canvas(w);
  player.levelText = runners::levelTextOn(ui);
  GameObject& counter = kit::panel(ui, "playerBallText").at({300, 690}).size({360, 130});
  kit::icon(counter, "ballPicture").sprite("ball").at({-110, 0}).size({100, 100});
  // playerSoccer::update writes to this text unchecked each frame.
  player.ballCountText =
      kit::text(counter, "ballCountText").at({50, 0}).size({200, 110}).value("0").fontSize(80).get<Text>();
  race.playerBallTextObj = &counter;
  Joystick& stick = kit::joystick(ui);
  race.joystick = &stick;
  race.joystickObj = &stick.gameObject();
  // Hidden while shooting; getCount shows it when the race is prepared.
  stick.gameObject().setActive(false);
  // Pressing this once the queue is used up does nothing, as shoot returns when ballCount is 0.
  kit::button(ui, "shootButton").at({0, -700}).size({600, 200}).label("KICK").onClick(player, &playerSoccer::shoot);
  auto win = kit::dialog(ui, "winButton").title("WELL DONE!").button("NEXT").onClick(player, &playerSoccer::next);
  race.winButton = win;
  race.multiplierText = kit::text(win, "multiplierText").at({-260, -20}).size({300, 120}).fontSize(80).get<Text>();
  race.finalScoreText = kit::text(win, "finalScoreText").at({140, -20}).size({560, 120}).fontSize(64).get<Text>();
}

void buildSoccer(World& w) {
  kit::sun(w);
  int balls = Layers::index("soccer ball");
  // This also keeps a ball moved to the kick spot 0.1 s after a kick from bumping the one just
  // kicked.
  Physics::ignoreLayerCollision(balls, balls);
  BallLook look = ballLook();
  GameObject& shooter = w.create("player").setTag("Player");
  playerSoccer& player = shooter.add<playerSoccer>();
  buildPitch(w);
  buildGoal(w);
  buildQueue(w, player, look, copyTemplate(look));
  buildSpawners(w);
  buildRaceLane(w);
  soccerRace& race = buildRacer(w, look);
  // The link runs both ways: the race reads verifiedBalls through player, and setRace starts the
  // race through racer.
  race.player = &shooter;
  player.racer = &race.gameObject();
  player.cam = kit::camera(w).at(kShootCameraAt).lookAt(kShootCameraLooksAt);
  player.cam2 = &buildRaceCamera(w, race);
  buildInterface(w, player, race);
}

// The name must equal kScene in soccer.cpp, which loads it again for a retry or the next level.
SceneRegistration soccer{"soccer", [](World& w) { buildSoccer(w); }};

}  // namespace
