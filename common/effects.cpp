/*
 * Copies an effect template into the scene at a point, skipping a template that tests false.
 */
#include "common/effects.h"

using namespace engine;

namespace kit {

void spawnEffect(const Template& effect, vec3 position) {
  if (effect) instantiate(effect, position);
}

void spawnEffect(const Template& effect, vec3 position, quat rotation) {
  if (effect) instantiate(effect, position, rotation);
}

}  // namespace kit
