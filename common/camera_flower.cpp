/*
 * Polls the runner's `began` flag on each fixed step, so nothing has to notify the camera of the
 * start.
 */
#include "common/camera_flower.h"

#include "runners/common/runner_motion.h"
#include "runners/gates/dualhole/dualhole.h"

using namespace engine;

namespace {

// The dual-hole runner's forward speed.
constexpr float kScrollSpeed = 4.5f;

}  // namespace

void cameraFlower::start() { startPos = transform().position(); }

void cameraFlower::fixedUpdate() {
  auto* runner = player ? player->get<dualholePlayer>() : nullptr;
  if (runner && runner->began) runners::moveForward(transform(), kScrollSpeed);
}

// Before start() has run, startPos is still zero and this would move the camera to the origin.
void cameraFlower::resetPos() { transform().setPosition(startPos); }
