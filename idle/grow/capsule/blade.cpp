/*
 * Spins a blade about a pivot, asking its machine for the turn rate once a second and pausing
 * while that machine is full.
 */
#include "idle/grow/capsule/blade.h"

#include "idle/grow/capsule/capsule.h"

using namespace engine;

namespace {
constexpr vec3 kDown{0, -1, 0};
}  // namespace

capsulePlayer* defaultBlade::machine() const { return parent ? parent->get<capsulePlayer>() : nullptr; }

void defaultBlade::start() { invokeRepeating(&defaultBlade::getSpeed, 0, 1); }

void defaultBlade::getSpeed() {
  if (capsulePlayer* m = machine()) rotationSpeed = m->knifeSpeed;
}

void defaultBlade::update() {
  capsulePlayer* m = machine();
  if (!canRotate || (m && !m->hasRoom())) return;
  // Without a target the blade turns in place about its own position.
  vec3 pivot = target ? target->transform().position() : transform().position();
  transform().rotateAround(pivot, kDown, rotationSpeed * Time::deltaTime());
}
