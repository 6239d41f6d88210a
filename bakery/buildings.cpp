/*
 * Turns delivered goods into products for the bakery's animal pens and processing houses. The
 * rules are free functions over bundles of pointers, Input, Pen and House, which each building
 * makes from its own fields for every call, so the state stays in the component and in the stored
 * preferences. At start a building loads its saved values and lays out finished products; a
 * repeating tick moves stock into progress and saves; update finishes a product once progress is
 * full and places it. Loading has to come before the first tick, which would otherwise save over
 * the stored values.
 */
#include "bakery/buildings.h"

#include <algorithm>
#include <cmath>

#include "bakery/bakery.h"
#include "idle/grow/capsule/blade.h"

using namespace engine;

namespace bakery {

void startInputs(std::span<const Input> inputs) {
  for (const Input& in : inputs) {
    *in.stock = Prefs::getFloat(in.stockKey, 0);
    refreshPile(in);
  }
}

// Turns the delivered units into stock and empties the delivery count, so a second call adds
// nothing. The stock is not capped here; the building's next update does that.
void takeInputs(std::span<const Input> inputs) {
  for (const Input& in : inputs) {
    *in.stock += kStockPerUnit * static_cast<float>(*in.delivered);
    *in.delivered = 0;
  }
  for (const Input& in : inputs) refreshPile(in);
  for (const Input& in : inputs) Prefs::setFloat(in.stockKey, *in.stock);
}

void refreshPile(const Input& in) {
  float stock = *in.stock;
  int32_t hundreds = 0;
  int32_t shown = 0;
  if (stock > 0) {
    hundreds = std::min(static_cast<int32_t>(std::floor(stock / kStockPerUnit)), kPileSize);
    shown = std::max(1, hundreds);
  }
  for (int32_t i = 0; i < kPileSize; ++i) (*in.pile[static_cast<size_t>(i)])->setActive(i < shown);
  *in.need = kPileSize - hundreds;
}

// --- animal pens ---

float rate(int32_t animals) { return animals >= 1 && animals <= kMaxAnimals ? 1 + animals / 2.0f : 0; }

// Maps progress to bar segments 13 wide: 5 gives segment 0, 30 gives 2. Progress past the last
// band stays on the last segment, so the index can't leave the bar.
int32_t barSegment(float progress) {
  constexpr float kBand = 13;
  if (progress >= kBand * (kBarSegments - 1)) return kBarSegments - 1;
  if (progress < kBand) return 0;
  return static_cast<int32_t>(std::floor(progress / kBand));
}

namespace {

// One segment shown, or none for -1.
void showBar(std::span<const ObjectField> bar, int32_t shown) {
  for (int32_t i = 0; i < kBarSegments; ++i) (*bar[static_cast<size_t>(i)])->setActive(i == shown);
}

void placeAt(const Pen& pen, int32_t slot) {
  instantiate(*pen.product, (*pen.slots)[static_cast<size_t>(slot - 1)], kIdentity);
}

}  // namespace

// Loads a pen from the store and returns true on its first run, which the cowshed uses for the
// tutorial. The slots are filled before products are placed on them, and the first-run defaults
// are written before the values are read back.
bool startPen(const Pen& pen) {
  const PenKind& k = *pen.kind;
  // Five slots a row: for i = 6 the cowshed takes slotX[1] and slotZ[1], that is x -21 and z
  // 16.95.
  for (int32_t i = 0; i < kSlots; ++i)
    (*pen.slots)[static_cast<size_t>(i)] = {k.slotX[static_cast<size_t>(i % 5)], k.slotY,
                                            k.slotZ[static_cast<size_t>(i / 5)]};
  *pen.first = Prefs::getInt(k.firstKey, 0);
  // The field keeps the 0 it has read; only the stored flag becomes 1, so the next load is no
  // first run.
  bool firstRun = *pen.first == 0;
  if (firstRun) {
    Prefs::setInt(k.firstKey, 1);
    Prefs::setInt(k.animalKey, 1);
    Prefs::setInt(k.productCountKey, 0);
    Prefs::setFloat(pen.input.stockKey, 0);
    Prefs::setFloat(k.progressKey, 0);
  }
  *pen.animals = Prefs::getInt(k.animalKey, 1);
  *pen.products = Prefs::getInt(k.productCountKey, 0);
  *pen.input.stock = Prefs::getFloat(pen.input.stockKey, 0);
  *pen.progress = Prefs::getFloat(k.progressKey, 0);
  // One copy for each stored product; a count outside 1 to kSlots places nothing.
  if (*pen.products >= 1 && *pen.products <= kSlots)
    for (int32_t slot = 1; slot <= *pen.products; ++slot) placeAt(pen, slot);
  refreshPile(pen.input);
  return firstRun;
}

// One tick of a pen, which saves the state from before its own conversion. A full pen with stock
// left converts nothing and its bar keeps the segment it showed; without stock the bar is hidden.
void producePen(const Pen& pen) {
  refreshPile(pen.input);
  Prefs::setFloat(pen.input.stockKey, *pen.input.stock);
  Prefs::setFloat(pen.kind->progressKey, *pen.progress);
  Prefs::setInt(pen.kind->productCountKey, *pen.products);
  if (*pen.input.stock > 0 && *pen.products < kSlots) {
    // One animal moves 1.5 from stock to progress, four move 3; a count outside 1 to kMaxAnimals
    // moves nothing. The last step can take the stock below 0, as 1 - 1.5 = -0.5, which then
    // counts as empty.
    float r = rate(*pen.animals);
    *pen.input.stock -= r;
    *pen.progress += r;
    showBar(pen.bar, barSegment(*pen.progress));
  } else if (*pen.input.stock <= 0) {
    showBar(pen.bar, -1);
  }
}

// Runs each frame from update. Stock above stockCap is cut here, and progress that has reached
// kProductAt starts again at 0, with any excess dropped. It only counts the product: on true the
// caller must place it.
bool completeProduct(const Pen& pen) {
  *pen.input.stock = std::min(*pen.input.stock, pen.kind->stockCap);
  if (*pen.progress < kProductAt) return false;
  *pen.progress = 0;
  ++*pen.products;
  Prefs::setInt(pen.kind->productCountKey, *pen.products);
  return true;
}

// The newest product takes the slot numbered by the count, so this must follow the completeProduct
// that raised it.
void placeProduct(const Pen& pen) {
  if (*pen.products >= 1 && *pen.products <= kSlots) placeAt(pen, *pen.products);
}

// --- processing houses ---

namespace {

constexpr float kHouseRate = 2;  // of every input and of the progress, a tick
constexpr float kHouseCap = 1500;

void placeAt(const House& house, int32_t slot) {
  instantiate(*house.product, (*house.slots)[static_cast<size_t>(slot - 1)], house.kind->productTurn);
}

}  // namespace

// The houses' counterpart of startPen. A first run stores a product count of 0 itself, so
// productCountDefault applies only when the flag is stored without a count.
void startHouse(const House& house) {
  const HouseKind& k = *house.kind;
  // x changes after four slots, while z is listed for each slot by itself: in the mill i = 5 gives
  // x 3.75 and z -0.605.
  for (int32_t i = 0; i < kHouseSlots; ++i)
    (*house.slots)[static_cast<size_t>(i)] = {k.slotX[static_cast<size_t>(i / 4)], k.slotY,
                                              k.slotZ[static_cast<size_t>(i)]};
  *house.first = Prefs::getInt(k.firstKey, 0);
  if (*house.first == 0) {
    Prefs::setInt(k.firstKey, 1);
    for (const Input& in : house.inputs) Prefs::setFloat(in.stockKey, 0);
    Prefs::setFloat(k.progressKey, 0);
    Prefs::setInt(k.productCountKey, 0);
  }
  *house.products = Prefs::getInt(k.productCountKey, k.productCountDefault);
  *house.progress = Prefs::getFloat(k.progressKey, 0);
  for (const Input& in : house.inputs) *in.stock = Prefs::getFloat(in.stockKey, 0);
  if (*house.products >= 1 && *house.products <= kHouseSlots)
    for (int32_t slot = 1; slot <= *house.products; ++slot) placeAt(house, slot);
  for (const Input& in : house.inputs) refreshPile(in);
}

// One tick of a house; the result tells the caller what happened. Missing stock is tested before a
// lack of room, so a full house without stock reports outOfStock and hides its bar.
HouseTick produceHouse(const House& house) {
  for (const Input& in : house.inputs) refreshPile(in);
  for (const Input& in : house.inputs) Prefs::setFloat(in.stockKey, *in.stock);
  Prefs::setFloat(house.kind->progressKey, *house.progress);
  Prefs::setInt(house.kind->productCountKey, *house.products);
  // Every input is needed: a burger house with meat but no flour stands still.
  bool inStock = std::all_of(house.inputs.begin(), house.inputs.end(), [](const Input& in) { return *in.stock > 0; });
  if (!inStock) {
    showBar(house.bar, -1);
    return HouseTick::outOfStock;
  }
  if (*house.products >= kHouseSlots) return HouseTick::full;
  // Each input gives 2, but progress gains only 2 in all: the cake house uses up 6 of stock for 2
  // of progress.
  for (const Input& in : house.inputs) *in.stock -= kHouseRate;
  *house.progress += kHouseRate;
  showBar(house.bar, barSegment(*house.progress));
  return HouseTick::converted;
}

bool completeHouseProduct(const House& house) {
  // Unlike in a pen, the stock is also lifted to 0: 1 left less the rate of 2 would be -1 and
  // would shorten the next delivery.
  for (const Input& in : house.inputs) *in.stock = std::clamp(*in.stock, 0.0f, kHouseCap);
  if (*house.progress < kProductAt) return false;
  *house.progress = 0;
  ++*house.products;
  Prefs::setInt(house.kind->productCountKey, *house.products);
  return true;
}

void placeHouseProduct(const House& house) {
  if (*house.products >= 1 && *house.products <= kHouseSlots) placeAt(house, *house.products);
}

// Shows the first count animals and leaves the others as they are; a count of 0 hides the first. A
// count below 0 or above kMaxAnimals is ignored. At the maximum the sign and menu for buying go
// away.
void showAnimals(std::span<const ObjectField> animals, int32_t count, const Ref<GameObject>& buySign,
                 const Ref<GameObject>& buyMenu) {
  if (count == 0) {
    (*animals[0])->setActive(false);
    return;
  }
  if (count < 1 || count > kMaxAnimals) return;
  for (int32_t i = 0; i < count; ++i) (*animals[static_cast<size_t>(i)])->setActive(true);
  if (count == kMaxAnimals) {
    buySign->setActive(false);
    buyMenu->setActive(false);
  }
}

}  // namespace bakery

