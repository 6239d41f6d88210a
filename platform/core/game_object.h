#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace engine {

class World;

// A world's layers by name. "Default", "orange" and "pass through" are layers 0, 1 and 2 in
// every world; further names are the world's own and take the next free index.
class LayerNames {
 public:
  LayerNames();
  int index(std::string_view name);  // registers unknown names
  const std::string& name(int layer) const;

 private:
  std::vector<std::string> names_;
};

// The current world's layers.
struct Layers {
  static int index(std::string_view name);  // registers unknown names
  static const std::string& name(int layer);
  static constexpr int kMax = 32;
};

class GameObject : public Object {
 public:
  GameObject();  // a detached object, used only as the stand-in of none
  GameObject(World& world, std::string name);
  ~GameObject() override;

  World& world() const;
  bool inWorld() const { return world_ != nullptr; }
  const std::string& name() const { return name_; }
  GameObject& setName(std::string name);
  const std::string& tag() const { return tag_; }
  GameObject& setTag(std::string tag);
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  GameObject& setLayer(int layer);
  GameObject& setLayer(std::string_view layerName);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_ && !destroyed_; }
  GameObject& setActive(bool active);
  bool isDestroyed() const { return destroyed_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  GameObject* parent() const;
  GameObject& setParent(GameObject* parent, bool keepWorldPose = true);
  // Pose setters for scene building (world values).
  GameObject& at(vec3 position);
  GameObject& atLocal(vec3 localPosition);
  GameObject& rotated(vec3 eulerDegrees);
  GameObject& scaled(vec3 scale);
  GameObject& scaled(float s) { return scaled(vec3(s)); }

  template <class T, class... Args>
  T& add(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    if constexpr (std::is_base_of_v<Behaviour, T>) static_cast<Behaviour&>(ref).hooks_ = Behaviour::hooksOf<T>();
    attach(std::move(owned));
    return ref;
  }
  template <class T>
  T* get() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getAll() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth first; inactive ones only when asked.
  template <class T>
  T* getInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = get<T>()) return t;
    for (Transform* c : transform_.children())
      if (T* t = c->gameObject().getInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getAllInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* getInParent() const {
    for (const GameObject* o = this; o; o = o->parent())
      if (T* t = o->get<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Bumped whenever a component is attached or freed, so caches of components can tell.
  unsigned componentRevision() const { return componentRevision_; }
  template <class F>
  void forEachBehaviour(F&& f) {
    for (size_t i = 0; i < components_.size(); ++i)
      if (auto* b = dynamic_cast<Behaviour*>(components_[i].get()); b && !b->isDestroyed()) f(*b);
  }

  // Survives scene loads, with its children and pending timed calls.
  void keepAcrossLoads();
  bool keptAcrossLoads() const { return kept_; }
  uint64_t creationIndex() const { return creationIndex_; }

 private:
  friend class World;
  friend class Transform;
  void attach(std::unique_ptr<Component> component);
  void parentChanged();
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) out.push_back(t);
    for (Transform* c : transform_.children()) c->gameObject().collectInChildren<T>(out, includeInactive);
  }

  // What the per-step passes read comes first, so an object's first two cache lines hold its
  // flags and its pose.
  World* world_ = nullptr;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // set by the world once the object is live
  bool live_ = false;               // built and handed to the world (awake may run)
  bool destroyed_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  bool kept_ = false;
  unsigned componentRevision_ = 0;
  uint64_t creationIndex_ = 0;
  std::string name_;
  std::string tag_ = "Untagged";
};

template <class T>
T* Component::getComponent() const {
  return gameObject().get<T>();
}

}  // namespace engine
