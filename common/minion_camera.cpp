/*
 * Keeps the camera at the target's position minus targetPos, the world-space vector from camera to
 * target measured once at start.
 */
#include "common/minion_camera.h"

using namespace engine;

// With no target yet, targetPos keeps its value, zero by default.
void minionCamera::start() {
  if (target) targetPos = target->transform().position() - transform().position();
}

void minionCamera::fixedUpdate() {
  if (target) transform().setPosition(target->transform().position() - targetPos);
}

void minionCamera::setKnife() { target = knife; }

void minionCamera::setBall() { target = ball; }
