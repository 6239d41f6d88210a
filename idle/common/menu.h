#pragma once
// The upgrade menu most idle games show: a panel of rows each with a title, a level label and a
// buy button whose label is the price.
// Names: the row "speed" makes "speed title", "speed level", "speed button" and its label
// "speed price", so tests and games find them alike.
#include <span>
#include <string>

#include "common/scene_kit.h"
#include "platform/ui/widgets.h"

namespace idle {

template <class P>
struct MenuRow {
  const char* name;
  const char* title;
  engine::Ref<engine::Text>* levelLabel;  // where the game keeps the row's labels
  engine::Ref<engine::Text>* priceLabel;
  void (P::*buy)();
  // The labels as the scene sets them, which a value on no step of the ladder keeps.
  const char* level = "";
  const char* price = "";
};

struct MenuLook {
  engine::vec2 at{0, -560};  // below the walker, which the cameras keep mid-screen
  engine::vec2 size{940, 640};
  const char* title = "Upgrades";
  float firstRowY = 90;  // from the panel's centre
  float rowStep = 240;
};

// The panel, its title and its rows, top to bottom; built shown. The game adds its own close
// or start button to it.
engine::GameObject& menuPanel(engine::GameObject& canvas, const MenuLook& look);
struct RowLabels {
  engine::Ref<engine::Text> level;
  engine::Ref<engine::Text> price;
  kit::ButtonBuilder button;
};
RowLabels menuRow(engine::GameObject& menu, const char* name, const char* title, float y);

template <class P>
engine::GameObject& upgradeMenu(engine::GameObject& canvas, P& player, std::span<const MenuRow<P>> rows,
                                const MenuLook& look = {}) {
  engine::GameObject& menu = menuPanel(canvas, look);
  float y = look.firstRowY;
  for (const MenuRow<P>& r : rows) {
    RowLabels labels = menuRow(menu, r.name, r.title, y);
    labels.button.onClick(player, r.buy);
    labels.level->text = r.level;
    labels.price->text = r.price;
    *r.levelLabel = labels.level;
    *r.priceLabel = labels.price;
    y -= look.rowStep;
  }
  return menu;
}

// A small red "X" at the panel's top right corner.
kit::ButtonBuilder closeButton(engine::GameObject& menu, const MenuLook& look = {});
template <class P>
void closeButton(engine::GameObject& menu, P& player, void (P::*close)(), const MenuLook& look = {}) {
  closeButton(menu, look).onClick(player, close);
}

}  // namespace idle
