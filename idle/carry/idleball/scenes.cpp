// The ball cannon: on a yard inside four fences and walls, the ball machine with its glass and
// its two pads on the right; on the left the cannon, firing up the yard through the multiplier
// gate at a glass case that the wall of cubes fills from one spawn point at its top.
#include <cmath>
#include <string>

#include "common/scene_kit.h"
#include "idle/carry/idleball/idleball.h"
#include "idle/common/fence.h"
#include "idle/common/walker_scene.h"
#include "platform/physics/physics.h"

using namespace engine;

namespace {

// The yard: x within kHalfWidth and z within kHalfLength of kYardCentre.
constexpr vec3 kYardCentre{-4.25f, 0, 0.5f};
constexpr float kHalfWidth = 7.25f;
constexpr float kHalfLength = 6;
constexpr float kZoneHeight = 3;

constexpr vec3 kWorkerStart{-3, 0, -2.5f};
constexpr vec3 kWorkerCollider{0.8f, 1.8f, 0.8f};
constexpr vec3 kStackPoint{0, 0.75f, 0.55f};  // before the worker's chest
// The camera stands still over the whole yard: the machine, the cannon and the wall at once.
constexpr vec3 kCameraAt{-4.25f, 18.5f, -13.5f};
constexpr vec3 kCameraLooksAt{-4.25f, 0, 0.8f};
constexpr vec3 kCameraOffset = kCameraAt - kCameraLooksAt;

constexpr float kBall = 0.3f;  // diameter of every ball
constexpr float kCube = 0.4f;

// The machine stands behind its zone, between its two pads (the pads lie where their purchase
// effects play).
constexpr vec3 kMachineAt{0, 0, 2.4f};
constexpr vec3 kMachineBody{1.8f, 1.2f, 1.6f};
constexpr vec3 kMachineZoneCentre{0, kZoneHeight / 2, -1.6f};  // from the machine
constexpr vec3 kMachineZone{1.4f, kZoneHeight, 1.4f};
constexpr float kGlassInner = 1.2f;
constexpr float kGlassHeight = 1.6f;
constexpr vec3 kSpeedPadAt{1.547f, 0, 0.239f};
constexpr vec3 kCapacityPadAt{-1.538f, 0, 0.239f};
constexpr vec3 kPadZone{1.4f, kZoneHeight, 1.4f};

// The line of fire runs up the yard along x = kFireX: cannon, gate, then the case of cubes.
constexpr float kFireX = -8;
constexpr vec3 kCannonAt{kFireX, 0, -2};
constexpr vec3 kCannonZoneCentre{1.7f, kZoneHeight / 2, 0};  // beside the cannon, from it
constexpr vec3 kCannonZone{1.4f, kZoneHeight, 1.6f};
constexpr vec3 kThrowPoint{kFireX, 1, -0.8f};
constexpr vec3 kPuppetPoint{kFireX, 1.25f, -2.75f};  // the hopper behind the barrel

constexpr vec3 kGateAt{kFireX, 0.8f, 0.3f};
constexpr vec3 kGateZone{2, 1.3f, 0.3f};
constexpr vec3 kGatePadAt{-9.62f, 0, 1.53f};

constexpr float kCaseFront = 2.6f;
constexpr vec3 kCaseInner{3.2f, 6, 2};
constexpr float kCaseWall = 0.8f;
constexpr float kGlassWall = 0.1f;
constexpr float kFloorSlope = 35;           // degrees, steep enough for a cube to slide
constexpr float kFloorBelowGround = -0.1f;  // where the two halves of the floor meet
constexpr vec3 kCubeSpawn{kFireX, 4.5f, kCaseFront + kCaseInner.z / 2};

struct Palette {
  MaterialRef ground = kit::material("yard", {0.55f, 0.7f, 0.5f, 1});
  MaterialRef wall = kit::material("wall", {0.6f, 0.5f, 0.42f, 1});
  MaterialRef glass = kit::material("glass", {0.75f, 0.9f, 1, 0.22f});
  MaterialRef frame = kit::material("frame", {0.3f, 0.32f, 0.38f, 1});
  MaterialRef machine = kit::material("machine", {0.95f, 0.75f, 0.2f, 1});
  MaterialRef steel = kit::material("steel", {0.45f, 0.47f, 0.52f, 1});
  MaterialRef barrel = kit::material("barrel", {0.2f, 0.22f, 0.26f, 1});
  MaterialRef pad = kit::material("pad", kit::colours::orange);
  MaterialRef board = kit::material("board", kit::colours::panel);
  MaterialRef gate = kit::material("gate", {0.55f, 0.3f, 0.9f, 1});
  MaterialRef membrane = kit::material("membrane", {0.7f, 0.5f, 1, 0.3f});
  MaterialRef ball = kit::material("ball", kit::colours::blue);
  MaterialRef orange = kit::material("orange cube", kit::colours::orange);
  MaterialRef green = kit::material("green cube", kit::colours::good);
  MaterialRef pink = kit::material("pink cube", {1, 0.45f, 0.7f, 1});
  MaterialRef overalls = kit::material("overalls", {0.2f, 0.4f, 0.8f, 1});
  MaterialRef skin = kit::material("skin", {0.96f, 0.8f, 0.65f, 1});
  MaterialRef helmet = kit::material("helmet", {1, 0.85f, 0.1f, 1});
};

// Layers: fired balls pass one another, the worker and the case's front and lid, which hold the
// cubes in.
struct BallLayers {
  int ball = engine::Layers::index("ball");
  int glass = engine::Layers::index("glass");
  int worker = engine::Layers::index("worker");
  BallLayers() {
    for (int other : {ball, glass, worker}) Physics::ignoreLayerCollision(ball, other);
  }
};

TextMesh& worldText(GameObject& parent, std::string name, vec3 localPosition, float size) {
  return idle::facingText(parent, std::move(name), localPosition, size, kCameraOffset);
}
GameObject& padAt(World& w, std::string name, std::string tag, vec3 at, const Palette& p) {
  return idle::padZone(w, std::move(name), std::move(tag), at, kPadZone, p.pad);
}
GameObject& board(GameObject& parent, const Palette& p, vec3 localPosition, vec2 size) {
  return idle::signBoard(parent, localPosition, size, p.board, kCameraOffset);
}

Template burstOf(std::string name, Colour colour, int count) {
  return Template{std::move(name), [colour, count](GameObject& root) { kit::burst(root, colour, count); }};
}

// --- templates ---

// A ball only to look at: carried, or waiting in the cannon.
Template shownBall(const Palette& p) {
  return Template{"ball", [m = p.ball](GameObject& root) {
                    kit::shape(root, "sphere").mesh(Mesh::sphere).size(kBall).material(m);
                  }};
}

// A ball in the machine's glass: it drops in and lies on the others.
Template glassBall(const Palette& p) {
  return Template{"glass ball", [m = p.ball](GameObject& root) {
                    root.scaled(vec3(kBall));
                    root.add<MeshRenderer>(Mesh::sphere, m);
                    root.add<SphereCollider>(0.5f);
                    root.add<Rigidbody>().mass = 0.2f;
                  }};
}

// A fired ball, or a copy of one.
Template firedBall(const Palette& p, int layer) {
  return Template{"fired ball", [m = p.ball, layer](GameObject& root) {
                    root.setTag("ball").setLayer(layer);
                    root.scaled(vec3(kBall));
                    root.add<MeshRenderer>(Mesh::sphere, m);
                    root.add<SphereCollider>(0.5f);
                    root.add<Rigidbody>().mass = 0.5f;
                    root.add<idleballBall>();
                  }};
}

Template cubeTemplate(const Palette& p) {
  return Template{"cube", [p](GameObject& root) {
                    root.scaled(vec3(kCube));
                    root.add<MeshRenderer>(Mesh::cube, p.orange);
                    root.add<BoxCollider>();
                    root.add<Rigidbody>().mass = 1;
                    auto& cube = root.add<idleballCube>();
                    cube.orange = p.orange;
                    cube.green = p.green;
                    cube.pink = p.pink;
                    cube.orangePar = burstOf("orange burst", p.orange->colour, 12);
                    cube.greenPar = burstOf("green burst", p.green->colour, 12);
                    cube.pinkPar = burstOf("pink burst", p.pink->colour, 12);
                  }};
}

// --- the worker ---

idleballPlayer& buildWorker(World& w, const Palette& p, const BallLayers& layers) {
  idle::WalkerBody body = idle::walkerBody(w, "worker", kWorkerStart, kWorkerCollider);
  body.root.setLayer(layers.worker);
  GameObject& m = body.model;
  kit::shape(m, "body").mesh(Mesh::capsule).at({0, 0.6f, 0}).size({0.62f, 0.55f, 0.5f}).material(p.overalls);
  kit::shape(m, "head").mesh(Mesh::sphere).at({0, 1.4f, 0}).size(0.46f).material(p.skin);
  kit::shape(m, "helmet").mesh(Mesh::sphere).at({0, 1.55f, 0}).size({0.52f, 0.3f, 0.52f}).material(p.helmet);
  for (float x : {-0.24f, 0.24f})
    kit::shape(m, "arm")
        .mesh(Mesh::capsule)
        .at({x, 0.75f, 0.3f})
        .size({0.14f, 0.25f, 0.14f})
        .rotated({80, 0, 0})
        .material(p.skin);
  auto& worker = body.root.add<idleballPlayer>();
  worker.spawnPoint = &w.create("stack point", &body.root).atLocal(kStackPoint);
  worker.ballPrefab = shownBall(p);
  worker.animWalk = makeController("walk", Motion::walk);
  worker.animIdle = makeController("idle", Motion::idle);
  worker.winPar = kit::confetti(body.root, "win particles")
                      .at({0, 1, 0})
                      .look({.lifetime = 1.5f, .size = 0.25f, .coneAngle = 25, .gravity = 0.6f, .unscaledTime = false});
  return worker;
}

// --- the ball machine ---

void buildGlass(GameObject& machine, const Palette& p) {
  float half = kGlassInner / 2 + kGlassWall / 2;
  float y = kMachineBody.y + kGlassHeight / 2;
  struct Pane {
    vec3 at;
    vec3 size;
  };
  const Pane panes[] = {{{-half, y, 0}, {kGlassWall, kGlassHeight, kGlassInner}},
                        {{half, y, 0}, {kGlassWall, kGlassHeight, kGlassInner}},
                        {{0, y, -half}, {kGlassInner + 2 * kGlassWall, kGlassHeight, kGlassWall}},
                        {{0, y, half}, {kGlassInner + 2 * kGlassWall, kGlassHeight, kGlassWall}}};
  for (const Pane& pane : panes) kit::box(machine, "glass").at(pane.at).size(pane.size).material(p.glass);
}

void buildMachine(World& w, idleballPlayer& worker, const Palette& p) {
  GameObject& root =
      kit::zone(w, "ball machine").tag("machine").at(kMachineAt).size(kMachineZone).centre(kMachineZoneCentre);
  kit::box(root, "body").at({0, kMachineBody.y / 2, 0}).size(kMachineBody).material(p.machine);
  kit::shape(root, "chute").at({0, 0.5f, -kMachineBody.z / 2 - 0.1f}).size({0.6f, 0.5f, 0.2f}).material(p.steel);
  buildGlass(root, p);

  auto& m = root.add<idleballMachine>();
  m.ballPrefab = glassBall(p);
  m.player = &worker.gameObject();
  m.upgradePar = burstOf("upgrade effect", kit::colours::coin, 30);
  m.glassParent = &w.create("glass top", &root).atLocal({0, kMachineBody.y + kGlassHeight, 0});
  m.text = &worldText(root, "ball count", {0, kMachineBody.y + kGlassHeight + 0.6f, 0}, 0.6f);
  m.text->icon = "ball";

  struct Row {
    const char* name;
    const char* tag;
    vec3 at;
    int type;
    const char* icon;
    Ref<TextMesh>* levelText;
    Ref<TextMesh>* costText;
  };
  const Row rows[] = {
      {"speed pad", "speed upgrade", kSpeedPadAt, 0, "time", &m.speedLevelText, &m.speedCostText},
      {"capacity pad", "capacity upgrade", kCapacityPadAt, 1, "ball", &m.capacityLevelText, &m.capacityCostText}};
  for (const Row& r : rows) {
    GameObject& pad = padAt(w, r.name, r.tag, r.at, p);
    auto& u = pad.add<idleballUpgrade>();
    u.type = r.type;
    u.machine = &root;
    GameObject& b = board(pad, p, {0, 1.4f, 0}, {1.7f, 1.2f});
    TextMesh& level = worldText(b, "level text", {0, 0.26f, 0}, 0.5f);
    level.icon = r.icon;
    *r.levelText = &level;
    *r.costText = &worldText(b, "cost text", {0, -0.28f, 0}, 0.5f);
  }
}

// --- the cannon, the gate and the wall ---

void buildCannon(World& w, idleballPlayer& worker, const Palette& p, const BallLayers& layers) {
  GameObject& root = kit::zone(w, "cannon").tag("cannon").at(kCannonAt).size(kCannonZone).centre(kCannonZoneCentre);
  kit::box(root, "base").at({0, 0.3f, 0}).size({1.2f, 0.6f, 1.4f}).material(p.steel);
  kit::shape(root, "barrel")
      .mesh(Mesh::cylinder)
      .at({0, 1, 0.35f})
      .size({0.55f, 0.75f, 0.55f})
      .rotated({90, 0, 0})
      .material(p.barrel);
  kit::shape(root, "muzzle")
      .mesh(Mesh::cylinder)
      .at({0, 1, 1.1f})
      .size({0.65f, 0.06f, 0.65f})
      .rotated({90, 0, 0})
      .material(p.steel);
  kit::shape(root, "hopper").at({0, 0.9f, -0.75f}).size({0.8f, 0.5f, 0.7f}).material(p.steel);
  kit::billboard(root, "cannon sign").sprite("ball").at(kCannonZoneCentre + vec3(0, 0.6f, 0.6f)).size(0.8f);
  kit::shape(root, "drop plate")
      .at({kCannonZoneCentre.x, 0.03f, kCannonZoneCentre.z})
      .size({kCannonZone.x, 0.05f, kCannonZone.z})
      .material(p.pad)
      .decalLayer(1);

  auto& c = root.add<idleballCannon>();
  c.cubePrefab = cubeTemplate(p);
  c.ballPrefab = firedBall(p, layers.ball);
  c.puppetBall = shownBall(p);
  c.player = &worker.gameObject();
  c.spawnPoint = &w.create("cube spawn").at(kCubeSpawn);
  c.throwPoint = &w.create("throw point").at(kThrowPoint);
  c.puppetSpawnPoint = &w.create("hopper point").at(kPuppetPoint);
  worker.cannon = &root;
}

void buildGate(World& w, idleballPlayer& worker, const Palette& p, const BallLayers& layers) {
  GameObject& gate = kit::zone(w, "multiplier gate").at(kGateAt).size(kGateZone);
  float half = kGateZone.x / 2 + 0.12f;
  for (float x : {-half, half})
    kit::shape(gate, "post").at({x, 0.1f, 0}).size({0.2f, kGateZone.y + 0.6f, 0.25f}).material(p.gate);
  kit::shape(gate, "top").at({0, kGateZone.y / 2 + 0.4f, 0}).size({2 * half + 0.2f, 0.25f, 0.25f}).material(p.gate);
  kit::shape(gate, "membrane").size({kGateZone.x, kGateZone.y, 0.04f}).material(p.membrane);

  auto& g = gate.add<idleballMultiplier>();
  g.player = &worker.gameObject();
  g.ballPrefab = firedBall(p, layers.ball);
  g.upgradePar = burstOf("gate effect", kit::colours::coin, 30);
  GameObject& sign = board(gate, p, {0, kGateZone.y / 2 + 0.95f, -0.2f}, {1.2f, 0.75f});
  g.multiplierText = &worldText(sign, "multiplier text", {0, 0, 0}, 0.6f);
  g.multiplierText->colour = kit::colours::coin;

  GameObject& pad = padAt(w, "gate pad", "good", kGatePadAt, p);
  pad.setParent(&gate);
  GameObject& b = board(pad, p, {-0.85f, 0.6f, -0.3f}, {1.4f, 0.7f});
  TextMesh& cost = worldText(b, "cost text", {0, 0, 0}, 0.5f);
  cost.icon = "star";
  g.costText = &cost;
  g.upgradeParent = &pad;
}

// The case the wall piles up in: solid sides and back, and a front and lid that hold the cubes
// but let fired balls through.
void buildCase(World& w, const Palette& p, const BallLayers& layers) {
  vec3 c{kFireX, kCaseInner.y / 2, kCaseFront + kCaseInner.z / 2};
  vec3 in = kCaseInner;
  float t = kCaseWall;
  struct Pane {
    const char* name;
    vec3 outward;
    bool passBalls;
  };
  const Pane panes[] = {{"case left", {-1, 0, 0}, false},
                        {"case right", {1, 0, 0}, false},
                        {"case back", {0, 0, 1}, false},
                        {"case front", {0, 0, -1}, true},
                        {"case lid", {0, 1, 0}, true}};
  for (const Pane& pane : panes) {
    vec3 normal = glm::abs(pane.outward);
    vec3 innerFace = c + pane.outward * glm::dot(in / 2.0f, normal);
    vec3 across = vec3(1) - normal;
    // Solid well beyond the glass one sees: a pile of many cubes presses hard on its walls.
    GameObject& wall = w.create(pane.name).at(innerFace + pane.outward * (t / 2));
    wall.add<BoxCollider>(normal * t + across * (in + vec3(2 * t)));
    if (pane.passBalls) wall.setLayer(layers.glass);
    kit::shape(wall, "glass")
        .at(-pane.outward * ((t - kGlassWall) / 2))
        .size(normal * kGlassWall + across * in)
        .material(p.glass);
  }
  // The floor falls from both sides to the line of fire, so every cube slides to where the
  // balls roll.
  float halfSpan = in.x / 2;
  float plank = halfSpan / std::cos(glm::radians(kFloorSlope));
  float rise = halfSpan * std::tan(glm::radians(kFloorSlope));
  for (float side : {-1.0f, 1.0f})
    kit::box(w, "case floor")
        .at({kFireX + side * halfSpan / 2, kFloorBelowGround + rise / 2 - kGlassWall / 2, c.z})
        .size({plank, kGlassWall, in.z})
        .rotated({0, 0, side * kFloorSlope})
        .material(p.steel);
  for (float x : {-(in.x / 2 + kGlassWall), in.x / 2 + kGlassWall})
    kit::shape(w, "case post").at({kFireX + x, in.y / 2, kCaseFront}).size({0.16f, in.y, 0.16f}).material(p.frame);
}

void buildIdleball(World& w) {
  Palette p;
  BallLayers layers;
  kit::sun(w);
  kit::ground(w, "yard").at(kYardCentre).size({2 * kHalfWidth + 4, 2 * kHalfLength + 4}).material(p.ground);
  idle::buildFences(
      w, {.halfWidth = kHalfWidth, .halfLength = kHalfLength, .fenceHeight = kZoneHeight, .centre = kYardCentre},
      p.wall);
  idleballPlayer& worker = buildWorker(w, p, layers);
  // The cubes look the cannon up by its tag, so it is the first object that bears it.
  buildCannon(w, worker, p, layers);
  buildMachine(w, worker, p);
  buildGate(w, worker, p, layers);
  buildCase(w, p, layers);
  kit::camera(w).at(kCameraAt).lookAt(kCameraLooksAt);

  GameObject& canvas = kit::canvas(w);
  worker.joystick = &kit::joystick(canvas);
  worker.moneyText = &idle::moneyCounter(canvas);
  worker.winButton =
      kit::dialog(canvas, "winButton").title("Level Complete!").button("Next").onClick(worker, &idleballPlayer::gonext);
}

SceneRegistration registration{"idleball", buildIdleball};

}  // namespace
