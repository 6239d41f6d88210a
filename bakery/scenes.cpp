// The bakery farm: a walled farm yard with the mowing field in the middle, three animal pens on
// the left, four processing houses around it, the sell stall and the upgrade stand at the
// bottom. The buildings stand on their plots hidden until they are unlocked; the walker
// carries its stacks on its back and its cutter in front.
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "bakery/bakery.h"
#include "bakery/buildings.h"
#include "bakery/farm_scene.h"
#include "bakery/grass.h"
#include "bakery/levels.h"
#include "bakery/pickups.h"
#include "common/scene_kit.h"
#include "idle/common/fence.h"
#include "idle/common/pickup.h"
#include "idle/common/walker_scene.h"
#include "idle/grow/capsule/blade.h"

using namespace engine;
using bakery::Good;

namespace {

// The yard: x from kYardMin.x to kYardMax.x, z from kYardMin.y to kYardMax.y.
constexpr vec2 kYardMin{-27, -25};
// With kYardMin this makes a yard 39 by 51 whose middle is (-7.5, 0.5). The ground and the outer
// fence are computed from the two corners, but the buildings, pads and trees have positions of
// their own and do not move with them.
constexpr vec2 kYardMax{12, 26};
constexpr float kZoneHeight = 3;

constexpr vec3 kWalkerStart{-8, 0, -8};
// Besides placing the camera, this offset sets the tilt of the signs made by sign(). A change here
// turns them with it.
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
// Tufts stand in rows across the field; every two rows are one regrowth group of twenty, and
// each half of the field is one grass parent with five touch zones.
constexpr int kTuftColumns = 10;
// At a spacing of 1 the 24 rows fill the field's length of 24, and the ten columns leave half a
// unit free on both sides of its width of 11. The rows must divide evenly into two halves and then
// into groups of kRowsPerGroup, or buildGrass leaves some rows out.
constexpr int kTuftRows = 24;
constexpr float kTuftSpacing = 1;
constexpr int kRowsPerGroup = 2;  // kTuftColumns * kRowsPerGroup is a group's twenty
constexpr vec3 kTuftSize{0.34f, 0.5f, 0.34f};
constexpr vec3 kTuftTrigger{0.6f, 0.8f, 0.6f};
constexpr float kTuftHeights[] = {1, 0.8f, 1.15f, 0.9f};  // rows vary a little, so the field reads as grass
constexpr vec2 kTouchZone{3, 3};
// A corner zone reaches 3 + 1.5 = 4.5 from the half's middle on both axes, inside the half's 5 by
// 6. The centre zone ends at 1.5, just where the corner zones begin, so the five meet without
// overlapping.
constexpr vec2 kTouchSpots[] = {{-3, -3}, {3, -3}, {0, 0}, {-3, 3}, {3, 3}};  // from a half's middle
constexpr float kReelWidth = 0.35f;  // the cutter's reel against its blade size

constexpr vec3 kSellAt{-5, 0, -19};
constexpr vec3 kUpgradeAt{-11.5f, 0, -13};
constexpr vec3 kZoneSize{3.2f, kZoneHeight, 3.2f};
constexpr float kSignSpacing = 0.9f;
constexpr float kFanSpeed = 180;  // degrees a second

// The pay-in pads, each before the building it unlocks, in the order of their rows.
struct PadLayout {
  const char* name;
  Ref<GameObject> playerBakery::*field;
  vec3 at;
  const char* picture;
};
// The order carries meaning. buildPads turns the index into the pad's row number and reads the
// price from the same index of kUnlockRows, and buildArrow takes its targets from entries 0, 1 and
// 3. A new or moved entry needs all of these changed together.
const PadLayout kPads[] = {
    {"cowshed pad", &playerBakery::cowsUnlocker, {-13.3f, 0, 20.5f}, "cow"},
    {"pig pen pad", &playerBakery::pigsUnlocker, {-12.3f, 0, 6.5f}, "pig"},
    {"chicken coop pad", &playerBakery::chickensUnlocker, {-13.3f, 0, -5}, "chicken"},
    {"dairy pad", &playerBakery::dairyUnlocker, {3.7f, 0, -10.25f}, "cheese"},
    {"mill pad", &playerBakery::millUnlocker, {4.2f, 0, -1}, "flour"},
    {"burger house pad", &playerBakery::burgerUnlocker, {3.7f, 0, -20}, "burger"},
    {"cake house pad", &playerBakery::cakeUnlocker, {-15.5f, 0, -18.7f}, "cake"},
};
constexpr vec3 kPadSize{2.6f, kZoneHeight, 2.6f};
constexpr float kPadTextHeight = 1.6f;

// The first money of every level: bills lying between the start and the cowshed's pad, taken
// only by walking up to them.
constexpr vec3 kMoneyBulkAt{-14, 0, 14.5f};
// Three columns by five rows give 15 bills, which at 20 apiece come to 300. The squared reach of 4
// means a bill reacts within 2 units.
constexpr int kBulkColumns = 3;
constexpr int kBulkRows = 5;
constexpr float kBulkSpacing = 0.7f;
constexpr float kBulkBill = 20;
constexpr float kBulkReachSquared = 4;

constexpr vec3 kForestAt{6.5f, 0, 19};
constexpr vec3 kForestSize{5, kZoneHeight, 5};
// Offsets from the forest zone's middle. The pad's half-width is 2.5, and each tree lies beyond
// that on at least one axis, so the trunks leave the standing area free. The side toward negative
// z has no trees and stays open.
constexpr vec2 kForestTrees[] = {{-3.2f, 2.8f}, {-1, 3.4f}, {1.4f, 3.1f}, {3.3f, 2.2f}, {3.4f, -0.5f}, {-3.4f, 0.4f}};
constexpr vec3 kLevelUpAt{6.5f, 0, 9};

// The guide arrow hovers over the walker's head and points level with itself.
constexpr vec3 kArrowPoint{0, 2.7f, 0};
constexpr float kArrowHeight = kArrowPoint.y * kWalkerScale;

// Flat surfaces all lie with their tops at ground level; the higher layer shows where they meet.
constexpr int kFieldLayer = 1;
constexpr int kPathLayer = 1;
constexpr int kFurrowLayer = 2;
constexpr int kPlotLayer = 2;
constexpr int kYardLayer = 3;
constexpr int kPadLayer = 4;
// flat() divides by this to get a scale, so a strip 24 long is scaled by 2.4.
constexpr float kPlaneSize = 10;  // the plane primitive's side

// Canvas layout (units from the screen's centre).
constexpr vec2 kGaugeAt{400, 840};
constexpr vec2 kSoldTextAt{0, 430};
constexpr vec2 kTutorialAt{0, 590};
constexpr vec2 kBannerSize{1000, 130};
constexpr float kBannerIconX = -430;
// Each level's instruction banner shows what the level opens.
constexpr const char* kInstPictures[] = {"cow", "pig", "cheese", "tree", "burger", "egg"};
constexpr vec2 kTaskSlotsAt{-300, 720};
constexpr float kTaskSlotGap = 300;
constexpr vec2 kTaskIconSize{100, 100};
// The capacity gauge's pictures, from a little carried (1) to full (10).
constexpr const char* kGaugePictures[] = {"green",  "green",  "green",  "yellow", "yellow",
                                          "yellow", "orange", "orange", "orange", "red"};
constexpr vec2 kRowSize{940, 170};
constexpr float kRowsTop = -400;
// Rows are 170 high, so a step of 185 leaves 15 units between them.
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
  // In degrees, as the log's 90 about z lays its cylinder on its side.
  vec3 turn{0};
};
struct GoodLook {
  Good good;
  float height;  // the next one in a stack stands this much higher
  Part body;
  Part top;  // none when its size is 0
};
// The entries must stand in the order of the Good values, since lookOf uses the value as an index.
// GoodMaterials fills its lists from this table, so the material indexes depend on the same order.
// A good added to the enum needs its entry at the matching place here.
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

