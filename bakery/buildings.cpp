#include "bakery/buildings.h"

#include <algorithm>
#include <cmath>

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

std::array<bakery::Input, 1> bakeryCowProduction::inputs() {
  return {{{Good::hay, &hayNeed, &hayCount, &hay, "cowHay", {&h, &h2, &h3, &h4, &h5, &h6, &h7, &h8, &h9, &h10}}}};
}
std::array<bakery::ObjectField, bakery::kMaxAnimals> bakeryCowProduction::animals() {
  return {&c, &c2, &c3, &c4, &c5, &c6, &c7};
}
void bakeryCowProduction::start() {
  cowCount = Prefs::getInt("cowCount", 1);
  bakery::startInputs(inputs());
  checkCow();
}
void bakeryCowProduction::takeHay() { bakery::takeInputs(inputs()); }
void bakeryCowProduction::checkHay() { bakery::refreshPile(inputs()[0]); }
void bakeryCowProduction::checkCow() { bakery::showAnimals(animals(), cowCount, cowBuyText, cowBuyMenu); }

std::array<bakery::Input, 1> bakeryPigProduction::inputs() {
  return {{{Good::hay, &hayNeed, &hayCount, &hay, "pigHay", {&h, &h2, &h3, &h4, &h5, &h6, &h7, &h8, &h9, &h10}}}};
}
std::array<bakery::ObjectField, bakery::kMaxAnimals> bakeryPigProduction::animals() {
  return {&c, &c2, &c3, &c4, &c5, &c6, &c7};
}
void bakeryPigProduction::start() {
  pigCount = Prefs::getInt("pigCount", 1);
  bakery::startInputs(inputs());
  checkPig();
}
void bakeryPigProduction::takeHay() { bakery::takeInputs(inputs()); }
void bakeryPigProduction::checkHay() { bakery::refreshPile(inputs()[0]); }
void bakeryPigProduction::checkPig() { bakery::showAnimals(animals(), pigCount, pigBuyText, pigBuyMenu); }

std::array<bakery::Input, 1> bakeryChickenProduction::inputs() {
  return {{{Good::hay, &hayNeed, &hayCount, &hay, "chickenHay", {&h, &h2, &h3, &h4, &h5, &h6, &h7, &h8, &h9, &h10}}}};
}
std::array<bakery::ObjectField, bakery::kMaxAnimals> bakeryChickenProduction::animals() {
  return {&c, &c2, &c3, &c4, &c5, &c6, &c7};
}
void bakeryChickenProduction::start() {
  chickenCount = Prefs::getInt("chickenCount", 1);
  bakery::startInputs(inputs());
  checkChicken();
}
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
