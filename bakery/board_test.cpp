/*
 * Tests the bakery's merge board headless: which tokens merge, how cells are marked, how hay
 * arrives, and what goals, levels and unlocks do. Each test builds a Board, which loads the scene
 * with preset stored values and finds the walker, the merger and the board's canvas. Helpers lay
 * tokens, move the walker or play a finger, then step the world so that contacts and timers run
 * before results are checked. Expected results stand in tables of merges, layouts and rewards, and
 * the tests read and write the merger's flags and counts directly.
 */
#include "bakery/board.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

#include "bakery/bakery.h"
#include "idle/common/walker_testing.h"
#include "platform/testing/test_world.h"
#include "platform/ui/ui.h"

using namespace engine;
using namespace bakery;

namespace {

constexpr float kColumns[] = {-222, -74, 74, 222};
constexpr float kTokenRows[] = {213, 64.6f, -82, -230.5f};
// The goal layouts put their animals on these whole-number rows, while hay is expected on
// kTokenRows. The second rows differ by 0.6 and the fourth by 0.5, so exact comparisons need the
// right table.
constexpr float kBoardRows[] = {213, 64, -82, -231};
// The two orders in which a layout may fill the cells, each a permutation of 1 to 16. Two cows on
// the first two entries lie on cells 2 and 7, or on 7 and 3.
constexpr int kOrders[2][kCells] = {{2, 7, 4, 12, 9, 1, 8, 10, 3, 5, 6, 11, 15, 16, 13, 14},
                                    {7, 3, 10, 4, 8, 5, 14, 1, 6, 11, 15, 12, 2, 9, 16, 13}};
constexpr vec2 kWindow{540, 960};  // the program's own window, where a canvas unit is half a pixel

// Cells are numbered from 1, left to right and then down. Cell 6 gives column (6 - 1) % 4 = 1 and
// row (6 - 1) / 4 = 1, so x -74 and y 64.6.
vec3 tokenCell(int k) { return {kColumns[(k - 1) % 4], kTokenRows[(k - 1) / 4], 0}; }
vec3 boardCell(int k) { return {kColumns[(k - 1) % 4], kBoardRows[(k - 1) / 4], 0}; }

// "bakery2" loaded headless with a preset store, in the program's window size.
struct Board {
  TestWorld t;
  playerBakery* walker = nullptr;
  bakeryMerger* merger = nullptr;
  GameObject* board = nullptr;
  std::map<int32_t, Template> templates;

  // Presets go into the store before the scene loads, so the components find them when they start.
  // Scene loads are not followed, so a level-up only records the requested scene.
  explicit Board(const std::map<std::string, float>& preset = {}, uint32_t seed = 1) : t(seed) {
    for (const auto& [key, value] : preset) {
      if (key == "money")
        t.store().setFloat(key, value);
      else
        t.store().setInt(key, static_cast<int>(value));
    }
    t.world().setScreenSize(kWindow);
    t.followSceneLoads(false);
    t.load(kBoardScene);
    walker = t.findComponent<playerBakery>();
    merger = t.findComponent<bakeryMerger>();
    board = merger->subCanvas.get();
    t.step();
    templates = {{cowToken, merger->cowPrefab},
                 {pigToken, merger->pigPrefab},
                 {millToken, merger->millPrefab},
                 {chickenToken, merger->chickenPrefab},
                 {hayToken, merger->hayPrefab}};
    // The merger holds the prefabs of five token types; the other seven hang on a token, so a cow
    // is made just to read them and destroyed again.
    GameObject& probe = instantiate(merger->cowPrefab);
    auto& token = *probe.get<bakeryMergeObject>();
    templates.insert({{milkToken, token.milkPrefab},
                      {meatToken, token.meatPrefab},
                      {eggToken, token.eggPrefab},
                      {flourToken, token.flourPrefab},
                      {cheeseToken, token.cheesePrefab},
                      {burgerToken, token.burgerPrefab},
                      {cakeToken, token.cakePrefab}});
    destroy(probe);
  }

  // Shows the board without a walker on the zone; the two steps let contacts begin, which set pos
  // and the cell flags.
  void open() {
    board->setActive(true);
    t.step(2);
  }
  // As the walker does: onto a zone and its contacts begin, or off it.
  void stepOn(const char* zone) {
    vec3 at = t.object(zone).transform().position();
    walker->transform().setPosition({at.x, 0, at.z});
    t.step(2);
  }
  void stepOff() {
    walker->transform().setPosition({1.5f, 0, -8});
    t.step(2);
  }

