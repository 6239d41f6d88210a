#include "bakery/buildings.h"

#include <algorithm>
#include <cmath>

#include "bakery/bakery.h"

using namespace engine;

namespace bakery {

void startInputs(std::span<const Input> inputs) {
  for (const Input& in : inputs) {
    *in.stock = Prefs::getFloat(in.stockKey, 0);
    refreshPile(in);
  }
}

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

int32_t barSegment(float progress) {
  constexpr float kBand = 13;
  if (progress >= kBand * (kBarSegments - 1)) return kBarSegments - 1;
  if (progress < kBand) return 0;
  return static_cast<int32_t>(std::floor(progress / kBand));
}

namespace {

void showBar(const Pen& pen, int32_t shown) {
  for (int32_t i = 0; i < kBarSegments; ++i) (*pen.bar[static_cast<size_t>(i)])->setActive(i == shown);
}

void placeAt(const Pen& pen, int32_t slot) {
  instantiate(*pen.product, (*pen.slots)[static_cast<size_t>(slot - 1)], kIdentity);
}

}  // namespace

bool startPen(const Pen& pen) {
  const PenKind& k = *pen.kind;
  for (int32_t i = 0; i < kSlots; ++i)
    (*pen.slots)[static_cast<size_t>(i)] = {k.slotX[static_cast<size_t>(i % 5)], k.slotY,
                                            k.slotZ[static_cast<size_t>(i / 5)]};
  *pen.first = Prefs::getInt(k.firstKey, 0);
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
  if (*pen.products >= 1 && *pen.products <= kSlots)
    for (int32_t slot = 1; slot <= *pen.products; ++slot) placeAt(pen, slot);
  refreshPile(pen.input);
  return firstRun;
}

void producePen(const Pen& pen) {
  refreshPile(pen.input);
  Prefs::setFloat(pen.input.stockKey, *pen.input.stock);
  Prefs::setFloat(pen.kind->progressKey, *pen.progress);
  Prefs::setInt(pen.kind->productCountKey, *pen.products);
  if (*pen.input.stock > 0 && *pen.products < kSlots) {
    float r = rate(*pen.animals);
    *pen.input.stock -= r;
    *pen.progress += r;
    showBar(pen, barSegment(*pen.progress));
  } else if (*pen.input.stock <= 0) {
    showBar(pen, -1);
  }
}

bool completeProduct(const Pen& pen) {
  *pen.input.stock = std::min(*pen.input.stock, pen.kind->stockCap);
  if (*pen.progress < kProductAt) return false;
  *pen.progress = 0;
  ++*pen.products;
  Prefs::setInt(pen.kind->productCountKey, *pen.products);
  return true;
}

void placeProduct(const Pen& pen) {
  if (*pen.products >= 1 && *pen.products <= kSlots) placeAt(pen, *pen.products);
}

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
  auto* w = player ? player->get<playerBakery>() : nullptr;
  return w && level == 1 && w->tutComplete <= atMost ? w : nullptr;
}
void tutorialStep(playerBakery& w, int32_t step, const char* line) {
  w.tutComplete = step;
  w.tutorialText->text = line;
}

}  // namespace

std::array<bakery::Input, 1> bakeryCowProduction::inputs() {
  return {{{Good::hay, &hayNeed, &hayCount, &hay, "cowHay", {&h, &h2, &h3, &h4, &h5, &h6, &h7, &h8, &h9, &h10}}}};
}
std::array<bakery::ObjectField, bakery::kMaxAnimals> bakeryCowProduction::animals() {
  return {&c, &c2, &c3, &c4, &c5, &c6, &c7};
}
bakery::Pen bakeryCowProduction::pen() {
  return {&kCowshed,  inputs()[0],
          &milkObj,   &cowCount,
          &milkCount, &cowsFirst,
          &milk,      {&loading, &loading2, &loading3, &loading4, &loading5, &loading6, &loading7, &loading8},
          &milkPos};
}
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
void bakeryPigProduction::takeHay() { bakery::takeInputs(inputs()); }
void bakeryPigProduction::checkHay() { bakery::refreshPile(inputs()[0]); }
void bakeryPigProduction::checkPig() { bakery::showAnimals(animals(), pigCount, pigBuyText, pigBuyMenu); }

