// The three multiply fields. The player's side stands at the near end (low z), the enemy's at
// the far end; the aimer turns about a point behind the near end, where the ball in hand
// waits, and its spots lie on an arc across the middle of the field. The field is small
// enough that every unit on it lies within every other unit's search radius. Spots over the
// water at the two ends of the sweep, and in some fields pits on the field, are "bluff" zones
// that swallow a ball.
#include <cmath>
#include <vector>

#include "battles/crowd/minion_templates.h"
#include "battles/multiply/multiply.h"
#include "common/scene_kit.h"
#include "platform/nav/nav_mesh.h"
using namespace engine;

namespace {

constexpr float kFieldHalfWidth = 5.5f;
constexpr float kFieldNear = -2.5f;
constexpr float kFieldFar = 15.5f;
constexpr vec3 kOurSpawnerAt{0, 0, -1.2f};
constexpr vec3 kEnemySpawnerAt{0, 0, 14.2f};
// Where the ball in hand waits (the controller puts new balls there too), and the aimer's pivot.
constexpr vec3 kBallAt{0, 0.7f, -4.176f};
constexpr float kBallDiameter = 0.7f;
constexpr float kAimerHeight = 2.5f;
constexpr float kAimerFrom = 1;  // the aimer's beam along its own z, clear of the ball in hand
constexpr float kAimerTo = 13;
constexpr float kSpotRadius = 11;  // of the arc of spots around the pivot
constexpr float kSpotAngles[] = {-36, -24, -12, 0, 12, 24, 36};
constexpr float kSpotSize = 0.7f;
constexpr float kMarkerRadius = 10;
constexpr float kMarkerAngle = 44;
constexpr float kPitSize = 1.6f;
constexpr vec3 kCameraAt{0, 14, -12};
constexpr vec3 kCameraLookAt{0, 0, 5.6f};
constexpr vec3 kConfettiAt{0, 7, 4};
constexpr vec2 kLevelTextAt{0, 820};
constexpr vec2 kLevelTextSize{900, 140};
constexpr vec2 kBeginAt{0, -250};
constexpr vec2 kBeginSize{600, 200};
constexpr vec2 kFireAt{0, -830};
constexpr vec2 kFireSize{640, 180};

struct Rock {
  float x, z, size;
};

struct Layout {
  Colour field;
  std::vector<int> bluffSpots;  // indices into kSpotAngles
  std::vector<Rock> rocks;
};

const Layout kMultiply{{0.45f, 0.78f, 0.36f, 1}, {0, 6}, {}};
const Layout kMultiply2{{0.86f, 0.76f, 0.52f, 1}, {0, 3, 6}, {{-3.2f, 6.5f, 1.2f}, {3.2f, 6.5f, 1.2f}}};
const Layout kMultiply3{{0.36f, 0.62f, 0.4f, 1}, {0, 2, 4, 6}, {{0, 8.8f, 1.4f}, {-3.6f, 4.2f, 1}, {3.6f, 4.2f, 1}}};

struct Palette {
  MaterialRef field = kit::material("field", kit::colours::grass);
  MaterialRef water = kit::material("water", kit::colours::water);
  MaterialRef pit = kit::material("pit", kit::colours::dark);
  MaterialRef rock = kit::material("rock", kit::colours::wall);
  MaterialRef spot = kit::material("spot", kit::colours::coin);
  MaterialRef beam = kit::material("beam", kit::colours::white);
  MaterialRef marker = kit::material("marker", kit::colours::orange);
  MaterialRef ourBase = kit::material("our base", kit::colours::blue);
  MaterialRef enemyBase = kit::material("enemy base", kit::colours::bad);
  MaterialRef ball = kit::material("ball", {0.3f, 0.75f, 1, 1});
  MaterialRef launcher = kit::material("launcher", kit::colours::dark);
};

vec3 onArc(float degrees, float radius, float y) {
  float a = glm::radians(degrees);
  return {kBallAt.x + radius * std::sin(a), y, kBallAt.z + radius * std::cos(a)};
}

Template ballTemplate(const Palette& c) {
  return Template{"ball", [material = c.ball](GameObject& root) {
                    World& w = root.world();
                    root.setTag("blue");
                    root.add<SphereCollider>(kBallDiameter / 2).isTrigger = true;
                    kit::shape(root, "sphere").mesh(Mesh::sphere).size(kBallDiameter).material(material);
                    GameObject& label = w.create("text", &root).atLocal({0, 0.75f, 0}).rotated({40, 0, 0});
                    TextMesh& text = label.add<TextMesh>();
                    text.text = "X2";
                    text.size = 0.75f;
                    text.colour = kit::colours::white;
                    multiplyBall& ball = root.add<multiplyBall>();
                    ball.text = &text;
                  }};
}

// --- the field ---

void buildField(World& w, const Layout& layout, const Palette& c) {
  c.field->colour = layout.field;
  float length = kFieldFar - kFieldNear;
  kit::ground(w, "field")
      .at({0, 0, (kFieldNear + kFieldFar) / 2})
      .size({2 * kFieldHalfWidth, length})
      .material(c.field)
      .add<NavSurface>();
  kit::shape(w, "water").mesh(Mesh::plane).at({0, -0.35f, 6}).size({8, 1, 8}).material(c.water);
  for (const Rock& r : layout.rocks) kit::box(w, "rock").at({r.x, r.size / 2, r.z}).size(r.size).material(c.rock);
  const vec3 baseSize{1.6f, 0.02f, 1.6f};
  kit::shape(w, "our base")
      .mesh(Mesh::cylinder)
      .at(kOurSpawnerAt + vec3(0, 0.02f, 0))
      .size(baseSize)
      .material(c.ourBase);
  kit::shape(w, "enemy base")
      .mesh(Mesh::cylinder)
      .at(kEnemySpawnerAt + vec3(0, 0.02f, 0))
      .size(baseSize)
      .material(c.enemyBase);
}

GameObject& buildSpawner(World& w, const char* name, int type, vec3 at) {
  GameObject& o = w.create(name).at(at);
  multiplySpawner& s = o.add<multiplySpawner>();
  s.type = type;
  s.count = type == 1 ? 15 : 25;  // the first level's, until the spawner reads the level
  s.ourMinion = crowd::ourMinionTemplate();
  s.enemyMinion = crowd::enemyMinionTemplate();
  return o;
}

// --- the aimer and its spots ---

void buildAimer(World& w, const Layout& layout, const Palette& c) {
  GameObject& aimer = w.create("aimer").setTag("path").at({kBallAt.x, kAimerHeight, kBallAt.z});
  float beamLength = kAimerTo - kAimerFrom;
  aimer.add<BoxCollider>(vec3(0.2f, 0.2f, beamLength), vec3(0, 0, (kAimerFrom + kAimerTo) / 2)).isTrigger = true;
  aimer.add<multiplyPath>();
  for (float z = kAimerFrom + 1; z < kSpotRadius; z += 0.8f)
    kit::shape(aimer, "dash").at({0, 0.06f - kAimerHeight, z}).size({0.12f, 0.04f, 0.4f}).material(c.beam);

  for (float angle : kSpotAngles) {
    GameObject& spot = kit::zone(w, "spot")
                           .tag("coin")
                           .at(onArc(angle, kSpotRadius, kBallDiameter / 2))
                           .size({kSpotSize, 6, kSpotSize});
    kit::shape(spot, "mark")
        .mesh(Mesh::cylinder)
        .at({0, 0.02f - kBallDiameter / 2, 0})
        .size({kSpotSize, 0.02f, kSpotSize})
        .material(c.spot);
  }
  for (int i : layout.bluffSpots) {
    vec3 at = onArc(kSpotAngles[i], kSpotRadius, kBallDiameter / 2);
    GameObject& pit = kit::zone(w, "hazard").tag("bluff").at(at).size({kPitSize, 2, kPitSize});
    if (std::fabs(at.x) < kFieldHalfWidth)
      kit::shape(pit, "pit")
          .mesh(Mesh::cylinder)
          .at({0, 0.03f - at.y, 0})
          .size({kPitSize, 0.02f, kPitSize})
          .material(c.pit);
  }
  const struct {
    const char* tag;
    float angle;
  } markers[] = {{"good", kMarkerAngle}, {"good2", -kMarkerAngle}};
  for (const auto& m : markers) {
    GameObject& marker =
        kit::zone(w, m.tag).tag(m.tag).at(onArc(m.angle, kMarkerRadius, kAimerHeight)).size({0.8f, 1, 0.8f});
    kit::shape(marker, "post")
        .mesh(Mesh::cylinder)
        .at({0, 0.5f - kAimerHeight, 0})
        .size({0.3f, 0.5f, 0.3f})
        .material(c.marker);
  }
  kit::shape(w, "launcher")
      .mesh(Mesh::cylinder)
      .at({kBallAt.x, 0.15f, kBallAt.z})
      .size({1.1f, 0.15f, 1.1f})
      .material(c.launcher);
}

// --- the interface ---

void buildInterface(World& w, playerMultiply& player) {
  GameObject& canvas = kit::canvas(w);
  player.levelText = kit::text(canvas, "levelText").at(kLevelTextAt).size(kLevelTextSize).fontSize(96).get<Text>();

  kit::button(canvas, "fireButton")
      .at(kFireAt)
      .size(kFireSize)
      .label("Fire")
      .colour(kit::colours::orange)
      .onClick(player, &playerMultiply::fire);
  player.beginButton = kit::button(canvas, "beginButton")
                           .at(kBeginAt)
                           .size(kBeginSize)
                           .label("Start")
                           .onClick(player, &playerMultiply::begin);

  kit::levelPanels(canvas, player, {.won = "You win!", .next = "Next", .lost = "You lose", .restart = "Restart"});
}

void buildScene(World& w, const Layout& layout) {
  Palette colours;
  kit::sun(w);
  kit::camera(w).at(kCameraAt).lookAt(kCameraLookAt);
  buildField(w, layout, colours);
  // The spawners set their counts from the level at creation, and the controller reads them
  // at its own: they are built first so that theirs runs first.
  GameObject& enemySpawner = buildSpawner(w, "enemySpawner", 1, kEnemySpawnerAt);
  GameObject& ourSpawner = buildSpawner(w, "ourSpawner", 0, kOurSpawnerAt);
  buildAimer(w, layout, colours);
  Template ball = ballTemplate(colours);
  GameObject& firstBall = w.instantiate(ball, kBallAt, kIdentity);

  GameObject& controller = w.create("player");
  playerMultiply& player = controller.add<playerMultiply>();
  player.ballToFire = &firstBall;
  player.newBall = ball;
  player.enemySpawner = &enemySpawner;
  player.ourSpawner = &ourSpawner;
  player.winPar = kit::winConfetti(w, "winPar").at(kConfettiAt);
  buildInterface(w, player);
}

SceneRegistration multiply{"multiply", [](World& w) { buildScene(w, kMultiply); }};
SceneRegistration multiply2{"multiply2", [](World& w) { buildScene(w, kMultiply2); }};
SceneRegistration multiply3{"multiply3", [](World& w) { buildScene(w, kMultiply3); }};

}  // namespace
