// The slap arena: a fenced square of sand with low walls, meat spawn points in a grid, the
// player and five bots, each with its eleven body models (one shown) and a floating level
// label; the start button, and the win and fail panels.
#include <string>
#include <vector>

#include "battles/slap/slap.h"
#include "common/scene_kit.h"
#include "idle/common/fence.h"
#include "idle/common/walker_scene.h"
#include "platform/nav/nav_mesh.h"

using namespace engine;

namespace {

// The arena: x from -kHalfWidth to kHalfWidth, z from -kHalfLength to kHalfLength.
constexpr float kHalfWidth = 10;
constexpr float kHalfLength = 13;
constexpr float kZoneHeight = 3;

constexpr vec3 kPlayerStart{0, 0, -9};
constexpr vec3 kPlayerCollider{0.8f, 1.6f, 0.8f};
constexpr vec3 kCameraOffset{0, 13, -9};
constexpr vec3 kCameraAhead{0, 0, 2};

constexpr float kBotReach = 0.55f;
constexpr float kBotSpeed = 4;
// The eleven bodies grow by this much per model.
constexpr float kFirstScale = 1;
constexpr float kScaleStep = 0.1f;
// The level text over the label's anchor, which sits 1 unit over the fighter: over the
// tallest body and a little toward the camera.
constexpr vec3 kLabelText{0, 2.1f, -0.6f};

// Meat spawn points: a grid over the arena.
constexpr int kMeatColumns = 4;
constexpr int kMeatRows = 5;
constexpr float kMeatSpacingX = 4.5f;
constexpr float kMeatSpacingZ = 5;

struct Bot {
  vec3 at;
  Colour shirt;
};
const Bot kBots[] = {
    {{-6, 0, 0}, {0.9f, 0.3f, 0.3f, 1}},   {{6, 0, 1}, {0.95f, 0.75f, 0.2f, 1}}, {{-5, 0, 9}, {0.45f, 0.8f, 0.4f, 1}},
    {{5, 0, 10}, {0.75f, 0.4f, 0.85f, 1}}, {{0, 0, 5}, {1, 0.55f, 0.2f, 1}},
};

struct Palette {
  MaterialRef sand = kit::material("sand", {0.86f, 0.72f, 0.5f, 1});
  MaterialRef wall = kit::material("wall", kit::colours::wall);
  MaterialRef skin = kit::material("skin", {0.96f, 0.8f, 0.65f, 1});
  MaterialRef player = kit::material("player shirt", kit::colours::player);
  MaterialRef ring = kit::material("ring", {0.78f, 0.6f, 0.4f, 1});
};

// The eleven body models under `model`, smallest first; only the first is shown.
std::vector<Ref<GameObject>> bodies(GameObject& model, const MaterialRef& shirt, const Palette& p) {
  std::vector<Ref<GameObject>> out;
  for (int i = 0; i < 11; ++i) {
    float s = kFirstScale + kScaleStep * static_cast<float>(i);
    GameObject& b = model.world().create("c" + (i == 0 ? std::string() : str(i + 1)), &model);
    b.transform().setLocalScale(vec3(s));
    kit::shape(b, "torso").mesh(Mesh::capsule).at({0, 0.6f, 0}).size({0.55f, 0.4f, 0.42f}).material(shirt);
    kit::shape(b, "head").mesh(Mesh::sphere).at({0, 1.2f, 0}).size(0.42f).material(p.skin);
    for (float side : {-1.0f, 1.0f})
      kit::shape(b, "hand").mesh(Mesh::sphere).at({side * 0.42f, 0.75f, 0.25f}).size(0.22f).material(p.skin);
    b.setActive(i == 0);
    out.push_back(&b);
  }
  return out;
}

template <class F>
void assignModels(F& fighter, const std::vector<Ref<GameObject>>& m) {
  Ref<GameObject>* fields[] = {&fighter.c,  &fighter.c2, &fighter.c3, &fighter.c4,  &fighter.c5, &fighter.c6,
                               &fighter.c7, &fighter.c8, &fighter.c9, &fighter.c10, &fighter.c11};
  for (size_t i = 0; i < 11; ++i) *fields[i] = m[i];
}

// The floating label: built under the fighter, it leaves it on waking and follows it.
TextMesh& label(GameObject& fighter) {
  GameObject& anchor = fighter.world().create("label", &fighter).atLocal({0, 1, 0});
  anchor.add<slap3Dtext>().parent = &fighter;
  TextMesh& text = idle::facingText(anchor, "level text", kLabelText, 0.6f, kCameraOffset);
  text.text = "LVL 1";
  text.colour = kit::colours::dark;
  return text;
}

Template meatTemplate() {
  return Template{"meat", [](GameObject& root) {
                    root.setTag("good");
                    root.add<SphereCollider>(0.35f, vec3(0, 0.35f, 0)).isTrigger = true;
                    kit::billboard(root, "meat picture").sprite("meat").at({0, 0.45f, 0}).size(0.8f);
                  }};
}

void buildArena(World& w, const Palette& p) {
  kit::ground(w, "arena")
      .at({0, 0, 0})
      .size({2 * kHalfWidth + 4, 2 * kHalfLength + 4})
      .material(p.sand)
      .add<NavSurface>();
  kit::shape(w, "ring").mesh(Mesh::cylinder).at({0, 0.01f, 1}).size({12, 0.01f, 12}).material(p.ring).decalLayer(1);
  idle::buildFences(w, {.halfWidth = kHalfWidth, .halfLength = kHalfLength, .fenceHeight = kZoneHeight}, p.wall);

  GameObject& spawner = w.create("meat spawner");
  auto& meat = spawner.add<slapMeatspawner>();
  meat.meat = meatTemplate();
  for (int r = 0; r < kMeatRows; ++r)
    for (int c = 0; c < kMeatColumns; ++c) {
      float x = (static_cast<float>(c) - (kMeatColumns - 1) / 2.0f) * kMeatSpacingX;
      float z = (static_cast<float>(r) - (kMeatRows - 1) / 2.0f) * kMeatSpacingZ;
      meat.spawnPoints.push_back(&w.create("meat point", &spawner).at({x, 0, z}));
    }
}

slapPlayer& buildPlayer(World& w, const Palette& p) {
  idle::WalkerBody walker = idle::walkerBody(w, "player", kPlayerStart, kPlayerCollider);
  walker.root.add<slapBoth>();
  auto& player = walker.root.add<slapPlayer>();
  walker.model.get<Animator>()->setController(kit::walkController());
  assignModels(player, bodies(walker.model, p.player, p));
  player.playerLevelText = &label(walker.root);
  player.winPar = kit::winConfetti(walker.root, "win particles").at({0, 1, 0});
  return player;
}

void buildBots(World& w, slapPlayer& player, const Palette& p) {
  std::vector<Ref<GameObject>> fighters{&player.gameObject()};
  std::vector<slapOpponent*> bots;
  int n = 0;
  for (const Bot& b : kBots) {
    GameObject& root = w.create("bot " + str(++n)).at(b.at).setTag("bad");
    root.add<SphereCollider>(kBotReach, vec3(0, 0.6f, 0)).isTrigger = true;
    auto& agent = root.add<NavMeshAgent>();
    agent.setRadius(0.4f);
    agent.setHeight(1.6f);
    agent.setSpeed(kBotSpeed);
    agent.setAngularSpeed(720);
    agent.setAcceleration(12);
    root.add<slapBoth>();
    auto& bot = root.add<slapOpponent>();
    GameObject& model = w.create("model", &root);
    model.add<Animator>().setController(kit::walkController());
    assignModels(bot, bodies(model, kit::material("bot shirt " + str(n), b.shirt), p));
    bot.levelText = &label(root);
    fighters.push_back(&root);
    bots.push_back(&bot);
  }
  // Each bot's opponents are all the other fighters, the player first.
  for (slapOpponent* bot : bots)
    for (const Ref<GameObject>& f : fighters)
      if (f.get() != &bot->gameObject()) bot->opponents.push_back(f);
}

void buildInterface(World& w, slapPlayer& player) {
  GameObject& canvas = kit::canvas(w);
  player.joystick = &kit::joystick(canvas);
  // The start button and the line on how to play, hidden together at the start.
  GameObject& start = kit::panel(canvas, "startButton").at({0, -450}).size({1000, 520}).colour({0, 0, 0, 0});
  kit::text(start, "how to play")
      .at({0, 140})
      .size({960, 200})
      .value("Eat meat to grow,\nslap the smaller ones!")
      .fontSize(64)
      .colour(kit::colours::dark);
  kit::button(start, "start").at({0, -110}).size({620, 190}).label("START").onClick(player, &slapPlayer::begin);
  player.startButton = &start;
  kit::levelPanels(canvas, player, {.won = "You win!", .next = "Next", .lost = "Slapped!", .restart = "Restart"});
}

void buildSlap(World& w) {
  Palette p;
  kit::sun(w);
  buildArena(w, p);
  slapPlayer& player = buildPlayer(w, p);
  buildBots(w, player, p);
  kit::camera(w).at(kPlayerStart + kCameraOffset).lookAt(kPlayerStart + kCameraAhead).follow(player.gameObject());
  buildInterface(w, player);
}

SceneRegistration r{"slap", buildSlap};

}  // namespace
