// The six crossroads. Seen from behind and above the army: a walled road runs up the screen,
// forks into a left and a right lane with a multiplier gate each, and each of those roads forks
// again into two lanes of its own; past the second fork the road opens onto the field where the
// enemy's army stands. Only the gates the selectors show exist for the army.
#include <string>
#include <vector>

#include "battles/crowd/minion_templates.h"
#include "battles/xroad/xroad.h"
#include "common/scene_kit.h"
#include "platform/nav/nav_mesh.h"

using namespace engine;

namespace {

// The road: x from -kRoadHalfWidth to kRoadHalfWidth, z from kRoadNearZ to kFieldNearZ; the
// field beyond it to kFieldFarZ.
constexpr float kRoadHalfWidth = 3.4f;
constexpr float kRoadNearZ = -6;
constexpr float kFieldNearZ = 24;
constexpr float kFieldFarZ = 38;
constexpr float kFieldHalfWidth = 7;
constexpr float kWallHeight = 0.6f;
constexpr float kWallThickness = 0.4f;

// The army starts in a block around kSquadAt.
constexpr vec3 kSquadAt{0, 0, 1};
constexpr float kUnitSpacing = 0.38f;

// The forks: gates across their lanes, and the "good" band just past each fork, which keeps
// a unit just copied from being copied again before it is clear of the gate.
constexpr float kFirstForkZ = 9.5f;
constexpr float kFirstLaneX = 1.6f;
constexpr float kFirstGateWidth = 2.2f;
constexpr float kSecondForkZ = 19;
constexpr float kSecondLaneX[] = {-2.4f, -0.8f, 0.8f, 2.4f};  // left road's left, its right, ...
constexpr float kSecondGateWidth = 1.5f;
constexpr float kGateDepth = 0.5f;
constexpr float kGateHeight = 1.6f;
constexpr float kGoodBandAfter = 1.2f;

// Where the army walks after each pick: into the lane, through its gate, on to the next stop.
// From the first gate to the second is far enough that the copies made at the first are old
// enough to be copied again at the second.
constexpr float kFirstLaneZ = 6;
constexpr float kFirstStopZ = 12.5f;
constexpr float kSecondLaneZ = 14.5f;
constexpr float kSecondStopZ = 22.5f;
constexpr vec3 kFieldEntry{0, 0, 25};

constexpr float kEnemyNearZ = 29;
constexpr float kEnemySpacing = 0.9f;

// The camera rig moves along world +z; the camera itself looks down from above the rig.
constexpr vec3 kRigAt{0, 0, -3.009845f};
constexpr vec3 kCameraFromRig{0, 9.5f, -4};
constexpr vec3 kCameraLooksAhead{0, 0, 9};
constexpr vec3 kConfettiAt{0, 1, 30};

// Canvas layout (units from the screen's centre).
constexpr vec2 kLevelTextAt{0, 850};
constexpr vec2 kLevelTextSize{900, 130};
constexpr vec2 kButtonAt{0, -700};
constexpr vec2 kButtonSize{560, 200};

struct Layout {
  Colour ground;
  int rows, columns;  // of the army at the start
  // Gate types: first fork left, right; second fork on the left road left, right, on the
  // right road left, right.
  int firstLeft, firstRight;
  int leftLeft, leftRight, rightLeft, rightRight;
  int enemyRows, enemyColumns;
};

const Layout kXroad1{{0.55f, 0.78f, 0.42f, 1}, 2, 3, 2, 3, 2, 3, 2, 4, 4, 5};
const Layout kXroad2{{0.6f, 0.75f, 0.45f, 1}, 2, 3, 3, 2, 4, 2, 3, 2, 4, 6};
const Layout kXroad3{{0.5f, 0.72f, 0.5f, 1}, 2, 3, 2, 4, 3, 2, 2, 4, 4, 7};
const Layout kXroad4{{0.62f, 0.7f, 0.4f, 1}, 2, 3, 4, 2, 2, 3, 3, 3, 5, 6};
const Layout kXroad5{{0.56f, 0.68f, 0.48f, 1}, 2, 3, 3, 3, 5, 2, 2, 4, 5, 7};
const Layout kXroad6{{0.52f, 0.74f, 0.44f, 1}, 2, 3, 2, 4, 7, 3, 4, 2, 5, 8};

struct Palette {
  MaterialRef road = kit::material("road", {0.42f, 0.42f, 0.46f, 1});
  MaterialRef field = kit::material("field", kit::colours::grass);
  MaterialRef line = kit::material("lane line", {0.95f, 0.95f, 0.9f, 1});
  MaterialRef wall = kit::material("wall", {0.55f, 0.45f, 0.35f, 1});
  MaterialRef gate = kit::material("gate", {0.3f, 0.7f, 1, 0.55f});
  MaterialRef post = kit::material("gate post", {0.15f, 0.4f, 0.85f, 1});
};

// --- unit templates ---

// Each template is a unit of its side whose agent stays off until the fight begins.
template <class Unit>
Template unitTemplate(const crowd::UnitLook& look) {
  MaterialRef skin = crowd::unitBodyMaterial(look);
  MaterialRef head = crowd::unitHeadMaterial();
  Template death = crowd::unitDeathEffect(look);
  return Template{look.name, [&look, skin, head, death](GameObject& root) {
                    crowd::buildUnitBody(root, look, skin, head);
                    root.get<NavMeshAgent>()->setEnabled(false);
                    Unit& unit = root.add<Unit>();
                    unit.animWalk = kit::walkController();
                    unit.animPunch = crowd::punchController();
                    unit.destroyPar = death;
                  }};
}

const Template& ourUnit() {
  static const Template t = unitTemplate<xroadMinion>(crowd::ourLook());
  return t;
}

const Template& enemyUnit() {
  static const Template t = unitTemplate<xroadEnemy>(crowd::enemyLook());
  return t;
}

// --- the road ---

GameObject& slab(World& w, const char* name, float halfWidth, float nearZ, float farZ, const MaterialRef& m) {
  GameObject& o = kit::ground(w, name).at({0, 0, (nearZ + farZ) / 2}).size({2 * halfWidth, farZ - nearZ}).material(m);
  // Switched on, and built into the mesh, when the fight is prepared.
  o.add<NavSurface>().setEnabled(false);
  return o;
}

std::vector<Ref<GameObject>> buildGround(World& w, const Layout& l, const Palette& p) {
  p.field->colour = l.ground;
  GameObject& road = slab(w, "road", kRoadHalfWidth, kRoadNearZ, kFieldNearZ, p.road);
  GameObject& field = slab(w, "field", kFieldHalfWidth, kFieldNearZ, kFieldFarZ, p.field);

  // Lane lines: the middle one from the first fork, the two roads' own from the second.
  const struct {
    float x, nearZ, farZ;
  } lines[] = {{0, kFirstForkZ - 2, kFieldNearZ - 1},
               {-kFirstLaneX, kSecondForkZ - 2, kFieldNearZ - 1},
               {kFirstLaneX, kSecondForkZ - 2, kFieldNearZ - 1}};
  for (const auto& line : lines)
    kit::shape(w, "lane line")
        .at({line.x, 0.01f, (line.nearZ + line.farZ) / 2})
        .size({0.12f, 0.02f, line.farZ - line.nearZ})
        .material(p.line)
        .decalLayer(1);

  const struct {
    vec3 at, size;
  } walls[] = {
      {{-kRoadHalfWidth - kWallThickness / 2, kWallHeight / 2, (kRoadNearZ + kFieldNearZ) / 2},
       {kWallThickness, kWallHeight, kFieldNearZ - kRoadNearZ}},
      {{kRoadHalfWidth + kWallThickness / 2, kWallHeight / 2, (kRoadNearZ + kFieldNearZ) / 2},
       {kWallThickness, kWallHeight, kFieldNearZ - kRoadNearZ}},
      {{-kFieldHalfWidth - kWallThickness / 2, kWallHeight / 2, (kFieldNearZ + kFieldFarZ) / 2},
       {kWallThickness, kWallHeight, kFieldFarZ - kFieldNearZ}},
      {{kFieldHalfWidth + kWallThickness / 2, kWallHeight / 2, (kFieldNearZ + kFieldFarZ) / 2},
       {kWallThickness, kWallHeight, kFieldFarZ - kFieldNearZ}},
      {{0, kWallHeight / 2, kFieldFarZ + kWallThickness / 2}, {2 * kFieldHalfWidth, kWallHeight, kWallThickness}},
  };
  for (const auto& wall : walls) kit::box(w, "wall").at(wall.at).size(wall.size).material(p.wall);
  return {&road, &field};
}

// A gate across a lane, hidden until its selector shows it, with its factor written on it.
GameObject& buildGate(World& w, vec3 at, float width, int type, const Palette& p) {
  GameObject& gate = kit::zone(w, "gate x" + str(type))
                         .at(at)
                         .size({width, kGateHeight, kGateDepth})
                         .centre({0, kGateHeight / 2, 0})
                         .hidden();
  kit::shape(gate, "pane").at({0, kGateHeight / 2, 0}).size({width - 0.2f, kGateHeight, 0.08f}).material(p.gate);
  for (float x : {-width / 2, width / 2})
    kit::shape(gate, "post").at({x, kGateHeight / 2, 0}).size({0.12f, kGateHeight, 0.12f}).material(p.post);
  GameObject& label = w.create("factor", &gate).atLocal({0, kGateHeight + 0.45f, 0});
  auto& text = label.add<TextMesh>();
  text.text = "x" + str(type);
  text.size = 0.8f;
  auto& multiplier = gate.add<xroadMultiplier>();
  multiplier.minion = ourUnit();
  multiplier.type = type;
  return gate;
}

void buildForks(World& w, const Layout& l, const Palette& p, playerxRoad& player) {
  using Leg = playerxRoad::Leg;
  player.firstLeft = &buildGate(w, {-kFirstLaneX, 0, kFirstForkZ}, kFirstGateWidth, l.firstLeft, p);
  player.firstRight = &buildGate(w, {kFirstLaneX, 0, kFirstForkZ}, kFirstGateWidth, l.firstRight, p);
  for (float x : {-kFirstLaneX, kFirstLaneX})
    player.routes.push_back({x < 0 ? player.firstLeft : player.firstRight, {Leg{x, kFirstLaneZ}, Leg{x, kFirstStopZ}}});

  const struct {
    Ref<GameObject> playerxRoad::*option;
    int type;
  } second[] = {{&playerxRoad::secondLeftLeft, l.leftLeft},
                {&playerxRoad::secondLeftRight, l.leftRight},
                {&playerxRoad::secondRightLeft, l.rightLeft},
                {&playerxRoad::secondRightRight, l.rightRight}};
  for (size_t i = 0; i < std::size(second); ++i) {
    float x = kSecondLaneX[i];
    player.*second[i].option = &buildGate(w, {x, 0, kSecondForkZ}, kSecondGateWidth, second[i].type, p);
    player.routes.push_back(
        {player.*second[i].option, {Leg{x, kSecondLaneZ}, Leg{x, kSecondStopZ}, Leg{kFieldEntry.x, kFieldEntry.z}}});
  }

  for (float z : {kFirstForkZ, kSecondForkZ})
    kit::zone(w, "good band")
        .tag("good")
        .at({0, 0, z + kGoodBandAfter})
        .size({2 * kRoadHalfWidth, kGateHeight, 0.3f})
        .centre({0, kGateHeight / 2, 0});
}

// --- the armies ---

void buildBlock(World& w, const Template& unit, vec3 centre, int rows, int columns, float spacing) {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      float x = (static_cast<float>(c) - static_cast<float>(columns - 1) / 2) * spacing;
      float z = (static_cast<float>(r) - static_cast<float>(rows - 1) / 2) * spacing;
      w.instantiate(unit, centre + vec3(x, 0, z), kIdentity);
    }
}

