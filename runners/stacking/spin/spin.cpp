#include "runners/stacking/spin/spin.h"

using namespace engine;

namespace {
constexpr float kCoinOrbitSpeed = 100;  // degrees per second
}

void Rotate::update() { transform().rotate(eulerAngles * speed * Time::deltaTime(), Space::self); }

void carWheel::update() { transform().rotate(kForward, -(speed * Time::deltaTime()), Space::self); }

void coinRotate::update() {
  // A coin whose target is gone has nothing to circle.
  if (!target) return;
  transform().rotateAround(target->transform().position(), kUp, kCoinOrbitSpeed * Time::deltaTime());
}
