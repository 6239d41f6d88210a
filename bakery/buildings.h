#pragma once
// The seven production buildings of the farm: three animal pens (cowshed, pig pen, chicken
// coop) and four processing houses (dairy, mill, burger house, cake house).
//
// Every building takes what the walker delivers into a stock per input, 100 stock a unit, and
// shows each stock as a pile of ten objects; its need is how many units it accepts now. On a
// tick every 0.2 s it turns stock into progress, and each time the progress reaches 100 it sets
// a product on the next of its slots, shown by an eight-segment bar meanwhile. An animal pen
// keeps 1 to 7 animals, which the walker buys, and converts faster the more it has, onto ten
// slots. A processing house converts at a fixed rate and only while every one of its one to
// three inputs is in stock, onto eight slots. These rules are written once below, and each
// building gives them its own fields and keys.
#include <array>
#include <cstdint>
#include <span>

#include "bakery/goods.h"
#include "platform/core/engine.h"

namespace bakery {

inline constexpr float kStockPerUnit = 100;
inline constexpr int32_t kPileSize = 10;
inline constexpr int32_t kMaxAnimals = 7;

using ObjectField = engine::Ref<engine::GameObject>*;

// One input of a building: the walker reads `need` and puts the units it hands over into
// `delivered` before it calls the building's take operation, which moves them into `stock`.
struct Input {
  Good good;
  int32_t* need;
  int32_t* delivered;
  float* stock;
  const char* stockKey;
  std::array<ObjectField, kPileSize> pile;
};

// Reads each input's stock (default 0) and shows its pile.
void startInputs(std::span<const Input> inputs);
// The take operation: every delivered unit joins its stock and the delivered counts are 0
// again; then every pile is shown and every stock key stored.
void takeInputs(std::span<const Input> inputs);
// The pile for the stock: hidden at 0 or less, else one object per full hundred (at least
// one, at most ten); the need is 10 less the full hundreds shown.
void refreshPile(const Input& input);

// What tells the three animal pens apart; the rest of their rules is one pen, below.
struct PenKind {
  const char* firstKey;         // first-run flag
  const char* animalKey;        // animals owned
  const char* progressKey;      // progress toward the next product
  const char* productCountKey;  // products standing
  float stockCap;
  std::array<float, 5> slotX;  // both rows share them
  float slotY;
  std::array<float, 2> slotZ;  // of slots 1 to 5 and 6 to 10
};
inline constexpr int32_t kSlots = 10;
inline constexpr int32_t kBarSegments = 8;
inline constexpr float kProductAt = 100;

// A pen's own fields, for the shared rules.
struct Pen {
  const PenKind* kind;
  Input input;
  const engine::Template* product;
  int32_t* animals;
  int32_t* products;
  int32_t* first;
  float* progress;
  std::array<ObjectField, kBarSegments> bar;
  std::array<engine::vec3, kSlots>* slots;
};

// Scene start but for the tick's schedule: writes the slots, starts a first run's keys (true
// then), reads the keys back, re-creates the standing products and refreshes the pile.
bool startPen(const Pen& pen);
// The tick, after the next one is scheduled: pile, save, then conversion at the animals' rate.
void producePen(const Pen& pen);
// Each frame: caps the stock; true when the progress completed a product, whose count is then
// raised and stored (the caller places it).
bool completeProduct(const Pen& pen);
// The product for the current count, at the slot of that count.
void placeProduct(const Pen& pen);
// Stock used and progress added per tick with `animals` animals; 0 outside 1 to 7.
float rate(int32_t animals);
// The one bar segment shown for `progress`, 0-based.
int32_t barSegment(float progress);

// --- processing houses ---

inline constexpr int32_t kHouseSlots = 8;

// What tells the four processing houses apart; the rest of their rules is one house, below.
struct HouseKind {
  const char* firstKey;         // first-run flag
  const char* progressKey;      // progress toward the next product
  const char* productCountKey;  // products standing
  int32_t productCountDefault;  // read for an absent count key
  std::array<float, 2> slotX;   // of slots 1 to 4 and 5 to 8
  float slotY;
  std::array<float, kHouseSlots> slotZ;
  engine::vec3 productTurn;  // Euler angles of a product on its slot
};

// A house's own fields, for the shared rules; `inputs` in the order the walker delivers them.
struct House {
  const HouseKind* kind;
  std::span<const Input> inputs;
  const engine::Template* product;
  int32_t* products;
  int32_t* first;
  float* progress;
  std::array<ObjectField, kBarSegments> bar;
  std::array<engine::vec3, kHouseSlots>* slots;
};

// What a house's tick did, for the mill's fan.
enum class HouseTick { converted, outOfStock, full };

// Scene start but for the tick's schedule: writes the slots, starts a first run's keys, reads
// the keys back, re-creates the standing products and refreshes every pile.
void startHouse(const House& house);
// The tick, after the next one is scheduled: piles, save, then 2 of every input into the
// progress while each is in stock and a slot is free.
HouseTick produceHouse(const House& house);
// Each frame: keeps every stock within 0 to 1500; true when the progress completed a product,
// whose count is then raised and stored (the caller places it).
bool completeHouseProduct(const House& house);
// The product for the current count, at the slot of that count, turned.
void placeHouseProduct(const House& house);

// The animals of a pen for `count`: 0 hides the first only; 1 to 7 show that many (hiding
// none); 7 also hides the buy sign and the buy menu, so no eighth is sold; any other count
// changes nothing.
void showAnimals(std::span<const ObjectField> animals, int32_t count, const engine::Ref<engine::GameObject>& buySign,
                 const engine::Ref<engine::GameObject>& buyMenu);

}  // namespace bakery

