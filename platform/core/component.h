#pragma once
#include <cstddef>
#include <vector>

#include "platform/core/object.h"

namespace engine {

class GameObject;
class Transform;
class World;

// Anything attached to a game object. The engine owns it; code holds Refs.
class Component : public Object {
 public:
  GameObject& gameObject() const;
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
  // The owner's address alone, for fetching ahead; never read through.
  const void* ownerForFetch() const { return owner_; }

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
};

// A pass over a list of components fetches the ones some steps ahead, and their objects, so
// that it does not wait on each in turn.
template <class C>
void fetchAhead(const std::vector<C*>& list, size_t i, size_t n) {
  constexpr size_t kComponent = 16, kObject = 8;
  if (i + kComponent < n) {
    // The engine's fields and the first of a game's behaviour.
    const char* c = reinterpret_cast<const char*>(list[i + kComponent]);
    __builtin_prefetch(c);
    __builtin_prefetch(c + 64);
  }
  if (i + kObject < n) {
    const char* o = reinterpret_cast<const char*>(list[i + kObject]->ownerForFetch());
    __builtin_prefetch(o);
    __builtin_prefetch(o + 64);
  }
}

}  // namespace engine
