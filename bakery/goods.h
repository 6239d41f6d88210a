#pragma once
// The nine farm goods. The walker carries them in one stack each, the buildings take them as
// inputs and make them as products, and the sell zone buys them by the unit.
#include <cstdint>

namespace bakery {

enum class Good { hay, milk, cheese, meat, egg, flour, burger, cake, log };

struct GoodRow {
  Good good;
  const char* name;
  const char* countKey;  // the walker's carried count; the cake house owns "cakeCount"
  const char* taskKey;   // units still to sell in this farm level; hay has no task
  int32_t price;         // per unit at the sell zone
  int32_t stackSize;     // objects of the walker's stack, the most it can show
};

// In the order of Good, which is also the order the walker redraws its stacks in.
inline constexpr GoodRow kGoods[] = {
    {Good::hay, "hay", "hayCount", nullptr, 10, 10},
    {Good::milk, "milk", "milkCount", "milkTask", 30, 10},
    {Good::cheese, "cheese", "cheeseCount", "cheeseTask", 70, 8},
    {Good::meat, "meat", "meatCount", "meatTask", 50, 10},
    {Good::egg, "egg", "eggCount", "eggTask", 20, 10},
    {Good::flour, "flour", "flourCount", "flourTask", 15, 8},
    {Good::burger, "burger", "burgerCount", "burgerTask", 90, 8},
    {Good::cake, "cake", "cakeCountPlayer", "cakeTask", 160, 8},
    {Good::log, "log", "logCount", "logTask", 25, 10},
};

// The sell zone takes the first of these that is carried, and all of it.
inline constexpr Good kSellOrder[] = {Good::hay, Good::flour,  Good::milk, Good::cheese, Good::meat,
                                      Good::egg, Good::burger, Good::cake, Good::log};

constexpr const GoodRow& row(Good g) { return kGoods[static_cast<int>(g)]; }

}  // namespace bakery
