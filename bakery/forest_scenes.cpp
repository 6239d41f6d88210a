// The forest trip: a clearing of trees inside four fences and walls, a pond among them, the
// farm walker at the near end with its cutter out in front and its logs on its back, and the
// path back to the farm at the far end.
#include <string>

#include "bakery/forest.h"
#include "common/scene_kit.h"
#include "idle/common/fence.h"
#include "idle/common/walker_scene.h"
#include "idle/grow/tree/tree_scene.h"

using namespace engine;

namespace {

constexpr float kHalfWidth = 11;
constexpr float kHalfLength = 16;
constexpr float kZoneHeight = 3;
// Ground beyond the walls, so the camera behind the walker sees the forest floor go on.
constexpr float kGroundMargin = 10;

constexpr vec3 kWalkerStart{0, 0, -12};
constexpr vec3 kWalkerCollider{0.8f, 1.8f, 0.8f};
constexpr vec3 kCameraOffset{0, 19, -14};

// The cutter: a saw disc standing in front of the walker, one model per blade level.
constexpr vec3 kCutterAt{0, 0.8f, 1.3f};
constexpr vec3 kCutterZone{0.6f, 1.5f, 1.5f};
constexpr float kDiscs[] = {0.9f, 1.15f, 1.4f, 1.4f};

// The logs on the walker's back: two a layer.
constexpr int kLogs = 10;
constexpr vec3 kLogFrom{-0.16f, 0.5f, -0.6f};
constexpr float kLogStep = 0.32f, kLayerStep = 0.3f;

// The trees, in rows across the clearing; the pond takes the places of two of them.
constexpr vec3 kWoodFrom{-8, 0, -5};
constexpr float kTreeStep = 4;
constexpr int kAcross = 5, kDeep = 5;
constexpr int kPondColumn = 3, kPondRow = 2;
constexpr vec3 kPondSize{6, 0.1f, 5};

constexpr vec3 kExitAt{0, 0, 14};
constexpr vec3 kExitZone{4, kZoneHeight, 2};

struct Palette {
  MaterialRef grass = kit::material("forest floor", {0.36f, 0.62f, 0.3f, 1});
  MaterialRef wall = kit::material("wall", {0.5f, 0.36f, 0.22f, 1});
  MaterialRef bark = kit::material("bark", {0.45f, 0.3f, 0.16f, 1});
  MaterialRef crown = kit::material("crown", {0.16f, 0.48f, 0.2f, 1});
  MaterialRef overalls = kit::material("overalls", {0.2f, 0.35f, 0.75f, 1});
  MaterialRef skin = kit::material("skin", {0.95f, 0.78f, 0.62f, 1});
  MaterialRef hat = kit::material("straw hat", {0.95f, 0.82f, 0.4f, 1});
  MaterialRef saw = kit::material("saw", {0.78f, 0.8f, 0.84f, 1});
  MaterialRef log = kit::material("log", {0.65f, 0.45f, 0.25f, 1});
  MaterialRef water = kit::material("water", kit::colours::water);
  MaterialRef path = kit::material("path", kit::colours::track);
};

// A chip that flies to the walker once it has settled.
Template woodChip() {
  return Template{"wood chip", [](GameObject& root) {
                    root.add<SphereCollider>(0.3f).isTrigger = true;
                    kit::billboard(root, "picture").sprite("wood").size(0.6f);
                    root.add<treeParticle>();
                  }};
}

void buildCutter(GameObject& root, bakeryForestPlayer& p, const Palette& pal) {
  GameObject& pivot = root.world().create("cutter pivot", &root).atLocal(kCutterAt);
  GameObject& cutter = kit::zone(root, "cutter").tag("bluff").at(kCutterAt).size(kCutterZone);
  auto& b = cutter.add<bakeryForestBlade>();
  b.target = &pivot;
  Ref<GameObject>* models[] = {&p.blade, &p.blade2, &p.blade3, &p.blade4};
  for (int n = 0; n < 4; ++n) {
    float d = kDiscs[n];
    GameObject& disc = kit::shape(cutter, "saw " + str(n + 1))
                           .mesh(Mesh::cylinder)
                           .size({d, 0.04f, d})
                           .rotated({0, 0, 90})
                           .material(pal.saw)
                           .hidden();
    kit::shape(disc, "hub").mesh(Mesh::cylinder).size({0.3f, 2, 0.3f}).material(pal.overalls);
    *models[n] = &disc;
  }
}

bakeryForestPlayer& buildWalker(World& w, const Palette& pal) {
  idle::WalkerBody body = idle::walkerBody(w, "farmer", kWalkerStart, kWalkerCollider);
  GameObject& m = body.model;
  kit::shape(m, "body").mesh(Mesh::capsule).at({0, 0.8f, 0}).size({0.7f, 0.55f, 0.5f}).material(pal.overalls);
  kit::shape(m, "head").mesh(Mesh::sphere).at({0, 1.55f, 0}).size(0.45f).material(pal.skin);
  kit::shape(m, "hat").mesh(Mesh::cylinder).at({0, 1.78f, 0}).size({0.75f, 0.04f, 0.75f}).material(pal.hat);
  auto& p = body.root.add<bakeryForestPlayer>();
  buildCutter(body.root, p, pal);
  Ref<GameObject>* logs[] = {&p.log, &p.log2, &p.log3, &p.log4, &p.log5, &p.log6, &p.log7, &p.log8, &p.log9, &p.log10};
  for (int i = 0; i < kLogs; ++i) {
    vec3 at = kLogFrom + vec3(static_cast<float>(i % 2) * kLogStep, static_cast<float>(i / 2) * kLayerStep, 0);
    *logs[i] = kit::shape(m, "log " + str(i + 1))
                   .mesh(Mesh::cylinder)
                   .at(at)
                   .size({0.28f, 0.3f, 0.28f})
                   .rotated({90, 0, 0})
                   .material(pal.log)
                   .hidden();
  }
  return p;
}

void buildWood(World& w, const Palette& pal) {
  Template chip = woodChip();
  for (int row = 0; row < kDeep; ++row)
    for (int column = 0; column < kAcross; ++column) {
      if (row == kPondRow && (column == kPondColumn || column == kPondColumn + 1)) continue;
      vec3 at = kWoodFrom + vec3(static_cast<float>(column) * kTreeStep, 0, static_cast<float>(row) * kTreeStep);
      treeTree& tt = tree::cuttableTree(w, "tree", at, {pal.bark, pal.crown}, chip);
      tt.row = row;
    }
  vec3 pondAt = kWoodFrom + vec3((kPondColumn + 0.5f) * kTreeStep, 0.02f, kPondRow * kTreeStep);
  kit::triggerBox(w, "pond").tag("water").at(pondAt).size(kPondSize).material(pal.water);
}

void buildForest(World& w) {
  Palette pal;
  kit::sun(w);
  kit::ground(w, "forest floor")
      .size({2 * (kHalfWidth + kGroundMargin), 2 * (kHalfLength + kGroundMargin)})
      .material(pal.grass);
  idle::buildFences(w, {.halfWidth = kHalfWidth, .halfLength = kHalfLength, .fenceHeight = kZoneHeight}, pal.wall);
  bakeryForestPlayer& p = buildWalker(w, pal);
  buildWood(w, pal);
  GameObject& exit = idle::padZone(w, "forest", "forest", kExitAt, kExitZone, pal.path);
  kit::billboard(exit, "farm sign").sprite("wheat").at({0, 1.2f, 0}).size(1.4f);
  kit::camera(w).at(kWalkerStart + kCameraOffset).lookAt(kWalkerStart + vec3(0, 0, 3)).follow(p.gameObject());
  GameObject& canvas = kit::canvas(w);
  p.joystick = &kit::joystick(canvas);
}

const SceneRegistration kForest{"bakery forest", buildForest};

}  // namespace
