#pragma once
#include "platform/core/object.h"

namespace engine {

class GameObject;
class Transform;
class World;

// Anything attached to a game object. The engine owns it; code holds Refs.
class Component : public Object {
 public:
  GameObject& gameObject() const { return owner_ ? *owner_ : detached(); }
  Transform& transform() const;
  World& world() const;
  template <class T>
  T* getComponent() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled and on an object that is active in the hierarchy, and not destroyed. Kept in the
  // component itself, so the passes over thousands of components read nothing else.
  bool isActiveAndEnabled() const { return live_; }
  bool isDestroyed() const { return destroyed_; }

 protected:
  // Engine hooks for the services built on components (physics, navigation, rendering).
  virtual void attached() {}        // right after the component is added
  virtual void enabledChanged() {}  // after setEnabled changed the flag
  virtual void activeChanged() {}   // the owner's activity in the hierarchy changed
  virtual void destroying() {}      // destroyed: no callbacks from here on
  virtual void liveChanged() {}     // isActiveAndEnabled changed, for whatever reason

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool destroyed_ = false;
  bool live_ = false;  // what isActiveAndEnabled answers; set wherever one of its inputs changes
  void refreshLive();
  static GameObject& detached();  // the owner of components never attached
};

}  // namespace engine
