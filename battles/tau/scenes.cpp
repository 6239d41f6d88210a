// The charge cannon's four fields. Seen from behind the gun, which stands at the near end of a
// walled field; the crosshair floats a few metres in front of it; waves of enemies start in
// rows further down the field and walk to the gun, round the barriers, some through spike
// strips. The charge button sits at the bottom right with its gauge above it.
#include <cstddef>
#include <vector>

#include "battles/tau/tau.h"
#include "common/scene_kit.h"
#include "platform/nav/nav_mesh.h"

using namespace engine;

namespace {

// The field: its ground's top at kGroundY, x from -kHalfWidth to kHalfWidth, z from kNearZ to
// kFarZ. The crosshair's clamp is in world units, so the gun stands at x = 0 just above the
// crosshair's lowest height.
constexpr float kGroundY = -3;
constexpr float kHalfWidth = 6;
constexpr float kNearZ = -4;
constexpr float kFarZ = 44;
constexpr float kWallHeight = 0.8f;
constexpr float kWallThickness = 0.5f;

constexpr vec3 kGunAt{0, -1.6f, 0};
constexpr float kGunReach = 2;     // an enemy this close has got to the gun
constexpr float kMuzzle = 1.1f;    // from the gun's centre to where the shots start
constexpr float kShotLength = 30;  // the far rows must walk into reach first
constexpr float kShotHeight = 2.4f;
constexpr vec3 kCrosshairAt{0, -1, 5};

// Enemies: a figure of about 2 m drawn at 1/kEnemyScale, so the shrink steps of the rules read
// as a little less each hit.
constexpr float kEnemyScale = 14;
constexpr float kEnemyRadius = 0.4f;
constexpr float kEnemyReach = 0.5f;
constexpr float kWaveSpread = 2.2f;  // metres between enemies of a row

constexpr vec3 kCameraAt{0, 2.6f, -6.5f};
constexpr vec3 kCameraLooksAt{0, -2.6f, 16};
constexpr vec3 kConfettiAt{0, -1, 8};

// Canvas layout (units from the screen's centre).
constexpr vec2 kLevelTextAt{0, 850};
constexpr vec2 kLevelTextSize{900, 130};
constexpr vec2 kInsTextAt{0, 690};
constexpr vec2 kInsTextSize{960, 110};
constexpr vec2 kChargeButtonAt{340, -700};
constexpr vec2 kChargeButtonSize{320, 320};
constexpr vec2 kGaugeAt{340, -420};
constexpr vec2 kGaugeSize{170, 170};
constexpr vec2 kGaugeTextAt{340, -300};
constexpr vec2 kGaugeTextSize{320, 80};

struct Wave {
  float z;
  int count;
};

struct Block {
  float x, z;
  vec2 size;  // on x and z
};

struct Layout {
  Colour ground;
  float enemySpeed;
  std::vector<Wave> waves;
  std::vector<Block> barriers;  // solid: the enemies walk round them
  std::vector<Block> spikes;    // "obstacle": an enemy that walks over one dies
};

const Layout kTau{{0.56f, 0.72f, 0.44f, 1}, 1.0f, {{18, 3}, {28, 3}}, {}, {}};
const Layout kTau2{{0.62f, 0.7f, 0.42f, 1}, 1.1f, {{18, 3}, {26, 4}, {34, 3}}, {{-2.6f, 12, {1.6f, 0.8f}}}, {}};
const Layout kTau3{
    {0.7f, 0.66f, 0.5f, 1}, 1.2f, {{18, 4}, {26, 4}, {34, 4}}, {{2.8f, 14, {1.8f, 0.8f}}}, {{0, 22, {1.4f, 0.6f}}}};
const Layout kTau4{{0.52f, 0.62f, 0.56f, 1},
                   1.3f,
                   {{17, 4}, {24, 5}, {32, 5}, {40, 4}},
                   {{-3, 10, {1.6f, 0.8f}}, {3, 16, {1.6f, 0.8f}}},
                   {{-1.2f, 28, {1.2f, 0.6f}}, {1.6f, 36, {1.2f, 0.6f}}}};

struct Palette {
  MaterialRef ground = kit::material("field", kit::colours::grass);
  MaterialRef wall = kit::material("wall", {0.5f, 0.42f, 0.34f, 1});
  MaterialRef barrier = kit::material("barrier", {0.55f, 0.55f, 0.6f, 1});
  MaterialRef spikes = kit::material("spike strip", kit::colours::dark);
  MaterialRef spikeTips = kit::material("spike tips", {0.85f, 0.85f, 0.9f, 1});
  MaterialRef gunBody = kit::material("gun body", {0.25f, 0.3f, 0.38f, 1});
  MaterialRef gunBarrel = kit::material("gun barrel", {0.12f, 0.12f, 0.15f, 1});
  MaterialRef gunBase = kit::material("gun base", {0.6f, 0.6f, 0.64f, 1});
  MaterialRef enemyBody = kit::material("enemy body", {0.55f, 0.2f, 0.65f, 1});
  MaterialRef enemySkin = kit::material("enemy skin", {0.55f, 0.8f, 0.45f, 1});
  MaterialRef eyes = kit::material("enemy eyes", kit::colours::bad);
};

// The four shots, weakest first: their tags, widths and colours.
struct ShotLook {
  const char* tag;
  float width;
  Colour colour;
};
constexpr ShotLook kShotLooks[] = {{"fire", 0.5f, {1, 0.92f, 0.4f, 0.9f}},
                                   {"fire2", 0.7f, {1, 0.62f, 0.15f, 0.9f}},
                                   {"fire3", 0.9f, {0.95f, 0.25f, 0.15f, 0.9f}},
                                   {"fire4", 1.2f, {0.75f, 0.35f, 1, 0.9f}}};

// --- the field ---

void buildField(World& w, const Layout& l, const Palette& p) {
  p.ground->colour = l.ground;
  float length = kFarZ - kNearZ;
  float midZ = (kNearZ + kFarZ) / 2;
  kit::ground(w, "field").at({0, kGroundY, midZ}).size({2 * kHalfWidth, length}).material(p.ground).add<NavSurface>();
  float outerX = kHalfWidth + kWallThickness / 2;
  const struct {
    vec3 at;
    vec3 size;
  } walls[] = {
      {{-outerX, kGroundY + kWallHeight / 2, midZ}, {kWallThickness, kWallHeight, length}},
      {{outerX, kGroundY + kWallHeight / 2, midZ}, {kWallThickness, kWallHeight, length}},
      {{0, kGroundY + kWallHeight / 2, kFarZ + kWallThickness / 2}, {2 * kHalfWidth, kWallHeight, kWallThickness}},
  };
  for (const auto& wall : walls) kit::box(w, "wall").at(wall.at).size(wall.size).material(p.wall);

  for (const Block& b : l.barriers)
    kit::box(w, "barrier").at({b.x, kGroundY + 0.6f, b.z}).size({b.size.x, 1.2f, b.size.y}).material(p.barrier);
  for (const Block& b : l.spikes) {
    GameObject& strip = kit::zone(w, "spike strip")
                            .tag("obstacle")
                            .at({b.x, kGroundY, b.z})
                            .size({b.size.x, 1.5f, b.size.y})
                            .centre({0, 0.75f, 0});
    kit::shape(strip, "plate").at({0, 0.03f, 0}).size({b.size.x, 0.06f, b.size.y}).material(p.spikes).decalLayer(1);
    int tips = static_cast<int>(b.size.x / 0.3f);
    for (int i = 0; i < tips; ++i) {
      float x = -b.size.x / 2 + 0.15f + 0.3f * static_cast<float>(i);
      kit::shape(strip, "spike")
          .mesh(Mesh::cylinder)
          .at({x, 0.15f, 0})
          .size({0.08f, 0.12f, 0.08f})
          .material(p.spikeTips);
    }
  }
}

// --- the gun ---

tauGun& buildGun(World& w, const Palette& p) {
  kit::shape(w, "gun base")
      .mesh(Mesh::cylinder)
      .at({kGunAt.x, kGroundY + 0.35f, kGunAt.z})
      .size({1.6f, 0.35f, 1.6f})
      .material(p.gunBase);
  kit::shape(w, "gun post")
      .mesh(Mesh::cylinder)
      .at({kGunAt.x, (kGroundY + kGunAt.y) / 2, kGunAt.z})
      .size({0.4f, (kGunAt.y - kGroundY) / 2, 0.4f})
      .material(p.gunBase);

  GameObject& root = w.create("gun").at(kGunAt).setTag("Player");
  root.add<SphereCollider>(kGunReach).isTrigger = true;
  kit::shape(root, "housing").at({0, 0, 0}).size({0.9f, 0.7f, 1.2f}).material(p.gunBody);
  kit::shape(root, "barrel")
      .mesh(Mesh::cylinder)
      .at({0, 0.05f, 0.9f})
      .rotated({90, 0, 0})
      .size({0.3f, 0.6f, 0.3f})
      .material(p.gunBarrel);
  auto& gun = root.add<tauGun>();

  // The shots leave the muzzle level with the ground, whatever the gun's pitch.
  Ref<GameObject>* shots[] = {&gun.fire, &gun.fire2, &gun.fire3, &gun.fire4};
  for (std::size_t i = 0; i < std::size(kShotLooks); ++i) {
    const ShotLook& look = kShotLooks[i];
    GameObject& shot = kit::zone(root, look.tag)
                           .tag(look.tag)
                           .at({0, 0, kMuzzle})
                           .rotated({-5, 0, 0})
                           .size({look.width, kShotHeight, kShotLength})
                           .centre({0, 0, kShotLength / 2})
                           .hidden();
    kit::shape(shot, "beam")
        .mesh(Mesh::cylinder)
        .at({0, 0, kShotLength / 2})
        .rotated({90, 0, 0})
        .size({look.width * 0.5f, kShotLength / 2, look.width * 0.5f})
        .material(kit::material(std::string(look.tag) + " beam", look.colour));
    *shots[i] = &shot;
  }

  const char* gauge[] = {"fire", "red", "red", "red", "orange", "orange", "yellow", "yellow", "green", "green"};
  std::string* bands[] = {&gun.c1, &gun.c2, &gun.c3, &gun.c4, &gun.c5, &gun.c6, &gun.c7, &gun.c8, &gun.c9, &gun.c10};
  for (int i = 0; i < 10; ++i) *bands[i] = gauge[i];
  gun.cEmpty = "white";
  return gun;
}

tauCursor& buildCrosshair(World& w) {
  GameObject& root = w.create("crosshair").at(kCrosshairAt);
  kit::billboard(root, "ring").sprite("circle").tint(kit::colours::bad).size(0.7f);
  kit::billboard(root, "dot").sprite("circle").tint(kit::colours::white).at({0, 0, -0.05f}).size(0.28f);
  return root.add<tauCursor>();
}

// --- the enemies ---

Template deathEffect() {
  return Template{"enemy death", [](GameObject& root) {
                    kit::burst(root, {0.55f, 0.8f, 0.45f, 1}, 20, {.speed = 3.5f, .lifetime = 0.6f, .size = 0.2f});
                  }};
}

void buildEnemy(World& w, vec3 at, const Layout& l, const Palette& p, GameObject& checker) {
  GameObject& root = w.create("enemy").at(at).setTag("enemy");
  root.transform().setLocalScale(vec3(kEnemyScale));
  root.transform().setEulerAngles({0, 180, 0});
  root.add<SphereCollider>(kEnemyReach / kEnemyScale, vec3(0, 1 / kEnemyScale, 0)).isTrigger = true;
  auto& agent = root.add<NavMeshAgent>();
  agent.setRadius(kEnemyRadius);
  agent.setSpeed(l.enemySpeed);
  agent.setAngularSpeed(360);
  agent.setEnabled(false);  // the enemy switches it on at its start

  GameObject& model = w.create("model", &root);
  model.transform().setLocalScale(vec3(1 / kEnemyScale));
  model.add<Animator>().setController(kit::walkController());
  kit::shape(model, "body").mesh(Mesh::capsule).at({0, 0.75f, 0}).size({0.7f, 0.7f, 0.6f}).material(p.enemyBody);
  kit::shape(model, "head").mesh(Mesh::sphere).at({0, 1.65f, 0}).size(0.55f).material(p.enemySkin);
  for (float x : {-0.11f, 0.11f})
    kit::shape(model, "eye").mesh(Mesh::sphere).at({x, 1.7f, 0.24f}).size(0.1f).material(p.eyes);
  for (float x : {-0.45f, 0.45f})
    kit::shape(model, "arm")
        .mesh(Mesh::capsule)
        .at({x, 1.1f, 0.25f})
        .rotated({80, 0, 0})
        .size({0.18f, 0.3f, 0.18f})
        .material(p.enemySkin);

  auto& enemy = root.add<tauEnemy>();
  enemy.checker = &checker;
  enemy.par = deathEffect();
}

// Each wave is a row across the field, centred on the gun's line. Returns how many were built.
int buildWaves(World& w, const Layout& l, const Palette& p, GameObject& checker) {
  int built = 0;
  for (const Wave& wave : l.waves)
    for (int i = 0; i < wave.count; ++i) {
      float x = (static_cast<float>(i) - static_cast<float>(wave.count - 1) / 2) * kWaveSpread;
      buildEnemy(w, {x, kGroundY, wave.z}, l, p, checker);
      ++built;
    }
  return built;
}

// --- the interface ---

void buildInterface(World& w, tauGun& gun, tauCheck& check) {
  GameObject& canvas = kit::canvas(w);
  gun.crosshair->get<tauCursor>()->joystick = &kit::joystick(canvas);
  gun.levelText = kit::text(canvas, "levelText").at(kLevelTextAt).size(kLevelTextSize).fontSize(90).get<Text>();
  gun.insText = kit::text(canvas, "insText")
                    .at(kInsTextAt)
                    .size(kInsTextSize)
                    .fontSize(56)
                    .value("Aim with the stick, hold FIRE to charge")
                    .get<Text>();

  auto charge = kit::button(canvas, "chargeButton")
                    .at(kChargeButtonAt)
                    .size(kChargeButtonSize)
                    .label("FIRE")
                    .colour(kit::colours::buttonRed);
  charge.button().bindPress(gun, &tauGun::chargeIt).bindRelease(gun, &tauGun::chargeStop);
  auto gauge = kit::icon(canvas, "chargeImage").sprite(gun.cEmpty).at(kGaugeAt).size(kGaugeSize);
  gun.chargeImageObj = gauge;
  gun.chargeImage = gauge.get<Image>();
  gun.chargeTextObj =
      kit::text(canvas, "chargeText").at(kGaugeTextAt).size(kGaugeTextSize).value("Charge").fontSize(56);

  check.winCanvas = kit::dialog(canvas, "winButton").title("You win!").button("Next").onClick(gun, &tauGun::next);
  gun.failButton = kit::dialog(canvas, "failButton")
                       .title("You lose")
                       .button("Restart", kit::colours::buttonRed)
                       .onClick(gun, &tauGun::restart);
  check.chargeImageObj = gun.chargeImageObj;
  check.chargeTextObj = gun.chargeTextObj;
}

void buildScene(World& w, const Layout& l) {
  Palette p;
  kit::sun(w);
  buildField(w, l, p);
  tauGun& gun = buildGun(w, p);
  gun.crosshair = &buildCrosshair(w).gameObject();

  GameObject& checker = w.create("checker");
  auto& check = checker.add<tauCheck>();
  check.count = buildWaves(w, l, p, checker);
  check.winPar = kit::winConfetti(w, "winPar").at(kConfettiAt).hidden();
  buildInterface(w, gun, check);

  kit::camera(w).at(kCameraAt).lookAt(kCameraLooksAt);
}

SceneRegistration tau{"tau", [](World& w) { buildScene(w, kTau); }};
SceneRegistration tau2{"tau2", [](World& w) { buildScene(w, kTau2); }};
SceneRegistration tau3{"tau3", [](World& w) { buildScene(w, kTau3); }};
SceneRegistration tau4{"tau4", [](World& w) { buildScene(w, kTau4); }};

}  // namespace
