// Scene "vortex dash": a straight track of colour sections. Each section is filled with
// objects of the colour its gate paints the runner; objects of the other colour sit where
// the player has to steer around them.
#include <initializer_list>
#include <string_view>

#include "common/scene_kit.h"
#include "platform/physics/particle_system.h"
#include "runners/common/runner_scene.h"
#include "runners/stacking/spin/spin.h"
#include "runners/stacking/vortexdash/vortexdash.h"

using namespace engine;

namespace {

// --- layout ---
constexpr float kRunnerSpeed = 5;  // units per second
constexpr float kSuckSpeed = 7;    // units per second
constexpr float kTrackWidth = 7;
constexpr float kTrackLength = 80;
constexpr float kFinishZ = 64;
constexpr int kFinishSquares = 10;  // across the track, in two rows
constexpr float kFinishDepth = 2 * kTrackWidth / kFinishSquares;
constexpr float kObjectSize = 0.5f;
constexpr float kLaneGap = 0.75f;  // between neighbouring objects of a cluster
constexpr vec3 kRunnerBox{1.2f, 1.2f, 1.2f};
const vec3 kSuctionZone{3.5f, 2, 3.5f};
constexpr float kHoleRadius = 0.45f;  // trigger radius; the drawn hole is wider
const vec3 kCameraAt{0, 9, -6};       // behind and above the runner's start, following it
const vec3 kCameraLook{0, 0, 4};

struct Gate {
  const char* tag;  // "trigger" paints orange, "trigger 2" blue
  float z;
};
constexpr Gate kGates[] = {{"trigger 2", 14}, {"trigger", 30}, {"trigger 2", 46}};

// A block of objects: colour code, x range, z range; filled on a kLaneGap grid.
struct Cluster {
  int32_t color;
  float x0, x1, z0, z1;
};
constexpr Cluster kClusters[] = {
    // orange start: the whole middle
    {kVortexOrange, -1.5f, 1.5f, 4, 10},
    // blue: middle, with orange on the far left
    {kVortexBlue, -0.75f, 0.75f, 18, 26},
    {kVortexOrange, -3, -3, 18, 26},
    // orange on the right half, blue on the left: steer right
    {kVortexOrange, 0.75f, 2.25f, 34, 42},
    {kVortexBlue, -2.25f, -0.75f, 34, 42},
    // blue: middle, orange on the far right, where the last section left the runner
    {kVortexBlue, -0.75f, 0.75f, 50, 58},
    {kVortexOrange, 3, 3, 50, 58},
};

// --- colours ---
constexpr Colour kTrack{0.86f, 0.86f, 0.93f, 1};  // pale, so both object colours stand out
constexpr Colour kRail{0.95f, 0.35f, 0.45f, 1};

struct Palette {
  MaterialRef orange = kit::material("orange", kit::colours::orange);
  MaterialRef blue = kit::material("blue", kit::colours::blue);
  MaterialRef grass = kit::material("grass", kit::colours::grass);
  MaterialRef track = kit::material("track", kTrack);
  MaterialRef white = kit::material("white", kit::colours::white);
  MaterialRef dark = kit::material("dark", kit::colours::dark);
  MaterialRef gold = kit::material("gold", kit::colours::coin);
  MaterialRef rail = kit::material("rail", kRail);
  MaterialRef finish = kit::chequered("finish", {kFinishSquares, 2});
};

Template holeBurst(const char* name, Colour colour) {
  return Template{name, [colour](GameObject& root) {
                    // Emits all round: the hole tilts each burst at random.
                    kit::burst(root, colour, 24, {.speed = 3.5f, .lifetime = 0.8f, .gravity = 1});
                  }};
}

Template gateSparkle() {
  return Template{"gate sparkle", [](GameObject& root) {
                    root.rotated({-90, 0, 0});  // a fountain: the cone points up
                    auto& p = kit::burst(root, kit::colours::coin, 40, {.speed = 6, .lifetime = 0.8f, .gravity = 1});
                    p.shape = ParticleSystem::Shape::cone;
                    p.coneAngle = 35;
                  }};
}

void buildGround(World& w, const Palette& pal) {
  const float midZ = kTrackLength / 2 - 10;
  kit::shape(w, "grass").at({0, -0.2f, midZ}).size({60, 0.2f, kTrackLength + 60}).material(pal.grass);
  kit::shape(w, "track").at({0, -0.05f, midZ}).size({kTrackWidth, 0.1f, kTrackLength}).material(pal.track);
  for (float side : {-1.0f, 1.0f})
    kit::shape(w, "rail")
        .at({side * (kTrackWidth / 2 + 0.15f), 0.1f, midZ})
        .size({0.3f, 0.3f, kTrackLength})
        .material(pal.rail);
  // Painted on the track: flat, with no sides to show as seams.
  constexpr int kMarks = 18;
  for (int i = 0; i < kMarks; ++i)
    for (float x : {-1.2f, 1.2f})
      kit::shape(w, "lane mark")
          .mesh(Mesh::plane)
          .at({x, 0, -6.0f + 4.0f * i})
          .size({0.008f, 1, 0.16f})
          .material(pal.white)
          .decalLayer(1);
}

// Windmills turned by Rotate, giant wheels by carWheel, coins circling posts by coinRotate.
void buildDecoration(World& w, const Palette& pal) {
  for (float z : {6.0f, 28.0f, 50.0f})
    for (float side : {-1.0f, 1.0f}) {
      float x = side * 6;
      kit::shape(w, "windmill post").mesh(Mesh::cylinder).at({x, 2, z}).size({0.35f, 2, 0.35f}).material(pal.white);
      GameObject& blades = w.create("windmill blades").at({x, 4, z - 0.3f});
      auto& spin = blades.add<Rotate>();
      spin.speed = 1;
      spin.eulerAngles = {0, 0, side * 90};
      kit::shape(blades, "blade").size({3.2f, 0.35f, 0.08f}).material(pal.rail);
      kit::shape(blades, "blade").size({0.35f, 3.2f, 0.08f}).material(pal.rail);
    }
  for (float side : {-1.0f, 1.0f}) {
    // Its forward axis lies across the track, so its turn shows from the camera.
    GameObject& wheel = w.create("giant wheel").at({side * 5, 1.3f, kFinishZ}).rotated({0, -90, 0});
    wheel.add<carWheel>().speed = 120;
    // The tyre's axis and the spokes' turns lie along the wheel's forward axis.
    kit::shape(wheel, "tyre").mesh(Mesh::cylinder).size({2.4f, 0.25f, 2.4f}).rotated({90, 0, 0}).material(pal.dark);
    for (float a : {0.0f, 60.0f, 120.0f})
      kit::shape(wheel, "spoke")
          .at({0, 0, side * 0.3f})
          .size({0.2f, 2.1f, 0.15f})
          .rotated({0, 0, a})
          .material(pal.gold);
  }
  for (float z : {20.0f, 42.0f})
    for (float side : {-1.0f, 1.0f}) {
      GameObject& post = kit::shape(w, "coin post")
                             .mesh(Mesh::cylinder)
                             .at({side * 5.2f, 0.6f, z})
                             .size({0.3f, 0.6f, 0.3f})
                             .material(pal.white);
      for (float dz : {-1.1f, 1.1f})
        kit::billboard(w, "gold coin")
            .sprite("coin")
            .at({side * 5.2f, 1.5f, z + dz})
            .size(0.7f)
            .add<coinRotate>()
            .target = post;
    }
}

void buildGate(World& w, const Gate& g, const Palette& pal) {
  const MaterialRef& m = std::string_view(g.tag) == "trigger" ? pal.orange : pal.blue;
  GameObject& gate =
      kit::zone(w, g.tag).tag(g.tag).at({0, 0, g.z}).size({kTrackWidth, 2.5f, 0.4f}).centre({0, 1.25f, 0});
  kit::shape(gate, "gate floor").at({0, 0.01f, 0}).size({kTrackWidth, 0.02f, 1.2f}).material(m);
  for (float side : {-1.0f, 1.0f})
    kit::shape(gate, "gate post").at({side * (kTrackWidth / 2 + 0.1f), 1.25f, 0}).size({0.3f, 2.5f, 0.3f}).material(m);
  kit::shape(gate, "gate bar").at({0, 2.5f, 0}).size({kTrackWidth + 0.5f, 0.3f, 0.3f}).material(m);
}

void buildFinish(World& w, const Palette& pal) {
  GameObject& finish =
      kit::zone(w, "Finish").tag("Finish").at({0, 0, kFinishZ}).size({kTrackWidth, 2.5f, 0.4f}).centre({0, 1.25f, 0});
  kit::shape(finish, "finish line").at({0, 0.01f, 0}).size({kTrackWidth, 0.02f, kFinishDepth}).material(pal.finish);
}

void buildObject(World& w, const Palette& pal, vec3 at, int32_t color, bool round, GameObject& hole,
                 GameObject& runner) {
  const char* name = color == kVortexOrange ? "orange object" : "blue object";
  const MaterialRef& m = color == kVortexOrange ? pal.orange : pal.blue;
  GameObject& o = round ? kit::ball(w, name).at(at + vec3(0, 0.05f, 0)).size(kObjectSize + 0.1f).material(m)
                        : kit::box(w, name).at(at).size(kObjectSize).material(m);
  o.setTag("coin");
  auto& body = o.add<Rigidbody>();
  body.isKinematic = true;
  body.drag = 2;  // a pulled object follows the pull, not what it bumped into
  auto& obj = o.add<vortexdashObj>();
  obj.color = color;
  obj.hole = hole;
  obj.player = runner;
}

struct Runner {
  GameObject& runner;
  GameObject& hole;
  vortexdashPlayer& player;
};

Runner buildRunner(World& w, const Palette& pal) {
  GameObject& runner = runners::runnerObject(w, kRunnerBox, "runner");
  auto& player = runner.add<vortexdashPlayer>();
  player.speed = kRunnerSpeed;
  player.objSuckSpeed = kSuckSpeed;
  player.orangeMat = pal.orange;
  player.blueMat = pal.blue;
  player.goodPar = gateSparkle();
  // The coloured rim round the hole, level with the tops of the gate floors and the finish
  // strip it passes over: drawn over them.
  player.propeller = kit::shape(runner, "propeller")
                         .mesh(Mesh::cylinder)
                         .at({0, 0.01f, 0})
                         .size({2.3f, 0.01f, 2.3f})
                         .material(pal.orange)
                         .decalLayer(1);

  // The hole's forward axis points up, so its spin turns it flat on the track; in its own
  // axes, z is up.
  GameObject& hole = w.create("hole", &runner).at({0, 0.03f, 0}).rotated({-90, 0, 0});
  hole.add<SphereCollider>(kHoleRadius).isTrigger = true;
  auto& vortex = hole.add<vortexdashHole>();
  vortex.player = runner;
  vortex.orangePref = holeBurst("orange burst", kit::colours::orange);
  vortex.bluePref = holeBurst("blue burst", kit::colours::blue);
  kit::shape(hole, "hole disc").mesh(Mesh::cylinder).size({1.8f, 0.01f, 1.8f}).rotated({90, 0, 0}).material(pal.dark);
  for (float a : {0.0f, 60.0f, 120.0f})
    kit::shape(hole, "swirl").at({0, 0, 0.03f}).size({0.08f, 1.5f, 0.02f}).rotated({0, 0, a}).material(pal.white);

  GameObject& zone = w.create("suction", &runner).setTag("wc");
  zone.add<BoxCollider>(kSuctionZone, vec3(0, kSuctionZone.y / 2, 0)).isTrigger = true;
  return {runner, hole, player};
}

void buildUi(World& w, vortexdashPlayer& player) {
  GameObject& canvas = kit::canvas(w);
  player.joystick = kit::joystick(canvas);
  GameObject& panel = kit::panel(canvas, "failText").at({0, 300}).size({980, 260}).hidden();
  kit::text(panel, "label").size({980, 260}).value("WRONG COLOR!").fontSize(115);
  player.failText = panel;
}

void buildVortexDash(World& w) {
  Palette pal;
  buildGround(w, pal);
  auto [runner, hole, player] = buildRunner(w, pal);
  kit::camera(w).at(kCameraAt).lookAt(kCameraLook).follow(runner);
  kit::sun(w);

  for (const Gate& g : kGates) buildGate(w, g, pal);
  buildFinish(w, pal);

  bool round = false;
  for (const Cluster& c : kClusters) {
    int columns = static_cast<int>((c.x1 - c.x0) / kLaneGap + 1e-3f) + 1;  // as many as fit
    int rows = static_cast<int>((c.z1 - c.z0) / kLaneGap + 1e-3f) + 1;     // as many as fit
    for (int row = 0; row < rows; ++row)
      for (int column = 0; column < columns; ++column) {
        vec3 at{c.x0 + kLaneGap * column, kObjectSize / 2, c.z0 + kLaneGap * row};
        buildObject(w, pal, at, c.color, round, hole, runner);
        round = !round;
      }
  }

  // One shower at the finish, on scaled time: the finish leaves the time scale alone.
  player.winPar = kit::confetti(w, "winPar")
                      .at({0, 0.5f, kFinishZ + 1})
                      .look({.rate = 120,
                             .speed = 9,
                             .size = 0.25f,
                             .coneAngle = 40,
                             .gravity = 1,
                             .unscaledTime = false,
                             .showerFor = 1});

  buildDecoration(w, pal);
  buildUi(w, player);
}

SceneRegistration vortexDash{"vortex dash", buildVortexDash};

}  // namespace