using bakery::Good;

// --- animal pens ---

namespace {

constexpr float kFirstTick = 0.5f;
// Five ticks a second: a pen with one animal gains 7.5 progress a second, a house 10.
constexpr float kTickPeriod = 0.2f;

// The cowshed stores at most ten units, the other pens fifteen.
constexpr bakery::PenKind kCowshed{
    "cowsFirst", "cowCount", "cowMilk", "cowMilkCount", 1000, {-22, -21, -20, -19, -18}, 0.91f, {17.74f, 16.95f}};
constexpr bakery::PenKind kPigPen{
    "pigsFirst", "pigCount", "pigMeat", "pigMeatCount", 1500, {-22, -20.5f, -19, -17.5f, -16}, 0.84f, {4, 3}};
constexpr bakery::PenKind kCoop{"chickensFirst",           "chickenCount", "chickenEgg",  "chickenEggCount", 1500,
                                {-22, -21, -20, -19, -18}, 0.946f,         {-7.5f, -8.5f}};

// The cowshed leads the first level's tutorial from feeding the cow to selling the milk.
playerBakery* tutorialWalker(const Ref<GameObject>& player, int32_t level, int32_t atMost) {
  // Gives the walker only on level 1 and while the tutorial has not passed atMost, the step before
  // the one the caller sets. Steps may be skipped but are not taken back: milk ready at step 2
  // jumps to 4, and hay delivered later does not return to 3.
  auto* w = player ? player->get<playerBakery>() : nullptr;
  return w && level == 1 && w->tutComplete <= atMost ? w : nullptr;
}
void tutorialStep(playerBakery& w, int32_t step, const char* line) {
  w.tutComplete = step;
  w.tutorialText->text = line;
}

}  // namespace

