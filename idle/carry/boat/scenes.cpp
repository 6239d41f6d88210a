// The boat scenes: open water inside four fences and solid walls, the dock with its waiting
// passengers, the drop-off island, the upgrade stand, rocks and a circling shark. The
// passengers, waiting or aboard, are the "good" objects: a level is won once every one of
// them has been carried to the drop-off point.
#include <vector>

#include "common/level_flow.h"
#include "common/scene_kit.h"
#include "idle/carry/boat/boat.h"
#include "idle/common/fence.h"

using namespace engine;

namespace {

// The play area: x from -kHalfWidth to kHalfWidth, z from -kHalfLength to kHalfLength.
constexpr float kHalfWidth = 8;
constexpr float kHalfLength = 12;
constexpr float kZoneHeight = 3;

constexpr vec3 kBoatHull{1.2f, 0.5f, 2.2f};
// Slightly larger than the hull in all three directions, so contacts begin just before the visible
// sides touch.
constexpr vec3 kBoatCollider{1.3f, 0.8f, 2.4f};
// The six seats on deck, front to back in pairs.
constexpr vec3 kSeats[] = {{-0.3f, 0.55f, 0.6f}, {0.3f, 0.55f, 0.6f},   {-0.3f, 0.55f, 0},
                           {0.3f, 0.55f, 0},     {-0.3f, 0.55f, -0.6f}, {0.3f, 0.55f, -0.6f}};
constexpr vec3 kCameraOffset{0, 13, -8.5f};
constexpr vec3 kCapacityTextOffset{0, 1.2f, 2.2f};  // just ahead of the bow on screen

// One unit wider than the pier on every side, so a boat starts loading alongside it without having
// to overlap the planks.
constexpr vec3 kDockZone{5, kZoneHeight, 6};
constexpr vec3 kPier{3, 0.4f, 4};
// Fifteen figures in three columns make five rows.
constexpr int kDockColumns = 3;
constexpr float kDockSpacing = 0.8f;
constexpr vec3 kSellZone{4, kZoneHeight, 4};
constexpr vec3 kUpgradeZone{3, kZoneHeight, 3};

// Used only to place the shark at the start. It then keeps that distance from its point, so this
// is also the radius of its circle.
constexpr float kSharkRadius = 2.5f;

// Canvas layout (units from the screen's centre).
constexpr vec2 kMoneyAt{60, 840};
constexpr vec2 kMenuAt{0, -560};  // below the boat, which the camera keeps mid-screen
constexpr vec2 kMenuSize{940, 640};
// Row heights are relative to the menu's centre, not to the screen's.
constexpr float kCapacityRowY = 90;
constexpr float kSpeedRowY = -150;

struct Rock {
  vec3 position;
  float size;
};

// Everything that differs between levels. Positions are in world space and have to stay inside the
// play area. The passenger count must not exceed the 15 figures that the dock builds, and the
// shark point is the centre of the circle, not where the shark starts.
struct Layout {
  const char* name;
  int pasCount;
  vec3 boatStart;
  vec3 dock;
  vec3 sell;
  vec3 upgrade;
  vec3 sharkPoint;
  // May be of any length; the rocks are named from 1 in this order.
  std::vector<Rock> rocks;
};

// Created once per level and handed to the builders by reference, so parts of the same kind share
// one material instead of each making its own.
struct Palette {
  MaterialRef water = kit::material("water", kit::colours::water);
  MaterialRef hull = kit::material("hull", kit::colours::white);
  MaterialRef stripe = kit::material("stripe", kit::colours::bad);
  MaterialRef wood = kit::material("wood", {0.55f, 0.36f, 0.2f, 1});
  MaterialRef sand = kit::material("sand", kit::colours::track);
  MaterialRef pad = kit::material("drop-off pad", kit::colours::good);
  MaterialRef stand = kit::material("upgrade pad", kit::colours::coin);
  MaterialRef rock = kit::material("rock", kit::colours::wall);
  MaterialRef shark = kit::material("shark", {0.35f, 0.4f, 0.48f, 1});
  MaterialRef passenger = kit::material("passenger", kit::colours::orange);
  MaterialRef skin = kit::material("skin", {0.96f, 0.8f, 0.65f, 1});
  MaterialRef wall = kit::material("wall", kit::colours::wall);
};

// The tag sits on the figure itself and not on its body and head, so one passenger counts once,
// and switching the figure off takes it out of the search for "good" objects. Waiting and carried
// passengers are built alike, which keeps a level open while somebody is still on the boat.
GameObject& passengerFigure(World& w, std::string name, vec3 localPosition, GameObject& parent, const Palette& p) {
  GameObject& figure = w.create(std::move(name), &parent).atLocal(localPosition).setTag("good");
  kit::shape(figure, "body").mesh(Mesh::capsule).at({0, 0.2f, 0}).size({0.28f, 0.2f, 0.28f}).material(p.passenger);
  kit::shape(figure, "head").mesh(Mesh::sphere).at({0, 0.5f, 0}).size(0.22f).material(p.skin);
  return figure;
}

boatPlayer& buildBoat(World& w, const Layout& l, const Palette& p) {
  GameObject& boat = w.create("boat").at(l.boatStart).setTag("Player");
  auto& body = boat.add<Rigidbody>();
  // The boat floats at a fixed height and is steered by script. Without these settings it would
  // sink, or a bump against a wall would tilt and spin it.
  body.useGravity = false;
  body.constraints = RigidbodyConstraints::freezeRotation | RigidbodyConstraints::freezePositionY;
  boat.add<BoxCollider>(kBoatCollider, vec3(0, 0.3f, 0));
  kit::shape(boat, "hull").at({0, 0.2f, 0}).size(kBoatHull).material(p.hull);
  // Spans y from -0.05 to 0.15, starting right at the water's surface, and stands out 0.02 from
  // the hull on each side so that the two surfaces do not flicker through each other.
  kit::shape(boat, "stripe").at({0, 0.05f, 0}).size(kBoatHull + vec3(0.04f, -0.3f, 0.04f)).material(p.stripe);
  // A block turned by 45 degrees puts one corner forward. That corner lies 0.6 ahead of its
  // centre, so the bow ends at z 1.7 while the collider ends at 1.2: the tip may overlap things
  // before a contact begins.
  kit::shape(boat, "bow").at({0, 0.2f, 1.1f}).size({0.85f, 0.5f, 0.85f}).rotated({0, 45, 0}).material(p.hull);

  auto& player = boat.add<boatPlayer>();
  // Pointers to the player's separate fields let one loop fill them. Their order has to match the
  // seats, since the first field is the first seat.
  Ref<GameObject>* seats[] = {&player.pas, &player.pas2, &player.pas3, &player.pas4, &player.pas5, &player.pas6};
  for (int i = 0; i < 6; ++i) {
    GameObject& figure = passengerFigure(w, "passenger aboard " + str(i + 1), kSeats[i], boat, p);
    // The boat starts empty. An active figure here would also count as a passenger still to be
    // delivered, and the level could not be won.
    figure.setActive(false);
    *seats[i] = &figure;
  }
  return player;
}

// Builds the pier, the trigger zone and the pile of waiting passengers. All 15 figures exist in
// every level and the layout only decides how many are active, so the controller finds each of its
// fields filled.
GameObject& buildDock(World& w, const Layout& l, const Palette& p) {
  GameObject& dock = kit::zone(w, "dock").tag("wc").at(l.dock).size(kDockZone);
  kit::shape(dock, "pier").at({0, 0.2f, 0}).size(kPier).material(p.wood);
  auto& pile = dock.add<boatPassengerController>();
  pile.pasCount = l.pasCount;
  Ref<GameObject>* figures[] = {&pile.p,  &pile.p2,  &pile.p3,  &pile.p4,  &pile.p5,  &pile.p6,  &pile.p7, &pile.p8,
                                &pile.p9, &pile.p10, &pile.p11, &pile.p12, &pile.p13, &pile.p14, &pile.p15};
  for (int i = 0; i < 15; ++i) {
    // Columns lie at x -0.8, 0 and 0.8. Figure 8 has i = 7, so 7 % 3 = 1 puts it in the middle
    // column.
    float x = (static_cast<float>(i % kDockColumns) - 1) * kDockSpacing;
    // The integer division picks the row and must happen before the conversion to float: 7 / 3 = 2
    // gives z = (1.6 - 2) x 0.8 = -0.32. The five rows run from 1.28 to -1.92 and so stay on the
    // pier, which reaches 2 either way.
    float z = (1.6f - static_cast<float>(i / kDockColumns)) * kDockSpacing;
    GameObject& figure = passengerFigure(w, "passenger waiting " + str(i + 1), {x, 0.4f, z}, dock, p);
    // Spare figures stay inactive, which also keeps them out of the count of passengers left to
    // deliver.
    figure.setActive(i < l.pasCount);
    *figures[i] = &figure;
  }
  return dock;
}

// The boat tells these places apart by tag: "sell" releases passengers, "upgrade" opens the menu
// and "bad" ends the attempt. Renaming a tag here without changing the boat's code would leave a
// place without effect.
void buildZones(World& w, const Layout& l, const Palette& p) {
  GameObject& sell = kit::zone(w, "drop-off").tag("sell").at(l.sell).size(kSellZone);
  kit::shape(sell, "island").mesh(Mesh::cylinder).at({0, -0.3f, 0}).size({3.6f, 0.4f, 3.6f}).material(p.sand);
  kit::shape(sell, "pad").mesh(Mesh::cylinder).at({0, 0.12f, 0}).size({2.2f, 0.05f, 2.2f}).material(p.pad);
  GameObject& stand = kit::zone(w, "upgrade stand").tag("upgrade").at(l.upgrade).size(kUpgradeZone);
  kit::shape(stand, "pad").mesh(Mesh::cylinder).at({0, 0.05f, 0}).size({2.6f, 0.05f, 2.6f}).material(p.stand);
  kit::shape(stand, "kiosk").at({0, 0.6f, 1.1f}).size({1.2f, 1.2f, 0.5f}).material(p.wood);
  for (size_t i = 0; i < l.rocks.size(); ++i) {
    const Rock& r = l.rocks[i];
    // A trigger, so the boat reports the contact instead of being stopped by the rock.
    kit::ball(w, "rock " + str(static_cast<int>(i + 1)))
        .tag("bad")
        .trigger()
        .at(r.position)
        .size(r.size)
        .material(p.rock)
        .add<boatRock>();
  }

  // An empty object that only marks the centre. It is not the shark's parent, so the shark moves
  // in world space around it.
  GameObject& point = w.create("shark point").at(l.sharkPoint);
  GameObject& shark = w.create("shark").at(l.sharkPoint + vec3(kSharkRadius, 0, 0)).setTag("bad");
  shark.add<SphereCollider>(0.6f).isTrigger = true;
  kit::shape(shark, "back").mesh(Mesh::sphere).size({0.9f, 0.5f, 1.6f}).material(p.shark);
  kit::shape(shark, "fin").at({0, 0.45f, 0}).size({0.1f, 0.6f, 0.45f}).rotated({30, 0, 0}).material(p.shark);
  shark.add<boatShark>().point = &point;
}

void buildBounds(World& w, const Palette& p) {
  // One unit thick with its centre at -0.55, so the surface lies at -0.05, just below the boat's
  // origin. It reaches 3 units beyond the play area on every side.
  kit::shape(w, "water").at({0, -0.55f, 0}).size({2 * kHalfWidth + 6, 1, 2 * kHalfLength + 6}).material(p.water);
  idle::buildFences(w, {.halfWidth = kHalfWidth, .halfLength = kHalfLength, .fenceHeight = kZoneHeight}, p.wall);
}

// The interface: money, the upgrade menu, the win panel and the fail text.
void buildInterface(World& w, boatPlayer& player) {
  // The boat has to exist already: the widgets are stored in its fields and the buttons call its
  // methods.
  GameObject& canvas = kit::canvas(w);
  player.joystick = &kit::joystick(canvas);

  kit::icon(canvas, "coin").sprite("coin").at(kMoneyAt - vec2(170, 0)).size({100, 100});
  player.moneyText = kit::text(canvas, "money text")
                         .at(kMoneyAt + vec2(60, 0))
                         .size({360, 130})
                         .value("0")
                         .fontSize(100)
                         .align(TextAlign::left)
                         .get<Text>();
  GameObject& menu = kit::panel(canvas, "upgrade menu").at(kMenuAt).size(kMenuSize);
  kit::text(menu, "title").at({0, 240}).size({700, 110}).value("Upgrades").fontSize(80);
  // One upgrade row. The pointers name the player's fields to fill and the method its button
  // calls, so another upgrade needs only another entry here.
  struct Row {
    const char* name;
    const char* title;
    const char* level;  // the labels as the scene sets them, before the stand writes them
    const char* price;
    float y;
    Ref<Text>* levelLabel;
    Ref<Text>* priceLabel;
    void (boatPlayer::*buy)();
  };
  const Row rows[] = {
      {"capacity", "Capacity", "LVL 1", "$20", kCapacityRowY, &player.capacityLevelText, &player.capacityPriceText,
       &boatPlayer::upgradeCapacity},
      {"speed", "Speed", "LVL 1", "$30", kSpeedRowY, &player.speedLevelText, &player.speedPriceText,
       &boatPlayer::upgradeSpeed},
  };
  for (const Row& r : rows) {
    // The prefix for every object of the row, as in "capacity level" or "speed button". The tests
    // find the labels and buttons by these names.
    std::string name = r.name;
    kit::text(menu, name + " title").at({-250, r.y + 45}).size({380, 90}).value(r.title).fontSize(64);
    *r.levelLabel =
        kit::text(menu, name + " level").at({-250, r.y - 45}).size({380, 90}).value(r.level).fontSize(60).get<Text>();
    // The price is the button's own label, renamed so that it can be found; writing the price
    // therefore changes the text on the button.
    auto buy =
        kit::button(menu, name + " button").at({220, r.y}).size({340, 150}).label(r.price).onClick(player, r.buy);
    *r.priceLabel = buy.labelObject().setName(name + " price").get<Text>();
  }
  kit::button(menu, "close button")
      .at({400, 250})
      .size({110, 110})
      .label("X")
      .colour(kit::colours::buttonRed)
      .onClick(player, &boatPlayer::close);
  // Hidden only after its contents are complete. Entering the upgrade stand shows it.
  menu.setActive(false);
  player.upgradeMenu = &menu;

  GameObject& win = kit::panel(canvas, "win menu").at({0, 200}).size({900, 400});
  kit::text(win, "title").size({860, 300}).value("Level Complete!").fontSize(110);
  win.setActive(false);
  player.winMenu = &win;

  // The boat has no restart of its own and leaves the time scale at 0, so the way out
  // reloads the scene and starts time again.
  auto fail =
      kit::dialog(canvas, "fail text").title("Crashed!").button("Try again", kit::colours::buttonRed).onClick([] {
        Time::setTimeScale(1);
        kit::restartScene();
      });
  // Gives the dialog's button a name of its own by which it can be looked up.
  fail.buttonObject().setName("restart button");
  player.failText = fail;
}

// The boat comes first because the dock, the camera, the label, the confetti and the interface are
// all tied to it.
void buildLevel(World& w, const Layout& l) {
  Palette p;
  kit::sun(w);
  buildBounds(w, p);
  boatPlayer& player = buildBoat(w, l, p);
  GameObject& boat = player.gameObject();
  // Links the two sides of loading: the boat takes its passengers from this pile.
  player.pasController = &buildDock(w, l, p);
  buildZones(w, l, p);

  kit::camera(w).at(l.boatStart + kCameraOffset).lookAt(l.boatStart + vec3(0, 0, 1.5f)).follow(boat);
  // The count aboard floats over the boat, facing the camera, without turning with it.
  vec3 textAt = l.boatStart + kCapacityTextOffset;
  GameObject& label = w.create("capacity text").at(textAt);
  // Looks at a point mirrored beyond the text, so that its forward axis points away from the
  // camera and the letters do not appear reversed. For a boat at z -8 the text is at (0, 1.2,
  // -5.8), the camera at (0, 13, -16.5) and the target at (0, -10.6, 4.9).
  label.transform().lookAt(textAt + (textAt - (l.boatStart + kCameraOffset)));
  auto& mesh = label.add<TextMesh>();
  mesh.size = 0.7f;
  mesh.icon = "passenger";
  player.capacityText = &mesh;
  // Keeps the label with the boat by following its position. As a child it would also take over
  // the boat's turns.
  label.add<FollowCamera>(boat);

  // A child of the boat, so it bursts wherever the last passenger was delivered. It runs on scaled
  // time, which works because a win does not stop time.
  player.winPar = kit::confetti(boat, "win particles")
                      .at({0, 1, 0})
                      .look({.lifetime = 1.5f, .size = 0.25f, .coneAngle = 25, .gravity = 0.6f, .unscaledTime = false});

  buildInterface(w, player);
}

const Layout kLayouts[] = {
    {"boat",
     8,
     {0, 0, -8},
     {-4.5f, 0, 7},
     {4.5f, 0, 8.5f},
     {4.5f, 0, -5},
     {0.5f, 0, 1.5f},
     {{{-4.5f, -0.3f, -1.5f}, 1.4f}, {{2.5f, -0.3f, 5}, 1.2f}}},
    {"boat2",
     10,
     {0, 0, -9},
     {4.5f, 0, 7.5f},
     {-4.5f, 0, 8},
     {-4.5f, 0, -6},
     {0, 0, 2},
     {{{-2, -0.3f, -2}, 1.3f}, {{3.5f, -0.3f, -3}, 1.5f}, {{0.5f, -0.3f, 7}, 1.2f}}},
    {"boat3",
     12,
     {0, 0, -9},
     {-4.5f, 0, 8},
     {4.5f, 0, -1},
     {-4.5f, 0, -6},
     {-1, 0, 3.5f},
     {{{4, -0.3f, 5}, 1.4f}, {{1.5f, -0.3f, -4}, 1.3f}, {{-4.5f, -0.3f, 1.5f}, 1.2f}, {{2, -0.3f, 9}, 1.1f}}},
};

// A registration takes a builder that knows only the world, so each level gets a small function
// that picks its layout.
void buildBoat1(World& w) { buildLevel(w, kLayouts[0]); }
void buildBoat2(World& w) { buildLevel(w, kLayouts[1]); }
void buildBoat3(World& w) { buildLevel(w, kLayouts[2]); }

// These run before main and read the layouts, which hold vectors and are themselves filled at
// start-up. Within one source file that happens from top to bottom, so the registrations must stay
// below the table. The names are the ones that a win requests.
SceneRegistration r1{kLayouts[0].name, buildBoat1};
SceneRegistration r2{kLayouts[1].name, buildBoat2};
SceneRegistration r3{kLayouts[2].name, buildBoat3};

}  // namespace
