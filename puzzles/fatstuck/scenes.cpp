// The fat-stuck scene: a walled yard with rings of food, and the eater, whose round body fattens
// with every food. The stuck and won panels wait for their debug keys.
#include <string>

#include "common/scene_kit.h"
#include "idle/common/fence.h"
#include "idle/common/walker_scene.h"
#include "puzzles/fatstuck/fatstuck.h"

using namespace engine;

namespace {

constexpr float kHalfWidth = 7;
constexpr float kHalfLength = 10;
// The outer ring reaches down to z 2 - 6.5 = -4.5 at most, so the eater starts at least 1.5 from
// every food's centre and eats nothing before it moves.
constexpr vec3 kPlayerStart{0, 0, -6};
constexpr vec3 kPlayerCollider{0.9f, 1.8f, 0.9f};
constexpr vec3 kCameraOffset{0, 11, -8};
constexpr vec3 kCameraAim{0, 0, 2.5f};
constexpr float kFoodSize = 0.8f;

// Foods on rings around the yard's middle: radius, count and picture.
struct Ring {
  float radius;
  int count;
  const char* sprite;
};
// The widest ring must stay inside the yard: round its centre it reaches x 6.5 of 7 and z 8.5 of
// 10.
constexpr Ring kRings[] = {{2.5f, 6, "burger"}, {4.5f, 10, "pizza"}, {6.5f, 14, "cake"}};
constexpr vec2 kRingCentre{0, 2};

void buildYard(World& w) {
  MaterialRef floor = kit::material("yard", {0.95f, 0.85f, 0.65f, 1});
  MaterialRef wall = kit::material("wall", {0.8f, 0.55f, 0.4f, 1});
  kit::ground(w, "yard").at({0, 0, 0}).size({2 * kHalfWidth, 2 * kHalfLength}).material(floor);
  idle::buildFences(w, {.halfWidth = kHalfWidth, .halfLength = kHalfLength}, wall);
  // Counts on across the rings, so the names stay unique, "food 1" to "food 30"; the test finds
  // foods by them.
  int n = 0;
  for (const Ring& ring : kRings)
    for (int i = 0; i < ring.count; ++i) {
      // Even spacing over a full turn in radians, starting toward +x: the six burgers sit 60
      // degrees apart, the first at x 2.5, z 2.
      float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(ring.count);
      vec3 at{kRingCentre.x + ring.radius * std::cos(a), 0.6f, kRingCentre.y + ring.radius * std::sin(a)};
      GameObject& food = w.create("food " + str(++n)).at(at).setTag("food");
      // As a trigger it reports the eater's touch without blocking the way; the player then checks
      // the tag set above.
      food.add<SphereCollider>(kFoodSize / 2).isTrigger = true;
      kit::billboard(food, "picture").sprite(ring.sprite).size(kFoodSize);
    }
}

fatstuckPlayer& buildEater(World& w) {
  idle::WalkerBody walker = idle::walkerBody(w, "eater", kPlayerStart, kPlayerCollider);
  MaterialRef skin = kit::material("eater skin", {1, 0.75f, 0.6f, 1});
  MaterialRef shirt = kit::material("eater shirt", {0.95f, 0.35f, 0.4f, 1});
  GameObject& body =
      kit::shape(walker.model, "body").mesh(Mesh::capsule).at({0, 0.75f, 0}).size({0.8f, 0.6f, 0.7f}).material(shirt);
  // The order gives the indices: "belly" is 1 and "hips" 2, the two that fatstuckBody raises,
  // while "base" at 0 keeps its weight. Both components must sit on this object, as fatstuckBody
  // looks for the shapes on its own.
  body.add<BlendShapes>(std::vector<std::string>{"base", "belly", "hips"});
  body.add<fatstuckBody>();
  kit::shape(walker.model, "head").mesh(Mesh::sphere).at({0, 1.55f, 0}).size(0.5f).material(skin);
  auto& player = walker.root.add<fatstuckPlayer>();
  player.body = body;
  player.animIdle = &kit::idleController();
  player.animWalk = &kit::walkController();
  player.wonParticle = kit::winConfetti(walker.root, "wonParticle").at({0, 2.2f, 0});
  return player;
}

void buildInterface(World& w, fatstuckPlayer& player) {
  GameObject& canvas = kit::canvas(w);
  player.joystick = &kit::joystick(canvas);
  kit::text(canvas, "goal").at({0, 820}).size({900, 110}).value("Eat everything!").fontSize(80);
  GameObject& stuck = kit::panel(canvas, "stuckPanel").at({0, 150}).size({900, 300}).hidden();
  kit::text(stuck, "title").size({860, 240}).value("Stuck!").fontSize(120).colour({1, 0.6f, 0.4f, 1});
  player.stuckPanel = stuck;
  // Takes the same place as the stuck panel, so the two overlap when both keys are used.
  GameObject& won = kit::panel(canvas, "wonPanel").at({0, 150}).size({900, 300}).hidden();
  kit::text(won, "title").size({860, 240}).value("You made it!").fontSize(110);
  player.wonPanel = won;
}

void buildFatstuck(World& w) {
  kit::sun(w);
  buildYard(w);
  // The eater comes first: the camera follows it, and the interface fills in its joystick and
  // panels.
  fatstuckPlayer& player = buildEater(w);
  // Begins at (0, 11, -14), aimed at (0, 0, -3.5), a little ahead of the eater.
  kit::camera(w).at(kPlayerStart + kCameraOffset).lookAt(kPlayerStart + kCameraAim).follow(player.gameObject());
  buildInterface(w, player);
}

// Its constructor ties the scene's name to its builder, so no other code here has to call it.
SceneRegistration kRegistration{"fatstuck", buildFatstuck};

}  // namespace