// hayCount holds delivered units, hay the stock they become and hayNeed the units still wanted.
// The entries point to this component's fields, so the array may be a temporary and writes through
// it still last.
std::array<bakery::Input, 1> bakeryCowProduction::inputs() {
  return {{{Good::hay, &hayNeed, &hayCount, &hay, "cowHay", {&h, &h2, &h3, &h4, &h5, &h6, &h7, &h8, &h9, &h10}}}};
}
std::array<bakery::ObjectField, bakery::kMaxAnimals> bakeryCowProduction::animals() {
  return {&c, &c2, &c3, &c4, &c5, &c6, &c7};
}
// milk is the progress towards the next unit, milkCount the finished units; cowCount sets the
// rate.
bakery::Pen bakeryCowProduction::pen() {
  return {&kCowshed,  inputs()[0],
          &milkObj,   &cowCount,
          &milkCount, &cowsFirst,
          &milk,      {&loading, &loading2, &loading3, &loading4, &loading5, &loading6, &loading7, &loading8},
          &milkPos};
}
// The level is read first because checkMilkStart asks it for the tutorial, and checkCow comes last
// because it shows the cowCount loaded there. The first tick comes half a second later and finds
// the values loaded.
void bakeryCowProduction::start() {
  level = Prefs::getInt("level", 1);
  invoke(&bakeryCowProduction::produceMilk, kFirstTick);
  checkMilkStart();
  checkCow();
}
void bakeryCowProduction::checkMilkStart() {
  if (!bakery::startPen(pen())) return;
  if (playerBakery* w = tutorialWalker(player, level, 1)) {
    w->arrow->setActive(false);
    tutorialStep(*w, 2, "Cut grass and feed the cow");
    cowBuyText->setActive(false);
  }
}
void bakeryCowProduction::update() {
  if (bakery::completeProduct(pen())) checkMilk();
}
// Each tick books the next before it works, so ticking goes on while the pen is full or empty.
void bakeryCowProduction::produceMilk() {
  invoke(&bakeryCowProduction::produceMilk, kTickPeriod);
  bakery::producePen(pen());
}
void bakeryCowProduction::checkMilk() {
  bakery::placeProduct(pen());
  if (playerBakery* w = milkCount >= 1 ? tutorialWalker(player, level, 3) : nullptr) {
    tutorialStep(*w, 4, "Collect and sell the milk");
    w->arrow->setActive(true);
  }
}
void bakeryCowProduction::takeHay() {
  bakery::takeInputs(inputs());
  if (playerBakery* w = tutorialWalker(player, level, 2)) tutorialStep(*w, 3, "Wait for milk to be produced");
}
void bakeryCowProduction::checkHay() { bakery::refreshPile(inputs()[0]); }
void bakeryCowProduction::checkCow() { bakery::showAnimals(animals(), cowCount, cowBuyText, cowBuyMenu); }

