// The gas station: three lanes cross the station from the right, each with a pump where the
// vehicles stop (the first pump stands from the start, the other two are bought at pump pads);
// below the lanes the yard with the production tank and its three can chutes, the tank's
// upgrade pad, the two pump pads and the trash bin, all inside fences and walls that leave the
// lanes their way through.
#include <string>

#include "common/scene_kit.h"
#include "idle/carry/gas/gas.h"
#include "idle/common/fence.h"
#include "idle/common/walker_scene.h"

using namespace engine;

namespace {

// The station: x within kHalfWidth and z within kHalfLength of kCentre.
constexpr vec3 kCentre{1.5f, 0, 0.25f};
constexpr float kHalfWidth = 10.5f;
constexpr float kHalfLength = 9.75f;
constexpr float kZoneHeight = 3;

constexpr vec3 kWalkerStart{2, 0, -3};
constexpr vec3 kWalkerCollider{0.8f, 1.8f, 0.8f};
constexpr vec3 kCameraOffset{0, 15, -10.5f};

// Carried cans stack before the walker's chest, one slot above the other.
constexpr vec3 kFirstSlot{0, 0.55f, 0.55f};
constexpr float kSlotStep = 0.52f;
constexpr vec3 kCan{0.42f, 0.5f, 0.28f};

// The lanes (their z is where the spawners send vehicles) and what stands on them.
constexpr float kLaneZ[] = {0, 4, 8};
constexpr float kRoadWidth = 3;
constexpr float kRoadFromX = -16, kRoadToX = 22;
constexpr float kPumpX = 3;
constexpr vec3 kPumpZone{0.6f, kZoneHeight, kRoadWidth};
constexpr float kExitX = -13;
constexpr float kSpawnerX = 18;

// The yard below the lanes; the cans drop at x -1 and z -4.5, -6 and -7.5.
constexpr vec3 kTankAt{-3.6f, 0, -6};
constexpr vec3 kUpgradePadAt{-6, 0, -2};
constexpr vec3 kPumpPadAt[] = {{7, 0, -3.5f}, {10, 0, -3.5f}};
constexpr vec3 kTrashAt{4.5f, 0, -8};
constexpr vec3 kPadZone{1.8f, kZoneHeight, 1.8f};

// Every vehicle model lies along world x with its bonnet toward -x, where it drives.
const quat kModelRotation = euler(0, 90, 0);

struct Palette {
  MaterialRef ground = kit::material("yard", {0.78f, 0.76f, 0.7f, 1});
  MaterialRef road = kit::material("road", {0.3f, 0.3f, 0.33f, 1});
  MaterialRef stripe = kit::material("stripe", kit::colours::white);
  MaterialRef wall = kit::material("wall", {0.55f, 0.62f, 0.7f, 1});
  MaterialRef pad = kit::material("pad", kit::colours::orange);
  MaterialRef board = kit::material("board", kit::colours::panel);
  MaterialRef steel = kit::material("steel", {0.7f, 0.72f, 0.75f, 1});
  MaterialRef tank = kit::material("tank", {0.92f, 0.92f, 0.95f, 1});
  MaterialRef pump = kit::material("pump", {0.85f, 0.15f, 0.15f, 1});
  MaterialRef glass = kit::material("window", {0.6f, 0.8f, 0.95f, 1});
  MaterialRef tyre = kit::material("tyre", {0.1f, 0.1f, 0.12f, 1});
  MaterialRef gas = kit::material("gas", {0.9f, 0.2f, 0.15f, 1});
  MaterialRef lpg = kit::material("lpg", {0.2f, 0.5f, 0.95f, 1});
  MaterialRef diesel = kit::material("diesel", {0.2f, 0.7f, 0.3f, 1});
  MaterialRef busPaint = kit::material("bus", {0.98f, 0.78f, 0.15f, 1});
  MaterialRef coin = kit::material("coin", kit::colours::coin);
  MaterialRef bin = kit::material("bin", {0.3f, 0.45f, 0.35f, 1});
  MaterialRef overalls = kit::material("overalls", {0.85f, 0.3f, 0.15f, 1});
  MaterialRef skin = kit::material("skin", {0.96f, 0.8f, 0.65f, 1});
  MaterialRef cap = kit::material("cap", {0.15f, 0.3f, 0.7f, 1});
};

// The kinds of fuel: tag, colour dot shown beside a need, and sign.
struct FuelLook {
  const char* tag;
  const char* dot;
  const char* name;
};
constexpr FuelLook kFuelLooks[] = {{"gas", "red", "GAS"}, {"lpg", "blue", "LPG"}, {"diesel", "green", "DIESEL"}};
const MaterialRef& fuelPaint(const Palette& p, int type) { return type == 0 ? p.gas : type == 1 ? p.lpg : p.diesel; }

TextMesh& worldText(GameObject& parent, std::string name, vec3 localPosition, float size) {
  return idle::facingText(parent, std::move(name), localPosition, size, kCameraOffset);
}
GameObject& padAt(World& w, std::string name, std::string tag, vec3 at, const Palette& p) {
  return idle::padZone(w, std::move(name), std::move(tag), at, kPadZone, p.pad);
}
GameObject& board(GameObject& parent, const Palette& p, vec3 localPosition, vec2 size) {
  return idle::signBoard(parent, localPosition, size, p.board, kCameraOffset);
}

// A can's looks, standing on its base: the coloured body, a cap and a handle.
void canModel(GameObject& parent, const MaterialRef& paint, const Palette& p) {
  kit::shape(parent, "body").at({0, kCan.y / 2, 0}).size(kCan).material(paint);
  kit::shape(parent, "cap")
      .mesh(Mesh::cylinder)
      .at({0.1f, kCan.y + 0.04f, 0})
      .size({0.1f, 0.04f, 0.1f})
      .material(p.steel);
  kit::shape(parent, "handle").at({-0.06f, kCan.y + 0.03f, 0}).size({0.18f, 0.06f, 0.06f}).material(p.steel);
}

// A can that drops from the tank and lies until the walker takes it.
Template canTemplate(const Palette& p, int type) {
  return Template{kFuelLooks[type].tag, [p, type](GameObject& root) {
                    root.setTag(kFuelLooks[type].tag);
                    root.add<BoxCollider>(kCan, vec3(0, kCan.y / 2, 0));
                    root.add<SphereCollider>(0.55f, vec3(0, kCan.y / 2, 0)).isTrigger = true;
                    root.add<Rigidbody>().mass = 1;
                    canModel(root, p.steel, p);
                    auto& can = root.add<gasObj>();
                    can.type = type;
                    can.gas = p.gas;
                    can.lpg = p.lpg;
                    can.diesel = p.diesel;
                  }};
}

Template coinTemplate(const Palette& p) {
  return Template{
      "coin", [m = p.coin](GameObject& root) {
        root.add<SphereCollider>(0.35f).isTrigger = true;
        // Laid flat once the coin is turned a quarter about x, as it is dropped.
        kit::shape(root, "disc").mesh(Mesh::cylinder).size({0.45f, 0.02f, 0.45f}).rotated({-90, 0, 0}).material(m);
        root.add<gasCoin>();
      }};
}

// --- vehicles ---

struct VehicleLook {
  const char* name;
  const char* tag;
  int fuel;
  float rootY;     // the height it is sent at
  vec3 spawnTurn;  // the turn it is sent with
  bool truck;
  float length, height, width;
  bool cabin;  // a car's cabin on top; the bus is one box, the truck a cab and a tank
};
const VehicleLook kVehicleLooks[] = {
    {"gas car", "gas car", 0, 1.13f, {0, 90, 0}, false, 3, 0.75f, 1.6f, true},
    {"lpg car", "lpg car", 1, 1.05f, {0, 90, 0}, false, 3, 0.75f, 1.6f, true},
    {"bus", "bus", 2, 1.5f, {0, 90, 0}, false, 5.2f, 2.2f, 1.9f, false},
    {"truck", "bus", 2, 0.7f, {90, 0, 0}, true, 5, 1.2f, 1.9f, false},
};

void wheels(GameObject& model, const VehicleLook& v, const Palette& p) {
  for (float z : {-v.length / 2 + 0.7f, v.length / 2 - 0.7f})
    for (float x : {-v.width / 2, v.width / 2})
      kit::shape(model, "wheel")
          .mesh(Mesh::cylinder)
          .at({x, 0.35f, z})
          .size({0.7f, 0.12f, 0.7f})
          .rotated({0, 0, 90})
          .material(p.tyre);
}

// The body, along local z with its bonnet at -z, standing on the ground at y 0.
void vehicleBody(GameObject& model, const VehicleLook& v, const Palette& p) {
  const MaterialRef& paint = v.fuel == 2 ? (v.truck ? p.diesel : p.busPaint) : fuelPaint(p, v.fuel);
  float floor = 0.35f;
  if (v.truck) {
    kit::shape(model, "cab").at({0, floor + 0.8f, -v.length / 2 + 0.7f}).size({v.width, 1.6f, 1.4f}).material(paint);
    kit::shape(model, "windscreen")
        .at({0, floor + 1.1f, -v.length / 2 - 0.01f})
        .size({v.width * 0.8f, 0.6f, 0.02f})
        .material(p.glass);
    kit::shape(model, "tank")
        .mesh(Mesh::capsule)
        .at({0, floor + 0.85f, 0.75f})
        .size({1.5f, 1.6f, 1.5f})
        .rotated({90, 0, 0})
        .material(p.steel);
  } else {
    kit::shape(model, "body").at({0, floor + v.height / 2, 0}).size({v.width, v.height, v.length}).material(paint);
    if (v.cabin) {
      kit::shape(model, "cabin")
          .at({0, floor + v.height + 0.3f, 0.2f})
          .size({v.width * 0.9f, 0.6f, 1.6f})
          .material(p.glass);
    } else {
      for (float z = -v.length / 2 + 0.8f; z < v.length / 2 - 0.4f; z += 1.1f)
        for (float x : {-v.width / 2 - 0.01f, v.width / 2 + 0.01f})
          kit::shape(model, "window").at({x, floor + v.height * 0.7f, z}).size({0.02f, 0.55f, 0.8f}).material(p.glass);
    }
  }
  wheels(model, v, p);
}

Template vehicleTemplate(const Palette& p, const VehicleLook& v) {
  return Template{
      v.name, [p, v](GameObject& root) {
        root.setTag(v.tag);
        // Built upright in the world once sent with its turn.
        quat sent = euler(v.spawnTurn);
        quat toModel = glm::inverse(sent) * kModelRotation;
        GameObject& model = root.world().create("model", &root);
        model.transform().setLocalRotation(toModel);
        model.transform().setLocalPosition(glm::inverse(sent) * vec3(0, -v.rootY, 0));
        vehicleBody(model, v, p);
        vec3 size{v.width, v.height + 1.2f, v.length};
        model.add<BoxCollider>(size, vec3(0, size.y / 2, 0));
        // The reach: the walker serves the vehicle from beside it.
        vec3 reach = glm::abs(toModel * (size + vec3(1.4f, 0, 0.2f)));
        vec3 centre = model.transform().localPosition() + toModel * vec3(0, size.y / 2, 0);
        root.add<BoxCollider>(reach, centre).isTrigger = true;

        auto& vehicle = root.add<gasVehicle>();
        vehicle.truck = v.truck;
        vehicle.coin = coinTemplate(p);
        GameObject& label = root.world().create("need", &model).atLocal({0, v.height + 1.9f, 0});
        label.transform().setLocalRotation(glm::inverse(kModelRotation) *
                                           lookRotation(-glm::normalize(kCameraOffset), kUp));
        auto& need = label.add<TextMesh>();
        need.size = 0.7f;
        need.icon = kFuelLooks[v.fuel].dot;
        vehicle.text = &need;
        vehicle.par = kit::confetti(model, "served")
                          .at({0, v.height + 0.6f, 0})
                          .colour(kit::colours::coin)
                          .look({.rate = 50, .lifetime = 1, .coneAngle = 30, .unscaledTime = false, .showerFor = 0.8f});
      }};
}

// --- the walker ---

playerGas& buildWalker(World& w, const Palette& p) {
  idle::WalkerBody body = idle::walkerBody(w, "walker", kWalkerStart, kWalkerCollider);
  GameObject& m = body.model;
  kit::shape(m, "body").mesh(Mesh::capsule).at({0, 0.6f, 0}).size({0.62f, 0.55f, 0.5f}).material(p.overalls);
  kit::shape(m, "head").mesh(Mesh::sphere).at({0, 1.4f, 0}).size(0.46f).material(p.skin);
  kit::shape(m, "cap").mesh(Mesh::sphere).at({0, 1.56f, 0}).size({0.5f, 0.25f, 0.5f}).material(p.cap);
  auto& walker = body.root.add<playerGas>();
  walker.animWalk = makeController("walk", Motion::walk);
  walker.animIdle = makeController("idle", Motion::idle);
  // Four slots, each holding one can of every kind, of which at most one shows.
  for (int slot = 1; slot <= 4; ++slot)
    for (int type = 0; type < 3; ++type) {
      std::string name = std::string(kFuelLooks[type].tag) + " slot " + str(slot);
      GameObject& can = w.create(name, &body.root).atLocal(kFirstSlot + vec3(0, kSlotStep * float(slot - 1), 0));
      canModel(can, fuelPaint(p, type), p);
      can.setActive(false);
      walker.slotOf(static_cast<Fuel>(type), slot) = &can;
    }
  return walker;
}

// --- the station ---

void buildLanes(World& w, playerGas& walker, const Palette& p) {
  for (int row = 0; row < 3; ++row) {
    float z = kLaneZ[row];
    std::string n = " " + str(row + 1);
    kit::shape(w, "road" + n)
        .at({(kRoadFromX + kRoadToX) / 2, 0.01f, z})
        .size({kRoadToX - kRoadFromX, 0.02f, kRoadWidth})
        .material(p.road)
        .decalLayer(1);
    for (float x = kRoadFromX + 1; x < kRoadToX; x += 3)
      kit::shape(w, "stripe")
          .at({x, 0.02f, z - kRoadWidth / 2 + 0.15f})
          .size({1.5f, 0.02f, 0.12f})
          .material(p.stripe)
          .decalLayer(2);

    // The pump: an island beside the lane and the trigger across it where vehicles stop.
    GameObject& pump = kit::zone(w, row == 0   ? "pump"
                                    : row == 1 ? "pump 2"
                                               : "pump 3")
                           .tag("pump")
                           .at({kPumpX, 0, z})
                           .size(kPumpZone)
                           .centre({0, kZoneHeight / 2, 0});
    GameObject& island = w.create("island", &pump).atLocal({-0.9f, 0, -kRoadWidth / 2 - 0.1f});
    kit::box(island, "kerb").at({0, 0.1f, 0}).size({2.2f, 0.2f, 0.6f}).material(p.steel);
    kit::shape(island, "dispenser").at({0, 0.9f, 0}).size({0.6f, 1.4f, 0.4f}).material(p.pump);
    kit::billboard(island, "pump sign").sprite("fuel").at({0, 2.1f, 0}).size(0.8f);
    if (row == 1) walker.pump = &pump;
    if (row == 2) walker.pump2 = &pump;
    if (row > 0) pump.setActive(false);

    GameObject& spawner = w.create("spawner" + n).at({kSpawnerX, 0, z});
    auto& s = spawner.add<gasSpawner>();
    s.row = row;
    Template* templates[] = {&s.carGas, &s.carLpg, &s.bus, &s.truck};
    for (int k = 0; k < 4; ++k) *templates[k] = vehicleTemplate(p, kVehicleLooks[k]);
  }
  kit::zone(w, "exit")
      .tag("destroyer")
      .at({kExitX, 0, kLaneZ[1]})
      .size({1, kZoneHeight, 12})
      .centre({0, kZoneHeight / 2, 0});
}

void buildPumpPads(World& w, playerGas& walker, const Palette& p) {
  Ref<GameObject>* pads[] = {&walker.pumpBuy, &walker.pumpBuy2};
  for (int row = 0; row < 2; ++row) {
    GameObject& pad = padAt(w, "pump pad " + str(row + 1), "buy pump", kPumpPadAt[row], p);
    kit::billboard(pad, "pump sign").sprite("fuel").at({0, 0.7f, 0}).size(0.8f);
    GameObject& b = board(pad, p, {0, 1.6f, 0}, {1.6f, 0.6f});
    auto& buy = pad.add<gasBuyPump>();
    buy.row = row;
    buy.player = &walker.gameObject();
    buy.text = &worldText(b, "price", {0, 0, 0}, 0.45f);
    *pads[row] = &pad;
  }
}

void buildTank(World& w, playerGas& walker, const Palette& p) {
  GameObject& tank = w.create("tank").at(kTankAt).setTag("tank");
  kit::box(tank, "vessel").mesh(Mesh::cylinder).at({0, 2, 0}).size({2.6f, 2, 2.6f}).material(p.tank);
  kit::shape(tank, "dome").mesh(Mesh::sphere).at({0, 4, 0}).size({2.6f, 0.9f, 2.6f}).material(p.tank);
  auto& production = tank.add<gasProduction>();
  production.gasToSpawn = canTemplate(p, 0);
  production.lpgToSpawn = canTemplate(p, 1);
  production.dieselToSpawn = canTemplate(p, 2);
  // A chute over each kind's drop point, with its sign.
  const float dropZ[] = {-4.5f, -6, -7.5f};
  for (int type = 0; type < 3; ++type) {
    vec3 at{-1, 4.35f, dropZ[type]};
    kit::shape(w, "chute").mesh(Mesh::cylinder).at(at).size({0.5f, 0.2f, 0.5f}).material(fuelPaint(p, type));
    kit::shape(w, "pipe").at({(at.x + kTankAt.x) / 2 + 0.6f, at.y, at.z}).size({1.5f, 0.2f, 0.2f}).material(p.steel);
    kit::shape(w, "spot")
        .at({-1, 0.02f, dropZ[type]})
        .size({1.2f, 0.02f, 1.2f})
        .material(fuelPaint(p, type))
        .decalLayer(1);
    GameObject& sign = w.create(std::string(kFuelLooks[type].tag) + " sign").at({0.3f, 0, dropZ[type]});
    TextMesh& label = worldText(sign, "label", {0, 0.3f, 0}, 0.35f);
    label.text = kFuelLooks[type].name;
    label.colour = fuelPaint(p, type)->colour;
  }

  GameObject& pad = padAt(w, "production pad", "upgrade", kUpgradePadAt, p);
  GameObject& b = board(pad, p, {0, 1.6f, 0}, {1.7f, 1});
  production.levelText = &worldText(b, "level", {0, 0.2f, 0}, 0.4f);
  production.levelText->icon = "fuel";
  production.priceText = &worldText(b, "price", {0, -0.22f, 0}, 0.4f);
  production.buyCircle = &pad;
  GameObject& hint = w.create("production hint").at(kUpgradePadAt);
  worldText(hint, "hint", {0, 2.6f, 0}, 0.35f).text = "PRODUCTION";
  production.infoTextObj = &hint;
  walker.gasTank = &tank;
}

void buildTrash(World& w, const Palette& p) {
  GameObject& bin = padAt(w, "trash", "trash", kTrashAt, p);
  kit::shape(bin, "can").mesh(Mesh::cylinder).at({0, 0.5f, 0.5f}).size({0.9f, 0.5f, 0.9f}).material(p.bin);
  kit::billboard(bin, "trash sign").sprite("trash").at({0, 1.6f, 0.5f}).size(0.9f);
}

// The side walls leave the lanes their way through: only the parts between the roads are drawn,
// and the walker still meets the whole wall.
void openSideWalls(World& w, const Palette& p) {
  for (const char* name : {"wall fenceLeft", "wall fenceRight"}) {
    GameObject* wall = w.find(name);
    if (!wall) continue;
    wall->get<MeshRenderer>()->setEnabled(false);
    vec3 at = wall->transform().position();
    vec3 size = wall->transform().localScale();
    float from = at.z - size.z / 2;
    float ends[] = {kLaneZ[0] - kRoadWidth / 2, kLaneZ[0] + kRoadWidth / 2, kLaneZ[1] - kRoadWidth / 2,
                    kLaneZ[1] + kRoadWidth / 2, kLaneZ[2] - kRoadWidth / 2, kLaneZ[2] + kRoadWidth / 2};
    float segments[][2] = {{from, ends[0]}, {ends[1], ends[2]}, {ends[3], ends[4]}, {ends[5], at.z + size.z / 2}};
    for (auto& s : segments)
      kit::shape(w, "wall part")
          .at({at.x, at.y, (s[0] + s[1]) / 2})
          .size({size.x, size.y, s[1] - s[0]})
          .material(p.wall);
  }
}

void buildGas(World& w) {
  Palette p;
  kit::sun(w);
  kit::ground(w, "yard").at(kCentre).size({2 * kHalfWidth + 30, 2 * kHalfLength + 6}).material(p.ground);
  idle::buildFences(
      w, {.halfWidth = kHalfWidth, .halfLength = kHalfLength, .fenceHeight = kZoneHeight, .centre = kCentre}, p.wall);
  openSideWalls(w, p);
  playerGas& walker = buildWalker(w, p);
  buildLanes(w, walker, p);
  buildPumpPads(w, walker, p);
  buildTank(w, walker, p);
  buildTrash(w, p);
  kit::camera(w).at(kWalkerStart + kCameraOffset).lookAt(kWalkerStart + vec3(0, 0, 1.5f)).follow(walker.gameObject());

  GameObject& canvas = kit::canvas(w);
  walker.joystick = &kit::joystick(canvas);
  walker.moneyText = &idle::moneyCounter(canvas);
}

SceneRegistration registration{"gas", buildGas};

}  // namespace
