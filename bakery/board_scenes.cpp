// "bakery2": the farm with the merge board. The walker brings hay to the merge zone between the
// farm's level-up pad and the forest, where the board opens over the lower half of the screen:
// the goal row on top, the 16 cells below it and the unlock button at the bottom. Here the
// level-up pad waits locked until a goal offers it.
#include <string>
#include <string_view>

#include "bakery/bakery.h"
#include "bakery/board.h"
#include "bakery/farm_scene.h"
#include "common/scene_kit.h"
#include "idle/common/walker_scene.h"
#include "platform/physics/physics2d.h"

using namespace engine;
using namespace bakery;

namespace {

constexpr vec3 kCameraOffset{0, 17, -12};  // the farm camera's position less its aim
constexpr vec3 kMergeZoneAt{5, 0, 13};
constexpr vec3 kPadSize{3.2f, 3, 3.2f};
constexpr vec3 kPigPuppetAt{9, 0, 14};
constexpr vec3 kChickenPuppetAt{9, 0, 12};

// The board, in canvas units; cells and tokens in the sub canvas's units from its centre.
constexpr vec2 kBoardAt{0, -495};
constexpr vec2 kBoardSize{660, 880};
constexpr float kCellColumns[] = {-222, -74, 74, 222};
constexpr float kCellRows[] = {213, 64.6f, -82, -230.5f};
constexpr vec2 kCellSize{138, 138};
constexpr vec2 kCellBox{110, 110};
constexpr vec2 kTokenSize{124, 124};
constexpr vec2 kPictureSize{96, 96};
// Small enough that a token lying on a cell touches no neighbour, large enough that one
// released between two cells touches both.
constexpr vec2 kTokenBox{60, 60};
constexpr vec2 kGoalStrip{330, 96};
constexpr float kGoalRowY = 373;
constexpr vec2 kGoalIconSize{68, 68};
constexpr vec2 kUnlockButtonAt{0, -380};
constexpr vec2 kUnlockPanelAt{0, 250};
constexpr vec2 kUnlockPanelSize{860, 560};

constexpr Colour kBoardColour{0.42f, 0.3f, 0.18f, 0.92f};
constexpr Colour kCellColour{0.93f, 0.83f, 0.6f, 1};
constexpr Colour kGoalStripColour{1, 1, 1, 0.25f};

struct TokenLook {
  int32_t type;
  const char* name;
  Colour colour;  // the disc behind the picture
};
const TokenLook kTokens[] = {
    {cowToken, "cow", {0.85f, 0.95f, 0.8f, 1}},     {pigToken, "pig", {1, 0.85f, 0.88f, 1}},
    {millToken, "mill", {0.88f, 0.88f, 0.95f, 1}},  {chickenToken, "chicken", {1, 0.95f, 0.8f, 1}},
    {hayToken, "hay", {1, 0.93f, 0.6f, 1}},         {milkToken, "milk", {0.85f, 0.92f, 1, 1}},
    {meatToken, "meat", {1, 0.8f, 0.78f, 1}},       {cheeseToken, "cheese", {1, 0.9f, 0.55f, 1}},
    {flourToken, "flour", {0.97f, 0.95f, 0.9f, 1}}, {eggToken, "egg", {1, 0.97f, 0.9f, 1}},
    {burgerToken, "burger", {1, 0.75f, 0.5f, 1}},   {cakeToken, "cake", {1, 0.8f, 0.9f, 1}},
};

const TokenLook& lookOf(int32_t type) {
  for (const TokenLook& l : kTokens)
    if (l.type == type) return l;
  return kTokens[0];
}

Template tokenTemplate(int32_t type);

// Products are templates of their own; each token is given them only when it is made.
void giveProducts(bakeryMergeObject& token) {
  token.milkPrefab = tokenTemplate(milkToken);
  token.meatPrefab = tokenTemplate(meatToken);
  token.eggPrefab = tokenTemplate(eggToken);
  token.flourPrefab = tokenTemplate(flourToken);
  token.cheesePrefab = tokenTemplate(cheeseToken);
  token.burgerPrefab = tokenTemplate(burgerToken);
  token.cakePrefab = tokenTemplate(cakeToken);
}

// A token: a disc that takes the pointer, with its picture on it.
Template tokenTemplate(int32_t type) {
  const TokenLook& look = lookOf(type);
  return {std::string(look.name) + " token", [type, look](GameObject& root) {
            root.add<RectTransform>().setSize(kTokenSize);
            auto& disc = root.add<Image>();
            disc.sprite = "circle";
            disc.colour = look.colour;
            root.add<CanvasGroup>();
            root.add<BoxCollider2D>(kTokenBox, true);
            auto& picture = createElement(root, "picture", vec2(0), kPictureSize).add<Image>();
            picture.sprite = look.name;
            picture.raycastTarget = false;
            auto& token = root.add<bakeryMergeObject>();
            token.type = type;
            token.hay = type == hayToken;
            giveProducts(token);
          }};
}

Template goalIcon(const char* product) {
  return {std::string(product) + " goal", [product](GameObject& root) {
            root.add<RectTransform>().setSize(kGoalIconSize);
            auto& picture = root.add<Image>();
            picture.sprite = product;
            picture.raycastTarget = false;
          }};
}

void buildCells(GameObject& board, bakeryMerger& merger) {
  for (int k = 0; k < kCells; ++k) {
    GameObject& cell =
        createElement(board, "cell " + str(k + 1), {kCellColumns[k % 4], kCellRows[k / 4]}, kCellSize).setTag("bluff");
    auto& slot = cell.add<Image>();
    slot.sprite = "rounded";
    slot.colour = kCellColour;
    slot.raycastTarget = false;
    cell.add<BoxCollider2D>(kCellBox, true);
    cell.add<bakeryMergeCollider>().row = k + 1;
    merger.col[static_cast<size_t>(k)] = &cell;
  }
}

void buildUnlockPanel(GameObject& canvas, GameObject& board, bakeryMerger& merger) {
  kit::button(board, "unlock button")
      .at(kUnlockButtonAt)
      .size({320, 96})
      .label("UNLOCK")
      .colour(kit::colours::coin)
      .onClick(merger, &bakeryMerger::openUnlockMenu);
  GameObject& panel = kit::panel(canvas, "unlock panel").at(kUnlockPanelAt).size(kUnlockPanelSize).hidden();
  struct Row {
    const char* name;
    const char* picture;
    const char* price;
    float y;
    void (bakeryMerger::*buy)();
  };
  const Row rows[] = {{"cow", "cow", "$300", 90, &bakeryMerger::unlockCow},
                      {"dairy", "cheese", "$400", -110, &bakeryMerger::unlockDairy}};
  for (const Row& r : rows) {
    std::string name = r.name;
    kit::icon(panel, name + " picture").sprite(r.picture).at({-300, r.y}).size({150, 150});
    kit::button(panel, "unlock " + name + " button")
        .at({60, r.y})
        .size({340, 140})
        .label(r.price)
        .onClick(merger, r.buy);
  }
  merger.cowImage = kit::icon(panel, "cow image").sprite("tick").at({300, 90}).size({110, 110}).hidden();
  kit::button(panel, "close unlock button")
      .at({360, 220})
      .size({100, 100})
      .label("X")
      .colour(kit::colours::buttonRed)
      .onClick(merger, &bakeryMerger::closeUnlockMenu);
  merger.unlockPanel = &panel;
}

void buildBoard(World& w, playerBakery& walker, bakeryMerger& merger) {
  GameObject& canvas = kit::canvas(w, "board canvas");
  canvas.get<Canvas>()->sortOrder = 1;  // over the joystick, so tokens take the pointer
  // The walker shows and hides the board itself, so a board hidden by a met goal opens
  // again at the next visit.
  GameObject& board =
      kit::panel(canvas, "sub canvas").tag("sub canvas").at(kBoardAt).size(kBoardSize).colour(kBoardColour).hidden();
  walker.mergeMenu = &board;
  merger.subCanvas = &board;
  kit::panel(board, "goal strip")
      .at({0, kGoalRowY})
      .size(kGoalStrip)
      .colour(kGoalStripColour)
      .get<Image>()
      ->raycastTarget = false;
  buildCells(board, merger);
  merger.hayPrefab = tokenTemplate(hayToken);
  merger.cowPrefab = tokenTemplate(cowToken);
  merger.pigPrefab = tokenTemplate(pigToken);
  merger.millPrefab = tokenTemplate(millToken);
  merger.chickenPrefab = tokenTemplate(chickenToken);
  merger.milkGoal = goalIcon("milk");
  merger.meatGoal = goalIcon("meat");
  merger.flourGoal = goalIcon("flour");
  merger.eggGoal = goalIcon("egg");
  merger.cheeseGoal = goalIcon("cheese");
  merger.burgerGoal = goalIcon("burger");
  merger.cakeGoal = goalIcon("cake");
  buildUnlockPanel(canvas, board, merger);
}

// The farm's object of this name, as built.
GameObject* farmObject(World& w, std::string_view name) {
  for (auto& o : w.objects())
    if (o->name() == name) return o.get();
  return nullptr;
}

// The merge zone, the lock over the farm's level-up pad until a goal offers it, and the puppets.
void buildYardPieces(World& w, bakeryMerger& merger) {
  MaterialRef mergePad = kit::material("merge pad", {0.95f, 0.75f, 0.35f, 1});
  MaterialRef lockedPad = kit::material("locked pad", {0.45f, 0.45f, 0.5f, 1});
  MaterialRef backing = kit::material("sign backing", {0.35f, 0.23f, 0.12f, 1});

  GameObject& zone = idle::padZone(w, "merge zone", "merge zone", kMergeZoneAt, kPadSize, mergePad);
  GameObject& sign = idle::signBoard(zone, {0, 2.6f, 2}, {3.2f, 1}, backing, kCameraOffset);
  idle::facingText(sign, "merge sign", {0, 0, 0}, 0.6f, kCameraOffset).text = "MERGE";
  merger.goalPar = kit::confetti(zone, "goal effect")
                       .at({0, 0.5f, 0})
                       .look({.rate = 120, .speed = 6, .lifetime = 1.2f, .size = 0.2f, .unscaledTime = false});

  GameObject* levelUp = farmObject(w, "level up zone");
  if (!levelUp) {
    Log::error("the farm of \"bakery2\" has no level up zone");
    return;
  }
  vec3 at = levelUp->transform().position();
  levelUp->setActive(false);
  merger.levelUpObj = levelUp;
  GameObject& locked = w.create("level up locked").at(at);
  kit::shape(locked, "plate")
      .mesh(Mesh::plane)
      .at({0, 0, 0})
      .size({kPadSize.x / 10, 1, kPadSize.z / 10})
      .material(lockedPad)
      .decalLayer(4);
  kit::billboard(locked, "lock").sprite("lock").at({0, 1.4f, 0}).size(1.4f);
  merger.selfCollideObj = &locked;
  merger.gleamPar = kit::confetti(w, "level up gleam").at(at + vec3(0, 0.3f, 0)).colour({0.6f, 0.9f, 1, 1});

  merger.pigPuppet = kit::billboard(w, "pig puppet").sprite("pig").at(kPigPuppetAt + vec3(0, 1, 0)).size(1.8f);
  merger.chickenPuppet =
      kit::billboard(w, "chicken puppet").sprite("chicken").at(kChickenPuppetAt + vec3(0, 1, 0)).size(1.8f);
  merger.pigPuppet->setActive(false);
  merger.chickenPuppet->setActive(false);
}

void buildBoardFarm(World& w) {
  buildFarm(w);
  playerBakery* found = nullptr;
  for (auto& o : w.objects())
    if (!found) found = o->get<playerBakery>();
  if (!found) {
    Log::error("the farm of \"bakery2\" has no walker");
    return;
  }
  playerBakery& walker = *found;
  GameObject& manager = w.create("merge manager").setTag("merge manager");
  auto& merger = manager.add<bakeryMerger>();
  merger.player = &walker.gameObject();
  walker.mergeManager = &manager;
  buildBoard(w, walker, merger);
  buildYardPieces(w, merger);
}

SceneRegistration boardFarm{kBoardScene, buildBoardFarm};

}  // namespace
