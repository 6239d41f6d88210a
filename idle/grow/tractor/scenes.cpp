// The tractor harvest idle: a grass field inside four fences and solid walls, crystals and plants
// in rows at the far end, the sell and upgrade zones at the near end. The tractor carries its
// blade and its rotor at the front and a hopper at the back where the stacks pile up.
#include <string>
#include <vector>

#include "common/scene_kit.h"
#include "idle/common/fence.h"
#include "idle/common/menu.h"
#include "idle/common/walker_scene.h"
#include "idle/grow/tractor/tractor.h"

using namespace engine;

namespace {

constexpr float kHalfWidth = 8;
constexpr float kHalfLength = 12;
constexpr float kZoneHeight = 3;

// Midway between the two pads: they reach in to x -3.5 and 3.5, while the rotor, the widest part
// of the tractor at 3.2, reaches only 1.6 to each side, so play starts with neither touched.
constexpr vec3 kTractorStart{0, 0, -8};
constexpr vec3 kTractorCollider{1.6f, 1.4f, 2.4f};
constexpr vec3 kCameraOffset{0, 16, -11};

constexpr vec3 kBladeAt{0, 0.45f, 1.9f};
constexpr vec3 kBladeZone{2.6f, 0.9f, 0.5f};
constexpr vec3 kRotorAt{0, 0.45f, 2.9f};
constexpr vec3 kRotorZone{3.2f, 0.9f, 0.35f};
constexpr vec3 kHopperAt{0, 0, -1.9f};
constexpr vec3 kHopperZone{2.2f, 2.6f, 2.2f};

// The stacks in the hopper: dollars in layers of 3 x 3, diamonds in a row of layers of 2 x 2.
constexpr int kDollarItems = 36;
constexpr int kDiamondItems = 16;
constexpr float kItemStep = 0.5f;
constexpr float kLayerStep = 0.22f;

constexpr vec3 kSellAt{-5, 0, -8};
constexpr vec3 kUpgradeAt{5, 0, -8};
constexpr vec3 kPadZone{3, kZoneHeight, 3};

constexpr idle::MenuLook kMenu{};

// The field: crystals in a grid and plants in a grid, each from a corner and a spacing.
struct Grid {
  vec3 from;
  int across, deep;
  float step;
};
struct Layout {
  const char* name;
  Grid crystals;
  Grid plants;
};
const Layout kLayouts[] = {
    {"tractor", {{-3, 0, 2}, 3, 3, 2}, {{2, 0, 2}, 3, 4, 1.5f}},
    {"tractor2", {{-6, 0, 0}, 4, 3, 2}, {{1, 0, 0}, 4, 5, 1.5f}},
    {"tractor3", {{-2, 0, 6}, 3, 4, 1.5f}, {{-6, 0, -1}, 8, 3, 1.6f}},
    {"tractor4", {{1, 0, -2}, 4, 6, 1.6f}, {{-6, 0, 2}, 4, 6, 1.5f}},
    {"tractor5", {{-6, 0, 5}, 7, 3, 1.8f}, {{-6, 0, -2}, 7, 4, 1.8f}},
};

struct Palette {
  MaterialRef grass = kit::material("grass", kit::colours::grass);
  MaterialRef wall = kit::material("wall", {0.55f, 0.4f, 0.25f, 1});
  MaterialRef body = kit::material("tractor body", {0.85f, 0.15f, 0.12f, 1});
  MaterialRef cabin = kit::material("cabin", {0.75f, 0.9f, 1, 1});
  MaterialRef tyre = kit::material("tyre", kit::colours::dark);
  MaterialRef steel = kit::material("steel", {0.7f, 0.72f, 0.75f, 1});
  MaterialRef hopper = kit::material("hopper", {0.95f, 0.75f, 0.2f, 1});
  MaterialRef cash = kit::material("cash", {0.35f, 0.75f, 0.35f, 1});
  MaterialRef crystal = kit::material("crystal", {0.45f, 0.85f, 1, 1});
  MaterialRef leaf = kit::material("leaf", {0.2f, 0.6f, 0.2f, 1});
  MaterialRef sell = kit::material("sell plate", kit::colours::coin);
  MaterialRef upgrade = kit::material("upgrade plate", kit::colours::blue);
};

// Twelve blades, each level longer and brighter than the one before.
void buildBlades(GameObject& blade, playerTractor& t) {
  // Level order: setBlade() in tractor.cpp lists the same twelve references and shows the one at
  // bladeLevel.
  Ref<GameObject>* models[] = {&t.b, &t.b2, &t.b3, &t.b4, &t.b5, &t.b6, &t.b7, &t.b8, &t.b9, &t.b10, &t.b11, &t.b12};
  for (int n = 1; n <= 12; ++n) {
    // Runs from 0 at level 1 to 1 at level 12, so the bars grow from 2.2 to 2.5 and the colour
    // goes from (0.6, 0.6, 0.65) to (1, 0.8, 0.15).
    float k = static_cast<float>(n - 1) / 11;
    MaterialRef m = kit::material("blade " + str(n), {0.6f + 0.4f * k, 0.6f + 0.2f * k, 0.65f - 0.5f * k, 1});
    float reach = 2.2f + 0.3f * k;
    GameObject& model = blade.world().create("blade model " + str(n), &blade);
    kit::shape(model, "bar").size({reach, 0.08f, 0.3f}).material(m);
    kit::shape(model, "cross").size({0.3f, 0.08f, reach}).material(m);
    // The tractor starts at blade level 1 and calls setBlade() only after a purchase, so the first
    // model has to be visible from the beginning.
    model.setActive(n == 1);
    *models[n - 1] = &model;
  }
}

// Items are made in filling order, layer by layer from the bottom, because PieceStack shows slot 0
// first. A null `sprite` leaves them without a picture.
std::vector<Ref<GameObject>> buildStack(GameObject& hopper, const char* name, int count, int across, vec3 from,
                                        const MaterialRef& m, const char* sprite) {
  std::vector<Ref<GameObject>> items;
  int layer = across * across;
  for (int i = 0; i < count; ++i) {
    // For i = 13 and across = 3 a layer holds 9, so this is place 4 of layer 1: column 1, row 1,
    // at (0.5, 0.22, 0.5) from the first item.
    int inLayer = i % layer;
    vec3 at = from + vec3(static_cast<float>(inLayer % across) * kItemStep, static_cast<float>(i / layer) * kLayerStep,
                          static_cast<float>(inLayer / across) * kItemStep);
    GameObject& item =
        kit::shape(hopper, std::string(name) + " " + str(i + 1)).at(at).size({0.42f, 0.18f, 0.42f}).material(m);
    if (sprite) kit::billboard(item, "picture").sprite(sprite).at({0, 1.2f, 0}).size(1.2f);
    item.setActive(false);
    items.emplace_back(&item);
  }
  return items;
}

// Returns the tractor and hands out the rotor through `rotorOut`; the field and the interface are
// wired to these two.
playerTractor& buildTractor(World& w, const Palette& p, releaseToCut*& rotorOut) {
  idle::WalkerBody body = idle::walkerBody(w, "tractor", kTractorStart, kTractorCollider);
  GameObject& m = body.model;
  kit::shape(m, "body").at({0, 0.75f, 0.3f}).size({1.4f, 0.7f, 2}).material(p.body);
  kit::shape(m, "cabin").at({0, 1.45f, -0.2f}).size({1.2f, 0.8f, 1}).material(p.cabin);
  for (float x : {-0.85f, 0.85f}) {
    kit::shape(m, "back wheel")
        .mesh(Mesh::cylinder)
        .at({x, 0.55f, -0.3f})
        .size({1.1f, 0.15f, 1.1f})
        .rotated({0, 0, 90})
        .material(p.tyre);
    kit::shape(m, "front wheel")
        .mesh(Mesh::cylinder)
        .at({x, 0.35f, 1})
        .size({0.7f, 0.12f, 0.7f})
        .rotated({0, 0, 90})
        .material(p.tyre);
  }
  auto& t = body.root.add<playerTractor>();

  // The blade assembly keeps its world orientation; the blade turns about its own pivot.
  GameObject& assembly = w.create("blade assembly", &body.root).atLocal(kBladeAt);
  assembly.add<harvestBladeParent>();
  GameObject& pivot = w.create("blade pivot", &assembly);
  // The tag makes it a cutter to isCutter(). Blade and pivot are both left at the assembly's
  // origin, so turning around the pivot spins the blade on the spot.
  GameObject& blade = kit::zone(assembly, "blade").tag("bluff").size(kBladeZone);
  auto& hb = blade.add<harvestBlade>();
  hb.target = &pivot;
  hb.player = &body.root;
  buildBlades(blade, t);

  GameObject& rotorPivot = w.create("rotor pivot", &body.root).atLocal(kRotorAt);
  // Placed where its pivot is, so it also spins on the spot. Unlike the blade it hangs directly
  // under the root and turns with the tractor.
  GameObject& rotor = kit::zone(body.root, "rotor").tag("bluff").at(kRotorAt).size(kRotorZone);
  kit::shape(rotor, "rotor bar").size({kRotorZone.x, 0.12f, 0.2f}).material(p.steel);
  rotorOut = &rotor.add<releaseToCut>();
  rotorOut->target = &rotorPivot;

  // The "coin" tag makes contact with the hopper credit a piece whether or not it may fly.
  GameObject& hopper = kit::zone(body.root, "hopper").tag("coin").at(kHopperAt).size(kHopperZone).centre({0, 1.3f, 0});
  kit::shape(hopper, "floor").at({0, 0.4f, 0}).size({2, 0.1f, 2}).material(p.hopper);
  for (float x : {-1.0f, 1.0f}) kit::shape(hopper, "side").at({x, 0.7f, 0}).size({0.08f, 0.6f, 2}).material(p.hopper);
  t.dollars = buildStack(hopper, "dollar", kDollarItems, 3, {-0.9f, 0.55f, -0.9f}, p.cash, nullptr);
  t.diamonds = buildStack(hopper, "diamond", kDiamondItems, 2, {0.55f, 0.55f, -0.9f}, p.crystal, nullptr);
  return t;
}

// What a cut crystal leaves behind: a picture with a trigger collider, which reports touching the
// hopper without being stopped by it, and the component that flies it to the stack.
Template diamondPiece(const Palette& p) {
  return Template{"diamond piece", [p](GameObject& root) {
                    root.add<SphereCollider>(0.3f).isTrigger = true;
                    kit::billboard(root, "picture").sprite("diamond").size(0.6f);
                    root.add<moneyHarvestedDiamond>();
                  }};
}

void buildField(World& w, const Layout& l, const Palette& p, releaseToCut& rotor) {
  Template piece = diamondPiece(p);
  const Grid& c = l.crystals;
  for (int i = 0; i < c.across; ++i)
    for (int j = 0; j < c.deep; ++j) {
      vec3 at = c.from + vec3(static_cast<float>(i) * c.step, 0, static_cast<float>(j) * c.step);
      GameObject& crystal = kit::zone(w, "crystal").at(at).size({0.8f, 1.6f, 0.8f}).centre({0, 0.8f, 0});
      kit::shape(crystal, "gem")
          .mesh(Mesh::cube)
          .at({0, 0.6f, 0})
          .size({0.45f, 1.1f, 0.45f})
          .rotated({0, 45, 0})
          .material(p.crystal);
      crystal.add<moneyharvestDiamond>().moneyPrefab = piece;
    }
  const Grid& g = l.plants;
  for (int i = 0; i < g.across; ++i)
    for (int j = 0; j < g.deep; ++j) {
      // Plants begin at height 1 because moneyharvestPlant::start() lowers each by a random number
      // of quarter-unit steps.
      vec3 at = g.from + vec3(static_cast<float>(i) * g.step, 1, static_cast<float>(j) * g.step);
      GameObject& plant = w.create("plant").at(at);
      // One of eight headings, the same on each run: plant (1, 2) gives 13 % 8 = 5, so 225
      // degrees. The heading is more than looks, as a cut throws the plant along its forward axis.
      plant.transform().setRotation(euler(0, static_cast<float>((i * 7 + j * 3) % 8) * 45, 0));
      auto& rb = plant.add<Rigidbody>();
      // Kinematic until a running rotor releases it, so a standing plant stays put. After that it
      // slides level, with height and rotation frozen, and the drag slows it down.
      rb.isKinematic = true;
      rb.mass = 20;
      rb.drag = 2;
      rb.constraints = RigidbodyConstraints::freezeRotation | RigidbodyConstraints::freezePositionY;
      plant.add<SphereCollider>(0.45f).isTrigger = true;
      kit::shape(plant, "stem").mesh(Mesh::cylinder).at({0, -0.4f, 0}).size({0.12f, 0.6f, 0.12f}).material(p.leaf);
      kit::billboard(plant, "picture").sprite("money").at({0, 0.3f, 0}).size(0.8f);
      auto& mp = plant.add<moneyharvestPlant>();
      // The plant reads canCut from the rotor, even when the blade is what touches it.
      mp.cutter = &rotor.gameObject();
    }
}

// Fills the references the tractor works through, so it has to run before the tractor's first
// update(), which writes to moneyText and fullText.
void buildInterface(World& w, playerTractor& t, releaseToCut& rotor) {
  GameObject& canvas = kit::canvas(w);
  t.joystick = &kit::joystick(canvas);
  t.moneyText = &idle::moneyCounter(canvas);

  GameObject& banner = kit::panel(canvas, "full banner").at({0, 640}).size({960, 130});
  t.fullText = kit::text(banner, "full text").size({920, 110}).fontSize(64).colour({1, 0.85f, 0.3f, 1}).get<Text>();
  banner.setActive(false);
  t.fullObj = &banner;

  kit::button(canvas, "cut button")
      .at({380, -480})
      .size({260, 160})
      .label("CUT")
      .colour(kit::colours::buttonRed)
      .onClick(rotor, &releaseToCut::setCut);

  // The starting texts agree with the first ladder steps: blade 100 x (1 + 1) = 200, capacity 50 x
  // (1 + 2) = 150. writeRows() replaces them while the tractor is on the upgrade pad, which
  // matters when a higher capacity level was saved.
  const idle::MenuRow<playerTractor> rows[] = {
      {"blade", "Blade", &t.bladeLevelText, &t.bladePriceText, &playerTractor::upgradeBlade, "LVL 1", "$200"},
      {"capacity", "Capacity", &t.capacityLevelText, &t.capacityPriceText, &playerTractor::upgradeCapacity, "LVL 1",
       "$150"},
  };
  GameObject& menu = idle::upgradeMenu<playerTractor>(canvas, t, rows, kMenu);
  idle::closeButton(menu, t, &playerTractor::close, kMenu);
  menu.setActive(false);
  t.upgradeMenu = &menu;

  GameObject& win = kit::panel(canvas, "win panel").at({0, 200}).size({900, 360});
  kit::text(win, "title").size({860, 280}).value("Level Complete!").fontSize(100);
  win.setActive(false);
  t.winObj = &win;
}

void buildLevel(World& w, const Layout& l) {
  Palette p;
  kit::sun(w);
  kit::ground(w, "field").size({2 * kHalfWidth + 4, 2 * kHalfLength + 4}).material(p.grass);
  idle::buildFences(w, {.halfWidth = kHalfWidth, .halfLength = kHalfLength, .fenceHeight = kZoneHeight}, p.wall);
  releaseToCut* rotor = nullptr;
  // The tractor comes first because this call sets `rotor`, which the field and the interface
  // dereference.
  playerTractor& t = buildTractor(w, p, rotor);
  buildField(w, l, p, *rotor);
  GameObject& sell = idle::padZone(w, "sell", "sell", kSellAt, kPadZone, p.sell);
  kit::billboard(sell, "sell sign").sprite("money bag").at({0, 1, 0}).size(1.2f);
  GameObject& up = idle::padZone(w, "upgrade", "upgrade", kUpgradeAt, kPadZone, p.upgrade);
  kit::billboard(up, "upgrade sign").sprite("star").at({0, 1, 0}).size(1.2f);
  kit::camera(w).at(kTractorStart + kCameraOffset).lookAt(kTractorStart + vec3(0, 0, 2)).follow(t.gameObject());
  t.winPar = kit::winConfetti(t.gameObject(), "win particles").at({0, 2, 0});
  buildInterface(w, t, *rotor);
}

struct Registrations {
  Registrations() {
    // The lambda keeps a reference to the layout, so kLayouts must outlive it, as a static array
    // does. It is also defined above this object and therefore ready when the constructor runs.
    for (const Layout& l : kLayouts) SceneRegistry::add(l.name, [&l](World& w) { buildLevel(w, l); });
  }
} registrations;

}  // namespace
