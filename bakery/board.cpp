#include "bakery/board.h"

#include <algorithm>

using namespace engine;
using namespace bakery;

namespace {

// Off the visible board, under the panel, until the token moves itself onto a free cell.
constexpr vec3 kSpawnPoint{500, 500, 500};
constexpr float kSpawnInterval = 0.04f;
constexpr float kSnapDelay = 0.14f;
constexpr float kGoalCheckDelay = 0.1f;
constexpr float kDraggedAlpha = 0.75f;

// Where merges put their products, in the sub canvas's units.
constexpr float kTokenColumns[] = {-222, -74, 74, 222};
constexpr float kTokenRows[] = {213, 64.6f, -82, -230.5f};

struct MergeRule {
  int32_t target, dragged;
  int32_t bakeryMerger::*count;
  Template bakeryMergeObject::*product;
  const char* tag;
};
// Hay goes onto the animal, never the animal onto the hay.
const MergeRule kMergeRules[] = {
    {cowToken, hayToken, &bakeryMerger::milkCount, &bakeryMergeObject::milkPrefab, "milk"},
    {pigToken, hayToken, &bakeryMerger::meatCount, &bakeryMergeObject::meatPrefab, "meat"},
    {millToken, hayToken, &bakeryMerger::flourCount, &bakeryMergeObject::flourPrefab, "flour"},
    {chickenToken, hayToken, &bakeryMerger::eggCount, &bakeryMergeObject::eggPrefab, "egg"},
    {milkToken, milkToken, &bakeryMerger::cheeseCount, &bakeryMergeObject::cheesePrefab, "cheese"},
    {meatToken, flourToken, &bakeryMerger::burgerCount, &bakeryMergeObject::burgerPrefab, "burger"},
    {flourToken, meatToken, &bakeryMerger::burgerCount, &bakeryMergeObject::burgerPrefab, "burger"},
    {cheeseToken, eggToken, &bakeryMerger::cakeCount, &bakeryMergeObject::cakePrefab, "cake"},
    {eggToken, cheeseToken, &bakeryMerger::cakeCount, &bakeryMergeObject::cakePrefab, "cake"},
};

const MergeRule* ruleFor(int32_t target, int32_t dragged) {
  for (const MergeRule& r : kMergeRules)
    if (r.target == target && r.dragged == dragged) return &r;
  return nullptr;
}

bool isCell(int32_t row) { return row >= 1 && row <= kCells; }

// The cell a contact is with, or 0.
int32_t cellOf(GameObject& other) {
  if (!other.compareTag("bluff")) return 0;
  auto* cell = other.get<bakeryMergeCollider>();
  return cell && isCell(cell->row) ? cell->row : 0;
}

}  // namespace

// --- tokens ---

void bakeryMergeObject::awake() { merger = findWithTag("merge manager"); }

void bakeryMergeObject::start() {
  for (int k = 0; k < kCells; ++k) cPos[static_cast<size_t>(k)] = {kTokenColumns[k % 4], kTokenRows[k / 4], 0};
  rectTransform = getComponent<RectTransform>();
  canvasGroup = getComponent<CanvasGroup>();
  subCanvas = findWithTag("sub canvas");
  if (hay) invoke(&bakeryMergeObject::snapHay, kSnapDelay);
}

// A developer's shortcut: every token jumps to the first free cell.
void bakeryMergeObject::update() {
  if (Input::getKeyDown("space")) hayReposition();
}

bakeryMerger* bakeryMergeObject::board() const { return merger ? merger->get<bakeryMerger>() : nullptr; }

void bakeryMergeObject::hayReposition() { moveToFreeCell(); }

int32_t bakeryMergeObject::moveToFreeCell() {
  bakeryMerger* b = board();
  if (!b) return 0;
  for (size_t k = 0; k < kCells; ++k) {
    if (b->p[k] != 0 || !b->col[k]) continue;
    transform().setPosition(b->col[k]->transform().position());
    return static_cast<int32_t>(k + 1);
  }
  return 0;
}

// The hay token's own move onto the board. It takes its cell at once rather than at its first
// contact, so a board hidden meanwhile, or a hand-over counting free cells, cannot give that
// cell away twice.
void bakeryMergeObject::snapHay() {
  bakeryMerger* b = board();
  if (!b) return;
  if (waitingForCell_) {
    waitingForCell_ = false;
    --b->waitingHay_;
  }
  if (!gameObject().activeSelf()) return;  // merged away before it landed
  if (int32_t cell = moveToFreeCell()) b->p[static_cast<size_t>(cell - 1)] = 1;
}

