#pragma once
// Game counters and the count display: a fixed row of scene objects of which the first N
// show, N a game counter.
#include <functional>
#include <vector>

#include "platform/core/engine.h"

namespace kit {

// The per-frame floor: a counter below `floor` is raised to it.
inline void floorCounter(int& counter, int floor = 0) {
  if (counter < floor) counter = floor;
}
inline void floorCounter(float& counter, float floor = 0) {
  if (counter < floor) counter = floor;
}

// Stepwise counting: the counter moves by single steps of +1 or -1, |delta| times, and
// `refresh` runs after each step. The incremental display stays exact only this way.
template <class F>
void countBy(int& counter, int delta, F&& refresh) {
  int step = delta < 0 ? -1 : 1;
  for (int i = 0; i != delta; i += step) {
    counter += step;
    refresh();
  }
}

class CountDisplay {
 public:
  // Item 1 first.
  std::vector<engine::Ref<engine::GameObject>> items;
  // Run for each item a refresh shows or hides (whether or not it was shown before), with the
  // item's number from 1.
  std::function<void(int item, engine::GameObject&)> onShow;
  std::function<void(int item, engine::GameObject&)> onHide;
  // Run by an incremental refresh at N = 0, after item 1 is hidden: where a game hooks its
  // out-of-items rule. A full refresh runs it only where the game's form says so.
  std::function<void()> onZero;
  bool fullFormRunsZeroHook = false;

  CountDisplay() = default;
  explicit CountDisplay(std::vector<engine::Ref<engine::GameObject>> row) : items(std::move(row)) {}

  int size() const { return static_cast<int>(items.size()); }

  // After a change of one: N = 0 hides item 1; 1 to K-1 shows item N and hides item N+1;
  // K shows item K; any other value (negative, above K) changes nothing.
  void refreshIncremental(int n);
  // Every item i shown exactly when i <= N, for N from 0 to K; any other value changes nothing.
  // At N = 0 the zero hook runs if `fullFormRunsZeroHook`.
  void refreshFull(int n);

  // Item i (from 1) is active in the scene.
  bool shown(int item) const;
  // How many leading items show, stopping at the first hidden one.
  int leadingShown() const;

 private:
  void set(int item, bool show);
};

}  // namespace kit