// There is no range check: the good's value has to be below the number of entries in the table.
const GoodLook& lookOf(Good good) { return kGoodLooks[static_cast<int>(good)]; }

// One material for each part of each good, shared by every object of it.
struct GoodMaterials {
  std::vector<MaterialRef> body, top;
  // A top material is made even for a good that has no top part. That keeps both lists as long as
  // kGoodLooks, so one index, the good's value, fits body and top alike.
  GoodMaterials() {
    for (const GoodLook& look : kGoodLooks) {
      std::string name = bakery::row(look.good).name;
      body.push_back(kit::material(name, look.body.colour));
      top.push_back(kit::material(name + " top", look.top.colour));
    }
  }
};

// One palette is made for each run of buildFarm and handed to the builders by reference, so
// objects of the same look share a material. It is a local there and ends with that function; a
// template that may run later must therefore hold its own copy, as billTemplate and
// productTemplate do.
struct Palette {
  MaterialRef grass = kit::material("grass", kit::colours::grass);
  MaterialRef field = kit::material("mowing field", {0.33f, 0.62f, 0.22f, 1});
  MaterialRef furrow = kit::material("furrow", {0.29f, 0.55f, 0.19f, 1});
  MaterialRef tuft = kit::material("grass tuft", {0.45f, 0.8f, 0.25f, 1});
  MaterialRef dirt = kit::material("dirt", {0.7f, 0.55f, 0.36f, 1});
  MaterialRef yard = kit::material("pen yard", {0.62f, 0.47f, 0.3f, 1});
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
  MaterialRef unlockPad = kit::material("unlock pad", {0.95f, 0.95f, 0.95f, 1});
  MaterialRef unlockPadMiddle = kit::material("unlock pad middle", {0.35f, 0.7f, 0.4f, 1});
  MaterialRef forestFloor = kit::material("forest floor", {0.2f, 0.42f, 0.16f, 1});
  MaterialRef arrow = kit::material("arrow", {1, 0.42f, 0.08f, 1});
  GoodMaterials goods;
};

GameObject& part(const std::string& name, const Part& p, const MaterialRef& m, GameObject& parent) {
  return kit::shape(parent, name).mesh(p.mesh).at(p.at).size(p.size).material(m).rotated(p.turn);
}

// One good standing at `at` (local to `parent`).
GameObject& goodObject(World& w, const std::string& name, Good good, vec3 at, GameObject& parent,
                       const GoodMaterials& m) {
  // The position goes on an empty root and the visible parts hang below it. A caller can then
  // scale, hide or show the whole good through one object, as the stacks and the piles do.
  const GoodLook& look = lookOf(good);
  auto i = static_cast<size_t>(good);
  GameObject& o = w.create(name, &parent).atLocal(at);
  part(bakery::row(good).name, look.body, m.body[i], o);
  if (look.top.size != vec3(0)) part(std::string(bakery::row(good).name) + " top", look.top, m.top[i], o);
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
  // Read after placing, so a parent's position is included. The point looked at lies on the far
  // side of the sign from the camera: for the offset (0, 17, -10.5) it is the sign's position plus
  // (0, -17, 10.5). The turn is made once, which works because it depends on the camera's offset
  // and not on where the walker stands.
  vec3 world = o.transform().position();
  o.transform().lookAt(world - kCameraOffset);
  auto& mesh = o.add<TextMesh>();
  mesh.text = text;
  mesh.size = size;
  mesh.icon = icon;
  return o;
}

// A flat surface on the ground, `size` on x and z, drawn over lower layers where they meet.
void flat(kit::Where where, const std::string& name, vec3 centre, vec2 size, const MaterialRef& m, int layer) {
  kit::shape(where, name)
      .mesh(Mesh::plane)
      .at(centre)
      .size({size.x / kPlaneSize, 1, size.y / kPlaneSize})
      .material(m)
      .decalLayer(layer);
}

// A trigger zone tagged `tag` standing on the ground, with a flat pad to stand on.
GameObject& zone(kit::Where where, const std::string& name, const std::string& tag, vec3 at, vec3 size,
                 const MaterialRef& pad) {
  // The box's centre is raised by half its height, so a zone 3 high covers 0 to 3 above the ground
  // instead of sinking halfway into it. The pad is a child, so it disappears whenever the zone is
  // switched off.
  GameObject& o = kit::zone(where, name).tag(tag).at(at).size(size).centre({0, size.y / 2, 0});
  flat(o, "pad", {0, 0, 0}, {size.x, size.z}, pad, kPadLayer);
  return o;
}

// --- the walker ---

