/*
 * Shows the first n objects of a row, either by touching only the items next to n or by rewriting
 * the whole row; both ways switch items through one setter that also runs the hooks.
 */
#include "common/counting.h"

using namespace engine;

namespace kit {

void CountDisplay::set(int item, bool show) {
  GameObject& object = *items[static_cast<size_t>(item - 1)];
  object.setActive(show);
  auto& hook = show ? onShow : onHide;
  if (hook) hook(item, object);
}

void CountDisplay::refreshIncremental(int n) {
  int k = size();
  if (n < 0 || n > k || k == 0) return;
  if (n == 0) {
    set(1, false);
    if (onZero) onZero();
    return;
  }
  set(n, true);
  // At n == k there is no item n + 1, so the test keeps the index inside the row.
  if (n < k) set(n + 1, false);
}

void CountDisplay::refreshFull(int n) {
  int k = size();
  if (n < 0 || n > k) return;
  for (int i = 1; i <= k; ++i) set(i, i <= n);
  if (n == 0 && fullFormRunsZeroHook && onZero) onZero();
}

bool CountDisplay::shown(int item) const {
  if (item < 1 || item > size()) return false;
  const auto& ref = items[static_cast<size_t>(item - 1)];
  return ref && ref->activeSelf();
}

int CountDisplay::leadingShown() const {
  int n = 0;
  while (n < size() && shown(n + 1)) ++n;
  return n;
}

}  // namespace kit
