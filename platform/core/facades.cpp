/*
 * Lets game code use time, scenes and objects without holding a world: nearly all of these
 * functions forward to World::current(), so they act on whichever world is current at the call.
 * The two destroy functions go by their argument's own world instead.
 */
#include "platform/core/objects.h"
#include "platform/core/time.h"

namespace engine {

float Time::deltaTime() { return World::current().deltaTime(); }
float Time::unscaledDeltaTime() { return World::current().unscaledDeltaTime(); }
// A constant of the engine, so this one needs no current world.
float Time::fixedDeltaTime() { return World::kFixedStep; }
// The world's time is narrowed to float here, so small steps get lost as the value grows.
float Time::time() { return static_cast<float>(World::current().time()); }
float Time::unscaledTime() { return static_cast<float>(World::current().unscaledTime()); }
float Time::timeScale() { return World::current().timeScale(); }
void Time::setTimeScale(float scale) { World::current().setTimeScale(scale); }
long Time::frameCount() { return static_cast<long>(World::current().frameCount()); }

void Scenes::load(std::string_view name) { World::current().loadScene(name); }
const std::string& Scenes::active() { return World::current().activeScene(); }

GameObject& instantiate(const Template& t, GameObject* parent) { return World::current().instantiate(t, parent); }
GameObject& instantiate(const Template& t, vec3 position, GameObject* parent) {
  return World::current().instantiate(t, position, parent);
}
GameObject& instantiate(const Template& t, vec3 position, quat rotation, GameObject* parent) {
  return World::current().instantiate(t, position, rotation, parent);
}
GameObject& instantiate(const Template& t, vec3 position, vec3 eulerDegrees, GameObject* parent) {
  return World::current().instantiate(t, position, eulerDegrees, parent);
}
// Asks the object for its world, so an object is destroyed where it lives even while another world
// is current.
void destroy(GameObject& object, float delay) { object.world().destroy(object, delay); }
void destroy(Component& component) { component.world().destroy(component); }
GameObject* findWithTag(std::string_view tag) { return World::current().findWithTag(tag); }
std::vector<GameObject*> findAllWithTag(std::string_view tag) { return World::current().findAllWithTag(tag); }
GameObject* findObject(std::string_view name) { return World::current().find(name); }

}  // namespace engine