void buildArmies(World& w, const Layout& l) {
  buildBlock(w, ourUnit(), kSquadAt, l.rows, l.columns, kUnitSpacing);
  float depth = static_cast<float>(l.enemyRows - 1) * kEnemySpacing;
  buildBlock(w, enemyUnit(), {0, 0, kEnemyNearZ + depth / 2}, l.enemyRows, l.enemyColumns, kEnemySpacing);
  // The enemies face the road.
  for (GameObject* e : w.findAllWithTag("enemyMinion")) e->transform().setEulerAngles({0, 180, 0});
}

// --- the interface ---

void buildInterface(World& w, playerxRoad& player) {
  GameObject& canvas = kit::canvas(w);
  player.levelText = kit::text(canvas, "levelText").at(kLevelTextAt).size(kLevelTextSize).fontSize(90).get<Text>();
  player.pickButton = kit::button(canvas, "pickButton")
                          .at(kButtonAt)
                          .size(kButtonSize)
                          .label("PICK")
                          .onClick(player, &playerxRoad::pickObj)
                          .hidden();
  player.fightButton = kit::button(canvas, "fightButton")
                           .at(kButtonAt)
                           .size(kButtonSize)
                           .label("FIGHT!")
                           .colour(kit::colours::buttonRed)
                           .onClick(player, &playerxRoad::fight)
                           .hidden();
  kit::levelPanels(canvas, player, {.won = "You win!", .next = "Next", .lost = "You lose", .restart = "Restart"});
}