  // The tokens still on the board (hidden by a merge or destroyed ones are not), in the order made.
  std::vector<bakeryMergeObject*> tokens(int32_t type = 0) const {
    std::vector<bakeryMergeObject*> out;
    for (Transform* child : board->transform().children()) {
      GameObject& o = child->gameObject();
      auto* token = o.get<bakeryMergeObject>();
      // The token's own active flag is asked, so tokens are found even while the whole board is
      // hidden, as after a met goal. Type 0 matches any type.
      if (token && !o.isDestroyed() && o.activeSelf() && (type == 0 || token->type == type)) out.push_back(token);
    }
    return out;
  }
  std::vector<GameObject*> icons() const {
    std::vector<GameObject*> out;
    for (Transform* child : board->transform().children())
      if (child->gameObject().compareTag("goal") && !child->gameObject().isDestroyed())
        out.push_back(&child->gameObject());
    return out;
  }
  // A token of this type laid on the board at `at`, its contacts begun.
  bakeryMergeObject& make(int32_t type, vec3 at) {
    GameObject& o = instantiate(templates.at(type), board);
    o.transform().setLocalPosition(at);
    t.step(2);
    return *o.get<bakeryMergeObject>();
  }
  // Flags and counts are zeroed by hand, because a hidden token leaves its cell marked and is not
  // among those destroyed here. The goal and its icons stay.
  void clear() {
    for (bakeryMergeObject* token : tokens()) destroy(token->gameObject());
    merger->p.fill(0);
    for (int32_t bakeryMerger::*c :
         {&bakeryMerger::milkCount, &bakeryMerger::meatCount, &bakeryMerger::eggCount, &bakeryMerger::flourCount,
          &bakeryMerger::cheeseCount, &bakeryMerger::burgerCount, &bakeryMerger::cakeCount})
      merger->*c = 0;
    t.step(2);
  }
  int flag(int k) const { return merger->p[static_cast<size_t>(k - 1)]; }
  vec2 screenOf(const GameObject& o) const { return screenRect(o).centre(); }
  vec2 screenOfCell(int k) const { return screenOf(*merger->col[static_cast<size_t>(k - 1)]); }
  // A finger pressed at `from`, moved to `to` in a few steps and lifted there.
  void drag(vec2 from, vec2 to) {
    // The way is cut into quarters with a step after each: from x 100 to 200 the finger passes
    // 125, 150 and 175. The steps after lifting let the drop and its new contacts take effect.
    t.touch(1, from);
    t.step();
    for (int i = 1; i <= 4; ++i) {
      t.touch(1, from + (to - from) * (static_cast<float>(i) / 4));
      t.step();
    }
    t.release(1);
    t.step(2);
  }
  bool near(vec3 a, vec3 b) const { return glm::length(vec2(a) - vec2(b)) < 0.5f; }
};

// --- merging ---

struct Merge {
  int32_t bakeryMerger::*count;
  const char* tag;
  int32_t product;
};
// The key is the target first, then the token dropped on it. Hay on a cow gives milk, but a cow on
// hay has no entry and gives nothing. Meat with flour and cheese with egg work both ways, so they
// have two entries each.
const std::map<std::pair<int32_t, int32_t>, Merge> kMerges = {
    {{cowToken, hayToken}, {&bakeryMerger::milkCount, "milk", milkToken}},
    {{pigToken, hayToken}, {&bakeryMerger::meatCount, "meat", meatToken}},
    {{millToken, hayToken}, {&bakeryMerger::flourCount, "flour", flourToken}},
    {{chickenToken, hayToken}, {&bakeryMerger::eggCount, "egg", eggToken}},
    {{milkToken, milkToken}, {&bakeryMerger::cheeseCount, "cheese", cheeseToken}},
    {{meatToken, flourToken}, {&bakeryMerger::burgerCount, "burger", burgerToken}},
    {{flourToken, meatToken}, {&bakeryMerger::burgerCount, "burger", burgerToken}},
    {{cheeseToken, eggToken}, {&bakeryMerger::cakeCount, "cake", cakeToken}},
    {{eggToken, cheeseToken}, {&bakeryMerger::cakeCount, "cake", cakeToken}},
};

TEST(BakeryBoard, MergeTableOverEveryPair) {
  Board b;
  b.open();
  b.merger->goal = 0;  // no goal in force: the counts stay as the merges leave them
  b.clear();
  for (int32_t target = cowToken; target <= cakeToken; ++target)
    for (int32_t dragged = cowToken; dragged <= cakeToken; ++dragged) {
      SCOPED_TRACE(std::to_string(dragged) + " dropped on " + std::to_string(target));
      // Cells 6 and 16 are two columns and two rows apart, so the tokens share no cell before the
      // drop.
      bakeryMergeObject& on = b.make(target, tokenCell(6));
      bakeryMergeObject& held = b.make(dragged, tokenCell(16));
      ASSERT_EQ(on.pos, 6);
      PointerEvent drop;
      drop.dragged = &held.gameObject();
      on.onDrop(drop);
      auto rule = kMerges.find({target, dragged});
      if (rule == kMerges.end()) {
        EXPECT_TRUE(on.gameObject().activeSelf());
        EXPECT_TRUE(held.gameObject().activeSelf());
        EXPECT_EQ(b.tokens().size(), 2u);
      } else {
        EXPECT_EQ(b.merger->*rule->second.count, 1);
        EXPECT_FALSE(on.gameObject().activeSelf());
        EXPECT_FALSE(held.gameObject().activeSelf());
        std::vector<bakeryMergeObject*> made = b.tokens();
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->type, rule->second.product);
        EXPECT_TRUE(made[0]->gameObject().compareTag(rule->second.tag));
        // The product is at the cell's exact place at once, but its own pos follows only after the
        // contact in the next steps.
        EXPECT_EQ(made[0]->transform().localPosition(), vec3(-74, 64.6f, 0));
        b.t.step(2);
        EXPECT_EQ(made[0]->pos, 6) << "the product lies on the target's cell";
        EXPECT_EQ(b.flag(16), 0) << "the dragged token's cell is free again";
      }
      b.clear();
    }
  // A dropped object that is no token, and a target lying between cells.
  bakeryMergeObject& cow = b.make(cowToken, tokenCell(1));
  GameObject& other = createElement(*b.board, "not a token", vec2(0), vec2(10));
  PointerEvent drop;
  drop.dragged = &other;
  cow.onDrop(drop);
  EXPECT_TRUE(cow.gameObject().activeSelf());
  b.clear();
  // At y 300 the token is 87 above the top row and touches no cell, so its pos is 0. The merge
  // still counts and removes both tokens, but has no cell for a product.
  bakeryMergeObject& loose = b.make(cowToken, {0, 300, 0});
  bakeryMergeObject& hay = b.make(hayToken, tokenCell(16));
  ASSERT_EQ(loose.pos, 0);
  drop.dragged = &hay.gameObject();
  loose.onDrop(drop);
  EXPECT_EQ(b.merger->milkCount, 1);
  EXPECT_TRUE(b.tokens().empty()) << "no product off the cells, and both are gone";
  EXPECT_EQ(b.t.errors(), 0);
}