// The stored key pigHay keeps this pen's stock apart from that of the other buildings, whose
// fields have the same names.
std::array<bakery::Input, 1> bakeryPigProduction::inputs() {
  return {{{Good::hay, &hayNeed, &hayCount, &hay, "pigHay", {&h, &h2, &h3, &h4, &h5, &h6, &h7, &h8, &h9, &h10}}}};
}
std::array<bakery::ObjectField, bakery::kMaxAnimals> bakeryPigProduction::animals() {
  return {&c, &c2, &c3, &c4, &c5, &c6, &c7};
}
bakery::Pen bakeryPigProduction::pen() {
  return {
      &kPigPen,
      inputs()[0],
      &meatObj,
      &pigCount,
      &meatCount,
      &pigsFirst,
      &meat,
      {&loadingBar, &loadingBar2, &loadingBar3, &loadingBar4, &loadingBar5, &loadingBar6, &loadingBar7, &loadingBar8},
      &meatPos};
}
// checkPig has to follow checkMeatStart, which loads the pigCount it shows.
void bakeryPigProduction::start() {
  invoke(&bakeryPigProduction::produceMeat, kFirstTick);
  checkMeatStart();
  checkPig();
}
void bakeryPigProduction::checkMeatStart() { bakery::startPen(pen()); }
void bakeryPigProduction::update() {
  if (bakery::completeProduct(pen())) checkMeat();
}
void bakeryPigProduction::produceMeat() {
  invoke(&bakeryPigProduction::produceMeat, kTickPeriod);
  bakery::producePen(pen());
}
void bakeryPigProduction::checkMeat() { bakery::placeProduct(pen()); }
// Hay above the cap of 1500 stays in stock only until the next update cuts it.
void bakeryPigProduction::takeHay() { bakery::takeInputs(inputs()); }
void bakeryPigProduction::checkHay() { bakery::refreshPile(inputs()[0]); }
void bakeryPigProduction::checkPig() { bakery::showAnimals(animals(), pigCount, pigBuyText, pigBuyMenu); }

