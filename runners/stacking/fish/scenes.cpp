// The fishing line, seen from above: the hook starts at the top and sinks toward -z (its own
// down axis, the object turned a quarter about x), down a channel of water. Spawners sit across
// the channel at even depths and send their swimmers from the right bank to the left, where a
// long "destroyer" zone takes them away; the finish lies past the last spawner.
#include <string>

#include "common/scene_kit.h"
#include "runners/common/runner_scene.h"
#include "runners/common/track_scene.h"
#include "runners/stacking/fish/fish.h"

using namespace engine;

namespace {

constexpr int kSpawners = 10;
constexpr float kFirstSpawnerZ = -10;
constexpr float kSpawnerGap = 6;
constexpr float kFinishZ = kFirstSpawnerZ - kSpawnerGap * kSpawners - 4;
constexpr float kChannelWidth = 14;
constexpr float kChannelTop = 8;
constexpr float kChannelPast = 20;
constexpr float kFloorY = -1;
constexpr vec3 kSpawnerZone{4.4f, 2, 0.3f};
constexpr float kDestroyerX = -5.5f;
constexpr float kBankX = 6.2f;
constexpr vec3 kHookRotation{90, 0, 0};
constexpr vec3 kHookBox{0.8f, 0.8f, 2};  // local y is world +z, local z world -y
constexpr float kHookSize = 1.5f;
constexpr float kLineLength = 40;
constexpr float kSwimmerSize = 1.3f;
constexpr float kHungSize = 0.8f;
constexpr vec3 kSwimmerBox{0.9f, 2, 0.7f};
constexpr vec3 kCameraAt{0, 12, -6};
constexpr vec3 kCameraLookAt{0, 0, -4};
constexpr vec3 kConfettiAt{0, 3, -3};

struct Catch {
  const char* tag;
  const char* sprite;
};
constexpr Catch kFish{"fish", "fish"};
constexpr Catch kFish2{"fish2", "tropical fish"};
constexpr Catch kCrab{"crab", "crab"};
constexpr Catch kBoot{"boot", "boot"};

Template swimmer(const Catch& c) {
  return Template{std::string(c.tag) + " swimmer", [c](GameObject& root) {
                    root.setTag(c.tag);
                    root.add<BoxCollider>(kSwimmerBox).isTrigger = true;
                    root.add<fishObjMove>();
                    kit::billboard(root, c.sprite).sprite(c.sprite).size(kSwimmerSize);
                  }};
}

Template hung(const Catch& c) {
  return Template{std::string(c.tag) + " on the line", [c](GameObject& root) {
                    root.add<fishPuppet>();
                    kit::billboard(root, c.sprite).sprite(c.sprite).size(kHungSize);
                  }};
}

// --- the hook ---

playerFish& buildHook(World& w) {
  GameObject& hook = runners::runnerObject(w, kHookBox, "hook");
  hook.transform().setLocalEulerAngles(kHookRotation);
  playerFish& player = hook.add<playerFish>();
  kit::billboard(hook, "hook picture").sprite("hook").size(kHookSize);
  MaterialRef line = kit::material("fishing line", {0.92f, 0.92f, 0.95f, 1});
  kit::shape(hook, "line")
      .mesh(Mesh::cylinder)
      .at({0, kLineLength / 2 + 0.4f, 0})
      .size({0.05f, kLineLength / 2, 0.05f})
      .material(line);
  for (size_t i = 0; i < player.obj.size(); ++i) player.obj[i] = w.create("obj" + std::to_string(i + 1), &hook);
  player.objFish = hung(kFish);
  player.objFish2 = hung(kFish2);
  player.objCrab = hung(kCrab);
  player.objBoot = hung(kBoot);
  kit::camera(w).at(kCameraAt).lookAt(kCameraLookAt).follow(hook);
  player.finishPar = kit::winConfetti(w, "finishPar").at(kConfettiAt).hidden();
  return player;
}

// --- the channel ---

void buildChannel(World& w) {
  float length = kChannelTop - kFinishZ + kChannelPast;
  float midZ = kChannelTop - length / 2;
  kit::ground(w, "water")
      .at({0, kFloorY, midZ})
      .size({kChannelWidth, length})
      .material(kit::material("water", kit::colours::water));
  MaterialRef bank = kit::material("bank", {0.85f, 0.75f, 0.5f, 1});
  for (float side : {-1.0f, 1.0f})
    kit::shape(w, "bank").at({side * (kBankX + 1), kFloorY + 0.5f, midZ}).size({2, 1, length}).material(bank);
  kit::zone(w, "destroyer").tag("destroyer").at({kDestroyerX, 0, midZ}).size({1, 4, length});
  Template fish = swimmer(kFish), fish2 = swimmer(kFish2), crab = swimmer(kCrab), boot = swimmer(kBoot);
  MaterialRef weed = kit::material("weed", {0.2f, 0.6f, 0.3f, 1});
  for (int i = 0; i < kSpawners; ++i) {
    float z = kFirstSpawnerZ - kSpawnerGap * static_cast<float>(i);
    GameObject& spawner = kit::zone(w, "spawner").tag("spawner").at({0, 0, z}).size(kSpawnerZone);
    auto& spawn = spawner.add<fishSpawn>();
    spawn.fish = fish;
    spawn.fish2 = fish2;
    spawn.crab = crab;
    spawn.boot = boot;
    // Weed on the right bank where the swimmers come from.
    kit::shape(w, "weed")
        .mesh(Mesh::cylinder)
        .at({kBankX - 0.6f, kFloorY + 0.6f, z})
        .size({0.5f, 0.6f, 0.5f})
        .material(weed);
  }
  runners::finishLine(w, "finish", kFinishZ, kChannelWidth - 2, 2);
}

// --- the interface ---

void buildInterface(World& w, playerFish& player) {
  GameObject& canvas = runners::runnerScreen(w, player);
  player.levelText = runners::levelTextOn(canvas);
  kit::DialogBuilder dialog =
      kit::dialog(canvas, "finishButton").title("Catch landed!").button("Next").onClick(player, &playerFish::next);
  player.finishButton = dialog;
  // The title moves up to make room for the three results under it.
  kit::layOut(dialog.titleObject(), vec2{0, 290}, vec2{860, 160});
  GameObject& panel = dialog;
  player.valueText = kit::text(panel, "valueText").at({0, 150}).size({860, 90}).fontSize(64).get<Text>();
  player.totalText = kit::text(panel, "totalText").at({0, 60}).size({860, 70}).fontSize(46).get<Text>();
  player.bestText = kit::text(panel, "bestText").at({0, -20}).size({860, 70}).fontSize(46).get<Text>();
}

SceneRegistration fishScene{"fish", [](World& w) {
                              kit::sun(w);
                              playerFish& player = buildHook(w);
                              buildChannel(w);
                              buildInterface(w, player);
                            }};

}  // namespace