void buildScene(World& w, const Layout& l) {
  Palette p;
  kit::sun(w);
  GameObject& root = w.create("player").setTag("Player");
  auto& player = root.add<playerxRoad>();
  player.squadAt = kSquadAt;
  player.surfaces = buildGround(w, l, p);
  buildForks(w, l, p, player);
  buildArmies(w, l);
  player.winPar = kit::winConfetti(w, "winPar").at(kConfettiAt);
  buildInterface(w, player);

  GameObject& rig = w.create("cam1").at(kRigAt);
  auto& travel = rig.add<xroadCamera>();
  travel.player = &root;
  player.cam1 = &rig;
  GameObject& camera = kit::camera(w).at(kRigAt + kCameraFromRig).lookAt(kRigAt + kCameraLooksAhead);
  camera.setParent(&rig);
}

SceneRegistration xroad1{"xroad1", [](World& w) { buildScene(w, kXroad1); }};
SceneRegistration xroad2{"xroad2", [](World& w) { buildScene(w, kXroad2); }};
SceneRegistration xroad3{"xroad3", [](World& w) { buildScene(w, kXroad3); }};
SceneRegistration xroad4{"xroad4", [](World& w) { buildScene(w, kXroad4); }};
SceneRegistration xroad5{"xroad5", [](World& w) { buildScene(w, kXroad5); }};
SceneRegistration xroad6{"xroad6", [](World& w) { buildScene(w, kXroad6); }};

}  // namespace