// --- cells ---

TEST(BakeryBoard, CellOccupancy) {
  Board b;
  b.open();
  b.clear();
  // Across from cell 6 to cell 7: it enters 7 before it leaves 6.
  bakeryMergeObject& token = b.make(cowToken, tokenCell(6));
  EXPECT_EQ(token.pos, 6);
  EXPECT_EQ(b.flag(6), 1);
  // x 0 is midway between the columns at -74 and 74, so the token touches both cells. Both flags
  // are set, and pos names the cell entered last.
  token.transform().setLocalPosition({0, 64.6f, 0});
  b.t.step(2);
  EXPECT_EQ(token.pos, 7);
  EXPECT_EQ(b.flag(6), 1);
  EXPECT_EQ(b.flag(7), 1);
  // Leaving cell 6 sets pos to 0 although the token still lies on cell 7, since no new contact
  // with 7 begins. Only the flag shows that 7 is taken.
  token.transform().setLocalPosition(tokenCell(7));
  b.t.step(2);
  EXPECT_EQ(token.pos, 0);
  EXPECT_EQ(b.flag(6), 0);
  EXPECT_EQ(b.flag(7), 1);

  // Two tokens on one cell: when one leaves, the cell counts as free and hay snaps onto the other.
  b.clear();
  // Cells 2 to 16 are marked by hand, which leaves cell 1 as the only one that can be free for the
  // hay.
  for (int k = 2; k <= kCells; ++k) b.merger->p[static_cast<size_t>(k - 1)] = 1;
  bakeryMergeObject& stays = b.make(pigToken, tokenCell(1));
  bakeryMergeObject& goes = b.make(pigToken, tokenCell(1));
  // A flag does not count tokens: the one that leaves sets it to 0 while the other still lies
  // there.
  goes.transform().setLocalPosition({0, 300, 0});
  b.t.step(2);
  EXPECT_EQ(b.flag(1), 0);
  b.merger->hayCount = 1;
  b.merger->placeGrass();
  b.t.seconds(0.3f);
  ASSERT_EQ(b.tokens(hayToken).size(), 1u);
  EXPECT_TRUE(b.near(b.tokens(hayToken)[0]->transform().localPosition(), stays.transform().localPosition()));

  // Hiding a token is no leaving: its cell stays marked.
  b.clear();
  bakeryMergeObject& hidden = b.make(chickenToken, tokenCell(3));
  hidden.gameObject().setActive(false);
  b.t.step(2);
  EXPECT_EQ(b.flag(3), 1);
  EXPECT_EQ(hidden.pos, 3);

  // A merge on tokens that still overlap a second cell frees that cell: only the product's stays marked.
  b.clear();
  b.merger->goal = 0;
  bakeryMergeObject& cow = b.make(cowToken, {0, 64.6f, 0});     // between cells 6 and 7
  bakeryMergeObject& hay = b.make(hayToken, {-148, 64.6f, 0});  // between cells 5 and 6
  // Before the drop the cow marks cells 6 and 7, and the hay 5 and 6. The product goes to the
  // cow's pos, 7, so afterwards 5 and 6 must read 0 and 7 must read 1.
  ASSERT_EQ(cow.pos, 7);
  PointerEvent drop;
  drop.dragged = &hay.gameObject();
  cow.onDrop(drop);
  b.t.step(2);
  EXPECT_EQ(b.flag(5), 0);
  EXPECT_EQ(b.flag(6), 0);
  EXPECT_EQ(b.flag(7), 1);
  EXPECT_EQ(b.tokens(milkToken).size(), 1u);
  EXPECT_EQ(b.t.errors(), 0);
}

