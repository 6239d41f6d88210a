// The cable car scenes: a valley with the lower station, where passengers queue on the ground
// below the boarding zone, and the upper station, where cabins drop them off; a road with cars
// and trams crossing below the cable; the money at the top and the buttons below. Line routes
// run two three-seat cabins on two parallel cables; circle routes run six single-seat cabins
// round a ring of twenty-eight waypoints. The first cabin of each route is in service.
#include <cmath>
#include <string>
#include <vector>

#include "common/scene_kit.h"
#include "idle/carry/ropeway/ropeway.h"
#include "idle/common/walker_scene.h"
#include "platform/nav/nav_mesh.h"

using namespace engine;

namespace {

constexpr float kCableHeight = 6;
constexpr float kMarkerRadius = 0.15f;
// Small beside the ring's waypoint spacing of about 1.46 (2 * 6.5 * sin(180 / 28 degrees)), so a
// cabin meets one marker at a time.
constexpr float kCabinReach = 0.2f;  // the cabin's trigger, round its grip on the cable
// Line routes: two cables along z, out on the left one, back on the right one.
constexpr float kLowerZ = -5;
// The ring reaches the same two depths: its centre at z 1.5 less and plus the radius of 6.5 gives
// -5 and 8.
constexpr float kUpperZ = 8;
// Measured from the middle, so the two cables run at x -1.3 and 1.3.
constexpr float kCableGap = 1.3f;
// Circle routes: the ring's centre and radius; waypoint 1 lies at the lower station.
constexpr vec3 kRingCentre{0, kCableHeight, 1.5f};
constexpr float kRingRadius = 6.5f;
// Where each of the six circle cabins starts: between this waypoint and the one before.
constexpr int kCircleStarts[] = {0, 5, 9, 14, 19, 23};

// 3.4 wide reaches 1.7 to either side and so takes in both cables at 1.3 as well as a cabin
// starting between them. At cable height the zone spans y 5 to 7, far above the passengers on the
// ground.
constexpr vec3 kStationZone{3.4f, 2, 2.2f};
// The front of the queue, on the lower station's platform; the queue stretches along +x.
constexpr vec3 kPointOffset{0.6f, 0, -0.6f};
// Ten places at this step need 9 units, which stays inside the 11 to the spawn points.
constexpr float kQueueStep = 0.9f;
constexpr float kQueueSpawnX = 11;
constexpr float kRoadZ = 2;
// Half the road's length, equal to half the ground's 60.
constexpr float kRoadEnd = 30;
constexpr float kTramZ = -2;

constexpr vec3 kCameraAt{0, 18, -15};
constexpr vec3 kCameraAim{0, 0, -0.5f};

// Canvas layout (units from the screen's centre).
constexpr float kLadderRowY = -800;
// Columns are 270 apart and the cards 250 wide, which leaves gaps of 20. There must be one column
// for each entry in kLadders.
constexpr float kLadderColumns[] = {-405, -135, 135, 405};
constexpr vec2 kNextAt{0, -565};
constexpr vec2 kTapAt{400, 560};
constexpr vec2 kTapHintAt{330, 420};
constexpr vec2 kMoneyPanelAt{20, 840};  // behind the money counter, which white ground would hide
constexpr vec2 kSliderAt{400, 680};

// Chooses between buildLine and buildCircle; the ground, stations and interface are built the same
// way for both.
enum class Route { line, circle };

// The colours that differ from area to area. Those shared by the areas are fixed in Palette.
struct Theme {
  Colour ground;
  Colour scenery;  // houses, trees or rocks by the road
  Colour station;
  Colour cabin;
};

// One row per scene. The name is what the scene is registered and loaded under, so it has to match
// the names the hub asks for.
struct Layout {
  const char* name;
  Route route;
  Theme theme;
  bool houses;  // houses by the road, else trees
  // Adds the gate and the plane that dropped passengers walk to.
  bool airport;
};

// The builders at the end pick their row by index, so moving a row moves its scene to another
// builder.
const Layout kLayouts[] = {
    {"ropeway",
     Route::line,
     {kit::colours::grass, {0.2f, 0.55f, 0.25f, 1}, {0.75f, 0.45f, 0.3f, 1}, kit::colours::bad},
     false,
     false},
    {"ropeway winter",
     Route::circle,
     {{0.92f, 0.95f, 1, 1}, {0.2f, 0.45f, 0.35f, 1}, {0.55f, 0.35f, 0.25f, 1}, kit::colours::blue},
     false,
     false},
    {"ropeway city",
     Route::line,
     {{0.62f, 0.63f, 0.66f, 1}, {0.7f, 0.62f, 0.5f, 1}, {0.35f, 0.4f, 0.5f, 1}, kit::colours::coin},
     true,
     false},
    {"ropeway cliff",
     Route::circle,
     {{0.7f, 0.6f, 0.45f, 1}, {0.5f, 0.45f, 0.4f, 1}, {0.6f, 0.4f, 0.3f, 1}, kit::colours::orange},
     false,
     false},
    {"ropeway airport",
     Route::line,
     {{0.55f, 0.75f, 0.45f, 1}, {0.85f, 0.85f, 0.9f, 1}, {0.3f, 0.45f, 0.7f, 1}, kit::colours::bad},
     false,
     true},
};

// Scenery beside the road, mirrored on both sides.
constexpr vec2 kScenery[] = {{-9, 6}, {-12, 10}, {-8, -3}, {-13, -6}, {9, 7}, {12, 11}, {8, -10}, {13, -11}};

// The materials of one area, made once and shared by its shapes. The templates hold copies of the
// palette, because passengers and vehicles are spawned long after the build has ended.
struct Palette {
  MaterialRef ground, scenery, station, cabin;
  MaterialRef cable = kit::material("cable", kit::colours::dark);
  MaterialRef pylon = kit::material("pylon", kit::colours::wall);
  MaterialRef road = kit::material("road", {0.25f, 0.25f, 0.28f, 1});
  MaterialRef glass = kit::material("cabin glass", {0.75f, 0.9f, 1, 1});
  MaterialRef seat = kit::material("seat", {0.35f, 0.25f, 0.2f, 1});
  MaterialRef shirt = kit::material("shirt", {0.3f, 0.6f, 0.95f, 1});
  MaterialRef gold = kit::material("vip suit", kit::colours::coin);
  MaterialRef skin = kit::material("skin", {0.96f, 0.8f, 0.65f, 1});
  MaterialRef car = kit::material("car", {0.95f, 0.95f, 0.95f, 1});
  MaterialRef tram = kit::material("tram", kit::colours::orange);
  MaterialRef plane = kit::material("plane", kit::colours::white);
  explicit Palette(const Theme& t)
      : ground(kit::material("ground", t.ground)),
        scenery(kit::material("scenery", t.scenery)),
        station(kit::material("station", t.station)),
        cabin(kit::material("cabin", t.cabin)) {}
};

// A person standing on the origin; VIPs wear gold and a crown.
void figure(GameObject& parent, const Palette& p, bool vip, float scale = 1) {
  // Offsets and sizes take the same scale, so a smaller figure keeps its proportions and still
  // stands on the origin.
  kit::shape(parent, "body")
      .mesh(Mesh::capsule)
      .at({0, 0.45f * scale, 0})
      .size(vec3(0.4f, 0.35f, 0.34f) * scale)
      .material(vip ? p.gold : p.shirt);
  kit::shape(parent, "head").mesh(Mesh::sphere).at({0, 1.0f * scale, 0}).size(0.3f * scale).material(p.skin);
  if (vip) kit::billboard(parent, "crown").sprite("crown").at({0, 1.35f * scale, 0}).size(0.35f * scale);
}

// A waiting passenger: the agent and the trigger sit on the root, which walks, and the figure
// hangs below it as a model of its own. The palette and the kind are captured by value, since the
// locals they come from are gone when the queue spawns someone.
Template passengerTemplate(const Palette& p, bool vip) {
  return Template{vip ? "vip passenger" : "passenger", [p, vip](GameObject& root) {
                    root.add<SphereCollider>(0.25f, vec3(0, 0.6f, 0)).isTrigger = true;
                    auto& agent = root.add<NavMeshAgent>();
                    agent.setRadius(0.3f);
                    agent.setSpeed(2.5f);
                    agent.setHeight(1.4f);
                    agent.setAngularSpeed(720);
                    GameObject& model = root.world().create("model", &root);
                    model.add<Animator>();
                    figure(model, p, vip);
                    // The one behind stops here, so the passengers line up.
                    kit::zone(root, "queue stop").tag("wc").at({0, 0.6f, -0.75f}).size({1.2f, 1, 0.6f});
                    auto& c = root.add<ropewayCustomer>();
                    // The same coding the queue counts by: 2 for a VIP, 1 for a regular.
                    c.type = vip ? 2 : 1;
                    c.animWalk = kit::walkController();
                    c.animIdle = kit::idleController();
                  }};
}

// A passenger after the ride is a separate object from the one who queued. It has no navigation
// agent, and its walking animation is set at once, as it never stands in line.
Template droppedTemplate(const Palette& p, bool vip) {
  return Template{vip ? "dropped vip" : "dropped passenger", [p, vip](GameObject& root) {
                    root.add<SphereCollider>(0.25f, vec3(0, 0.6f, 0)).isTrigger = true;
                    GameObject& model = root.world().create("model", &root);
                    model.add<Animator>().setController(kit::walkController());
                    figure(model, p, vip);
                    root.add<ropewayDroppedCustomer>();
                  }};
}

// Used twice with different colours, for the dollar and the gold effect of the cabins.
Template dropEffect(Colour colour) {
  return Template{"drop effect", [colour](GameObject& root) {
                    kit::burst(root, colour, 16, {.speed = 2.5f, .lifetime = 0.6f, .size = 0.16f, .gravity = 0.5f});
                  }};
}

Template carTemplate(const Palette& p) {
  return Template{"car", [p](GameObject& root) {
                    // Cars drive along their backward axis: from the right toward -x.
                    root.rotated({0, 90, 0});
                    // The length of 1.8 lies along the local z axis, which the turn of the root
                    // lays along the road.
                    kit::shape(root, "body").at({0, 0.4f, 0}).size({0.9f, 0.5f, 1.8f}).material(p.car);
                    kit::shape(root, "top").at({0, 0.8f, 0.1f}).size({0.8f, 0.35f, 0.9f}).material(p.glass);
                    // Type 0 is a car and 1 a tram; the vehicle component tells the two apart by
                    // this.
                    root.add<ropewayBackgroundVehicle>().type = 0;
                  }};
}

Template tramTemplate(const Palette& p) {
  return Template{"tram", [p](GameObject& root) {
                    // Trams run along their right axis.
                    kit::shape(root, "body").at({0, 0.8f, 0}).size({5, 1.4f, 1.1f}).material(p.tram);
                    // 0.04 deeper than the body, so the glass stands out by 0.02 on each side
                    // instead of sharing a face with it and flickering.
                    kit::shape(root, "windows").at({0, 1.1f, 0}).size({4.6f, 0.45f, 1.14f}).material(p.glass);
                    root.add<ropewayBackgroundVehicle>().type = 1;
                  }};
}

// --- the route ---

// A pulley on the cable that turns the cabin toward the next waypoint.
GameObject& waypointMarker(World& w, const std::string& name, vec3 at, const Palette& p) {
  // The tag and the trigger are what a passing cabin reacts to. The ball is sized by its diameter,
  // hence twice the radius.
  return kit::ball(w, name).tag("bluff").trigger().at(at).size(2 * kMarkerRadius).material(p.cable);
}

// Stretches a cylinder between two points. The points must differ, since the direction is taken
// from b - a.
void cableBetween(World& w, vec3 a, vec3 b, const Palette& p) {
  vec3 mid = (a + b) * 0.5f;
  GameObject& cable = kit::shape(w, "cable").mesh(Mesh::cylinder).material(p.cable);
  cable.transform().setPosition(mid);
  // The right-hand turn applies first: it tips the cylinder's long y axis onto z, and the look
  // rotation then points z from a to b.
  cable.transform().setRotation(lookRotation(b - a) * euler(90, 0, 0));
  // The cylinder mesh is 2 tall, so half the distance is the right scale: the 13 units between the
  // stations need 6.5.
  cable.transform().setLocalScale({0.05f, distance(a, b) / 2, 0.05f});
}

void pylon(World& w, vec3 top, const Palette& p) {
  // Half the height serves both as the centre and as the scale of the 2 tall mesh, so for a top at
  // 6 the pylon runs from 0 to 6.
  kit::shape(w, "pylon")
      .mesh(Mesh::cylinder)
      .at({top.x, top.y / 2, top.z})
      .size({0.25f, top.y / 2, 0.25f})
      .material(p.pylon);
}

// The root carries the trigger and the cabin component; the holder groups what is hidden while the
// cabin is out of service. Both belong to the world.
struct CabinParts {
  GameObject& root;
  GameObject& holder;
};

// A cabin hanging from its grip: the body (under `holder`) is drawn only in service; the seats
// and the figures on them are shown by the game.
CabinParts cabinBody(World& w, const std::string& name, vec3 at, float width, const Palette& p) {
  GameObject& root = w.create(name).at(at);
  // On the root at cable height, because the waypoints and both station zones lie up there and not
  // at the hanging body.
  root.add<SphereCollider>(kCabinReach).isTrigger = true;
  GameObject& holder = w.create("holder", &root);
  kit::shape(holder, "hanger").mesh(Mesh::cylinder).at({0, -0.5f, 0}).size({0.06f, 0.5f, 0.06f}).material(p.pylon);
  kit::shape(holder, "roof").at({0, -1.05f, 0}).size({width + 0.2f, 0.12f, 1.2f}).material(p.cabin);
  kit::shape(holder, "floor").at({0, -2.2f, 0}).size({width + 0.2f, 0.14f, 1.2f}).material(p.cabin);
  kit::shape(holder, "back").at({0, -1.6f, 0.55f}).size({width + 0.2f, 1.0f, 0.08f}).material(p.glass);
  // One post at each front corner; the back is closed by the glass.
  for (float side : {-1.0f, 1.0f})
    kit::shape(holder, "post")
        .at({side * (width / 2 + 0.05f), -1.6f, -0.55f})
        .size({0.08f, 1.1f, 0.08f})
        .material(p.cabin);
  return {root, holder};
}

// The seat models and their regular and VIP figures, left to right.
void seatsAndFigures(World& w, GameObject& root, int seats, float width, const Palette& p,
                     std::vector<Ref<GameObject>>& seatModels, std::vector<Ref<GameObject>>& regulars,
                     std::vector<Ref<GameObject>>& vips) {
  for (int i = 0; i < seats; ++i) {
    // Centres the seats on the cabin: three seats over a width of 1.5 give -0.5, 0 and 0.5, and a
    // single seat gives 0.
    float x = (static_cast<float>(i) - (static_cast<float>(seats) - 1) / 2) * (width / static_cast<float>(seats));
    std::string n = " " + str(i + 1);
    // Seats hang from the root and not from the holder, so switching the holder's renderers leaves
    // them alone. They start hidden and appear as capacity grows.
    seatModels.push_back(
        kit::shape(root, "seat" + n).at({x, -1.95f, 0.25f}).size({0.4f, 0.3f, 0.4f}).material(p.seat).hidden());
    // Both figures of a seat share one place, and the cabin shows at most one of them. Each list
    // gets one entry per seat, so the same index means the same seat in all three.
    for (bool vip : {false, true}) {
      GameObject& f = w.create((vip ? "vip" : "rider") + n, &root).atLocal({x, -2.1f, 0.05f});
      figure(f, p, vip, 0.8f);
      f.setActive(false);
      (vip ? vips : regulars).push_back(&f);
    }
  }
}

void renderersOn(GameObject& holder, bool on) {
  // Switches the drawing and not the objects, so a cabin out of service stays active and keeps its
  // place on the route.
  for (MeshRenderer* r : holder.getAllInChildren<MeshRenderer>(true)) r->setEnabled(on);
}

// What the stations hand to the cabins: where to fetch passengers, where to set them down and what
// to spawn there. It has to be filled before a cabin is wired.
struct Station {
  Ref<GameObject> queue;
  Ref<GameObject> dropPoints[3];
  Template dropped, droppedVip, dollar, gold;
};

// A template because the two cabin classes share these field names. Both builders call it before
// enterService. Single-seat cabins get the three drop points too.
template <class Cabin>
void wire(Cabin& cabin, ropewayPlayer& hub, const Station& s) {
  cabin.player = &hub.gameObject();
  cabin.customerSpawner = s.queue;
  cabin.droppedCustomer = s.dropped;
  cabin.droppedVip = s.droppedVip;
  cabin.dollarPar = s.dollar;
  cabin.goldPar = s.gold;
  cabin.dropPoint = s.dropPoints[0];
  cabin.dropPoint2 = s.dropPoints[1];
  cabin.dropPoint3 = s.dropPoints[2];
}

void buildLine(World& w, ropewayPlayer& hub, const Station& s, const Palette& p) {
  // The loop in travel order: up to the upper station on the left, across, back down on the right
  // and across again.
  const vec3 points[] = {{-kCableGap, kCableHeight, kUpperZ},
                         {kCableGap, kCableHeight, kUpperZ},
                         {kCableGap, kCableHeight, kLowerZ},
                         {-kCableGap, kCableHeight, kLowerZ}};
  std::vector<Ref<GameObject>> markers;
  for (int i = 0; i < 4; ++i) {
    markers.push_back(&waypointMarker(w, "waypoint " + str(i + 1), points[i], p));
    // The remainder joins the fourth point to the first, which closes the loop.
    cableBetween(w, points[i], points[(i + 1) % 4], p);
    pylon(w, points[i], p);
  }
  struct Start {
    const char* name;
    vec3 at;
    int32_t targetIndex;
  };
  // The first waits at the lower station, the second at the upper one.
  const Start starts[] = {{"cabin", {0, kCableHeight, kLowerZ}, 3}, {"cabin 2", {0, kCableHeight, kUpperZ}, 1}};
  // Addresses of the hub's fields, so that the loop can fill them in cabin order. The hub needs
  // both to bring the second cabin into service later.
  Ref<GameObject>* hubCabins[] = {&hub.ropeway, &hub.ropeway2};
  for (int k = 0; k < 2; ++k) {
    constexpr float kWidth = 1.5f;
    CabinParts parts = cabinBody(w, starts[k].name, starts[k].at, kWidth, p);
    auto& cart = parts.root.add<ropewayCart>();
    wire(cart, hub, s);
    cart.holder = &parts.holder;
    // Each start lies midway between points[targetIndex - 1] and points[targetIndex], so the cabin
    // begins by heading for the marker in front of it.
    cart.targetIndex = starts[k].targetIndex;
    cart.p = markers[0];
    cart.p2 = markers[1];
    cart.p3 = markers[2];
    cart.p4 = markers[3];
    std::vector<Ref<GameObject>> seats, regulars, vips;
    seatsAndFigures(w, parts.root, 3, kWidth, p, seats, regulars, vips);
    cart.seat = seats[0];
    cart.seat2 = seats[1];
    cart.seat3 = seats[2];
    cart.c = regulars[0];
    cart.c2 = regulars[1];
    cart.c3 = regulars[2];
    cart.v = vips[0];
    cart.v2 = vips[1];
    cart.v3 = vips[2];
    // The first cabin starts in service, and standing in the boarding zone it boards at once. The
    // second is only undrawn: it travels along empty until capacity calls for it.
    if (k == 0)
      cart.enterService();
    else
      renderersOn(parts.holder, false);
    *hubCabins[k] = &parts.root;
  }
  kit::zone(w, "boarding zone").tag("wc").at({0, kCableHeight, kLowerZ}).size(kStationZone);
  kit::zone(w, "drop-off zone").tag("coin").at({0, kCableHeight, kUpperZ}).size(kStationZone);
}

vec3 ringPoint(int i) {
  // Point 0 lies at -90 degrees, the lower station at (0, 6, -5). Point 7 is at 0 degrees on the
  // +x side and point 14 at 90 degrees, the upper station at (0, 6, 8). Neighbours are 360 / 28,
  // about 12.9 degrees, apart.
  float a = glm::radians(-90.0f + 360.0f * static_cast<float>(i) / ropewayCartCircle::kWaypoints);
  return kRingCentre + vec3(std::cos(a), 0, std::sin(a)) * kRingRadius;
}

void buildCircle(World& w, ropewayPlayer& hub, const Station& s, const Palette& p) {
  constexpr int n = ropewayCartCircle::kWaypoints;
  std::vector<Ref<GameObject>> markers;
  for (int i = 0; i < n; ++i) {
    markers.push_back(&waypointMarker(w, "waypoint " + str(i + 1), ringPoint(i), p));
    cableBetween(w, ringPoint(i), ringPoint((i + 1) % n), p);
    // Pylons stand at points 3, 10, 17 and 24, which keeps them clear of the stations at 0 and 14.
    if (i % 7 == 3) pylon(w, ringPoint(i), p);
  }
  // The first slot is empty because the first cabin is in service from the start and is not handed
  // to the hub. The check at the end of the loop skips it.
  Ref<GameObject>* hubCabins[] = {nullptr, &hub.soloR2, &hub.soloR3, &hub.soloR4, &hub.soloR5, &hub.soloR6};
  for (int k = 0; k < 6; ++k) {
    constexpr float kWidth = 0.7f;
    int first = kCircleStarts[k];
    // Adding n - 1 instead of subtracting 1 keeps the index from going negative: for the first
    // cabin it gives 27, the last point. The midpoint between points 27 and 0 is about 0.7 from
    // the station's middle, so that cabin starts inside the boarding zone.
    vec3 at = (ringPoint((first + n - 1) % n) + ringPoint(first)) * 0.5f;
    CabinParts parts = cabinBody(w, k == 0 ? "soloR" : "soloR" + str(k + 1), at, kWidth, p);
    auto& cart = parts.root.add<ropewayCartCircle>();
    wire(cart, hub, s);
    cart.holder = &parts.holder;
    cart.targetIndex = first;
    // Each cabin gets the full ring in the same order, so its target index means the same marker
    // as for the others.
    for (int i = 0; i < n; ++i) cart.p[i] = markers[static_cast<size_t>(i)];
    std::vector<Ref<GameObject>> seats, regulars, vips;
    seatsAndFigures(w, parts.root, 1, kWidth, p, seats, regulars, vips);
    cart.seat = seats[0];
    cart.c = regulars[0];
    cart.v = vips[0];
    if (k == 0)
      cart.enterService();
    else
      renderersOn(parts.holder, false);
    if (hubCabins[k]) *hubCabins[k] = &parts.root;
  }
  kit::zone(w, "boarding zone").tag("wc").at(ringPoint(0)).size(kStationZone);
  // Half the count is the point straight across the ring from the boarding zone.
  kit::zone(w, "drop-off zone").tag("coin").at(ringPoint(n / 2)).size(kStationZone);
}

// --- the ground ---

// The lower station over the queue, the upper one over the drop points: a platform, two
// masts by the cable.
Station buildStations(World& w, ropewayPlayer& hub, vec3 lower, vec3 upper, const Palette& p) {
  Station s;
  for (vec3 at : {lower, upper}) {
    // 0.2 thick and centred at 0.1, so its top is at 0.2, the height of the drop points.
    kit::shape(w, "station floor").at({at.x, 0.1f, at.z}).size({4.4f, 0.2f, 3}).material(p.station);
    for (float x : {-2.0f, 2.0f})
      kit::shape(w, "station mast")
          .at({at.x + x, (kCableHeight + 0.3f) / 2, at.z + 1.2f})
          .size({0.3f, kCableHeight + 0.3f, 0.3f})
          .material(p.pylon);
  }
  // The queue is laid out from this one point, so moving the station moves the spawn and starting
  // places with it.
  vec3 point = lower + kPointOffset;
  // The centre is raised by 1 so that the 2 high zone stands on the ground instead of being half
  // buried.
  kit::zone(w, "boarding point").tag("point").at(point).size({0.5f, 2, 0.5f}).centre({0, 1, 0});

  GameObject& q = w.create("queue").at(point + vec3(kQueueSpawnX, 0, 0));
  auto& queue = q.add<ropewayCustomerSpawn>();
  queue.player = &hub.gameObject();
  queue.customerPrefab = passengerTemplate(p, false);
  queue.vipPrefab = passengerTemplate(p, true);
  // Three spawn places 0.8 apart across the line, so newcomers do not all appear on one spot.
  queue.pos = point + vec3(kQueueSpawnX, 0, -0.8f);
  queue.pos2 = point + vec3(kQueueSpawnX, 0, 0);
  queue.pos3 = point + vec3(kQueueSpawnX, 0, 0.8f);
  // The places of the three passengers who are there at the start, one, two and three steps behind
  // the front: 0.9, 1.8 and 2.7. The first of them boards right away.
  queue.startPos = point + vec3(kQueueStep, 0, 0);
  queue.startPos2 = point + vec3(2 * kQueueStep, 0, 0);
  queue.startPos3 = point + vec3(3 * kQueueStep, 0, 0);
  s.queue = &q;

  // One point per seat of the largest cabin, side by side at x -1, 0 and 1 from the station's
  // middle.
  for (int i = 0; i < 3; ++i)
    s.dropPoints[i] =
        &w.create("drop point " + str(i + 1)).at({upper.x - 1 + static_cast<float>(i), 0.2f, upper.z + 1});
  s.dropped = droppedTemplate(p, false);
  s.droppedVip = droppedTemplate(p, true);
  s.dollar = dropEffect(kit::colours::good);
  s.gold = dropEffect(kit::colours::coin);
  return s;
}

void buildGround(World& w, const Layout& l, const Palette& p) {
  // The passengers' navigation agents need this surface to walk on.
  kit::ground(w, "ground").at({0, 0, 0}).size({60, 60}).material(p.ground).add<NavSurface>();
  // Raised slightly and given a decal layer, because a flat shape level with the ground would
  // flicker against it.
  kit::shape(w, "road").at({0, 0.01f, kRoadZ}).size({2 * kRoadEnd, 0.02f, 3}).material(p.road).decalLayer(1);
  for (float dz : {-0.5f, 0.5f})
    kit::shape(w, "tram rail")
        .at({0, 0.03f, kTramZ + dz})
        .size({2 * kRoadEnd, 0.04f, 0.12f})
        .material(p.cable)
        .decalLayer(2);
  for (size_t i = 0; i < std::size(kScenery); ++i) {
    vec2 at = kScenery[i];
    // Repeats 1.5, 2.5 and 3.5. Houses are 2 * h tall with their centre at h, trees h + 1 tall
    // with the centre at half that, so both stand on the ground whatever the size.
    float h = 1.5f + static_cast<float>(i % 3);
    if (l.houses)
      kit::shape(w, "house").at({at.x, h, at.y}).size({2.5f, 2 * h, 2.5f}).material(p.scenery);
    else
      kit::shape(w, "tree")
          .mesh(Mesh::sphere)
          .at({at.x, h / 2 + 0.5f, at.y})
          .size({1.8f, h + 1, 1.8f})
          .material(p.scenery);
  }

  GameObject& traffic = w.create("traffic");
  auto& spawner = traffic.add<ropewayVehicleSpawner>();
  spawner.car2 = carTemplate(p);
  spawner.tram = tramTemplate(p);
  // The two directions keep to lanes 0.7 on either side of the road's middle, so oncoming cars
  // pass each other.
  spawner.carPosRight = {kRoadEnd, 0, kRoadZ - 0.7f};
  spawner.carPosLeft = {-kRoadEnd, 0, kRoadZ + 0.7f};
  // Starts 10 beyond the road's end, out at -40. At 20 a second it is past the far end after 3.5
  // s, well within the 10 s it lives.
  spawner.tramPos = {-kRoadEnd - 10, 0, kTramZ};

  if (l.airport) {
    // Dropped passengers cross the trigger by the upper station and walk to the plane.
    kit::zone(w, "gate").tag("trigger").at({0, 0, kUpperZ + 1}).size({4, 2, 1.2f}).centre({0, 1, 0});
    // The walkers' target is this tagged zone. The plane's parts are its children and move with
    // it.
    GameObject& plane =
        kit::zone(w, "plane").tag("wander").at({-6, 0, kUpperZ + 4}).size({1.6f, 2, 7}).centre({0, 1, 0});
    // The turn lays the capsule's long axis along z, where its length of 7 matches the depth of
    // the zone.
    kit::shape(plane, "fuselage")
        .mesh(Mesh::capsule)
        .at({0, 1, 0})
        .size({1.4f, 3.5f, 1.4f})
        .rotated({90, 0, 0})
        .material(p.plane);
    kit::shape(plane, "wings").at({0, 1, 0.3f}).size({7, 0.12f, 1.4f}).material(p.plane);
    kit::shape(plane, "tail").at({0, 1.9f, -2.8f}).size({0.12f, 1.2f, 0.9f}).material(p.plane);
  }
}

// --- the interface ---

struct Ladder {
  const char* name;
  const char* title;
  // The level and price given here are the texts of the first step, shown until the hub writes its
  // own.
  const char* level;
  const char* price;
  // Pointers to members let one loop build the four cards and still fill a separate hub field for
  // each.
  Ref<GameObject> ropewayPlayer::*button;
  Ref<Text> ropewayPlayer::*levelText;
  Ref<Text> ropewayPlayer::*priceText;
  void (ropewayPlayer::*buy)();
};

// The order is that of the cards from left to right, by the same index as kLadderColumns.
const Ladder kLadders[] = {
    {"capacity", "Capacity", "LVL 1", "$25", &ropewayPlayer::capacityButton, &ropewayPlayer::capacityLevelText,
     &ropewayPlayer::capacityPriceText, &ropewayPlayer::upgradeRopeway},
    {"speed", "Speed", "LVL 1", "$25", &ropewayPlayer::speedButton, &ropewayPlayer::speedLevelText,
     &ropewayPlayer::speedPriceText, &ropewayPlayer::upgradeSpeed},
    {"income", "Income", "LVL 1", "$30", &ropewayPlayer::incomeButton, &ropewayPlayer::incomeLevelText,
     &ropewayPlayer::incomePriceText, &ropewayPlayer::upgradeIncome},
    {"vip", "VIP", "0%", "$40", &ropewayPlayer::vipButton, &ropewayPlayer::vipLevelText, &ropewayPlayer::vipPriceText,
     &ropewayPlayer::upgradeVip},
};

void buildInterface(World& w, ropewayPlayer& hub) {
  GameObject& canvas = kit::canvas(w);
  // Added before the counter, so that the counter is drawn over it.
  kit::panel(canvas, "money panel").at(kMoneyPanelAt).size({480, 150});
  hub.moneyText = &idle::moneyCounter(canvas);

  for (size_t i = 0; i < std::size(kLadders); ++i) {
    const Ladder& l = kLadders[i];
    std::string n = l.name;
    GameObject& card = kit::panel(canvas, n + " card").at({kLadderColumns[i], kLadderRowY}).size({250, 330});
    kit::text(card, n + " title").at({0, 115}).size({240, 70}).value(l.title).fontSize(48);
    // The arrow-like access binds last: l.levelText is read first and then names the field of the
    // hub to fill.
    hub.*l.levelText =
        kit::text(card, n + " level").at({0, 45}).size({240, 70}).value(l.level).fontSize(48).get<Text>();
    auto button = kit::button(card, n + " button").at({0, -75}).size({220, 130}).label(l.price).onClick(hub, l.buy);
    // The price is the button's own label, renamed so that it can be found as "capacity price" and
    // the like. The hub changes the price by writing to it.
    hub.*l.priceText = button.labelObject().setName(n + " price").get<Text>();
    hub.*l.button = button;
  }

  GameObject& next = kit::panel(canvas, "next area").at(kNextAt).size({900, 140});
  // Two lines that explain a closed button; the hub clears them once enough ladders are full.
  hub.nextlevelInfoText = kit::text(next, "nextlevel info")
                              .at({-170, 0})
                              .size({520, 140})
                              .value("Max the upgrades\nto open a new area")
                              .fontSize(44)
                              .get<Text>();
  auto nextButton = kit::button(next, "nextlevel button")
                        .at({270, 0})
                        .size({320, 115})
                        .label("$500")
                        .onClick(hub, &ropewayPlayer::buyNext);
  hub.nextlevelPriceText = nextButton.labelObject().setName("nextlevel price").get<Text>();
  hub.nextlevelButton = nextButton;

  auto tap = kit::button(canvas, "tap button")
                 .at(kTapAt)
                 .size({200, 200})
                 .label("TAP")
                 .colour(kit::colours::blue)
                 .onClick(hub, &ropewayPlayer::speedUp);
  kit::icon(tap, "tap icon").sprite("tap").at({0, 0}).size({90, 90});
  // The icon stands in the label's place, so the text is switched off to keep the two from
  // overlapping.
  tap.labelObject().setActive(false);
  hub.speedUpText = kit::text(canvas, "speed up text")
                        .at(kTapHintAt)
                        .size({360, 80})
                        .value("Tap to speed up!")
                        .fontSize(44)
                        .colour(kit::colours::dark);
  // An empty text serves as the placed and sized object that carries the slider. The maximum is
  // not set here; after loading it reads 0.8.
  auto& bar = kit::text(canvas, "speed bar").at(kSliderAt).size({240, 30}).add<Slider>();
  bar.fillColour = kit::colours::blue;
  hub.slider = &bar;
  // Hidden at first, and set to the lower right of the tap button's centre so it points at it.
  hub.curseObj = kit::icon(canvas, "cursor").sprite("tap").at(kTapAt + vec2(80, -80)).size({120, 120}).hidden();
}

// Builds one area in order of need: the hub first, since the stations, cabins and buttons refer to
// it, then the stations, whose queue and templates the cabins are wired to.
void buildArea(World& w, const Layout& l) {
  Palette p(l.theme);
  kit::sun(w);
  GameObject& hubObject = w.create("ropeway player");
  auto& hub = hubObject.add<ropewayPlayer>();
  buildGround(w, l, p);
  // Station points lie on the ground, so the ring's points lose their height here. Both routes
  // arrive at (0, 0, -5) and (0, 0, 8).
  vec3 lower = l.route == Route::line ? vec3(0, 0, kLowerZ) : vec3(ringPoint(0).x, 0, ringPoint(0).z);
  vec3 upper = l.route == Route::line ? vec3(0, 0, kUpperZ)
                                      : vec3(ringPoint(ropewayCartCircle::kWaypoints / 2).x, 0,
                                             ringPoint(ropewayCartCircle::kWaypoints / 2).z);
  Station s = buildStations(w, hub, lower, upper, p);
  if (l.route == Route::line)
    buildLine(w, hub, s, p);
  else
    buildCircle(w, hub, s, p);
  // Hung over the upper station and handed to the hub, which sets it off when the next area is
  // bought.
  hub.finishPar = kit::winConfetti(w, "finish particles").at(upper + vec3(0, 1, 0));
  kit::camera(w).at(kCameraAt).lookAt(kCameraAim);
  buildInterface(w, hub);
}

// A builder takes the world and nothing else, so each row of the table needs a function of its
// own.
void buildRopeway1(World& w) { buildArea(w, kLayouts[0]); }
void buildRopeway2(World& w) { buildArea(w, kLayouts[1]); }
void buildRopeway3(World& w) { buildArea(w, kLayouts[2]); }
void buildRopeway4(World& w) { buildArea(w, kLayouts[3]); }
void buildRopeway5(World& w) { buildArea(w, kLayouts[4]); }

// These objects register the scenes while the program starts. They must stay below kLayouts,
// because within one source file globals are initialised from top to bottom and the names are read
// here.
SceneRegistration r1{kLayouts[0].name, buildRopeway1};
SceneRegistration r2{kLayouts[1].name, buildRopeway2};
SceneRegistration r3{kLayouts[2].name, buildRopeway3};
SceneRegistration r4{kLayouts[3].name, buildRopeway4};
SceneRegistration r5{kLayouts[4].name, buildRopeway5};

}  // namespace
