/*
 * Holds the parts of a game object that need its world: layers, tags, activity, parenting and
 * attaching components. Setters change the object's own field first and then tell the world, so
 * the world works from the new state. Most return the object, so a scene can chain them while
 * building.
 */
#include "platform/core/game_object.h"

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace engine {

LayerNames::LayerNames() : names_{"Default", "orange", "pass through"} {}

// Looking up an unknown name also registers it: with three names built in, the first new one gets
// index 3. Once the table is full, further names fall back to layer 0.
int LayerNames::index(std::string_view name) {
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return static_cast<int>(i);
  if (names_.size() >= static_cast<size_t>(Layers::kMax)) {
    Log::error("too many layers; \"" + std::string(name) + "\" goes to Default");
    return 0;
  }
  names_.emplace_back(name);
  return static_cast<int>(names_.size() - 1);
}

const std::string& LayerNames::name(int layer) const {
  // A static string, because the function returns a reference that must outlive the call.
  static const std::string none;
  return layer >= 0 && static_cast<size_t>(layer) < names_.size() ? names_[static_cast<size_t>(layer)] : none;
}

int Layers::index(std::string_view name) { return World::current().layerNames().index(name); }
const std::string& Layers::name(int layer) { return World::current().layerNames().name(layer); }

GameObject::GameObject() : transform_(*this) {}
GameObject::GameObject(World& world, std::string name) : world_(&world), transform_(*this), name_(std::move(name)) {}
GameObject::~GameObject() = default;

// An object made without a world answers with the current one.
World& GameObject::world() const {
  if (!world_) return World::current();
  return *world_;
}

GameObject& GameObject::setName(std::string name) {
  name_ = std::move(name);
  return *this;
}
GameObject& GameObject::setTag(std::string tag) {
  if (tag == tag_) return *this;
  std::string before = std::move(tag_);
  tag_ = std::move(tag);
  // The world gets the old tag as well, since the object itself now holds only the new one.
  if (world_) world_->retagged(*this, before);
  return *this;
}
GameObject& GameObject::setLayer(std::string_view layerName) { return setLayer(world().layerNames().index(layerName)); }

GameObject& GameObject::setLayer(int layer) {
  // A bad index leaves the layer as it was.
  if (layer < 0 || layer >= Layers::kMax) {
    Log::warning("layer " + std::to_string(layer) + " is out of range; kept " + std::to_string(layer_));
    return *this;
  }
  layer_ = layer;
  return *this;
}

GameObject& GameObject::setActive(bool active) {
  if (activeSelf_ == active) return *this;
  activeSelf_ = active;
  // Skipped for an object that is not live or has no world; only its own flag changes then.
  if (world_ && live_) world_->applyActivity(*this);
  return *this;
}

GameObject* GameObject::parent() const {
  Transform* p = transform_.parent();
  return p ? &p->gameObject() : nullptr;
}

GameObject& GameObject::setParent(GameObject* parent, bool keepWorldPose) {
  transform_.setParent(parent ? &parent->transform() : nullptr, keepWorldPose);
  return *this;
}

void GameObject::parentChanged() {
  if (world_ && live_) world_->applyActivity(*this);
}

GameObject& GameObject::at(vec3 position) {
  transform_.setPosition(position);
  return *this;
}
GameObject& GameObject::atLocal(vec3 position) {
  transform_.setLocalPosition(position);
  return *this;
}
GameObject& GameObject::rotated(vec3 eulerDegrees) {
  transform_.setEulerAngles(eulerDegrees);
  return *this;
}
GameObject& GameObject::scaled(vec3 scale) {
  transform_.setLocalScale(scale);
  return *this;
}

void GameObject::keepAcrossLoads() { kept_ = true; }

// Takes ownership of the component and brings it to life in a fixed order. The owner is set first
// because refreshLive reads it, and the component is in the list before attached runs, so that
// hook finds a complete object with its activity settled. The world hears of a behaviour last,
// after its own hook has finished.
void GameObject::attach(std::unique_ptr<Component> component) {
  // Stays valid after the pointer is moved into the list, as the component itself does not move.
  Component& c = *component;
  c.owner_ = this;
  c.refreshLive();
  components_.push_back(std::move(component));
  ++componentRevision_;
  if (world_) ++world_->componentRevision_;
  c.attached();
  if (auto* b = dynamic_cast<Behaviour*>(&c); b && world_) world_->behaviourAdded(*b);
}

}  // namespace engine