// --- hay ---

TEST(BakeryBoard, FiveBalesBecomeFiveTokensOnTheFirstFreeCells) {
  Board b({{"hayCount", 5}, {"capacity", 10}});
  vec3 zone = b.t.object("merge zone").transform().position();
  // The walker is moved without stepOn, whose two steps would pass before the loop starts to watch
  // for new tokens.
  b.walker->transform().setPosition({zone.x, 0, zone.z});
  // One token at a time, 0.04 s apart (to the frame), each first off the board.
  std::vector<float> madeAt;
  float now = 0;
  while (now < 0.6f) {
    size_t before = b.tokens(hayToken).size();
    b.t.step();
    now += 1.0f / 60;
    std::vector<bakeryMergeObject*> hay = b.tokens(hayToken);
    ASSERT_LE(hay.size(), before + 1);
    if (hay.size() > before) {
      madeAt.push_back(now);
      EXPECT_EQ(hay.back()->transform().localPosition(), vec3(500, 500, 500));
    }
  }
  EXPECT_TRUE(b.board->activeSelf());
  EXPECT_EQ(b.walker->hayCount, 0);
  ASSERT_EQ(madeAt.size(), 5u);
  for (size_t i = 1; i < madeAt.size(); ++i) {
    // The wait of 0.04 s is 2.4 frames, so a gap has to be three frames, 0.05 s: two would be
    // 0.033 and too short, four 0.067 and over the limit of about 0.057.
    EXPECT_GE(madeAt[i] - madeAt[i - 1], 0.04f - 1e-4f);
    EXPECT_LE(madeAt[i] - madeAt[i - 1], 0.04f + 1.0f / 60 + 1e-4f);
  }
  // The cows lie on the first two cells of the order; the hay fills the first free ones.
  std::set<int> cows;
  for (bakeryMergeObject* cow : b.tokens(cowToken)) cows.insert(cow->pos);
  ASSERT_EQ(cows.size(), 2u);
  std::vector<bakeryMergeObject*> hay = b.tokens(hayToken);
  int cell = 0;
  for (bakeryMergeObject* token : hay) {
    // Steps over the cells that hold a cow. With cows on 2 and 7 the five bales belong on 1, 3, 4,
    // 5 and 6.
    do ++cell;
    while (cows.contains(cell));
    EXPECT_EQ(token->pos, cell);
    EXPECT_TRUE(b.near(token->transform().localPosition(), tokenCell(cell)));
  }
  EXPECT_EQ(b.t.errors(), 0);
}

TEST(BakeryBoard, AFullBoardTakesOnlyTheHayItHasCellsFor) {
  Board b({{"hayCount", 7}, {"capacity", 10}});
  b.open();
  // Only cells 14, 15 and 16 are left free; the flags alone make the others count as taken. Three
  // of the seven bales fit, so 7 - 3 = 4 stay with the walker.
  for (int k = 1; k <= kCells; ++k) b.merger->p[static_cast<size_t>(k - 1)] = k > 13 ? 0 : 1;
  b.stepOn("merge zone");
  EXPECT_EQ(b.walker->hayCount, 4) << "three cells free: the walker keeps the rest";
  b.t.seconds(0.5f);
  std::vector<bakeryMergeObject*> hay = b.tokens(hayToken);
  ASSERT_EQ(hay.size(), 3u);
  for (size_t i = 0; i < hay.size(); ++i)
    EXPECT_TRUE(b.near(hay[i]->transform().localPosition(), tokenCell(14 + static_cast<int>(i))));
  b.stepOff();
  b.stepOn("merge zone");
  EXPECT_EQ(b.walker->hayCount, 4) << "nothing free, nothing handed over";
  EXPECT_EQ(b.merger->freeCells(), 0);
}