std::array<bakery::Input, 1> bakeryChickenProduction::inputs() {
  return {{{Good::hay, &hayNeed, &hayCount, &hay, "chickenHay", {&h, &h2, &h3, &h4, &h5, &h6, &h7, &h8, &h9, &h10}}}};
}
std::array<bakery::ObjectField, bakery::kMaxAnimals> bakeryChickenProduction::animals() {
  return {&c, &c2, &c3, &c4, &c5, &c6, &c7};
}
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
void bakeryChickenProduction::checkChicken() {
  bakery::showAnimals(animals(), chickenCount, chickenBuyText, chickenBuyMenu);
}

// --- processing houses ---

std::array<bakery::Input, 1> bakeryDairy::inputs() {
  return {
      {{Good::milk, &milkNeed, &milkCount, &milk, "dairyMilk", {&m, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10}}}};
}
void bakeryDairy::start() { bakery::startInputs(inputs()); }
void bakeryDairy::takeMilk() { bakery::takeInputs(inputs()); }
void bakeryDairy::checkMilk() { bakery::refreshPile(inputs()[0]); }

std::array<bakery::Input, 1> bakeryMillProduction::inputs() {
  return {{{Good::hay, &hayNeed, &hayCount, &hay, "millHay", {&h, &h2, &h3, &h4, &h5, &h6, &h7, &h8, &h9, &h10}}}};
}
void bakeryMillProduction::start() { bakery::startInputs(inputs()); }
void bakeryMillProduction::takeHay() { bakery::takeInputs(inputs()); }
void bakeryMillProduction::checkHay() { bakery::refreshPile(inputs()[0]); }

std::array<bakery::Input, 2> bakeryBurgerProduction::inputs() {
  return {{
      {Good::meat, &meatNeed, &meatCount, &meat, "burgerMeat", {&m, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10}},
      {Good::flour, &flourNeed, &flourCount, &flour, "burgerFlour", {&f, &f2, &f3, &f4, &f5, &f6, &f7, &f8, &f9, &f10}},
  }};
}
void bakeryBurgerProduction::start() { bakery::startInputs(inputs()); }
void bakeryBurgerProduction::takeGoods() { bakery::takeInputs(inputs()); }
void bakeryBurgerProduction::checkMeat() { bakery::refreshPile(inputs()[0]); }
void bakeryBurgerProduction::checkFlour() { bakery::refreshPile(inputs()[1]); }

std::array<bakery::Input, 3> bakeryCakeProduction::inputs() {
  return {{
      {Good::milk, &milkNeed, &milkCount, &milk, "cakeMilk", {&m, &m2, &m3, &m4, &m5, &m6, &m7, &m8, &m9, &m10}},
      {Good::flour, &flourNeed, &flourCount, &flour, "cakeFlour", {&f, &f2, &f3, &f4, &f5, &f6, &f7, &f8, &f9, &f10}},
      {Good::egg, &eggNeed, &eggCount, &egg, "cakeEgg", {&e, &e2, &e3, &e4, &e5, &e6, &e7, &e8, &e9, &e10}},
  }};
}
void bakeryCakeProduction::start() { bakery::startInputs(inputs()); }
void bakeryCakeProduction::takeGoods() { bakery::takeInputs(inputs()); }
void bakeryCakeProduction::checkMilk() { bakery::refreshPile(inputs()[0]); }
void bakeryCakeProduction::checkFlour() { bakery::refreshPile(inputs()[1]); }
void bakeryCakeProduction::checkEgg() { bakery::refreshPile(inputs()[2]); }
