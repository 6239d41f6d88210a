// Tree cutting: a wood of 7 x 7 trees on tiled ground inside four fences and walls, the sell
// zone, the upgrade stand and the exit to the next stage at the near end. The lumber walker
// holds its blade out in front and stacks its wood on its back.
#include <string>

#include "common/scene_kit.h"
#include "idle/common/fence.h"
#include "idle/common/menu.h"
#include "idle/common/walker_scene.h"
#include "idle/grow/tree/tree.h"
#include "idle/grow/tree/tree_scene.h"

using namespace engine;

namespace {

// Half sizes: the yard is 26 wide and 34 long, centred on the origin, with the near end at
// negative z.
constexpr float kHalfWidth = 13;
constexpr float kHalfLength = 17;
constexpr float kZoneHeight = 3;

constexpr vec3 kWalkerStart{0, 0, -12};
constexpr vec3 kWalkerCollider{0.8f, 1.8f, 0.8f};
constexpr vec3 kCameraOffset{0, 21, -15};

// Blades by length level: how far each reaches in front of the walker.
constexpr float kBladeReach[] = {1.4f, 2, 2.6f, 3.2f};
// Every blade starts this far ahead of the walker's centre, so the first one ends at 0.35 + 1.4 =
// 1.75.
constexpr float kBladeFrom = 0.35f;
constexpr float kBladeHeight = 0.9f;

// The pile on the walker's back: five logs a layer.
constexpr int kLogsPerLayer = 5;
// Five logs 0.18 apart run from -0.36 to 0.36, centred across the back; negative z is behind the
// walker.
constexpr vec3 kPileFrom{-0.36f, 0.45f, -0.6f};
constexpr float kLogStep = 0.18f;

// The wood: rows from the near end, tree 1 at the near left. Each row is harder to walk through.
constexpr int kRows = 7;
// With seven trees a side and a step of 3 the wood runs from x -9 to 9 and z -4 to 14, inside the
// yard.
constexpr vec3 kWoodFrom{-9, 0, -4};
constexpr float kTreeStep = 3;
// Read by tree::speedInTree, which slows the walker by 0.05 per point and stops it above 5, so 5
// is the heaviest row that can still be walked through. One entry is needed for every row.
constexpr int kRowPower[kRows] = {0, 1, 2, 3, 4, 5, 5};

// Ground tiles, each taking the stage's colour.
constexpr float kTile = 6.5f;
// Four tiles cover the width of 26 exactly; six make 39, reaching past the length of 34 at both
// ends.
constexpr int kTilesAcross = 4, kTilesDeep = 6;

// The pads lie clear of the walker's start at z -12: this one spans x -7 to -4, the stand mirrors
// it, and the exit begins behind the walker at z -14.7. No zone is entered just by loading.
constexpr vec3 kSellAt{-5.5f, 0, -13};
constexpr vec3 kStandAt{5.5f, 0, -13};
constexpr vec3 kExitAt{0, 0, -15.5f};
constexpr vec3 kPadZone{3, kZoneHeight, 3};
constexpr vec3 kExitZone{3, kZoneHeight, 1.6f};

constexpr idle::MenuLook kMenu{.size = {940, 560}};

// Made once per scene build and passed down, so objects of the same kind share a material.
struct Palette {
  MaterialRef wall = kit::material("wall", {0.5f, 0.36f, 0.22f, 1});
  MaterialRef ground = kit::material("ground", {0.5f, 0.75f, 0.4f, 1});
  MaterialRef green = kit::material("ground green", {0.42f, 0.72f, 0.32f, 1});
  MaterialRef blue = kit::material("ground blue", {0.35f, 0.6f, 0.85f, 1});
  MaterialRef pink = kit::material("ground pink", {0.9f, 0.55f, 0.7f, 1});
  MaterialRef bark = kit::material("bark", {0.45f, 0.3f, 0.16f, 1});
  MaterialRef crown = kit::material("crown", {0.18f, 0.52f, 0.2f, 1});
  MaterialRef shirt = kit::material("shirt", {0.8f, 0.2f, 0.15f, 1});
  MaterialRef skin = kit::material("skin", {0.95f, 0.78f, 0.62f, 1});
  MaterialRef helmet = kit::material("helmet", {1, 0.8f, 0.1f, 1});
  MaterialRef steel = kit::material("steel", {0.75f, 0.78f, 0.82f, 1});
  MaterialRef log = kit::material("log", {0.65f, 0.45f, 0.25f, 1});
  MaterialRef sell = kit::material("sell plate", kit::colours::coin);
  MaterialRef stand = kit::material("stand plate", kit::colours::blue);
  MaterialRef exit = kit::material("exit plate", kit::colours::finish);
};

// Wood chips bursting out of a tree being cut; the burst removes itself.
Template chip() {
  // With no steady emission and no looping, the six particles at time zero are the whole burst.
  return Template{"chip", [](GameObject& root) {
                    auto& ps = root.add<ParticleSystem>();
                    ps.looping = false;
                    ps.duration = 0.1f;
                    ps.emissionRate = 0;
                    ps.bursts = {{0, 6}};
                    ps.startLifetime = 0.7f;
                    ps.startSpeed = 3;
                    ps.startSize = 0.18f;
                    ps.startColour = {0.8f, 0.6f, 0.35f, 1};
                    ps.gravityModifier = 1;
                    ps.shape = ParticleSystem::Shape::sphere;
                    ps.destroyWhenFinished = true;
                  }};
}

// Builds all four blades hidden; playerTree::showBlade then shows the one for the stored length.
// The order of the models must follow the length levels, because the walker picks a blade by level
// - 1.
void buildBlades(GameObject& root, playerTree& p, const Palette& pal) {
  Ref<GameObject>* models[] = {&p.blade1, &p.blade2, &p.blade3, &p.blade4};
  for (int n = 0; n < 4; ++n) {
    // The zone is centred half its reach ahead of the starting point, so a longer blade grows
    // forward only: level 4 is centred at 1.95 and spans 0.35 to 3.55.
    float reach = kBladeReach[n];
    GameObject& blade = kit::zone(root, "blade " + str(n + 1))
                            .tag("bluff")
                            .at({0, kBladeHeight, kBladeFrom + reach / 2})
                            .size({0.5f, 0.6f, reach})
                            .hidden();
    kit::shape(blade, "edge").size({0.12f, 0.1f, reach}).material(pal.steel);
    kit::shape(blade, "guard").at({0, 0, -reach / 2}).size({0.4f, 0.14f, 0.1f}).material(pal.helmet);
    *models[n] = &blade;
  }
}

// The blades hang on the root, while the body and the pile hang on the model under it.
playerTree& buildWalker(World& w, const Palette& pal) {
  idle::WalkerBody body = idle::walkerBody(w, "lumberjack", kWalkerStart, kWalkerCollider);
  GameObject& m = body.model;
  kit::shape(m, "body").mesh(Mesh::capsule).at({0, 0.8f, 0}).size({0.7f, 0.55f, 0.5f}).material(pal.shirt);
  kit::shape(m, "head").mesh(Mesh::sphere).at({0, 1.55f, 0}).size(0.45f).material(pal.skin);
  kit::shape(m, "helmet").mesh(Mesh::sphere).at({0, 1.7f, 0}).size({0.5f, 0.25f, 0.5f}).material(pal.helmet);
  auto& p = body.root.add<playerTree>();
  buildBlades(body.root, p, pal);
  for (int i = 0; i < tree::kPile; ++i) {
    // Fills a layer from left to right before starting the next: log 8 has i = 7, so it is third
    // across in the second layer.
    int across = i % kLogsPerLayer, layer = i / kLogsPerLayer;
    vec3 at = kPileFrom + vec3(static_cast<float>(across) * kLogStep, static_cast<float>(layer) * kLogStep, 0);
    GameObject& log = kit::shape(m, "log " + str(i + 1))
                          .mesh(Mesh::cylinder)
                          .at(at)
                          .size({0.16f, 0.25f, 0.16f})
                          .rotated({90, 0, 0})
                          .material(pal.log)
                          .hidden();
    // The order matters: the walker shows log k once it carries 10 * k wood, so the pile must be
    // listed from the bottom up.
    p.c.emplace_back(&log);
  }
  return p;
}

void buildWood(World& w, playerTree& p, const Palette& pal) {
  Template chips = chip();
  for (int n = 0; n < tree::kTrees; ++n) {
    // kRows serves as the row length too, as the wood is square. For n = 16 both row and column
    // are 2, which puts tree 17 at x -3, z 2.
    int row = n / kRows, column = n % kRows;
    vec3 at = kWoodFrom + vec3(static_cast<float>(column) * kTreeStep, 0, static_cast<float>(row) * kTreeStep);
    treeTree& tt = tree::cuttableTree(w, "tree " + str(n + 1), at, {pal.bark, pal.crown}, chips);
    tt.row = row;
    tt.actualPower = kRowPower[row];
    // Counted from 1, matching the stored key "tree" + number. The tree hands this index to
    // treeCut, and its place in the tr list must stay index - 1 so that start hides the right
    // felled trees.
    tt.index = n + 1;
    p.tr.emplace_back(&tt.gameObject());
  }
}

void buildGround(World& w, const Palette& pal) {
  // Centre of the first tile, at x -9.75 and z -16.25, so the grid is centred on the origin.
  // Lowering the 0.2 thick tiles by 0.1 puts their top at height 0.
  vec3 from{-kTile * (kTilesAcross - 1) / 2, -0.1f, -kTile * (kTilesDeep - 1) / 2};
  for (int i = 0; i < kTilesAcross; ++i)
    for (int j = 0; j < kTilesDeep; ++j) {
      vec3 at = from + vec3(static_cast<float>(i) * kTile, 0, static_cast<float>(j) * kTile);
      GameObject& tile = kit::shape(w, "ground piece").at(at).size({kTile, 0.2f, kTile}).material(pal.ground);
      // treeCube picks one of the three colours when the scene starts; the plain ground material
      // stays only for a stage outside its range.
      auto& cube = tile.add<treeCube>();
      cube.matGreen = pal.green;
      cube.matBlue = pal.blue;
      cube.matPink = pal.pink;
    }
}

void buildInterface(World& w, playerTree& p) {
  GameObject& canvas = kit::canvas(w);
  p.joystick = &kit::joystick(canvas);
  p.moneyText = &idle::moneyCounter(canvas);
  p.soldText =
      kit::text(canvas, "sold text").at({0, 700}).size({800, 120}).fontSize(80).colour(kit::colours::coin).get<Text>();
  p.fullText =
      kit::text(canvas, "full text").at({0, 560}).size({600, 110}).fontSize(70).colour(kit::colours::bad).get<Text>();

  // The rows point at the walker's own text fields and purchase methods, so the walker must exist
  // first. The level and price given here are starting texts that writeRows overwrites, and they
  // match the first step of each ladder.
  const idle::MenuRow<playerTree> rows[] = {
      {"length", "Length", &p.lengthLevelText, &p.lengthPriceText, &playerTree::upgradeLength, "LVL 1", "$800"},
      {"power", "Power", &p.powerLevelText, &p.powerPriceText, &playerTree::upgradePower, "LVL 1", "$600"},
  };
  GameObject& menu = idle::upgradeMenu<playerTree>(canvas, p, rows, kMenu);
  // Hidden until the walker stands on the "case" pad.
  menu.setActive(false);
  p.buyMenu = &menu;
}

void buildTree(World& w) {
  Palette pal;
  kit::sun(w);
  buildGround(w, pal);
  idle::buildFences(w, {.halfWidth = kHalfWidth, .halfLength = kHalfLength, .fenceHeight = kZoneHeight}, pal.wall);
  // The walker comes before the wood and the interface, because both store their objects in it,
  // and the camera needs it to follow.
  playerTree& p = buildWalker(w, pal);
  buildWood(w, p, pal);
  // "sell", "case" and "coin" are the tags the walker's trigger handlers compare, so they must
  // change together.
  GameObject& sell = idle::padZone(w, "sell", "sell", kSellAt, kPadZone, pal.sell);
  kit::billboard(sell, "sell sign").sprite("money bag").at({0, 1, 0}).size(1.2f);
  GameObject& stand = idle::padZone(w, "stand", "case", kStandAt, kPadZone, pal.stand);
  kit::billboard(stand, "stand sign").sprite("star").at({0, 1, 0}).size(1.2f);
  GameObject& exit = idle::padZone(w, "exit", "coin", kExitAt, kExitZone, pal.exit);
  kit::billboard(exit, "exit sign").sprite("coin").at({0, 1, 0}).size(1.2f);
  kit::camera(w).at(kWalkerStart + kCameraOffset).lookAt(kWalkerStart + vec3(0, 0, 3)).follow(p.gameObject());
  buildInterface(w, p);
}

// The walker loads this same name to begin the next stage.
const SceneRegistration kTree{"tree", buildTree};

}  // namespace
