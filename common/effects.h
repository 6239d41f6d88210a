#pragma once
// Effects left to themselves: a template (a burst, a splash, a death puff) copied into the
// scene at a point, where it plays out and removes itself.
#include "platform/core/engine.h"

namespace kit {

// The effect at `position`, keeping the rotation its template gives it (a fountain that points
// up stays pointing up). It is placed while it is built, so it wakes, and starts emitting,
// where it belongs. Nothing happens for an empty template.
void spawnEffect(const engine::Template& effect, engine::vec3 position);
// The same with `rotation` in place of the template's (engine::kIdentity for none).
void spawnEffect(const engine::Template& effect, engine::vec3 position, engine::quat rotation);

}  // namespace kit
