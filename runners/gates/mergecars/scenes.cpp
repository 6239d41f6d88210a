// The merge-cars track. The runner starts at the origin with one tier-1 car and drives along +z;
// car pickups stand on the track, blocks with their hit points stand in the way with a car
// pickup inside as their reward, and red barriers end the run. Blocks and barriers are both
// "trigger" objects: a block that is not shot down in time is a crash too.
#include <string>
#include <vector>

#include "common/scene_kit.h"
#include "runners/common/runner_scene.h"
#include "runners/common/track_scene.h"
#include "runners/gates/mergecars/mergecars.h"

using namespace engine;

namespace {

enum Kind { Pickup, Block, Barrier };

struct Piece {
  Kind kind;
  float z;
  float x;
  int value;       // a pickup's tier, a block's hit points
  float size = 0;  // a block's reward tier, a barrier's width
};

const std::vector<Piece> kTrack{
    {Pickup, 10, 0, 1},     {Pickup, 18, -1.2f, 1},         {Pickup, 18, 1.2f, 2},
    {Block, 32, 0, 6, 2},   {Barrier, 32, -1.85f, 0, 1.3f}, {Barrier, 32, 1.85f, 0, 1.3f},
    {Pickup, 42, -1.1f, 2}, {Block, 56, -1.1f, 12, 3},      {Barrier, 56, 1.1f, 0, 2.8f},
    {Block, 70, 0, 14, 4},  {Barrier, 70, -1.9f, 0, 1.2f},  {Barrier, 70, 1.9f, 0, 1.2f},
    {Pickup, 80, -1.2f, 3}, {Barrier, 80, 1.2f, 0, 2.4f},
};
constexpr float kFinishZ = 90;

constexpr float kSpeed = 5;
constexpr float kStartXClamp = 2;
constexpr float kTrackWidth = 5.4f;
constexpr float kTrackFromZ = -6;
constexpr float kTrackAfterFinish = 16;
constexpr vec3 kRunnerBox{0.8f, 1, 1};
constexpr vec3 kPickupBox{0.9f, 1.2f, 1.1f};
constexpr vec3 kBlockSize{1.6f, 1.4f, 1.4f};
constexpr float kBarrierHeight = 0.9f;
constexpr float kNutSize = 0.24f;
constexpr vec3 kCameraAt{0, 6.5f, -7.5f};
constexpr vec3 kCameraLooksAt{0, 0.5f, 5};

// Tiers 1 to 6: the car's colour, its seconds between nuts and its size.
struct CarLook {
  Colour colour;
  float time;
  float scale;
};
const CarLook kCars[] = {
    {{0.3f, 0.75f, 0.35f, 1}, 0.45f, 0.8f}, {{0.2f, 0.5f, 0.95f, 1}, 0.38f, 0.85f},
    {{0.6f, 0.35f, 0.9f, 1}, 0.32f, 0.9f},  {{1, 0.55f, 0.1f, 1}, 0.27f, 0.95f},
    {{0.9f, 0.2f, 0.25f, 1}, 0.23f, 1},     {{1, 0.8f, 0.15f, 1}, 0.2f, 1.05f},
};

// A toy car of the tier, its wheels on the ground at the parent's origin, its tier number on
// the back for the camera behind it.
void carModel(GameObject& parent, int tier) {
  const CarLook& look = kCars[tier - 1];
  GameObject& model = parent.world().create("model", &parent).scaled(look.scale);
  MaterialRef paint = kit::material("car " + str(tier), look.colour);
  MaterialRef glass = kit::material("car glass", {0.75f, 0.9f, 1, 1});
  MaterialRef tyre = kit::material("tyre", kit::colours::dark);
  kit::shape(model, "body").at({0, 0.35f, 0}).size({0.9f, 0.35f, 1.3f}).material(paint);
  kit::shape(model, "cabin").at({0, 0.65f, -0.1f}).size({0.7f, 0.3f, 0.65f}).material(glass);
  for (float x : {-0.45f, 0.45f})
    for (float z : {-0.42f, 0.42f})
      kit::shape(model, "wheel")
          .mesh(Mesh::cylinder)
          .at({x, 0.18f, z})
          .rotated({0, 0, 90})
          .size({0.36f, 0.08f, 0.36f})
          .material(tyre);
  GameObject& label = parent.world().create("tier", &model).atLocal({0, 0.4f, -0.67f});
  auto& text = label.add<TextMesh>();
  text.text = str(tier);
  text.size = 0.4f;
}

Template nutTemplate() {
  return Template{"nut", [](GameObject& root) {
                    root.setTag("wc");
                    root.add<SphereCollider>(kNutSize / 2).isTrigger = true;
                    kit::shape(root, "nut")
                        .mesh(Mesh::cylinder)
                        .rotated({90, 0, 0})
                        .size({kNutSize, kNutSize / 3, kNutSize})
                        .material(kit::material("nut", {0.7f, 0.72f, 0.76f, 1}));
                    root.add<mergecarsNut>();
                  }};
}

Template carTemplate(int tier) {
  return Template{"car " + str(tier), [tier](GameObject& root) {
                    root.setTag("car");
                    carModel(root, tier);
                    auto& car = root.add<mergecarsCar>();
                    car.nut = nutTemplate();
                    car.time = kCars[tier - 1].time;
                  }};
}

mergecarsPlayer& buildRunner(World& w) {
  GameObject& runner = runners::runnerObject(w, kRunnerBox);
  auto& player = runner.add<mergecarsPlayer>();
  player.speed = kSpeed;
  player.xClamp = kStartXClamp;
  Template mergecarsPlayer::*prefabs[] = {
      &mergecarsPlayer::cPrefab,  &mergecarsPlayer::cPrefab2, &mergecarsPlayer::cPrefab3, &mergecarsPlayer::cPrefab4,
      &mergecarsPlayer::cPrefab5, &mergecarsPlayer::cPrefab6, &mergecarsPlayer::cPrefab7};
  // Tier 4 is cPrefab5 onwards; cPrefab4 is a tier-4 car that no tier uses.
  const int tiers[] = {1, 2, 3, 4, 4, 5, 6};
  for (size_t i = 0; i < std::size(prefabs); ++i) player.*prefabs[i] = carTemplate(tiers[i]);
  player.whitePar = runners::burstEffect("white sparkle", kit::colours::white);
  player.winPar = kit::winConfetti(runner, "winPar").at({0, 1, 2});
  return player;
}

GameObject& pickup(kit::Where where, int tier, vec3 at) {
  GameObject& p = kit::zone(where, "car pickup").tag("coin").at(at).size(kPickupBox).centre({0, kPickupBox.y / 2, 0});
  p.add<mergecarsPuppetCar>().type = tier;
  carModel(p, tier);
  return p;
}

void block(World& w, const Piece& piece) {
  GameObject& b = runners::labelledBlock(w, "trigger", {piece.x, 0, piece.z}, kBlockSize, {0.45f, 0.5f, 0.62f, 1}, "");
  auto& platform = b.add<mergecarsPlatform>();
  platform.hp = piece.value;
  platform.text = b.getInChildren<TextMesh>(true);
  // Inside the block until it breaks.
  platform.c = &pickup(b, static_cast<int>(piece.size), {0, 0.2f, 0});
}

void barrier(World& w, const Piece& piece) {
  GameObject& b = kit::zone(w, "barrier")
                      .tag("trigger")
                      .at({piece.x, 0, piece.z})
                      .size({piece.size, kBarrierHeight, 0.5f})
                      .centre({0, kBarrierHeight / 2, 0});
  MaterialRef red = kit::material("barrier", kit::colours::bad);
  MaterialRef white = kit::material("barrier stripe", kit::colours::white);
  int stripes = static_cast<int>(piece.size / 0.3f);
  float stripe = piece.size / static_cast<float>(stripes);
  for (int i = 0; i < stripes; ++i)
    kit::shape(b, "stripe")
        .at({-piece.size / 2 + stripe * (static_cast<float>(i) + 0.5f), kBarrierHeight / 2, 0})
        .size({stripe, kBarrierHeight, 0.4f})
        .material(i % 2 ? white : red);
}

void buildTrack(World& w) {
  for (const Piece& p : kTrack) {
    if (p.kind == Pickup) pickup(w, p.value, {p.x, 0, p.z});
    if (p.kind == Block) block(w, p);
    if (p.kind == Barrier) barrier(w, p);
  }
  runners::finishLine(w, "Finish", kFinishZ, kTrackWidth);
  runners::trackGround(w, kTrackFromZ, kFinishZ + kTrackAfterFinish, kTrackWidth, {0.85f, 0.86f, 0.9f, 1},
                       kit::colours::grass);
}

void buildInterface(World& w, mergecarsPlayer& player) {
  GameObject& ui = kit::canvas(w);
  player.joystick = &kit::joystick(ui);
  kit::text(ui, "title").at({0, 820}).size({1000, 140}).value("Merge the cars, shoot the blocks").fontSize(60);
  // Nothing to press: the run starts over by itself.
  auto crashed = kit::panel(ui, "failText").at({0, 200}).size({900, 300}).hidden();
  kit::text(crashed, "text").size({900, 300}).value("CRASHED!").fontSize(130);
  player.failText = crashed;
  player.winButton =
      kit::dialog(ui, "winButton").title("FINISH!").button("PLAY AGAIN").onClick(player, &mergecarsPlayer::gonext);
}

void buildMergeCars(World& w) {
  kit::sun(w);
  buildTrack(w);
  mergecarsPlayer& player = buildRunner(w);
  kit::camera(w).at(kCameraAt).lookAt(kCameraLooksAt).follow(player.gameObject());
  buildInterface(w, player);
}

SceneRegistration mergeCars{"merge cars", buildMergeCars};

}  // namespace
