// The bakery farm: a walled farm yard with the mowing field in the middle, three animal pens on
// the left, four processing houses around it, the sell stall and the upgrade stand at the
// bottom. The buildings stand on their plots hidden until they are unlocked; the walker
// carries its stacks on its back and its cutter in front.
#include <span>
#include <string>
#include <vector>

#include "bakery/bakery.h"
#include "bakery/buildings.h"
#include "common/scene_kit.h"
#include "idle/common/walker.h"

using namespace engine;
using bakery::Good;

namespace {

// The yard: x from kYardMin.x to kYardMax.x, z from kYardMin.y to kYardMax.y.
constexpr vec2 kYardMin{-27, -25};
constexpr vec2 kYardMax{12, 26};
constexpr float kFenceDepth = 1;
constexpr float kWallThickness = 1;
constexpr float kWallHeight = 1.2f;
constexpr float kZoneHeight = 3;

constexpr vec3 kWalkerStart{-8, 0, -8};
constexpr vec3 kCameraOffset{0, 17, -10.5f};
constexpr vec3 kCameraAim{0, 0, 1.5f};
constexpr float kWalkerScale = 1.3f;
constexpr vec3 kStackPoint{0, 0.8f, -0.5f};    // on the walker's back
constexpr float kStackScale = 0.95f;           // goods in a stack, against goods on the ground
constexpr vec3 kCutterPoint{0, 0.25f, 1.05f};  // in front of its feet

// The mowing field; the walker shows its cutter within 20 units of its middle.
constexpr vec3 kMidfield{-5.5f, 0, 12};
constexpr vec2 kFieldSize{11, 24};
constexpr int kFurrows = 6;

constexpr vec3 kSellAt{-5, 0, -19};
constexpr vec3 kUpgradeAt{-11.5f, 0, -13};
constexpr vec3 kZoneSize{3.2f, kZoneHeight, 3.2f};
constexpr float kSignSpacing = 0.9f;

// Canvas layout (units from the screen's centre).
constexpr vec2 kMoneyAt{60, 840};
constexpr vec2 kGaugeAt{400, 840};
constexpr vec2 kSoldTextAt{0, 430};
// The capacity gauge's pictures, from a little carried (1) to full (10).
constexpr const char* kGaugePictures[] = {"green",  "green",  "green",  "yellow", "yellow",
                                          "yellow", "orange", "orange", "orange", "red"};
constexpr vec2 kRowSize{940, 170};
constexpr float kRowsTop = -400;
constexpr float kRowGap = 185;
constexpr vec2 kAnimalMenuAt{0, -560};
constexpr vec2 kAnimalMenuSize{900, 380};

// --- looks ---

// A good as an object: a primitive and, for some, a second part on top.
struct Part {
  Mesh mesh;
  vec3 at;
  vec3 size;
  Colour colour;
  vec3 turn{0};
};
struct GoodLook {
  Good good;
  float height;  // the next one in a stack stands this much higher
  Part body;
  Part top;  // none when its size is 0
};
const GoodLook kGoodLooks[] = {
    {Good::hay, 0.34f, {Mesh::cube, {0, 0.16f, 0}, {0.55f, 0.32f, 0.42f}, {0.92f, 0.82f, 0.42f, 1}}, {}},
    {Good::milk,
     0.42f,
     {Mesh::cylinder, {0, 0.18f, 0}, {0.24f, 0.18f, 0.24f}, {1, 1, 1, 1}},
     {Mesh::cylinder, {0, 0.39f, 0}, {0.12f, 0.03f, 0.12f}, {0.2f, 0.45f, 1, 1}}},
    {Good::cheese, 0.24f, {Mesh::cylinder, {0, 0.11f, 0}, {0.5f, 0.11f, 0.5f}, {1, 0.74f, 0.1f, 1}}, {}},
    {Good::meat, 0.3f, {Mesh::sphere, {0, 0.15f, 0}, {0.5f, 0.3f, 0.38f}, {0.85f, 0.3f, 0.3f, 1}}, {}},
    {Good::egg, 0.3f, {Mesh::sphere, {0, 0.15f, 0}, {0.24f, 0.3f, 0.24f}, {1, 0.96f, 0.86f, 1}}, {}},
    {Good::flour, 0.36f, {Mesh::cube, {0, 0.17f, 0}, {0.46f, 0.34f, 0.32f}, {0.97f, 0.95f, 0.9f, 1}}, {}},
    {Good::burger,
     0.28f,
     {Mesh::cylinder, {0, 0.07f, 0}, {0.46f, 0.07f, 0.46f}, {0.45f, 0.22f, 0.1f, 1}},
     {Mesh::sphere, {0, 0.17f, 0}, {0.48f, 0.2f, 0.48f}, {0.92f, 0.62f, 0.25f, 1}}},
    {Good::cake,
     0.32f,
     {Mesh::cylinder, {0, 0.12f, 0}, {0.5f, 0.12f, 0.5f}, {1, 0.6f, 0.75f, 1}},
     {Mesh::cylinder, {0, 0.27f, 0}, {0.5f, 0.03f, 0.5f}, {1, 1, 1, 1}}},
    {Good::log,
     0.26f,
     {Mesh::cylinder, {0, 0.13f, 0}, {0.26f, 0.32f, 0.26f}, {0.55f, 0.34f, 0.16f, 1}, {0, 0, 90}},
     {}},
};

const GoodLook& lookOf(Good good) { return kGoodLooks[static_cast<int>(good)]; }

// One material for each part of each good, shared by every object of it.
struct GoodMaterials {
  std::vector<MaterialRef> body, top;
  GoodMaterials() {
    for (const GoodLook& look : kGoodLooks) {
      std::string name = bakery::row(look.good).name;
      body.push_back(kit::material(name, look.body.colour));
      top.push_back(kit::material(name + " top", look.top.colour));
    }
  }
};

struct Palette {
  MaterialRef grass = kit::material("grass", kit::colours::grass);
  MaterialRef field = kit::material("mowing field", {0.33f, 0.62f, 0.22f, 1});
  MaterialRef furrow = kit::material("furrow", {0.29f, 0.55f, 0.19f, 1});
  MaterialRef dirt = kit::material("dirt", {0.7f, 0.55f, 0.36f, 1});
  MaterialRef path = kit::material("path", {0.86f, 0.74f, 0.52f, 1});
  MaterialRef wood = kit::material("wood", {0.55f, 0.36f, 0.2f, 1});
  MaterialRef leaves = kit::material("leaves", {0.2f, 0.55f, 0.22f, 1});
  MaterialRef wall = kit::material("wall", {0.62f, 0.5f, 0.38f, 1});
  MaterialRef overalls = kit::material("overalls", kit::colours::blue);
  MaterialRef shirt = kit::material("shirt", kit::colours::bad);
  MaterialRef skin = kit::material("skin", {0.96f, 0.8f, 0.65f, 1});
  MaterialRef straw = kit::material("straw hat", {0.95f, 0.82f, 0.4f, 1});
  MaterialRef steel = kit::material("steel", {0.75f, 0.78f, 0.82f, 1});
  MaterialRef steel2 = kit::material("blue steel", {0.45f, 0.65f, 0.95f, 1});
  MaterialRef steel3 = kit::material("red steel", {0.95f, 0.35f, 0.2f, 1});
  MaterialRef sellPad = kit::material("sell pad", kit::colours::good);
  MaterialRef upgradePad = kit::material("upgrade pad", kit::colours::coin);
  MaterialRef deliveryPad = kit::material("delivery pad", {0.98f, 0.9f, 0.55f, 1});
  MaterialRef buyPad = kit::material("buy pad", {0.55f, 0.8f, 1, 1});
  MaterialRef awning = kit::material("awning", kit::colours::bad);
  MaterialRef white = kit::material("white", kit::colours::white);
  MaterialRef black = kit::material("black", kit::colours::dark);
  MaterialRef pink = kit::material("pink", {1, 0.68f, 0.72f, 1});
  MaterialRef red = kit::material("comb", {0.9f, 0.15f, 0.15f, 1});
  MaterialRef bill = kit::material("bill", {0.3f, 0.72f, 0.35f, 1});
  MaterialRef billMark = kit::material("bill mark", {0.75f, 0.95f, 0.7f, 1});
  GoodMaterials goods;
};

GameObject& part(World& w, const std::string& name, const Part& p, const MaterialRef& m, GameObject& parent) {
  return kit::shape(w, name, p.mesh, p.at, p.size, m, &parent).rotated(p.turn);
}

// One good standing at `at` (local to `parent`).
GameObject& goodObject(World& w, const std::string& name, Good good, vec3 at, GameObject& parent,
                       const GoodMaterials& m) {
  const GoodLook& look = lookOf(good);
  auto i = static_cast<size_t>(good);
  GameObject& o = w.create(name, &parent).atLocal(at);
  part(w, bakery::row(good).name, look.body, m.body[i], o);
  if (look.top.size != vec3(0)) part(w, std::string(bakery::row(good).name) + " top", look.top, m.top[i], o);
  return o;
}

// Text over the world, facing the follow camera.
GameObject& sign(World& w, const std::string& name, const std::string& text, vec3 at, GameObject* parent,
                 float size = 0.8f, const std::string& icon = "") {
  GameObject& o = w.create(name, parent);
  if (parent)
    o.atLocal(at);
  else
    o.at(at);
  vec3 world = o.transform().position();
  o.transform().lookAt(world - kCameraOffset);
  auto& mesh = o.add<TextMesh>();
  mesh.text = text;
  mesh.size = size;
  mesh.icon = icon;
  return o;
}

// A trigger zone tagged `tag` with a flat pad to stand on.
GameObject& zone(World& w, const std::string& name, const std::string& tag, vec3 at, vec3 size, const MaterialRef& pad,
                 GameObject* parent = nullptr) {
  GameObject& o = w.create(name, parent).setTag(tag);
  if (parent)
    o.atLocal(at);
  else
    o.at(at);
  o.add<BoxCollider>(size, vec3(0, size.y / 2, 0)).isTrigger = true;
  kit::shape(w, "pad", Mesh::cube, {0, 0.03f, 0}, {size.x, 0.06f, size.z}, pad, &o);
  return o;
}

// --- the walker ---

void buildStacks(World& w, playerBakery& walker, GameObject& body, const Palette& p) {
  for (const bakery::GoodRow& row : bakery::kGoods) {
    const GoodLook& look = lookOf(row.good);
    std::vector<Ref<GameObject>*> fields = walker.stack(row.good);
    for (size_t i = 0; i < fields.size(); ++i) {
      vec3 at = kStackPoint + vec3(0, kStackScale * look.height * static_cast<float>(i), 0);
      GameObject& o = goodObject(w, std::string(row.name) + " carried " + str(static_cast<int>(i + 1)), row.good, at,
                                 body, p.goods);
      o.scaled(kStackScale);
      o.setActive(false);
      *fields[i] = &o;
    }
  }
}

void buildCutters(World& w, playerBakery& walker, GameObject& body, const Palette& p) {
  struct Cutter {
    Ref<GameObject> playerBakery::*field;
    float size;
    const MaterialRef* steel;
  };
  const Cutter cutters[] = {{&playerBakery::blade, 0.8f, &p.steel},
                            {&playerBakery::blade2, 1.1f, &p.steel2},
                            {&playerBakery::blade3, 1.4f, &p.steel3}};
  for (int i = 0; i < 3; ++i) {
    const Cutter& c = cutters[i];
    GameObject& model = w.create("cutter " + str(i + 1), &body).atLocal(kCutterPoint + vec3(0, 0, c.size / 2 - 0.4f));
    kit::shape(w, "disc", Mesh::cylinder, {0, 0, 0}, {c.size, 0.03f, c.size}, *c.steel, &model);
    kit::shape(w, "bar", Mesh::cube, {0, 0.02f, 0}, {c.size * 1.05f, 0.05f, 0.12f}, p.black, &model);
    kit::shape(w, "handle", Mesh::cube, {0, 0.35f, -c.size / 2}, {0.06f, 0.7f, 0.06f}, p.black, &model)
        .rotated({-35, 0, 0});
    model.setActive(false);
    walker.*c.field = &model;
  }
}

playerBakery& buildWalker(World& w, const Palette& p) {
  // A little larger than life, so the walker reads beside its stack from the camera's height.
  GameObject& body = w.create("walker").at(kWalkerStart).rotated({0, 180, 0}).scaled(kWalkerScale).setTag("Player");
  auto& rb = body.add<Rigidbody>();
  rb.useGravity = false;
  rb.constraints = RigidbodyConstraints::freezeRotation | RigidbodyConstraints::freezePositionY;
  auto& collider = body.add<CapsuleCollider>(0.45f, 1.8f);
  collider.center = {0, 0.95f, 0};
  kit::shape(w, "legs", Mesh::capsule, {0, 0.45f, 0}, {0.55f, 0.4f, 0.45f}, p.overalls, &body);
  kit::shape(w, "shirt", Mesh::capsule, {0, 1.0f, 0}, {0.62f, 0.32f, 0.5f}, p.shirt, &body);
  kit::shape(w, "head", Mesh::sphere, {0, 1.55f, 0}, vec3(0.5f), p.skin, &body);
  kit::shape(w, "hat brim", Mesh::cylinder, {0, 1.76f, 0}, {0.8f, 0.02f, 0.8f}, p.straw, &body);
  kit::shape(w, "hat top", Mesh::cylinder, {0, 1.86f, 0}, {0.42f, 0.1f, 0.42f}, p.straw, &body);
  kit::shape(w, "nose", Mesh::sphere, {0, 1.52f, 0.25f}, vec3(0.1f), p.skin, &body);

  auto& walker = body.add<playerBakery>();
  buildStacks(w, walker, body, p);
  buildCutters(w, walker, body, p);
  return walker;
}

// The bill: a green note that lies flat once turned, with a trigger around it.
Template billTemplate(const Palette& p) {
  return {"bill", [p](GameObject& root) {
            World& w = root.world();
            kit::shape(w, "note", Mesh::cube, {0, 0, 0}, {0.7f, 0.36f, 0.04f}, p.bill, &root);
            kit::shape(w, "mark", Mesh::cylinder, {0, 0, -0.025f}, {0.16f, 0.005f, 0.16f}, p.billMark, &root)
                .rotated({90, 0, 0});
            root.add<BoxCollider>(vec3(0.8f, 0.5f, 0.4f)).isTrigger = true;
            root.add<bakeryMoney>();
          }};
}

// --- the yard ---

// Returns the middle of the mowing field.
GameObject& buildYard(World& w, const Palette& p) {
  vec2 size = kYardMax - kYardMin;
  vec2 centre = (kYardMax + kYardMin) * 0.5f;
  kit::shape(w, "ground", Mesh::cube, {centre.x, -0.5f, centre.y}, {size.x + 16, 1, size.y + 16}, p.grass);
  kit::shape(w, "mowing field", Mesh::cube, kMidfield + vec3(0, -0.48f, 0), {kFieldSize.x, 1, kFieldSize.y}, p.field);
  GameObject& midfield = w.create("midfield").at(kMidfield);
  for (int i = 0; i < kFurrows; ++i) {
    float x = kMidfield.x - kFieldSize.x / 2 + kFieldSize.x * (static_cast<float>(i) + 0.5f) / kFurrows;
    kit::shape(w, "furrow", Mesh::cube, {x, -0.47f, kMidfield.z}, {0.5f, 1, kFieldSize.y - 0.6f}, p.furrow);
  }
  // A low rail around the field, open toward the stands.
  float fx = kFieldSize.x / 2, fz = kFieldSize.y / 2;
  const vec3 rails[][2] = {{{-fx, 0, 0}, {0.12f, 0.1f, kFieldSize.y}},
                           {{fx, 0, 0}, {0.12f, 0.1f, kFieldSize.y}},
                           {{0, 0, fz}, {kFieldSize.x, 0.1f, 0.12f}}};
  for (const auto& r : rails) {
    kit::shape(w, "field rail", Mesh::cube, kMidfield + r[0] + vec3(0, 0.4f, 0), r[1], p.wood);
    kit::shape(w, "field rail", Mesh::cube, kMidfield + r[0] + vec3(0, 0.2f, 0), r[1], p.wood);
  }
  // Paths from the stands to the field and along the houses.
  kit::shape(w, "path to the field", Mesh::cube, {-5, -0.47f, -10}, {2.4f, 1, 18}, p.path);
  kit::shape(w, "path along the bottom", Mesh::cube, {-6, -0.47f, -16}, {30, 1, 2.4f}, p.path);
  kit::shape(w, "path along the houses", Mesh::cube, {1.5f, -0.47f, -8}, {2.4f, 1, 22}, p.path);

  struct Side {
    const char* tag;
    vec3 outward;
  };
  const Side sides[] = {
      {"fenceLeft", {-1, 0, 0}}, {"fenceRight", {1, 0, 0}}, {"fenceUp", {0, 0, 1}}, {"fenceDown", {0, 0, -1}}};
  vec3 mid{centre.x, 0, centre.y};
  vec3 half{size.x / 2, 0, size.y / 2};
  for (const Side& s : sides) {
    vec3 across = glm::abs(s.outward);
    vec3 along = vec3(1, 0, 1) - across;
    float halfSpan = glm::dot(half, along);
    float halfDepth = glm::dot(half, across);
    vec3 fenceSize = across * kFenceDepth + along * (2 * halfSpan) + vec3(0, kZoneHeight, 0);
    GameObject& fence = kit::triggerBox(w, s.tag, s.tag, mid + s.outward * halfDepth, fenceSize, nullptr);
    fence.get<MeshRenderer>()->setEnabled(false);
    // The fence's push is small beside the walk, so a solid wall stands right behind it.
    float wallSpan = 2 * (halfSpan + kFenceDepth + kWallThickness);
    vec3 wallSize = across * kWallThickness + along * wallSpan + vec3(0, kWallHeight, 0);
    vec3 wallAt = mid + s.outward * (halfDepth + kFenceDepth / 2 + kWallThickness / 2) + vec3(0, kWallHeight / 2, 0);
    kit::box(w, std::string("wall ") + s.tag, wallAt, wallSize, p.wall);
  }

  // Trees around the yard, outside the walls.
  const vec2 trees[] = {{-30, 20}, {-30, 6},  {-30, -8}, {-30, -20}, {15, 18},   {15, 6}, {15, -6},
                        {15, -18}, {-20, 29}, {-6, 29},  {6, 29},    {-14, -28}, {0, -28}};
  for (size_t i = 0; i < std::size(trees); ++i) {
    GameObject& tree = w.create("tree " + str(static_cast<int>(i + 1))).at({trees[i].x, 0, trees[i].y});
    kit::shape(w, "trunk", Mesh::cylinder, {0, 0.8f, 0}, {0.5f, 0.8f, 0.5f}, p.wood, &tree);
    kit::shape(w, "crown", Mesh::sphere, {0, 2.4f, 0}, vec3(2.6f), p.leaves, &tree);
  }
  return midfield;
}

void buildStands(World& w, playerBakery& walker, const Palette& p) {
  GameObject& sell = zone(w, "sell zone", "sell", kSellAt, kZoneSize, p.sellPad);
  kit::shape(w, "counter", Mesh::cube, {0, 0.5f, 2.1f}, {3.2f, 1, 0.7f}, p.wood, &sell);
  kit::shape(w, "awning", Mesh::cube, {0, 2.2f, 2.1f}, {3.6f, 0.12f, 1.2f}, p.awning, &sell).rotated({-12, 0, 0});
  for (float x : {-1.6f, 1.6f}) kit::shape(w, "pole", Mesh::cube, {x, 1.1f, 2.4f}, {0.1f, 2.2f, 0.1f}, p.wood, &sell);
  sign(w, "sell sign", "SELL", {0, 3, 2.1f}, &sell, 1, "money");
  walker.sellPar = &kit::confetti(w, "sell effect", {0, 0.5f, 0}, kit::colours::coin, &sell,
                                  {.rate = 90, .speed = 5, .lifetime = 0.8f, .size = 0.18f, .unscaledTime = false});

  GameObject& stand = zone(w, "upgrade stand", "upgrade", kUpgradeAt, kZoneSize, p.upgradePad);
  kit::shape(w, "kiosk", Mesh::cube, {0, 0.9f, 2.1f}, {2, 1.8f, 0.8f}, p.wood, &stand);
  kit::shape(w, "kiosk roof", Mesh::cube, {0, 1.9f, 2.1f}, {2.4f, 0.2f, 1.1f}, p.steel3, &stand);
  sign(w, "upgrade sign", "UPGRADES", {0, 2.8f, 2.1f}, &stand, 0.8f, "star");
}

// --- the buildings ---

// The pile of one input: ten goods in two rows of five.
void buildPile(World& w, const bakery::Input& in, vec3 at, GameObject& parent, const Palette& p) {
  for (int i = 0; i < bakery::kPileSize; ++i) {
    vec3 slot = at + vec3(0.62f * static_cast<float>(i % 5), 0, -0.6f * static_cast<float>(i / 5));
    GameObject& o =
        goodObject(w, std::string(bakery::row(in.good).name) + " stock " + str(i + 1), in.good, slot, parent, p.goods);
    o.setActive(false);
    *in.pile[static_cast<size_t>(i)] = &o;
  }
}

// Over a delivery zone, the picture of each good it takes, side by side.
void deliverySigns(World& w, std::span<const bakery::Input> inputs, GameObject& zone) {
  float left = -0.5f * kSignSpacing * static_cast<float>(inputs.size() - 1);
  for (size_t i = 0; i < inputs.size(); ++i) {
    vec3 at{left + kSignSpacing * static_cast<float>(i), 2, 0};
    sign(w, std::string(bakery::row(inputs[i].good).name) + " sign", "", at, &zone, 0.9f,
         bakery::row(inputs[i].good).name);
  }
}

GameObject& buildAnimal(World& w, const std::string& kind, vec3 at, GameObject& parent, const Palette& p) {
  GameObject& a = w.create(kind, &parent).atLocal(at);
  if (kind == "cow") {
    kit::shape(w, "body", Mesh::cube, {0, 0.55f, 0}, {0.7f, 0.55f, 1.2f}, p.white, &a);
    kit::shape(w, "spot", Mesh::cube, {0.2f, 0.7f, 0.1f}, {0.34f, 0.3f, 0.5f}, p.black, &a);
    kit::shape(w, "head", Mesh::cube, {0, 0.85f, 0.7f}, {0.45f, 0.42f, 0.4f}, p.white, &a);
    kit::shape(w, "muzzle", Mesh::cube, {0, 0.75f, 0.92f}, {0.36f, 0.2f, 0.1f}, p.pink, &a);
    for (float x : {-0.22f, 0.22f})
      for (float z : {-0.42f, 0.42f})
        kit::shape(w, "leg", Mesh::cube, {x, 0.14f, z}, {0.14f, 0.3f, 0.14f}, p.black, &a);
  } else if (kind == "pig") {
    kit::shape(w, "body", Mesh::sphere, {0, 0.42f, 0}, {0.75f, 0.6f, 1.0f}, p.pink, &a);
    kit::shape(w, "snout", Mesh::cylinder, {0, 0.45f, 0.52f}, {0.26f, 0.06f, 0.26f}, p.pink, &a).rotated({90, 0, 0});
    kit::shape(w, "eye", Mesh::sphere, {0.12f, 0.6f, 0.43f}, vec3(0.07f), p.black, &a);
    kit::shape(w, "eye", Mesh::sphere, {-0.12f, 0.6f, 0.43f}, vec3(0.07f), p.black, &a);
  } else {
    kit::shape(w, "body", Mesh::sphere, {0, 0.3f, 0}, {0.42f, 0.4f, 0.5f}, p.white, &a);
    kit::shape(w, "head", Mesh::sphere, {0, 0.56f, 0.18f}, vec3(0.24f), p.white, &a);
    kit::shape(w, "comb", Mesh::cube, {0, 0.7f, 0.18f}, {0.05f, 0.1f, 0.14f}, p.red, &a);
    kit::shape(w, "beak", Mesh::cube, {0, 0.55f, 0.32f}, {0.08f, 0.06f, 0.1f}, p.straw, &a);
  }
  a.setActive(false);
  return a;
}

// A low wooden fence around a rectangle (local to `parent`), open on the side facing the walker.
void penFence(World& w, vec2 size, GameObject& parent, const Palette& p) {
  float hx = size.x / 2, hz = size.y / 2;
  kit::shape(w, "fence back", Mesh::cube, {0, 0.45f, hz}, {size.x, 0.12f, 0.12f}, p.wood, &parent);
  kit::shape(w, "fence left", Mesh::cube, {-hx, 0.45f, 0}, {0.12f, 0.12f, size.y}, p.wood, &parent);
  kit::shape(w, "fence right", Mesh::cube, {hx, 0.45f, 0}, {0.12f, 0.12f, size.y}, p.wood, &parent);
  kit::shape(w, "fence front", Mesh::cube, {0, 0.45f, -hz}, {size.x, 0.12f, 0.12f}, p.wood, &parent);
  for (float x = -hx; x <= hx + 0.01f; x += size.x / 4)
    for (float z : {-hz, hz}) kit::shape(w, "post", Mesh::cube, {x, 0.35f, z}, {0.16f, 0.7f, 0.16f}, p.wood, &parent);
}

struct PenLayout {
  const char* name;    // "cowshed"
  const char* animal;  // "cow"
  const char* managerTag;
  const char* deliveryTag;
  const char* buyTag;
  vec3 at;    // the pen's middle
  vec2 size;  // its fenced yard
  vec3 shed;  // the shed at the back, local
  vec3 shedSize;
  Colour shedColour;
  vec3 delivery;  // zones, local
  vec3 buy;
  vec3 pile;  // first pile object, local
};
const PenLayout kPens[] = {
    {"cowshed",
     "cow",
     "cowManager",
     "cow manager",
     "buyCow",
     {-20, 0, 21.5f},
     {7, 5},
     {0, 1.3f, 3.3f},
     {7, 2.6f, 2},
     {0.8f, 0.2f, 0.18f, 1},
     {5.2f, 0, 1.2f},
     {5.2f, 0, -3.2f},
     {-3.4f, 0, -3}},
    {"pig pen",
     "pig",
     "pigManager",
     "pig delivery",
     "buyPig",
     {-19, 0, 7.5f},
     {8, 5},
     {0, 1.1f, 3.3f},
     {8, 2.2f, 2},
     {0.85f, 0.55f, 0.5f, 1},
     {6.2f, 0, 1.2f},
     {6.2f, 0, -3.2f},
     {-3.8f, 0, -2.9f}},
    {"chicken coop",
     "chicken",
     "chicken manager",
     "chicken delivery",
     "buy chicken",
     {-20, 0, -4},
     {7, 5},
     {0, 1, 3.2f},
     {5, 2, 1.8f},
     {0.95f, 0.85f, 0.6f, 1},
     {5.2f, 0, 1.2f},
     {5.2f, 0, -3.2f},
     {-3.4f, 0, -3}},
};

// The pen's root holds its look; the behaviour sits on a child tagged for its pickups.
template <class Pen>
GameObject& buildPen(World& w, const PenLayout& l, Ref<GameObject> playerBakery::*managerField,
                     Ref<GameObject> Pen::*buySign, Ref<GameObject> Pen::*buyMenu, Ref<GameObject> menu,
                     playerBakery& walker, const Palette& p) {
  GameObject& root = w.create(l.name).at(l.at);
  kit::shape(w, "yard", Mesh::cube, {0, -0.46f, 0}, {l.size.x, 1, l.size.y}, p.dirt, &root);
  penFence(w, l.size, root, p);
  GameObject& shed =
      kit::box(w, "shed", l.shed, l.shedSize, kit::material(std::string(l.name) + " walls", l.shedColour), &root);
  kit::shape(w, "roof", Mesh::cube, {0, 0.53f, 0}, {1.06f, 0.06f, 1.25f}, p.white, &shed);

  GameObject& holder = w.create(std::string(l.name) + " manager", &root).setTag(l.managerTag);
  Pen& pen = holder.add<Pen>();
  walker.*managerField = &holder;

  std::array<bakery::ObjectField, bakery::kMaxAnimals> animals = pen.animals();
  for (int i = 0; i < bakery::kMaxAnimals; ++i) {
    float x = -2.4f + 1.6f * static_cast<float>(i % 4) + (i >= 4 ? 0.8f : 0);
    float z = i < 4 ? 1 : -0.9f;
    *animals[static_cast<size_t>(i)] = &buildAnimal(w, l.animal, {x, 0, z}, root, p);
  }
  buildPile(w, pen.inputs()[0], l.pile, root, p);

  GameObject& delivery = zone(w, std::string(l.name) + " delivery", l.deliveryTag, l.delivery,
                              {2.6f, kZoneHeight, 2.6f}, p.deliveryPad, &root);
  deliverySigns(w, pen.inputs(), delivery);
  GameObject& buy =
      zone(w, std::string(l.name) + " buy zone", l.buyTag, l.buy, {2.6f, kZoneHeight, 2.6f}, p.buyPad, &root);
  sign(w, "sign", "Buy", {0, 2, 0}, &buy, 0.7f, l.animal);
  // The buy menu the pen hides at seven animals is the walker's own, and the zone that shows
  // it goes with the sign, so no menu is left showing.
  pen.*buySign = &buy;
  pen.*buyMenu = menu;
  root.setActive(false);
  return root;
}

struct HouseLayout {
  const char* name;
  const char* tag;
  const char* deliveryTag;
  vec3 at;
  vec3 size;
  Colour colour;
  vec3 delivery;  // local
  vec3 pile;      // first pile, local; later ones follow one row further down
};
const HouseLayout kHouses[] = {
    {"dairy",
     "dairyy",
     "dairy",
     {8, 0, -10.25f},
     {4, 3.2f, 5},
     {0.85f, 0.9f, 1, 1},
     {-3.1f, 0, 4.5f},
     {-0.9f, 0, -3.3f}},
    {"mill",
     "mill",
     "mill delivery",
     {8, 0, -1},
     {3.2f, 4.5f, 3.2f},
     {0.95f, 0.92f, 0.82f, 1},
     {-3.8f, 0, 3.3f},
     {-1.2f, 0, -2.4f}},
    {"burger house",
     "burger manager",
     "burger delivery",
     {8, 0, -20},
     {4, 3, 5},
     {0.95f, 0.6f, 0.3f, 1},
     {-4.6f, 0, 3.5f},
     {-1.2f, 0, 3.3f}},
    {"cake house",
     "cake manager",
     "cake delivery",
     {-20.5f, 0, -18.7f},
     {5, 3, 5},
     {1, 0.72f, 0.82f, 1},
     {5, 0, 4.4f},
     {-2, 0, -3.1f}},
};

template <class House>
GameObject& buildHouse(World& w, const HouseLayout& l, Ref<GameObject> playerBakery::*field, playerBakery& walker,
                       const Palette& p) {
  GameObject& root = w.create(l.name).at(l.at).setTag(l.tag);
  House& house = root.add<House>();
  walker.*field = &root;
  MaterialRef walls = kit::material(std::string(l.name) + " walls", l.colour);
  kit::box(w, "house", {0, l.size.y / 2, 0}, l.size, walls, &root);
  kit::shape(w, "roof", Mesh::cube, {0, l.size.y + 0.1f, 0}, {l.size.x + 0.4f, 0.2f, l.size.z + 0.4f}, p.steel3, &root);
  sign(w, "name", l.name, {0, l.size.y + 0.9f, 0}, &root, 0.7f);
  float row = 0;
  for (const bakery::Input& in : house.inputs()) {
    buildPile(w, in, l.pile + vec3(0, 0, -1.3f * row), root, p);
    row += 1;
  }
  GameObject& delivery = zone(w, std::string(l.name) + " delivery", l.deliveryTag, l.delivery,
                              {2.6f, kZoneHeight, 2.6f}, p.deliveryPad, &root);
  deliverySigns(w, house.inputs(), delivery);
  root.setActive(false);
  return root;
}

void buildBuildings(World& w, playerBakery& walker, const Palette& p) {
  buildPen<bakeryCowProduction>(w, kPens[0], &playerBakery::cowManager, &bakeryCowProduction::cowBuyText,
                                &bakeryCowProduction::cowBuyMenu, walker.buyCowMenu, walker, p);
  buildPen<bakeryPigProduction>(w, kPens[1], &playerBakery::pigManager, &bakeryPigProduction::pigBuyText,
                                &bakeryPigProduction::pigBuyMenu, walker.buyPigMenu, walker, p);
  buildPen<bakeryChickenProduction>(w, kPens[2], &playerBakery::chickenManager,
                                    &bakeryChickenProduction::chickenBuyText, &bakeryChickenProduction::chickenBuyMenu,
                                    walker.buyChickenMenu, walker, p);
  buildHouse<bakeryDairy>(w, kHouses[0], &playerBakery::dairy, walker, p);
  buildHouse<bakeryMillProduction>(w, kHouses[1], &playerBakery::mill, walker, p);
  buildHouse<bakeryBurgerProduction>(w, kHouses[2], &playerBakery::burgerManager, walker, p);
  buildHouse<bakeryCakeProduction>(w, kHouses[3], &playerBakery::cakeManager, walker, p);

  // The plots the buildings will stand on, in sight while they are locked.
  for (const PenLayout& l : kPens)
    kit::shape(w, std::string(l.name) + " plot", Mesh::cube, l.at + vec3(0, -0.47f, 0.8f),
               {l.size.x + 1, 1, l.size.y + 3}, p.dirt);
  for (const HouseLayout& l : kHouses)
    kit::shape(w, std::string(l.name) + " plot", Mesh::cube, l.at + vec3(0, -0.47f, 0), {l.size.x + 2, 1, l.size.z + 2},
               p.dirt);
}

// --- the interface ---

void buildUpgradeRows(GameObject& canvas, playerBakery& walker) {
  struct Row {
    const char* name;
    const char* title;
    const char* icon;
    const char* level;  // as the scene shows them before the stand writes the rows
    const char* price;
    Ref<GameObject> playerBakery::*menu;
    Ref<Text> playerBakery::*levelText;
    Ref<Text> playerBakery::*priceText;
    void (playerBakery::*buy)();
  };
  const Row rows[] = {
      {"blade", "Blade", "knife", "LVL 1", "$500", &playerBakery::buyBladeMenu, &playerBakery::bladeLevelText,
       &playerBakery::bladePriceText, &playerBakery::buyBlade},
      {"speed", "Speed", "charge", "LVL 1", "$300", &playerBakery::buySpeedMenu, &playerBakery::speedLevelText,
       &playerBakery::speedPriceText, &playerBakery::buySpeed},
      {"capacity", "Capacity", "box", "LVL 1", "$300", &playerBakery::buyCapacityMenu, &playerBakery::capacityLevelText,
       &playerBakery::capacityPriceText, &playerBakery::buyCapacity},
  };
  float y = kRowsTop;
  for (const Row& r : rows) {
    std::string name = r.name;
    GameObject& menu = kit::panel(canvas, name + " row", vec2(0, y), kRowSize);
    kit::icon(menu, name + " icon", r.icon, vec2(-385, 0), vec2(120, 120));
    kit::text(menu, "title", vec2(-160, 28), vec2(300, 80), r.title, 58).get<Text>()->alignment = TextAlign::left;
    GameObject& level = kit::text(menu, name + " level", vec2(-160, -38), vec2(300, 70), r.level, 48);
    level.get<Text>()->alignment = TextAlign::left;
    level.get<Text>()->colour = kit::colours::coin;
    walker.*r.levelText = level.get<Text>();
    GameObject& buy = kit::button(menu, name + " button", vec2(250, 0), vec2(360, 130), r.price);
    buy.get<Button>()->bind(walker, r.buy);
    walker.*r.priceText = buy.transform().child(0).gameObject().setName(name + " price").get<Text>();
    menu.setActive(false);
    walker.*r.menu = &menu;
    y -= kRowGap;
  }
  GameObject& close =
      kit::button(canvas, "close button", vec2(430, kRowsTop + 125), vec2(110, 110), "X", kit::colours::buttonRed);
  close.get<Button>()->bind(walker, &playerBakery::closeMenus);
  close.setActive(false);
  walker.closeButton = &close;
}

void buildAnimalMenus(GameObject& canvas, playerBakery& walker) {
  struct Menu {
    const char* name;
    const char* owned;
    const char* price;
    Ref<GameObject> playerBakery::*menu;
    Ref<Text> playerBakery::*countText;
    Ref<Text> playerBakery::*priceText;
    void (playerBakery::*buy)();
  };
  const Menu menus[] = {
      {"cow", "Cows owned:\n1", "$250", &playerBakery::buyCowMenu, &playerBakery::cowCountText,
       &playerBakery::cowPriceText, &playerBakery::buyCow},
      {"pig", "Pigs owned:\n1", "$300", &playerBakery::buyPigMenu, &playerBakery::pigCountText,
       &playerBakery::pigPriceText, &playerBakery::buyPig},
      {"chicken", "Chickens owned:\n1", "$150", &playerBakery::buyChickenMenu, &playerBakery::chickenCountText,
       &playerBakery::chickenPriceText, &playerBakery::buyChicken},
  };
  for (const Menu& m : menus) {
    std::string name = m.name;
    GameObject& menu = kit::panel(canvas, "buy " + name + " menu", kAnimalMenuAt, kAnimalMenuSize);
    kit::icon(menu, name + " icon", name, vec2(-320, 0), vec2(170, 170));
    walker.*m.countText = kit::text(menu, name + " count", vec2(-60, 0), vec2(360, 220), m.owned, 56).get<Text>();
    GameObject& buy = kit::button(menu, "buy " + name + " button", vec2(220, 0), vec2(340, 160), m.price);
    buy.get<Button>()->bind(walker, m.buy);
    walker.*m.priceText = buy.transform().child(0).gameObject().setName(name + " price").get<Text>();
    menu.setActive(false);
    walker.*m.menu = &menu;
  }
}

void buildInterface(World& w, playerBakery& walker) {
  GameObject& canvas = kit::canvas(w);
  walker.joystick = &kit::joystick(canvas);

  kit::icon(canvas, "coin", "coin", kMoneyAt - vec2(170, 0), vec2(100, 100));
  GameObject& money = kit::text(canvas, "money text", kMoneyAt + vec2(60, 0), vec2(360, 130), "0", 100);
  money.get<Text>()->alignment = TextAlign::left;
  walker.moneyText = money.get<Text>();

  std::array<std::string*, 10> sprites = walker.gaugeSprites();
  for (size_t i = 0; i < sprites.size(); ++i) *sprites[i] = kGaugePictures[i];
  GameObject& gauge = kit::icon(canvas, "capacity image", walker.cImage, kGaugeAt, vec2(120, 120));
  gauge.setActive(false);
  walker.capacityImage = &gauge;
  GameObject& caption = kit::text(canvas, "capacity caption", kGaugeAt - vec2(0, 95), vec2(240, 60), "Carried", 42);
  caption.setActive(false);
  walker.capacityTextObj = &caption;

  GameObject& sold = kit::text(canvas, "sold text", kSoldTextAt, vec2(600, 140), "", 110, kit::colours::coin);
  walker.soldText = sold.get<Text>();

  buildUpgradeRows(canvas, walker);
  buildAnimalMenus(canvas, walker);

  GameObject& complete = kit::panel(canvas, "level complete", vec2(0, 250), vec2(900, 420));
  walker.levelCompleteText =
      kit::text(complete, "level complete text", vec2(0), vec2(860, 380), "Level 1\n Complete!", 100).get<Text>();
  complete.setActive(false);
  walker.levelCompleteCanvas = &complete;
}

void buildFarm(World& w) {
  Palette p;
  kit::sun(w);
  GameObject& midfield = buildYard(w, p);
  playerBakery& walker = buildWalker(w, p);
  walker.midfield = &midfield;
  walker.moneyObj = billTemplate(p);
  buildInterface(w, walker);
  buildStands(w, walker, p);
  buildBuildings(w, walker, p);
  GameObject& body = walker.gameObject();
  walker.levelCompletePar = &kit::confetti(w, "level complete effect", {0, 2, 0}, kit::colours::coin, &body);
  kit::camera(w, kWalkerStart + kCameraOffset, kWalkerStart + kCameraAim, &body);
}

SceneRegistration farm{bakery::kFarmScene, buildFarm};

}  // namespace