void buildStacks(World& w, playerBakery& walker, GameObject& body, const Palette& p) {
  for (const bakery::GoodRow& row : bakery::kGoods) {
    const GoodLook& look = lookOf(row.good);
    // The walker hands out pointers to its own fields, and their number decides how many objects
    // are made. Writing through them below fills the walker without naming the fields here. The
    // order matters too: the first field gets the lowest object of the stack.
    std::vector<Ref<GameObject>*> fields = walker.stack(row.good);
    for (size_t i = 0; i < fields.size(); ++i) {
      // The step is the good's height times kStackScale, because the objects themselves are shrunk
      // by that factor. For hay it is 0.34 * 0.95 = 0.323, so the third one stands at 0.8 + 0.646
      // = 1.446 on the walker's back. The kinds share the same point, which suits a walker that
      // carries one kind of product at a time.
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
  // The three sizes set the reel's length, its trigger and its distance from the walker, so one
  // number per cutter is enough to change its reach.
  const Cutter cutters[] = {{&playerBakery::blade, 0.8f, &p.steel},
                            {&playerBakery::blade2, 1.1f, &p.steel2},
                            {&playerBakery::blade3, 1.4f, &p.steel3}};
  for (int i = 0; i < 3; ++i) {
    const Cutter& c = cutters[i];
    // Half the size is added so that a larger reel stands further out and does not grow back into
    // the walker. The 0.8 cutter lands at z = 1.05 + 0.4 - 0.4 = 1.05 and the 1.4 cutter at 1.05 +
    // 0.7 - 0.4 = 1.35.
    GameObject& model = w.create("cutter " + str(i + 1), &body).atLocal(kCutterPoint + vec3(0, 0, c.size / 2 - 0.4f));
    // The reel spins about the model's middle, around its own right axis, and cuts what it touches.
    GameObject& reel = w.create("reel", &model).setTag("bluff");
    // The turn of 90 degrees about z lays the drum along the walker's left-right axis. A
    // cylinder's y size is half its length, so c.size / 2 gives a drum as long as the cutter's
    // size.
    kit::shape(reel, "drum")
        .mesh(Mesh::cylinder)
        .at({0, 0, 0})
        .size({kReelWidth, c.size / 2, kReelWidth})
        .material(*c.steel)
        .rotated({0, 0, 90});
    // The blades sit a quarter turn apart on a circle of radius 0.2 around the drum's axis: the
    // first at z = 0.2, the second at y = 0.2, then the two opposite ones.
    for (int b = 0; b < 4; ++b) {
      float angle = glm::radians(90.0f * static_cast<float>(b));
      kit::shape(reel, "blade")
          .mesh(Mesh::cube)
          .at({0, 0.2f * std::sin(angle), 0.2f * std::cos(angle)})
          .size({c.size * 1.05f, 0.05f, 0.1f})
          .material(p.black);
    }
    // A sphere centred on the spin axis keeps the same reach at every angle of the reel. Its
    // radius is 0.5, 0.65 and 0.8 for the three sizes. As a trigger it reports what it touches
    // without pushing it.
    reel.add<SphereCollider>(c.size / 2 + 0.1f).isTrigger = true;
    reel.add<burgerObstacle>().target = &model;
    kit::shape(model, "handle")
        .mesh(Mesh::cube)
        .at({0, 0.35f, -c.size / 2})
        .size({0.06f, 0.7f, 0.06f})
        .material(p.black)
        .rotated({-35, 0, 0});
    // The models start hidden, and the walker keeps a reference to each so that it can show the
    // one in use.
    model.setActive(false);
    walker.*c.field = &model;
  }
}

playerBakery& buildWalker(World& w, const Palette& p) {
  // A little larger than life, so the walker reads beside its stack from the camera's height.
  GameObject& body = w.create("walker").at(kWalkerStart).rotated({0, 180, 0}).scaled(kWalkerScale).setTag("Player");
  auto& rb = body.add<Rigidbody>();
  rb.useGravity = false;
  // Contacts cannot tip the walker over or lift it off the ground. With gravity off as well, its
  // height stays where it was placed.
  rb.constraints = RigidbodyConstraints::freezeRotation | RigidbodyConstraints::freezePositionY;
  auto& collider = body.add<CapsuleCollider>(0.45f, 1.8f);
  // A capsule 1.8 high centred at 0.95 runs from 0.05 to 1.85 before the body's scale, so its
  // lower end stays just clear of the ground.
  collider.center = {0, 0.95f, 0};
  kit::shape(body, "legs").mesh(Mesh::capsule).at({0, 0.45f, 0}).size({0.55f, 0.4f, 0.45f}).material(p.overalls);
  kit::shape(body, "shirt").mesh(Mesh::capsule).at({0, 1.0f, 0}).size({0.62f, 0.32f, 0.5f}).material(p.shirt);
  kit::shape(body, "head").mesh(Mesh::sphere).at({0, 1.55f, 0}).size(vec3(0.5f)).material(p.skin);
  kit::shape(body, "hat brim").mesh(Mesh::cylinder).at({0, 1.76f, 0}).size({0.8f, 0.02f, 0.8f}).material(p.straw);
  kit::shape(body, "hat top").mesh(Mesh::cylinder).at({0, 1.86f, 0}).size({0.42f, 0.1f, 0.42f}).material(p.straw);
  kit::shape(body, "nose").mesh(Mesh::sphere).at({0, 1.52f, 0.25f}).size(vec3(0.1f)).material(p.skin);

  // The behaviour has to exist before the next two calls, since they store the objects they make
  // in its fields.
  auto& walker = body.add<playerBakery>();
  buildStacks(w, walker, body, p);
  buildCutters(w, walker, body, p);
  return walker;
}

// The bill: a green note that lies flat once turned, with a trigger around it.
Template billTemplate(const Palette& p) {
  // The palette is captured by value because the walker keeps this template and bills are made
  // from it after buildFarm has returned.
  return {"bill", [p](GameObject& root) {
            kit::shape(root, "note").mesh(Mesh::cube).at({0, 0, 0}).size({0.7f, 0.36f, 0.04f}).material(p.bill);
            kit::shape(root, "mark")
                .mesh(Mesh::cylinder)
                .at({0, 0, -0.025f})
                .size({0.16f, 0.005f, 0.16f})
                .material(p.billMark)
                .rotated({90, 0, 0});
            root.add<BoxCollider>(vec3(0.8f, 0.5f, 0.4f)).isTrigger = true;
            root.add<bakeryMoney>();
          }};
}

// --- the grass ---

Template cutEffect() {
  return {"cut grass", [](GameObject& root) {
            kit::burst(root, {0.45f, 0.8f, 0.25f, 1}, 10, {.speed = 2.5f, .lifetime = 0.5f, .size = 0.12f});
          }};
}

// The tufts of the field, their regrowth groups and the two halves' grass parents.
void buildGrass(World& w, const Palette& p) {
  // One effect template is made here and given to each tuft, rather than one per tuft.
  Template effect = cutEffect();
  GameObject& grass = w.create("grass").at(kMidfield);
  const int rowsPerHalf = kTuftRows / 2;
  for (int half = 0; half < 2; ++half) {
    // Measured from the field's middle: the first half gives 0 + 6 - 12 = -6 and the second 12 + 6
    // - 12 = 6, the centres of two strips 12 rows deep.
    float halfMiddle = kTuftSpacing * (static_cast<float>(half * rowsPerHalf) + rowsPerHalf / 2.0f - kTuftRows / 2.0f);
    GameObject& parentObject = w.create("grass parent " + str(half + 1), &grass).atLocal({0, 0, halfMiddle});
    auto& parent = parentObject.add<bakeryGrassParent>();
    // The array holds pointers to the parent's five zone fields, and the loop fills them by
    // position. kTouchSpots must have at least as many entries, since the same index reads both.
    std::array<Ref<GameObject>*, 5> zones = parent.zones();
    for (size_t z = 0; z < zones.size(); ++z) {
      GameObject& touch = kit::zone(parentObject, "touch zone " + str(static_cast<int>(z + 1)))
                              .at({kTouchSpots[z].x, 0, kTouchSpots[z].y})
                              .size({kTouchZone.x, kZoneHeight, kTouchZone.y})
                              .centre({0, kZoneHeight / 2, 0});
      touch.add<bakeryGrassTouch>();
      *zones[z] = &touch;
    }
    for (int group = 0; group < rowsPerHalf / kRowsPerGroup; ++group) {
      // Rows are numbered through the whole field, not per half. The third group of the second
      // half starts at row 12 + 2 * 2 = 16 and is named "grass group 9", so the names run from 1
      // to 12 without repeats.
      int firstRow = half * rowsPerHalf + group * kRowsPerGroup;
      GameObject& groupObject = w.create("grass group " + str(firstRow / kRowsPerGroup + 1), &grass);
      auto& bulk = groupObject.add<bakeryBulk>();
      std::array<Ref<GameObject>*, 20> members = bulk.members();
      for (int i = 0; i < kTuftColumns * kRowsPerGroup; ++i) {
        // The counter walks along one row and then the next. With ten columns, i = 13 is column 3
        // of the group's second row.
        int row = firstRow + i / kTuftColumns, column = i % kTuftColumns;
        // Adding 0.5 centres a tuft in its cell. Columns run from x = -4.5 to 4.5 and rows from z
        // = -11.5 to 11.5. The group objects are left at the origin of "grass", so these offsets
        // count from the field's middle and not from the group's.
        vec3 at{kTuftSpacing * (static_cast<float>(column) + 0.5f - kTuftColumns / 2.0f), 0,
                kTuftSpacing * (static_cast<float>(row) + 0.5f - kTuftRows / 2.0f)};
        // Row plus column shifts the pattern by one step on each row, so tufts next to each other,
        // along a row or across rows, get different heights.
        float height = kTuftHeights[static_cast<size_t>(row + column) % std::size(kTuftHeights)];
        GameObject& tuft = w.create("tuft", &groupObject).atLocal(at);
        kit::shape(tuft, "blades")
            .mesh(Mesh::cube)
            .at({0, kTuftSize.y * height / 2, 0})
            .size({kTuftSize.x, kTuftSize.y * height, kTuftSize.z})
            .material(p.tuft)
            .rotated({0, 45, 0});
        // The trigger has one size for every tuft, whatever its drawn height, so short tufts are
        // as easy to hit as tall ones. Raising it by half its height stands it on the ground.
        tuft.add<BoxCollider>(kTuftTrigger, vec3(0, kTuftTrigger.y / 2, 0)).isTrigger = true;
        tuft.add<bakeryPlant>().particle = effect;
        tuft.add<bakeryGrass>();
        *members[static_cast<size_t>(i)] = &tuft;
        // The tuft is recorded twice: its group holds it for regrowth, and the half's parent holds
        // it with the other 119 of that half.
        parent.grasses.emplace_back(&tuft);
      }
    }
  }
}

// --- the yard ---

// Returns the middle of the mowing field.
GameObject& buildYard(World& w, const Palette& p) {
  vec2 size = kYardMax - kYardMin;
  vec2 centre = (kYardMax + kYardMin) * 0.5f;
  // The cube is 1 high and centred at -0.5, so its top is at height 0, where the flat surfaces
  // lie. The extra 16 gives 8 units beyond the walls on each side, enough ground for the trees
  // standing outside.
  kit::shape(w, "ground")
      .mesh(Mesh::cube)
      .at({centre.x, -0.5f, centre.y})
      .size({size.x + 16, 1, size.y + 16})
      .material(p.grass);
  flat(w, "mowing field", kMidfield, {kFieldSize.x, kFieldSize.y}, p.field, kFieldLayer);
  // An empty object that marks the field's middle. It is returned so that buildFarm can hand it to
  // the walker, which does not exist yet at this point.
  GameObject& midfield = w.create("midfield").at(kMidfield);
  for (int i = 0; i < kFurrows; ++i) {
    // A furrow lies in the middle of its sixth of the width. The first is at -11 + 11 * 0.5 / 6,
    // about -10.08.
    float x = kMidfield.x - kFieldSize.x / 2 + kFieldSize.x * (static_cast<float>(i) + 0.5f) / kFurrows;
    flat(w, "furrow", {x, 0, kMidfield.z}, {0.5f, kFieldSize.y - 0.6f}, p.furrow, kFurrowLayer);
  }
  buildGrass(w, p);
  // A low rail around the field, open toward the stands.
  float fx = kFieldSize.x / 2, fz = kFieldSize.y / 2;
  // Each entry is an offset from the field's middle and a size. There is no entry for the side at
  // negative z, which is what leaves that side open.
  const vec3 rails[][2] = {{{-fx, 0, 0}, {0.12f, 0.1f, kFieldSize.y}},
                           {{fx, 0, 0}, {0.12f, 0.1f, kFieldSize.y}},
                           {{0, 0, fz}, {kFieldSize.x, 0.1f, 0.12f}}};
  for (const auto& r : rails) {
    kit::shape(w, "field rail").mesh(Mesh::cube).at(kMidfield + r[0] + vec3(0, 0.4f, 0)).size(r[1]).material(p.wood);
    kit::shape(w, "field rail").mesh(Mesh::cube).at(kMidfield + r[0] + vec3(0, 0.2f, 0)).size(r[1]).material(p.wood);
  }
  // Paths from the stands to the field and along the houses.
  flat(w, "path to the field", {-5, 0, -10}, {2.4f, 18}, p.path, kPathLayer);
  flat(w, "path along the bottom", {-6, 0, -16}, {30, 2.4f}, p.path, kPathLayer);
  flat(w, "path along the houses", {1.5f, 0, -8}, {2.4f, 22}, p.path, kPathLayer);

  // The fence takes half sizes, here 19.5 and 25.5, around the yard's middle.
  idle::buildFences(w, {.halfWidth = size.x / 2, .halfLength = size.y / 2, .centre = {centre.x, 0, centre.y}}, p.wall);

  // Trees around the yard, outside the walls.
  const vec2 trees[] = {{-30, 20}, {-30, 6},  {-30, -8}, {-30, -20}, {15, 18},   {15, 6}, {15, -6},
                        {15, -18}, {-20, 29}, {-6, 29},  {6, 29},    {-14, -28}, {0, -28}};
  for (size_t i = 0; i < std::size(trees); ++i) {
    GameObject& tree = w.create("tree " + str(static_cast<int>(i + 1))).at({trees[i].x, 0, trees[i].y});
    kit::shape(tree, "trunk").mesh(Mesh::cylinder).at({0, 0.8f, 0}).size({0.5f, 0.8f, 0.5f}).material(p.wood);
    kit::shape(tree, "crown").mesh(Mesh::sphere).at({0, 2.4f, 0}).size(vec3(2.6f)).material(p.leaves);
  }
  return midfield;
}

void buildStands(World& w, playerBakery& walker, const Palette& p) {
  // The zone reaches 1.6 from its middle, while the counter's near face is at 2.1 - 0.35 = 1.75.
  // The furniture thus stands behind the trigger and leaves the pad clear for the walker. The
  // upgrade kiosk, whose near face is at 1.7, follows the same plan.
  GameObject& sell = zone(w, "sell zone", "sell", kSellAt, kZoneSize, p.sellPad);
  kit::shape(sell, "counter").mesh(Mesh::cube).at({0, 0.5f, 2.1f}).size({3.2f, 1, 0.7f}).material(p.wood);
  kit::shape(sell, "awning")
      .mesh(Mesh::cube)
      .at({0, 2.2f, 2.1f})
      .size({3.6f, 0.12f, 1.2f})
      .material(p.awning)
      .rotated({-12, 0, 0});
  for (float x : {-1.6f, 1.6f})
    kit::shape(sell, "pole").mesh(Mesh::cube).at({x, 1.1f, 2.4f}).size({0.1f, 2.2f, 0.1f}).material(p.wood);
  sign(w, "sell sign", "SELL", {0, 3, 2.1f}, &sell, 1, "money");
  // The effect is a child of the sell zone, but the walker holds the reference, so it can play it
  // without searching for the zone.
  walker.sellPar = kit::confetti(sell, "sell effect")
                       .at({0, 0.5f, 0})
                       .look({.rate = 90, .speed = 5, .lifetime = 0.8f, .size = 0.18f, .unscaledTime = false});

  GameObject& stand = zone(w, "upgrade stand", "upgrade", kUpgradeAt, kZoneSize, p.upgradePad);
  kit::shape(stand, "kiosk").mesh(Mesh::cube).at({0, 0.9f, 2.1f}).size({2, 1.8f, 0.8f}).material(p.wood);
  kit::shape(stand, "kiosk roof").mesh(Mesh::cube).at({0, 1.9f, 2.1f}).size({2.4f, 0.2f, 1.1f}).material(p.steel3);
  sign(w, "upgrade sign", "UPGRADES", {0, 2.8f, 2.1f}, &stand, 0.8f, "star");
}

// --- the buildings ---

// The pile of one input: ten goods in two rows of five.
void buildPile(World& w, const bakery::Input& in, vec3 at, GameObject& parent, const Palette& p) {
  for (int i = 0; i < bakery::kPileSize; ++i) {
    // Integer division picks the row and the remainder picks the place in it. Object 7 is the
    // third of the second row, at (1.24, 0, -0.6) from the pile's first slot.
    vec3 slot = at + vec3(0.62f * static_cast<float>(i % 5), 0, -0.6f * static_cast<float>(i / 5));
    GameObject& o =
        goodObject(w, std::string(bakery::row(in.good).name) + " stock " + str(i + 1), in.good, slot, parent, p.goods);
    o.setActive(false);
    *in.pile[static_cast<size_t>(i)] = &o;
  }
}

// Over a delivery zone, the picture of each good it takes, side by side.
void deliverySigns(World& w, std::span<const bakery::Input> inputs, GameObject& zone) {
  // The row of pictures is centred over the zone: one input stands at 0, two stand at -0.45 and
  // 0.45.
  float left = -0.5f * kSignSpacing * static_cast<float>(inputs.size() - 1);
  for (size_t i = 0; i < inputs.size(); ++i) {
    vec3 at{left + kSignSpacing * static_cast<float>(i), 2, 0};
    sign(w, std::string(bakery::row(inputs[i].good).name) + " sign", "", at, &zone, 0.9f,
         bakery::row(inputs[i].good).name);
  }
}

GameObject& buildAnimal(World& w, const std::string& kind, vec3 at, GameObject& parent, const Palette& p) {
  // The animal's kind is also its object name and chooses the look by text comparison. Any text
  // other than "cow" or "pig" ends in the last branch and builds a chicken, so a new animal needs
  // a branch of its own.
  GameObject& a = w.create(kind, &parent).atLocal(at);
  if (kind == "cow") {
    kit::shape(a, "body").mesh(Mesh::cube).at({0, 0.55f, 0}).size({0.7f, 0.55f, 1.2f}).material(p.white);
    kit::shape(a, "spot").mesh(Mesh::cube).at({0.2f, 0.7f, 0.1f}).size({0.34f, 0.3f, 0.5f}).material(p.black);
    kit::shape(a, "head").mesh(Mesh::cube).at({0, 0.85f, 0.7f}).size({0.45f, 0.42f, 0.4f}).material(p.white);
    kit::shape(a, "muzzle").mesh(Mesh::cube).at({0, 0.75f, 0.92f}).size({0.36f, 0.2f, 0.1f}).material(p.pink);
    for (float x : {-0.22f, 0.22f})
      for (float z : {-0.42f, 0.42f})
        kit::shape(a, "leg").mesh(Mesh::cube).at({x, 0.14f, z}).size({0.14f, 0.3f, 0.14f}).material(p.black);
    // bakeryCow looks for an Animator on its own object and switches it on and off. Without this
    // line the cow would simply stand still.
    a.add<Animator>().setController(kit::idleController());
    a.add<bakeryCow>();
  } else if (kind == "pig") {
    a.add<bakeryPig>();
    kit::shape(a, "body").mesh(Mesh::sphere).at({0, 0.42f, 0}).size({0.75f, 0.6f, 1.0f}).material(p.pink);
    kit::shape(a, "snout")
        .mesh(Mesh::cylinder)
        .at({0, 0.45f, 0.52f})
        .size({0.26f, 0.06f, 0.26f})
        .material(p.pink)
        .rotated({90, 0, 0});
    kit::shape(a, "eye").mesh(Mesh::sphere).at({0.12f, 0.6f, 0.43f}).size(vec3(0.07f)).material(p.black);
    kit::shape(a, "eye").mesh(Mesh::sphere).at({-0.12f, 0.6f, 0.43f}).size(vec3(0.07f)).material(p.black);
  } else {
    kit::shape(a, "body").mesh(Mesh::sphere).at({0, 0.3f, 0}).size({0.42f, 0.4f, 0.5f}).material(p.white);
    kit::shape(a, "head").mesh(Mesh::sphere).at({0, 0.56f, 0.18f}).size(vec3(0.24f)).material(p.white);
    kit::shape(a, "comb").mesh(Mesh::cube).at({0, 0.7f, 0.18f}).size({0.05f, 0.1f, 0.14f}).material(p.red);
    kit::shape(a, "beak").mesh(Mesh::cube).at({0, 0.55f, 0.32f}).size({0.08f, 0.06f, 0.1f}).material(p.straw);
  }
  a.setActive(false);
  return a;
}

// A low wooden fence around a rectangle (local to `parent`), open on the side facing the walker.
void penFence(vec2 size, GameObject& parent, const Palette& p) {
  float hx = size.x / 2, hz = size.y / 2;
  kit::shape(parent, "fence back").mesh(Mesh::cube).at({0, 0.45f, hz}).size({size.x, 0.12f, 0.12f}).material(p.wood);
  kit::shape(parent, "fence left").mesh(Mesh::cube).at({-hx, 0.45f, 0}).size({0.12f, 0.12f, size.y}).material(p.wood);
  kit::shape(parent, "fence right").mesh(Mesh::cube).at({hx, 0.45f, 0}).size({0.12f, 0.12f, size.y}).material(p.wood);
  kit::shape(parent, "fence front").mesh(Mesh::cube).at({0, 0.45f, -hz}).size({size.x, 0.12f, 0.12f}).material(p.wood);
  // Posts stand at quarter steps, five along each of the two long rails: for a width of 7 at -3.5,
  // -1.75, 0, 1.75 and 3.5. The 0.01 of slack keeps the last post from being lost to rounding in
  // the repeated addition.
  for (float x = -hx; x <= hx + 0.01f; x += size.x / 4)
    for (float z : {-hz, hz})
      kit::shape(parent, "post").mesh(Mesh::cube).at({x, 0.35f, z}).size({0.16f, 0.7f, 0.16f}).material(p.wood);
}

// One pen's plan. Only the middle is a world position; the shed, the zones and the pile are
// offsets from it, so a pen can be moved by changing that one value. Its pay-in pad is placed
// separately in kPads and has to be moved as well.
struct PenLayout {
  const char* name;    // "cowshed"
  const char* animal;  // "cow"
  // A pickup finds its building by this tag, so it must equal the buildingTag in that product's
  // pickup row. For the cowshed the manager is "cowManager" and the delivery zone "cow manager".
  // If the two were swapped, the milk would look for its count on the delivery zone.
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
  Good product;
};
// buildBuildings takes these by index and pairs each with its production class, so the order must
// stay cowshed, pig pen, chicken coop.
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
     {-3.4f, 0, -1.65f},
     Good::milk},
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
     {-3.8f, 0, -1.65f},
     Good::meat},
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
     {-3.4f, 0, -1.65f},
     Good::egg},
};

