/*
 * Matches contacts by the stand's tag, shows or hides the menu as they begin and end, and tells
 * the walker when its rows are due. A null menu is skipped.
 */
#include "idle/common/upgrade.h"

using namespace engine;

namespace idle {

bool UpgradeStand::contactBegan(const GameObject& zone, const Ref<GameObject>& menu) const {
  if (!isStand(zone)) return false;
  if (menu) menu->setActive(true);
  return true;
}

bool UpgradeStand::contactPersists(const GameObject& zone) const {
  // With everyFrame this is false even on the stand.
  return isStand(zone) && rows == Rows::whileInContact;
}

bool UpgradeStand::contactEnded(const GameObject& zone, const Ref<GameObject>& menu) const {
  if (!isStand(zone)) return false;
  close(menu);
  return true;
}

void UpgradeStand::close(const Ref<GameObject>& menu) {
  if (menu) menu->setActive(false);
}

}  // namespace idle
