// The two pizza tracks. The runner starts at the origin and runs along +z; pickups sit in three
// lanes (x = -1, 0, 1) inside the steering clamp. Consecutive pizzas, and the coins past the
// finish line, lie well further apart than the runner travels during a lockout (0.5 s and
// 0.4 s at 6.4 units per second), so that a runner who takes every pizza can hand every one
// out.
#include <vector>

#include "common/scene_kit.h"
#include "runners/common/runner_scene.h"
#include "runners/stacking/pizza/pizza.h"

using namespace engine;

namespace {

// One track's layout. kPizza and kPizza2 fill it by position, so a field added or moved here
// shifts the values after it in both tables.
struct Track {
  std::vector<vec2> good;  // (x, z)
  std::vector<vec2> bad;
  // These need not rise in this order: kPizza2 has mushroom at 11, pepperoni at 35, pepper at 51
  // and olive at 71.
  float pepperoniZ, mushroomZ, oliveZ, pepperZ;
  float finishZ;
  int coins;
  Colour ground;
};

// On both tracks neighbouring pizzas lie at least 6 apart, against 3.2 units run in 0.5 s, and a
// topping gate lies at least 3 from the nearest pizza. New entries should keep both distances.
const Track kPizza{
    {{0, 8}, {-1, 14}, {1, 20}, {1, 26}, {0, 32}, {-1, 44}, {0, 50}, {1, 56}},
    {{-1.1f, 26}, {1.2f, 38}, {-1.1f, 56}},
    17,
    29,
    47,
    60,
    68,
    10,
    {0.85f, 0.78f, 0.62f, 1},
};

const Track kPizza2{
    {{1, 8}, {0, 14}, {-1, 20}, {-1, 26}, {0, 32}, {1, 38}, {1, 44}, {0, 54}, {-1, 60}, {0, 66}},
    {{1.1f, 20}, {1.1f, 29}, {-1.1f, 41}, {-1.1f, 49}, {1.1f, 63}},
    35,
    11,
    71,
    51,
    78,
    12,
    {0.62f, 0.72f, 0.82f, 1},
};

constexpr float kTrackHalfWidth = 2.2f;
constexpr float kCoinGap = 4.5f;  // against 2.56 units run during the coin lockout
constexpr float kFirstCoinAfter = 4;
constexpr float kTrackEndAfterCoins = 20;
constexpr vec3 kPlayerBox{0.8f, 2, 0.8f};
// Both the drawn tray and the stack are placed from this point, so moving it moves them together.
constexpr vec3 kTrayAt{0, 1.1f, 0.6f};
// Must stay above 0.05, the height at which addToppings lays the pieces, or a pizza would sit at
// or below the toppings of the one under it.
constexpr float kStackStep = 0.1f;
constexpr vec3 kConfettiAt{0, 3, 3};
constexpr vec3 kCameraAt{0, 8, -5.5f};
constexpr vec3 kCameraLookAt{0, 1, 5};
constexpr vec2 kLevelTextAt{0, 810};
constexpr vec2 kLevelTextSize{900, 140};
constexpr vec2 kBeginAt{0, -700};
constexpr vec2 kButtonSize{600, 200};

// --- materials ---

struct Palette {
  // Only a starting colour: buildTrack replaces it with the track's own.
  MaterialRef ground = kit::material("track", kit::colours::track);
  MaterialRef rail = kit::material("rail", kit::colours::white);
  MaterialRef body = kit::material("runner", kit::colours::player);
  MaterialRef skin = kit::material("skin", {0.98f, 0.8f, 0.65f, 1});
  MaterialRef tray = kit::material("tray", {0.75f, 0.75f, 0.78f, 1});
  MaterialRef dough = kit::material("dough", {0.98f, 0.78f, 0.35f, 1});
  MaterialRef sauce = kit::material("sauce", {0.88f, 0.3f, 0.15f, 1});
  MaterialRef bad = kit::material("obstacle", kit::colours::bad);
  MaterialRef pepperoni = kit::material("pepperoni", {0.7f, 0.08f, 0.08f, 1});
  MaterialRef mushroom = kit::material("mushroom", {0.9f, 0.85f, 0.75f, 1});
  MaterialRef olive = kit::material("olive", {0.12f, 0.12f, 0.12f, 1});
  MaterialRef pepper = kit::material("pepper", {0.2f, 0.7f, 0.2f, 1});
  MaterialRef finish = kit::chequered("finish", {8, 1});
  MaterialRef coin = kit::material("coin", kit::colours::coin);
  MaterialRef table = kit::material("table", {0.55f, 0.35f, 0.2f, 1});
};

// Track triggers are undrawn zones, taller and wider than what they show, so that the runner
// and its whole stack pass through them; the visuals go below them.
kit::ZoneBuilder zone(World& w, const char* tag, vec3 at, vec3 size) {
  // Raising the box centre by half its height lets `at` name a point on the ground: a zone 4 high
  // reaches from y = 0 to y = 4.
  return kit::zone(w, tag).tag(tag).at(at).size(size).centre({0, size.y / 2, 0});
}

// --- the runner ---

// The four topping objects of one stacked pizza: a few pieces each, hidden until a zone.
void addToppings(World& w, GameObject& pizza, pizzaPizza& p, const Palette& c) {
  struct Kind {
    const char* name;
    // A pointer to member, so that one loop can fill four separate fields of pizzaPizza.
    Ref<GameObject> pizzaPizza::*field;
    const MaterialRef* material;
    float angle;
  };
  // The kinds start 90 degrees apart and their three pieces span 50, so each keeps to its own
  // quarter: pepperoni lies at 0, 25 and 50 degrees, mushroom at 90, 115 and 140.
  const Kind kinds[] = {{"pepperoni", &pizzaPizza::pepperoni, &c.pepperoni, 0},
                        {"mushroom", &pizzaPizza::mushroom, &c.mushroom, 90},
                        {"olive", &pizzaPizza::olive, &c.olive, 180},
                        {"pepper", &pizzaPizza::pepper, &c.pepper, 270}};
  for (const Kind& k : kinds) {
    GameObject& group = w.create(k.name, &pizza);
    group.atLocal(vec3(0, 0.05f, 0));
    for (int i = 0; i < 3; ++i) {
      float a = glm::radians(k.angle + 25.0f * static_cast<float>(i));
      kit::shape(group, "piece")
          .mesh(Mesh::cylinder)
          .at({0.26f * glm::sin(a), 0, 0.26f * glm::cos(a)})
          .size({0.14f, 0.015f, 0.14f})
          .material(*k.material);
    }
    group.setActive(false);
    // Hands the finished group to the pizza's matching field; without this the pizza would have no
    // reference through which to show it.
    p.*k.field = &group;
  }
}

// Builds the runner with everything that travels with it: body, tray, five stacked pizzas, camera
// and confetti are its children. It fills p1 to p5 and winPar of the player; the track and
// interface builders fill other references later.
playerPizza& buildRunner(World& w, const Palette& c) {
  GameObject& runner = runners::runnerObject(w, kPlayerBox);
  playerPizza& player = runner.add<playerPizza>();

  kit::shape(runner, "body").mesh(Mesh::capsule).at({0, 0.8f, 0}).size({0.6f, 0.8f, 0.6f}).material(c.body);
  kit::shape(runner, "head").mesh(Mesh::sphere).at({0, 1.85f, 0}).size(0.45f).material(c.skin);
  kit::shape(runner, "tray").at(kTrayAt).size({0.95f, 0.04f, 0.95f}).material(c.tray);

  // The player keeps its pizzas in five separate fields, so this table maps the loop index to
  // them. Its length and the loop bound must change together.
  Ref<GameObject>* slots[] = {&player.p1, &player.p2, &player.p3, &player.p4, &player.p5};
  for (int i = 0; i < 5; ++i) {
    GameObject& pizza = w.create("p" + str(i + 1), &runner);
    // Local heights run from 1.16 for p1 to 1.56 for p5, all below the centre of the head at 1.85.
    pizza.atLocal(kTrayAt + vec3(0, 0.06f + kStackStep * static_cast<float>(i), 0));
    // As a trigger the carried pizza can report contacts without pushing against what it meets.
    pizza.add<BoxCollider>(vec3(0.8f, 0.08f, 0.8f)).isTrigger = true;
    kit::shape(pizza, "dough").mesh(Mesh::cylinder).size({0.82f, 0.025f, 0.82f}).material(c.dough);
    kit::shape(pizza, "sauce").mesh(Mesh::cylinder).at({0, 0.02f, 0}).size({0.68f, 0.012f, 0.68f}).material(c.sauce);
    addToppings(w, pizza, pizza.add<pizzaPizza>(), c);
    // Each stacked pizza starts hidden, so the runner sets off with an empty tray.
    pizza.setActive(false);
    *slots[i] = &pizza;
  }

  // As a child of the runner the camera keeps its distance along the whole track.
  kit::camera(w).at(kCameraAt).lookAt(kCameraLookAt).object().setParent(&runner);

  player.winPar = kit::winConfetti(runner, "winPar").at(kConfettiAt);
  return player;
}

// --- the track ---

void buildTrack(World& w, const Track& track, playerPizza& player, const Palette& c) {
  // One gap past the last coin bar. On kPizza this is 68 + 4 + 45 = 117, with the last of ten bars
  // at 112.5.
  float coinsEnd = track.finishZ + kFirstCoinAfter + kCoinGap * static_cast<float>(track.coins);
  float length = coinsEnd + kTrackEndAfterCoins + 10;
  // The ground box is placed by its middle, and the shift of 10 leaves that much ground behind the
  // start. On kPizza the length is 147 and the middle 63.5, so the ground runs from z = -10 to
  // 137.
  float middle = length / 2 - 10;
  // The palette is const, but its reference still gives access to the shared material, so this
  // recolours whatever uses it.
  c.ground->colour = track.ground;
  // Half the thickness below zero, which puts the upper face at y = 0, where zones and visuals
  // stand.
  kit::shape(w, "ground").at({0, -0.05f, middle}).size({2 * kTrackHalfWidth, 0.1f, length}).material(c.ground);
  for (float side : {-1.0f, 1.0f})
    kit::shape(w, "rail")
        .at({side * (kTrackHalfWidth + 0.1f), 0.15f, middle})
        .size({0.2f, 0.3f, length})
        .material(c.rail);

  for (vec2 at : track.good) {
    // The pair's second component is the distance along the track, hence at.y goes into z. In the
    // centre lane the runner's box reaches x = 0.4 and a zone at x = 1 begins at 0.55, so a pizza
    // has to be steered for.
    GameObject& pizza = zone(w, "good", {at.x, 0, at.y}, {0.9f, 2, 0.9f});
    kit::shape(pizza, "dough").mesh(Mesh::cylinder).at({0, 0.5f, 0}).size({0.9f, 0.03f, 0.9f}).material(c.dough);
    kit::shape(pizza, "sauce").mesh(Mesh::cylinder).at({0, 0.53f, 0}).size({0.74f, 0.012f, 0.74f}).material(c.sauce);
    kit::shape(pizza, "stand").mesh(Mesh::cylinder).at({0, 0.24f, 0}).size({0.2f, 0.24f, 0.2f}).material(c.rail);
  }
  // Centred at y = 0.5 because this box, 1 high, is not raised the way zone() raises its own.
  for (vec2 at : track.bad)
    kit::triggerBox(w, "bad").tag("bad").at({at.x, 0.5f, at.y}).size({0.9f, 1, 0.9f}).material(c.bad);

  struct Zone {
    const char* tag;
    float z;
    const MaterialRef* material;
  };
  const Zone zones[] = {{"pepperoni", track.pepperoniZ, &c.pepperoni},
                        {"mushroom", track.mushroomZ, &c.mushroom},
                        {"olive", track.oliveZ, &c.olive},
                        {"pepper", track.pepperZ, &c.pepper}};
  for (const Zone& z : zones) {
    // The trigger spans the full track width, so steering cannot lead the runner round a gate.
    GameObject& gate = zone(w, z.tag, {0, 0, z.z}, {2 * kTrackHalfWidth, 4, 1.5f});
    kit::shape(gate, "pad").at({0, 0.01f, 0}).size({2 * kTrackHalfWidth, 0.02f, 1.5f}).material(*z.material);
    for (float side : {-1.0f, 1.0f})
      kit::shape(gate, "post").at({side * kTrackHalfWidth, 1.5f, 0}).size({0.15f, 3, 0.15f}).material(*z.material);
    // The extra 0.15 is one post's thickness: the posts are centred on the track edges, and the
    // arch covers their outer halves too.
    kit::shape(gate, "arch").at({0, 3, 0}).size({2 * kTrackHalfWidth + 0.15f, 0.15f, 0.15f}).material(*z.material);
  }

  GameObject& finish = zone(w, "finish", {0, 0, track.finishZ}, {2 * kTrackHalfWidth, 4, 0.6f});
  kit::shape(finish, "finish line").at({0, 0.01f, 0}).size({2 * kTrackHalfWidth, 0.02f, 0.6f}).material(c.finish);

  for (int i = 0; i < track.coins; ++i) {
    // The first bar is kFirstCoinAfter past the finish line; on kPizza the bars stand at 72, 76.5
    // and so on.
    float z = track.finishZ + kFirstCoinAfter + kCoinGap * static_cast<float>(i);
    GameObject& coin = zone(w, "coin", {0, 0, z}, {2 * kTrackHalfWidth, 4, 0.5f});
    kit::shape(coin, "bar").at({0, 0.02f, 0}).size({2 * kTrackHalfWidth, 0.04f, 0.5f}).material(c.coin);
    kit::billboard(coin, "coin").sprite("coin").at({kTrackHalfWidth + 0.6f, 0.6f, 0}).size(0.9f);
  }

  // Beside the first coin bar and clear of the rail: the top begins at x = 2.9, while the rail
  // ends at 2.4. The player gets a reference to it below.
  GameObject& table = w.create("firstTable").at({kTrackHalfWidth + 1.4f, 0, track.finishZ + kFirstCoinAfter});
  kit::shape(table, "top").at({0, 0.9f, 0}).size({1.4f, 0.1f, 1.4f}).material(c.table);
  kit::shape(table, "leg").at({0, 0.45f, 0}).size({0.2f, 0.9f, 0.2f}).material(c.table);
  player.firstTable = &table;
}

// --- the interface ---

void buildInterface(World& w, playerPizza& player) {
  GameObject& canvas = kit::canvas(w);
  player.joystick = &kit::joystick(canvas);
  player.levelText = kit::text(canvas, "levelText").at(kLevelTextAt).size(kLevelTextSize).fontSize(96).get<Text>();
  player.beginButton = kit::button(canvas, "beginButton")
                           .at(kBeginAt)
                           .size(kButtonSize)
                           .label("Start")
                           .onClick(player, &playerPizza::begin);

  auto win = kit::dialog(canvas, "winButton").button("Next", kit::colours::orange).onClick(player, &playerPizza::next);
  // The dialog's title doubles as the score display: it is renamed, and the player keeps its Text
  // to write to.
  player.finalScoreText = win.titleObject().setName("finalScoreText").get<Text>();
  player.winButton = win;
}

// The runner has to come first, because the track and the interface both store references in the
// player it returns.
void buildScene(World& w, const Track& track) {
  Palette colours;
  kit::sun(w);
  playerPizza& player = buildRunner(w, colours);
  buildTrack(w, track, player, colours);
  buildInterface(w, player);
}

// The track tables hold vectors filled at program start. Being defined above in this same file,
// they are ready before these registrations are constructed.
SceneRegistration pizza{"pizza", [](World& w) { buildScene(w, kPizza); }};
SceneRegistration pizza2{"pizza2", [](World& w) { buildScene(w, kPizza2); }};

}  // namespace