// --- the pointer ---

TEST(BakeryBoard, DragAndDropInTheWindowsCoordinates) {
  Board b;
  b.open();
  bakeryMergeObject& cow = *b.tokens(cowToken)[0];
  int from = cow.pos, to = 0;
  for (int k = 1; k <= kCells && !to; ++k)
    if (!b.flag(k)) to = k;
  // Held beside the board, off every cell: see-through and letting the pointer through.
  vec2 start = b.screenOf(cow.gameObject()), end = b.screenOfCell(to);
  vec2 beside{kWindow.x - 30, start.y};
  b.t.touch(1, start);
  b.t.step();
  b.t.touch(1, beside);
  b.t.step();
  EXPECT_EQ(cow.selected, 1);
  EXPECT_FLOAT_EQ(cow.canvasGroup->alpha, 0.75f);
  // A held token must not catch the pointer itself, or the token under the finger would not get
  // the drop.
  EXPECT_FALSE(cow.canvasGroup->blocksRaycasts);
  EXPECT_LT(glm::length(b.screenOf(cow.gameObject()) - beside), 1.0f) << "under the finger";
  b.t.step(2);
  EXPECT_EQ(cow.pos, 0);
  b.t.touch(1, end);
  b.t.step();
  b.t.release(1);
  b.t.step(2);
  EXPECT_EQ(cow.selected, 0);
  EXPECT_FLOAT_EQ(cow.canvasGroup->alpha, 1);
  EXPECT_TRUE(cow.canvasGroup->blocksRaycasts);
  EXPECT_EQ(cow.pos, to);
  EXPECT_EQ(b.flag(to), 1);
  EXPECT_EQ(b.flag(from), 0);

  // Hay dragged onto the cow makes milk on the cow's cell.
  bakeryMergeObject& hay = b.make(hayToken, tokenCell(16));
  // Goal 1 is in force and needs two milks, so a single one stays counted and the board stays
  // open.
  b.drag(b.screenOf(hay.gameObject()), b.screenOf(cow.gameObject()));
  EXPECT_EQ(b.merger->milkCount, 1);
  ASSERT_EQ(b.tokens(milkToken).size(), 1u);
  EXPECT_EQ(b.tokens(milkToken)[0]->pos, to);
  EXPECT_FALSE(hay.gameObject().activeSelf());

  // The walker leaves the zone while a token is held: it comes back whole at the next visit.
  bakeryMergeObject& held = b.make(hayToken, tokenCell(16));
  b.t.touch(1, b.screenOf(held.gameObject()));
  b.t.step();
  b.t.touch(1, b.screenOf(held.gameObject()) + vec2(40, 0));
  b.t.step();
  ASSERT_EQ(held.selected, 1);
  // Hiding the board cuts the drag off, and the finger lifts only while it is hidden. By the next
  // opening selected, alpha and blocksRaycasts must be back, or the token would stay see-through
  // and deaf to the pointer.
  b.board->setActive(false);
  b.t.step();
  b.t.release(1);
  b.t.step();
  b.open();
  EXPECT_EQ(held.selected, 0);
  EXPECT_TRUE(held.canvasGroup->blocksRaycasts);
  EXPECT_FLOAT_EQ(held.canvasGroup->alpha, 1);
  EXPECT_EQ(b.t.errors(), 0);
}

// --- goals ---