// A product as it stands on its slot, with a trigger for the walker to collect it by.
Template productTemplate(Good good, const Palette& p) {
  // The function keeps its own copies of the good and of the material lists, because buildings
  // create products long after the palette is gone.
  return {std::string(bakery::row(good).name) + " product", [good, m = p.goods](GameObject& root) {
            const GoodLook& look = lookOf(good);
            auto i = static_cast<size_t>(good);
            part(bakery::row(good).name, look.body, m.body[i], root);
            if (look.top.size != vec3(0)) part("top", look.top, m.top[i], root);
            // A cube of 0.7 raised by half its side, so it stands on the slot. It is the same for
            // every good and does not follow the size of the look.
            root.add<BoxCollider>(vec3(0.7f), vec3(0, 0.35f, 0)).isTrigger = true;
            // Adds the behaviour that flies to the walker and lowers the building's count. Without
            // it the product would be only scenery.
            bakery::addPickup(root, good);
          }};
}

// Eight segments over the pen, each a longer bar than the one before; the pen shows one.
void buildBar(std::array<bakery::ObjectField, bakery::kBarSegments> segments, vec3 at, GameObject& parent,
              const Palette& p) {
  constexpr float kStep = 0.4f;
  kit::shape(parent, "bar frame")
      .mesh(Mesh::cube)
      .at(at + vec3(0, 0, 0.06f))
      .size({kStep * bakery::kBarSegments + 0.15f, 0.35f, 0.05f})
      .material(p.black);
  for (int k = 1; k <= bakery::kBarSegments; ++k) {
    // Segment k is 0.4 * k wide, and its centre moves right by half of that, so the left ends
    // coincide. With eight segments the first covers -1.6 to -1.2 and the last -1.6 to 1.6.
    // Showing a single segment therefore looks like one bar that grows from the left.
    float width = kStep * static_cast<float>(k);
    GameObject& o = kit::shape(parent, "bar " + str(k))
                        .mesh(Mesh::cube)
                        .at(at + vec3(-kStep * bakery::kBarSegments / 2 + width / 2, 0, 0))
                        .size({width, 0.25f, 0.06f})
                        .material(p.sellPad);
    o.setActive(false);
    *segments[static_cast<size_t>(k - 1)] = &o;
  }
}

