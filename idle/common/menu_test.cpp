/*
 * Builds a two-row menu with a close button in a test world, then looks the objects up by their
 * derived names and clicks them. It checks that the labels handed back to the game are the ones in
 * the scene and that each button reaches its own method.
 */
#include "idle/common/menu.h"

#include <gtest/gtest.h>

#include "platform/testing/test_world.h"

using namespace engine;

namespace {

struct Shop : Behaviour {
  Ref<Text> speedLevel, speedPrice, powerLevel, powerPrice;
  int speedBought = 0, powerBought = 0, closed = 0;
  void buySpeed() { ++speedBought; }
  void buyPower() { ++powerBought; }
  void close() { ++closed; }
};

TEST(IdleMenu, RowsKeepTheirLabelsWhereTheGameLooksAndTheirButtonsBuy) {
  TestWorld t;
  Shop* shop = nullptr;
  t.build([&](World& w) {
    shop = &w.create("shop").add<Shop>();
    GameObject& canvas = kit::canvas(w);
    const idle::MenuRow<Shop> rows[] = {
        {"speed", "Speed", &shop->speedLevel, &shop->speedPrice, &Shop::buySpeed, "LVL 1", "$50"},
        {"power", "Power", &shop->powerLevel, &shop->powerPrice, &Shop::buyPower},
    };
    GameObject& menu = idle::upgradeMenu<Shop>(canvas, *shop, rows);
    idle::closeButton(menu, *shop, &Shop::close);
  });
  t.step();
  EXPECT_EQ(shop->speedLevel.get(), t.find("speed level")->get<Text>());
  EXPECT_EQ(shop->speedPrice.get(), t.find("speed price")->get<Text>());
  // The power row gives no level or price, so its label takes the empty default.
  EXPECT_EQ(shop->powerPrice.get(), t.find("power price")->get<Text>());
  EXPECT_EQ(t.find("power title")->get<Text>()->text, "Power");
  EXPECT_EQ(shop->speedLevel->text, "LVL 1");
  EXPECT_EQ(shop->speedPrice->text, "$50");
  EXPECT_EQ(shop->powerPrice->text, "");

  // Two clicks on one row and one on the other give different counts, so swapped buttons would
  // show.
  ASSERT_TRUE(t.click(*t.find("power button")));
  ASSERT_TRUE(t.click(*t.find("power button")));
  ASSERT_TRUE(t.click(*t.find("speed button")));
  ASSERT_TRUE(t.click(*t.find("close button")));
  EXPECT_EQ(shop->powerBought, 2);
  EXPECT_EQ(shop->speedBought, 1);
  EXPECT_EQ(shop->closed, 1);
  EXPECT_EQ(t.errors(), 0);
}

}  // namespace