// --- animal pens ---

class bakeryCowProduction : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> h, h2, h3, h4, h5, h6, h7, h8, h9, h10;
  engine::Template milkObj;
  engine::Ref<engine::GameObject> cowBuyText;
  engine::Ref<engine::GameObject> cowBuyMenu;
  engine::Ref<engine::GameObject> c, c2, c3, c4, c5, c6, c7;
  engine::Ref<engine::GameObject> player;
  int32_t cowCount = 1;
  int32_t hayCount = 0;
  int32_t hayNeed = 0;
  int32_t milkCount = 0;
  int32_t cowsFirst = 0;
  int32_t level = 1;
  float hay = 0;
  float milk = 0;
  engine::Ref<engine::GameObject> loading, loading2, loading3, loading4, loading5, loading6, loading7, loading8;

  void start() override;
  void update() override;

  void takeHay();
  void checkHay();
  void checkCow();
  void produceMilk();
  void checkMilkStart();
  void checkMilk();

  std::array<bakery::Input, 1> inputs();
  std::array<bakery::ObjectField, bakery::kMaxAnimals> animals();
  bakery::Pen pen();

 private:
  std::array<engine::vec3, bakery::kSlots> milkPos{};  // milkPos to milkPos10
};

class bakeryPigProduction : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> h, h2, h3, h4, h5, h6, h7, h8, h9, h10;
  engine::Template meatObj;
  engine::Ref<engine::GameObject> pigBuyText;
  engine::Ref<engine::GameObject> pigBuyMenu;
  engine::Ref<engine::GameObject> c, c2, c3, c4, c5, c6, c7;
  int32_t pigCount = 1;
  int32_t hayCount = 0;
  int32_t hayNeed = 0;
  int32_t meatCount = 0;
  int32_t pigsFirst = 0;
  float hay = 0;
  float meat = 0;
  engine::Ref<engine::GameObject> loadingBar, loadingBar2, loadingBar3, loadingBar4, loadingBar5, loadingBar6,
      loadingBar7, loadingBar8;

  void start() override;
  void update() override;

  void takeHay();
  void checkHay();
  void checkPig();
  void produceMeat();
  void checkMeatStart();
  void checkMeat();

  std::array<bakery::Input, 1> inputs();
  std::array<bakery::ObjectField, bakery::kMaxAnimals> animals();
  bakery::Pen pen();

 private:
  std::array<engine::vec3, bakery::kSlots> meatPos{};  // meatPos to meatPos10
};

class bakeryChickenProduction : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> h, h2, h3, h4, h5, h6, h7, h8, h9, h10;
  engine::Template eggObj;
  engine::Ref<engine::GameObject> chickenBuyText;
  engine::Ref<engine::GameObject> chickenBuyMenu;
  engine::Ref<engine::GameObject> c, c2, c3, c4, c5, c6, c7;
  int32_t chickenCount = 1;
  int32_t hayCount = 0;
  int32_t hayNeed = 0;
  int32_t eggCount = 0;
  int32_t chickensFirst = 0;
  float hay = 0;
  float egg = 0;
  engine::Ref<engine::GameObject> loadingBar, loadingBar2, loadingBar3, loadingBar4, loadingBar5, loadingBar6,
      loadingBar7, loadingBar8;

  void start() override;
  void update() override;

  void takeHay();
  void checkHay();
  void checkChicken();
  void produceEgg();
  void checkEggStart();
  void checkEgg();

  std::array<bakery::Input, 1> inputs();
  std::array<bakery::ObjectField, bakery::kMaxAnimals> animals();
  bakery::Pen pen();

 private:
  std::array<engine::vec3, bakery::kSlots> eggPos{};  // eggPos to eggPos10
};

