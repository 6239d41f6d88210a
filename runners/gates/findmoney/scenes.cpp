// The find-the-money track. The runner starts at the origin and runs along +z; at each station
// it stops before a table with three cups (places x = -1.1, 0 and 1.1), the money under one.
// Obstacles fill the left or right half of the track between the stations.
#include <vector>

#include "common/scene_kit.h"
#include "runners/common/runner_scene.h"
#include "runners/common/track_scene.h"
#include "runners/gates/findmoney/findmoney.h"

using namespace engine;

namespace {

struct Station {
  float z;
  // Must be one of these three, because buildStation finds the money cup by comparing each place
  // with it.
  int moneyPlace;  // -1, 0 or 1
  int totalTurn;
};
struct Obstacle {
  float z;
  char side;  // 'L' or 'R'
};

// The swaps rise from three to five, so the pick opens 4, 5 and 6 s after the start.
const Station kStations[] = {{14, 0, 3}, {36, -1, 4}, {58, 1, 5}};
// Two obstacles lie between each pair of stations and one between the last station and the finish.
const Obstacle kObstacles[] = {{24, 'L'}, {29, 'R'}, {46, 'R'}, {51, 'L'}, {68, 'L'}};
constexpr float kFinishZ = 76;

// The sides lie at 1.8 either way, while the runner's x is held within 1.5.
constexpr float kTrackWidth = 3.6f;
constexpr float kTrackFromZ = -6;
constexpr float kTrackAfterFinish = 20;
constexpr Colour kTrackColour{0.93f, 0.9f, 0.8f, 1};
constexpr float kObstacleX = 0.8f;
constexpr vec3 kObstacleSize{1.5f, 0.9f, 0.6f};
constexpr float kTableAhead = 3.5f;  // from the station's trigger
constexpr vec3 kTableSize{3.6f, 0.8f, 1.4f};
// The outer cups reach 1.1 + 0.35 = 1.45, inside the table's half width of 1.8.
constexpr float kPlaceX = 1.1f;
// Two cups trading places are 1.1 apart in depth halfway, more than their width of 0.7, so they
// pass without touching.
constexpr float kHalfwayDepth = 0.55f;       // of the front and back waypoints, off the table's middle
// Must equal the distance a cup travels while lowering, lift speed times lift time, or the cups
// would stop above the table or sink into it.
constexpr float kCupLift = 1;                // above the table before the game starts
constexpr vec3 kCupSize{0.7f, 0.35f, 0.7f};  // a cylinder, 0.7 high
constexpr vec3 kRunnerBox{0.8f, 1.6f, 0.8f};
// Has to match the number of bill fields on the player, as buildRunner fills one field for each
// bill.
constexpr int kPile = 12;
constexpr vec3 kBillSize{0.5f, 0.06f, 0.28f};
constexpr vec3 kCameraAt{0, 4.8f, -5.5f};
constexpr vec3 kCameraLooksAt{0, 1, 5};
constexpr Colour kCash{0.35f, 0.7f, 0.35f, 1};
constexpr Colour kCupColour{0.85f, 0.2f, 0.2f, 1};
constexpr Colour kTableColour{0.5f, 0.32f, 0.18f, 1};

// Built once and handed to the runner and the stations, so that they share the same materials.
struct Palette {
  MaterialRef cash = kit::material("cash", kCash);
  MaterialRef cup = kit::material("cup", kCupColour);
  MaterialRef table = kit::material("table", kTableColour);
};

// The waypoints of one station, shared by its three cups.
struct Waypoints {
  GameObject *pos0, *pos1, *pos_1, *pos05, *pos_05, *pos05back, *pos_05back;
};

Waypoints buildWaypoints(World& w, GameObject& station, vec3 middle) {
  auto point = [&](const char* name, float x, float z) -> GameObject* {
    return &w.create(name, &station).at(middle + vec3(x, 0, z));
  };
  // The values follow the order of the fields in Waypoints. Negative z is the front, the side the
  // runner comes from, and positive z the back.
  return {point("pos0", 0, 0),
          point("pos1", kPlaceX, 0),
          point("pos_1", -kPlaceX, 0),
          point("pos05", kPlaceX / 2, -kHalfwayDepth),
          point("pos_05", -kPlaceX / 2, -kHalfwayDepth),
          point("pos05back", kPlaceX / 2, kHalfwayDepth),
          point("pos_05back", -kPlaceX / 2, kHalfwayDepth)};
}

// An upside-down cup whose own forward points down, so that lowering moves it along it.
GameObject& buildCup(World& w, int place, vec3 middle, const Waypoints& p, const Palette& c) {
  // Created without a parent, so hiding the station does not hide the cup; the game hides each cup
  // itself.
  GameObject& cup =
      w.create("cup").at(middle + vec3(kPlaceX * static_cast<float>(place), kCupLift, 0)).rotated({90, 0, 0});
  // Turned back by the same 90 degrees, so that the visible cylinder stands upright although its
  // parent points down.
  kit::shape(cup, "shell").mesh(Mesh::cylinder).rotated({-90, 0, 0}).size(kCupSize).material(c.cup);
  auto& fc = cup.add<findmoneyCup>();
  // Has to agree with the position given above, because swaps and picks go by this number and
  // never look at the transform.
  fc.pos = place;
  fc.pos0 = p.pos0;
  fc.pos1 = p.pos1;
  fc.pos_1 = p.pos_1;
  fc.pos05 = p.pos05;
  fc.pos_05 = p.pos_05;
  fc.pos05back = p.pos05back;
  fc.pos_05back = p.pos_05back;
  return cup;
}

void buildPicks(GameObject& ui, findmoneyController& game) {
  GameObject& picks = kit::panel(ui, "pickCanvas").at({0, -650}).size({1020, 220}).colour({0, 0, 0, 0}).hidden();
  struct Pick {
    const char* name;
    const char* label;
    float x;
    void (findmoneyController::*pick)();
  };
  const Pick kPicks[] = {{"pickLeft", "LEFT", -340, &findmoneyController::pickLeft},
                         {"pickMid", "MIDDLE", 0, &findmoneyController::pickMid},
                         {"pickRight", "RIGHT", 340, &findmoneyController::pickRight}};
  // The buttons are bound to this station's own game. With a spacing of 340 and a width of 310, a
  // gap of 30 is left between them.
  for (const Pick& p : kPicks)
    kit::button(picks, p.name).at({p.x, 0}).size({310, 180}).label(p.label).onClick(game, p.pick);
  game.pickCanvas = &picks;
}

void buildStation(World& w, GameObject& ui, const Station& s, findmoneyPlayer& player, const Palette& c) {
  // The trigger covers the whole width of the track, so the runner cannot steer around a station.
  GameObject& station =
      kit::zone(w, "spawner").tag("spawner").at({0, 0, s.z}).size({kTrackWidth, 2, 0.5f}).centre({0, 1, 0});
  // The middle of the table's top, not of its body, which is why the table shape itself goes at
  // half its height.
  vec3 table{0, kTableSize.y, s.z + kTableAhead};
  kit::shape(station, "table").at({0, kTableSize.y / 2, kTableAhead}).size(kTableSize).material(c.table);
  // Half a cup's height above the top: a cup standing on the table has its centre at 0.8 + 0.35 =
  // 1.15, and the waypoints lie at that height.
  vec3 middle = table + vec3(0, kCupSize.y, 0);
  Waypoints points = buildWaypoints(w, station, middle);
  auto& game = station.add<findmoneyController>();
  game.totalTurn = s.totalTurn;
  game.player = &player.gameObject();
  GameObject* cups[3] = {};
  int others = 0;
  // Slot 0 is kept for the money cup and the others fill up from left to right. With the money at
  // -1, cup2 is the middle cup and cup3 the right one.
  for (int place = -1; place <= 1; ++place) {
    GameObject& cup = buildCup(w, place, middle, points, c);
    if (place == s.moneyPlace)
      cups[0] = &cup;
    else
      cups[++others] = &cup;
  }
  game.cup = cups[0];
  game.cup2 = cups[1];
  game.cup3 = cups[2];
  // Lies at the table's top under the money cup, with no parent until the first swap attaches it
  // to that cup.
  GameObject& money = w.create("money").at(table + vec3(kPlaceX * static_cast<float>(s.moneyPlace), 0.05f, 0));
  kit::shape(money, "bills").at(vec3(0)).size({0.5f, 0.08f, 0.3f}).material(c.cash);
  kit::billboard(money, "picture").sprite("money").at({0, 0.3f, 0}).size(0.45f);
  game.money = &money;
  // Only the money cup holds this reference, and it is the only cup the game asks to attach or
  // release the money.
  cups[0]->get<findmoneyCup>()->money = &money;
  game.confettiPar = kit::confetti(station, "confettiPar").at({0, kTableSize.y + 0.5f, kTableAhead});
  // Each station has its own button, hidden until the runner arrives, so a press starts the right
  // game.
  game.startButton = kit::button(ui, "startButton")
                         .at({0, -650})
                         .size({620, 190})
                         .label("START")
                         .onClick(game, &findmoneyController::startMove)
                         .hidden();
  buildPicks(ui, game);
  // All stations put their text at the same spot on the screen, so each must leave it empty when
  // it is not being played.
  game.findText =
      kit::text(ui, "findText").at({0, 450}).size({1000, 160}).fontSize(90).colour(kit::colours::dark).get<Text>();
}

findmoneyPlayer& buildRunner(World& w, const Palette& c) {
  GameObject& runner = runners::runnerObject(w, kRunnerBox);
  findmoneyPlayer& player = runner.add<findmoneyPlayer>();
  player.puppet = &runners::puppetFigure(w, runner, vec3(0), kit::colours::player);
  player.animIdle = makeController("idle", Motion::idle);
  player.animWalk = makeController("walk", Motion::walk);
  // Listed from `m` upwards to match the stacking below, so the first unit shows the lowest bill.
  Ref<GameObject> findmoneyPlayer::*pile[kPile] = {&findmoneyPlayer::m,   &findmoneyPlayer::m2,  &findmoneyPlayer::m3,
                                                   &findmoneyPlayer::m4,  &findmoneyPlayer::m5,  &findmoneyPlayer::m6,
                                                   &findmoneyPlayer::m7,  &findmoneyPlayer::m8,  &findmoneyPlayer::m9,
                                                   &findmoneyPlayer::m10, &findmoneyPlayer::m11, &findmoneyPlayer::m12};
  // Bills held out in front, one on the other.
  for (int i = 0; i < kPile; ++i)
    player.*pile[i] = kit::shape(runner, "bill")
                          .at({0, 0.85f + 0.075f * static_cast<float>(i), 0.35f})
                          .size(kBillSize)
                          .material(c.cash)
                          .hidden();
  player.winPar = kit::winConfetti(runner, "winPar").at({0, 2, 1});
  return player;
}

void buildInterface(GameObject& ui, findmoneyPlayer& player) {
  player.joystick = &kit::joystick(ui);
  player.levelText = kit::text(ui, "levelText").at({0, 820}).size({900, 140}).fontSize(80).get<Text>();
  kit::icon(ui, "goalPicture").sprite("money").at({-300, 690}).size({110, 110});
  kit::text(ui, "goal").at({70, 690}).size({700, 110}).value("Find the money").fontSize(64).colour(kit::colours::dark);
  player.beginButton = kit::button(ui, "beginButton")
                           .at({0, -700})
                           .size({620, 190})
                           .label("START")
                           .onClick(player, &findmoneyPlayer::begin);
  // There is no fail: the panel is held, and nothing shows it.
  kit::levelPanels(ui, player, {"WELL DONE!", "NEXT", "TRY AGAIN", "RESTART"});
  player.scoreText =
      kit::text(ui, "scoreText").at({0, 520}).size({1000, 160}).fontSize(90).colour(kit::colours::coin).get<Text>();
}

// The runner comes before the camera, the interface and the stations, as all of them refer to it;
// the stations also need the canvas for their buttons and text.
void buildFindmoney(World& w) {
  Palette c;
  kit::sun(w);
  for (const Obstacle& o : kObstacles)
    runners::labelledBlock(w, "obstacle", {o.side == 'L' ? -kObstacleX : kObstacleX, 0, o.z}, kObstacleSize,
                           kit::colours::bad, "-3");
  runners::finishLine(w, "finish", kFinishZ, kTrackWidth);
  // Runs from -6 to 76 + 20 = 96, so there is ground behind the start and beyond the finish.
  runners::trackGround(w, kTrackFromZ, kFinishZ + kTrackAfterFinish, kTrackWidth, kTrackColour, kit::colours::grass);
  findmoneyPlayer& player = buildRunner(w, c);
  kit::camera(w).at(kCameraAt).lookAt(kCameraLooksAt).follow(player.gameObject());
  GameObject& ui = kit::canvas(w);
  buildInterface(ui, player);
  for (const Station& s : kStations) buildStation(w, ui, s, player, c);
}

// The name is the one the tests use to open the scene.
SceneRegistration findmoney{"findmoney", buildFindmoney};

}  // namespace
