#pragma once
// Upgrade stands and upgrade ladders.
//
// A ladder is a stat's fixed sequence of steps: the stat's value, the level text shown for it,
// the price of the next step and the next value. The top step shows the top text ("Max" or
// "MAX") and sells nothing. Values are found by exact comparison, also for real stats (the
// values are float constants, stored and read back unchanged), so a value from elsewhere is on
// no step: its row keeps its labels and its button buys nothing.
#include <span>
#include <string>
#include <string_view>

#include "idle/common/money.h"
#include "platform/core/engine.h"

namespace idle {

// Whether a purchase needs money at least the price or strictly more than it.
enum class PriceRule { atLeast, moreThan };

template <class V>
struct LadderStep {
  static constexpr int kTop = -1;

  V value{};
  const char* levelText = nullptr;  // none where the game builds the level label itself
  int price = kTop;
  V next{};

  bool top() const { return price < 0; }
};

template <class V>
class UpgradeLadder {
 public:
  constexpr UpgradeLadder(std::span<const LadderStep<V>> steps, PriceRule rule, const char* topText = "Max")
      : steps_(steps), rule_(rule), topText_(topText) {}

  const LadderStep<V>* find(V value) const {
    for (const auto& s : steps_)
      if (s.value == value) return &s;
    return nullptr;
  }

  // "$" and the price, or the top text.
  std::string priceText(const LadderStep<V>& s) const {
    return s.top() ? std::string(topText_) : "$" + engine::str(s.price);
  }

  // Writes a menu row for `value`: the step's level text (where it has one) and its price
  // text. A value on no step leaves both labels as they are; returns whether it was found.
  template <class Label>
  bool writeRow(V value, const engine::Ref<Label>& levelLabel, const engine::Ref<Label>& priceLabel) const {
    const LadderStep<V>* s = find(value);
    if (!s) return false;
    if (s->levelText && levelLabel) levelLabel->text = s->levelText;
    if (priceLabel) priceLabel->text = priceText(*s);
    return true;
  }

  template <class M>
  bool affordable(const LadderStep<V>& s, M money) const {
    if (s.top()) return false;
    return rule_ == PriceRule::atLeast ? money >= static_cast<M>(s.price) : money > static_cast<M>(s.price);
  }

  // A buy button: on the stat's step, with money enough, the price is paid and the stat takes
  // the next value. Returns whether it bought; nothing changes otherwise.
  template <class M>
  bool buy(V& stat, M& money) const {
    const LadderStep<V>* s = find(stat);
    if (!s || !affordable(*s, money)) return false;
    money -= static_cast<M>(s->price);
    stat = s->next;
    return true;
  }
  // The same, and at once "money" and the stat's own key are stored.
  template <class M>
  bool buy(V& stat, std::string_view statKey, M& money) const {
    if (!buy(stat, money)) return false;
    storeValue(kMoneyKey, money);
    storeValue(statKey, stat);
    return true;
  }

 private:
  std::span<const LadderStep<V>> steps_;
  PriceRule rule_;
  const char* topText_;
};

// The zone side of an upgrade stand, tag "upgrade": the menu shows when the walker's contact
// with the stand begins and hides when it ends (and by the menu's `close`); the rows are
// written while the contact persists (once per physics step), or every frame wherever the
// walker is.
struct UpgradeStand {
  enum class Rows { whileInContact, everyFrame };
  static constexpr const char* kTag = "upgrade";

  Rows rows = Rows::whileInContact;

  static bool isStand(const engine::GameObject& zone) { return zone.compareTag(kTag); }
  // True when `zone` is the stand.
  bool contactBegan(const engine::GameObject& zone, const engine::Ref<engine::GameObject>& menu) const;
  // True when `zone` is the stand and the rows are due at this contact step.
  bool contactPersists(const engine::GameObject& zone) const;
  // True when `zone` is the stand.
  bool contactEnded(const engine::GameObject& zone, const engine::Ref<engine::GameObject>& menu) const;
  bool rowsEachFrame() const { return rows == Rows::everyFrame; }
  static void close(const engine::Ref<engine::GameObject>& menu);
};

}  // namespace idle