void bakeryMergeObject::onTriggerEnter2D(GameObject& other) {
  int32_t row = cellOf(other);
  bakeryMerger* b = board();
  if (!row || !b) return;
  b->p[static_cast<size_t>(row - 1)] = 1;
  pos = row;
  cells_.insert(row);
}

void bakeryMergeObject::onTriggerExit2D(GameObject& other) {
  int32_t row = cellOf(other);
  bakeryMerger* b = board();
  if (!row || !b) return;
  b->p[static_cast<size_t>(row - 1)] = 0;
  pos = 0;
  cells_.erase(row);
}

void bakeryMergeObject::releaseCells(int32_t keep) {
  bakeryMerger* b = board();
  if (!b) return;
  for (int32_t row : cells_)
    if (row != keep) b->p[static_cast<size_t>(row - 1)] = 0;
}

void bakeryMergeObject::decollide() {
  bakeryMerger* b = board();
  if (!b) return;
  if (isCell(pos)) b->p[static_cast<size_t>(pos - 1)] = 0;
  releaseCells(0);
}

// --- dragging and merging ---

void bakeryMergeObject::onBeginDrag(const PointerEvent&) {
  selected = 1;
  if (canvasGroup) {
    canvasGroup->blocksRaycasts = false;  // so the token under the pointer takes the drop
    canvasGroup->alpha = kDraggedAlpha;
  }
}

// The pointer moves in pixels and the token in canvas units: on any screen the token stays
// under the finger.
void bakeryMergeObject::onDrag(const PointerEvent& e) {
  if (!rectTransform) return;
  Canvas* canvas = canvasOf(gameObject());
  float scale = canvas ? canvas->scaleFactor() : 1;
  if (!(scale > 0)) return;
  rectTransform->setAnchoredPosition(rectTransform->anchoredPosition() + e.delta / scale);
}

void bakeryMergeObject::onEndDrag(const PointerEvent&) {
  selected = 0;
  if (canvasGroup) {
    canvasGroup->blocksRaycasts = true;
    canvasGroup->alpha = 1;
  }
}

// A board hidden under a held token ends the drag with no event of its end: the token must not
// come back see-through and out of the pointer's reach.
void bakeryMergeObject::onDisable() {
  if (selected == 1) onEndDrag({});
}

void bakeryMergeObject::onDrop(const PointerEvent& e) {
  bakeryMerger* b = board();
  if (b) b->checkGoalShortAfter();
  if (selected == 1 || !e.dragged) return;
  auto* dragged = e.dragged->get<bakeryMergeObject>();
  if (!dragged || dragged == this) return;
  const MergeRule* rule = ruleFor(type, dragged->type);
  if (!rule) return;
  if (b) ++(b->*rule->count);
  if (isCell(pos)) {
    GameObject& product = instantiate(this->*rule->product, subCanvas.get());
    product.transform().setLocalPosition(cPos[static_cast<size_t>(pos - 1)]);
    product.setTag(rule->tag);
  }
  // The product takes the target's cell; whatever else the two lay on is free again.
  dragged->releaseCells(pos);
  releaseCells(pos);
  dragged->gameObject().setActive(false);
  gameObject().setActive(false);
}

// --- the manager: hay and products ---

void bakeryMerger::placeGrass() { spawnHay(); }

// One token per call: bales handed over while a chain runs join the same count, so every
// running chain ends when the count is used up and together they make exactly the bales.
void bakeryMerger::spawnHay() {
  if (hayCount <= 0) return;
  GameObject& token = instantiate(hayPrefab, subCanvas.get());
  token.transform().setLocalPosition(kSpawnPoint);
  if (auto* t = token.get<bakeryMergeObject>(); t && t->hay) {
    t->waitingForCell_ = true;
    ++waitingHay_;
  }
  --hayCount;
  invoke(&bakeryMerger::spawnHay, kSpawnInterval);
}

int32_t bakeryMerger::freeCells() const {
  int32_t free = 0;
  for (int32_t flag : p) free += flag == 0;
  return std::max(0, free - std::max(0, hayCount) - waitingHay_);
}

void bakeryMerger::checkGoalShortAfter() { invoke(&bakeryMerger::checkGoal, kGoalCheckDelay); }
