#include "platform/core/pool.h"

#include <array>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ARCADE_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ARCADE_POOL_OFF 1
#endif
#endif

namespace engine::pool {

namespace {

constexpr std::align_val_t kAlign{kLine};

#ifndef ARCADE_POOL_OFF
constexpr std::size_t kClasses = 32;  // blocks of 64 to 2,048 bytes; larger ones stand alone
constexpr std::size_t kChunk = 64 * 1024;

std::size_t classOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kLine; }

struct FreeBlock {
  FreeBlock* next;
};

struct SizeClass {
  FreeBlock* free = nullptr;
  char* next = nullptr;  // the unused rest of the newest chunk
  char* end = nullptr;
};

// Chunks live as long as the program: a freed block waits for the next object of its size.
struct Pools {
  std::mutex mutex;
  std::array<SizeClass, kClasses> classes;

  void* take(std::size_t cls) {
    std::lock_guard lock(mutex);
    SizeClass& c = classes[cls];
    if (FreeBlock* b = c.free) {
      c.free = b->next;
      return b;
    }
    std::size_t block = (cls + 1) * kLine;
    if (c.next == nullptr || static_cast<std::size_t>(c.end - c.next) < block) {
      std::size_t bytes = kChunk - kChunk % block;
      c.next = static_cast<char*>(::operator new(bytes, kAlign));
      c.end = c.next + bytes;
    }
    void* b = c.next;
    c.next += block;
    return b;
  }

  void give(void* block, std::size_t cls) noexcept {
    std::lock_guard lock(mutex);
    auto* b = static_cast<FreeBlock*>(block);
    b->next = classes[cls].free;
    classes[cls].free = b;
  }
};

Pools& pools() {
  static Pools* p = new Pools;  // never destroyed: objects may be freed during exit
  return *p;
}
#endif

}  // namespace

void* allocate(std::size_t size) {
#ifndef ARCADE_POOL_OFF
  if (std::size_t cls = classOf(size); cls < kClasses) return pools().take(cls);
#endif
  return ::operator new(size, kAlign);
}

void release(void* block, [[maybe_unused]] std::size_t size) noexcept {
  if (!block) return;
#ifndef ARCADE_POOL_OFF
  if (std::size_t cls = classOf(size); cls < kClasses) return pools().give(block, cls);
#endif
  ::operator delete(block, kAlign);
}

}  // namespace engine::pool
