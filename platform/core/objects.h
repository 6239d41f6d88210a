/*
 * Declares the free functions through which game code makes objects from a Template, destroys
 * objects or components, and looks objects up by tag or name.
 */
#pragma once
// Game-facing object operations on the current world.
#include <string_view>
#include <vector>

#include "platform/core/world.h"

namespace engine {

GameObject& instantiate(const Template& t, GameObject* parent = nullptr);
// With the template's own rotation.
GameObject& instantiate(const Template& t, vec3 position, GameObject* parent = nullptr);
GameObject& instantiate(const Template& t, vec3 position, quat rotation, GameObject* parent = nullptr);
GameObject& instantiate(const Template& t, vec3 position, vec3 eulerDegrees, GameObject* parent = nullptr);
// Only this overload takes a delay; the component one below has none.
void destroy(GameObject& object, float delay = 0.0f);
void destroy(Component& component);
GameObject* findWithTag(std::string_view tag);
std::vector<GameObject*> findAllWithTag(std::string_view tag);
GameObject* findObject(std::string_view name);

}  // namespace engine