// The pen's root holds its look; the behaviour sits on a child tagged for its pickups.
template <class Pen>
GameObject& buildPen(World& w, const PenLayout& l, Ref<GameObject> playerBakery::*managerField,
                     Ref<GameObject> Pen::*buySign, Ref<GameObject> Pen::*buyMenu, Template Pen::*product,
                     Ref<GameObject> menu, playerBakery& walker, const Palette& p) {
  GameObject& root = w.create(l.name).at(l.at);
  flat(root, "yard", {0, 0, 0}, {l.size.x, l.size.y}, p.yard, kYardLayer);
  penFence(l.size, root, p);
  GameObject& shed = kit::box(root, "shed")
                         .at(l.shed)
                         .size(l.shedSize)
                         .material(kit::material(std::string(l.name) + " walls", l.shedColour));
  // The roof is a child of the scaled shed, so these numbers are fractions of the shed's size. It
  // sits from 0.5, the shed's top, to 0.56 and juts out by 3 percent of the width on each side.
  kit::shape(shed, "roof").mesh(Mesh::cube).at({0, 0.53f, 0}).size({1.06f, 0.06f, 1.25f}).material(p.white);

  // The tagged object is a child of the hidden root, so it becomes active together with the pen.
  // The behaviour is added before the rest because the animals, the pile, the bar and the product
  // are all written into its fields.
  GameObject& holder = w.create(std::string(l.name) + " manager", &root).setTag(l.managerTag);
  Pen& pen = holder.add<Pen>();
  walker.*managerField = &holder;

  std::array<bakery::ObjectField, bakery::kMaxAnimals> animals = pen.animals();
  for (int i = 0; i < bakery::kMaxAnimals; ++i) {
    // The first four animals stand at x = -2.4, -0.8, 0.8 and 2.4 in the back row. The following
    // ones stand in the front row, shifted by 0.8 into the gaps, at -1.6, 0 and 1.6.
    float x = -2.4f + 1.6f * static_cast<float>(i % 4) + (i >= 4 ? 0.8f : 0);
    float z = i < 4 ? 1 : -0.9f;
    *animals[static_cast<size_t>(i)] = &buildAnimal(w, l.animal, {x, 0, z}, root, p);
  }
  // Only the first input gets a pile here, so a pen is expected to have one input. Houses loop
  // over theirs instead.
  buildPile(w, pen.inputs()[0], l.pile, root, p);
  pen.*product = productTemplate(l.product, p);
  // The bar hangs 0.6 above the shed's top and 0.1 in front of its face. For the cowshed that is
  // (0, 1.3 + 1.3 + 0.6, 3.3 - 1 - 0.1) = (0, 3.2, 2.2).
  buildBar(pen.pen().bar, l.shed + vec3(0, l.shedSize.y / 2 + 0.6f, -l.shedSize.z / 2 - 0.1f), root, p);
  // Not every pen class has to have a player field. The test is made at compile time for each
  // class, and the assignment is dropped where the field does not exist.
  if constexpr (requires { pen.player; }) pen.player = &walker.gameObject();

  GameObject& delivery = zone(root, std::string(l.name) + " delivery", l.deliveryTag, l.delivery,
                              {2.6f, kZoneHeight, 2.6f}, p.deliveryPad);
  deliverySigns(w, pen.inputs(), delivery);
  GameObject& buy = zone(root, std::string(l.name) + " buy zone", l.buyTag, l.buy, {2.6f, kZoneHeight, 2.6f}, p.buyPad);
  sign(w, "sign", "Buy", {0, 2, 0}, &buy, 0.7f, l.animal);
  // The buy menu the pen hides at seven animals is the walker's own, and the zone that shows
  // it goes with the sign, so no menu is left showing.
  pen.*buySign = &buy;
  pen.*buyMenu = menu;
  // The pen is hidden as a whole, including its zones, so neither deliveries nor purchases can
  // happen there until the root is shown.
  root.setActive(false);
  return root;
}

