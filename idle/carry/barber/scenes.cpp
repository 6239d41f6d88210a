// The barber shop: a chequered floor inside four fences and solid walls, four chairs before
// the mirrors on the left wall (three of them bought at pay-in pads), the three brush pads on
// the right, and the door at the front where customers come in and leave.
#include <string>

#include "common/scene_kit.h"
#include "idle/carry/barber/barber.h"
#include "idle/common/fence.h"
#include "idle/common/walker_scene.h"
#include "platform/nav/nav_mesh.h"

using namespace engine;

namespace {

// The shop: x from -kHalfWidth to kHalfWidth, z from -kHalfLength to kHalfLength.
constexpr float kHalfWidth = 5.5f;
constexpr float kHalfLength = 8.5f;
// Zones this high have their centre raised by half of it, so they stand on the floor and reach
// from 0 to 3.
constexpr float kZoneHeight = 3;
// The middle of the backdrop wall at z = 10.5. The wall is 1 thick, so its face is at 10.
constexpr float kBehindBackWall = kHalfLength + 2;

constexpr vec3 kBarberStart{0, 0, 0};
constexpr vec3 kBarberCollider{0.8f, 1.8f, 0.8f};
// High above and behind the barber, looking towards +z. The cost labels take their tilt from this
// same offset, so changing it turns them as well.
constexpr vec3 kCameraOffset{0, 15, -10.5f};

// Chairs stand in a row before the left wall, facing into the shop; the first is there from the
// start, each other one behind a pay-in pad in front of it.
constexpr float kChairX = -3.9f;
// Indexed by chair number minus one. The 3 between chairs leaves 1.2 free between neighbouring
// pads, enough for the 0.8 wide barber to pass without paying.
constexpr float kChairZs[] = {5, 2, -1, -4};
constexpr vec3 kChairZone{0.4f, 2, 0.4f};  // small, so customers pass other chairs by
constexpr float kPadX = -1.6f;
constexpr vec3 kPadZone{1.8f, kZoneHeight, 1.8f};

struct BrushPad {
  // The tag names the zone and its objects while the sprite names the picture, and the two differ
  // for yellow, whose picture is "blonde".
  const char* tag;
  const char* sprite;
  Colour colour;
  float z;
};
constexpr float kBrushX = 3.7f;
// buildBrushPads pairs these by position with the barber's brush fields, so the order black,
// yellow, red must hold in both places.
constexpr BrushPad kBrushPads[] = {
    {"black", "black", {0.12f, 0.1f, 0.1f, 1}, 3.5f},
    {"yellow", "blonde", {0.98f, 0.85f, 0.35f, 1}, 0.5f},
    {"red", "red", {0.85f, 0.15f, 0.12f, 1}, -2.5f},
};
constexpr vec3 kBrushZone{2, kZoneHeight, 2};

// Well to the right of the exit, whose zone ends at x = 0.1. A new customer's trigger reaches 1 to
// each side, to x = 2.2 on the left, so nobody is taken out on arrival.
constexpr vec3 kSpawnerAt{3.2f, 0, -7};
constexpr vec3 kExitAt{-1, 0, -7.4f};
constexpr vec3 kExitZone{2.2f, kZoneHeight, 1.4f};

// A customer: a trigger the barber touches from beside the chair, and an agent a little slimmer.
constexpr float kCustomerReach = 1.0f;
// Smaller than the trigger, so customers can get past things more closely than the reach at which
// the barber touches them.
constexpr float kAgentRadius = 0.4f;
constexpr float kAgentSpeed = 3.5f;

// Big pale tiles, so the people on them stand out.
MaterialRef softened(MaterialRef m) {
  // Changes the material it was given and returns the same handle, so the call can stand in an
  // initialiser.
  m->colour = {0.9f, 0.86f, 0.8f, 1};
  return m;
}

// One set of materials for a whole build, passed by reference so that objects share them. It is a
// local of buildBarberShop, so whatever runs later, like the customer template, must keep its own
// copy.
struct Palette {
  // 7.5 by 10.5 is half of the 15 by 21 ground laid in buildBarberShop. Both are derived from the
  // same half sizes, so the pattern keeps its scale if the shop grows.
  MaterialRef floor = softened(kit::chequered("floor", {kHalfWidth + 2, kHalfLength + 2}));
  MaterialRef wall = kit::material("wall", {0.42f, 0.62f, 0.66f, 1});
  MaterialRef mirror = kit::material("mirror", {0.75f, 0.9f, 0.98f, 1});
  MaterialRef frame = kit::material("frame", {0.55f, 0.4f, 0.25f, 1});
  MaterialRef leather = kit::material("leather", {0.75f, 0.12f, 0.15f, 1});
  MaterialRef steel = kit::material("steel", {0.7f, 0.72f, 0.75f, 1});
  MaterialRef pad = kit::material("pad", kit::colours::orange);
  MaterialRef board = kit::material("board", kit::colours::panel);
  MaterialRef handle = kit::material("handle", {0.5f, 0.32f, 0.18f, 1});
  MaterialRef mat = kit::material("door mat", {0.35f, 0.25f, 0.2f, 1});
  MaterialRef exitMat = kit::material("exit mat", {0.25f, 0.45f, 0.3f, 1});
  MaterialRef skin = kit::material("skin", {0.96f, 0.8f, 0.65f, 1});
  MaterialRef apron = kit::material("apron", {0.15f, 0.15f, 0.2f, 1});
  MaterialRef shirt = kit::material("shirt", {0.9f, 0.9f, 0.92f, 1});
  MaterialRef trousers = kit::material("trousers", {0.3f, 0.32f, 0.4f, 1});
  MaterialRef capeWhite = kit::material("white cape", kit::colours::white);
  MaterialRef capeRed = kit::material("red cape", kit::colours::bad);
  MaterialRef capeBlue = kit::material("blue cape", kit::colours::blue);
  MaterialRef capeGreen = kit::material("green cape", kit::colours::good);
  MaterialRef black = kit::material("black hair", {0.1f, 0.08f, 0.08f, 1});
  MaterialRef blonde = kit::material("blonde hair", {0.98f, 0.85f, 0.35f, 1});
  MaterialRef red = kit::material("red hair", {0.85f, 0.2f, 0.1f, 1});
};

// Texts face the follow camera, which never turns.
void faceCamera(GameObject& o) {
  vec3 at = o.transform().position();
  // Looks at a point straight away from the camera, so the object's forward axis runs along the
  // view and its back, from which the text is read, is turned to the viewer.
  o.transform().lookAt(at - kCameraOffset);
}

// One template serves all three pads; buildPad stores it in each of them as the effect for the
// unlocking.
Template unlockEffect() {
  return Template{"unlock effect", [](GameObject& root) { kit::burst(root, kit::colours::coin, 30); }};
}

// --- people ---

// The wish floats over the head; the dyeing showers rain from above it.
void buildWish(GameObject& root, barberCustomer& c) {
  // A child of the customer, so the bubble moves along with it without further code.
  GameObject& wish = root.world().create("wish", &root).atLocal({0, 2.4f, 0});
  kit::billboard(wish, "bubble").sprite("circle").size(0.95f);
  // Ties each picture to the customer field that will refer to it, so one loop can build all
  // three.
  struct Icon {
    const char* name;
    const char* sprite;
    Ref<GameObject>* field;
  };
  const Icon icons[] = {{"black wish", "black", &c.blackImage},
                        {"blonde wish", "blonde", &c.blondeImage},
                        {"red wish", "red", &c.redImage}};
  // The small lift keeps the icon out of the bubble's plane. Each icon starts hidden, and it takes
  // both the icon and the panel around it to be active before a wish can be seen.
  for (const Icon& i : icons)
    *i.field = kit::billboard(wish, i.name).sprite(i.sprite).at({0, 0.02f, 0}).size(0.7f).hidden();
  wish.setActive(false);
  c.imagePanel = &wish;

  struct Dye {
    const char* name;
    Colour colour;
    Ref<GameObject>* field;
  };
  // These hang on the customer and not on the wish panel, so switching the panel off leaves them
  // alone.
  const Dye dyes[] = {{"black dye", {0.1f, 0.1f, 0.1f, 1}, &c.blackParticle},
                      {"blonde dye", {1, 0.85f, 0.3f, 1}, &c.blondeParticle},
                      {"red dye", {0.9f, 0.15f, 0.1f, 1}, &c.redParticle}};
  // At 40 a second and a life of 0.6 s about 24 specks are in the air at once. They run on game
  // time and so stand still when it is stopped.
  for (const Dye& d : dyes)
    *d.field = kit::confetti(root, d.name)
                   .at({0, 1.8f, 0})
                   .colour(d.colour)
                   .look({.rate = 40,
                          .speed = 1.5f,
                          .lifetime = 0.6f,
                          .size = 0.12f,
                          .coneAngle = 60,
                          .gravity = 0.4f,
                          .unscaledTime = false});
}

// The builder runs whenever a customer is instantiated, long after buildBarberShop has returned,
// so it captures the palette by value. A reference would dangle by then.
Template customerTemplate(const Palette& p) {
  return Template{
      "customer", [p](GameObject& root) {
        root.setTag("customer");
        // The sphere reaches 1 around the customer. A barber standing 1 to the side, with 0.4 of
        // half width, comes as near as 0.6 and so touches it.
        root.add<SphereCollider>(kCustomerReach, vec3(0, 0.9f, 0)).isTrigger = true;
        auto& agent = root.add<NavMeshAgent>();
        agent.setRadius(kAgentRadius);
        agent.setSpeed(kAgentSpeed);
        agent.setHeight(1.8f);

        // Holds all the visible parts, apart from the root with its trigger and agent. The names
        // "model" and those of the capes are used for lookups, so they must not change.
        GameObject& model = root.world().create("model", &root);
        model.add<Animator>();
        kit::shape(model, "legs").mesh(Mesh::capsule).at({0, 0.45f, 0}).size({0.5f, 0.45f, 0.4f}).material(p.trousers);
        kit::shape(model, "head").mesh(Mesh::sphere).at({0, 1.45f, 0}).size(0.46f).material(p.skin);

        auto& c = root.add<barberCustomer>();
        // Black is just the starting material. The component exchanges it for the drawn hair and,
        // once the dyeing is finished, for the wished colour.
        c.hair = kit::shape(model, "hair")
                     .mesh(Mesh::sphere)
                     .at({0, 1.6f, -0.04f})
                     .size({0.52f, 0.36f, 0.52f})
                     .material(p.black);
        struct Cape {
          const char* name;
          const MaterialRef* material;
          Ref<GameObject>* field;
        };
        // All four capes have the same place and size and start hidden; the customer has to show
        // exactly one of them.
        const Cape capes[] = {{"white cape", &p.capeWhite, &c.whiteCombine},
                              {"red cape", &p.capeRed, &c.redCombine},
                              {"blue cape", &p.capeBlue, &c.blueCombine},
                              {"green cape", &p.capeGreen, &c.greenCombine}};
        for (const Cape& cape : capes)
          *cape.field = kit::shape(model, cape.name)
                            .mesh(Mesh::cylinder)
                            .at({0, 0.85f, 0})
                            .size({0.8f, 0.38f, 0.8f})
                            .material(*cape.material)
                            .hidden();
        buildWish(root, c);

        // The same handles the hair is compared with, so the customer must use these and not
        // equal-looking new materials.
        c.black = p.black;
        c.blonde = p.blonde;
        c.red = p.red;
        // The pickup is given the barber's own crediting function, so customers need no link to
        // the player to pay.
        c.moneyBulk = idle::moneyPickup(barberPlayer::creditPickup);
        c.animWalk = makeController("walk", Motion::walk);
        c.animIdle = makeController("idle", Motion::idle);
        c.animSit = makeController("sit", Motion::sit);
      }};
}

// Returns the component half filled: the brushes, joystick and money text are set by later steps
// of buildBarberShop.
barberPlayer& buildBarber(World& w, const Palette& p) {
  idle::WalkerBody body = idle::walkerBody(w, "barber", kBarberStart, kBarberCollider);
  GameObject& m = body.model;
  kit::shape(m, "body").mesh(Mesh::capsule).at({0, 0.6f, 0}).size({0.62f, 0.55f, 0.5f}).material(p.shirt);
  kit::shape(m, "apron").at({0, 0.55f, 0.2f}).size({0.5f, 0.7f, 0.12f}).material(p.apron);
  kit::shape(m, "head").mesh(Mesh::sphere).at({0, 1.4f, 0}).size(0.46f).material(p.skin);
  kit::shape(m, "hair").mesh(Mesh::sphere).at({0, 1.55f, -0.05f}).size({0.5f, 0.3f, 0.5f}).material(p.black);
  auto& barber = body.root.add<barberPlayer>();
  barber.animWalk = makeController("walk", Motion::walk);
  barber.animIdle = makeController("idle", Motion::idle);
  return barber;
}

// --- the shop ---

GameObject& buildChair(World& w, int number, const Palette& p) {
  // Chair numbers count from 1 to 4, and anything else would read outside the table.
  float z = kChairZs[number - 1];
  std::string n = " " + str(number);
  // The mirror stands out 0.06 further from the wall than its frame and is 0.2 smaller each way,
  // so the frame shows as a rim around it.
  kit::box(w, "mirror" + n).at({-kHalfWidth + 0.1f, 1.6f, z}).size({0.12f, 1.6f, 1.3f}).material(p.mirror);
  kit::shape(w, "mirror frame" + n).at({-kHalfWidth + 0.05f, 1.6f, z}).size({0.1f, 1.8f, 1.5f}).material(p.frame);

  GameObject& chair =
      kit::zone(w, "chair" + n).tag("chair").at({kChairX, 0, z}).size(kChairZone).centre({0, kChairZone.y / 2, 0});
  chair.add<barberChair>();
  kit::shape(chair, "foot").mesh(Mesh::cylinder).at({0, 0.2f, 0}).size({0.5f, 0.2f, 0.5f}).material(p.steel);
  kit::shape(chair, "seat").at({0, 0.5f, 0}).size({0.8f, 0.18f, 0.8f}).material(p.leather);
  // On the wall side, since the chair faces +x into the shop.
  kit::shape(chair, "back").at({-0.38f, 0.95f, 0}).size({0.14f, 0.8f, 0.8f}).material(p.leather);
  for (float side : {0.42f, -0.42f})
    kit::shape(chair, "arm").at({0, 0.7f, side}).size({0.7f, 0.1f, 0.1f}).material(p.steel);
  return chair;
}

// Takes row 1 to 3 and the chair it sells. The chair must already be in place, as the pad lines up
// with its z. No price is set here; it comes from the unlock component, which also writes the
// label.
void buildPad(World& w, int row, GameObject& chair, barberPlayer& barber, const Palette& p, const Template& effect) {
  float z = chair.transform().position().z;
  GameObject& pad = kit::zone(w, "chair pad " + str(row))
                        .tag("unlocker")
                        .at({kPadX, 0, z})
                        .size(kPadZone)
                        .centre({0, kZoneHeight / 2, 0});
  kit::shape(pad, "plate").at({0, 0.03f, 0}).size({1.6f, 0.05f, 1.6f}).material(p.pad);
  kit::billboard(pad, "chair sign").sprite("barber").at({0, 0.7f, 0}).size(0.8f);
  GameObject& label = w.create("cost text", &pad).atLocal({0, 1.5f, 0});
  faceCamera(label);
  // Lies 0.05 along the label's forward axis, which points away from the camera after faceCamera,
  // so the board is behind the text.
  kit::shape(label, "backing").at({0, 0, 0.05f}).size({1.9f, 0.75f, 0.04f}).material(p.board);
  auto& cost = label.add<TextMesh>();
  cost.size = 0.6f;

  auto& unlock = pad.add<barberChairunlock>();
  // The chair is inactive by now, so it has to be handed over directly for the pad to switch it
  // on.
  unlock.chair = &chair;
  unlock.player = &barber.gameObject();
  unlock.particle = effect;
  unlock.row = row;
  unlock.costText = &cost;
}

void buildBrushPads(World& w, barberPlayer& barber, const Palette& p) {
  // Parallel to kBrushPads: entry i receives the brush built from row i.
  Ref<GameObject>* brushes[] = {&barber.brushBlack, &barber.brushYellow, &barber.brushRed};
  for (int i = 0; i < 3; ++i) {
    const BrushPad& b = kBrushPads[i];
    std::string tag = b.tag;
    // The plate and the bristles share this material, so a pad and its brush always match.
    MaterialRef colour = kit::material(tag + " dye", b.colour);
    GameObject& pad = kit::zone(w, tag + " brush pad")
                          .tag(tag)
                          .at({kBrushX, 0, b.z})
                          .size(kBrushZone)
                          .centre({0, kZoneHeight / 2, 0});
    kit::shape(pad, "plate").mesh(Mesh::cylinder).at({0, 0.03f, 0}).size({1.7f, 0.03f, 1.7f}).material(colour);
    kit::shape(pad, "stand").at({0.5f, 0.45f, 0}).size({0.6f, 0.9f, 0.9f}).material(p.frame);
    kit::billboard(pad, "colour sign").sprite(b.sprite).at({0.5f, 1.6f, 0}).size(0.7f);
    // An empty parent for the handle and bristles. The barber's field refers to it, so hiding this
    // one object takes the whole brush off its stand.
    GameObject& brush = w.create(tag + " brush", &pad).atLocal({0.5f, 1.0f, 0});
    kit::shape(brush, "handle")
        .mesh(Mesh::cylinder)
        .at({0.1f, 0, 0})
        .size({0.16f, 0.4f, 0.16f})
        .rotated({0, 0, 90})
        .material(p.handle);
    kit::shape(brush, "bristles").at({-0.45f, 0, 0}).size({0.3f, 0.3f, 0.42f}).material(colour);
    *brushes[i] = &brush;
  }
}

// The parameter is a reference to an array of exactly four, so a different number of chairs fails
// to compile instead of leaving a seat unset.
void buildDoors(World& w, barberPlayer& barber, GameObject* const (&chairs)[4], const Palette& p) {
  GameObject& spawner = w.create("spawner").at(kSpawnerAt).setTag("spawner");
  kit::shape(spawner, "door mat").at({0, 0.02f, -0.4f}).size({2, 0.03f, 1.4f}).material(p.mat);
  auto& s = spawner.add<barberSpawner>();
  s.customer = customerTemplate(p);
  s.player = &barber.gameObject();
  // All four are handed over at once, including the three still inactive, so nothing has to be
  // told to the spawner when a chair is bought.
  Ref<GameObject>* seats[] = {&s.chair, &s.chair2, &s.chair3, &s.chair4};
  for (int i = 0; i < 4; ++i) *seats[i] = chairs[i];

  GameObject& exit = kit::zone(w, "exit").tag("destroyer").at(kExitAt).size(kExitZone).centre({0, kZoneHeight / 2, 0});
  // Drawn with the same width and depth as the zone, so the mat shows where customers disappear.
  kit::shape(exit, "exit mat").at({0, 0.02f, 0}).size({kExitZone.x, 0.03f, kExitZone.z}).material(p.exitMat);
}

// The shop front's upper wall closes the view behind the back wall, with the shop's signs on it.
void buildBackdrop(World& w, const Palette& p) {
  kit::box(w, "upper wall").at({0, 2.5f, kBehindBackWall}).size({2 * kHalfWidth + 4, 5, 1}).material(p.wall);
  struct Sign {
    const char* sprite;
    float x;
  };
  // Placed 0.8 before the wall's middle, which is 0.3 in front of its face, so the signs are not
  // buried in it.
  for (Sign s : {Sign{"barber", -3}, Sign{"scissors", 0}, Sign{"barber", 3}})
    kit::billboard(w, std::string(s.sprite) + " sign")
        .sprite(s.sprite)
        .at({s.x, 3.2f, kBehindBackWall - 0.8f})
        .size(1.6f);
}

// The order matters: the barber comes before the pads and doors that refer to it, each chair
// before its pad, and all the chairs before the spawner that lists them. The canvas comes last and
// completes the barber.
void buildBarberShop(World& w) {
  Palette p;
  kit::sun(w);
  // The surface carries the navigation mesh that the customers' agents walk on.
  kit::ground(w, "floor").size({2 * kHalfWidth + 4, 2 * kHalfLength + 4}).material(p.floor).add<NavSurface>();
  idle::buildFences(w, {.halfWidth = kHalfWidth, .halfLength = kHalfLength, .fenceHeight = kZoneHeight}, p.wall);
  barberPlayer& barber = buildBarber(w, p);
  Template effect = unlockEffect();
  GameObject* chairs[4] = {};
  for (int number = 1; number <= 4; ++number) {
    GameObject& chair = buildChair(w, number, p);
    chairs[number - 1] = &chair;
    // Chair 1 is free from the start, so it stays active and gets no pad.
    if (number == 1) continue;
    // Chair 2 goes with pad row 1, chair 3 with row 2 and chair 4 with row 3.
    chair.setActive(false);
    buildPad(w, number - 1, chair, barber, p, effect);
  }
  buildBrushPads(w, barber, p);
  buildBackdrop(w, p);
  buildDoors(w, barber, chairs, p);
  kit::camera(w).at(kBarberStart + kCameraOffset).lookAt(kBarberStart + vec3(0, 0, 1.5f)).follow(barber.gameObject());

  GameObject& canvas = kit::canvas(w);
  barber.joystick = &kit::joystick(canvas);
  barber.moneyText = &idle::moneyCounter(canvas);
}

// Constructed at program start, which makes the scene loadable under the name "barber" without a
// call from elsewhere.
SceneRegistration registration{"barber", buildBarberShop};

}  // namespace
