// The bomb scene: a town square of grass and paving inside four fences and low walls, with
// trees, walking civilians between their path ends and standing groups; the bomb carrier
// with its hidden blast zone and three blast effects; the upgrade menu and the start button
// before the attempt, the texts and the result line.
#include <string>
#include <vector>

#include "common/scene_kit.h"
#include "idle/carry/bomb/bomb.h"
#include "idle/common/fence.h"
#include "idle/common/menu.h"
#include "idle/common/walker_scene.h"
#include "platform/nav/nav_mesh.h"

using namespace engine;

namespace {

// The square: x from -kHalfWidth to kHalfWidth, z from -kHalfLength to kHalfLength.
constexpr float kHalfWidth = 9;
constexpr float kHalfLength = 13;
constexpr float kZoneHeight = 3;

constexpr vec3 kCarrierStart{0, 0, -9};
constexpr vec3 kCarrierCollider{0.7f, 1.6f, 0.7f};
constexpr vec3 kCameraOffset{0, 12, -7.5f};
constexpr vec3 kCameraAhead{0, 0, 0.5f};  // the carrier mid-screen, above the menu
// The blast zone before the power scales it: a ball about the carrier's waist.
constexpr float kZoneRadius = 0.6f;
constexpr float kZoneY = 0.5f;

struct Blast {
  const char* name;
  float rate;
  float speed;
  float fireball;  // diameter
};
constexpr Blast kBlasts[] = {{"small blast", 250, 5, 1}, {"medium blast", 450, 7, 1.6f}, {"large blast", 700, 9, 2.4f}};

constexpr float kCivilRadius = 0.3f;
constexpr float kCivilReach = 0.35f;  // of its trigger, which meets path ends and the blast
constexpr vec3 kPathEnd{1, 2, 1};

// Canvas layout (units from the screen's centre).
constexpr vec2 kInstAt{0, 640};
constexpr vec2 kCountAt{0, 500};
constexpr vec2 kResultAt{0, 250};
// The start button sits in the menu's lower part.
constexpr idle::MenuLook kMenu{.at = {0, -500}, .size = {940, 760}, .firstRowY = 150, .rowStep = 220};
constexpr vec2 kBeginAt{0, -790};

// A walking civilian goes back and forth between `from` (where it starts) and `to`; a
// standing one stays at `from` until the blast.
struct Civil {
  vec2 from;
  std::optional<vec2> to;
};

// clang-format off
const Civil kCivils[] = {
    {{-5, 4}, vec2{5, 4}},   {{5, 6.5f}, vec2{-5, 6.5f}}, {{-6.5f, -2}, vec2{-6.5f, 9}}, {{6.5f, 9}, vec2{6.5f, -3}},
    {{-2, 10.5f}, vec2{3, 1}}, {{2.5f, -4}, vec2{-3, -4}}, {{0, 1}, vec2{0, 11}},       {{-4, -0.5f}, vec2{4, -1}},
    {{-1.5f, 8}, {}}, {{-0.7f, 8.6f}, {}}, {{-1.4f, 9.3f}, {}},  // a chatting group
    {{3.6f, 2}, {}},  {{4.3f, 1.5f}, {}},                        // a couple
    {{-6, -7}, {}},   {{6, -6}, {}},
};
const vec2 kTrees[] = {{-3, 2.5f}, {3, 8.5f}, {-7, 11}, {7.2f, 2}, {-7.5f, -9}, {2, -7.5f}};
const Colour kShirts[] = {{0.9f, 0.3f, 0.3f, 1}, {0.3f, 0.6f, 0.95f, 1}, {0.95f, 0.75f, 0.2f, 1},
                          {0.45f, 0.8f, 0.4f, 1}, {0.75f, 0.4f, 0.85f, 1}, {1, 0.55f, 0.2f, 1}};
// clang-format on

struct Palette {
  MaterialRef grass = kit::material("grass", kit::colours::grass);
  MaterialRef paving = kit::material("paving", {0.78f, 0.74f, 0.66f, 1});
  MaterialRef wall = kit::material("wall", kit::colours::wall);
  MaterialRef trunk = kit::material("trunk", {0.5f, 0.33f, 0.18f, 1});
  MaterialRef crown = kit::material("crown", {0.2f, 0.55f, 0.25f, 1});
  MaterialRef skin = kit::material("skin", {0.96f, 0.8f, 0.65f, 1});
  MaterialRef vest = kit::material("vest", {0.5f, 0.45f, 0.25f, 1});
  MaterialRef bomb = kit::material("bomb", kit::colours::dark);
  MaterialRef fuse = kit::material("fuse", kit::colours::bad);
  MaterialRef zone = kit::material("blast ring", {1, 0.35f, 0.15f, 1});
  MaterialRef fire = kit::material("fireball", {1, 0.6f, 0.15f, 1});
  MaterialRef blood = kit::material("splash", {0.75f, 0.05f, 0.05f, 1});
  std::vector<MaterialRef> shirts;
  Palette() {
    for (size_t i = 0; i < std::size(kShirts); ++i)
      shirts.push_back(kit::material("shirt " + str(static_cast<int>(i)), kShirts[i]));
  }
};

const Controller& runController() {
  static const Controller c = makeController("run", Motion::run, 1.4f);
  return c;
}
// A person's looks on `body`, whose animator the game swaps; `shirt` colours the torso.
GameObject& dress(GameObject& body, const MaterialRef& shirt, const Palette& p) {
  body.get<Animator>()->setController(kit::idleController());
  kit::shape(body, "torso").mesh(Mesh::capsule).at({0, 0.7f, 0}).size({0.5f, 0.38f, 0.4f}).material(shirt);
  kit::shape(body, "head").mesh(Mesh::sphere).at({0, 1.35f, 0}).size(0.4f).material(p.skin);
  return body;
}

void buildSquare(World& w, const Palette& p) {
  kit::ground(w, "grass")
      .at({0, 0, 0})
      .size({2 * kHalfWidth + 4, 2 * kHalfLength + 4})
      .material(p.grass)
      .add<NavSurface>();
  kit::shape(w, "paving").mesh(Mesh::cylinder).at({0, 0.01f, 3}).size({11, 0.01f, 11}).material(p.paving).decalLayer(1);
  idle::buildFences(w, {.halfWidth = kHalfWidth, .halfLength = kHalfLength, .fenceHeight = kZoneHeight}, p.wall);
  for (size_t i = 0; i < std::size(kTrees); ++i) {
    vec2 at = kTrees[i];
    GameObject& tree = w.create("tree " + str(static_cast<int>(i + 1))).at({at.x, 0, at.y});
    tree.add<CapsuleCollider>(0.35f, 3.0f).center = {0, 1.5f, 0};
    kit::shape(tree, "trunk").mesh(Mesh::cylinder).at({0, 0.8f, 0}).size({0.45f, 0.8f, 0.45f}).material(p.trunk);
    kit::shape(tree, "crown").mesh(Mesh::sphere).at({0, 2.2f, 0}).size(1.9f).material(p.crown);
  }
}

bombPlayer& buildCarrier(World& w, const Palette& p) {
  idle::WalkerBody walker = idle::walkerBody(w, "carrier", kCarrierStart, kCarrierCollider);
  GameObject& carrier = walker.root;
  auto& player = carrier.add<bombPlayer>();
  player.animWalk = kit::walkController();
  player.animRun = runController();
  player.animIdle = kit::idleController();

  GameObject& figureObject = dress(walker.model, p.vest, p);
  // On the back, where the camera behind the carrier sees it.
  kit::shape(figureObject, "bomb").mesh(Mesh::sphere).at({0, 0.8f, -0.3f}).size(0.5f).material(p.bomb);
  kit::shape(figureObject, "fuse")
      .mesh(Mesh::cylinder)
      .at({0, 1.08f, -0.34f})
      .size({0.06f, 0.08f, 0.06f})
      .material(p.fuse);
  player.bodyParent = &figureObject;

  GameObject& zone = w.create("blast zone", &carrier).atLocal({0, kZoneY, 0}).setTag("wc");
  zone.add<SphereCollider>(kZoneRadius).isTrigger = true;
  // A ring on the ground the size of the zone, scaled with it.
  kit::shape(zone, "ring")
      .mesh(Mesh::cylinder)
      .at({0, 0.02f - kZoneY, 0})
      .size({2 * kZoneRadius, 0.005f, 2 * kZoneRadius})
      .material(p.zone)
      .decalLayer(2);
  zone.setActive(false);
  player.exCollider = &zone;

  Ref<GameObject>* effects[] = {&player.ex, &player.ex2, &player.ex3};
  for (int i = 0; i < 3; ++i) {
    const Blast& b = kBlasts[i];
    auto fx = kit::confetti(carrier, b.name)
                  .at({0, 0.6f, 0})
                  .colour({1, 0.5f, 0.1f, 1})
                  .look({.rate = b.rate,
                         .speed = b.speed,
                         .lifetime = 0.8f,
                         .size = 0.3f,
                         .coneAngle = 85,
                         .gravity = 0.3f,
                         .unscaledTime = false,
                         .showerFor = 0.3f});
    kit::shape(fx, "fireball").mesh(Mesh::sphere).size(b.fireball).material(p.fire);
    *effects[i] = fx;
  }
  return player;
}

void buildCivils(World& w, bombPlayer& carrier, const Palette& p) {
  int n = 0;
  for (const Civil& c : kCivils) {
    std::string name = "civilian " + str(++n);
    GameObject& root = w.create(name).at({c.from.x, 0, c.from.y});
    root.add<SphereCollider>(kCivilReach, vec3(0, 0.8f, 0)).isTrigger = true;
    auto& agent = root.add<NavMeshAgent>();
    agent.setRadius(kCivilRadius);
    agent.setHeight(1.6f);
    agent.setAngularSpeed(540);
    agent.setAcceleration(12);
    auto& civil = root.add<bombIdleCivil>();
    civil.player = &carrier.gameObject();
    civil.animWalk = kit::walkController();
    civil.animRun = runController();
    GameObject& body = w.create("body", &root);
    body.add<Animator>();
    civil.bodyParent = &dress(body, p.shirts[static_cast<size_t>(n) % p.shirts.size()], p);
    civil.splash = kit::shape(root, "splash")
                       .mesh(Mesh::cylinder)
                       .at({0, 0.02f, 0})
                       .size({1.1f, 0.005f, 0.9f})
                       .material(p.blood)
                       .decalLayer(3)
                       .hidden();
    civil.idle = !c.to;
    if (civil.idle) {
      agent.setEnabled(false);
      continue;
    }
    civil.target =
        kit::zone(w, name + " path start").tag("target").at({c.from.x, 0, c.from.y}).size(kPathEnd).centre({0, 1, 0});
    civil.target2 =
        kit::zone(w, name + " path end").tag("target").at({c.to->x, 0, c.to->y}).size(kPathEnd).centre({0, 1, 0});
  }
}

void buildInterface(World& w, bombPlayer& player) {
  GameObject& canvas = kit::canvas(w);
  player.joystick = &kit::joystick(canvas);
  player.moneyText = &idle::moneyCounter(canvas);
  player.instText = kit::text(canvas, "instructions")
                        .at(kInstAt)
                        .size({1000, 200})
                        .value("Walk up to the people,\nthen stand still to explode!")
                        .fontSize(60)
                        .colour(kit::colours::dark)
                        .get<Text>();
  player.countText = kit::text(canvas, "count text").at(kCountAt).size({600, 120}).fontSize(90).get<Text>();
  player.killedText = kit::text(canvas, "killed text")
                          .at(kResultAt)
                          .size({1000, 180})
                          .fontSize(120)
                          .colour({1, 0.85f, 0.2f, 1})
                          .get<Text>();

  const idle::MenuRow<bombPlayer> rows[] = {
      {"speed", "Speed", &player.speedLevelText, &player.speedPriceText, &bombPlayer::upgradeSpeed, "LVL 1", "$50"},
      {"power", "Power", &player.powerLevelText, &player.powerPriceText, &bombPlayer::upgradePower, "LVL 4", "$225"},
  };
  player.upgradeMenu = &idle::upgradeMenu<bombPlayer>(canvas, player, rows, kMenu);
  player.beginButton = kit::button(canvas, "beginButton")
                           .at(kBeginAt)
                           .size({620, 190})
                           .label("START")
                           .onClick(player, &bombPlayer::begin);
}

void buildBomb(World& w) {
  Palette p;
  kit::sun(w);
  buildSquare(w, p);
  bombPlayer& player = buildCarrier(w, p);
  buildCivils(w, player, p);
  kit::camera(w).at(kCarrierStart + kCameraOffset).lookAt(kCarrierStart + kCameraAhead).follow(player.gameObject());
  buildInterface(w, player);
  // Nothing shows it during play; it stands by to reload the square.
  w.create("restarter").add<bombRestarter>().gameObject().setActive(false);
}

SceneRegistration r{"bomb", buildBomb};

}  // namespace
