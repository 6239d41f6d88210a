// The three minion fields. A walled field seen from behind and above the player: the egg field
// with the player's egg spawners on the left and the rival's on the right, the two drop zones
// at its far end before a no-entry band, and beyond that the battle strip, where each side's
// spawner releases its units between the two bases, the player's on the left.
#include <string>
#include <vector>

#include "battles/crowd/minion.h"
#include "battles/crowd/minion_templates.h"
#include "battles/minion/minion.h"
#include "common/minion_camera.h"
#include "common/scene_kit.h"
#include "platform/nav/nav_mesh.h"

using namespace engine;

namespace {

// The field: x from -kHalfWidth to kHalfWidth, z from kNearZ to kFarZ.
constexpr float kHalfWidth = 6;
constexpr float kNearZ = -1;
constexpr float kFarZ = 24;
constexpr float kWallHeight = 0.8f;
constexpr float kWallThickness = 0.6f;
constexpr float kTriggerHeight = 2;

constexpr vec3 kPlayerStart{-2.5f, 0, 1};
constexpr vec3 kPlayerBox{0.7f, 1.4f, 0.7f};
constexpr vec3 kRivalStart{2.5f, 0, 1};
constexpr float kRivalSpeed = 3.2f;
constexpr float kRivalRadius = 0.3f;
// The rival's trigger is wider than its agent, 0.45 against 0.3, and centred at 0.6 it covers y
// 0.15 to 1.05. That overlaps an egg's trigger, which covers y 0.06 to 0.66; keep the overlap when
// changing either, or the rival passes over eggs without a contact.
constexpr float kRivalReach = 0.45f;
constexpr float kRivalReachHeight = 0.6f;

// The drop zones and the no-entry band that keeps the player out of the battle strip.
constexpr vec3 kOurZoneAt{-4, 0, 14.5f};
constexpr vec3 kEnemyZoneAt{4, 0, 14.5f};
// The drop zones cover x 2.4 to 5.6 on their side and z 13.5 to 15.5. The middle no-entry zone
// covers x -0.8 to 0.8 at the same depth, which leaves an open lane 1.6 wide on each side of it.
constexpr vec3 kDropZoneSize{3.2f, kTriggerHeight, 2};
constexpr vec3 kBandAt{0, 0, 16.6f};
constexpr vec3 kBandSize{2 * kHalfWidth, kTriggerHeight, 1.4f};
constexpr vec3 kMiddleZoneAt{0, 0, 14.5f};
constexpr vec3 kMiddleZoneSize{1.6f, kTriggerHeight, 2};

// The battle strip: the side spawners release at z 19.5 to 22.5 at their own x.
constexpr float kStripZ = 21;
constexpr float kOurSpawnerX = -3;
constexpr float kEnemySpawnerX = 3;
constexpr float kBaseX = 5;
constexpr vec3 kBaseReach{1.8f, kTriggerHeight, 2.2f};

constexpr vec3 kSpawnerSize{1.2f, kTriggerHeight, 1.2f};
constexpr float kEggRadius = 0.3f;
constexpr vec3 kEggLook{0.42f, 0.55f, 0.42f};
constexpr float kEggHeight = 0.36f;

constexpr vec3 kStackBase{0, 0.8f, -0.45f};
constexpr float kStackStep = 0.22f;
constexpr vec3 kStackItem{0.26f, 0.22f, 0.26f};

constexpr float kObstacleHeight = 0.6f;
constexpr float kObstacleMargin = 0.1f;

// From the player at creation: the camera keeps this offset while it follows.
constexpr vec3 kCameraFromPlayer{2.5f, 17, -7.5f};
// Its x cancels the player's start at x -2.5, as does the x of the camera's offset: the camera
// starts at (0, 17, -6.5) and looks at (0, 0, 9), down the middle of the field.
constexpr vec3 kCameraLooksAhead{2.5f, 0, 8};
constexpr vec3 kConfettiAt{0, 2, 12};

// Canvas layout (units from the screen's centre).
constexpr vec2 kLevelTextAt{0, 860};
constexpr vec2 kLevelTextSize{900, 120};
constexpr vec2 kBarsAt{0, 720};
constexpr float kBarSpacing = 260;
constexpr vec2 kBarSize{420, 130};
constexpr float kBarIcon = 100;
constexpr vec2 kBeginAt{0, -250};
constexpr vec2 kBeginSize{600, 200};

struct Block {
  float x, z;
  vec2 size;  // on x and z
};

// One field's variable parts. rows and rowsZ run in parallel: buildEggSpawners indexes rowsZ by
// the row number, so rowsZ needs at least as many entries as rows.
struct Layout {
  Colour grass;
  // Egg spawner rows from the near end: the z of each row and a letter a spawner, 'g' the
  // player's, 'b' the rival's, '.' none, over the columns kColumns.
  std::vector<float> rowsZ;
  // Letters are matched to kColumns by position; a string longer than six has its tail ignored,
  // and a shorter one leaves the last columns empty.
  std::vector<std::string> rows;
  std::vector<Block> obstacles;
};
constexpr float kColumns[] = {-4.5f, -2.5f, -0.8f, 0.8f, 2.5f, 4.5f};

// Row "g.g.bb" at z 7.5, for example, puts the player's spawners at x -4.5 and -0.8 and the
// rival's at 2.5 and 4.5. In all the player gets six spawners and the rival five.
const Layout kMinion{{0.55f, 0.78f, 0.42f, 1},
                     {4, 7.5f, 11},
                     {"gg..bb", "g.g.bb", "gg..b."},
                     {{0, 6, {0.9f, 0.9f}}, {-1.6f, 10, {0.7f, 0.7f}}}};
const Layout kMinion2{{0.5f, 0.74f, 0.4f, 1},
                      {3.5f, 6.5f, 9.5f, 12},
                      {"g.g.b.", ".g..bb", "g..b.b", ".g..b."},
                      {{0, 5, {0.8f, 1.6f}}, {-4.5f, 8, {0.7f, 0.7f}}, {2.5f, 11, {0.7f, 0.7f}}}};
const Layout kMinion3{{0.6f, 0.8f, 0.46f, 1},
                      {4, 8, 11.5f},
                      {".gg.bb", "g...bb", ".g..b."},
                      {{0, 4, {0.6f, 0.6f}}, {0, 8, {0.6f, 0.6f}}, {-2.5f, 10, {0.7f, 0.7f}}, {2.5f, 6, {0.7f, 0.7f}}}};

// Built afresh for each scene and passed by const reference. The members are shared handles, so a
// colour set through one, as buildField does with the grass, shows on everything that uses that
// material.
struct Palette {
  MaterialRef grass = kit::material("grass", kit::colours::good);
  MaterialRef strip = kit::material("battle strip", {0.78f, 0.68f, 0.5f, 1});
  MaterialRef wall = kit::material("wall", {0.5f, 0.4f, 0.3f, 1});
  MaterialRef ours = kit::material("our side", kit::colours::blue);
  MaterialRef enemy = kit::material("enemy side", kit::colours::bad);
  MaterialRef ourPad = kit::material("our pad", {0.6f, 0.75f, 1, 1});
  MaterialRef enemyPad = kit::material("enemy pad", {0.98f, 0.6f, 0.55f, 1});
  MaterialRef noEntry = kit::material("no entry", {0.45f, 0.42f, 0.4f, 1});
  MaterialRef ring = kit::material("spawner ring", {0.9f, 0.86f, 0.7f, 1});
  MaterialRef goodEgg = kit::material("our egg", {0.98f, 0.95f, 0.85f, 1});
  MaterialRef badEgg = kit::material("rival egg", {0.85f, 0.35f, 0.25f, 1});
  MaterialRef obstacle = kit::material("obstacle", kit::colours::dark);
  MaterialRef obstacleTop = kit::material("obstacle top", {0.85f, 0.15f, 0.15f, 1});
  MaterialRef skin = kit::material("skin", {0.98f, 0.82f, 0.66f, 1});
  MaterialRef stone = kit::material("base stone", {0.7f, 0.7f, 0.72f, 1});
};

// --- egg spawners ---

void buildEggSpawner(World& w, vec3 at, bool players, const Palette& p) {
  GameObject& spawner = kit::zone(w, "egg spawner")
                            .tag(players ? "good" : "bad")
                            .at(at)
                            .size(kSpawnerSize)
                            .centre({0, kSpawnerSize.y / 2, 0});
  kit::shape(spawner, "ring").mesh(Mesh::cylinder).at({0, 0.02f, 0}).size({1.1f, 0.02f, 1.1f}).material(p.ring);
  auto& spawn = spawner.add<minionEggSpawn>();
  // The egg below takes its tag from this field, so the two agree from the start: "bluff" for the
  // player's eggs, "crab" for the rival's.
  spawn.eggTag = players ? "bluff" : "crab";
  GameObject& egg = w.create("egg", &spawner).atLocal(vec3(0)).setTag(spawn.eggTag);
  egg.add<SphereCollider>(kEggRadius, vec3(0, kEggHeight, 0)).isTrigger = true;
  kit::shape(egg, "shell")
      .mesh(Mesh::sphere)
      .at({0, kEggHeight, 0})
      .size(kEggLook)
      .material(players ? p.goodEgg : p.badEgg);
  spawn.egg = &egg;
}

void buildEggSpawners(World& w, const Layout& l, const Palette& p) {
  for (size_t row = 0; row < l.rows.size(); ++row)
    for (size_t col = 0; col < l.rows[row].size() && col < std::size(kColumns); ++col) {
      char c = l.rows[row][col];
      if (c == 'g' || c == 'b') buildEggSpawner(w, {kColumns[col], 0, l.rowsZ[row]}, c == 'g', p);
    }
}

// --- figures ---

using Stack = Ref<GameObject>* [10];

// A collector: a figure in its side's colour with the carried eggs on its back, all hidden.
GameObject& buildFigure(GameObject& root, const MaterialRef& colour, const MaterialRef& egg, const Palette& p,
                        const Stack& stack) {
  // The body parts hang from the model, which carries the Animator, while the eggs hang from the
  // root and are written through the stack's pointers into the collector's egg1 to egg10. The
  // caller must have added that component first, as the pointers lead into it.
  GameObject& model = root.world().create("model", &root);
  model.add<Animator>();
  kit::shape(model, "body").mesh(Mesh::capsule).at({0, 0.55f, 0}).size({0.6f, 0.55f, 0.6f}).material(colour);
  kit::shape(model, "head").mesh(Mesh::sphere).at({0, 1.3f, 0}).size(0.5f).material(p.skin);
  kit::shape(model, "nose").mesh(Mesh::sphere).at({0, 1.3f, 0.24f}).size(0.12f).material(p.skin);
  for (int i = 0; i < 10; ++i) {
    // The first egg sits at y 0.8 and the tenth at 0.8 + 9 * 0.22 = 2.78, behind the back at z
    // -0.45.
    vec3 at = kStackBase + vec3(0, kStackStep * static_cast<float>(i), 0);
    *stack[i] = kit::shape(root, "egg" + str(i + 1)).mesh(Mesh::sphere).at(at).size(kStackItem).material(egg).hidden();
  }
  return model;
}

playerMinion& buildPlayer(World& w, const Palette& p) {
  GameObject& root = w.create("player").at(kPlayerStart).setTag("Player");
  auto& body = root.add<Rigidbody>();
  // With gravity off and the y position frozen the player stays at ground level, and with rotation
  // frozen a collision can't spin it or tip it over.
  body.useGravity = false;
  body.constraints = RigidbodyConstraints::freezeRotation | RigidbodyConstraints::freezePositionY;
  root.add<BoxCollider>(kPlayerBox, vec3(0, kPlayerBox.y / 2, 0));
  auto& player = root.add<playerMinion>();
  buildFigure(root, p.ours, p.goodEgg, p,
              {&player.egg1, &player.egg2, &player.egg3, &player.egg4, &player.egg5, &player.egg6, &player.egg7,
               &player.egg8, &player.egg9, &player.egg10});
  // The two controllers go to the component, which can switch between them; the rival's model gets
  // a single one set directly.
  player.animWalk = kit::walkController();
  player.animIdle = kit::idleController();
  return player;
}

// The rival has no Rigidbody: the agent moves it over the nav mesh, and its only collider is a
// trigger, so it senses contacts without pushing anything.
minionOpponent& buildRival(World& w, const Palette& p) {
  GameObject& root = w.create("rival").at(kRivalStart);
  root.add<SphereCollider>(kRivalReach, vec3(0, kRivalReachHeight, 0)).isTrigger = true;
  auto& agent = root.add<NavMeshAgent>();
  agent.setRadius(kRivalRadius);
  agent.setSpeed(kRivalSpeed);
  agent.setAcceleration(12);
  agent.setAngularSpeed(540);
  auto& rival = root.add<minionOpponent>();
  GameObject& model = buildFigure(root, p.enemy, p.badEgg, p,
                                  {&rival.egg1, &rival.egg2, &rival.egg3, &rival.egg4, &rival.egg5, &rival.egg6,
                                   &rival.egg7, &rival.egg8, &rival.egg9, &rival.egg10});
  // The collector sets no animation of its own: it walks all the time.
  model.get<Animator>()->setController(kit::walkController());
  return rival;
}

// --- the field ---

void buildField(World& w, const Layout& l, const Palette& p) {
  p.grass->colour = l.grass;
  float length = kFarZ - kNearZ;
  float midZ = (kNearZ + kFarZ) / 2;
  kit::ground(w, "field").at({0, 0, midZ}).size({2 * kHalfWidth, length}).material(p.grass).add<NavSurface>();
  // 16.6 + 0.7 = 17.3, so the strip is 6.7 deep with its centre at z 20.65. Deriving it from the
  // band keeps the two edge to edge if the band moves.
  float stripNear = kBandAt.z + kBandSize.z / 2;
  kit::shape(w, "battle strip")
      .at({0, 0.005f, (stripNear + kFarZ) / 2})
      .size({2 * kHalfWidth, 0.01f, kFarZ - stripNear})
      .material(p.strip);
  // Moves the wall's centre out by half its thickness, to 6.3, so its inner face lies exactly on
  // the field's edge at 6.
  float outerX = kHalfWidth + kWallThickness / 2;
  // The side walls are 1.2 longer than the field and cover the corners; the end walls fit between
  // them, so no corner is left open and none overlaps.
  const struct {
    vec3 at;
    vec3 size;
  } walls[] = {
      {{-outerX, kWallHeight / 2, midZ}, {kWallThickness, kWallHeight, length + 2 * kWallThickness}},
      {{outerX, kWallHeight / 2, midZ}, {kWallThickness, kWallHeight, length + 2 * kWallThickness}},
      {{0, kWallHeight / 2, kNearZ - kWallThickness / 2}, {2 * kHalfWidth, kWallHeight, kWallThickness}},
      {{0, kWallHeight / 2, kFarZ + kWallThickness / 2}, {2 * kHalfWidth, kWallHeight, kWallThickness}},
  };
  for (const auto& wall : walls) kit::box(w, "wall").at(wall.at).size(wall.size).material(p.wall);

  for (const Block& b : l.obstacles) {
    vec3 size{b.size.x, kObstacleHeight, b.size.y};
    GameObject& block = w.create("obstacle").at({b.x, 0, b.z}).setTag("obstacle");
    block.add<BoxCollider>(size, vec3(0, size.y / 2, 0));
    // The solid box stops a body at its face, where a trigger of the same size might see no
    // overlap. This one reaches 0.1 further on each side and rises to y 2.6: a block 0.9 wide gets
    // a trigger 1.1 wide.
    vec3 reach = size + vec3(2 * kObstacleMargin, kTriggerHeight, 2 * kObstacleMargin);
    block.add<BoxCollider>(reach, vec3(0, reach.y / 2, 0)).isTrigger = true;
    kit::shape(block, "block").at({0, size.y / 2, 0}).size(size).material(p.obstacle);
    kit::shape(block, "top")
        .at({0, size.y + 0.05f, 0})
        .size({size.x * 0.8f, 0.1f, size.z * 0.8f})
        .material(p.obstacleTop);
  }
}

struct Zones {
  GameObject* enemyZone;
};

Zones buildZones(World& w, const Palette& p) {
  auto zone = [&](const char* name, const char* tag, vec3 at, vec3 size, const MaterialRef& m) -> GameObject& {
    GameObject& o = kit::zone(w, name).tag(tag).at(at).size(size).centre({0, size.y / 2, 0});
    kit::shape(o, "pad").at({0, 0.015f, 0}).size({size.x, 0.03f, size.z}).material(m);
    return o;
  };
  zone("ourZonePoint", "ourZonePoint", kOurZoneAt, kDropZoneSize, p.ourPad);
  kit::billboard(w, "our drop sign").sprite("egg").at(kOurZoneAt + vec3(0, 0.8f, 0)).size(1);
  GameObject& enemy = zone("enemyZone", "enemyZone", kEnemyZoneAt, kDropZoneSize, p.enemyPad);
  zone("no entry", "zone", kMiddleZoneAt, kMiddleZoneSize, p.noEntry);
  zone("no entry band", "zone", kBandAt, kBandSize, p.noEntry);
  kit::billboard(w, "no entry sign").sprite("cross").at(kBandAt + vec3(0, 0.7f, 0)).size(0.9f);
  return {&enemy};
}

// A base: a tower in its side's colour, tagged with its side's unit tag so the other side's
// units walk to it; its trigger reaches past the tower for the punching units.
minionAncient& buildBase(World& w, const char* name, const char* tag, float x, const MaterialRef& colour,
                         const Palette& p) {
  GameObject& root = w.create(name).at({x, 0, kStripZ}).setTag(tag);
  root.add<BoxCollider>(kBaseReach, vec3(0, kBaseReach.y / 2, 0)).isTrigger = true;
  kit::shape(root, "foot").mesh(Mesh::cylinder).at({0, 0.3f, 0}).size({1.5f, 0.3f, 1.5f}).material(p.stone);
  kit::shape(root, "tower").mesh(Mesh::cylinder).at({0, 1.3f, 0}).size({1, 1, 1}).material(colour);
  kit::shape(root, "roof").mesh(Mesh::sphere).at({0, 2.4f, 0}).size({1.2f, 0.7f, 1.2f}).material(p.stone);
  auto& base = root.add<minionAncient>();
  // The bar's colour runs from green through yellow and orange to red, and grey at 0.
  const char* sprites[] = {"red", "red", "orange", "orange", "yellow", "yellow", "yellow", "green", "green", "green"};
  // Field pointers let one loop pair names and bands by index: hp1 and hp2 get red, hp3 and hp4
  // orange, hp5 to hp7 yellow, hp8 to hp10 green. Both arrays must keep ten entries.
  std::string* bands[] = {&base.hp1, &base.hp2, &base.hp3, &base.hp4, &base.hp5,
                          &base.hp6, &base.hp7, &base.hp8, &base.hp9, &base.hp10};
  for (int i = 0; i < 10; ++i) *bands[i] = sprites[i];
  base.hpEmpty = "black";
  return base;
}

// Places a side's spawner on the strip's centre line. The gate is 3.6 long, z 19.2 to 22.8, and so
// covers the whole stretch in which units are released.
minionEnemySpawner& buildSideSpawner(World& w, const char* name, float x, const Template& unit,
                                     const MaterialRef& pad) {
  GameObject& root = w.create(name).at({x, 0, kStripZ});
  kit::shape(root, "gate").mesh(Mesh::cylinder).at({0, 0.02f, 0}).size({1.2f, 0.02f, 3.6f}).material(pad);
  auto& spawner = root.add<minionEnemySpawner>();
  // Despite its name the component serves both sides; the template decides whose units come out.
  spawner.minion = unit;
  return spawner;
}

// --- the interface ---

void buildBars(GameObject& canvas, minionAncient& ours, minionAncient& theirs) {
  // The base is held by reference, so the loop can set hpBar on the real component although the
  // entries themselves are const.
  const struct {
    minionAncient& base;
    float x;
    Colour colour;
    const char* label;
  } bars[] = {{ours, -kBarSpacing, kit::colours::blue, "Our base"}, {theirs, kBarSpacing, kit::colours::bad, "Enemy"}};
  for (const auto& b : bars) {
    GameObject& panel = kit::panel(canvas, "base bar").at({b.x, kBarsAt.y}).size(kBarSize).colour(b.colour);
    // The text is 280 wide and centred at -50, so it ends at 90; the icon is centred at 145 and
    // starts at 95. The two don't overlap.
    kit::text(panel, "base name")
        .at({-kBarIcon / 2, 0})
        .size({kBarSize.x - kBarIcon - 40, kBarSize.y - 30})
        .value(b.label);
    // Starts with the full-health sprite, which buildBase has stored in hp10; the bases must
    // therefore be built before the bars.
    b.base.hpBar = kit::icon(panel, "hpBar")
                       .sprite(b.base.hp10)
                       .at({kBarSize.x / 2 - kBarIcon / 2 - 15, 0})
                       .size(vec2(kBarIcon))
                       .get<Image>();
  }
}

void buildInterface(World& w, playerMinion& player, minionAncient& ours, minionAncient& theirs) {
  GameObject& canvas = kit::canvas(w);
  player.joystick = &kit::joystick(canvas);
  player.levelText = kit::text(canvas, "levelText").at(kLevelTextAt).size(kLevelTextSize).fontSize(90).get<Text>();
  buildBars(canvas, ours, theirs);
  player.beginButton = kit::button(canvas, "beginButton")
                           .at(kBeginAt)
                           .size(kBeginSize)
                           .label("Start")
                           .onClick(player, &playerMinion::begin);
  player.winButton =
      kit::dialog(canvas, "winButton").title("You win!").button("Next").onClick(player, &playerMinion::next);
  player.loseButton = kit::dialog(canvas, "loseButton")
                          .title("You lose")
                          .button("Restart", kit::colours::buttonRed)
                          .onClick(player, &playerMinion::restart);
}

// The order follows the references: the bases exist before the interface that gives them bars, and
// the zones and side spawners before the collectors that are pointed at them.
void buildScene(World& w, const Layout& l) {
  Palette p;
  kit::sun(w);
  buildField(w, l, p);
  Zones zones = buildZones(w, p);
  buildEggSpawners(w, l, p);

  minionAncient& ours = buildBase(w, "ourAncient", "ourMinion", -kBaseX, p.ours, p);
  minionAncient& theirs = buildBase(w, "enemyAncient", "enemyMinion", kBaseX, p.enemy, p);
  auto& ourSide = buildSideSpawner(w, "our spawner", kOurSpawnerX, crowd::ourMinionTemplate(), p.ourPad);
  auto& enemySide = buildSideSpawner(w, "enemy spawner", kEnemySpawnerX, crowd::enemyMinionTemplate(), p.enemyPad);

  playerMinion& player = buildPlayer(w, p);
  player.spawner = &ourSide.gameObject();
  player.ourAncient = &ours.gameObject();
  player.enemyAncient = &theirs.gameObject();
  player.winPar = kit::winConfetti(w, "winPar").at(kConfettiAt);
  buildInterface(w, player, ours, theirs);

  minionOpponent& rival = buildRival(w, p);
  rival.area = zones.enemyZone;
  rival.spawner = &enemySide.gameObject();

  GameObject& camera = kit::camera(w).at(kPlayerStart + kCameraFromPlayer).lookAt(kPlayerStart + kCameraLooksAhead);
  auto& follow = camera.add<minionCamera>();
  follow.target = &player.gameObject();
}

// The string is the name a scene is loaded by. The lambdas capture nothing and refer to the
// layouts at namespace scope, so each build reads the same unchanged table.
SceneRegistration minion{"minion", [](World& w) { buildScene(w, kMinion); }};
SceneRegistration minion2{"minion2", [](World& w) { buildScene(w, kMinion2); }};
SceneRegistration minion3{"minion3", [](World& w) { buildScene(w, kMinion3); }};

}  // namespace