struct HouseLayout {
  const char* name;
  // As with the pens, this must match the buildingTag of the product's pickup row. The dairy's two
  // tags differ by one letter: "dairyy" is the house and "dairy" its delivery zone.
  const char* tag;
  const char* deliveryTag;
  vec3 at;
  vec3 size;
  Colour colour;
  vec3 delivery;  // local
  vec3 pile;      // first pile, local; later ones follow one row further down
  Good product;
};
// Taken by index in buildBuildings, where entry 1 is used twice, for the mill and for its fan.
const HouseLayout kHouses[] = {
    {"dairy",
     "dairyy",
     "dairy",
     {8, 0, -10.25f},
     {4, 3.2f, 5},
     {0.85f, 0.9f, 1, 1},
     {-3.1f, 0, 4.5f},
     {-0.9f, 0, -3.3f},
     Good::cheese},
    {"mill",
     "mill",
     "mill delivery",
     {8, 0, -1},
     {3.2f, 4.5f, 3.2f},
     {0.95f, 0.92f, 0.82f, 1},
     {-3.8f, 0, 3.3f},
     {-1.2f, 0, -2.4f},
     Good::flour},
    {"burger house",
     "burger manager",
     "burger delivery",
     {8, 0, -20},
     {4, 3, 5},
     {0.95f, 0.6f, 0.3f, 1},
     {-4.6f, 0, 3.5f},
     {-1.2f, 0, 3.3f},
     Good::burger},
    {"cake house",
     "cake manager",
     "cake delivery",
     {-20.5f, 0, -18.7f},
     {5, 3, 5},
     {1, 0.72f, 0.82f, 1},
     {5, 0, 4.4f},
     {-2, 0, -3.1f},
     Good::cake},
};

template <class House>
House& buildHouse(World& w, const HouseLayout& l, Ref<GameObject> playerBakery::*field, Template House::*product,
                  playerBakery& walker, const Palette& p) {
  // Unlike a pen, a house carries its tag and its behaviour on the root itself, so the walker's
  // field refers to the whole building.
  GameObject& root = w.create(l.name).at(l.at).setTag(l.tag);
  House& house = root.add<House>();
  house.*product = productTemplate(l.product, p);
  walker.*field = &root;
  MaterialRef walls = kit::material(std::string(l.name) + " walls", l.colour);
  kit::box(root, "house").at({0, l.size.y / 2, 0}).size(l.size).material(walls);
  kit::shape(root, "roof")
      .mesh(Mesh::cube)
      .at({0, l.size.y + 0.1f, 0})
      .size({l.size.x + 0.4f, 0.2f, l.size.z + 0.4f})
      .material(p.steel3);
  sign(w, "name", l.name, {0, l.size.y + 0.9f, 0}, &root, 0.7f);
  float row = 0;
  for (const bakery::Input& in : house.inputs()) {
    // A pile's two rows are 0.6 apart, so a step of 1.3 leaves 0.7 between one input's pile and
    // the next. At the burger house the piles start at z = 3.3 and then 2.
    buildPile(w, in, l.pile + vec3(0, 0, -1.3f * row), root, p);
    row += 1;
  }
  auto inputs = house.inputs();
  // The bar is fixed to the wall facing the camera at three quarters of the house's height. For
  // the dairy that is 2.4 up and 0.1 in front of the wall at z = -2.5.
  buildBar(house.house(inputs).bar, {0, l.size.y * 0.75f, -l.size.z / 2 - 0.1f}, root, p);
  GameObject& delivery = zone(root, std::string(l.name) + " delivery", l.deliveryTag, l.delivery,
                              {2.6f, kZoneHeight, 2.6f}, p.deliveryPad);
  deliverySigns(w, house.inputs(), delivery);
  root.setActive(false);
  return house;
}

// The mill's fan: four sails turning flat over its roof while it grinds.
void buildFan(bakeryMillProduction& mill, const HouseLayout& l, const Palette& p) {
  GameObject& fan = kit::shape(mill.gameObject(), "fan")
                        .mesh(Mesh::cylinder)
                        .at({0, l.size.y + 0.45f, 0})
                        .size({0.4f, 0.12f, 0.4f})
                        .material(p.steel3);
  for (float turn : {0.0f, 90.0f})
    kit::shape(fan, "sails").at({0, 0.5f, 0}).size({9, 0.4f, 1.2f}).rotated({0, turn, 0}).material(p.white);
  auto& blade = fan.add<defaultBlade>();
  blade.rotationSpeed = kFanSpeed;
  mill.fan = &fan;
}

