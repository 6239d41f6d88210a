/*
 * Builds the upgrade menu's scene objects: the panel with its heading, then one title, level label
 * and buy button per row, and the corner close button. Positions are worked out from the look's
 * size or the given row height, and callers attach the clicks.
 */
#include "idle/common/menu.h"

using namespace engine;

namespace idle {

namespace {
constexpr float kTitleHeight = 90;
constexpr float kColumn = 250;  // titles left of the centre, buttons right of it
}  // namespace

GameObject& menuPanel(GameObject& canvas, const MenuLook& look) {
  GameObject& menu = kit::panel(canvas, "upgrade menu").at(look.at).size(look.size);
  kit::text(menu, "title").at({0, look.size.y / 2 - 80}).size({700, 110}).value(look.title).fontSize(80);
  return menu;
}

RowLabels menuRow(GameObject& menu, const char* name, const char* title, float y) {
  std::string n = name;
  // Title and level sit 45 above and below y at 90 tall each, so they meet without overlapping.
  kit::text(menu, n + " title").at({-kColumn, y + 45}).size({380, kTitleHeight}).value(title).fontSize(64);
  Ref<Text> level =
      kit::text(menu, n + " level").at({-kColumn, y - 45}).size({380, kTitleHeight}).fontSize(60).get<Text>();
  kit::ButtonBuilder button = kit::button(menu, n + " button").at({kColumn - 30, y}).size({340, 150});
  Ref<Text> price = button.labelObject().setName(n + " price").get<Text>();
  return {level, price, button};
}

kit::ButtonBuilder closeButton(GameObject& menu, const MenuLook& look) {
  // For the default 940 by 640 panel this is (400, 250).
  return kit::button(menu, "close button")
      .at(look.size / 2.0f - vec2(70))
      .size({110, 110})
      .label("X")
      .colour(kit::colours::buttonRed);
}

}  // namespace idle
