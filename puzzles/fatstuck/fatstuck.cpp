/*
 * Walks the eater in fixed steps, then turns and animates it each frame from the step last kept in
 * desiredPos. Touching a food hides it and hands the growth to the body's component, which raises
 * two blend shape weights.
 */
#include "puzzles/fatstuck/fatstuck.h"

#include "common/level_flow.h"
#include "idle/common/walker.h"
#include "puzzles/common/level_flow.h"

using namespace engine;

namespace {
constexpr float kGrowth = 100;  // on each of blend shapes 1 and 2, per food
}  // namespace

Ref<Animator> fatstuckPlayer::animator() const {
  Animator* a = gameObject().getInChildren<Animator>(true);
  return Ref<Animator>(a);
}

void fatstuckPlayer::start() {
  if (Ref<Animator> a = animator(); a && animIdle) a->setController(*animIdle);
}

void fatstuckPlayer::fixedUpdate() {
  idle::stopDrift(gameObject());
  desiredPos = mover.step(transform(), joystick);
}

void fatstuckPlayer::update() {
  if (Ref<Animator> a = animator(); a && animIdle && animWalk)
    animCalculationSpeed = idle::swapAnimation(a, desiredPos, *animWalk, *animIdle);
  mover.turn(transform(), desiredPos);
  if (puzzles::debugKey("space")) kit::show(stuckPanel);
  if (puzzles::debugKey("r")) kit::restartScene();
  if (puzzles::debugKey("w")) kit::showAll({wonPanel, wonParticle});
}

void fatstuckPlayer::onTriggerEnter(GameObject& other) {
  if (!other.compareTag("food")) return;
  // Hidden before the growth, so a food is used up even when no body is set.
  other.setActive(false);
  if (fatstuckBody* b = body ? body->get<fatstuckBody>() : nullptr) b->increase();
}

void fatstuckBody::start() { skinnedMeshRenderer = gameObject().get<BlendShapes>(); }

void fatstuckBody::increase() {
  // Empty until start has run, or when the object has no BlendShapes; the food then adds no
  // weight.
  if (!skinnedMeshRenderer) return;
  for (int shape : {1, 2}) skinnedMeshRenderer->setWeight(shape, skinnedMeshRenderer->weight(shape) + kGrowth);
}