std::array<bakery::Input, 1> bakeryChickenProduction::inputs() {
  return {{{Good::hay, &hayNeed, &hayCount, &hay, "chickenHay", {&h, &h2, &h3, &h4, &h5, &h6, &h7, &h8, &h9, &h10}}}};
}
std::array<bakery::ObjectField, bakery::kMaxAnimals> bakeryChickenProduction::animals() {
  return {&c, &c2, &c3, &c4, &c5, &c6, &c7};
}
// egg is the progress here, eggObj the prefab laid on the slots.
bakery::Pen bakeryChickenProduction::pen() {
  return {
      &kCoop,
      inputs()[0],
      &eggObj,
      &chickenCount,
      &eggCount,
      &chickensFirst,
      &egg,
      {&loadingBar, &loadingBar2, &loadingBar3, &loadingBar4, &loadingBar5, &loadingBar6, &loadingBar7, &loadingBar8},
      &eggPos};
}
void bakeryChickenProduction::start() {
  invoke(&bakeryChickenProduction::produceEgg, kFirstTick);
  checkEggStart();
  checkChicken();
}
void bakeryChickenProduction::checkEggStart() { bakery::startPen(pen()); }
void bakeryChickenProduction::update() {
  if (bakery::completeProduct(pen())) checkEgg();
}
void bakeryChickenProduction::produceEgg() {
  invoke(&bakeryChickenProduction::produceEgg, kTickPeriod);
  bakery::producePen(pen());
}
void bakeryChickenProduction::checkEgg() { bakery::placeProduct(pen()); }
void bakeryChickenProduction::takeHay() { bakery::takeInputs(inputs()); }
void bakeryChickenProduction::checkHay() { bakery::refreshPile(inputs()[0]); }
// Called again after chickenCount has grown, it adds the new chickens to those already shown.
void bakeryChickenProduction::checkChicken() {
  bakery::showAnimals(animals(), chickenCount, chickenBuyText, chickenBuyMenu);
}

// --- processing houses ---

namespace {

// startHouse runs within start, so the values are loaded when this wait ends.
constexpr float kHouseFirstTick = 0.25f;

// Cheeses, burgers and cakes stand turned a quarter to the left; flour sacks lie on their back.
constexpr vec3 kTurnedLeft{0, -90, 0};
constexpr vec3 kLyingSack{-90, 90, 0};

// Both x values are the same, so the cheeses stand in one line along z, half a unit apart from
// -8.5 to -12.
constexpr bakery::HouseKind kDairy{"dairyFirst",
                                   "dairyCheese",
                                   "dairyCheeseCount",
                                   0,
                                   {4.9f, 4.9f},
                                   0.8f,
                                   {-8.5f, -9, -9.5f, -10, -10.5f, -11, -11.5f, -12},
                                   kTurnedLeft};
constexpr bakery::HouseKind kMill{"millFirst",
                                  "millFlour",
                                  "millFlourCount",
                                  0,
                                  {4.645f, 3.75f},
                                  0.56f,
                                  {0.235f, -0.605f, -1.435f, -2.235f, 0.235f, -0.605f, -1.435f, -2.235f},
                                  kLyingSack};
constexpr bakery::HouseKind kBurgerHouse{"burgerFirst",
                                         "burgerBurger",
                                         "burgerBurgerCount",
                                         0,
                                         {3.96f, 2.77f},
                                         0.577f,
                                         {-18.5f, -19.5f, -20.5f, -21.5f, -18.5f, -19.5f, -20.5f, -21.5f},
                                         kTurnedLeft};
// A store that holds the cake house's flag without its count reads five cakes.
constexpr bakery::HouseKind kCakeHouse{"cakeFirst",
                                       "cake",
                                       "cakeCount",
                                       5,
                                       {-16.252f, -14.83f},
                                       0.7f,
                                       {-16.646f, -17.986f, -19.414f, -20.83f, -16.646f, -17.986f, -19.414f, -20.83f},
                                       kTurnedLeft};

// A house's inputs live while its rules run on them.
template <class H>
void startOf(H& h) {
  // The array has one, two or three inputs depending on the house, hence auto; the House gets a
  // span that points into this local.
  auto in = h.inputs();
  bakery::startHouse(h.house(in));
}
template <class H>
bool completedIn(H& h) {
  auto in = h.inputs();
  return bakery::completeHouseProduct(h.house(in));
}
template <class H>
bakery::HouseTick tickOf(H& h) {
  auto in = h.inputs();
  return bakery::produceHouse(h.house(in));
}
template <class H>
void placeIn(H& h) {
  auto in = h.inputs();
  bakery::placeHouseProduct(h.house(in));
}

}  // namespace

