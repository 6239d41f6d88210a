#pragma once
// The merge board of "bakery2": a screen panel, the sub canvas, with a 4 by 4 grid of cells on
// which tokens lie. Hay the walker brings becomes hay tokens; the player drags a token onto
// another one, and hay on an animal makes the animal's product, two milks a cheese, meat and
// flour a burger, cheese and egg a cake. A row of goal icons asks for some of one product;
// a met goal hands those products to the walker and lays out the next goal.
//
// Cells are numbered 1 to 16, row-major from the top left; arrays over cells hold cell k at
// index k - 1.
#include <array>
#include <cstdint>
#include <set>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace bakery {
inline constexpr const char* kBoardScene = "bakery2";
inline constexpr int kCells = 16;

// A token's `type`. Burger and cake end the chain: no merge names them.
enum TokenType : int32_t {
  cowToken = 1,
  pigToken = 2,
  millToken = 3,
  chickenToken = 4,
  hayToken = 5,
  milkToken = 6,
  meatToken = 7,
  cheeseToken = 8,
  flourToken = 9,
  eggToken = 10,
  burgerToken = 11,
  cakeToken = 12,
};
}  // namespace bakery

class bakeryMerger;

// One token on the board.
class bakeryMergeObject : public engine::Behaviour {
 public:
  int32_t type = 0;
  int32_t selected = 0;  // 1 while dragged
  int32_t pos = 0;       // the cell entered last; 0 once it left one
  bool hay = false;      // hay tokens move onto the first free cell shortly after they are made
  engine::Ref<engine::GameObject> merger;
  engine::Ref<engine::GameObject> subCanvas;
  engine::Template milkPrefab, meatPrefab, eggPrefab, flourPrefab, cheesePrefab, burgerPrefab, cakePrefab;
  engine::Ref<engine::RectTransform> rectTransform;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  std::array<engine::vec3, bakery::kCells> cPos{};  // where a merge on each cell puts its product

  void awake() override;
  void start() override;
  void update() override;
  void onDisable() override;
  void onTriggerEnter2D(engine::GameObject& other) override;
  void onTriggerExit2D(engine::GameObject& other) override;
  void onBeginDrag(const engine::PointerEvent& e) override;
  void onDrag(const engine::PointerEvent& e) override;
  void onEndDrag(const engine::PointerEvent& e) override;
  void onDrop(const engine::PointerEvent& e) override;

  void hayReposition();
  // Frees the cells the token lies on; a met goal calls it on each product it removes.
  void decollide();

 private:
  friend class bakeryMerger;
  void snapHay();
  int32_t moveToFreeCell();  // the cell it moved to, or 0 when all are taken
  bakeryMerger* board() const;
  // Frees every cell the token still overlaps but `keep`; hiding a token ends no contact.
  void releaseCells(int32_t keep);

  std::set<int32_t> cells_;  // every cell the token overlaps now
  bool waitingForCell_ = false;
};

// One cell: a trigger tagged "bluff" with its number.
class bakeryMergeCollider : public engine::Behaviour {
 public:
  int32_t row = 0;
};

// The board's manager, on the object tagged "merge manager".
class bakeryMerger : public engine::Behaviour {
 public:
  // The board.
  int32_t hayCount = 0;  // hay tokens still to make
  // Products merged since the last met goal.
  int32_t milkCount = 0, meatCount = 0, eggCount = 0, flourCount = 0, cheeseCount = 0, burgerCount = 0, cakeCount = 0;
  std::array<int32_t, bakery::kCells> p{};                          // occupied cells, one bit each
  std::array<engine::Ref<engine::GameObject>, bakery::kCells> col;  // the cells, where hay snaps to
  engine::Ref<engine::GameObject> subCanvas;
  engine::Template hayPrefab;
  std::array<engine::vec3, bakery::kCells> pos{};  // where goal layouts put animals

  // The goals and the board's own level.
  int32_t level = 1;
  int32_t finishedGoal = 0;
  int32_t goal = 0;
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> goalPar;
  engine::Ref<engine::GameObject> levelUpObj, selfCollideObj, gleamPar;
  engine::Ref<engine::GameObject> pigPuppet, chickenPuppet;
  engine::Ref<engine::GameObject> unlockPanel;
  engine::Ref<engine::GameObject> cowImage;
  engine::Template cowPrefab, pigPrefab, millPrefab, chickenPrefab;
  engine::Template milkGoal, meatGoal, flourGoal, eggGoal, cheeseGoal, burgerGoal, cakeGoal;
  std::array<engine::vec3, bakery::kCells> rPos{};  // the board grid in this visit's cell order
  std::array<engine::vec3, 4> gPos{};               // the goal row

  void start() override;

  // The walker brings hay: it raises hayCount by the bales it hands over, then calls this.
  void placeGrass();
  void spawnHay();
  // Cells still free once the hay on its way has landed: the most hay the board can take now.
  int32_t freeCells() const;
  // Every drop on a token asks for a goal test shortly after.
  void checkGoalShortAfter();

  void checkGoal();
  void levelUp();
  void openUnlockMenu();
  void closeUnlockMenu();
  void unlockCow();
  void unlockDairy();
  void setRandomPos();
  void setGoal();
  void resetPar();

 private:
  friend class bakeryMergeObject;
  int32_t waitingHay_ = 0;  // hay tokens made that have not picked their cell yet
};
