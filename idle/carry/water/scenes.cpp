// Water delivery: the well with its bottle table at the middle, the pickup truck parked beside
// it with its loading zone at the tailgate, and the olive grove in rows up the field. One camera
// follows the walker, the other the truck; the switch button sits at the bottom.
#include <string>
#include <vector>

#include "common/scene_kit.h"
#include "idle/carry/water/water.h"
#include "idle/common/walker_scene.h"

using namespace engine;

namespace {

constexpr vec3 kWellAt{0, 0, -1.5f};
constexpr vec3 kWalkerStart{0, 0, 1.5f};
constexpr vec3 kWalkerCollider{0.8f, 1.8f, 0.8f};
constexpr vec3 kTruckStart{4, 0, -1};
constexpr vec3 kTruckBody{1.8f, 1, 3.6f};
constexpr vec3 kLoadZone{2.4f, 3, 1.6f};
// Being 1.6 deep, the zone covers z from -3.4 to -1.8, right behind the bed, whose rear edge lies
// at -0.4 - 2.7 / 2 = -1.75.
constexpr vec3 kLoadZoneAt{0, 0, -2.6f};  // behind the tailgate, from the truck
constexpr vec3 kSpawnAt{-2, 0, 0};        // beside the driver's door, from the truck
// Both offsets lift the camera and set it back along z, so it looks up the field toward the grove;
// the truck's is higher and farther back.
constexpr vec3 kCameraOffset{0, 14, -10};
constexpr vec3 kTruckCameraOffset{0, 20, -14};

// Carried bottles: a column on the walker's back, a grid in the truck bed.
constexpr int kWalkerBottles = 13;
// Bottle i sits at height 0.5 + 0.2 i, so the thirteenth is at 2.9, above the walker's head.
constexpr float kWalkerBottleStep = 0.2f;
constexpr int kTruckBottles = 36;
// Rows times columns must equal kTruckBottles, or the grid is no longer centred on the bed.
constexpr int kBedRows = 6, kBedColumns = 6;
constexpr vec3 kBottle{0.18f, 0.16f, 0.18f};

// The grove: rows of olive trees up the field, away from the well.
constexpr int kTreeRows = 2, kTreeColumns = 4;
constexpr float kGroveZ = 14, kTreeGapX = 3.5f, kTreeGapZ = 4;
constexpr vec3 kTreeZone{1.6f, 3, 1.6f};

// Made once per build and passed by reference to the builders, so parts with the same look share
// one material.
struct Palette {
  MaterialRef grass = kit::material("grass", {0.55f, 0.72f, 0.35f, 1});
  MaterialRef stone = kit::material("stone", {0.6f, 0.6f, 0.62f, 1});
  MaterialRef table = kit::material("table", {0.55f, 0.38f, 0.22f, 1});
  MaterialRef water = kit::material("water", {0.3f, 0.6f, 0.95f, 1});
  MaterialRef truck = kit::material("truck", {0.85f, 0.25f, 0.2f, 1});
  MaterialRef glass = kit::material("glass", {0.55f, 0.8f, 0.95f, 1});
  MaterialRef tyre = kit::material("tyre", {0.12f, 0.12f, 0.12f, 1});
  MaterialRef trunk = kit::material("trunk", {0.45f, 0.3f, 0.18f, 1});
  MaterialRef olive = kit::material("olive", {0.42f, 0.52f, 0.28f, 1});
  MaterialRef shirt = kit::material("shirt", {0.25f, 0.45f, 0.8f, 1});
  MaterialRef skin = kit::material("skin", {0.96f, 0.8f, 0.65f, 1});
  MaterialRef milk = kit::material("milk", kit::colours::white);
  MaterialRef smoke = kit::material("smoke", {0.7f, 0.7f, 0.7f, 1});
};

// The material is captured by value because the template is kept by the well and used after the
// local palette is gone.
Template bottleTemplate(const Palette& p) {
  return Template{"bottle", [m = p.water](GameObject& root) {
                    root.setTag("bluff");
                    root.add<SphereCollider>(0.18f).isTrigger = true;
                    kit::shape(root, "jug").mesh(Mesh::cylinder).size({0.26f, 0.2f, 0.26f}).material(m);
                    root.add<waterWaterPrefab>();
                  }};
}

Template moneyTemplate() {
  return Template{"money", [](GameObject& root) {
                    // The trigger's radius is half the coin's 0.7 size, so the touch area matches
                    // what is seen.
                    root.add<SphereCollider>(0.35f).isTrigger = true;
                    kit::billboard(root, "coin").sprite("coin").size(0.7f);
                    root.add<waterMoney>();
                  }};
}

// Makes n hidden bottles named w, w2, w3 and so on, asking place for the position of each index.
// The row keeps index order, so for the walker it runs from the lowest bottle up.
std::vector<Ref<GameObject>> bottleRow(GameObject& parent, const Palette& p, int n, auto place) {
  std::vector<Ref<GameObject>> row;
  for (int i = 0; i < n; ++i)
    row.push_back(&kit::shape(parent, i == 0 ? std::string("w") : "w" + str(i + 1))
                       .mesh(Mesh::cylinder)
                       .at(place(i))
                       .size(kBottle)
                       .material(p.water)
                       .hidden()
                       .object());
  return row;
}

// Builds the walker with what belongs to its own body. Its joystick, well, vehicle, controller,
// sign and smoke are left for buildWater, since those objects do not exist yet.
waterPlayer& buildWalker(World& w, const Palette& p) {
  idle::WalkerBody body = idle::walkerBody(w, "walker", kWalkerStart, kWalkerCollider);
  GameObject& m = body.model;
  kit::shape(m, "body").mesh(Mesh::capsule).at({0, 0.6f, 0}).size({0.62f, 0.55f, 0.5f}).material(p.shirt);
  kit::shape(m, "head").mesh(Mesh::sphere).at({0, 1.4f, 0}).size(0.46f).material(p.skin);
  auto& walker = body.root.add<waterPlayer>();
  walker.w = kit::CountDisplay(bottleRow(body.root, p, kWalkerBottles, [](int i) {
    return vec3(0, 0.5f + kWalkerBottleStep * static_cast<float>(i), -0.45f);
  }));
  walker.m = &kit::shape(body.root, "m").at({0, 1, 0.45f}).size(0.3f).material(p.milk).hidden().object();
  // The two signs share one spot over the head and would overlap if both were shown.
  walker.waterPup =
      &kit::billboard(body.root, "water pup").sprite("water").at({0, 2.3f, 0}).size(0.6f).hidden().object();
  walker.milkPup = &kit::billboard(body.root, "milk pup").sprite("milk").at({0, 2.3f, 0}).size(0.6f).hidden().object();
  walker.animIdle = makeController("idle", Motion::idle);
  walker.animWalk = makeController("walk", Motion::walk);
  walker.moneyObj = moneyTemplate();
  return walker;
}

waterPickup& buildTruck(World& w, const Palette& p) {
  GameObject& truck = w.create("truck").at(kTruckStart);
  kit::shape(truck, "bed").at({0, 0.7f, -0.4f}).size(kTruckBody * vec3(1, 0.5f, 0.75f)).material(p.truck);
  kit::shape(truck, "cab").at({0, 1.1f, 1.3f}).size({1.8f, 1.3f, 1.1f}).material(p.truck);
  kit::shape(truck, "windscreen").at({0, 1.4f, 1.86f}).size({1.5f, 0.6f, 0.05f}).material(p.glass);
  // Four wheels, one at each pairing of side and end. A cylinder stands upright, so the quarter
  // turn about z lays its axle across the truck.
  for (float x : {-0.95f, 0.95f})
    for (float z : {-1.2f, 1.2f})
      kit::shape(truck, "wheel")
          .mesh(Mesh::cylinder)
          .at({x, 0.35f, z})
          .rotated({0, 0, 90})
          .size({0.7f, 0.15f, 0.7f})
          .material(p.tyre);
  auto& pickup = truck.add<waterPickup>();
  pickup.w = kit::CountDisplay(bottleRow(truck, p, kTruckBottles, [](int i) {
    // The column is the remainder and the row the whole quotient, both shifted to centre the grid.
    // Bottle 0 lies at x -0.65, z -1.4 and bottle 35 at x 0.65, z 0.6, inside the bed.
    float x = (static_cast<float>(i % kBedColumns) - (kBedColumns - 1) / 2.0f) * 0.26f;
    float z = -0.4f + (static_cast<float>(i / kBedColumns) - (kBedRows - 1) / 2.0f) * 0.4f;
    return vec3(x, 1.05f, z);
  }));
  // A child of the truck, so loading works wherever it is parked. The centre is raised by half the
  // height to stand the zone on the ground.
  kit::zone(truck, "load zone").tag("trigger").at(kLoadZoneAt).size(kLoadZone).centre({0, kLoadZone.y / 2, 0});
  return pickup;
}

waterWell& buildWell(World& w, const Palette& p) {
  GameObject& well = w.create("well").at(kWellAt);
  kit::shape(well, "wall").mesh(Mesh::cylinder).at({0, 0.4f, -1.5f}).size({1.6f, 0.4f, 1.6f}).material(p.stone);
  kit::shape(well, "water").mesh(Mesh::cylinder).at({0, 0.81f, -1.5f}).size({1.3f, 0.01f, 1.3f}).material(p.water);
  kit::shape(well, "table").at({0, 0.2f, 0.5f}).size({1.8f, 0.4f, 0.7f}).material(p.table);
  kit::billboard(well, "well sign").sprite("water").at({0, 2.4f, -1.5f}).size(1.1f);
  auto& source = well.add<waterWell>();
  // Without this template the well would have no bottle to make copies of.
  source.waterPrefab = bottleTemplate(p);
  return source;
}

void buildGrove(World& w, const Palette& p) {
  for (int r = 0; r < kTreeRows; ++r)
    for (int c = 0; c < kTreeColumns; ++c) {
      // Columns are centred on x = 0, giving -5.25, -1.75, 1.75 and 5.25. Names count from 1 row
      // by row: row 1, column 2 is olive 7, at x 1.75 and z 18.
      float x = (static_cast<float>(c) - (kTreeColumns - 1) / 2.0f) * kTreeGapX;
      GameObject& tree = kit::zone(w, "olive " + str(r * kTreeColumns + c + 1))
                             .tag("olive")
                             .at({x, 0, kGroveZ + static_cast<float>(r) * kTreeGapZ})
                             .size(kTreeZone)
                             .centre({0, kTreeZone.y / 2, 0});
      kit::shape(tree, "trunk").mesh(Mesh::cylinder).at({0, 0.6f, 0}).size({0.3f, 0.6f, 0.3f}).material(p.trunk);
      kit::shape(tree, "crown").mesh(Mesh::sphere).at({0, 1.7f, 0}).size(1.5f).material(p.olive);
    }
}

// Walker, truck and well are built first because the controller, cameras and signs below point at
// them; the links between them are filled in once they all exist.
void buildWater(World& w) {
  Palette p;
  kit::sun(w);
  kit::ground(w, "field").size({30, 50}).at({0, 0, 8}).material(p.grass);
  waterPlayer& walker = buildWalker(w, p);
  waterPickup& truck = buildTruck(w, p);
  waterWell& well = buildWell(w, p);
  buildGrove(w, p);

  GameObject& controlObject = w.create("controller");
  auto& controller = controlObject.add<waterController>();
  controller.player = &walker.gameObject();
  // Parented to the truck, so the point travels with it; at the start it lies at (2, 0, -1).
  controller.playerSpawnPos = &w.create("player spawn", &truck.gameObject()).atLocal(kSpawnAt);
  controller.camVehicle = &kit::camera(w)
                               .at(kTruckStart + kTruckCameraOffset)
                               .lookAt(kTruckStart + vec3(0, 0, 2))
                               .follow(truck.gameObject())
                               .object();
  // The game opens on foot, so the truck's camera begins switched off and the walker's stays on.
  controller.camVehicle->setActive(false);
  controller.camPlayer = &kit::camera(w)
                              .at(kWalkerStart + kCameraOffset)
                              .lookAt(kWalkerStart + vec3(0, 0, 1.5f))
                              .follow(walker.gameObject())
                              .object();

  // Placed in the world above the truck's starting place, not on the truck, so driving off does
  // not carry it along.
  walker.pickup =
      &kit::billboard(w, "pickup sign").sprite("water").at(kTruckStart + vec3(0, 3, 0)).size(1).hidden().object();
  walker.smokePar = &kit::shape(truck.gameObject(), "smoke")
                         .mesh(Mesh::sphere)
                         .at({0, 0.5f, -2})
                         .size(0.4f)
                         .material(p.smoke)
                         .hidden()
                         .object();
  walker.controller = truck.controller = &controlObject;
  walker.vehicle = &truck.gameObject();
  walker.well = truck.well = &well.gameObject();

  GameObject& canvas = kit::canvas(w);
  // Walker and truck read the same stick, so which of them should answer it has to be settled
  // elsewhere than in the input.
  walker.joystick = truck.joystick = &kit::joystick(canvas);
  kit::button(canvas, "switch")
      .at({0, -820})
      .size({420, 150})
      .label("SWITCH")
      .onClick(controller, &waterController::switch_);
}

// Constructed during static initialisation, which registers the builder under the name "water"
// before a scene is asked for.
SceneRegistration registration{"water", buildWater};

}  // namespace
