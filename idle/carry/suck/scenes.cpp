// The vacuum truck scenes: a fenced field strewn with patches of coloured cubes and balls and
// with money, the pads along its near end (sell, hose, capacity, speed), on some levels a river
// with bridges to pay for, a house to build from orange cubes and colour removers. The truck
// carries its four container sizes, its four hoses with their hose zones, the hose mouth and
// the point where stacked items appear. On the screen: the colour tasks, the stacked items per
// colour, the truck's upgrade levels, hints, the upgrade message and the level-complete panel.
#include <memory>
#include <string>
#include <vector>

#include "common/scene_kit.h"
#include "idle/carry/suck/suck.h"
#include "idle/common/fence.h"
#include "idle/common/walker_scene.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"

using namespace engine;

namespace {

// The field: x from -kHalfWidth to kHalfWidth, z from -kHalfLength to kHalfLength.
constexpr float kHalfWidth = 15;
constexpr float kHalfLength = 26;
// The pads are centred on this line, so with kPadSize 3.2 they cover z -25.1 to -21.9, and the
// truck's start at z -19 lies beyond them.
constexpr float kPadRowZ = -kHalfLength + 2.5f;
constexpr vec3 kTruckStart{0, 0, -kHalfLength + 7};

constexpr vec3 kTruckCollider{2.4f, 1.6f, 4.4f};
// Serves both the camera and every facingText sign in this scene, so the texts stay turned to the
// camera when this value changes.
constexpr vec3 kCameraOffset{0, 19, -13};
constexpr vec3 kCameraAim{0, 0, 4};  // from the truck: the field ahead of the hose

// The object grid: a patch is `across` by `along` objects this far apart.
constexpr float kSpacing = 0.5f;
constexpr float kObjectSize = 0.32f;
constexpr float kMoneySize = 0.45f;

// Hose zones of hose levels 1 to 4: six bands ahead of the mouth, the nearest (zone 6) first,
// widening from the mouth outward.
struct HoseReach {
  float length;
  float nearWidth;
  float farWidth;
};
// Indexed by hose level minus one. buildTruck makes one zone group per entry, so the four entries
// must match the four trigger fields of suckPlayer.
constexpr HoseReach kHoseReach[] = {{2.6f, 1.3f, 2.6f}, {3.4f, 1.5f, 3.3f}, {4.2f, 1.7f, 4.1f}, {5.0f, 1.9f, 5.0f}};
// In truck space. With a mouth 0.7 deep, its front face is at z 2.9, and there the first hose band
// begins.
constexpr vec3 kMouth{0, 0.4f, 2.55f};
constexpr vec3 kMouthSize{1.1f, 1.0f, 0.7f};
constexpr float kZoneHeight = 1.4f;
// The layer of whatever the suckable objects meet: the hose and the river.
constexpr const char* kHoseLayer = "hose";
// The container bodies of capacity levels 1 to 4, on the truck's back.
constexpr vec3 kContainerSizes[] = {{1.9f, 0.5f, 2.2f}, {2.1f, 0.7f, 2.4f}, {2.3f, 0.9f, 2.6f}, {2.5f, 1.1f, 2.8f}};
// The middle of the container's underside; buildTruck adds half of each body's height, so taller
// containers grow upward from the same base.
constexpr vec3 kContainerAt{0, 0.9f, -0.75f};
// Just above the tallest container, whose top is at 0.9 + 1.1 = 2.0, so the pile clears the body
// at every capacity level.
constexpr vec3 kSpawnAt{0, 2.1f, -0.75f};
// Stacked cubes lie in layers of kSlotsAcross x kSlotsAlong on top of the container.
constexpr int kSlotsAcross = 5;
constexpr int kSlotsAlong = 6;
// A layer of 5 x 6 places measures 1.9 by 2.28, close to the footprint of the smallest container.
constexpr float kSlot = 0.38f;

constexpr float kPadSize = 3.2f;
constexpr float kRiverDepth = 3;
constexpr float kBridgeWidth = 3.4f;
constexpr float kBlockerHeight = 2;

// The house: walls of cubes around a footprint, a stepped roof and a chimney, in build order.
constexpr int kHouseCubes = 494;
// These sizes and kHouseCubes belong together: 10 wall rings of 32 cubes make 320, the roof adds
// 80 + 48 + 24 + 8 = 160, and the remaining 14 form the chimney.
constexpr int kHouseWide = 10, kHouseDeep = 8, kWallLayers = 10;
constexpr float kHouseCube = 0.42f;

// Canvas layout (units from the screen's centre).
constexpr float kTaskRowY = 820;
// Shared by the task row and the stacked row, so a colour's two counts stand in the same column.
// The panels are 230 wide, which leaves 10 units between them.
constexpr float kTaskStep = 240;
constexpr float kStackRowY = -860;
constexpr vec2 kUpgradeInfoAt{370, 640};
constexpr vec2 kHintAt{0, -640};

// A colour is an index everywhere here: this table, kColours, Palette::colours and the interface's
// field arrays must keep the same order. The names also serve as sprite names.
const char* const kColourNames[] = {"green", "orange", "red", "blue"};
const Colour kColours[] = {{0.3f, 0.8f, 0.3f, 1}, {1, 0.55f, 0.1f, 1}, {0.9f, 0.2f, 0.2f, 1}, {0.2f, 0.45f, 1, 1}};

// Where a patch's objects go: the field, a colour group the level may hide, or an extra group
// released over time.
enum class Group { field, orange, red, blue, extra1, extra2, extra3 };

// Filled by position in layouts(), so reordering the members would silently change what the
// numbers there mean. Positions are centres, and the counts are objects, not units of length.
struct Patch {
  vec2 centre;  // x, z
  int across;
  int along;
  int colour;  // 0 to 3, or -1 for money
  int shape;   // 0 cube, 1 ball, 2 cubes and balls in turn
  Group group = Group::field;
};

// Also filled by position: x, colour index, type. A layout's bridges must be listed by rising x,
// because buildRiver lays its walls from left to right.
struct Bridge {
  float x;
  int colour;
  int type;
};

struct Remover {
  vec2 at;
  bool green;
};

// One level as plain data, read by the build functions. Layouts are written with designated
// initialisers, which must follow the order of these members.
struct Layout {
  const char* name;
  std::vector<Patch> patches;
  std::vector<int> upgradePads;  // pad types, left to right beside the sell pad
  // Because zero means none, a river cannot be centred exactly on z 0.
  float riverZ = 0;              // 0 for no river
  std::vector<Bridge> bridges;
  bool house = false;
  vec2 houseAt{0, 0};
  std::vector<Remover> removers;
  const char* hint = "";
  const char* bridgeHint = "";
};

// One palette is made per level build and passed around by reference. Whatever must outlast the
// build, such as a template or a component, takes its own copy of the handle.
struct Palette {
  MaterialRef grass = kit::material("grass", kit::colours::grass);
  MaterialRef fence = kit::material("fence", {0.85f, 0.85f, 0.8f, 1});
  MaterialRef paint = kit::material("truck paint", {1, 0.82f, 0.15f, 1});
  MaterialRef cab = kit::material("cab", {0.95f, 0.95f, 0.97f, 1});
  MaterialRef glass = kit::material("glass", {0.45f, 0.7f, 0.95f, 1});
  MaterialRef tyre = kit::material("tyre", kit::colours::dark);
  MaterialRef tank = kit::material("tank", {0.55f, 0.58f, 0.65f, 1});
  MaterialRef hose = kit::material("hose", {0.25f, 0.25f, 0.3f, 1});
  MaterialRef reach = kit::material("hose reach", {0.7f, 0.9f, 1, 0.25f});
  MaterialRef sell = kit::material("sell pad", kit::colours::good);
  MaterialRef upgrade = kit::material("upgrade pad", kit::colours::coin);
  MaterialRef water = kit::material("river", kit::colours::water);
  MaterialRef bank = kit::material("bank", {0.5f, 0.36f, 0.22f, 1});
  MaterialRef deck = kit::material("bridge deck", {0.6f, 0.42f, 0.25f, 1});
  MaterialRef outline = kit::material("house outline", {1, 1, 1, 0.8f});
  MaterialRef housePlot = kit::material("house plot", {0.85f, 0.75f, 0.55f, 1});
  MaterialRef bill = kit::material("bill", {0.3f, 0.7f, 0.35f, 1});
  MaterialRef colours[4] = {kit::material("green", kColours[0]), kit::material("orange", kColours[1]),
                            kit::material("red", kColours[2]), kit::material("blue", kColours[3])};
};

// --- templates ---

// A stacked cube or ball: it comes to rest in the next free place of the pile on the truck.
Template stackedTemplate(const char* name, Mesh mesh) {
  // Runs each time an item is instantiated, not when the template is made, so it finds the truck
  // by tag at that moment and reads the current count.
  return Template{name, [mesh](GameObject& root) {
                    GameObject* truck = findWithTag("Player");
                    suckPlayer* p = truck ? truck->get<suckPlayer>() : nullptr;
                    // The count is used as a zero-based place, so it has to be the number of items
                    // already lying there. Without a truck or player the item takes place 0.
                    int slot = p ? p->prefabCount : 0;
                    // With 37 items stacked, the next one gets layer 1 and place 7 in it: column
                    // 2, row 1, which is x 0, y 0.38, z -0.57.
                    int layer = slot / (kSlotsAcross * kSlotsAlong), inLayer = slot % (kSlotsAcross * kSlotsAlong);
                    vec3 at{(static_cast<float>(inLayer % kSlotsAcross) - 0.5f * (kSlotsAcross - 1)) * kSlot,
                            static_cast<float>(layer) * kSlot,
                            (static_cast<float>(inLayer / kSlotsAcross) - 0.5f * (kSlotsAlong - 1)) * kSlot};
                    kit::shape(root, "item").mesh(mesh).at(at).size(kSlot * 0.95f);
                  }};
}

Template billTemplate(const MaterialRef& look) {
  // The material is captured by value because the lambda runs long after the palette it came from
  // has gone.
  return Template{"money bill", [look](GameObject& root) {
                    kit::shape(root, "bill").at({0, 0, 1.5f}).size({0.55f, 0.1f, 0.32f}).material(look);
                  }};
}

Template burstTemplate(const char* name, Colour colour, int count, float speed) {
  return Template{name, [colour, count, speed](GameObject& root) {
                    kit::burst(root, colour, count, {.speed = speed, .lifetime = 0.5f, .size = 0.16f});
                  }};
}

// --- the truck ---

GameObject& hoseZones(GameObject& truck, int level, const MaterialRef& reach) {
  // Level runs from 1 to 4; anything else would read outside the table.
  const HoseReach& r = kHoseReach[level - 1];
  GameObject& group = truck.world().create("hose zones " + str(level), &truck);
  // All four groups start inactive, the first included. They overlap in front of the truck, so
  // having several active would make an object meet bands of different levels at once.
  group.setActive(false);
  const float depth = r.length / 6;
  // From the nearest band to the farthest. The farthest is tagged plain "trigger", without a
  // number, so code that compares tags must treat it as the first of the six.
  const char* tags[] = {"trigger 6", "trigger 5", "trigger 4", "trigger 3", "trigger 2", "trigger"};
  for (int k = 0; k < 6; ++k) {
    // The band's middle as a fraction of the reach, used to interpolate its width. At level 1 the
    // nearest band is 1.3 + 1.3 / 12, about 1.41 wide, and the farthest about 2.49.
    float t = (static_cast<float>(k) + 0.5f) / 6;
    float width = r.nearWidth + (r.farWidth - r.nearWidth) * t;
    // Bands follow one another from the mouth's front face: at level 1 each is 0.433 deep, with
    // centres from z 3.12 to 5.28. The extra 0.02 in their depth makes neighbours overlap, so an
    // object between two bands still touches one.
    float z = kMouth.z + kMouthSize.z / 2 + depth * (static_cast<float>(k) + 0.5f);
    kit::zone(group, std::string("zone ") + tags[k])
        .tag(tags[k])
        .at({0, kZoneHeight / 2, z})
        .size({width, kZoneHeight, depth + 0.02f})
        .object()
        .setLayer(kHoseLayer);
  }
  // The visible strip ends where the last band ends, z 5.5 at level 1, but it is a plain rectangle
  // of average width starting at the mouth's centre. It shows the reach and detects nothing.
  float farZ = kMouth.z + kMouthSize.z / 2 + r.length;
  kit::shape(group, "reach")
      .at({0, 0.03f, (kMouth.z + farZ) / 2})
      .size({(r.nearWidth + r.farWidth) / 2, 0.02f, farZ - kMouth.z})
      .material(reach)
      .decalLayer(2);
  return group;
}

GameObject& windEffect(GameObject& truck, const char* name, float rate) {
  // Zero gravity keeps the specks from falling. The three effects of the truck differ only in rate
  // and all start hidden.
  return kit::confetti(truck, name)
      .at({0, 0.2f, kMouth.z + 1.2f})
      .colour({0.85f, 0.95f, 1, 0.8f})
      .look({.rate = rate,
             .speed = 2,
             .lifetime = 0.4f,
             .size = 0.08f,
             .coneAngle = 60,
             .gravity = 0,
             .unscaledTime = false})
      .hidden();
}

// Returns the player component, which the other build functions wire into their own parts, and
// passes the hose mouth out through the last parameter because every suckable object needs it.
suckPlayer& buildTruck(World& w, const Palette& p, GameObject*& mouth) {
  idle::WalkerBody walker = idle::walkerBody(w, "truck", kTruckStart, kTruckCollider);
  GameObject& truck = walker.root;
  GameObject& model = walker.model;
  kit::shape(model, "chassis").at({0, 0.55f, 0}).size({2.3f, 0.5f, 4.3f}).material(p.paint);
  kit::shape(model, "cab").at({0, 1.3f, 1.35f}).size({2.1f, 1.1f, 1.3f}).material(p.cab);
  kit::shape(model, "windscreen").at({0, 1.45f, 2.01f}).size({1.8f, 0.5f, 0.04f}).material(p.glass);
  // Turning the cylinder 90 degrees about z lays its axis across the truck. A diameter of 0.75
  // centred at height 0.38 puts the tyre's underside almost exactly on the ground.
  for (float x : {-1.15f, 1.15f})
    for (float z : {-1.3f, 1.3f})
      kit::shape(model, "wheel")
          .mesh(Mesh::cylinder)
          .at({x, 0.38f, z})
          .rotated({0, 0, 90})
          .size({0.75f, 0.15f, 0.75f})
          .material(p.tyre);
  // The basic hose is always shown here; the hoses of levels 2 to 4 are separate hidden shapes,
  // each wider and longer than this one, so they enclose it when shown.
  kit::shape(model, "hose")
      .mesh(Mesh::cylinder)
      .at({0, 0.5f, 2.3f})
      .rotated({90, 0, 0})
      .size({0.5f, 0.35f, 0.5f})
      .material(p.hose);

  auto& player = truck.add<suckPlayer>();
  // Pointers to the player's own fields let one loop build and assign all four. The order is the
  // capacity level, matching kContainerSizes.
  Ref<GameObject>* containers[] = {&player.c1, &player.c2, &player.c3, &player.c4};
  for (int i = 0; i < 4; ++i) {
    vec3 size = kContainerSizes[i];
    *containers[i] = kit::shape(truck, "container " + str(i + 1))
                         .at(kContainerAt + vec3(0, size.y / 2, 0))
                         .size(size)
                         .material(p.tank)
                         .hidden();
  }
  Ref<GameObject>* hoses[] = {&player.hose2, &player.hose3, &player.hose4};
  for (int i = 0; i < 3; ++i) {
    // Diameters 0.72, 0.84 and 0.96 for hose levels 2, 3 and 4.
    float d = 0.6f + 0.12f * static_cast<float>(i + 1);
    *hoses[i] = kit::shape(truck, "hose " + str(i + 2))
                    .mesh(Mesh::cylinder)
                    .at({0, 0.5f, 2.35f})
                    .rotated({90, 0, 0})
                    .size({d, 0.42f, d})
                    .material(p.hose)
                    .hidden();
  }
  Ref<GameObject>* groups[] = {&player.triggerP, &player.triggerP2, &player.triggerP3, &player.triggerP4};
  // Array position i holds hose level i + 1, so triggerP gets the shortest reach and triggerP4 the
  // longest.
  for (int i = 0; i < 4; ++i) *groups[i] = hoseZones(truck, i + 1, p.reach);
  // The mouth must be on the hose layer: suckable objects ignore the Default layer, so a mouth
  // left there would never meet them.
  mouth = &kit::zone(truck, "hose mouth").tag("destroyer").at(kMouth).size(kMouthSize).object().setLayer(kHoseLayer);
  player.windPar = windEffect(truck, "wind", 30);
  player.windPar2 = windEffect(truck, "wind 2", 45);
  player.windPar3 = windEffect(truck, "wind 3", 60);

  GameObject& full = w.create("full text", &truck).atLocal({0, 4.2f, 0});
  idle::facingText(full, "label", {0, 0, 0}, 1.1f, kCameraOffset).text = "FULL!";
  player.fullText = full;
  // A child of the truck, so the point travels and turns with it. The pile places worked out in
  // stackedTemplate are offsets meant to be taken from here.
  player.spawnPos = &w.create("spawn point", &truck).atLocal(kSpawnAt);
  player.cubePrefab = stackedTemplate("stacked cube", Mesh::cube);
  player.ballPrefab = stackedTemplate("stacked ball", Mesh::sphere);
  player.moneyPrefab = billTemplate(p.bill);
  player.plusPar = burstTemplate("sold", kit::colours::coin, 6, 3);
  player.minusPar = burstTemplate("paid", {1, 1, 1, 1}, 5, 2.5f);
  player.upgradePar = burstTemplate("upgrade", kit::colours::coin, 40, 6);
  // The same material handles that the objects in the field use, so stacked and lying items can
  // share one look.
  player.green = p.colours[0];
  player.orange = p.colours[1];
  player.red = p.colours[2];
  player.blue = p.colours[3];
  return player;
}

// --- the field ---

GameObject* groupParent(World& w, suckPlayer& player, Group g) {
  // Ties a group to its parent's name and to the player field that must hold it; a new group needs
  // only another row here.
  struct Named {
    Group group;
    const char* name;
    Ref<GameObject> suckPlayer::*field;
  };
  static const Named kGroups[] = {
      {Group::orange, "orange group", &suckPlayer::orangeParent},
      {Group::red, "red group", &suckPlayer::redParent},
      {Group::blue, "blue group", &suckPlayer::blueParent},
      {Group::extra1, "extra group 1", &suckPlayer::activateParent},
      {Group::extra2, "extra group 2", &suckPlayer::activateParent2},
      {Group::extra3, "extra group 3", &suckPlayer::activateParent3},
  };
  for (const Named& n : kGroups)
    if (n.group == g) {
      Ref<GameObject>& field = player.*n.field;
      // The first patch of a group creates its parent and later patches reuse it. A group no patch
      // uses leaves the player's field empty.
      if (!field) {
        field = &w.create(n.name);
        // Relies on the extra groups coming last in the enum. They start inactive, and so does
        // everything placed under them, while the colour groups start active.
        if (g >= Group::extra1) field->setActive(false);
      }
      return field.get();
    }
  // Reached for Group::field, which has no row in the table; buildObjects uses its own parent for
  // that group and does not ask here.
  return nullptr;
}

// Hundreds of objects meet nothing but the hose: each is a solid static box on a layer that
// only the hose's layer touches, so only the hose zones look for contacts.
int suckLayer() {
  int layer = Layers::index("suckable");
  // Lets anything on the Default layer pass through the cubes instead of being blocked by hundreds
  // of solid boxes.
  Physics::ignoreLayerCollision(layer, Layers::index("Default"));
  // Neighbours in a patch must not be paired with one another either, since the number of such
  // pairs would grow with every object.
  Physics::ignoreLayerCollision(layer, layer);
  return layer;
}

// Needs the truck built first, because each object stores the hose mouth and group parents are
// written into the player.
void buildObjects(World& w, const Layout& l, suckPlayer& player, const Palette& p, GameObject& mouth) {
  const int layer = suckLayer();
  GameObject& field = w.create("objects");
  // Counts through all patches, money included, so each object in the level gets its own number in
  // its name.
  int n = 0;
  for (const Patch& patch : l.patches) {
    GameObject* parent = patch.group == Group::field ? &field : groupParent(w, player, patch.group);
    for (int i = 0; i < patch.across; ++i)
      for (int j = 0; j < patch.along; ++j) {
        // The grid is centred on the patch: 10 across gives offsets from -4.5 to 4.5 steps, or
        // -2.25 to 2.25 units. The vec2's second part is the world's z.
        vec2 at = patch.centre + vec2(static_cast<float>(i) - 0.5f * static_cast<float>(patch.across - 1),
                                      static_cast<float>(j) - 0.5f * static_cast<float>(patch.along - 1)) *
                                     kSpacing;
        ++n;
        // Money has to branch off before the code below, which uses the colour as an array index
        // and would read before the array with -1.
        if (patch.colour < 0) {
          GameObject& money = w.create("money " + str(n), parent).at({at.x, kMoneySize / 2, at.y});
          // The money object is not scaled, so its collider gets its size explicitly; the cubes
          // and balls below get theirs from the object's scale.
          money.add<BoxCollider>(vec3(kMoneySize));
          money.setLayer(layer);
          kit::billboard(money, "bill").sprite("money").size(kMoneySize * 1.4f);
          money.add<suckMoney>().suckTrigger = mouth;
          continue;
        }
        // Mixed patches alternate like a chessboard: i + j even gives a cube, odd a ball. From
        // here on the shape is the object's own, 0 or 1.
        int shape = patch.shape == 2 ? (i + j) % 2 : patch.shape;
        GameObject& o = w.create("object " + str(n), parent).at({at.x, kObjectSize / 2, at.y}).scaled(kObjectSize);
        o.add<MeshRenderer>(shape == 1 ? Mesh::sphere : Mesh::cube, p.colours[patch.colour]);
        // Balls get a box as well, so one kind of contact serves both shapes.
        o.add<BoxCollider>();
        o.setLayer(layer);
        auto& s = o.add<suckObject>();
        s.suckTrigger = mouth;
        s.matColor = patch.colour;
        s.shape = shape;
        s.green = p.colours[0];
        s.orange = p.colours[1];
        s.red = p.colours[2];
        s.blue = p.colours[3];
      }
  }
}

void padSign(GameObject& pad, const char* title, const char* sprite) {
  // The title stands 0.3 beyond the pad's near edge, on the side of the camera, which looks along
  // positive z from behind the truck.
  idle::facingText(pad, "title", {0, 0.2f, -kPadSize / 2 - 0.3f}, 0.7f, kCameraOffset).text = title;
  if (sprite) kit::billboard(pad, "sign").sprite(sprite).at({0, 1.2f, 0}).size(1.3f);
}

void buildPads(World& w, const Layout& l, suckPlayer& player, const Palette& p) {
  GameObject& sell =
      idle::padZone(w, "sell pad", "sell", {-kHalfWidth + 3, 0, kPadRowZ}, {kPadSize, 3, kPadSize}, p.sell);
  padSign(sell, "SELL", "money bag");
  struct PadLook {
    const char* tag;
    const char* title;
    const char* price;  // the colour it takes
  };
  // Indexed by pad type, the same number that suckUpgrade receives, so 0 is hose, 1 capacity and 2
  // speed. Reordering the rows would put the wrong title and icon on a working pad.
  const PadLook looks[] = {{"hose", "HOSE", "orange"}, {"capacity", "CAPACITY", "green"}, {"speed", "SPEED", "green"}};
  // The sell pad is centred at x -12. One pad width plus a gap of 1.6 puts the first upgrade pad
  // at -7.2, and the next ones follow at -2.4 and 2.4.
  float x = -kHalfWidth + 3 + kPadSize + 1.6f;
  for (int type : l.upgradePads) {
    const PadLook& look = looks[type];
    GameObject& pad = idle::padZone(w, std::string(look.tag) + " pad", look.tag, {x, 0, kPadRowZ},
                                    {kPadSize, 3, kPadSize}, p.upgrade);
    padSign(pad, look.title, nullptr);
    auto& u = pad.add<suckUpgrade>();
    u.type = type;
    u.player = player.gameObject();
    // The level and cost texts are created without a value; suckUpgrade gets the references
    // through which they can be filled.
    u.levelText = &idle::facingText(pad, "level", {0, 1.9f, 0}, 0.6f, kCameraOffset);
    u.image = kit::billboard(pad, "price icon").sprite(look.price).at({-0.5f, 1.05f, 0}).size(0.6f);
    auto& cost = idle::facingText(pad, "cost", {0.4f, 1.05f, 0}, 0.6f, kCameraOffset);
    u.costText = &cost;
    x += kPadSize + 1.6f;
  }
}

// The river across the field with solid banks; each bridge's gap is held shut by blockers
// until the bridge is paid for.
void buildRiver(World& w, const Layout& l, suckPlayer& player, const Palette& p) {
  const float z = l.riverZ;
  // The zone is 0.4 narrower than the visible water, so it begins 0.2 inside each edge. It is on
  // the hose layer because suckable objects ignore Default.
  GameObject& river = kit::zone(w, "river").tag("water").at({0, 0, z}).size({2 * kHalfWidth, 2, kRiverDepth - 0.4f});
  river.setLayer(kHoseLayer);
  kit::shape(river, "water")
      .at({0, 0.02f, 0})
      .size({2 * kHalfWidth, 0.02f, kRiverDepth})
      .material(p.water)
      .decalLayer(1);
  std::vector<float> gaps;
  for (const Bridge& b : l.bridges) gaps.push_back(b.x);
  // Bank walls on both sides, from one gap to the next.
  for (float side : {-1.0f, 1.0f}) {
    // The bank's centre line lies 1.75 from the river's middle, so a wall 0.5 thick has its inner
    // face exactly at the water's edge.
    float bankZ = z + side * (kRiverDepth / 2 + 0.25f);
    float from = -kHalfWidth;
    std::vector<float> edges = gaps;
    // An imaginary gap past the right fence closes the last wall: the loop subtracts half a bridge
    // width from it, so that wall ends exactly at kHalfWidth.
    edges.push_back(kHalfWidth + kBridgeWidth / 2);
    // With one bridge at x 0, the first pass builds a wall from -15 to -1.7 and the second from
    // 1.7 to 15. Gaps out of order would leave walls across a bridge.
    for (float gap : edges) {
      float to = gap - kBridgeWidth / 2;
      // A gap that touches the fence or another gap leaves no room for a wall, and a box of zero
      // or negative length must not be made.
      if (to > from)
        kit::box(w, "bank")
            .at({(from + to) / 2, kBlockerHeight / 2, bankZ})
            .size({to - from, kBlockerHeight, 0.5f})
            .material(p.bank);
      from = gap + kBridgeWidth / 2;
    }
  }
  int n = 0;
  for (const Bridge& b : l.bridges) {
    ++n;
    // The pad covers 5.2 to 2.2 in front of the river's middle and the bank's outer face is at
    // 2.0, so the truck can reach the pad while the gap is still shut.
    GameObject& pad = idle::padZone(w, "bridge " + str(n), "bridge", {b.x, 0, z - kRiverDepth / 2 - 2.2f},
                                    {kBridgeWidth, 3, 3}, p.upgrade);
    auto& bridge = pad.add<suckBridge>();
    bridge.type = b.type;
    bridge.color = b.colour;
    bridge.cost = 80;
    bridge.player = player.gameObject();
    // These are sprite names, where the house and the objects take materials. They let the bridge
    // change the icon, which starts out green whatever its colour.
    bridge.green = "green";
    bridge.orange = "orange";
    bridge.red = "red";
    bridge.blue = "blue";
    bridge.objIcon = kit::billboard(pad, "icon").sprite("green").at({-0.6f, 1.2f, 0}).size(0.8f);
    bridge.costText = &idle::facingText(pad, "cost", {0.5f, 1.2f, 0}, 0.8f, kCameraOffset);
    // The deck is one unit longer than the river is wide, so it also covers the ground under the
    // blockers on both banks.
    bridge.finishedBridge = kit::shape(w, "built bridge " + str(n))
                                .at({b.x, 0.08f, z})
                                .size({kBridgeWidth, 0.16f, kRiverDepth + 1})
                                .material(p.deck)
                                .hidden();
    // Both ends are closed, each blocker filling the gap in its bank wall exactly. They go into
    // the bridge's list so that it can open the way itself.
    for (float side : {-1.0f, 1.0f})
      bridge.colliders.emplace_back(kit::box(w, "blocker " + str(n))
                                        .at({b.x, kBlockerHeight / 2, z + side * (kRiverDepth / 2 + 0.25f)})
                                        .size({kBridgeWidth, kBlockerHeight, 0.5f})
                                        .material(p.bank));
    bridge.par = burstTemplate("bridge built", kColours[b.colour], 40, 5);
    // This zone ends 6 in front of the river's middle and the pad starts at 5.2, so a truck
    // driving up enters it before it reaches the pad.
    kit::zone(w, "bridge hint " + str(n)).tag("bridgeTut").at({b.x, 0, z - kRiverDepth / 2 - 6}).size({8, 3, 3});
  }
}

// Build order: wall layers around the footprint, then the roof in ever smaller filled layers,
// then the chimney, cut at the house's size.
std::vector<vec3> houseCubes() {
  std::vector<vec3> at;
  // Keeps only the outermost cubes of a layer, so the walls are hollow. Here x and z are already
  // in world units, while y is still a layer number.
  auto ring = [&](int wide, int deep, float y) {
    for (int i = 0; i < wide; ++i)
      for (int j = 0; j < deep; ++j)
        if (i == 0 || j == 0 || i == wide - 1 || j == deep - 1)
          at.push_back({(static_cast<float>(i) - 0.5f * (wide - 1)) * kHouseCube, y,
                        (static_cast<float>(j) - 0.5f * (deep - 1)) * kHouseCube});
  };
  for (int layer = 0; layer < kWallLayers; ++layer) ring(kHouseWide, kHouseDeep, static_cast<float>(layer));
  int wide = kHouseWide, deep = kHouseDeep;
  // Each roof layer is two cubes narrower both ways: 10 x 8, 8 x 6, 6 x 4 and 4 x 2. The loop
  // stops when the depth reaches 0.
  for (float y = kWallLayers; wide > 0 && deep > 0; y += 1, wide -= 2, deep -= 2)
    for (int i = 0; i < wide; ++i)
      for (int j = 0; j < deep; ++j)
        at.push_back({(static_cast<float>(i) - 0.5f * (wide - 1)) * kHouseCube, y,
                      (static_cast<float>(j) - 0.5f * (deep - 1)) * kHouseCube});
  // Uses up whatever the walls and roof left over, in pairs: 14 cubes make 7 rows, from layer 10
  // to 16, so the chimney rises past the roof's last layer, 13.
  for (float y = kWallLayers; static_cast<int>(at.size()) < kHouseCubes; y += 1)
    for (float x : {2.5f, 3.5f}) at.push_back({x * kHouseCube, y, 0});
  // The loop before guarantees at least this many, so this can only cut, never add empty
  // positions. With the present sizes the count is already exact.
  at.resize(kHouseCubes);
  // Turns layer numbers into heights of cube centres; the half lifts layer 0 to 0.21 so that it
  // rests on the ground.
  for (vec3& a : at) a.y = (a.y + 0.5f) * kHouseCube;
  return at;
}

void buildHouse(World& w, const Layout& l, suckPlayer& player, const Palette& p) {
  vec3 plot{l.houseAt.x, 0, l.houseAt.y};
  // The pad ends 2.4 in front of the house's middle and the plot reaches 2, so the truck can pay
  // without standing on the plot.
  GameObject& pad = idle::padZone(w, "house pad", "house", plot - vec3(0, 0, 3.6f), {kPadSize, 3, 2.4f}, p.upgrade);
  auto& house = pad.add<suckHouse>();
  house.player = player.gameObject();
  house.green = p.colours[0];
  house.orange = p.colours[1];
  house.red = p.colours[2];
  GameObject& building = w.create("house").at(plot);
  kit::shape(building, "plot").at({0, 0.02f, 0}).size({4.8f, 0.02f, 4}).material(p.housePlot).decalLayer(1);
  int n = 0;
  // The cubes enter the list in build order and all hidden, so showing them from the front of the
  // list raises the walls first, then the roof and the chimney.
  for (vec3 at : houseCubes())
    house.cubes.emplace_back(
        kit::shape(building, "house cube " + str(++n)).at(at).size(kHouseCube * 0.98f).material(p.colours[1]).hidden());
  // The outline and the remaining count hang under this one object, so switching it off takes both
  // away while the cubes stay.
  GameObject& drawing = w.create("house drawing", &building);
  house.drawParent = drawing;
  GameObject& outline = w.create("dotted line", &drawing);
  const float hw = 0.5f * kHouseWide * kHouseCube, hd = 0.5f * kHouseDeep * kHouseCube;
  // Each pass draws one edge along z and one along x, which makes the four sides of a 4.2 by 3.36
  // footprint.
  for (float s : {-1.0f, 1.0f}) {
    kit::shape(outline, "side").at({s * hw, 0.05f, 0}).size({0.08f, 0.04f, 2 * hd}).material(p.outline).decalLayer(2);
    kit::shape(outline, "side").at({0, 0.05f, s * hd}).size({2 * hw, 0.04f, 0.08f}).material(p.outline).decalLayer(2);
  }
  house.dottedLine = outline;
  house.remainingText = &idle::facingText(drawing, "remaining", {0, 2.5f, 0}, 1.0f, kCameraOffset);
  house.remainingText->icon = "orange";
}

void buildRemovers(World& w, const Layout& l, const Palette& p) {
  for (const Remover& r : l.removers) {
    const char* tag = r.green ? "remove green" : "remove blue";
    // The zone's origin stays on the ground and only its box is raised by half its height, so the
    // disc and the sign can be placed from ground level.
    GameObject& zone = kit::zone(w, tag).tag(tag).at({r.at.x, 0, r.at.y}).size({2, 3, 2}).centre({0, 1.5f, 0});
    kit::shape(zone, "disc")
        .mesh(Mesh::cylinder)
        .at({0, 0.05f, 0})
        .size({2, 0.05f, 2})
        .material(p.colours[r.green ? 0 : 3])
        .decalLayer(1);
    kit::billboard(zone, "sign").sprite("trash").at({0, 1.1f, 0}).size(1.2f);
  }
}

// --- the screen ---

GameObject& hint(GameObject& canvas, const char* name, const char* tag, const char* text) {
  // Both callers ignore the returned panel and the player gets no reference to it, so the tag is
  // what identifies a hint.
  GameObject& panel = kit::panel(canvas, name).tag(tag).at(kHintAt).size({960, 200});
  kit::text(panel, "text").size({920, 160}).value(text).fontSize(60);
  return panel;
}

void buildInterface(World& w, const Layout& l, suckPlayer& player) {
  GameObject& canvas = kit::canvas(w);
  player.joystick = &kit::joystick(canvas);

  // These three arrays follow the colour order of kColourNames, which the loop below uses with the
  // same index.
  Ref<GameObject>* taskIcons[] = {&player.greenTaskImage, &player.orangeTaskImage, &player.redTaskImage,
                                  &player.blueTaskImage};
  Ref<Text>* taskTexts[] = {&player.greenTaskText, &player.orangeTaskText, &player.redTaskText, &player.blueTaskText};
  Ref<Text>* stacked[] = {&player.greenText, &player.orangeText, &player.redText, &player.blueText};
  GameObject& stackRow = kit::panel(canvas, "stacked items").at({0, kStackRowY}).size({1000, 120});
  for (int i = 0; i < 4; ++i) {
    // Four columns centred on the screen, at -360, -120, 120 and 360.
    float x = (static_cast<float>(i) - 1.5f) * kTaskStep;
    // A task is its icon and its count, hidden together.
    GameObject& task = kit::panel(canvas, std::string(kColourNames[i]) + " task")
                           .colour({0, 0, 0, 0})
                           .at({x, kTaskRowY})
                           .size({230, 100});
    kit::icon(task, "icon").sprite(kColourNames[i]).at({-65, 0}).size({80, 80});
    *taskIcons[i] = task;
    *taskTexts[i] =
        kit::text(task, "count").at({45, 0}).size({140, 90}).fontSize(64).align(TextAlign::left).get<Text>();
    GameObject& row = kit::panel(stackRow, std::string(kColourNames[i]) + " stacked")
                          .colour({0, 0, 0, 0})
                          .at({x, 0})
                          .size({230, 100});
    kit::icon(row, "icon").sprite("box").at({-60, 0}).size({70, 70}).tint(kColours[i]);
    *stacked[i] =
        kit::text(row, "count").at({45, 0}).size({130, 80}).value("0").fontSize(56).align(TextAlign::left).get<Text>();
  }

  GameObject& info = kit::panel(canvas, "upgrade levels").at(kUpgradeInfoAt).size({320, 200});
  struct InfoRow {
    const char* title;
    Ref<Text>* level;
    Ref<Text>* price;
  };
  // Rows point at the player's fields, so the loop can create each pair of texts and store them
  // without knowing which upgrade they belong to.
  const InfoRow rows[] = {{"Capacity", &player.capacityLevelText, &player.capacityPriceText},
                          {"Speed", &player.speedLevelText, &player.speedPriceText},
                          {"Hose", &player.hoseLevelText, &player.hosePriceText}};
  float y = 60;
  for (const InfoRow& r : rows) {
    kit::text(info, std::string(r.title) + " title")
        .at({-85, y})
        .size({140, 50})
        .value(r.title)
        .fontSize(32)
        .align(TextAlign::left);
    *r.level = kit::text(info, std::string(r.title) + " level").at({35, y}).size({90, 50}).fontSize(32).get<Text>();
    *r.price = kit::text(info, std::string(r.title) + " price")
                   .at({115, y})
                   .size({80, 50})
                   .fontSize(28)
                   .colour(kit::colours::coin)
                   .get<Text>();
    y -= 60;
  }

  hint(canvas, "hint", "tutorial", l.hint);
  // Levels without bridges get no object with the second tag, so whoever looks it up must expect
  // to find nothing.
  if (!l.bridges.empty()) hint(canvas, "bridge hint", "tutorial2", l.bridgeHint);

  // The frame is what gets shown and hidden; the text inside is stored separately so that its
  // message can change.
  GameObject& frame = kit::panel(canvas, "upgrade frame").at({0, 150}).size({900, 180}).hidden();
  player.upgradeFrame = frame;
  player.upgradedText =
      kit::text(frame, "message").size({860, 140}).fontSize(64).colour(kit::colours::coin).get<Text>();

  GameObject& complete = kit::panel(canvas, "level complete").at({0, 150}).size({900, 360}).hidden();
  kit::text(complete, "title").size({860, 300}).value("Level Complete!").fontSize(110);
  player.levelCompleteCanvas = complete;
}

void buildLevel(World& w, const Layout& l) {
  // Local to the build: the objects and components made below keep their own handles to the
  // materials.
  Palette p;
  kit::sun(w);
  kit::ground(w, "field").at({0, 0, 0}).size({2 * kHalfWidth + 2, 2 * kHalfLength + 2}).material(p.grass);
  idle::buildFences(w, {.halfWidth = kHalfWidth, .halfLength = kHalfLength, .fenceHeight = 3}, p.fence);
  // Stays null until buildTruck sets it, and buildObjects dereferences it straight afterwards, so
  // those two calls cannot change places.
  GameObject* mouth = nullptr;
  suckPlayer& player = buildTruck(w, p, mouth);
  buildObjects(w, l, player, p, *mouth);
  buildPads(w, l, player, p);
  if (l.riverZ != 0) buildRiver(w, l, player, p);
  if (l.house) buildHouse(w, l, player, p);
  buildRemovers(w, l, p);
  player.finishPar = kit::confetti(player.gameObject(), "finish particles").at({0, 3, 0}).hidden();
  // Starts already at the follow offset, at (0, 19, -32) looking at (0, 0, -15), so the view needs
  // no jump when following begins.
  kit::camera(w).at(kTruckStart + kCameraOffset).lookAt(kTruckStart + kCameraAim).follow(player.gameObject());
  buildInterface(w, l, player);
}

// --- the levels ---

// Rows of patches from the pad row up to `toZ`, `cols` patches across, each `across` x `along`.
void fill(std::vector<Patch>& out, float fromZ, float toZ, int cols, int colour, int shape,
          Group group = Group::field) {
  // One unit stays free inside each side fence, leaving a width of 28; two columns are then 14
  // wide each.
  const float width = 2 * kHalfWidth - 2, patchW = width / static_cast<float>(cols);
  // Dropping two objects leaves lanes between patches: a 14-wide cell holds 26 objects spanning
  // 12.5 units between the outermost centres.
  int across = static_cast<int>(patchW / kSpacing) - 2;
  // Rows are at least 9 deep and stretch to fill the range: from -12.5 to 17 is 29.5, giving 3
  // rows of about 9.83. The minimum of one prevents a division by zero for short ranges.
  int rows = std::max(1, static_cast<int>((toZ - fromZ) / 9));
  float patchD = (toZ - fromZ) / static_cast<float>(rows);
  int along = static_cast<int>(patchD / kSpacing) - 2;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      out.push_back(
          {{-kHalfWidth + 1 + patchW * (static_cast<float>(c) + 0.5f), fromZ + patchD * (static_cast<float>(r) + 0.5f)},
           across,
           along,
           colour,
           shape,
           group});
}

std::vector<Layout> layouts() {
  std::vector<Layout> all;
  // Works out at z -12.5. Patches placed at near - 3 still lie between the pads and the first full
  // row.
  const float near = kPadRowZ + 11;  // the first row of objects, past the pads and the truck
  {
    // Pad types 1 and 2 only, so this level offers capacity and speed but no hose upgrade.
    Layout l{
        .name = "suck1", .upgradePads = {1, 2}, .hint = "Drive over the green cubes\nto suck them up, then sell them!"};
    fill(l.patches, near, near + 12, 2, 0, 0);
    l.patches.push_back({{0, near + 15}, 10, 4, -1, 0});
    l.patches.push_back({{0, near + 21}, 12, 8, 1, 0, Group::orange});
    l.patches.push_back({{-8, kHalfLength - 3}, 6, 4, 2, 0, Group::red});
    l.patches.push_back({{8, kHalfLength - 3}, 6, 4, 3, 0, Group::blue});
    all.push_back(l);
  }
  {
    Layout l{.name = "suck2",
             .upgradePads = {0, 1, 2},
             .riverZ = 8,
             .bridges = {{0, 0, 0}},
             .hint = "Sell green and orange cubes!",
             .bridgeHint = "Pay green cubes to build the bridge!"};
    // One row 15.5 deep, whose last objects lie at z 2.25. The bridge pad of the river at 8 begins
    // at 2.8, so it stays clear.
    fill(l.patches, near, 3, 2, 0, 2);
    fill(l.patches, 11, 20, 2, 1, 2, Group::orange);
    l.patches.push_back({{-9, 12}, 5, 5, 2, 0, Group::red});
    l.patches.push_back({{9, 12}, 5, 5, 3, 0, Group::blue});
    all.push_back(l);
  }
  {
    Layout l{.name = "suck3new",
             .upgradePads = {0},
             .house = true,
             .houseAt = {9, kHalfLength - 5},
             .hint = "Bring orange cubes to the house!"};
    fill(l.patches, near, 8, 2, 1, 0);
    // Balls on the left half, from x -9.25 to -2.75, leave the house's plot on the right free.
    l.patches.push_back({{-6, kHalfLength - 5}, 14, 8, 1, 1});
    all.push_back(l);
  }
  {
    Layout l{.name = "suck3", .upgradePads = {0, 1, 2}, .hint = "Sell green, orange and red cubes!"};
    fill(l.patches, near, 17, 2, 0, 2);
    l.patches.push_back({{0, near - 3}, 12, 3, -1, 0});
    l.patches.push_back({{11, near - 3}, 5, 4, 3, 0, Group::blue});
    all.push_back(l);
  }
  {
    Layout l{.name = "suck4new",
             .upgradePads = {0, 1, 2},
             .riverZ = 6,
             .bridges = {{-6, 0, 0}},
             .hint = "Sell a green cube! More cubes come soon.",
             .bridgeHint = "Pay green cubes to build the bridge!"};
    fill(l.patches, near, 3, 2, 0, 2);
    fill(l.patches, 9, 19, 2, 1, 2);
    l.patches.push_back({{-8, 12}, 8, 8, 2, 0, Group::red});
    l.patches.push_back({{8, 12}, 8, 8, 3, 0, Group::blue});
    // Three patches side by side in the extra groups, so their objects exist from the start but
    // stay inactive until their parent is switched on.
    l.patches.push_back({{-9, near + 1}, 8, 4, 0, 1, Group::extra1});
    l.patches.push_back({{0, near + 1}, 8, 4, 0, 1, Group::extra2});
    l.patches.push_back({{9, near + 1}, 8, 4, 0, 1, Group::extra3});
    all.push_back(l);
  }
  {
    Layout l{.name = "suck4",
             .upgradePads = {0, 1, 2},
             .removers = {{{-12, near - 3}, true}, {{12, near - 3}, false}},
             .hint = "Sell cubes of every colour!"};
    fill(l.patches, near, 17, 2, 0, 2);
    all.push_back(l);
  }
  {
    // The two bridges are listed left to right and split each bank into three walls: -15 to -9.7,
    // -6.3 to 6.3 and 9.7 to 15.
    Layout l{.name = "suck5new",
             .upgradePads = {0, 1, 2},
             .riverZ = 2,
             .bridges = {{-8, 0, 0}, {8, 1, 1}},
             .house = true,
             .houseAt = {0, kHalfLength - 5},
             .hint = "Sell a green cube, then build\nthe bridges and the house!",
             .bridgeHint = "Pay cubes of the bridge's colour to build it!"};
    fill(l.patches, near, -1, 2, 0, 0);
    l.patches.push_back({{-8, near + 2}, 10, 6, 1, 0});
    l.patches.push_back({{8, near + 2}, 10, 6, 1, 1});
    fill(l.patches, 5, kHalfLength - 10, 2, 1, 2);
    l.patches.push_back({{-10, kHalfLength - 4}, 8, 10, 2, 0});
    l.patches.push_back({{-9, near - 2}, 6, 3, 3, 1, Group::extra1});
    l.patches.push_back({{9, near - 2}, 6, 3, 2, 1, Group::extra2});
    l.patches.push_back({{10, kHalfLength - 4}, 8, 10, 3, 0, Group::extra3});
    all.push_back(l);
  }
  {
    Layout l{.name = "suck5", .upgradePads = {0, 1, 2}, .hint = "Sell green, orange and red cubes!"};
    fill(l.patches, near, 17, 2, 0, 2);
    l.patches.push_back({{11, near - 3}, 5, 4, 3, 0, Group::blue});
    all.push_back(l);
  }
  return all;
}

// Built on the first call, so it is ready even when that call comes from a global's constructor,
// and it then stays put, keeping indices and references into it valid.
const std::vector<Layout>& allLayouts() {
  static const std::vector<Layout> kAll = layouts();
  return kAll;
}

struct Registrations {
  std::vector<std::unique_ptr<SceneRegistration>> r;
  // Registers every layout under its own name. The lambda captures only the index and looks the
  // layout up again when the scene is built, so registering creates no objects.
  Registrations() {
    for (size_t i = 0; i < allLayouts().size(); ++i)
      r.push_back(
          std::make_unique<SceneRegistration>(allLayouts()[i].name, [i](World& w) { buildLevel(w, allLayouts()[i]); }));
  }
};
// Its constructor does the registering during static initialisation, and the object then keeps the
// registrations alive until the program ends.
const Registrations kRegistrations;

}  // namespace