void buildBuildings(World& w, playerBakery& walker, const Palette& p) {
  // The field pointers let one builder serve classes that name their fields differently. The
  // walker's menu is read here and passed on by reference, so the interface must already be built;
  // earlier it would still be empty and the pen would have no menu to hide.
  walker.cowStable = &buildPen<bakeryCowProduction>(w, kPens[0], &playerBakery::cowManager,
                                                    &bakeryCowProduction::cowBuyText, &bakeryCowProduction::cowBuyMenu,
                                                    &bakeryCowProduction::milkObj, walker.buyCowMenu, walker, p);
  walker.pigStable = &buildPen<bakeryPigProduction>(w, kPens[1], &playerBakery::pigManager,
                                                    &bakeryPigProduction::pigBuyText, &bakeryPigProduction::pigBuyMenu,
                                                    &bakeryPigProduction::meatObj, walker.buyPigMenu, walker, p);
  walker.chickenStable = &buildPen<bakeryChickenProduction>(
      w, kPens[2], &playerBakery::chickenManager, &bakeryChickenProduction::chickenBuyText,
      &bakeryChickenProduction::chickenBuyMenu, &bakeryChickenProduction::eggObj, walker.buyChickenMenu, walker, p);
  buildHouse<bakeryDairy>(w, kHouses[0], &playerBakery::dairy, &bakeryDairy::cheese, walker, p);
  // Only the mill's return value is kept, because its fan still has to be added.
  auto& mill =
      buildHouse<bakeryMillProduction>(w, kHouses[1], &playerBakery::mill, &bakeryMillProduction::flourObj, walker, p);
  buildFan(mill, kHouses[1], p);
  buildHouse<bakeryBurgerProduction>(w, kHouses[2], &playerBakery::burgerManager, &bakeryBurgerProduction::burger,
                                     walker, p);
  buildHouse<bakeryCakeProduction>(w, kHouses[3], &playerBakery::cakeManager, &bakeryCakeProduction::cake, walker, p);

  // The plots the buildings will stand on, in sight while they are locked.
  for (const PenLayout& l : kPens)
    flat(w, std::string(l.name) + " plot", l.at + vec3(0, 0, 0.8f), {l.size.x + 1, l.size.y + 3}, p.dirt, kPlotLayer);
  // A house's plot reaches one unit past its walls on every side. The plots belong to the world
  // and not to the hidden roots, which is why they can be seen before the unlocking.
  for (const HouseLayout& l : kHouses)
    flat(w, std::string(l.name) + " plot", l.at, {l.size.x + 2, l.size.z + 2}, p.dirt, kPlotLayer);
}

// --- the interface ---

void buildUpgradeRows(GameObject& canvas, playerBakery& walker) {
  // One row of the upgrade menu. The member pointers say which of the walker's fields receive the
  // row and its texts and which method the button calls, so another upgrade needs an entry here
  // and no new building code.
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
  // The rows go downward from here, at -400, -585 and -770.
  float y = kRowsTop;
  for (const Row& r : rows) {
    std::string name = r.name;
    GameObject& menu = kit::panel(canvas, name + " row").at({0, y}).size(kRowSize).hidden();
    kit::icon(menu, name + " icon").sprite(r.icon).at({-385, 0}).size({120, 120});
    kit::text(menu, "title").at({-160, 28}).size({300, 80}).value(r.title).fontSize(58).align(TextAlign::left);
    walker.*r.levelText = kit::text(menu, name + " level")
                              .at({-160, -38})
                              .size({300, 70})
                              .value(r.level)
                              .fontSize(48)
                              .align(TextAlign::left)
                              .colour(kit::colours::coin)
                              .get<Text>();
    // The button's builder is kept in a variable because its label is needed again: the walker
    // stores the label's Text as the price it can rewrite later.
    auto buy = kit::button(menu, name + " button").at({250, 0}).size({360, 130}).label(r.price).onClick(walker, r.buy);
    walker.*r.priceText = buy.labelObject().setName(name + " price").get<Text>();
    walker.*r.menu = &menu;
    y -= kRowGap;
  }
  // Centred at y = -275, to the right above the first row. It is a child of the canvas and not of
  // a row, so it is shown and hidden separately from them.
  walker.closeButton = kit::button(canvas, "close button")
                           .at({430, kRowsTop + 125})
                           .size({110, 110})
                           .label("X")
                           .colour(kit::colours::buttonRed)
                           .onClick(walker, &playerBakery::closeMenus)
                           .hidden();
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
  // The three menus share one place on the screen, so they would cover each other if shown
  // together. The name is also the icon's sprite and must be one that exists. Count and price are
  // starting texts held in fields the walker can rewrite.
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
    GameObject& menu = kit::panel(canvas, "buy " + name + " menu").at(kAnimalMenuAt).size(kAnimalMenuSize).hidden();
    kit::icon(menu, name + " icon").sprite(name).at({-320, 0}).size({170, 170});
    walker.*m.countText =
        kit::text(menu, name + " count").at({-60, 0}).size({360, 220}).value(m.owned).fontSize(56).get<Text>();
    auto buy = kit::button(menu, "buy " + name + " button")
                   .at({220, 0})
                   .size({340, 160})
                   .label(m.price)
                   .onClick(walker, m.buy);
    walker.*m.priceText = buy.labelObject().setName(name + " price").get<Text>();
    walker.*m.menu = &menu;
  }
}

// Three slots at the top, each the picture of a good and the units still to sell; the level
// hides those it does not use.
void buildTaskSlots(GameObject& canvas, playerBakery& walker) {
  const struct {
    Ref<GameObject> playerBakery::*slot;
    Ref<Text> playerBakery::*text;
  } slots[] = {{&playerBakery::taskObj, &playerBakery::taskText},
               {&playerBakery::taskObj2, &playerBakery::taskText2},
               {&playerBakery::taskObj3, &playerBakery::taskText3}};
  // The walker gets its picture names before the slots are made, since a slot takes its first
  // picture from the walker. Hay is not in the list.
  for (Good good : {Good::milk, Good::cheese, Good::meat, Good::egg, Good::flour, Good::burger, Good::cake, Good::log})
    *walker.icon(good) = bakery::row(good).name;
  for (size_t i = 0; i < std::size(slots); ++i) {
    std::string name = "task slot " + str(static_cast<int>(i + 1));
    // The slots' pictures are centred at x = -300, 0 and 300. A number 125 to the right and 150
    // wide fills the first gap from -250 to -100, clear of the next picture, which begins at -50.
    vec2 at = kTaskSlotsAt + vec2(kTaskSlotGap * static_cast<float>(i), 0);
    GameObject& slot = kit::icon(canvas, name).sprite(walker.sprMilk).at(at).size(kTaskIconSize);
    // Beside the picture, not on it: the level empties the number whenever it hides the slot.
    walker.*slots[i].text = kit::text(canvas, name + " text")
                                .at(at + vec2(125, 0))
                                .size({150, 100})
                                .fontSize(80)
                                .align(TextAlign::left)
                                .get<Text>();
    walker.*slots[i].slot = &slot;
  }
}

void buildInterface(World& w, playerBakery& walker) {
  GameObject& canvas = kit::canvas(w);
  walker.joystick = &kit::joystick(canvas);

  walker.moneyText = &idle::moneyCounter(canvas);

  std::array<std::string*, 10> sprites = walker.gaugeSprites();
  // Copied by position, from a little carried to full, so kGaugePictures must hold as many names
  // as the walker has gauge fields.
  for (size_t i = 0; i < sprites.size(); ++i) *sprites[i] = kGaugePictures[i];
  walker.capacityImage =
      kit::icon(canvas, "capacity image").sprite(walker.cImage).at(kGaugeAt).size({120, 120}).hidden();
  walker.capacityTextObj = kit::text(canvas, "capacity caption")
                               .at(kGaugeAt - vec2(0, 95))
                               .size({240, 60})
                               .value("Carried")
                               .fontSize(42)
                               .hidden();
  walker.soldText = kit::text(canvas, "sold text")
                        .at(kSoldTextAt)
                        .size({600, 140})
                        .fontSize(110)
                        .colour(kit::colours::coin)
                        .get<Text>();

  buildUpgradeRows(canvas, walker);
  buildAnimalMenus(canvas, walker);

  GameObject& complete = kit::panel(canvas, "level complete").at({0, 250}).size({900, 420}).hidden();
  walker.levelCompleteText = kit::text(complete, "level complete text")
                                 .size({860, 380})
                                 .value("Level 1\n Complete!")
                                 .fontSize(100)
                                 .get<Text>();
  walker.levelCompleteCanvas = &complete;
  buildTaskSlots(canvas, walker);
  // The banners go first, so the tutorial's line is drawn over them.
  std::array<Ref<GameObject>*, 6> insts = walker.levelInsts();
  // The index is the level less one: the first banner shows kInstPictures[0]. The banners share
  // one place, start hidden and are kept by the walker in level order.
  for (size_t i = 0; i < insts.size(); ++i) {
    GameObject& banner =
        kit::panel(canvas, "level " + str(static_cast<int>(i + 1)) + " instruction").at(kTutorialAt).size(kBannerSize);
    kit::icon(banner, "picture").sprite(kInstPictures[i]).at({kBannerIconX, 0}).size({100, 100});
    banner.setActive(false);
    *insts[i] = &banner;
  }
  // Shifted 50 to the right of the banner's middle. At a width of 860 the line begins at x = -380,
  // exactly where the banner's picture ends, so the two do not overlap.
  walker.tutorialText =
      kit::text(canvas, "tutorial text").at(kTutorialAt + vec2(50, 0)).size({860, 110}).fontSize(64).get<Text>();
}

