#pragma once
// The farm's eight scripted levels: what each level hides, the selling tasks it sets and the
// three task slots that show them, the first level's tutorial with its guide arrow, the seven
// pay-in pads that unlock the buildings, the paid level-up and the way into the forest.
//
// A level's set-up runs once, at the first farm start of the level (the stored "levelDone" is
// one less than the level), and is stored at once with its tasks; the level ends when every
// task is sold and the farm reloads at the next level.
#include <array>
#include <cstdint>

#include "bakery/bakery.h"
#include "bakery/goods.h"
#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace bakery {

inline constexpr const char* kForestScene = "bakery forest";
inline constexpr int32_t kLevels = 8;
inline constexpr int32_t kTaskSlots = 3;

// A pay-in pad by its row: where its remaining price is stored, the full price, the flag it
// stores once paid and the walker's building object it shows.
struct UnlockRow {
  const char* neededKey;
  float price;
  const char* unlockKey;
  engine::Ref<engine::GameObject> playerBakery::*building;
};
inline constexpr UnlockRow kUnlockRows[] = {
    {"cowUnlockNeeded", 300, "cowsUnlocked", &playerBakery::cowStable},
    {"pigUnlockNeeded", 400, "pigsUnlocked", &playerBakery::pigStable},
    {"chickenUnlockNeeded", 250, "chickensUnlocked", &playerBakery::chickenStable},
    {"dairyUnlockNeeded", 400, "dairyUnlocked", &playerBakery::dairy},
    {"millUnlockNeeded", 450, "millUnlocked", &playerBakery::mill},
    {"burgerUnlockNeeded", 500, "burgerUnlocked", &playerBakery::burgerManager},
    {"cakeUnlockNeeded", 500, "cakeUnlocked", &playerBakery::cakeManager},
};
// The row of 1 to 7; none outside.
const UnlockRow* unlockRow(int32_t row);

// One task slot of a level: the good it shows and the units set at the level's set-up.
struct TaskSlot {
  Good good;
  int32_t units = 0;  // 0: the slot shows nothing on this level
};
using ObjectOfWalker = engine::Ref<engine::GameObject> playerBakery::*;
struct LevelRow {
  std::array<ObjectOfWalker, 9> hidden;  // at every visit; unused places are none
  const char* tutorial;                  // shown at the set-up; none leaves the text empty
  bool arrow;
  std::array<TaskSlot, kTaskSlots> slots;
};
// Levels 1 to 8; none outside, where nothing is hidden, set up or counted.
const LevelRow* levelRow(int32_t level);

}  // namespace bakery

// The guide arrow: it hangs over the walker and points at what the player should go to next.
class bakeryArrow : public engine::Behaviour {
 public:
  engine::vec3 cow{0}, sellPoint{0}, dairy{0}, pig{0}, forest{0};
  engine::Ref<engine::GameObject> player;

  void start() override;
  void update() override;
  void kill();

 private:
  const engine::vec3* target_ = nullptr;  // kept while the level names no new one
};

// A pay-in pad before a locked building. The walker pays into it while standing on it; at 0 it
// stores the building as unlocked, shows it and hides itself, also at every later scene start.
class bakeryUnlock : public engine::Behaviour {
 public:
  bool done = false;
  int32_t row = 1;
  float needed = 0;
  int32_t levelDone = 0;
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::TextMesh> priceText;

  void start() override;
  void update() override;
  // Stores what is left, and with it the balance whenever the walker is paying into this pad,
  // so money paid in is never stored spent without the pad storing it received.
  void save();
  void getDone();
};