// --- processing houses ---

class bakeryDairy : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> m, m2, m3, m4, m5, m6, m7, m8, m9, m10;
  engine::Template cheese;
  int32_t milkCount = 0;
  int32_t milkNeed = 0;
  int32_t cheeseCount = 0;
  int32_t dairyFirst = 0;
  float milk = 0;
  float cheeseProduction = 0;
  engine::Ref<engine::GameObject> loadingBar, loadingBar2, loadingBar3, loadingBar4, loadingBar5, loadingBar6,
      loadingBar7, loadingBar8;

  void start() override;
  void update() override;

  void takeMilk();
  void checkMilk();
  void produceCheese();
  void checkCheeseStart();
  void checkCheese();

  std::array<bakery::Input, 1> inputs();
  bakery::House house(std::span<const bakery::Input> in);

 private:
  std::array<engine::vec3, bakery::kHouseSlots> cheesePos{};  // cheesePos to cheesePos8
};

// The mill's fan is a rotating knife on its own, which the mill switches while it works.
class bakeryMillProduction : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> h, h2, h3, h4, h5, h6, h7, h8, h9, h10;
  engine::Template flourObj;
  engine::Ref<engine::GameObject> fan;
  int32_t hayCount = 0;
  int32_t hayNeed = 0;
  int32_t flourCount = 0;
  int32_t millFirst = 0;
  float hay = 0;
  float flour = 0;
  engine::Ref<engine::GameObject> loadingBar, loadingBar2, loadingBar3, loadingBar4, loadingBar5, loadingBar6,
      loadingBar7, loadingBar8;

  void start() override;
  void update() override;

  void takeHay();
  void checkHay();
  void produceFlour();
  void checkFlourStart();
  void checkFlour();

  std::array<bakery::Input, 1> inputs();
  bakery::House house(std::span<const bakery::Input> in);

 private:
  void switchFan(bool on);
  std::array<engine::vec3, bakery::kHouseSlots> flourPos{};  // flourPos to flourPos8
};

class bakeryBurgerProduction : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> m, m2, m3, m4, m5, m6, m7, m8, m9, m10;
  engine::Ref<engine::GameObject> f, f2, f3, f4, f5, f6, f7, f8, f9, f10;
  engine::Template burger;
  int32_t meatCount = 0, flourCount = 0;
  int32_t meatNeed = 0, flourNeed = 0;
  int32_t burgerCount = 0;
  int32_t burgerFirst = 0;
  float meat = 0, flour = 0;
  float burgerProduction = 0;
  engine::Ref<engine::GameObject> loadingBar, loadingBar2, loadingBar3, loadingBar4, loadingBar5, loadingBar6,
      loadingBar7, loadingBar8;

  void start() override;
  void update() override;

  void takeGoods();
  void checkMeat();
  void checkFlour();
  void produceBurger();
  void checkBurgerStart();
  void checkburger();

  std::array<bakery::Input, 2> inputs();
  bakery::House house(std::span<const bakery::Input> in);

 private:
  std::array<engine::vec3, bakery::kHouseSlots> burgerPos{};  // burgerPos to burgerPos8
};

class bakeryCakeProduction : public engine::Behaviour {
 public:
  engine::Template cake;
  engine::Ref<engine::GameObject> m, m2, m3, m4, m5, m6, m7, m8, m9, m10;
  engine::Ref<engine::GameObject> f, f2, f3, f4, f5, f6, f7, f8, f9, f10;
  engine::Ref<engine::GameObject> e, e2, e3, e4, e5, e6, e7, e8, e9, e10;
  int32_t milkCount = 0, flourCount = 0, eggCount = 0;
  int32_t milkNeed = 0, flourNeed = 0, eggNeed = 0;
  int32_t cakeCount = 0;
  int32_t cakeFirst = 0;
  float milk = 0, flour = 0, egg = 0;
  float cakeProduction = 0;
  engine::Ref<engine::GameObject> loadingBar, loadingBar2, loadingBar3, loadingBar4, loadingBar5, loadingBar6,
      loadingBar7, loadingBar8;

  void start() override;
  void update() override;

  void takeGoods();
  void checkMilk();
  void checkFlour();
  void checkEgg();
  void produceCake();
  void checkCakeStart();
  void checkCake();

  std::array<bakery::Input, 3> inputs();
  bakery::House house(std::span<const bakery::Input> in);

 private:
  std::array<engine::vec3, bakery::kHouseSlots> cakePos{};  // cakePos to cakePos8
};
