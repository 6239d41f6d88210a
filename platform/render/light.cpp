/*
 * Walks the world's objects in order, passing over those inactive in the hierarchy, and returns
 * the first enabled light or null.
 */
#include "platform/render/light.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace engine {

const Light* Light::active(const World& world) {
  for (auto& o : world.objects()) {
    if (!o->activeInHierarchy()) continue;
    for (auto& c : o->components())
      if (auto* l = dynamic_cast<const Light*>(c.get()); l && l->isActiveAndEnabled()) return l;
  }
  return nullptr;
}

}  // namespace engine
