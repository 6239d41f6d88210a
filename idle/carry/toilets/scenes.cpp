// The public toilets: a pale hall inside four fences and solid walls. Six cubicles line the
// aisle at the back, three on each side (five behind unlock pads); the counter with its four pay
// points and the pay zone stands in the middle; the soap dispenser, the worker's supply point,
// the upgrade stand and the doors are at the front.
#include <string>

#include "common/scene_kit.h"
#include "idle/carry/toilets/toilets.h"
#include "idle/common/fence.h"
#include "idle/common/menu.h"
#include "idle/common/walker_scene.h"
#include "platform/nav/nav_mesh.h"

using namespace engine;

namespace {

// The hall: x from -kHalfWidth to kHalfWidth, z from -kHalfLength to kHalfLength.
constexpr float kHalfWidth = 5.5f;
constexpr float kHalfLength = 10;
// Shared by the pads' trigger zones and the fences. The exit zone is centred at half of it, 1.5,
// so its box stands on the floor.
constexpr float kZoneHeight = 3;

constexpr vec3 kAttendantStart{0, 0, -6};
constexpr vec3 kWalkerCollider{0.8f, 1.8f, 0.8f};
// Added to the attendant's start to place the camera, and also handed to the price boards over the
// pads, so a change here affects both.
constexpr vec3 kCameraOffset{0, 15, -10.5f};

// Toilets 1 to 3 on the right of the aisle, 4 to 6 on the left; customers sit just on the
// aisle side of the bowl.
constexpr float kToiletX = 1.75f;
// The spacing of 2.5 equals kCubicleWidth, which puts the partitions halfway between bowls. Change
// the two together.
constexpr float kToiletZs[] = {3.5f, 6, 8.5f};
// At x 1.75 a width of 1.3 covers 1.1 to 2.4, so the trigger starts exactly at the aisle's edge
// and a customer walking down the aisle's middle does not lie inside it.
constexpr vec3 kToiletZone{1.3f, 2, 1.8f};
constexpr float kCubicleDepth = 2.3f;  // from the aisle's edge to the back wall
constexpr float kAisleEdge = 1.1f;
constexpr float kCubicleWidth = 2.5f;
constexpr vec3 kPadZone{1.6f, kZoneHeight, 1.6f};

// The counter: coins of a payment drop onto it; customers wait at its right, the attendant (and
// later the cashier) stands at its left.
constexpr vec3 kCounterAt{-1.1f, 0.5f, -0.5f};
constexpr vec3 kCounterSize{0.8f, 1, 3.8f};
// The zones span x 0 to 0.8 while the counter's right face is at -0.7, so a waiting customer
// stands clear of the counter.
constexpr float kPointX = 0.4f;
// Points are 1.5 apart and their zones 0.8 deep, which leaves a gap of 0.7. A zone that overlapped
// its neighbour would let one customer touch two points at once.
constexpr float kPointZs[] = {0.5f, -1, -2.5f, -4};
constexpr vec3 kPointZone{0.8f, 2, 0.8f};
// With a width of 1.6 the zone ends at x -1.8, just short of the counter's left face at -1.5.
constexpr vec3 kPayzoneAt{-2.6f, 0, -0.5f};
constexpr vec3 kPayzoneSize{1.6f, kZoneHeight, 1.8f};
// Where both sell effects play. The x and z repeat kCoinX and kCoinZ in toilets.cpp, where the
// coins drop, so the two places must move together.
constexpr vec3 kCoinSpot{-1.1f, 1.4f, 0};

constexpr vec3 kDispenserAt{-4.2f, 0, -4.5f};
constexpr vec3 kDispenserZone{1.8f, kZoneHeight, 1.8f};
constexpr vec3 kSupplyAt{-4.2f, 0, -7};
constexpr vec3 kSupplyZone{1.4f, kZoneHeight, 1.4f};
// The supply zone ends at x -3.5 and the worker's trigger has a radius of 0.45, so it starts just
// outside, and its first walk to the zone makes the contact that begins loading.
constexpr vec3 kWorkerStart{-3, 0, -7};
constexpr vec3 kUpgradeAt{-1.2f, 0, -7.5f};
constexpr vec3 kUpgradeZone{2, kZoneHeight, 2};
constexpr vec3 kWanderAt{3.8f, 0, -3};
constexpr vec3 kSpawnerAt{3.8f, 0, -9};
// The zone reaches from z -9.9 to -8.7, which keeps it inside the front fence at -10, where a
// customer can walk into it.
constexpr vec3 kExitAt{-3.8f, 0, -9.3f};
constexpr vec3 kExitZone{2.2f, kZoneHeight, 1.2f};

// A customer stands with its origin half a unit above the floor.
constexpr float kCustomerBase = 0.5f;
// Radius of the trigger with which a customer meets toilets, pay points and the exit.
constexpr float kCustomerReach = 0.45f;
constexpr float kAgentRadius = 0.35f;
constexpr float kCustomerSpeed = 3;

constexpr idle::MenuLook kMenu{.at = {0, -420}, .size = {940, 1080}, .firstRowY = 300, .rowStep = 210};

// Built once for a scene and lent to the builders by reference. The bottle and customer templates
// take a copy instead, because they are used during play, after the scene builder's local palette
// is gone.
struct Palette {
  MaterialRef floor = kit::material("floor", {0.86f, 0.93f, 0.96f, 1});
  MaterialRef wall = kit::material("wall", {0.45f, 0.68f, 0.75f, 1});
  MaterialRef cubicle = kit::material("cubicle", {0.3f, 0.55f, 0.7f, 1});
  MaterialRef tiles = kit::material("tiles", {0.55f, 0.62f, 0.7f, 1});
  MaterialRef porcelain = kit::material("porcelain", {0.96f, 0.97f, 1, 1});
  MaterialRef counter = kit::material("counter", {0.55f, 0.38f, 0.24f, 1});
  MaterialRef pad = kit::material("pad", kit::colours::orange);
  MaterialRef payPlate = kit::material("pay plate", kit::colours::coin);
  MaterialRef pointPlate = kit::material("point plate", {0.3f, 0.6f, 0.95f, 1});
  MaterialRef upgradePlate = kit::material("upgrade plate", kit::colours::good);
  MaterialRef supplyPlate = kit::material("supply plate", {0.7f, 0.4f, 0.9f, 1});
  MaterialRef board = kit::material("board", kit::colours::panel);
  MaterialRef machine = kit::material("machine", {0.3f, 0.32f, 0.38f, 1});
  MaterialRef lit = kit::material("lit", {0.3f, 1, 0.4f, 1});
  MaterialRef soap = kit::material("soap", {0.4f, 0.85f, 1, 1});
  MaterialRef mat = kit::material("door mat", {0.35f, 0.25f, 0.2f, 1});
  MaterialRef exitMat = kit::material("exit mat", {0.25f, 0.45f, 0.3f, 1});
  MaterialRef skin = kit::material("skin", {0.96f, 0.8f, 0.65f, 1});
  MaterialRef uniform = kit::material("uniform", {0.2f, 0.45f, 0.85f, 1});
  MaterialRef overall = kit::material("overall", {0.95f, 0.6f, 0.1f, 1});
  MaterialRef suit = kit::material("suit", {0.2f, 0.2f, 0.25f, 1});
  MaterialRef shirt = kit::material("shirt", {0.85f, 0.3f, 0.35f, 1});
  MaterialRef trousers = kit::material("trousers", {0.3f, 0.32f, 0.4f, 1});
  MaterialRef hair = kit::material("hair", {0.25f, 0.15f, 0.1f, 1});
};

// A simple figure under `model`: legs, body and head in the given clothes.
void figure(GameObject& model, const Palette& p, const MaterialRef& top, float lift = 0) {
  kit::shape(model, "legs")
      .mesh(Mesh::capsule)
      .at({0, 0.45f + lift, 0})
      .size({0.45f, 0.45f, 0.36f})
      .material(p.trousers);
  kit::shape(model, "body").mesh(Mesh::capsule).at({0, 0.95f + lift, 0}).size({0.6f, 0.4f, 0.45f}).material(top);
  kit::shape(model, "head").mesh(Mesh::sphere).at({0, 1.45f + lift, 0}).size(0.44f).material(p.skin);
  kit::shape(model, "hair")
      .mesh(Mesh::sphere)
      .at({0, 1.58f + lift, -0.04f})
      .size({0.46f, 0.26f, 0.46f})
      .material(p.hair);
}

// Bottles carried on the back, bottom first, hidden until carried.
template <size_t N>
void carriedBottles(GameObject& model, const Palette& p, Ref<GameObject>* const (&slots)[N]) {
  // The slots point at Ref fields of the component that carries the bottles, which later shows as
  // many as it holds. Heights rise by 0.36: four bottles sit at 0.7, 1.06, 1.42 and 1.78. N
  // follows from the list the caller passes, four for the attendant and three for the worker.
  for (size_t i = 0; i < N; ++i)
    *slots[i] = kit::shape(model, "bottle " + str(static_cast<int>(i + 1)))
                    .mesh(Mesh::cylinder)
                    .at({0, 0.7f + 0.36f * static_cast<float>(i), -0.42f})
                    .size({0.26f, 0.17f, 0.26f})
                    .material(p.soap)
                    .hidden();
}

Template coinTemplate() {
  return Template{"coin", [](GameObject& root) {
                    auto& body = root.add<Rigidbody>();
                    body.mass = 0.1f;
                    body.constraints = RigidbodyConstraints::freezeRotation;
                    // Wider than the solid rim of 0.12, so a taker meets the trigger before
                    // bumping into the coin.
                    root.add<SphereCollider>(0.35f).isTrigger = true;
                    // The solid part lands it on the counter; the trigger is what takes it.
                    root.world().create("rim", &root).add<SphereCollider>(0.12f);
                    kit::billboard(root, "coin picture").sprite("coin").size(0.5f);
                    root.add<toiletCoin>();
                  }};
}

Template bottleTemplate(const Palette& p) {
  // The palette is captured by value, since bottles are made long after the builder that passed it
  // has returned.
  return Template{"detergant", [p](GameObject& root) {
                    auto& body = root.add<Rigidbody>();
                    body.mass = 0.2f;
                    body.constraints = RigidbodyConstraints::freezeRotation;
                    root.add<SphereCollider>(0.4f).isTrigger = true;
                    // The solid part. The root's sphere is a trigger and holds nothing up, so
                    // without this box the bottle would fall through the floor.
                    root.world().create("base", &root).add<BoxCollider>(vec3(0.3f, 0.5f, 0.3f));
                    kit::shape(root, "bottle").mesh(Mesh::cylinder).size({0.3f, 0.25f, 0.3f}).material(p.soap);
                    kit::billboard(root, "soap picture").sprite("soap").at({0, 0.6f, 0}).size(0.6f);
                    root.add<toiletDetergant>();
                  }};
}

Template customerTemplate(const Palette& p) {
  return Template{"customer", [p](GameObject& root) {
                    // toiletPoint ignores contacts from objects without this tag.
                    root.setTag("customer");
                    root.add<SphereCollider>(kCustomerReach, vec3(0, 0.4f, 0)).isTrigger = true;
                    auto& agent = root.add<NavMeshAgent>();
                    agent.setRadius(kAgentRadius);
                    agent.setSpeed(kCustomerSpeed);
                    agent.setHeight(1.8f);
                    // Lifts the root half a unit over the mesh. The model is lowered by the same
                    // amount below, which puts the feet back on the floor; the two must stay
                    // equal, and kStandHeight in toilets.cpp repeats the value.
                    agent.setBaseOffset(kCustomerBase);
                    GameObject& model = root.world().create("model", &root).atLocal({0, -kCustomerBase, 0});
                    model.add<Animator>();
                    // The clothes are chosen when the builder runs, from three of the palette's
                    // materials.
                    figure(model, p, Random::pick({p.shirt, p.suit, p.uniform}));
                    auto& c = root.add<toiletCustomer>();
                    c.animWalk = kit::walkController();
                    c.animIdle = kit::idleController();
                    c.animSit = makeController("sit", Motion::sit);
                  }};
}

// --- the cubicles ---

struct Toilets {
  // Both arrays are indexed by row - 1. The first pad stays null, because toilet 1 is open from
  // the start.
  GameObject* clo[6] = {};
  GameObject* pad[6] = {};
};

// Places a toilet from its row number: rows 1 to 3 go to the right, 4 to 6 to the left, and the
// remainder by three picks the depth. Row 5 gives index 1, so it lands at x -1.75, z 6. Parts are
// offset by side, which mirrors the left ones.
GameObject& buildToilet(World& w, int row, const Palette& p) {
  bool right = row <= 3;
  float side = right ? 1 : -1;
  float z = kToiletZs[(row - 1) % 3];
  // Customers and the worker look toilets up by these names, so they must match kToiletNames in
  // toilets.cpp, including the first one without a number.
  std::string name = row == 1 ? "toilet" : "toilet " + str(row);
  GameObject& t = kit::zone(w, name).tag("wc").at({side * kToiletX, 0, z}).size(kToiletZone).centre({0, 1, 0});
  auto& clo = t.add<toiletClo>();
  // Selects the saved dirt's key and the side and direction in which a customer sits, so it must
  // be set before the component starts.
  clo.row = row;
  kit::shape(t, "bowl")
      .mesh(Mesh::cylinder)
      .at({side * 0.1f, 0.25f, 0})
      .size({0.6f, 0.25f, 0.5f})
      .material(p.porcelain);
  kit::shape(t, "seat")
      .mesh(Mesh::cylinder)
      .at({side * 0.1f, 0.52f, 0})
      .size({0.66f, 0.03f, 0.56f})
      .material(p.porcelain);
  kit::shape(t, "tank").at({side * 0.55f, 0.85f, 0}).size({0.3f, 0.7f, 0.6f}).material(p.porcelain);

  // The state over the cubicle: sparkles when clean, one to four heaps of dirt.
  GameObject& dirt = w.create("dirt", &t).atLocal({0, 2.6f, 0});
  clo.dirtSp = kit::billboard(dirt, "clean").sprite("sparkles").size(0.8f);
  // The fields are one ahead of the dirt they show: dirtSp is for 0, dirtSp2 for 1, and dirtSp5
  // for 4.
  Ref<GameObject>* levels[] = {&clo.dirtSp2, &clo.dirtSp3, &clo.dirtSp4, &clo.dirtSp5};
  for (int level = 1; level <= 4; ++level) {
    GameObject& heaps = w.create("dirt " + str(level), &dirt);
    // Centres the row of heaps over the bowl at steps of 0.55. Three heaps stand at -0.55, 0 and
    // 0.55; two stand at -0.275 and 0.275.
    for (int i = 0; i < level; ++i)
      kit::billboard(heaps, "poop")
          .sprite("poop")
          .at({(static_cast<float>(i) - (level - 1) / 2.0f) * 0.55f, 0, 0})
          .size(0.6f);
    // Hidden until toiletClo::checkDirt picks the picture that fits the loaded dirt.
    heaps.setActive(false);
    *levels[level - 1] = &heaps;
  }
  clo.gleamPar = kit::confetti(t, "gleam")
                     .at({0, 1, 0})
                     .colour({0.7f, 0.95f, 1, 1})
                     .look({.rate = 30,
                            .speed = 2,
                            .lifetime = 0.8f,
                            .size = 0.15f,
                            .coneAngle = 70,
                            .gravity = 0.2f,
                            .unscaledTime = false});
  return t;
}

// Partitions and back walls are drawn only: the fences and walls of the hall hold the walker.
void buildCubicles(World& w, const Palette& p) {
  for (float side : {1.0f, -1.0f}) {
    // 1.1 + 2.3 puts the back walls at x 3.4 and -3.4, well inside the hall's side fences at 5.5.
    float backX = side * (kAisleEdge + kCubicleDepth);
    // Half a cubicle beyond the first and last bowl: 3.5 - 1.25 = 2.25 and 8.5 + 1.25 = 9.75, just
    // short of the hall's end at 10.
    float zFrom = kToiletZs[0] - kCubicleWidth / 2, zTo = kToiletZs[2] + kCubicleWidth / 2;
    kit::shape(w, "back wall")
        .at({backX, 1.2f, (zFrom + zTo) / 2})
        .size({0.15f, 2.4f, zTo - zFrom})
        .material(p.cubicle);
    kit::shape(w, "cubicle floor")
        .at({side * (kAisleEdge + kCubicleDepth / 2), 0.01f, (zFrom + zTo) / 2})
        .size({kCubicleDepth, 0.02f, zTo - zFrom})
        .material(p.tiles)
        .decalLayer(1);
    // Three cubicles need four partitions, at z 2.25, 4.75, 7.25 and 9.75.
    for (int i = 0; i <= 3; ++i) {
      float z = zFrom + kCubicleWidth * static_cast<float>(i);
      kit::shape(w, "partition")
          .at({side * (kAisleEdge + kCubicleDepth / 2), 0.7f, z})
          .size({kCubicleDepth, 1.4f, 0.1f})
          .material(p.cubicle);
    }
  }
}

// Sets a pay-in pad on the spot of a locked toilet. The tag "unlock" makes the attendant pay into
// it, and row ties it to its price and its saved keys.
GameObject& buildPad(World& w, int row, const GameObject& toilet, toiletPlayer& attendant, const Palette& p) {
  GameObject& pad =
      idle::padZone(w, "toilet pad " + str(row), "unlock", toilet.transform().position(), kPadZone, p.pad);
  kit::billboard(pad, "lock").sprite("lock").at({0, 0.8f, 0}).size(0.7f);
  GameObject& board = idle::signBoard(pad, {0, 1.8f, 0}, {1.8f, 0.7f}, p.board, kCameraOffset);
  auto& price = board.add<TextMesh>();
  price.size = 0.55f;
  auto& unlock = pad.add<toiletUnlock>();
  unlock.player = &attendant.gameObject();
  unlock.row = row;
  // Required: toiletUnlock::update writes the price through this reference in each frame without
  // testing it.
  unlock.priceText = &price;
  return pad;
}

// Builds the six toilets and wires rows 2 to 6 into the attendant, whose setClo later swaps a paid
// pad for its toilet.
Toilets buildToilets(World& w, toiletPlayer& attendant, const Palette& p) {
  buildCubicles(w, p);
  Toilets t;
  for (int row = 1; row <= 6; ++row) {
    t.clo[row - 1] = &buildToilet(w, row, p);
    if (row == 1) continue;
    // Rows 2 to 6 start switched off; the pad built next takes its position from this toilet, so
    // the toilet has to exist first.
    t.clo[row - 1]->setActive(false);
    t.pad[row - 1] = &buildPad(w, row, *t.clo[row - 1], attendant, p);
  }
  Ref<GameObject>* clos[] = {&attendant.clo2, &attendant.clo3, &attendant.clo4, &attendant.clo5, &attendant.clo6};
  Ref<GameObject>* pads[] = {&attendant.unlock2, &attendant.unlock3, &attendant.unlock4, &attendant.unlock5,
                             &attendant.unlock6};
  // The attendant's fields begin at row 2 while the arrays begin at row 1, hence the shift: clo2
  // takes t.clo[1].
  for (int i = 0; i < 5; ++i) {
    *clos[i] = t.clo[i + 1];
    *pads[i] = t.pad[i + 1];
  }
  return t;
}

// --- the counter ---

void buildCounter(World& w, toiletPlayer& attendant, const Palette& p) {
  kit::box(w, "counter").at(kCounterAt).size(kCounterSize).material(p.counter);
  // The order is the order of the payment sweep and of kPointZs. The first point is the one whose
  // payment sets off the sell effect.
  Ref<GameObject>* points[] = {&attendant.point, &attendant.point2, &attendant.point3, &attendant.point4};
  const char* tags[] = {"point", "point2", "point3", "point4"};
  for (int i = 0; i < 4; ++i) {
    // The tags must match kPointTags in toilets.cpp, by which customers find the points.
    GameObject& pt =
        idle::padZone(w, std::string("pay ") + tags[i], tags[i], {kPointX, 0, kPointZs[i]}, kPointZone, p.pointPlate);
    pt.add<toiletPoint>();
    *points[i] = &pt;
  }
  GameObject& payzone = idle::padZone(w, "payzone", "payzone", kPayzoneAt, kPayzoneSize, p.payPlate);
  kit::billboard(payzone, "cash sign").sprite("money").at({0, 0.6f, 0}).size(0.7f);
  attendant.payzone = &payzone;
  // Has to be set before the cashier below copies it.
  attendant.coin = coinTemplate();
  attendant.sellPar = kit::confetti(w, "sell effect")
                          .at(kCoinSpot)
                          .colour(kit::colours::coin)
                          .look({.rate = 40, .speed = 3, .lifetime = 0.8f, .unscaledTime = false});

  // Hidden until hired; it takes the attendant's place behind the counter.
  GameObject& cashier = w.create("cashier").at(kPayzoneAt).setTag("cashier");
  // Coins that touch this trigger are collected, because the object carries the tag "cashier".
  cashier.add<BoxCollider>(vec3(1.2f, 1.8f, 1.2f), vec3(0, 0.9f, 0)).isTrigger = true;
  GameObject& model = w.create("model", &cashier);
  model.add<Animator>().setController(kit::idleController());
  figure(model, p, p.suit);
  auto& c = cashier.add<toiletCashier>();
  // Copied from the attendant, so the loop that creates the points must already have run.
  c.point = attendant.point;
  c.point2 = attendant.point2;
  c.point3 = attendant.point3;
  c.point4 = attendant.point4;
  c.coin = attendant.coin;
  // A second effect of its own, so the timer that ends the attendant's effect does not cut this
  // one short.
  c.sellPar = kit::confetti(w, "cashier sell effect")
                  .at(kCoinSpot)
                  .colour(kit::colours::coin)
                  .look({.rate = 40, .speed = 3, .lifetime = 0.8f, .unscaledTime = false});
  cashier.setActive(false);
  attendant.cashierObj = &cashier;
}

// --- the dispenser, the worker and the doors ---

void buildDispenser(World& w, toiletPlayer& attendant, const Palette& p) {
  GameObject& d = idle::padZone(w, "dispenser", "dispenser", kDispenserAt, kDispenserZone, p.supplyPlate);
  kit::shape(d, "machine").at({-0.75f, 1.1f, 0}).size({0.4f, 2.2f, 1.4f}).material(p.machine);
  kit::billboard(d, "soap sign").sprite("soap").at({-0.5f, 2.7f, 0}).size(0.8f);
  auto& s = d.add<toiletDetergantSpawn>();
  s.detergant = bottleTemplate(p);
  s.player = &attendant.gameObject();
  // Listed bottom first, in the order in which toiletDetergantSpawn::spawn lights them.
  Ref<GameObject>* segments[] = {&s.load, &s.load2, &s.load3, &s.load4, &s.load5, &s.load6, &s.load7, &s.load8};
  // Eight bars from height 0.5 to 1.9 on the machine's front. The face is at x -0.55, so bars
  // centred at -0.52 stick out a little and stay visible.
  for (int i = 0; i < 8; ++i)
    *segments[i] = kit::shape(d, "load " + str(i + 1))
                       .at({-0.52f, 0.5f + 0.2f * static_cast<float>(i), 0})
                       .size({0.08f, 0.14f, 0.9f})
                       .material(p.lit)
                       .hidden();
}

void buildWorker(World& w, toiletPlayer& attendant, const Palette& p) {
  // The tag's spelling is repeated in toiletWorker's search and contact checks and must stay the
  // same in all of them.
  GameObject& supply = idle::padZone(w, "detergant point", "detergant point", kSupplyAt, kSupplyZone, p.supplyPlate);
  kit::billboard(supply, "worker sign").sprite("soap").at({0, 0.6f, 0}).size(0.6f);

  GameObject& worker = w.create("worker").at(kWorkerStart);
  worker.add<SphereCollider>(0.45f, vec3(0, 0.9f, 0)).isTrigger = true;
  // No speed is set here: toiletWorker reads it from the attendant when it starts and refreshes it
  // on a timer.
  auto& agent = worker.add<NavMeshAgent>();
  agent.setRadius(kAgentRadius);
  agent.setHeight(1.8f);
  GameObject& model = w.create("model", &worker);
  model.add<Animator>();
  figure(model, p, p.overall);
  auto& wk = worker.add<toiletWorker>();
  // Three slots, to match kWorkerBottles in toilets.cpp.
  carriedBottles(model, p, {&wk.det, &wk.det2, &wk.det3});
  wk.animWalk = kit::walkController();
  wk.animIdle = kit::idleController();
  // Waits switched off until toiletPlayer::buyWorker shows it.
  worker.setActive(false);
  attendant.workerObj = &worker;
}

void buildDoors(World& w, toiletPlayer& attendant, const Palette& p) {
  // Customers appear at this object's position and find it by its tag to add themselves to its
  // count.
  GameObject& spawner = w.create("customer spawner").at(kSpawnerAt).setTag("customer spawner");
  kit::shape(spawner, "door mat").at({0, 0.02f, 0}).size({2, 0.03f, 1.2f}).material(p.mat).decalLayer(1);
  auto& s = spawner.add<toiletCustomerSpawn>();
  s.player = &attendant.gameObject();
  s.customer = customerTemplate(p);

  // An empty marker: customers that have found no toilet in time walk to it.
  w.create("wander").at(kWanderAt).setTag("wander");
  // The tag "destroyer" is what makes an arriving customer leave the game.
  GameObject& exit = kit::zone(w, "exit").tag("destroyer").at(kExitAt).size(kExitZone).centre({0, kZoneHeight / 2, 0});
  kit::shape(exit, "exit mat")
      .at({0, 0.02f, 0})
      .size({kExitZone.x, 0.03f, kExitZone.z})
      .material(p.exitMat)
      .decalLayer(1);
  kit::billboard(exit, "exit sign").sprite("finish").at({0, 1.2f, 0}).size(0.7f);
}

// Builds the player's figure and returns its component, which the later builders fill with the
// objects it has to show, hide or use.
toiletPlayer& buildAttendant(World& w, const Palette& p) {
  idle::WalkerBody body = idle::walkerBody(w, "attendant", kAttendantStart, kWalkerCollider);
  figure(body.model, p, p.uniform);
  auto& a = body.root.add<toiletPlayer>();
  carriedBottles(body.model, p, {&a.detObj, &a.detObj2, &a.detObj3, &a.detObj4});
  a.animWalk = kit::walkController();
  a.animIdle = kit::idleController();
  return a;
}

void buildInterface(World& w, toiletPlayer& a) {
  GameObject& canvas = kit::canvas(w);
  a.joystick = &kit::joystick(canvas);
  a.moneyText = &idle::moneyCounter(canvas);
  GameObject& hint = kit::panel(canvas, "tutorial").at({0, 680}).size({1000, 130});
  kit::text(hint, "hint")
      .size({960, 110})
      .value("Take soap, clean the toilets!")
      .fontSize(64)
      .colour({1, 0.9f, 0.3f, 1});
  // toiletPlayer::start shows it for a few seconds on the first run.
  hint.setActive(false);
  a.tutorial = &hint;

  // The two one-time hires have no level to show, so their rows share this empty reference. It
  // lives only until this function returns.
  Ref<Text> noLevel;
  // The last two strings are starting texts; toiletPlayer::writeRows replaces them while the
  // attendant is at the stand. The rows point into the attendant, which must outlive the menu.
  const idle::MenuRow<toiletPlayer> rows[] = {
      {"cashier", "Cashier", &noLevel, &a.cashierPriceText, &toiletPlayer::buyCashier, "", "$200"},
      {"worker", "Worker", &noLevel, &a.workerPriceText, &toiletPlayer::buyWorker, "", "$300"},
      {"dispenser", "Dispenser", &a.detSpeedLevelText, &a.detSpeedPriceText, &toiletPlayer::buyDetSpawnSpeed, "LVL 4",
       "Max"},
      {"worker speed", "Worker Speed", &a.workerSpeedLevelText, &a.workerSpeedPriceText, &toiletPlayer::buyWorkerSpeed,
       "LVL 1", "$100"},
  };
  GameObject& menu = idle::upgradeMenu<toiletPlayer>(canvas, a, rows, kMenu);
  idle::closeButton(menu, a, &toiletPlayer::close, kMenu);
  menu.setActive(false);
  a.upgradeMenu = &menu;
}

// The attendant comes first because the other builders store references to it and fill its fields.
// The interface comes last and ties the texts and buttons to that same component.
void buildToiletsScene(World& w) {
  Palette p;
  kit::sun(w);
  // 15 by 24 units, two more than the hall on each side, so the floor runs on beyond the fences.
  // The NavSurface makes it the ground that customers and the worker walk on.
  kit::ground(w, "floor").size({2 * kHalfWidth + 4, 2 * kHalfLength + 4}).material(p.floor).add<NavSurface>();
  idle::buildFences(w, {.halfWidth = kHalfWidth, .halfLength = kHalfLength, .fenceHeight = kZoneHeight}, p.wall);
  toiletPlayer& attendant = buildAttendant(w, p);
  buildToilets(w, attendant, p);
  buildCounter(w, attendant, p);
  buildDispenser(w, attendant, p);
  buildWorker(w, attendant, p);
  // The tag is how the attendant's contacts recognise the stand that opens the upgrade menu.
  GameObject& stand = idle::padZone(w, "upgrade", "upgrade", kUpgradeAt, kUpgradeZone, p.upgradePlate);
  kit::billboard(stand, "upgrade sign").sprite("star").at({0, 0.8f, 0}).size(0.8f);
  buildDoors(w, attendant, p);
  // Starts at (0, 15, -16.5) and looks at a point 1.5 ahead of the attendant, which shows more of
  // the hall than of the floor behind.
  kit::camera(w)
      .at(kAttendantStart + kCameraOffset)
      .lookAt(kAttendantStart + vec3(0, 0, 1.5f))
      .follow(attendant.gameObject());
  buildInterface(w, attendant);
}

// A global object, so the scene is registered under its name before main runs.
SceneRegistration registration{"toilets", buildToiletsScene};

}  // namespace
