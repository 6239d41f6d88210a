// The UFO scenes: a field of crop plants in patches of colour, with the sell pad and a pond at
// its near end, held in by undrawn walls; the UFO with its beam, its intake, its four hold
// looks and the point where hold items appear; the upgrade menu and start button before a
// level, the level, money, fuel gauge and full texts, and the out-of-fuel and win panels.
#include <optional>
#include <string>
#include <vector>

#include "common/scene_kit.h"
#include "idle/carry/ufo/ufo.h"
#include "idle/common/menu.h"
#include "idle/common/walker_scene.h"

using namespace engine;

namespace {

// The field: x from -kHalfWidth to kHalfWidth, z from -kHalfLength to kHalfLength.
constexpr float kHalfWidth = 7;
// The soil, meadow and walls are sized from the field's two half measures, but the patches, pad
// and pond are placed by hand, so a smaller field can leave them outside.
constexpr float kHalfLength = 10;
constexpr float kWallHeight = 8;

constexpr float kFlightHeight = 3;
constexpr vec3 kUfoStart{0, kFlightHeight, -7.5f};
constexpr vec3 kUfoCollider{2.6f, 0.6f, 2.6f};
constexpr vec3 kCameraOffset{0, 11, -9};
constexpr vec3 kCameraAim{0, -3, 3.5f};  // from the UFO: the ground ahead of it
constexpr float kBeamWidth = 1.8f;
constexpr vec3 kIntake{0.9f, 0.3f, 0.9f};
// The hold looks for capacities 75, 150, 225 and 300: ever larger crates on the UFO's back.
constexpr vec3 kHoldSizes[] = {{0.6f, 0.45f, 0.55f}, {0.8f, 0.55f, 0.7f}, {1.0f, 0.65f, 0.8f}, {1.2f, 0.75f, 0.9f}};
// This is the foot of the crates, not their centre: buildUfo lifts each crate by half its own
// height, so the four looks stand on one level.
constexpr vec3 kHoldAt{0, 0.3f, -0.95f};

// A plant's own unit is 0.92 tall (a shrink step lowers it by half of what it takes off),
// standing on the ground at scale 1.
constexpr float kPlantSpacing = 0.85f;
constexpr vec3 kPlantScale{0.6f, 1, 0.6f};
// Half of the 0.92 unit. kShrinkDrop in ufo.cpp rests on the same height, so the two must change
// together.
constexpr float kPlantHalfHeight = 0.46f;
constexpr float kGrainSize = 0.2f;

// The pad's zone is 3 wide and begins at x 2.7. The UFO starts at x 0 with a collider reaching x
// 1.3, so it does not begin the level on the pad.
constexpr vec3 kSellPad{4.2f, 0, -8.2f};
constexpr vec3 kPond{-4.2f, 0, -8.2f};
constexpr vec2 kPondSize{3.4f, 2.6f};

// Canvas layout (units from the screen's centre).
constexpr vec2 kLevelAt{0, 700};
constexpr vec2 kFuelAt{0, 580};
constexpr vec2 kFullAt{0, 440};
constexpr idle::MenuLook kMenu{.at = {0, -500}, .size = {940, 760}, .firstRowY = 150, .rowStep = 220};
constexpr vec2 kBeginAt{0, -790};

// A rectangle of plants of one colour (1 green, 2 yellow, 3 blue, 4 pink).
struct Patch {
  vec2 centre;  // x, z
  int across;
  int along;
  // This colour holds on levels where kPlantStarts in ufo.cpp gives 0 or has no row; elsewhere
  // ufoPlant::start replaces it.
  int color;
};

// The scene is registered under `name`, and ufo.cpp lists the scenes to load next by the same
// strings, so a rename must be made in both.
struct Layout {
  const char* name;
  std::vector<Patch> patches;
};

// Indexed by crop number less one: colour 3, blue, is entry 2. The names in Palette must keep the
// same order.
const Colour kCropColours[] = {{0.3f, 0.8f, 0.3f, 1}, {1, 0.85f, 0.2f, 1}, {0.3f, 0.55f, 1, 1}, {1, 0.45f, 0.75f, 1}};

struct Palette {
  MaterialRef soil = kit::material("soil", {0.55f, 0.4f, 0.25f, 1});
  MaterialRef grass = kit::material("grass", kit::colours::grass);
  MaterialRef water = kit::material("water", kit::colours::water);
  MaterialRef pad = kit::material("sell pad", kit::colours::good);
  MaterialRef metal = kit::material("saucer", {0.75f, 0.78f, 0.82f, 1});
  MaterialRef dome = kit::material("dome", {0.6f, 0.9f, 1, 0.55f});
  MaterialRef alien = kit::material("alien", {0.45f, 0.95f, 0.4f, 1});
  MaterialRef beam = kit::material("beam", {1, 1, 0.7f, 0.22f});
  MaterialRef intake = kit::material("intake", kit::colours::dark);
  MaterialRef crate = kit::material("crate", {0.62f, 0.42f, 0.22f, 1});
  MaterialRef bill = kit::material("bill", {0.3f, 0.7f, 0.35f, 1});
  MaterialRef gold = kit::material("gold", kit::colours::coin);
  std::vector<MaterialRef> crops;
  Palette() {
    const char* names[] = {"green", "yellow", "blue", "pink"};
    for (int i = 0; i < 4; ++i) crops.push_back(kit::material(std::string(names[i]) + " crop", kCropColours[i]));
  }
};

// A grain of a crop's colour; `color` 1 flies as money, 2 as gold.
Template grainTemplate(const char* name, const MaterialRef& look, int color) {
  return Template{name, [look, color](GameObject& root) {
                    root.scaled(vec3(kGrainSize));
                    root.add<MeshRenderer>(Mesh::sphere, look);
                    // As a trigger the grain passes through things while ufoGrain still hears its
                    // contacts. The radius is in the grain's own units: 0.5 at scale 0.2 makes
                    // 0.1.
                    root.add<SphereCollider>(0.5f).isTrigger = true;
                    root.add<ufoGrain>().color = color;
                  }};
}

// A hold item: a green bill or a gold coin.
Template itemTemplate(const char* name, const MaterialRef& look, Mesh mesh, vec3 size) {
  return Template{
      name, [look, mesh, size](GameObject& root) { kit::shape(root, "item").mesh(mesh).size(size).material(look); }};
}

void buildField(World& w, const Palette& p) {
  kit::ground(w, "field").at({0, 0, 0}).size({2 * kHalfWidth, 2 * kHalfLength}).material(p.soil);
  // One unit thick and centred at -0.6, the meadow has its top at -0.1, below the soil at 0, so
  // the two surfaces do not flicker where they overlap.
  kit::shape(w, "meadow").at({0, -0.6f, 0}).size({2 * kHalfWidth + 30, 1, 2 * kHalfLength + 30}).material(p.grass);
  // Undrawn walls hold the UFO over the field.
  struct Wall {
    const char* name;
    vec3 at;
    vec3 size;
  };
  // The wall centres lie 1.6 outside the field and the walls are 1 thick, which puts the inner
  // faces at x 8.1 and z 11.1. The UFO's collider reaches 1.3 from its centre, so when square to
  // the walls the centre stops at x 6.8 and z 9.8, just inside the field's edge.
  const float x = kHalfWidth + 1.6f, z = kHalfLength + 1.6f;
  const Wall walls[] = {{"wall left", {-x, kWallHeight / 2, 0}, {1, kWallHeight, 2 * z + 2}},
                        {"wall right", {x, kWallHeight / 2, 0}, {1, kWallHeight, 2 * z + 2}},
                        {"wall far", {0, kWallHeight / 2, z}, {2 * x + 2, kWallHeight, 1}},
                        {"wall near", {0, kWallHeight / 2, -z}, {2 * x + 2, kWallHeight, 1}}};
  for (const Wall& wall : walls) w.create(wall.name).at(wall.at).add<BoxCollider>(wall.size);

  // Centred on the ground and 16 tall, the zone reaches up to 8, so the UFO enters it at flight
  // height. ufoPlayer starts and ends a sale by its tag.
  GameObject& sell = kit::zone(w, "sell pad").tag("sell").at(kSellPad).size({3, 2 * kWallHeight, 3});
  kit::shape(sell, "pad")
      .mesh(Mesh::cylinder)
      .at({0, 0.03f, 0})
      .size({2.8f, 0.03f, 2.8f})
      .material(p.pad)
      .decalLayer(1);
  kit::billboard(sell, "sign").sprite("money bag").at({0, 1, 0}).size(1.2f);

  // Grains carried over the pond fall into it.
  GameObject& pond = kit::zone(w, "pond").tag("water").at(kPond).size({kPondSize.x, 2 * kWallHeight, kPondSize.y});
  kit::shape(pond, "water")
      .mesh(Mesh::cylinder)
      .at({0, 0.02f, 0})
      .size({kPondSize.x, 0.02f, kPondSize.y})
      .material(p.water)
      .decalLayer(1);
}

void buildPlants(World& w, const Layout& l, const Palette& p) {
  // The last argument is what the grain pays, not the crop's number: green and blue grains count
  // as money, 1, yellow and pink ones as gold, 2.
  Template grains[] = {grainTemplate("green grain", p.crops[0], 1), grainTemplate("yellow grain", p.crops[1], 2),
                       grainTemplate("blue grain", p.crops[2], 1), grainTemplate("pink grain", p.crops[3], 2)};
  GameObject& crops = w.create("crops");
  int n = 0;
  for (const Patch& patch : l.patches)
    for (int i = 0; i < patch.across; ++i)
      for (int j = 0; j < patch.along; ++j) {
        // Taking off half of the count less one centres the grid. With 4 across, the steps are
        // -1.5, -0.5, 0.5 and 1.5, which at a spacing of 0.85 puts the outer plants 1.275 from the
        // centre.
        vec2 at = patch.centre + vec2(static_cast<float>(i) - 0.5f * static_cast<float>(patch.across - 1),
                                      static_cast<float>(j) - 0.5f * static_cast<float>(patch.along - 1)) *
                                     kPlantSpacing;
        // The origin is the plant's middle, so it is raised by half its height to set the foot on
        // the ground. The number runs on across patches, which keeps the names distinct.
        GameObject& plant = w.create("plant " + str(++n), &crops)
                                .atLocal({at.x, kPlantHalfHeight * kPlantScale.y, at.y})
                                .setTag("good")
                                .scaled(kPlantScale);
        plant.add<BoxCollider>().isTrigger = true;
        // No material is set on these shapes: ufoPlant::start gives the crop's look to the mesh
        // renderers below the plant.
        kit::shape(plant, "leaves").mesh(Mesh::capsule).size({0.85f, 0.5f * 2 * kPlantHalfHeight, 0.85f});
        kit::shape(plant, "ear").mesh(Mesh::sphere).at({0, 0.3f, 0}).size({0.55f, 0.35f, 0.55f});
        auto& crop = plant.add<ufoPlant>();
        crop.color = patch.color;
        // Each plant gets all four looks and grains, since the level can change its colour after
        // it is built.
        crop.green = p.crops[0];
        crop.yellow = p.crops[1];
        crop.blue = p.crops[2];
        crop.pink = p.crops[3];
        crop.grainGreen = grains[0];
        crop.grainYellow = grains[1];
        crop.grainBlue = grains[2];
        crop.grainPink = grains[3];
      }
}

ufoPlayer& buildUfo(World& w, const Palette& p) {
  idle::WalkerBody walker = idle::walkerBody(w, "ufo", kUfoStart, kUfoCollider);
  GameObject& ufo = walker.root;
  GameObject& model = walker.model;
  kit::shape(model, "saucer").mesh(Mesh::cylinder).at({0, 0.2f, 0}).size({2.8f, 0.12f, 2.8f}).material(p.metal);
  kit::shape(model, "rim").mesh(Mesh::cylinder).at({0, 0.1f, 0}).size({2.2f, 0.08f, 2.2f}).material(p.intake);
  kit::shape(model, "alien").mesh(Mesh::sphere).at({0, 0.55f, 0.2f}).size(0.45f).material(p.alien);
  kit::shape(model, "dome").mesh(Mesh::sphere).at({0, 0.45f, 0.2f}).size(1.2f).material(p.dome);

  kit::zone(ufo, "intake").tag("trigger").at({0, -0.05f, 0}).size(kIntake);
  // The zone hangs half a flight height below the UFO and is 3.4 tall, so at height 3 it runs from
  // y 3.2 down to -0.2 and takes in the plants to their foot. Plants and grains test for its
  // `bluff` tag.
  GameObject& beam = kit::zone(ufo, "beam")
                         .tag("bluff")
                         .at({0, -kFlightHeight / 2, 0})
                         .size({kBeamWidth, kFlightHeight + 0.4f, kBeamWidth});
  kit::shape(beam, "light").mesh(Mesh::cylinder).size({kBeamWidth, kFlightHeight / 2, kBeamWidth}).material(p.beam);

  auto& player = ufo.add<ufoPlayer>();
  // The order must match kHoldSizes here and kHoldLooks in ufo.cpp, which tie a look to its
  // capacity by index.
  Ref<GameObject>* looks[] = {&player.c, &player.c2, &player.c3, &player.c4};
  for (int i = 0; i < 4; ++i) {
    vec3 size = kHoldSizes[i];
    *looks[i] = kit::shape(ufo, "hold " + str(i + 1))
                    .at(kHoldAt + vec3(0, size.y / 2, 0))
                    .size(size)
                    .material(p.crate)
                    .hidden();
  }
  // Shown until ufoPlayer::showHold picks the look for the stored capacity; it stays if that
  // capacity is not on the ladder.
  player.c->setActive(true);
  // A child of the UFO, so it moves along. At 1.05 above the crates' foot it clears the tallest
  // crate, 0.75, by 0.3.
  player.spawnPos = &w.create("spawn point", &ufo).atLocal(kHoldAt + vec3(0, 1.05f, 0));
  player.moneyPrefab = itemTemplate("money item", p.bill, Mesh::cube, {0.45f, 0.06f, 0.25f});
  player.goldPrefab = itemTemplate("gold item", p.gold, Mesh::cylinder, {0.3f, 0.04f, 0.3f});
  player.winPar = kit::winConfetti(ufo, "win particles").at({0, 1, 0});
  return player;
}

void buildInterface(World& w, ufoPlayer& player) {
  GameObject& canvas = kit::canvas(w);
  player.joystick = &kit::joystick(canvas);
  player.levelText =
      kit::text(canvas, "level text").at(kLevelAt).size({600, 120}).value("Level 1").fontSize(90).get<Text>();
  player.moneyText = &idle::moneyCounter(canvas);

  GameObject& gauge = kit::panel(canvas, "fuel gauge").at(kFuelAt).size({720, 100});
  kit::icon(gauge, "fuel icon").sprite("fuel").at({-300, 0}).size({80, 80});
  auto& bar = kit::text(gauge, "fuel bar").at({40, 0}).size({560, 50}).add<Slider>();
  bar.fillColour = kit::colours::orange;
  player.slider = &bar;
  player.fuelImage = &gauge;
  player.fullText =
      kit::text(canvas, "full text").at(kFullAt).size({900, 120}).fontSize(80).colour(kit::colours::bad).get<Text>();

  const idle::MenuRow<ufoPlayer> rows[] = {
      {"fuel", "Fuel Tank", &player.fuelLevelText, &player.fuelPriceText, &ufoPlayer::upgradeFuel, "LVL 1", "$100"},
      {"capacity", "Hold", &player.capacityLevelText, &player.capacityPriceText, &ufoPlayer::upgradeCapacity, "LVL 1",
       "$200"},
  };
  player.upgradeMenu = &idle::upgradeMenu<ufoPlayer>(canvas, player, rows, kMenu);
  // ufoPlayer::close sets `began`; until this is pressed the UFO neither walks nor burns fuel.
  player.beginButton = kit::button(canvas, "beginButton")
                           .at(kBeginAt)
                           .size({560, 150})
                           .label("START")
                           .onClick(player, &ufoPlayer::close);

  GameObject& out = kit::panel(canvas, "outFuelPanel").at({0, 150}).size({900, 360}).hidden();
  kit::text(out, "title").size({860, 300}).value("Out of Fuel!").fontSize(110).colour({1, 0.6f, 0.3f, 1});
  player.outFuelPanel = &out;
  // Despite its name this is a panel with no click action here; ufoPlayer::goNext follows by
  // timer.
  GameObject& next = kit::panel(canvas, "nextButton").at({0, 150}).size({900, 420}).hidden();
  kit::text(next, "title").at({0, 60}).size({860, 200}).value("Level Complete!").fontSize(110);
  kit::text(next, "next").at({0, -110}).size({700, 100}).value("Next field...").fontSize(64).colour({1, 0.9f, 0.4f, 1});
  player.nextButton = &next;
}

// The UFO comes before the camera and the interface, because the camera follows it and the
// interface fills in its fields.
void buildLevel(World& w, const Layout& l) {
  Palette p;
  kit::sun(w);
  buildField(w, p);
  buildPlants(w, l, p);
  ufoPlayer& player = buildUfo(w, p);
  kit::camera(w).at(kUfoStart + kCameraOffset).lookAt(kUfoStart + kCameraAim).follow(player.gameObject());
  buildInterface(w, player);
}

// clang-format off
const Layout kLayouts[] = {
    {"ufo", {{{-2.5f, 1}, 4, 5, 1}, {{2.5f, 1}, 4, 5, 1}, {{0, 6.5f}, 6, 3, 1}}},
    {"ufo2", {{{-3, 0}, 4, 6, 2}, {{3, 0}, 4, 6, 2}, {{0, 6.5f}, 8, 3, 2}, {{0, -4}, 3, 2, 2}}},
    {"ufo3", {{{-3, -1}, 4, 5, 1}, {{3, -1}, 4, 5, 2}, {{-3, 5.5f}, 4, 5, 3}, {{3, 5.5f}, 4, 5, 4}}},
    {"ufo4", {{{0, -2}, 7, 3, 4}, {{-3.5f, 4}, 3, 6, 4}, {{3.5f, 4}, 3, 6, 4}, {{0, 7.5f}, 4, 2, 4}}},
};
// clang-format on

void buildUfo1(World& w) { buildLevel(w, kLayouts[0]); }
void buildUfo2(World& w) { buildLevel(w, kLayouts[1]); }
void buildUfo3(World& w) { buildLevel(w, kLayouts[2]); }
void buildUfo4(World& w) { buildLevel(w, kLayouts[3]); }

// The registrations read kLayouts while statics are being set up, so they must stay below it:
// statics of one source file are initialised in order of definition.
SceneRegistration r1{kLayouts[0].name, buildUfo1};
SceneRegistration r2{kLayouts[1].name, buildUfo2};
SceneRegistration r3{kLayouts[2].name, buildUfo3};
SceneRegistration r4{kLayouts[3].name, buildUfo4};

}  // namespace