struct Animals {
  int32_t type;
  int first, last;  // entries of the cell order
};
// One expected board: the goal, its icon, the places in kGoalRow that the icons fill, and the
// animals. Places count from 1 with both ends included, so 2 to 3 means two icons, at x -38 and
// 38.
struct Layout {
  int32_t goal;
  const char* icon;
  int firstPlace, lastPlace;
  std::vector<Animals> animals;
};
// The animals are just enough for each goal. Goal 8 has four cows and two chickens: with hay they
// give four milks and two eggs, the milks make two cheeses, and these with the eggs the two cakes
// needed.
const Layout kLayouts[] = {
    {1, "milk", 2, 3, {{cowToken, 1, 2}}},
    {2, "meat", 1, 3, {{pigToken, 1, 3}}},
    {3, "egg", 1, 3, {{chickenToken, 1, 3}}},
    {4, "milk", 1, 4, {{cowToken, 1, 4}}},
    {5, "cheese", 2, 3, {{cowToken, 1, 4}}},
    {6, "flour", 1, 4, {{millToken, 1, 4}}},
    {7, "burger", 2, 3, {{millToken, 5, 6}, {pigToken, 7, 8}}},
    {8, "cake", 2, 3, {{cowToken, 1, 4}, {chickenToken, 5, 6}}},
};
// Drawn at random, goal 7 lays the same animals on entries 1 to 4 of the order and not on 5 to 8.
const Layout kRandomBurger = {7, "burger", 2, 3, {{millToken, 1, 2}, {pigToken, 3, 4}}};
constexpr float kGoalRow[] = {-112, -38, 38, 112};

// The board shows exactly this layout, in either cell order.
void expectLayout(Board& b, const Layout& l) {
  EXPECT_EQ(b.merger->goal, l.goal);
  std::vector<GameObject*> icons = b.icons();
  ASSERT_EQ(static_cast<int>(icons.size()), l.lastPlace - l.firstPlace + 1);
  for (size_t i = 0; i < icons.size(); ++i) {
    EXPECT_EQ(icons[i]->get<Image>()->sprite, l.icon);
    EXPECT_EQ(icons[i]->transform().localPosition(), vec3(kGoalRow[l.firstPlace - 1 + static_cast<int>(i)], 373, 0));
  }
  // The first entry tells the two orders apart, cell 2 or cell 7; the assertion after it fails on
  // any other start.
  const int* order = b.merger->rPos[0] == boardCell(2) ? kOrders[0] : kOrders[1];
  ASSERT_EQ(b.merger->rPos[0], boardCell(order[0]));
  std::vector<bakeryMergeObject*> tokens = b.tokens();
  size_t i = 0;
  // i runs on across the groups of animals, as tokens come in the order made. At the end it must
  // equal their number, so an extra token fails too.
  for (const Animals& run : l.animals)
    for (int entry = run.first; entry <= run.last; ++entry, ++i) {
      ASSERT_LT(i, tokens.size());
      EXPECT_EQ(tokens[i]->type, run.type);
      EXPECT_EQ(tokens[i]->transform().localPosition(), boardCell(order[entry - 1]));
    }
  EXPECT_EQ(i, tokens.size());
}

TEST(BakeryBoard, GoalLayoutsByMetGoals) {
  for (int met = 0; met < 8; ++met) {
    SCOPED_TRACE(met);
    // The stored goal is 5 each time, yet the layout must follow the number of met goals: with 0
    // met it is goal 1.
    Board b({{"finishedGoal", static_cast<float>(met)}, {"goal", 5}});
    expectLayout(b, kLayouts[met]);
  }
  // From the ninth goal on, one of five layouts at random; each seed draws one.
  std::set<int32_t> seen;
  // Odd seeds start with 8 met goals and even ones with 13, so the draw is tried right at the
  // limit and well past it. The loop ends once all five goals have come up.
  for (uint32_t seed = 1; seed <= 40 && seen.size() < 5; ++seed) {
    SCOPED_TRACE(seed);
    Board b({{"finishedGoal", seed % 2 ? 8.0f : 13.0f}}, seed);
    int32_t goal = b.merger->goal;
    seen.insert(goal);
    ASSERT_GE(goal, 4);
    ASSERT_LE(goal, 8);
    expectLayout(b, goal == 7 ? kRandomBurger : kLayouts[goal - 1]);
  }
  EXPECT_EQ(seen.size(), 5u);
}

// One goal's reward: the merger's count that must reach needed, the product's tag and type, and
// the walker's field and stored key that receive the products. levelUp tells whether the goal
// opens the level-up pad.
struct Reward {
  int32_t goal;
  int32_t bakeryMerger::*count;
  int32_t needed;
  const char* tag;
  int32_t product;
  int32_t playerBakery::*carried;
  const char* key;
  bool levelUp;
};
// The walker's cakes are stored under cakeCountPlayer, while cakeCount is the key of the cake
// house's own finished cakes.
const Reward kRewards[] = {
    {1, &bakeryMerger::milkCount, 2, "milk", milkToken, &playerBakery::milkCount, "milkCount", true},
    {2, &bakeryMerger::meatCount, 3, "meat", meatToken, &playerBakery::meatCount, "meatCount", true},
    {3, &bakeryMerger::eggCount, 3, "egg", eggToken, &playerBakery::eggCount, "eggCount", true},
    {4, &bakeryMerger::milkCount, 4, "milk", milkToken, &playerBakery::milkCount, "milkCount", false},
    {5, &bakeryMerger::cheeseCount, 2, "cheese", cheeseToken, &playerBakery::cheeseCount, "cheeseCount", true},
    {6, &bakeryMerger::flourCount, 4, "flour", flourToken, &playerBakery::flourCount, "flourCount", false},
    {7, &bakeryMerger::burgerCount, 2, "burger", burgerToken, &playerBakery::burgerCount, "burgerCount", true},
    {8, &bakeryMerger::cakeCount, 2, "cake", cakeToken, &playerBakery::cakeCount, "cakeCountPlayer", false},
};