std::array<bakery::Input, 1> bakeryDairy::inputs() {
  return {
      {{Good::milk, &milkNeed, &milkCount, &milk, "dairyMilk", {&m, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10}}}};
}
// cheese is the prefab here and cheeseProduction the progress, unlike in the pens, where the plain
// name is the progress.
bakery::House bakeryDairy::house(std::span<const bakery::Input> in) {
  return {
      &kDairy,
      in,
      &cheese,
      &cheeseCount,
      &dairyFirst,
      &cheeseProduction,
      {&loadingBar, &loadingBar2, &loadingBar3, &loadingBar4, &loadingBar5, &loadingBar6, &loadingBar7, &loadingBar8},
      &cheesePos};
}
void bakeryDairy::start() {
  invoke(&bakeryDairy::produceCheese, kHouseFirstTick);
  checkCheeseStart();
}
void bakeryDairy::checkCheeseStart() { startOf(*this); }
void bakeryDairy::update() {
  if (completedIn(*this)) checkCheese();
}
void bakeryDairy::produceCheese() {
  invoke(&bakeryDairy::produceCheese, kTickPeriod);
  tickOf(*this);
}
void bakeryDairy::checkCheese() { placeIn(*this); }
void bakeryDairy::takeMilk() { bakery::takeInputs(inputs()); }
void bakeryDairy::checkMilk() { bakery::refreshPile(inputs()[0]); }

std::array<bakery::Input, 1> bakeryMillProduction::inputs() {
  return {{{Good::hay, &hayNeed, &hayCount, &hay, "millHay", {&h, &h2, &h3, &h4, &h5, &h6, &h7, &h8, &h9, &h10}}}};
}
// The mill is named like the pens: flour is the progress, flourObj the prefab.
bakery::House bakeryMillProduction::house(std::span<const bakery::Input> in) {
  return {
      &kMill,
      in,
      &flourObj,
      &flourCount,
      &millFirst,
      &flour,
      {&loadingBar, &loadingBar2, &loadingBar3, &loadingBar4, &loadingBar5, &loadingBar6, &loadingBar7, &loadingBar8},
      &flourPos};
}
void bakeryMillProduction::start() {
  invoke(&bakeryMillProduction::produceFlour, kHouseFirstTick);
  checkFlourStart();
}
void bakeryMillProduction::checkFlourStart() { startOf(*this); }
void bakeryMillProduction::update() {
  if (completedIn(*this)) checkFlour();
}
// The fan starts with the first ticks of each product and stops at the first tick without
// hay; a full mill with hay left keeps it as it is.
void bakeryMillProduction::produceFlour() {
  invoke(&bakeryMillProduction::produceFlour, kTickPeriod);
  bakery::HouseTick tick = tickOf(*this);
  constexpr float kFanStartsBelow = 13;
  // Progress has already grown when it is compared: from 0 it reads 2, 4 and on to 12, so the
  // first six ticks of a product switch the fan on.
  if (tick == bakery::HouseTick::converted && flour < kFanStartsBelow) switchFan(true);
  if (tick == bakery::HouseTick::outOfStock) switchFan(false);
}
void bakeryMillProduction::switchFan(bool on) {
  // Without a fan, or without a blade component on it, nothing happens.
  if (auto* blade = fan ? fan->get<defaultBlade>() : nullptr) blade->canRotate = on;
}
void bakeryMillProduction::checkFlour() { placeIn(*this); }
void bakeryMillProduction::takeHay() { bakery::takeInputs(inputs()); }
void bakeryMillProduction::checkHay() { bakery::refreshPile(inputs()[0]); }

