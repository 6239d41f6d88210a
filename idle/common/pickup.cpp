#include "idle/common/pickup.h"

using namespace engine;

namespace idle {

bool FlyIn::approach(Transform& self, vec3 target, vec3 aim) const {
  vec3 gap = target - self.position();
  if (glm::dot(gap, gap) >= radiusSquared) return false;
  self.setPosition(moveTowards(self.position(), aim, speed * Time::deltaTime()));
  return true;
}

}  // namespace idle

void barberMoney::start() {
  player = findWithTag(fly.targetTag);
  invoke(&barberMoney::setFly, fly.delay);
}

void barberMoney::setFly() { canFly = true; }

// A scene without a target leaves the pickup lying where it was released.
void barberMoney::update() {
  if (!player) return;
  pos = transform().position();
  vec3 target = player->transform().position();
  diff = target - pos;
  if (canFly) fly.approach(transform(), target, target);
}

// A pickup released onto a walker already touches it before it may fly; that contact began
// too early to count, so one that persists into the flight credits as well.
void barberMoney::onTriggerEnter(GameObject& other) { collect(other); }
void barberMoney::onTriggerStay(GameObject& other) { collect(other); }

// Hiding drops the pickup's contacts at once, so it pays exactly once.
void barberMoney::collect(const GameObject& other) {
  if (!canFly || !player || !gameObject().activeSelf() || !other.compareTag(fly.targetTag)) return;
  if (credit) credit(*player);
  gameObject().setActive(false);
  destroy(gameObject());
}