// --- the levels ---

void buildPads(World& w, playerBakery& walker, const Palette& p) {
  for (size_t i = 0; i < std::size(kPads); ++i) {
    const PadLayout& l = kPads[i];
    GameObject& zone = kit::zone(w, l.name).tag("unlocker").at(l.at).size(kPadSize).centre({0, kPadSize.y / 2, 0});
    flat(zone, "pad", {0, 0, 0}, {kPadSize.x, kPadSize.z}, p.unlockPad, kPadLayer);
    // One layer above the pad, or the two surfaces at the same height would compete. Being 0.5
    // smaller, it leaves a rim of 0.25 all around.
    flat(zone, "pad middle", {0, 0, 0}, {kPadSize.x - 0.5f, kPadSize.z - 0.5f}, p.unlockPadMiddle, kPadLayer + 1);
    auto& pad = zone.add<bakeryUnlock>();
    // The pad's row counts from 1 while the table is read from 0. The cowshed's pad is row 1 and
    // shows the price in kUnlockRows[0].
    pad.row = static_cast<int32_t>(i + 1);
    const bakery::UnlockRow& row = bakery::kUnlockRows[i];
    pad.priceText =
        sign(w, "price", "$" + str(row.price), {0, kPadTextHeight, 0}, &zone, 0.9f, l.picture).get<TextMesh>();
    walker.*l.field = &zone;
  }
}

void buildMoneyBulk(World& w, playerBakery& walker) {
  // The shared money pickup calls this with whatever object took the bill. Only an object with the
  // farm's walker on it is credited; for any other taker nothing is added.
  Template bill = idle::moneyPickup([](GameObject& taker) {
    if (auto* farmer = taker.get<playerBakery>()) farmer->money += kBulkBill;
  });
  GameObject& bulk = w.create("money bulk").at(kMoneyBulkAt);
  for (int i = 0; i < kBulkColumns * kBulkRows; ++i) {
    // The grid is centred on the bulk's position: the first bill is at (-0.7, 0.4, -1.4), and the
    // eighth lies in the middle. The bulk's own position is added below because the bill is placed
    // in world coordinates.
    vec3 at{kBulkSpacing * (static_cast<float>(i % kBulkColumns) - (kBulkColumns - 1) / 2.0f), 0.4f,
            kBulkSpacing * (static_cast<float>(i / kBulkColumns) - (kBulkRows - 1) / 2.0f)};
    GameObject& o = w.instantiate(bill, kMoneyBulkAt + at, &bulk);
    // The reach is set on each bill after it is made, so the shared pickup's own default stays
    // untouched for other uses.
    if (auto* money = o.get<barberMoney>()) money->fly.radiusSquared = kBulkReachSquared;
  }
  // Hiding the parent hides the fifteen bills at once, and the walker can show them through the
  // same object.
  bulk.setActive(false);
  walker.moneyBulk = &bulk;
}

// A clearing at the yard's top corner with a few trees and its sign.
void buildForest(World& w, playerBakery& walker, const Palette& p) {
  // The trees and the sign are children of the zone, so the one reference the walker keeps is
  // enough to show or hide the entire clearing.
  GameObject& forest = zone(w, "forest zone", "forest", kForestAt, kForestSize, p.forestFloor);
  for (vec2 t : kForestTrees) {
    GameObject& tree = w.create("forest tree", &forest).atLocal({t.x, 0, t.y});
    kit::shape(tree, "trunk").mesh(Mesh::cylinder).at({0, 0.6f, 0}).size({0.35f, 0.6f, 0.35f}).material(p.wood);
    kit::shape(tree, "crown").mesh(Mesh::sphere).at({0, 1.7f, 0}).size({1.4f, 1.8f, 1.4f}).material(p.leaves);
  }
  sign(w, "forest sign", "FOREST", {0, 2.4f, 0}, &forest, 1, "tree");
  walker.forestObj = &forest;
}

void buildLevelUp(World& w, const Palette& p) {
  // No field of the walker is set to this zone, so the tag is what a contact can recognise it by.
  GameObject& levelUp = zone(w, "level up zone", "levelup", kLevelUpAt, kZoneSize, p.upgradePad);
  sign(w, "level up sign", "LEVEL UP", {0, 2, 0}, &levelUp, 0.8f, "star");
}

// An arrow lying level, its tip on its back, since the arrow's forward axis points away from
// its target: a shaft and two arms meeting at the tip.
void buildArrow(World& w, playerBakery& walker, const Palette& p) {
  GameObject& arrow = w.create("arrow", &walker.gameObject()).atLocal(kArrowPoint);
  kit::shape(arrow, "shaft").mesh(Mesh::cube).at({0, 0, 0.1f}).size({0.38f, 0.2f, 1.9f}).material(p.arrow);
  // The arms are mirror images, turned 45 degrees either way. Their front ends come together near
  // the middle line at about z = -0.94, just past the shaft's end at -0.85, and their rear ends
  // spread to about 0.8 on either side.
  for (float side : {-1.0f, 1.0f})
    kit::shape(arrow, "arm")
        .mesh(Mesh::cube)
        .at({side * 0.36f, 0, -0.5f})
        .size({0.38f, 0.22f, 1.25f})
        .rotated({0, side * 45, 0})
        .material(p.arrow);
  auto& guide = arrow.add<bakeryArrow>();
  guide.player = &walker.gameObject();
  // Replaces a target's ground height with the arrow's own 3.51. If the height stayed at 0, the
  // arrow would dip toward targets as the walker came near.
  auto level = [](vec3 at) { return vec3(at.x, kArrowHeight, at.z); };
  guide.cow = level(kPads[0].at);
  guide.pig = level(kPads[1].at);
  // Entry 3 is the dairy; entry 2, the chicken coop, is passed over because no target is set for
  // it here.
  guide.dairy = level(kPads[3].at);
  guide.sellPoint = level(kSellAt);
  guide.forest = level(kForestAt);
  arrow.setActive(false);
  walker.arrow = &arrow;
}

// The order of the calls matters. The walker comes before everything that stores objects in its
// fields, and the interface before the buildings, which take the buy menus from it. The yard can
// come first because it returns the field's middle instead of writing it to the walker.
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
  buildPads(w, walker, p);
  buildMoneyBulk(w, walker);
  buildForest(w, walker, p);
  buildLevelUp(w, p);
  buildArrow(w, walker, p);
  GameObject& body = walker.gameObject();
  walker.levelCompletePar = kit::winConfetti(body, "level complete effect").at({0, 2, 0});
  // The camera starts at (-8, 17, -18.5) and looks at (-8, 0, -6.5), a little ahead of the walker,
  // so the view is already right before following begins.
  kit::camera(w).at(kWalkerStart + kCameraOffset).lookAt(kWalkerStart + kCameraAim).follow(body);
}

// A namespace-scope object: its constructor runs during start-up and ties the scene's name to the
// builder, without a call from elsewhere.
SceneRegistration farm{bakery::kFarmScene, buildFarm};

}  // namespace

// The leading colons pick the builder in the unnamed namespace. Inside this function a plain
// buildFarm would mean the function itself, and it would call itself without end.
void bakery::buildFarm(World& w) { ::buildFarm(w); }
