// The wipe scenes: a tiled floor inside four fences and low walls, covered with patches of
// dirt specks; the cleaner with the five sponges (the first shown), the wash zone and the
// upgrade stand by the entrance, the upgrade menu and the win panel.
#include <string>
#include <vector>

#include "common/scene_kit.h"
#include "idle/carry/wipe/wipe.h"
#include "idle/common/fence.h"
#include "idle/common/menu.h"
#include "idle/common/walker_scene.h"
#include "platform/physics/physics.h"

using namespace engine;

namespace {

// The floor: x from -kHalfWidth to kHalfWidth, z from -kHalfLength to kHalfLength.
constexpr float kHalfWidth = 7;
constexpr float kHalfLength = 10;
constexpr float kZoneHeight = 3;

constexpr float kSpeckSpacing = 0.225f;  // of the grid the specks are scattered from
constexpr float kSpeckJitter = 0.07f;
constexpr float kSpeckSize = 0.18f;
constexpr float kSpeckColliderHeight = 0.3f;
constexpr float kPadClearance = 1.9f;  // no speck this close to the wash zone or the stand

constexpr vec3 kCleanerCollider{0.7f, 1.6f, 0.7f};
constexpr vec3 kCameraOffset{0, 10, -4.2f};
constexpr vec3 kCameraAhead{0, 0, 2.2f};  // the cleaner sits low on the screen, the dirt ahead
// The five sponges, larger by level, held on the floor ahead of the cleaner.
constexpr vec3 kSpongeSizes[] = {
    {0.7f, 0.22f, 0.5f}, {0.95f, 0.24f, 0.65f}, {1.2f, 0.26f, 0.8f}, {1.45f, 0.28f, 0.95f}, {1.75f, 0.3f, 1.1f}};
constexpr float kSpongeAhead = 0.9f;

constexpr vec3 kWashZone{3, kZoneHeight, 3};
constexpr vec3 kStandZone{3, kZoneHeight, 3};

// Canvas layout (units from the screen's centre).
constexpr vec2 kInfoAt{0, 680};

// A patch of dirt: the specks on the grid points inside an ellipse.
struct Patch {
  vec2 centre;  // x, z
  vec2 radii;
};

struct Layout {
  const char* name;
  vec3 cleanerStart;
  vec3 wash;
  vec3 stand;
  std::vector<Patch> patches;
};

struct Palette {
  MaterialRef floor = kit::material("tiles", {0.5f, 0.56f, 0.62f, 1});
  MaterialRef wall = kit::material("wall", {0.7f, 0.74f, 0.8f, 1});
  MaterialRef specks[3] = {kit::material("dirt", {0.36f, 0.24f, 0.14f, 1}),
                           kit::material("dirt dark", {0.27f, 0.18f, 0.1f, 1}),
                           kit::material("dirt light", {0.47f, 0.33f, 0.2f, 1})};
  MaterialRef overalls = kit::material("overalls", kit::colours::blue);
  MaterialRef skin = kit::material("skin", {0.96f, 0.8f, 0.65f, 1});
  MaterialRef cap = kit::material("cap", kit::colours::orange);
  MaterialRef clean = kit::material("sponge clean", {1, 0.86f, 0.2f, 1});
  MaterialRef half = kit::material("sponge half", {0.78f, 0.62f, 0.25f, 1});
  MaterialRef full = kit::material("sponge full", {0.42f, 0.3f, 0.16f, 1});
  MaterialRef wash = kit::material("wash pad", {0.3f, 0.75f, 1, 1});
  MaterialRef bucket = kit::material("bucket", {0.2f, 0.45f, 0.9f, 1});
  MaterialRef stand = kit::material("upgrade pad", kit::colours::coin);
  MaterialRef wood = kit::material("wood", {0.55f, 0.36f, 0.2f, 1});
};

// A fixed scatter, so every load of a scene lays the same floor and the world's random
// generator stays the game's.
float scatter(int i, int j, int salt) {
  unsigned h = static_cast<unsigned>(i) * 73856093u ^ static_cast<unsigned>(j) * 19349663u ^
               static_cast<unsigned>(salt) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h % 1000u) / 999.0f;  // 0 to 1
}

bool inPatch(const std::vector<Patch>& patches, vec2 p) {
  for (const Patch& patch : patches) {
    vec2 d = (p - patch.centre) / patch.radii;
    if (glm::dot(d, d) <= 1) return true;
  }
  return false;
}

