// The care home: a hall inside four fences and solid walls, the bread and milk counters at the
// front, the trash bin between them and the residents' rooms along the back wall, each with a
// door, a resident in the doorway and a task board above it.
#include <string>

#include "common/scene_kit.h"
#include "idle/carry/care/care.h"
#include "idle/common/fence.h"
#include "idle/common/walker_scene.h"

using namespace engine;

namespace {

// The hall: x from -kHalfWidth to kHalfWidth, z from -kHalfLength to kHalfLength.
constexpr float kHalfWidth = 6.5f;
constexpr float kHalfLength = 10;
// Zones and fences share this height. A zone's origin lies on the floor and its centre is raised
// by half of this, so it reaches from 0 to 3.
constexpr float kZoneHeight = 3;

constexpr vec3 kCarerStart{0, 0, 0};
constexpr vec3 kCarerCollider{0.8f, 1.8f, 0.8f};
// The tests subtract this 0.85 to measure how far the stack has grown, so the two change together.
constexpr vec3 kStackPoint{0, 0.85f, 0.55f};  // before the carer's chest
// Places the follow camera and also tilts the boards in faceCamera. The negative z puts the camera
// on the counters' side, looking toward the rooms.
constexpr vec3 kCameraOffset{0, 14, -10};

// The rooms' fronts stand in a row along the back; a resident is served standing before its door.
constexpr float kRoomFrontZ = 7.6f;
// From the front at 7.6 a room ends at 10, the hall's back edge.
constexpr float kRoomDepth = 2.4f;
constexpr float kRoomWidth = 2.9f;
constexpr float kRoomHeight = 3.2f;
// The order gives each room its number, -4.8 being room 1, and the length gives the number of
// rooms. The spacing of 3.2 leaves 0.3 between rooms 2.9 wide, and the outermost end at 6.25,
// inside the hall's 6.5.
constexpr float kRoomXs[] = {-4.8f, -1.6f, 1.6f, 4.8f};
constexpr vec3 kServeZone{2.4f, kZoneHeight, 2.2f};
// The zone is centred at 6.5 and reaches from 5.4 to 7.6, ending at the rooms' front.
constexpr float kServeZoneZ = kRoomFrontZ - 1.1f;
constexpr vec3 kDoor{1.4f, 2.2f, 0.12f};
constexpr vec3 kBoardAt{0, 3.4f, 0.6f};  // from the serving spot
constexpr vec3 kBoardSize{2.7f, 1.6f, 0.05f};

// The kind serves as the zone's tag, the sign's sprite and the start of object names such as
// "bread zone", which the tests look up.
struct Counter {
  const char* name;
  const char* kind;
  vec3 at;
};
constexpr Counter kCounters[] = {
    {"bread counter", "bread", {-3.8f, 0, -5}},
    {"milk counter", "milk", {3.8f, 0, -5}},
};
constexpr vec3 kCounterTop{2.6f, 1, 1.2f};
constexpr vec3 kCounterZone{3.2f, kZoneHeight, 2.6f};
// The zone covers the counter's front half and reaches 2 beyond it, from z = -5 to -2.4.
constexpr float kCounterZoneZ = 1.3f;  // in front of the counter
constexpr int kGoodsOnCounter = 4;

// Set back so that its zone, from z = -8.7 to -6.3, stays clear of the counters' zones, which
// begin at -5. If they overlapped, the carer could lose goods while still fetching them.
constexpr vec3 kBinAt{0, 0, -7.5f};
constexpr vec3 kBinZone{2.4f, kZoneHeight, 2.4f};

// Carried goods: flat enough that a stack of ten still reads as one pile.
constexpr vec3 kBreadSize{0.55f, 0.14f, 0.32f};
// Both heights stay below the 0.15 by which the carer's stack rises per item, so stacked goods
// leave a gap of 0.01 instead of cutting into each other.
constexpr vec3 kMilkSize{0.34f, 0.14f, 0.34f};

// The palette lives only while the scene is built, but the templates outlast it. Their builders
// therefore capture copies of the material references, not the palette itself.
struct Palette {
  MaterialRef floor = kit::material("floor", {0.72f, 0.58f, 0.42f, 1});
  MaterialRef wall = kit::material("wall", {0.78f, 0.72f, 0.82f, 1});
  MaterialRef room = kit::material("room", {0.62f, 0.78f, 0.9f, 1});
  MaterialRef doorway = kit::material("doorway", {0.2f, 0.16f, 0.14f, 1});
  MaterialRef door = kit::material("door", {0.55f, 0.34f, 0.18f, 1});
  MaterialRef board = kit::material("board", kit::colours::panel);
  MaterialRef counter = kit::material("counter", {0.62f, 0.42f, 0.26f, 1});
  MaterialRef bread = kit::material("bread", {0.85f, 0.6f, 0.3f, 1});
  MaterialRef milk = kit::material("milk", kit::colours::white);
  MaterialRef milkCap = kit::material("milk cap", kit::colours::blue);
  MaterialRef bin = kit::material("bin", {0.3f, 0.6f, 0.35f, 1});
  MaterialRef scrubs = kit::material("scrubs", {0.25f, 0.7f, 0.75f, 1});
  MaterialRef skin = kit::material("skin", {0.96f, 0.8f, 0.65f, 1});
  MaterialRef gown = kit::material("gown", {0.85f, 0.65f, 0.8f, 1});
  MaterialRef greyHair = kit::material("grey hair", {0.9f, 0.9f, 0.92f, 1});
};

// Boards and texts face the follow camera, which never turns.
void faceCamera(GameObject& o) {
  // Reads the world position, so the object must be placed before this is called. The target lies
  // on the far side from the camera, so local +z points away from the viewer.
  vec3 at = o.transform().position();
  o.transform().lookAt(at - kCameraOffset);
}

TextMesh& worldText(GameObject& parent, std::string name, vec3 localPosition, float size) {
  GameObject& o = parent.world().create(std::move(name), &parent).atLocal(localPosition);
  auto& mesh = o.add<TextMesh>();
  mesh.size = size;
  return mesh;
}

Template breadTemplate(const Palette& p) {
  return Template{"bread", [m = p.bread](GameObject& root) {
                    // Raised by half its height, 0.07, so that the item's origin lies at its
                    // underside.
                    kit::shape(root, "loaf").at({0, 0.07f, 0}).size(kBreadSize).material(m);
                  }};
}

Template milkTemplate(const Palette& p) {
  return Template{"milk", [m = p.milk, cap = p.milkCap](GameObject& root) {
                    kit::shape(root, "carton").at({0, 0.07f, 0}).size(kMilkSize).material(m);
                    // Shares the carton's centre and shows only where it is 2 percent wider, as a
                    // stripe on two sides. At equal width the faces would coincide and flicker.
                    kit::shape(root, "cap").at({0, 0.07f, 0}).size(kMilkSize * vec3(1.02f, 0.4f, 0.3f)).material(cap);
                  }};
}

Template finishEffect() {
  return Template{"finish effect", [](GameObject& root) { kit::burst(root, kit::colours::coin, 24); }};
}

// The behaviour sits on the walker's root and the visible shapes on its model. The joystick and
// money text are still unset on return; buildCare fills them in once the canvas exists.
carePlayer& buildCarer(World& w, const Palette& p) {
  idle::WalkerBody body = idle::walkerBody(w, "carer", kCarerStart, kCarerCollider);
  GameObject& m = body.model;
  kit::shape(m, "body").mesh(Mesh::capsule).at({0, 0.6f, 0}).size({0.62f, 0.55f, 0.5f}).material(p.scrubs);
  kit::shape(m, "head").mesh(Mesh::sphere).at({0, 1.4f, 0}).size(0.46f).material(p.skin);
  kit::shape(m, "cap").mesh(Mesh::cylinder).at({0, 1.62f, 0}).size({0.42f, 0.06f, 0.42f}).material(p.milk);
  for (float x : {-0.24f, 0.24f})
    kit::shape(m, "arm")
        .mesh(Mesh::capsule)
        .at({x, 0.85f, 0.3f})
        .size({0.14f, 0.25f, 0.14f})
        .rotated({80, 0, 0})
        .material(p.skin);

  auto& carer = body.root.add<carePlayer>();
  // A child of the root, so the point travels with the carer.
  carer.spawnPos = &w.create("stack point", &body.root).atLocal(kStackPoint);
  carer.breadPrefab = breadTemplate(p);
  carer.milkPrefab = milkTemplate(p);
  carer.animWalk = makeController("walk", Motion::walk);
  carer.animIdle = makeController("idle", Motion::idle);
  return carer;
}

void buildCounters(World& w, const Palette& p) {
  for (const Counter& c : kCounters) {
    std::string kind = c.kind;
    bool bread = kind == "bread";
    kit::box(w, c.name).at(c.at + vec3(0, kCounterTop.y / 2, 0)).size(kCounterTop).material(p.counter);
    // Goods on display are three times as high as carried ones, 0.42 instead of 0.14.
    vec3 goods = (bread ? kBreadSize : kMilkSize) * vec3(1, 3, 1);
    for (int i = 0; i < kGoodsOnCounter; ++i) {
      // Centres the row on the counter: the four items stand at -0.9, -0.3, 0.3 and 0.9.
      float x = (static_cast<float>(i) - (kGoodsOnCounter - 1) / 2.0f) * 0.6f;
      kit::shape(w, kind + " on counter")
          .at(c.at + vec3(x, kCounterTop.y + goods.y / 2, 0))
          .size(goods)
          .material(bread ? p.bread : p.milk);
    }
    kit::billboard(w, kind + " sign").sprite(kind).at(c.at + vec3(0, 2.3f, 0)).size(1.3f);
    kit::zone(w, kind + " zone")
        .tag(kind)
        .at(c.at + vec3(0, 0, kCounterZoneZ))
        .size(kCounterZone)
        .centre({0, kZoneHeight / 2, 0});
  }

  // The tag and the name differ here, and the tests find the bin by its name.
  GameObject& bin = kit::zone(w, "trash bin").tag("wc").at(kBinAt).size(kBinZone).centre({0, kZoneHeight / 2, 0});
  kit::shape(bin, "can").mesh(Mesh::cylinder).at({0, 0.5f, 0}).size({1.1f, 0.5f, 1.1f}).material(p.bin);
  kit::shape(bin, "lid").mesh(Mesh::cylinder).at({0, 1.04f, 0}).size({1.2f, 0.05f, 1.2f}).material(p.bin);
  kit::billboard(bin, "trash sign").sprite("trash").at({0, 1.9f, 0}).size(1.1f);
}

// A room: its front and door in the back wall, the resident in the doorway, and the serving spot
// before it with the task board above.
void buildRoom(World& w, int number, float x, const Palette& p, const Template& money, const Template& effect) {
  // The leading space makes names such as "door open 2", by which the tests look objects up.
  std::string n = " " + str(number);
  kit::box(w, "room" + n)
      .at({x, kRoomHeight / 2, kRoomFrontZ + kRoomDepth / 2})
      .size({kRoomWidth, kRoomHeight, kRoomDepth})
      .material(p.room);
  // Wider than the room by 0.3, so that neighbouring pieces meet at the spacing of 3.2 and leave
  // no gap above the rooms.
  kit::box(w, "wall above" + n)
      .at({x, kRoomHeight + 1.5f, kRoomFrontZ + kRoomDepth})
      .size({kRoomWidth + 0.3f, 3, 0.6f})
      .material(p.wall);
  // A thin dark sheet just before the room's front; flush with it, the two surfaces would flicker.
  // The closed door stands further forward and covers it.
  kit::shape(w, "doorway" + n)
      .at({x, kDoor.y / 2, kRoomFrontZ - 0.01f})
      .size(kDoor * vec3(1, 1, 0.1f))
      .material(p.doorway);

  GameObject& spot = kit::zone(w, "resident" + n)
                         .tag("resident")
                         .at({x, 0, kServeZoneZ})
                         .size(kServeZone)
                         .centre({0, kZoneHeight / 2, 0});
  // The behaviour sits on the zone itself, so the object the carer touches is the one that holds
  // the task.
  auto& resident = spot.add<careResident>();
  resident.moneyPrefab = money;
  resident.finishPar = effect;

  // The room starts closed, in line with careResident's done = true: this door shows, while the
  // open one, the figure and the board begin hidden.
  resident.doorClosed =
      kit::shape(w, "door closed" + n).at({x, kDoor.y / 2, kRoomFrontZ - 0.07f}).size(kDoor).material(p.door);
  // The same door turned by 90 degrees at the left edge of the opening: its centre moves sideways
  // by half its width plus 0.05 and forward by half its width.
  resident.doorOpen = kit::shape(w, "door open" + n)
                          .at({x - kDoor.x / 2 - 0.05f, kDoor.y / 2, kRoomFrontZ - kDoor.x / 2})
                          .rotated({0, 90, 0})
                          .size(kDoor)
                          .material(p.door)
                          .hidden();

  GameObject& figure = w.create("resident figure" + n).at({x, 0, kRoomFrontZ - 0.3f});
  figure.add<Animator>().setController(makeController("idle", Motion::idle));
  kit::shape(figure, "body").mesh(Mesh::capsule).at({0, 0.6f, 0}).size({0.6f, 0.55f, 0.5f}).material(p.gown);
  kit::shape(figure, "head").mesh(Mesh::sphere).at({0, 1.4f, 0}).size(0.44f).material(p.skin);
  kit::shape(figure, "hair").mesh(Mesh::sphere).at({0, 1.5f, 0.06f}).size({0.48f, 0.34f, 0.46f}).material(p.greyHair);
  figure.setActive(false);
  resident.bodyParent = &figure;

  GameObject& board = w.create("task board" + n).at(spot.transform().position() + kBoardAt);
  faceCamera(board);
  // Since local +z points away from the camera, 0.05 puts the backing behind the icons and texts
  // at 0.
  kit::shape(board, "backing").at({0, 0, 0.05f}).size(kBoardSize).material(p.board);
  resident.breadImage =
      kit::billboard(board, "bread icon" + n).sprite("bread").at({-1.0f, 0.38f, 0}).size(0.6f).hidden();
  resident.breadText = &worldText(board, "bread text" + n, {-0.45f, 0.38f, 0}, 0.55f);
  resident.milkImage = kit::billboard(board, "milk icon" + n).sprite("milk").at({0.45f, 0.38f, 0}).size(0.6f).hidden();
  resident.milkText = &worldText(board, "milk text" + n, {1.0f, 0.38f, 0}, 0.55f);
  TextMesh& time = worldText(board, "time text" + n, {0, -0.42f, 0}, 0.55f);
  time.icon = "time";
  resident.timeText = &time;
  // Icons and texts are switched off one by one as well as with the board, so activating the board
  // alone reveals none of them, and a kind that isn't wanted can stay hidden.
  for (TextMesh* t : {resident.breadText.get(), resident.milkText.get(), &time}) t->gameObject().setActive(false);
  board.setActive(false);
  resident.panel = &board;
}

void buildCare(World& w) {
  Palette p;
  kit::sun(w);
  // Runs 2 beyond the hall on each side, so the floor goes on under the fences.
  kit::ground(w, "floor").size({2 * kHalfWidth + 4, 2 * kHalfLength + 4}).material(p.floor);
  idle::buildFences(w, {.halfWidth = kHalfWidth, .halfLength = kHalfLength, .fenceHeight = kZoneHeight}, p.wall);
  carePlayer& carer = buildCarer(w, p);
  buildCounters(w, p);
  // One pickup template serves all the rooms, and the function handed to it is what pays the
  // carer.
  Template money = idle::moneyPickup(carePlayer::creditPickup);
  Template effect = finishEffect();
  for (int i = 0; i < static_cast<int>(std::size(kRoomXs)); ++i) buildRoom(w, i + 1, kRoomXs[i], p, money, effect);
  kit::camera(w).at(kCarerStart + kCameraOffset).lookAt(kCarerStart + vec3(0, 0, 1.5f)).follow(carer.gameObject());

  GameObject& canvas = kit::canvas(w);
  carer.joystick = &kit::joystick(canvas);
  carer.moneyText = &idle::moneyCounter(canvas);
}

// Registered during static initialisation, so buildCare needs no direct caller; the tests load the
// scene by this name.
SceneRegistration registration{"care", buildCare};

}  // namespace
