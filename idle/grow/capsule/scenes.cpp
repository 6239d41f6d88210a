// The capsule cutting scenes: a fenced field of growers in rows ahead of the sell and upgrade
// pads; the machine with its knife in front, its intake funnel on top and a glass tank at the
// back that fills with capsules; the money and "Collected" texts, the four-row upgrade menu
// and the win panel. "capsul ball" is a test scene for the test ball's camera switch.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/minion_camera.h"
#include "common/scene_kit.h"
#include "idle/common/fence.h"
#include "idle/common/menu.h"
#include "idle/common/walker_scene.h"
#include "idle/grow/capsule/blade.h"
#include "idle/grow/capsule/capsule.h"

using namespace engine;

namespace {

// The first row of growers, the near camera position and the aim are all measured from here. The
// pads have their own z and don't follow if this moves.
constexpr vec3 kMachineStart{0, 0, -9};
// This box, not the turning blade, is what meets the stacks and pads. With the centre below it
// runs from 1.3 behind the root to 2.5 ahead of it, and from the ground up to 1.2.
constexpr vec3 kMachineCollider{2.2f, 1.2f, 3.8f};
constexpr vec3 kColliderCentre{0, 0.6f, 0.6f};  // reaching over the knife in front
constexpr vec3 kKnifeAt{0, 0.35f, 1.9f};
constexpr vec3 kIntakeAt{0, 1.75f, 0.35f};
// The body's top is at 1.2, so the glass floor, 0.06 thick and hanging under this point, rests
// about on it.
constexpr vec3 kTankAt{0, 1.25f, -0.75f};  // the tank's floor centre
constexpr vec3 kTankInside{1.6f, 1.1f, 1.0f};
constexpr float kGlass = 0.06f;
constexpr vec3 kCameraOffset{0, 13, -9.5f};
constexpr vec3 kCameraAim{0, 0, 3};

// A machine centred on a column reaches 1.1 to each side, while the next column's zones begin at
// 1.7 - 0.45 = 1.25. Driven straight, it cuts one column at a time; a smaller spacing would change
// that.
constexpr float kGrowerSpacing = 1.7f;
constexpr float kStackStartY = -0.35f;  // its top just out of the ground
constexpr vec3 kStackZone{0.9f, 1.0f, 0.9f};
constexpr float kFieldMargin = 3.2f;  // between the growers and the fences
constexpr float kPadsZ = -11.0f;      // the near end, behind the machine's start
constexpr float kPadsX = 3.3f;

constexpr float kCapsuleSize = 0.2f;
constexpr int kHeapRow = 24;  // capsules to a layer of the heap in the tank
// Six layers of 24 hold 144 capsules. Layers are 0.16 apart, so the top one is centred 0.88 over
// the floor, under the tank's height of 1.1.
constexpr int kHeapLayers = 6;
constexpr float kSpillAfter = 0.5f;       // seconds a capsule over a full heap shows
// Both values must stay below half the tank's inside, 0.8 and 0.5, with some room for the
// capsules' own length, or the heap would stick out through the glass.
constexpr vec2 kHeapSpread{0.68f, 0.4f};  // half the heap's extent across and along
constexpr float kSpawnAbove = 0.2f;       // the spawn point over the tank's top
// From the spawn point down to the middle of the heap's lowest layer.
constexpr float kHeapFloor = -(kTankInside.y + kSpawnAbove) + kCapsuleSize * 0.4f;
constexpr float kMoneySize = 0.7f;

// Canvas layout (units from the screen's centre).
constexpr vec2 kNeedAt{0, 700};
constexpr vec2 kFullAt{0, 560};
constexpr idle::MenuLook kMenu{.at = {0, -480}, .size = {940, 900}, .firstRowY = 250, .rowStep = 200};

// A chunk template's material and looks: capsules in a heap, more for a higher band.
struct ChunkRow {
  // The name becomes the chunk object's name, size is the material it brings, and capsules is only
  // how many pieces are drawn. The two numbers are independent: c shows 2 pieces but brings 15
  // units.
  const char* name;
  int size;
  int capsules;
};
// The order has to match the list of template fields in buildMachine, which pairs them by index.
// Each row is worth 15 units more than the one before.
constexpr ChunkRow kChunks[] = {{"c", 15, 2},  {"c2", 30, 4},  {"c3", 45, 6},  {"c4", 60, 8},
                                {"c5", 75, 9}, {"c6", 90, 10}, {"c7", 105, 12}};

// In the same order as the capsule names in Palette, which pairs the two by index.
const Colour kCapsuleColours[] = {{0.95f, 0.3f, 0.35f, 1}, {0.3f, 0.6f, 1, 1}, {1, 0.85f, 0.25f, 1}};

// Holds each material once for the whole scene. Templates keep a copy of it, because they run
// during play, long after the local palette of the scene builder is gone.
struct Palette {
  MaterialRef soil = kit::material("soil", {0.55f, 0.4f, 0.25f, 1});
  MaterialRef grass = kit::material("grass", kit::colours::grass);
  MaterialRef wall = kit::material("fence", kit::colours::wall);
  MaterialRef hole = kit::material("hole", {0.25f, 0.17f, 0.1f, 1});
  MaterialRef body = kit::material("machine", {1, 0.75f, 0.1f, 1});
  MaterialRef dark = kit::material("rubber", kit::colours::dark);
  MaterialRef steel = kit::material("steel", {0.78f, 0.8f, 0.85f, 1});
  MaterialRef glass = kit::material("glass", {0.7f, 0.9f, 1, 0.3f});
  MaterialRef cab = kit::material("cab", {0.25f, 0.35f, 0.55f, 1});
  MaterialRef sellPad = kit::material("sell pad", kit::colours::good);
  MaterialRef upgradePad = kit::material("upgrade pad", kit::colours::blue);
  MaterialRef bill = kit::material("bill", {0.3f, 0.7f, 0.35f, 1});
  std::vector<MaterialRef> capsules;
  Palette() {
    const char* names[] = {"red capsule", "blue capsule", "yellow capsule"};
    for (int i = 0; i < 3; ++i) capsules.push_back(kit::material(names[i], kCapsuleColours[i]));
  }
};

struct Layout {
  const char* name;
  int across;
  int rows;
};

// One small capsule standing on its end.
void capsuleShape(GameObject& parent, std::string name, vec3 at, const MaterialRef& look, float size) {
  kit::shape(parent, std::move(name)).mesh(Mesh::capsule).at(at).size({size, size, size}).material(look);
}

// The colour and count are captured by value for the same reason: the template is run later. The
// name given here is also the name of each effect object.
Template cutEffect(Colour colour, int count, std::string name) {
  return Template{std::move(name), [colour, count](GameObject& root) { kit::burst(root, colour, count); }};
}

Template chunkTemplate(const ChunkRow& row, const Palette& p, const Template& arrival) {
  return Template{row.name, [row, p, arrival](GameObject& root) {
                    auto& body = root.add<Rigidbody>();
                    // Without gravity the chunk goes only where the cut's push and its own flight
                    // take it. The drag wears the push down, and the trigger collider lets it pass
                    // through things instead of bumping into them.
                    body.useGravity = false;
                    body.mass = 2.5f;
                    body.drag = 3;
                    root.add<SphereCollider>(0.35f).isTrigger = true;
                    for (int i = 0; i < row.capsules; ++i) {
                      // Turning 2.4 radians, about 137 degrees, from piece to piece keeps
                      // neighbours apart. The radius cycles through 0, 0.08, 0.16 and 0.24, and
                      // every four pieces start a new layer: piece 6 (i = 5) sits 0.08 out and
                      // 0.12 up.
                      float angle = static_cast<float>(i) * 2.4f;
                      float r = 0.08f * static_cast<float>(i % 4);
                      vec3 at{r * std::cos(angle), 0.12f * static_cast<float>(i / 4), r * std::sin(angle)};
                      capsuleShape(root, "piece " + str(i + 1), at, p.capsules[static_cast<size_t>(i) % 3], 0.28f);
                    }
                    auto& chunk = root.add<capsuleCapsule>();
                    chunk.size = row.size;
                    chunk.canFly = true;
                    chunk.par = arrival;
                  }};
}

// A capsule is made at the spawn point over the tank and shows itself at its own place in the
// heap inside it, which rises a layer with every row of capsules in the machine. It has no body:
// a tank of a thousand then costs nothing, and the machine throws none of them about. Once the
// heap reaches the tank's top, what comes over it spills away: the capsules are only the
// machine's look, so none of what it holds is lost.
Template capsuleTemplate(const Palette& p) {
  // The colours and places take turns, so the game's random draws are left alone.
  auto made = std::make_shared<int>(0);
  return Template{"capsule", [p, made](GameObject& root) {
                    // The counter is shared through the pointer, so copies of the template go on
                    // with the same sequence. It keeps running after a sale, whereas the heap
                    // count starts again from what is there.
                    int n = (*made)++;
                    // Counted before this root gets the tag, so the capsule leaves itself out: the
                    // first sees 0 and lies in layer 0, the 25th sees 24 and starts layer 1.
                    // Anything else tagged "bluff" would raise the heap as well.
                    int heap = static_cast<int>(findAllWithTag("bluff").size());
                    root.setTag("bluff");
                    float angle = static_cast<float>(n) * 2.4f;
                    // The square root spreads a layer's 24 places evenly over the area; without it
                    // they would crowd in the middle. The first lies at 0.14 of the heap's extent
                    // and the last at 0.99.
                    float r = std::sqrt((static_cast<float>(n % kHeapRow) + 0.5f) / kHeapRow);
                    if (heap >= kHeapRow * kHeapLayers) destroy(root, kSpillAfter);
                    // A capsule over a full heap would come out as layer 6, so it is held at 5 and
                    // shows on the top layer until it is destroyed.
                    float level = static_cast<float>(std::min(heap / kHeapRow, kHeapLayers - 1));
                    vec3 place{r * kHeapSpread.x * std::cos(angle), kHeapFloor + level * kCapsuleSize * 0.8f,
                               r * kHeapSpread.y * std::sin(angle)};
                    // This must stay the root's first child and carry the offset itself, as the
                    // root is left at the spawn point. Turning it 90 degrees lays the capsule on
                    // its side, and 57.3 converts the angle from radians to degrees.
                    kit::shape(root, "look")
                        .mesh(Mesh::capsule)
                        .at(place)
                        .size({kCapsuleSize * 0.7f, kCapsuleSize / 2, kCapsuleSize * 0.7f})
                        .rotated({90, angle * 57.3f, 0})
                        .material(p.capsules[static_cast<size_t>(n % 3)]);
                  }};
}

Template moneyTemplate() {
  // Unlike a chunk, a piece gets no body here and canFly is left at false, so its flight is not
  // switched on by the template.
  return Template{"money piece", [](GameObject& root) {
                    root.scaled(vec3(kMoneySize));
                    root.add<SphereCollider>(0.4f).isTrigger = true;
                    kit::billboard(root, "bill").sprite("money").size(1);
                    root.add<capsuleMoney>();
                  }};
}

void buildField(World& w, const Layout& l, const Palette& p, GameObject& machine) {
  // Half the span of the growers plus the margin: for four across, 1.5 * 1.7 + 3.2 = 5.75.
  float halfWidth = 0.5f * static_cast<float>(l.across - 1) * kGrowerSpacing + kFieldMargin;
  float firstZ = kMachineStart.z + 4;
  float lastZ = firstZ + static_cast<float>(l.rows - 1) * kGrowerSpacing;
  // The near end goes 4 past the pads so that they lie inside the fence. With six rows the field
  // runs from -15 to 6.7, which puts its centre at -4.15 and half its length at 10.85.
  float nearZ = kPadsZ - 4, farZ = lastZ + kFieldMargin;
  vec3 centre{0, 0, (nearZ + farZ) / 2};
  float halfLength = (farZ - nearZ) / 2;
  kit::ground(w, "field").at(centre).size({2 * halfWidth, 2 * halfLength}).material(p.soil);
  // The box is 1 high, so its top is at -0.1, just under the soil. At the same height the two
  // surfaces would flicker through each other.
  kit::shape(w, "meadow")
      .at(centre + vec3(0, -0.6f, 0))
      .size({2 * halfWidth + 40, 1, 2 * halfLength + 40})
      .material(p.grass);
  idle::buildFences(w, {.halfWidth = halfWidth, .halfLength = halfLength, .centre = centre}, p.wall);

  GameObject& growers = w.create("growers");
  // Numbers run across a row and then on to the next, starting at 1. Other code finds growers by
  // these names, so the loops can't be swapped without moving the numbers.
  int n = 0;
  for (int row = 0; row < l.rows; ++row)
    for (int col = 0; col < l.across; ++col) {
      // Centres the row on x 0: four columns stand at -2.55, -0.85, 0.85 and 2.55.
      float x = (static_cast<float>(col) - 0.5f * static_cast<float>(l.across - 1)) * kGrowerSpacing;
      GameObject& g =
          w.create("grower " + str(++n), &growers).at({x, 0, firstZ + static_cast<float>(row) * kGrowerSpacing});
      kit::shape(g, "hole").mesh(Mesh::cylinder).at({0, 0.01f, 0}).size({1, 0.01f, 1}).material(p.hole).decalLayer(1);
      // The tag marks it as something the machine may cut, and it must be a direct child of the
      // object with the capsuleGrower, because the cut finds the grower through the parent.
      GameObject& stack = kit::zone(g, "stack").tag("wc").at({0, kStackStartY, 0}).size(kStackZone);
      for (int i = 0; i < 5; ++i) {
        // One capsule stands in the middle and the others around it, 0.25 out and 0.1 lower, with
        // 1.26 radians or about 72 degrees between them. Adding n to the colour index makes
        // neighbouring growers start with different colours.
        float angle = static_cast<float>(i) * 1.26f;
        vec3 at = i == 0 ? vec3(0) : vec3(0.25f * std::cos(angle), -0.1f, 0.25f * std::sin(angle));
        capsuleShape(stack, "capsule " + str(i + 1), at, p.capsules[static_cast<size_t>(i + n) % 3], 0.3f);
      }
      auto& grower = g.add<capsuleGrower>();
      grower.capsule = &stack;
      grower.player = &machine;
    }
}

void buildPads(World& w, const Palette& p) {
  GameObject& sell = idle::padZone(w, "sell zone", "sell", {-kPadsX, 0, kPadsZ}, {3, 3, 2.5f}, p.sellPad);
  kit::billboard(sell, "sign").sprite("money bag").at({0, 1.4f, 0}).size(1.3f);
  GameObject& upgrade = idle::padZone(w, "upgrade zone", "upgrade", {kPadsX, 0, kPadsZ}, {3, 3, 2.5f}, p.upgradePad);
  kit::billboard(upgrade, "sign").sprite("star").at({0, 1.4f, 0}).size(1.3f);
}

// The knife's blade turns flat in front of the machine about its pivot.
GameObject& buildKnife(GameObject& machine, const Palette& p) {
  World& w = machine.world();
  // The pivot and the knife are siblings at the same spot. The blade keeps the knife on the pivot,
  // so it travels with the machine while turning by itself.
  GameObject& pivot = w.create("knife pivot", &machine).atLocal(kKnifeAt);
  GameObject& knife = w.create("knife", &machine).atLocal(kKnifeAt);
  kit::shape(knife, "blade").at({0, 0, 0}).size({2.3f, 0.08f, 0.26f}).material(p.steel);
  kit::shape(knife, "blade across").at({0, 0, 0}).size({0.26f, 0.08f, 2.3f}).material(p.steel);
  kit::shape(knife, "hub").mesh(Mesh::cylinder).at({0, 0.05f, 0}).size({0.35f, 0.08f, 0.35f}).material(p.dark);
  auto& blade = knife.add<defaultBlade>();
  blade.target = &pivot;
  // Through this the blade learns the machine's knife speed and whether there is room. canRotate
  // must be switched on here, since a blade is off by default.
  blade.parent = &machine;
  blade.canRotate = true;
  return knife;
}

void buildTank(GameObject& machine, const Palette& p) {
  struct Pane {
    const char* name;
    vec3 at;
    vec3 size;
  };
  // Every pane is shifted outward by half its thickness, so the space between them is exactly
  // kTankInside. The front and back are two thicknesses wider to close the corners, and the
  // floor's top is at the tank's own zero, from which the heap is measured.
  const vec3 in = kTankInside;
  const Pane panes[] = {
      {"tank floor", {0, -kGlass / 2, 0}, {in.x, kGlass, in.z}},
      {"tank left", {-in.x / 2 - kGlass / 2, in.y / 2, 0}, {kGlass, in.y, in.z}},
      {"tank right", {in.x / 2 + kGlass / 2, in.y / 2, 0}, {kGlass, in.y, in.z}},
      {"tank back", {0, in.y / 2, -in.z / 2 - kGlass / 2}, {in.x + 2 * kGlass, in.y, kGlass}},
      {"tank front", {0, in.y / 2, in.z / 2 + kGlass / 2}, {in.x + 2 * kGlass, in.y, kGlass}},
  };
  GameObject& tank = machine.world().create("tank", &machine).atLocal(kTankAt);
  for (const Pane& pane : panes) kit::box(tank, pane.name).at(pane.at).size(pane.size).material(p.glass);
}

capsulePlayer& buildMachine(World& w, const Palette& p) {
  idle::WalkerBody walker = idle::walkerBody(w, "machine", kMachineStart, kMachineCollider);
  GameObject& machine = walker.root;
  // Moves the box forward over the knife's hub. driveTo in the tests counts on this 0.6, so the
  // two must change together.
  machine.get<BoxCollider>()->center = kColliderCentre;
  GameObject& model = walker.model;
  kit::shape(model, "body").at({0, 0.75f, 0}).size({1.9f, 0.9f, 2.4f}).material(p.body);
  kit::shape(model, "cab").at({0, 1.45f, 0.55f}).size({1.2f, 0.5f, 0.8f}).material(p.cab);
  for (int i = 0; i < 4; ++i) {
    // The lowest bit picks the side and the first two go in front: wheel 1 is front left, wheel 4
    // back right. At 0.35 up, half their size of 0.7, they just reach the ground.
    float x = i % 2 ? 1.0f : -1.0f, z = i < 2 ? 0.8f : -0.8f;
    kit::shape(model, "wheel " + str(i + 1))
        .mesh(Mesh::cylinder)
        .at({x, 0.35f, z})
        .size({0.7f, 0.15f, 0.7f})
        .rotated({0, 0, 90})
        .material(p.dark);
  }
  for (int i = 0; i < 2; ++i) {
    GameObject& gear = kit::shape(model, i ? "gear right" : "gear left")
                           .mesh(Mesh::cylinder)
                           .at({i ? 0.6f : -0.6f, 1.23f, 0.0f})
                           .size({0.45f, 0.03f, 0.45f})
                           .material(p.steel);
    kit::shape(gear, "tooth").at({0, 0, 0}).size({1.25f, 1.5f, 0.25f}).material(p.steel);
    // Only the left gear gets the flag, so the pair turns in opposite directions.
    gear.add<capsuleGear>().leftRotate = i == 0;
  }
  // The intake is a child of the machine, so whatever flies to it has a goal that moves along. The
  // trigger zone is a separate child with a tag of its own.
  GameObject& insider = w.create("intake", &machine).atLocal(kIntakeAt).setTag("insider");
  kit::shape(insider, "funnel").mesh(Mesh::cylinder).at({0, 0, 0}).size({1.1f, 0.2f, 1.1f}).material(p.dark);
  kit::zone(insider, "intake trigger").tag("trigger").size({1, 0.8f, 1});

  // Built before the stopper, which needs a reference to it.
  GameObject& knife = buildKnife(machine, p);
  GameObject& stopper =
      kit::shape(machine, "cut stopper").at({0, 0.45f, 1.25f}).size({2.1f, 0.2f, 0.12f}).material(p.dark);
  stopper.add<capsuleDontcut>().knife = &knife;
  buildTank(machine, p);

  auto& player = machine.add<capsulePlayer>();
  const Template arrival = cutEffect({1, 0.9f, 0.5f, 1}, 10, "arrival");
  // Lists the fields in the same order as kChunks, so the loop can pair template and row by index.
  // Swapping two entries would give a stack height the wrong size without any error.
  Template capsulePlayer::*fields[] = {&capsulePlayer::c,  &capsulePlayer::c2, &capsulePlayer::c3, &capsulePlayer::c4,
                                       &capsulePlayer::c5, &capsulePlayer::c6, &capsulePlayer::c7};
  for (size_t i = 0; i < 7; ++i) player.*fields[i] = chunkTemplate(kChunks[i], p, arrival);
  player.cutPar = cutEffect({0.9f, 0.95f, 1, 1}, 16, "cut");
  // Sits at 2.55 above the machine's root. kHeapFloor measures back down by the same tank height
  // and gap, so both follow if either constant changes.
  player.spawnPoint = &w.create("spawn point", &machine).atLocal(kTankAt + vec3(0, kTankInside.y + kSpawnAbove, 0));
  player.cutStopper = &stopper;
  player.moneyPrefab = moneyTemplate();
  player.capsulePrefab = capsuleTemplate(p);
  player.winPar = kit::winConfetti(machine, "win particles").at({0, 2, 0});
  return player;
}

void buildInterface(World& w, capsulePlayer& player) {
  GameObject& canvas = kit::canvas(w);
  player.joystick = &kit::joystick(canvas);
  player.moneyText = &idle::moneyCounter(canvas);
  kit::icon(canvas, "capsule icon").sprite("capsule").at(kNeedAt - vec2(380, 0)).size({100, 100});
  player.needText = kit::text(canvas, "need text").at(kNeedAt + vec2(40, 0)).size({760, 120}).fontSize(80).get<Text>();
  // Starts hidden, as a machine that has just been loaded has room.
  player.fullText = kit::text(canvas, "full text")
                        .at(kFullAt)
                        .size({800, 110})
                        .value("Full!")
                        .fontSize(80)
                        .colour(kit::colours::bad)
                        .hidden();

  // The texts must fit the values a new game starts with: the knife starts at 200, which is
  // already "LVL 7" at $700. The capacity row is not rewritten during play, so its "Max" is what
  // the player keeps seeing. The first word also begins the names of the row's label and button
  // objects.
  const idle::MenuRow<capsulePlayer> rows[] = {
      {"grow", "Grow Speed", &player.growLevelText, &player.growPriceText, &capsulePlayer::upgradeGrowSpeed, "LVL 1",
       "$100"},
      {"knife", "Knife Speed", &player.knifeLevelText, &player.knifePriceText, &capsulePlayer::upgradeKnifeSpeed,
       "LVL 7", "$700"},
      {"speed", "Move Speed", &player.speedLevelText, &player.speedPriceText, &capsulePlayer::upgradeMoveSpeed, "LVL 1",
       "$100"},
      {"capacity", "Capacity", &player.capacityLevelText, &player.capacityPriceText, &capsulePlayer::upgradeCapacity,
       "LVL 1", "Max"},
  };
  GameObject& menu = idle::upgradeMenu<capsulePlayer>(canvas, player, rows, kMenu);
  idle::closeButton(menu, player, &capsulePlayer::close, kMenu);
  // Switched off only after the rows and the close button are in it. Entering the upgrade pad
  // shows it and leaving hides it.
  menu.setActive(false);
  player.upgradeMenu = &menu;

  // Shown by the win. No press is wired to it here, since the next scene loads on its own a few
  // seconds later.
  GameObject& win = kit::panel(canvas, "winButton").at({0, 150}).size({900, 420}).hidden();
  kit::text(win, "title").at({0, 60}).size({860, 200}).value("Level Complete!").fontSize(110);
  kit::text(win, "next").at({0, -110}).size({700, 100}).value("Next field...").fontSize(64).colour({1, 0.9f, 0.4f, 1});
  player.winButton = &win;
}

void buildLevel(World& w, const Layout& l) {
  Palette p;
  kit::sun(w);
  // The machine comes first: the growers take a reference to it, the interface fills its text
  // fields, and the search for "knife" below finds something only once it has been built.
  capsulePlayer& player = buildMachine(w, p);
  buildField(w, l, p, player.gameObject());
  buildPads(w, p);
  buildInterface(w, player);
  // The camera starts at (0, 13, -18.5) and looks at (0, 0, -6), a little ahead of the machine.
  GameObject& camera = kit::camera(w).at(kMachineStart + kCameraOffset).lookAt(kMachineStart + kCameraAim);
  auto& follow = camera.add<minionCamera>();
  follow.target = &player.gameObject();
  follow.knife = w.find("knife");
}

// A ball on a plain ground; "space" hands the camera to a knife that turns at its own speed.
void buildBallTest(World& w) {
  Palette p;
  kit::sun(w);
  kit::ground(w, "field").at({0, 0, 0}).size({20, 20}).material(p.soil);
  GameObject& ball = kit::ball(w, "test ball").at({0, 0.4f, 0}).size(0.8f).material(p.body);
  GameObject& knife = w.create("knife").at({4, 0.3f, 4});
  kit::shape(knife, "blade").size({2.0f, 0.05f, 0.22f}).material(p.steel);
  // This blade gets neither target nor parent, so it turns where it stands at the speed set below.
  auto& blade = knife.add<defaultBlade>();
  blade.canRotate = true;
  blade.rotationSpeed = 200;
  // Hidden until "space" is pressed, when the knife appears, the ball goes and the camera changes
  // its target.
  knife.setActive(false);
  GameObject& canvas = kit::canvas(w);
  GameObject& camera = kit::camera(w).at(vec3(0, 0.4f, 0) + kCameraOffset).lookAt({0, 0.4f, 3});
  auto& follow = camera.add<minionCamera>();
  follow.target = &ball;
  follow.ball = &ball;
  follow.knife = &knife;
  auto& test = ball.add<capsuleBall>();
  test.knife = &knife;
  test.cam = &camera;
  test.joystick = &kit::joystick(canvas);
}

// The fields grow from 24 to 42 to 128 growers. The names are the ones the win asks for, so
// renaming one here would break the way to the next level.
const Layout kLayouts[] = {{"capsul cut", 4, 6}, {"capsul cut2", 6, 7}, {"capsul cut3", 8, 16}};

// The builder captures nothing and reads the layout when the scene is loaded, which works because
// kLayouts lives as long as the program.
SceneRegistration r1{kLayouts[0].name, [](World& w) { buildLevel(w, kLayouts[0]); }};
SceneRegistration r2{kLayouts[1].name, [](World& w) { buildLevel(w, kLayouts[1]); }};
SceneRegistration r3{kLayouts[2].name, [](World& w) { buildLevel(w, kLayouts[2]); }};
TestSceneRegistration ball{"capsul ball", buildBallTest};

}  // namespace