void buildFloor(World& w, const Layout& l, const Palette& p) {
  kit::ground(w, "floor").at({0, 0, 0}).size({2 * kHalfWidth + 4, 2 * kHalfLength + 4}).material(p.floor);
  idle::buildFences(w, {.halfWidth = kHalfWidth, .halfLength = kHalfLength, .fenceHeight = kZoneHeight}, p.wall);

  vec2 wash{l.wash.x, l.wash.z};
  vec2 stand{l.stand.x, l.stand.z};
  int across = static_cast<int>(2 * kHalfWidth / kSpeckSpacing);
  int along = static_cast<int>(2 * kHalfLength / kSpeckSpacing);
  // Thousands of specks meet nothing but the sponge: each is a solid static box on a layer
  // that only the sponge's layer touches, so only the sponge's trigger looks for contacts.
  int dirtLayer = Layers::index("dirt");
  Physics::ignoreLayerCollision(dirtLayer, Layers::index("Default"));
  Physics::ignoreLayerCollision(dirtLayer, dirtLayer);
  GameObject& dirt = w.create("dirt");
  int n = 0;
  for (int i = 1; i < across; ++i)
    for (int j = 1; j < along; ++j) {
      vec2 at{-kHalfWidth + static_cast<float>(i) * kSpeckSpacing,
              -kHalfLength + static_cast<float>(j) * kSpeckSpacing};
      at += vec2(scatter(i, j, 1) - 0.5f, scatter(i, j, 2) - 0.5f) * (2 * kSpeckJitter);
      if (!inPatch(l.patches, at) || distance(at, wash) < kPadClearance || distance(at, stand) < kPadClearance)
        continue;
      float size = kSpeckSize * (0.75f + 0.5f * scatter(i, j, 3));
      GameObject& speck = kit::shape(dirt, "speck " + str(++n))
                              .mesh(Mesh::cylinder)
                              .at({at.x, 0.005f, at.y})
                              .size({size, 0.005f, size})
                              .material(p.specks[static_cast<int>(scatter(i, j, 4) * 2.99f)])
                              .decalLayer(1);
      // The cylinder is two units tall before its scale: the box reaches the sponge above.
      speck.add<BoxCollider>(vec3(1, kSpeckColliderHeight / 0.005f, 1));
      speck.setLayer(dirtLayer);
      speck.add<wipeDirt>();
    }
}

Template bubbles() {
  return Template{"bubbles", [](GameObject& root) {
                    kit::burst(root, {0.85f, 0.95f, 1, 0.9f}, 6,
                               {.speed = 1.6f, .lifetime = 0.5f, .size = 0.16f, .gravity = -0.2f});
                  }};
}

wipePlayer& buildCleaner(World& w, const Layout& l, const Palette& p) {
  idle::WalkerBody walker = idle::walkerBody(w, "cleaner", l.cleanerStart, kCleanerCollider);
  GameObject& cleaner = walker.root;
  GameObject& model = walker.model;
  kit::shape(model, "body").mesh(Mesh::capsule).at({0, 0.65f, 0}).size({0.55f, 0.4f, 0.45f}).material(p.overalls);
  kit::shape(model, "head").mesh(Mesh::sphere).at({0, 1.3f, 0}).size(0.42f).material(p.skin);
  kit::shape(model, "cap").mesh(Mesh::cylinder).at({0, 1.47f, 0.04f}).size({0.44f, 0.06f, 0.48f}).material(p.cap);
  kit::shape(model, "arms")
      .mesh(Mesh::capsule)
      .at({0, 0.7f, 0.3f})
      .size({0.16f, 0.3f, 0.16f})
      .rotated({70, 0, 0})
      .material(p.skin);

  auto& player = cleaner.add<wipePlayer>();
  player.spMat = p.clean;
  player.spMat2 = p.half;
  player.spMat3 = p.full;
  Ref<GameObject>* sponges[] = {&player.sponge, &player.sponge2, &player.sponge3, &player.sponge4, &player.sponge5};
  Template bubble = bubbles();
  for (int i = 0; i < 5; ++i) {
    vec3 size = kSpongeSizes[i];
    GameObject& sponge = kit::triggerBox(cleaner, "sponge " + str(i + 1))
                             .tag("sponge")
                             .at({0, size.y / 2, kSpongeAhead + size.z / 2})
                             .size(size)
                             .material(p.clean)
                             .hidden();
    sponge.setLayer(Layers::index("sponge"));
    auto& s = sponge.add<wipeSponge>();
    s.bubblePar = bubble;
    s.player = &cleaner;
    *sponges[i] = &sponge;
  }
  return player;
}

