#pragma once
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/contact.h"

namespace engine {

// Identifies a timed call by the member function it runs.
struct CallKey {
  alignas(8) unsigned char bytes[16] = {};
  friend bool operator==(const CallKey& a, const CallKey& b) {
    return std::memcmp(a.bytes, b.bytes, sizeof a.bytes) == 0;
  }
};

template <class T>
CallKey callKey(void (T::*method)()) {
  static_assert(sizeof(method) <= sizeof(CallKey::bytes));
  CallKey key;
  std::memcpy(key.bytes, &method, sizeof method);
  return key;
}

// A scene behaviour: override the callbacks the game needs.
class Behaviour : public Component {
 public:
  virtual void awake() {}
  virtual void start() {}
  virtual void update() {}
  virtual void fixedUpdate() {}
  virtual void lateUpdate() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

  virtual void onTriggerEnter(GameObject& /*other*/) {}
  virtual void onTriggerStay(GameObject& /*other*/) {}
  virtual void onTriggerExit(GameObject& /*other*/) {}
  virtual void onCollisionEnter(const Collision& /*c*/) {}
  virtual void onCollisionStay(const Collision& /*c*/) {}
  virtual void onCollisionExit(const Collision& /*c*/) {}
  virtual void onParticleCollision(GameObject& /*emitter*/) {}
  // Contacts of canvas boxes (BoxCollider2D).
  virtual void onTriggerEnter2D(GameObject& /*other*/) {}
  virtual void onTriggerStay2D(GameObject& /*other*/) {}
  virtual void onTriggerExit2D(GameObject& /*other*/) {}
  virtual void onCollisionEnter2D(GameObject& /*other*/) {}
  virtual void onCollisionStay2D(GameObject& /*other*/) {}
  virtual void onCollisionExit2D(GameObject& /*other*/) {}

  virtual void onPointerDown(const PointerEvent& /*e*/) {}
  virtual void onPointerUp(const PointerEvent& /*e*/) {}
  virtual void onBeginDrag(const PointerEvent& /*e*/) {}
  virtual void onDrag(const PointerEvent& /*e*/) {}
  virtual void onEndDrag(const PointerEvent& /*e*/) {}
  virtual void onDrop(const PointerEvent& /*e*/) {}

  // Timed calls run on scaled time and keep running while the object is hidden.
  template <class T>
  void invoke(void (T::*method)(), float delay) {
    schedule(callKey(method), &runMethod<T>, delay, 0.0f, false);
  }
  template <class T>
  void invokeRepeating(void (T::*method)(), float first, float period) {
    schedule(callKey(method), &runMethod<T>, first, period, true);
  }
  template <class T>
  void cancelInvoke(void (T::*method)()) {
    cancel(callKey(method));
  }
  void cancelInvoke();
  template <class T>
  bool isInvoking(void (T::*method)()) const {
    return pending(callKey(method));
  }
  bool isInvoking() const;

  bool started() const { return started_; }

  // The per-step callbacks a behaviour's class overrides, so the world's passes and the
  // contact delivery skip the ones that would do nothing.
  enum Hook : uint8_t {
    kUpdateHook = 1,
    kFixedUpdateHook = 2,
    kLateUpdateHook = 4,
    kTriggerStayHook = 8,
    kCollisionStayHook = 16,
    kAllHooks = 31
  };
  uint8_t hooks() const { return hooks_; }
  // A callback still named as this class's own is not overridden; one that T hides or
  // overloads counts as overridden.
  template <class T>
  static constexpr uint8_t hooksOf() {
    unsigned h = kAllHooks;
    if constexpr (requires { requires std::is_same_v<decltype(&T::update), void (Behaviour::*)()>; }) h &= ~kUpdateHook;
    if constexpr (requires { requires std::is_same_v<decltype(&T::fixedUpdate), void (Behaviour::*)()>; })
      h &= ~kFixedUpdateHook;
    if constexpr (requires { requires std::is_same_v<decltype(&T::lateUpdate), void (Behaviour::*)()>; })
      h &= ~kLateUpdateHook;
    if constexpr (requires { requires std::is_same_v<decltype(&T::onTriggerStay), void (Behaviour::*)(GameObject&)>; })
      h &= ~kTriggerStayHook;
    if constexpr (requires {
                    requires std::is_same_v<decltype(&T::onCollisionStay), void (Behaviour::*)(const Collision&)>;
                  })
      h &= ~kCollisionStayHook;
    return static_cast<uint8_t>(h);
  }

 private:
  friend class World;
  friend class GameObject;
  friend class TimedCalls;
  // A timed call runs the method its key names on its owner: nothing to allocate per call.
  using Runner = void (*)(Behaviour& owner, const CallKey& key);
  template <class T>
  static void runMethod(Behaviour& owner, const CallKey& key) {
    static_assert(std::is_base_of_v<Behaviour, T>);
    void (T::*method)();
    std::memcpy(&method, key.bytes, sizeof method);
    (static_cast<T&>(owner).*method)();
  }
  void schedule(CallKey key, Runner run, float delay, float period, bool repeating);
  void cancel(CallKey key);
  bool pending(CallKey key) const;

  bool awoken_ = false;
  bool started_ = false;
  uint8_t hooks_ = kAllHooks;     // set from the class by GameObject::add
  bool enabledNotified_ = false;  // onEnable delivered and not yet matched by onDisable
  // The first of this behaviour's calls pending in the world's timed calls, which link the
  // rest, so asking about or cancelling them never walks the other behaviours' calls. Four
  // bytes, so a game's own fields start in the behaviour's first cache line.
  uint32_t firstCall_ = UINT32_MAX;
};

}  // namespace engine