// The order counts: checkMeat takes element 0 and checkFlour element 1.
std::array<bakery::Input, 2> bakeryBurgerProduction::inputs() {
  return {{
      {Good::meat, &meatNeed, &meatCount, &meat, "burgerMeat", {&m, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10}},
      {Good::flour, &flourNeed, &flourCount, &flour, "burgerFlour", {&f, &f2, &f3, &f4, &f5, &f6, &f7, &f8, &f9, &f10}},
  }};
}
bakery::House bakeryBurgerProduction::house(std::span<const bakery::Input> in) {
  return {
      &kBurgerHouse,
      in,
      &burger,
      &burgerCount,
      &burgerFirst,
      &burgerProduction,
      {&loadingBar, &loadingBar2, &loadingBar3, &loadingBar4, &loadingBar5, &loadingBar6, &loadingBar7, &loadingBar8},
      &burgerPos};
}
void bakeryBurgerProduction::start() {
  invoke(&bakeryBurgerProduction::produceBurger, kHouseFirstTick);
  checkBurgerStart();
}
void bakeryBurgerProduction::checkBurgerStart() { startOf(*this); }
void bakeryBurgerProduction::update() {
  if (completedIn(*this)) checkburger();
}
void bakeryBurgerProduction::produceBurger() {
  invoke(&bakeryBurgerProduction::produceBurger, kTickPeriod);
  tickOf(*this);
}
void bakeryBurgerProduction::checkburger() { placeIn(*this); }
// Takes meat and flour in one go; a good that was not delivered adds 0 and keeps its stock.
void bakeryBurgerProduction::takeGoods() { bakery::takeInputs(inputs()); }
void bakeryBurgerProduction::checkMeat() { bakery::refreshPile(inputs()[0]); }
void bakeryBurgerProduction::checkFlour() { bakery::refreshPile(inputs()[1]); }

// The check methods at the end pick their pile by position in this list, so a new order has to be
// made in both places.
std::array<bakery::Input, 3> bakeryCakeProduction::inputs() {
  return {{
      {Good::milk, &milkNeed, &milkCount, &milk, "cakeMilk", {&m, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10}},
      {Good::flour, &flourNeed, &flourCount, &flour, "cakeFlour", {&f, &f2, &f3, &f4, &f5, &f6, &f7, &f8, &f9, &f10}},
      {Good::egg, &eggNeed, &eggCount, &egg, "cakeEgg", {&e, &e2, &e3, &e4, &e5, &e6, &e7, &e8, &e9, &e10}},
  }};
}
bakery::House bakeryCakeProduction::house(std::span<const bakery::Input> in) {
  return {
      &kCakeHouse,
      in,
      &cake,
      &cakeCount,
      &cakeFirst,
      &cakeProduction,
      {&loadingBar, &loadingBar2, &loadingBar3, &loadingBar4, &loadingBar5, &loadingBar6, &loadingBar7, &loadingBar8},
      &cakePos};
}
// produceCake is booked before the values are loaded, but runs only after the wait.
void bakeryCakeProduction::start() {
  invoke(&bakeryCakeProduction::produceCake, kHouseFirstTick);
  checkCakeStart();
}
void bakeryCakeProduction::checkCakeStart() { startOf(*this); }
void bakeryCakeProduction::update() {
  if (completedIn(*this)) checkCake();
}
void bakeryCakeProduction::produceCake() {
  // Ticking goes on while an input is missing, so work resumes at the next tick after a delivery.
  invoke(&bakeryCakeProduction::produceCake, kTickPeriod);
  tickOf(*this);
}
void bakeryCakeProduction::checkCake() { placeIn(*this); }
void bakeryCakeProduction::takeGoods() { bakery::takeInputs(inputs()); }
// Each of these redraws a single pile from the current stock and takes in no delivery.
void bakeryCakeProduction::checkMilk() { bakery::refreshPile(inputs()[0]); }
void bakeryCakeProduction::checkFlour() { bakery::refreshPile(inputs()[1]); }
void bakeryCakeProduction::checkEgg() { bakery::refreshPile(inputs()[2]); }