void buildZones(World& w, const Layout& l, const Palette& p) {
  GameObject& wash = kit::zone(w, "wash zone").tag("wash").at(l.wash).size(kWashZone);
  kit::shape(wash, "pad")
      .mesh(Mesh::cylinder)
      .at({0, 0.02f, 0})
      .size({2.6f, 0.02f, 2.6f})
      .material(p.wash)
      .decalLayer(2);
  kit::shape(wash, "bucket").mesh(Mesh::cylinder).at({0.7f, 0.35f, 0.7f}).size({0.7f, 0.35f, 0.7f}).material(p.bucket);
  kit::billboard(wash, "sign").sprite("water").at({0, 1.6f, 0}).size(0.9f);

  GameObject& stand = kit::zone(w, "upgrade stand").tag("upgrade").at(l.stand).size(kStandZone);
  kit::shape(stand, "pad")
      .mesh(Mesh::cylinder)
      .at({0, 0.02f, 0})
      .size({2.6f, 0.02f, 2.6f})
      .material(p.stand)
      .decalLayer(2);
  kit::shape(stand, "kiosk").at({0, 0.6f, 1.1f}).size({1.2f, 1.2f, 0.5f}).material(p.wood);
  kit::billboard(stand, "sign").sprite("sponge").at({0, 1.8f, 1.1f}).size(0.9f);
}

// The interface: money, the message line, the upgrade menu and the win panel.
void buildInterface(World& w, wipePlayer& player) {
  GameObject& canvas = kit::canvas(w);
  player.joystick = &kit::joystick(canvas);

  player.moneyText = &idle::moneyCounter(canvas);
  player.spongeInfoText = kit::text(canvas, "sponge info text")
                              .at(kInfoAt)
                              .size({1000, 120})
                              .fontSize(64)
                              .colour({1, 0.9f, 0.3f, 1})
                              .get<Text>();

  const idle::MenuRow<wipePlayer> rows[] = {
      {"capacity", "Capacity", &player.dirtLevelText, &player.dirtPriceText, &wipePlayer::upgradeDirt, "LVL 2",
       "$4500"},
      {"sponge", "Sponge", &player.spongeLevelText, &player.spongePriceText, &wipePlayer::upgradeSponge, "LVL 1",
       "$4000"},
  };
  GameObject& menu = idle::upgradeMenu<wipePlayer>(canvas, player, rows);
  idle::closeButton(menu, player, &wipePlayer::close);
  menu.setActive(false);
  player.upgradeMenu = &menu;

  player.winButton =
      kit::dialog(canvas, "winButton").title("Floor Clean!").button("Next").onClick(player, &wipePlayer::next);
}

void buildLevel(World& w, const Layout& l) {
  Palette p;
  kit::sun(w);
  buildFloor(w, l, p);
  wipePlayer& player = buildCleaner(w, l, p);
  buildZones(w, l, p);
  GameObject& cleaner = player.gameObject();
  kit::camera(w).at(l.cleanerStart + kCameraOffset).lookAt(l.cleanerStart + kCameraAhead).follow(cleaner);
  player.winPar = kit::winConfetti(cleaner, "win particles").at({0, 1.5f, 0});
  buildInterface(w, player);
}

const Layout kLayouts[] = {
    {"wipe1",
     {0, 0, -8},
     {-2.9f, 0, -7.5f},
     {2.9f, 0, -7.5f},
     {{{0, 2.5f}, {6.5f, 7}}, {{-3.5f, -3.5f}, {3, 2.5f}}, {{3.5f, -3.5f}, {3, 2.5f}}}},
    {"wipe",
     {0, 0, -8},
     {2.9f, 0, -7.5f},
     {-2.9f, 0, -7.5f},
     {{{-3, 5}, {3.8f, 4.5f}}, {{3, 5}, {3.8f, 4.5f}}, {{0, -1}, {6.5f, 3.5f}}, {{0, -5.5f}, {2.5f, 2}}}},
    {"wipe3",
     {0, 0, -8.5f},
     {-2.9f, 0, -8},
     {2.9f, 0, -8},
     {{{-4, 3}, {2.8f, 6.5f}}, {{4, 3}, {2.8f, 6.5f}}, {{0, 6.5f}, {6.5f, 3}}, {{0, -1}, {4, 4}}}},
    {"wipe4",
     {0, 0, -8.5f},
     {2.9f, 0, -8},
     {-2.9f, 0, -8},
     {{{0, 3.5f}, {6.8f, 6}}, {{-4.5f, -4}, {2.5f, 3}}, {{4.5f, -4}, {2.5f, 3}}, {{0, -3.5f}, {2, 2.5f}}}},
};

void buildWipe1(World& w) { buildLevel(w, kLayouts[0]); }
void buildWipe(World& w) { buildLevel(w, kLayouts[1]); }
void buildWipe3(World& w) { buildLevel(w, kLayouts[2]); }
void buildWipe4(World& w) { buildLevel(w, kLayouts[3]); }

SceneRegistration r1{kLayouts[0].name, buildWipe1};
SceneRegistration r2{kLayouts[1].name, buildWipe};
SceneRegistration r3{kLayouts[2].name, buildWipe3};
SceneRegistration r4{kLayouts[3].name, buildWipe4};

}  // namespace