TEST(BakeryBoard, AMetGoalsRewardsAndKeys) {
  for (const Reward& r : kRewards) {
    SCOPED_TRACE(r.goal);
    // The walker already carries one of the product, so 1 + needed proves that the reward is added
    // and does not replace what was there.
    Board b({{"finishedGoal", static_cast<float>(r.goal - 1)}, {r.key, 1}});
    b.open();
    b.merger->*r.count = r.needed - 1;
    b.merger->checkGoal();
    EXPECT_EQ(b.merger->finishedGoal, r.goal - 1) << "one short: nothing";
    EXPECT_TRUE(b.board->activeSelf());

    // No layout reaches cell 16, so its flag belongs to this token alone. The farm good has the
    // same tag but lies outside the board.
    bakeryMergeObject& product = b.make(r.product, tokenCell(16));
    product.gameObject().setTag(r.tag);
    GameObject& farmGood = b.t.world().create("farm good").setTag(r.tag);
    std::vector<GameObject*> oldIcons = b.icons();
    b.merger->milkCount = 1;  // every count goes back to 0, not only the goal's
    b.merger->*r.count = r.needed;
    b.merger->checkGoal();
    b.t.step();
    EXPECT_EQ(b.t.findAny("farm good"), &farmGood) << "only the board's own tokens go";
    EXPECT_TRUE(b.tokens(r.product).empty());
    EXPECT_EQ(b.flag(16), 0);
    for (GameObject* icon : b.icons()) EXPECT_EQ(std::count(oldIcons.begin(), oldIcons.end(), icon), 0);
    EXPECT_FALSE(b.board->activeSelf());
    EXPECT_TRUE(b.merger->goalPar->activeSelf());
    EXPECT_EQ(b.merger->milkCount, 0);
    EXPECT_EQ(b.merger->*r.count, 0);
    EXPECT_EQ(b.walker->*r.carried, 1 + r.needed);
    EXPECT_EQ(b.t.store().getInt(r.key), 1 + r.needed);
    EXPECT_EQ(b.merger->finishedGoal, r.goal);
    EXPECT_EQ(b.t.store().getInt("finishedGoal"), r.goal);
    // The stored goal simply counts on, to 9 after goal 8, while the merger's own goal is then a
    // random one from 4 up.
    EXPECT_EQ(b.t.store().getInt("goal"), r.goal + 1);
    if (r.goal < 8)
      EXPECT_EQ(b.merger->goal, r.goal + 1);
    else
      EXPECT_GE(b.merger->goal, 4);
    EXPECT_EQ(b.merger->levelUpObj->activeSelf(), r.levelUp);
    // selfCollideObj is the opposite of the level-up pad: exactly one of the two is on.
    EXPECT_EQ(b.merger->selfCollideObj->activeSelf(), !r.levelUp);
    EXPECT_EQ(b.merger->gleamPar->activeSelf(), r.levelUp);
    b.t.seconds(2);
    EXPECT_FALSE(b.merger->goalPar->activeSelf());
    // The next visit to the merge zone opens the board again, with the next goal on it.
    b.stepOn("merge zone");
    EXPECT_TRUE(b.board->activeSelf());
    EXPECT_FALSE(b.icons().empty());
    EXPECT_EQ(b.t.errors(), 0);
  }
}

// --- the board's level and its unlocks ---

TEST(BakeryBoard, LevelUpReloadsTheBoardWithItsPuppets) {
  // levell is the board's level, a key apart from the level that the cowshed reads. The pig puppet
  // stands from level 2, the chicken puppet from level 3.
  for (int level : {1, 2, 3}) {
    SCOPED_TRACE(level);
    Board b({{"levell", static_cast<float>(level)}});
    EXPECT_EQ(b.merger->pigPuppet->activeSelf(), level >= 2);
    EXPECT_EQ(b.merger->chickenPuppet->activeSelf(), level >= 3);
    b.merger->levelUp();
    EXPECT_EQ(b.t.store().getInt("levell"), level + 1);
    EXPECT_EQ(b.t.requestedScene(), kBoardScene);
  }
  Board b({{"levell", 2}});
  // Now the request is followed, so the merger found before belongs to the old scene and a new one
  // has to be looked up.
  b.t.followSceneLoads(true);
  b.merger->levelUp();
  b.t.step(2);
  auto* reloaded = b.t.findComponent<bakeryMerger>();
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(reloaded->level, 3);
  EXPECT_TRUE(reloaded->pigPuppet->activeSelf());
  EXPECT_TRUE(reloaded->chickenPuppet->activeSelf());
  EXPECT_EQ(b.t.errors(), 0);
}

