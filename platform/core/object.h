#pragma once
// Weak handles. An object's life token dies when the object is freed; every Ref to it
// then reads as none. Calling through a none Ref logs an error and lands on a shared
// stand-in, so game code never touches freed memory.
#include <cstddef>
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "platform/core/pool.h"

namespace engine {

struct LifeToken {
  bool alive = true;
};

// Game objects and components: each lives in the engine's pools, starting on a cache line.
class Object {
 public:
  static void* operator new(std::size_t size) { return pool::allocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept { pool::release(block, size); }

  Object() : token_(std::make_shared<LifeToken>()) {}
  virtual ~Object() { token_->alive = false; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

 private:
  std::shared_ptr<LifeToken> token_;
};

void reportNoneAccess(const char* what);

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), token_(p ? p->lifeToken() : nullptr) {}
  Ref(T& r) : Ref(&r) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const {
    if (T* p = get()) return p;
    reportNoneAccess(typeid(T).name());
    return &standIn();
  }
  T& operator*() const { return *operator->(); }
  void reset() { *this = Ref(); }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

 private:
  static T& standIn() {
    static T dummy;
    return dummy;
  }
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
