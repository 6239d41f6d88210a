// The two hourglass fields. A walled sand field seen whole from above the near end: the
// player's drop pad and hourglass at the near end, the rivals' drop zones and hourglasses at
// the far end with a no-entry strip between them, and a grid of pickup spawners with obstacles
// between them in the middle. The grid is dense enough that from every spawner and from each
// drop zone some spawners lie within the rivals' search radius.
#include <algorithm>
#include <string>
#include <vector>

#include "battles/hourglass/hourglass.h"
#include "common/scene_kit.h"
#include "platform/nav/nav_mesh.h"

using namespace engine;

namespace {

// The field: x from -kHalfWidth to kHalfWidth, z from -kHalfLength to kHalfLength.
constexpr float kHalfWidth = 5;
constexpr float kHalfLength = 8;
constexpr float kWallHeight = 0.8f;
constexpr float kWallThickness = 0.6f;
// Trigger boxes of this height are centred half of it up, so they stand on the ground from 0 to 2.
// The player's box (0 to 1.4) and a rival's reach sphere (0.15 to 1.05) both fall within that
// span.
constexpr float kTriggerHeight = 2;

// The player's box reaches back to z -5.65 from here, while its drop pad ends at -5.8, so the race
// opens with the player just off the pad.
constexpr vec3 kPlayerStart{0, 0, -5.3f};
constexpr vec3 kPlayerBox{0.7f, 1.4f, 0.7f};
constexpr vec3 kOurZoneAt{0, 0, -6.8f};
constexpr vec3 kOurZoneSize{3.2f, kTriggerHeight, 2};
constexpr vec3 kOurGlassAt{-3.4f, 0, -6.9f};

// The far end, left to right: the red rival's zone, the no-entry strip, the orange rival's zone.
constexpr float kFarZoneZ = 6.8f;
// Centred at x 3.35, a zone runs from 1.7 to 5, and the strip fills -1.7 to 1.7, so the three tile
// the field's width. On z they run from 5.6 to the far wall at 8. A change to one width has to be
// carried into the others.
constexpr vec3 kRivalZoneSize{3.3f, kTriggerHeight, 2.4f};
constexpr float kRivalZoneX = 3.35f;
constexpr vec3 kStripSize{3.4f, kTriggerHeight, 2.4f};
constexpr float kSignHeight = 0.7f;
constexpr float kSignSize = 1.1f;
// A rival's reach sphere ends at z 5.35 from here and its start pad at 5.4, both short of the drop
// zones that begin at 5.6. Moving the start forward would open the race with the rival already
// touching a zone.
constexpr float kRivalStartZ = 4.9f;
constexpr vec3 kStartPadSize{1, kTriggerHeight, 1};
constexpr float kRivalGlassZ = 9;  // beyond the far wall, behind its zone

constexpr float kRivalSpeed = 3.5f;
constexpr float kRivalRadius = 0.3f;
constexpr float kRivalReach = 0.45f;  // of its trigger volume, held clear of the ground
constexpr float kRivalReachHeight = 0.6f;

// Half of 1.2 is 0.6, twice the pickup's radius, so a racer coming from the side meets the
// spawner's volume before the pickup inside it.
constexpr vec3 kSpawnerSize{1.2f, kTriggerHeight, 1.2f};
constexpr float kPickupRadius = 0.3f;
constexpr vec3 kPickupLook{0.55f, 0.66f, 0.55f};
constexpr float kPickupHeight = 0.36f;

// The carried stack, on the carrier's back from the bottom up.
constexpr vec3 kStackBase{0, 0.8f, -0.45f};
// Equal to an item's height, so the carried items touch without gaps; change the two together.
constexpr float kStackStep = 0.22f;
constexpr vec3 kStackItem{0.3f, 0.22f, 0.3f};
constexpr float kGlassScale = 1.4f;

constexpr float kObstacleHeight = 0.6f;
constexpr float kObstacleMargin = 0.1f;  // the losing trigger reaches this far past the block
constexpr float kSpikeSpacing = 0.3f;
constexpr vec3 kSpikeLook{0.16f, 0.3f, 0.16f};

constexpr vec3 kCameraAt{0, 18.5f, -12.5f};
constexpr vec3 kCameraLookAt{0, 0, 1.6f};
// The camera drops 18.5 over 14.1 forward, a pitch of about 53 degrees, so a tilt of 55 sets the
// label nearly square to the view. A moved camera needs a new tilt.
constexpr vec3 kGlassTextTilt{55, 0, 0};  // the count above an hourglass faces the camera
constexpr vec3 kConfettiAt{0, 2, -2};

// Canvas layout (units from the screen's centre).
constexpr vec2 kLevelTextAt{0, 860};
constexpr vec2 kLevelTextSize{900, 130};
constexpr vec2 kCountsAt{0, 700};
constexpr vec2 kCountsSize{840, 170};
// Round its own middle an owner's pair spans -130 (left edge of the icon) to 105 (right edge of
// the chip), 235 wide, which leaves 35 between pairs. The whole row runs from -400 to 375, inside
// the panel's 420 either side.
constexpr float kCountSpacing = 270;
constexpr float kCountChip = 130;
constexpr float kCountIcon = 100;
constexpr float kCountIconGap = 80;  // from the middle of an owner's pair to its icon
constexpr vec2 kBeginAt{0, -250};
constexpr vec2 kBeginSize{600, 200};

struct Block {
  float x, z;
  // The second component, size.y, is the depth along z and not a height; the height is the same
  // for both fields' blocks.
  vec2 size;  // on x and z
};

struct Layout {
  Colour sand;
  // Spawner rows from the near end; each row's x positions.
  std::vector<float> rowsZ;
  // Must hold at least one list when there are rows, because the row index is taken modulo its
  // size.
  std::vector<std::vector<float>> rowColumns;  // used in turn, row after row
  std::vector<Block> obstacles;
};

// Four rows of the same three columns give 12 spawners, the number the tests script first colours
// for. Each obstacle sits midway between two rows and two columns: x -1.65 lies between -3.3 and
// 0, z -2.65 between -3.9 and -1.4.
const Layout kHour{{0.94f, 0.84f, 0.6f, 1},
                   {-3.9f, -1.4f, 1.1f, 3.5f},
                   {{-3.3f, 0, 3.3f}},
                   {{-1.65f, -2.65f, {0.8f, 0.8f}}, {1.65f, -0.15f, {0.8f, 0.8f}}, {-1.65f, 2.3f, {0.8f, 0.8f}}}};
// Rows of four and three alternate, which gives 14 spawners in a staggered grid. The obstacles lie
// midway between rows, as z -2.8 does between -4 and -1.6.
const Layout kHour2{{0.9f, 0.78f, 0.55f, 1},
                    {-4, -1.6f, 0.8f, 3.3f},
                    {{-3.6f, -1.2f, 1.2f, 3.6f}, {-2.4f, 0, 2.4f}},
                    {{0, -2.8f, {1.6f, 0.6f}}, {-3.6f, -0.4f, {0.7f, 0.7f}}, {3.6f, 2.05f, {0.7f, 0.7f}}}};

// Made afresh for each scene build and gone when the build returns. The builders below take it by
// reference, so whatever is used later has to keep its own copy of a material.
struct Palette {
  MaterialRef sand = kit::material("sand", kit::colours::track);
  MaterialRef wall = kit::material("wall", {0.62f, 0.42f, 0.26f, 1});
  MaterialRef green = kit::material("green sand", kit::colours::good);
  MaterialRef red = kit::material("red sand", kit::colours::bad);
  MaterialRef orange = kit::material("orange sand", kit::colours::orange);
  MaterialRef greenPad = kit::material("green pad", {0.55f, 0.9f, 0.55f, 1});
  MaterialRef redPad = kit::material("red pad", {0.98f, 0.6f, 0.55f, 1});
  MaterialRef orangePad = kit::material("orange pad", {1, 0.78f, 0.5f, 1});
  MaterialRef noEntry = kit::material("no entry", {0.55f, 0.5f, 0.48f, 1});
  MaterialRef ring = kit::material("spawner ring", {0.72f, 0.6f, 0.42f, 1});
  MaterialRef spikes = kit::material("obstacle", kit::colours::dark);
  MaterialRef spikeTips = kit::material("obstacle tips", {0.85f, 0.15f, 0.15f, 1});
  MaterialRef skin = kit::material("skin", {0.98f, 0.82f, 0.66f, 1});
  MaterialRef frame = kit::material("hourglass frame", {0.5f, 0.32f, 0.18f, 1});
  MaterialRef glass = kit::material("hourglass glass", {0.85f, 0.95f, 1, 0.45f});
};

// --- pickups ---

GameObject& pickupShape(GameObject& root, const char* tag, const MaterialRef& m) {
  root.setTag(tag);
  root.add<SphereCollider>(kPickupRadius, vec3(0, kPickupHeight, 0)).isTrigger = true;
  kit::shape(root, "egg").mesh(Mesh::sphere).at({0, kPickupHeight, 0}).size(kPickupLook).material(m);
  return root;
}

Template pickupTemplate(const char* name, const char* tag, const MaterialRef& m) {
  // The material is captured by copy because respawns call this long after the palette is gone.
  // The tag is captured as a bare pointer, so it has to be a string that outlives the template,
  // such as a literal.
  return Template{name, [tag, m](GameObject& root) { pickupShape(root, tag, m); }};
}

struct Pickups {
  Template green, red, orange;
};

// A spawner holds its three first pickups, the green one shown.
void buildSpawner(World& w, vec3 at, const Pickups& pickups, const Palette& p) {
  // The tag names the colour on offer, with "Parent" added to tell the spawner from the pickup
  // inside it. It starts green to agree with the first pickup left showing below; the opening
  // colour draw can then change both.
  GameObject& spawner =
      kit::zone(w, "spawner").tag("greenParent").at(at).size(kSpawnerSize).centre({0, kSpawnerSize.y / 2, 0});
  kit::shape(spawner, "ring").mesh(Mesh::cylinder).at({0, 0.02f, 0}).size({1.1f, 0.02f, 1.1f}).material(p.ring);
  auto& spawn = spawner.add<eggSpawn>();
  spawn.eggGreen = pickups.green;
  spawn.eggRed = pickups.red;
  spawn.eggOrange = pickups.orange;
  const struct {
    const char* name;
    const char* tag;
    const MaterialRef& material;
    Ref<GameObject>* field;
  } firsts[] = {{"first green", "green", p.green, &spawn.beginGreen},
                {"first red", "red", p.red, &spawn.beginRed},
                {"first orange", "orange", p.orange, &spawn.beginOrange}};
  for (const auto& f : firsts) {
    // Built by the same helper as the respawn templates, so a first pickup and a later one have
    // the same tag, collider and look.
    GameObject& pickup = pickupShape(w.create(f.name, &spawner).atLocal(vec3(0)), f.tag, f.material);
    pickup.setActive(f.field == &spawn.beginGreen);
    *f.field = &pickup;
  }
}

// --- figures ---

struct Stack {
  // The player and the rivals have no common type for s1 to s10, so the caller passes the
  // addresses of those fields and buildFigure fills them in. Exactly ten are needed: a shorter
  // list would leave null pointers, which the loop writes through.
  Ref<GameObject>* items[10];
};

// A racer: a figure in its colour with the carried stack on its back, all ten hidden.
GameObject& buildFigure(GameObject& root, const MaterialRef& colour, const Palette& p, const Stack& stack) {
  GameObject& model = root.world().create("model", &root);
  model.add<Animator>();
  kit::shape(model, "body").mesh(Mesh::capsule).at({0, 0.55f, 0}).size({0.6f, 0.55f, 0.6f}).material(colour);
  kit::shape(model, "head").mesh(Mesh::sphere).at({0, 1.3f, 0}).size(0.5f).material(p.skin);
  kit::shape(model, "nose").mesh(Mesh::sphere).at({0, 1.3f, 0.24f}).size(0.12f).material(p.skin);
  for (int i = 0; i < 10; ++i) {
    // Item 1 sits at height 0.8 and item 10 at 0.8 + 9 * 0.22 = 2.78. The items are attached to
    // the root and not to the animated model.
    vec3 at = kStackBase + vec3(0, kStackStep * static_cast<float>(i), 0);
    *stack.items[i] =
        kit::shape(root, "s" + str(i + 1)).mesh(Mesh::sphere).at(at).size(kStackItem).material(colour).hidden();
  }
  // Returned so that a rival can be given its walk animation; the player's builder ignores it and
  // hands over two controllers as fields instead.
  return model;
}

playerHour& buildPlayer(World& w, const Palette& p) {
  GameObject& root = w.create("player").at(kPlayerStart).setTag("Player");
  auto& body = root.add<Rigidbody>();
  body.useGravity = false;
  // The player moves on the flat only: contacts with walls, blocks and hourglasses can stop it but
  // not tip, spin or lift it.
  body.constraints = RigidbodyConstraints::freezeRotation | RigidbodyConstraints::freezePositionY;
  root.add<BoxCollider>(kPlayerBox, vec3(0, kPlayerBox.y / 2, 0));
  auto& player = root.add<playerHour>();
  buildFigure(root, p.green, p,
              {{&player.s1, &player.s2, &player.s3, &player.s4, &player.s5, &player.s6, &player.s7, &player.s8,
                &player.s9, &player.s10}});
  player.animWalk = kit::walkController();
  player.animIdle = kit::idleController();
  return player;
}

hourOpponent& buildRival(World& w, std::string name, int color, vec3 at, const MaterialRef& colour, const Palette& p) {
  GameObject& root = w.create(std::move(name)).at(at);
  // Wider than the agent's own radius of 0.3, so a rival touches a spawner 0.15 before its body
  // edge gets there. Being a trigger, it does not push against the player or the blocks.
  root.add<SphereCollider>(kRivalReach, vec3(0, kRivalReachHeight, 0)).isTrigger = true;
  auto& agent = root.add<NavMeshAgent>();
  agent.setRadius(kRivalRadius);
  agent.setSpeed(kRivalSpeed);
  // At this rate the full speed of 3.5 is reached in about 0.3 s and half a unit, which suits the
  // short walks between spawners.
  agent.setAcceleration(12);
  agent.setAngularSpeed(540);
  auto& rival = root.add<hourOpponent>();
  rival.color = color;
  GameObject& model = buildFigure(root, colour, p,
                                  {{&rival.s1, &rival.s2, &rival.s3, &rival.s4, &rival.s5, &rival.s6, &rival.s7,
                                    &rival.s8, &rival.s9, &rival.s10}});
  // The collector sets no animation of its own: it walks all the time.
  model.get<Animator>()->setController(kit::walkController());
  return rival;
}

// --- hourglasses ---

// An hourglass in its owner's colour with its count floating above it.
template <class Glass>
Glass& buildHourglass(World& w, std::string name, vec3 at, const MaterialRef& sand, const Palette& p) {
  // The scale applies to everything placed under the root: the collider becomes 1.4 wide and 2.24
  // high, and the label ends up at 3.5.
  GameObject& root = w.create(std::move(name)).at(at).scaled(kGlassScale);
  root.add<BoxCollider>(vec3(1, 1.6f, 1), vec3(0, 0.8f, 0));  // solid: racers walk round it
  const struct {
    const char* name;
    Mesh mesh;
    vec3 at, size;
    const MaterialRef& material;
  } parts[] = {
      {"plate", Mesh::cylinder, {0, 0.05f, 0}, {1, 0.05f, 1}, p.frame},
      {"plate", Mesh::cylinder, {0, 1.55f, 0}, {1, 0.05f, 1}, p.frame},
      {"post", Mesh::cylinder, {-0.42f, 0.8f, 0}, {0.08f, 0.75f, 0.08f}, p.frame},
      {"post", Mesh::cylinder, {0.42f, 0.8f, 0}, {0.08f, 0.75f, 0.08f}, p.frame},
      {"lower sand", Mesh::sphere, {0, 0.36f, 0}, {0.62f, 0.4f, 0.62f}, sand},
      {"upper sand", Mesh::sphere, {0, 1.18f, 0}, {0.44f, 0.28f, 0.44f}, sand},
      {"neck", Mesh::cylinder, {0, 0.8f, 0}, {0.1f, 0.3f, 0.1f}, sand},
      {"bulb", Mesh::sphere, {0, 0.42f, 0}, {0.78f, 0.72f, 0.78f}, p.glass},
      {"bulb", Mesh::sphere, {0, 1.18f, 0}, {0.78f, 0.72f, 0.78f}, p.glass},
  };
  for (const auto& part : parts)
    kit::shape(root, part.name).mesh(part.mesh).at(part.at).size(part.size).material(part.material);
  GameObject& label = w.create("timeText", &root).atLocal({0, 2.5f, 0}).rotated(kGlassTextTilt);
  auto& text = label.add<TextMesh>();
  // Matches the starting count in hourGlass, so the label is right before the first grain falls.
  text.text = "25";
  text.size = 1.1f;
  text.colour = kit::colours::dark;
  auto& glass = root.add<Glass>();
  // The caller has to set canvasText as well, since the counters on the canvas are built
  // separately.
  glass.timeText = &text;
  return glass;
}

// --- the field ---

void buildField(World& w, const Layout& l, const Palette& p) {
  // The palette is const here but its materials are shared handles, so this recolours the sand
  // made for the scene.
  p.sand->colour = l.sand;
  kit::ground(w, "field").at(vec3(0)).size({2 * kHalfWidth, 2 * kHalfLength}).material(p.sand).add<NavSurface>();
  // Wall centres lie half a thickness outside the field, so their inner faces fall exactly on its
  // edges: 5.3 - 0.3 = 5. The side walls are longer by two thicknesses to fill the corners, and
  // the end walls fit between them.
  float outerX = kHalfWidth + kWallThickness / 2;
  float outerZ = kHalfLength + kWallThickness / 2;
  const struct {
    vec3 at;
    vec3 size;
  } walls[] = {
      {{-outerX, kWallHeight / 2, 0}, {kWallThickness, kWallHeight, 2 * kHalfLength + 2 * kWallThickness}},
      {{outerX, kWallHeight / 2, 0}, {kWallThickness, kWallHeight, 2 * kHalfLength + 2 * kWallThickness}},
      {{0, kWallHeight / 2, -outerZ}, {2 * kHalfWidth, kWallHeight, kWallThickness}},
      {{0, kWallHeight / 2, outerZ}, {2 * kHalfWidth, kWallHeight, kWallThickness}},
  };
  for (const auto& wall : walls) kit::box(w, "wall").at(wall.at).size(wall.size).material(p.wall);

  for (const Block& b : l.obstacles) {
    vec3 size{b.size.x, kObstacleHeight, b.size.y};
    GameObject& block = w.create("obstacle").at({b.x, 0, b.z}).setTag("obstacle");
    block.add<BoxCollider>(size, vec3(0, size.y / 2, 0));
    // The solid box stops the player at the block's face, so the trigger has to stick out past it
    // for the touch to register. A 0.8 block gets a trigger 1.0 wide.
    vec3 reach = size + vec3(2 * kObstacleMargin, kTriggerHeight, 2 * kObstacleMargin);
    block.add<BoxCollider>(reach, vec3(0, reach.y / 2, 0)).isTrigger = true;
    kit::shape(block, "base").at({0, size.y / 2, 0}).size(size).material(p.spikes);
    // At least one spike, which also keeps the divisions below from dividing by zero for a block
    // narrower than the spacing. A width of 0.8 gives 2.
    int across = std::max(1, static_cast<int>(b.size.x / kSpikeSpacing));
    int deep = std::max(1, static_cast<int>(b.size.y / kSpikeSpacing));
    for (int i = 0; i < across; ++i)
      for (int j = 0; j < deep; ++j) {
        // Each spike stands in the middle of an equal cell: with 0.8 and 2 across, the cells are
        // 0.4 wide and the spikes stand at -0.2 and 0.2.
        float x = (static_cast<float>(i) + 0.5f) * b.size.x / static_cast<float>(across) - b.size.x / 2;
        float z = (static_cast<float>(j) + 0.5f) * b.size.y / static_cast<float>(deep) - b.size.y / 2;
        kit::shape(block, "spike").mesh(Mesh::capsule).at({x, size.y + 0.1f, z}).size(kSpikeLook).material(p.spikeTips);
      }
  }
}

struct FarEnd {
  GameObject* redZone;
  GameObject* orangeZone;
};

FarEnd buildZones(World& w, const Palette& p) {
  // The return type is spelled out because a lambda without it would deduce a GameObject by value
  // instead of the reference.
  auto zone = [&](const char* name, const char* tag, vec3 at, vec3 size, const MaterialRef& m) -> GameObject& {
    GameObject& o = kit::zone(w, name).tag(tag).at(at).size(size).centre({0, size.y / 2, 0});
    kit::shape(o, "pad").at({0, 0.015f, 0}).size({size.x, 0.03f, size.z}).material(m);
    return o;
  };
  zone("ourZonePoint", "ourZonePoint", kOurZoneAt, kOurZoneSize, p.greenPad);
  zone("no entry", "zone", {0, 0, kFarZoneZ}, kStripSize, p.noEntry);
  kit::billboard(w, "no entry sign").sprite("cross").at({0, kSignHeight, kFarZoneZ}).size(kSignSize);
  // A zone handed back here is where its rival walks to, not the one place it can unload: a drop
  // in the other rival's zone still fills the dropper's own hourglass.
  GameObject& red = zone("redZone", "redZone", {-kRivalZoneX, 0, kFarZoneZ}, kRivalZoneSize, p.redPad);
  GameObject& orange = zone("orangeZone", "orangeZone", {kRivalZoneX, 0, kFarZoneZ}, kRivalZoneSize, p.orangePad);
  return {&red, &orange};
}

void buildSpawners(World& w, const Layout& l, const Palette& p) {
  Pickups pickups{pickupTemplate("green pickup", "green", p.green), pickupTemplate("red pickup", "red", p.red),
                  pickupTemplate("orange pickup", "orange", p.orange)};
  // The column lists repeat: "hour" uses its one list for each row, while "hour2" takes its first
  // for rows 0 and 2 and its second for rows 1 and 3.
  for (size_t row = 0; row < l.rowsZ.size(); ++row)
    for (float x : l.rowColumns[row % l.rowColumns.size()]) buildSpawner(w, {x, 0, l.rowsZ[row]}, pickups, p);
}

// --- the interface ---

// The counters' panel: the three hourglasses' counts in their owners' colours, the player's
// first, each shown by its hourglass.
struct Counts {
  Ref<Text> player, red, orange;
};

Counts buildCounts(GameObject& canvas, playerHour& player) {
  GameObject& counts = kit::panel(canvas, "countCanvas").at(kCountsAt).size(kCountsSize).hidden();
  // The order player, red, orange must stay in step with the fields of Counts, which are filled by
  // position at the end.
  const struct {
    Colour colour;
    float x;
  } chips[] = {{kit::colours::good, -kCountSpacing}, {kit::colours::bad, 0}, {kit::colours::orange, kCountSpacing}};
  Ref<Text> texts[3];
  for (int i = 0; i < 3; ++i) {
    kit::icon(counts, "hourglass icon").sprite("hourglass").at({chips[i].x - kCountIconGap, 0}).size(vec2(kCountIcon));
    GameObject& chip = kit::panel(counts, "chip")
                           .at({chips[i].x + kCountIconGap / 2, 0})
                           .size(vec2(kCountChip))
                           .colour(chips[i].colour)
                           .sprite("circle");
    texts[i] = kit::text(chip, "count").size(vec2(kCountChip)).value("25").get<Text>();
  }
  player.countCanvas = &counts;
  return {texts[0], texts[1], texts[2]};
}

Counts buildInterface(World& w, playerHour& player) {
  GameObject& canvas = kit::canvas(w);
  player.joystick = &kit::joystick(canvas);
  // Left without a text here; the player writes it when the scene opens, as "Level 3" for level 3.
  player.levelText = kit::text(canvas, "levelText").at(kLevelTextAt).size(kLevelTextSize).fontSize(96).get<Text>();
  player.beginButton = kit::button(canvas, "beginButton")
                           .at(kBeginAt)
                           .size(kBeginSize)
                           .label("Start")
                           .onClick(player, &playerHour::begin);
  player.winButton =
      kit::dialog(canvas, "winButton").title("You win!").button("Next").onClick(player, &playerHour::next);
  player.loseButton = kit::dialog(canvas, "loseButton")
                          .title("You lose")
                          .button("Restart", kit::colours::buttonRed)
                          .onClick(player, &playerHour::restart);
  return buildCounts(canvas, player);
}

// The order carries dependencies. Zones come before the rivals that walk to them, the player
// before the interface whose buttons call its methods, and the interface before the hourglasses
// are given their canvas counters.
void buildScene(World& w, const Layout& l) {
  Palette p;
  kit::sun(w);
  kit::camera(w).at(kCameraAt).lookAt(kCameraLookAt);
  buildField(w, l, p);
  FarEnd farEnd = buildZones(w, p);
  // Built before the rivals because random draws follow build order: the spawners' first colours
  // are drawn first, then the wanted counts. The tests script their draws in that sequence.
  buildSpawners(w, l, p);

  playerHour& player = buildPlayer(w, p);
  auto& ownGlass = buildHourglass<hourHourPlayer>(w, "player hourglass", kOurGlassAt, p.green, p);
  player.hour = &ownGlass.gameObject();
  player.winPar = kit::winConfetti(w, "winPar").at(kConfettiAt);
  Counts counts = buildInterface(w, player);
  ownGlass.canvasText = counts.player;

  const struct {
    int color;
    const char* name;
    float side;  // of the field, -1 left
    GameObject* zone;
    const MaterialRef& colour;
    const MaterialRef& pad;
    Ref<Text> count;
  } rivals[] = {{1, "red", -1, farEnd.redZone, p.red, p.redPad, counts.red},
                {2, "orange", 1, farEnd.orangeZone, p.orange, p.orangePad, counts.orange}};
  // Red comes first, and so its wanted count is drawn before orange's.
  for (const auto& r : rivals) {
    std::string name = r.name;
    vec3 startAt{r.side * kRivalZoneX, 0, kRivalStartZ};
    // An untagged start pad counts toward the stuck test, so a rival that finds no pickup of
    // its colour in reach searches again until one appears.
    GameObject& pad = kit::zone(w, name + " start").at(startAt).size(kStartPadSize).centre({0, kStartPadSize.y / 2, 0});
    kit::shape(pad, "pad")
        .mesh(Mesh::cylinder)
        .at({0, 0.02f, 0})
        .size({kStartPadSize.x, 0.02f, kStartPadSize.z})
        .material(r.pad);
    hourOpponent& rival = buildRival(w, name + " rival", r.color, startAt, r.colour, p);
    // The drop zone and the hourglass are both tied to the rival here, and its drops go to the
    // hourglass set in hour whichever zone it stands in.
    rival.area = r.zone;
    vec3 glassAt{r.side * kRivalZoneX, 0, kRivalGlassZ};
    auto& glass = buildHourglass<hourHour>(w, name + " hourglass", glassAt, r.colour, p);
    glass.canvasText = r.count;
    rival.hour = &glass.gameObject();
  }
}

// The layouts are defined earlier in the same source file, so they are constructed before these
// registrations.
SceneRegistration hour{"hour", [](World& w) { buildScene(w, kHour); }};
SceneRegistration hour2{"hour2", [](World& w) { buildScene(w, kHour2); }};

}  // namespace