TEST(BakeryBoard, UnlocksAreBoughtOnceForMoreThanTheirPrice) {
  struct Case {
    const char* button;
    int level;
    float money;
    float left;
    const char* key;
  };
  // The price must be exceeded, not just met: 300 buys no cow, 301 does and leaves 1. The dairy
  // costs 400 and also needs level 2, so 1000 at level 1 buys nothing.
  const Case cases[] = {
      {"unlock cow button", 1, 300, 300, nullptr},          {"unlock cow button", 1, 301, 1, "cowUnlock"},
      {"unlock dairy button", 1, 1000, 1000, nullptr},      {"unlock dairy button", 2, 400, 400, nullptr},
      {"unlock dairy button", 2, 1000, 600, "dairyUnlock"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " with " + std::to_string(c.money));
    Board b({{"levell", static_cast<float>(c.level)}});
    b.walker->money = c.money;
    b.open();
    ASSERT_TRUE(b.t.click(b.t.object("unlock button")));
    ASSERT_TRUE(b.merger->unlockPanel->activeSelf());
    ASSERT_TRUE(b.t.click(b.t.object(c.button)));
    EXPECT_EQ(b.walker->money, c.left);
    if (c.key) {
      EXPECT_EQ(b.t.store().getInt(c.key), 1);
      EXPECT_EQ(b.t.store().getFloat("money"), c.left);
      // Bought: another press with money to spare takes nothing.
      b.walker->money = 1000;
      b.t.click(b.t.object(c.button));
      EXPECT_EQ(b.walker->money, 1000);
    }
    EXPECT_EQ(b.merger->cowImage->activeSelf(), c.key && std::string(c.key) == "cowUnlock");
    b.t.click(b.t.object("close unlock button"));
    EXPECT_FALSE(b.merger->unlockPanel->activeSelf());
  }
}

// --- playing ---

TEST(BakeryBoard, PlayThroughMeetsTheFirstGoal) {
  Board b({{"hayCount", 2}});
  Transform& walker = b.walker->transform();
  ASSERT_TRUE(idle::walkTo(b.t, walker, {1.5f, 0, -8}));
  ASSERT_TRUE(idle::walkTo(b.t, walker, b.t.object("merge zone").transform().position(), 0.4f, 20,
                           [&] { return b.board->activeSelf(); }));
  b.t.seconds(0.5f);
  ASSERT_EQ(b.tokens(hayToken).size(), 2u);
  ASSERT_EQ(b.tokens(cowToken).size(), 2u);
  for (int i = 0; i < 2; ++i) {
    // Looked up anew each round, since merged tokens are hidden and the next pair moves to the
    // front.
    bakeryMergeObject& hay = *b.tokens(hayToken)[0];
    bakeryMergeObject& cow = *b.tokens(cowToken)[0];
    b.drag(b.screenOf(hay.gameObject()), b.screenOf(cow.gameObject()));
  }
  EXPECT_EQ(b.tokens(milkToken).size(), 2u);
  // The goal is not settled within the steps of the drag: both milks still lie on the board after
  // it and reach the walker shortly after.
  b.t.seconds(0.15f);
  EXPECT_EQ(b.walker->milkCount, 2);
  EXPECT_EQ(b.t.store().getInt("finishedGoal"), 1);
  EXPECT_FALSE(b.board->activeSelf());
  EXPECT_TRUE(b.merger->levelUpObj->activeSelf());
  // The next goal's three pigs are already laid on the hidden board.
  EXPECT_EQ(b.tokens(pigToken).size(), 3u);
  // The level-up pad, open now, raises the board's level and loads the board again.
  ASSERT_TRUE(idle::walkTo(b.t, walker, b.t.object("level up zone").transform().position(), 0.4f, 20,
                           [&] { return !b.t.requestedScene().empty(); }));
  EXPECT_EQ(b.t.requestedScene(), kBoardScene);
  EXPECT_EQ(b.t.store().getInt("levell"), 2);
  EXPECT_EQ(b.t.errors(), 0);
}

}  // namespace
