#include "platform/core/pool.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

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
constexpr std::size_t kRegion = 2 * 1024 * 1024;  // a whole number of chunks
static_assert(kRegion % kChunk == 0);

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
      c.next = chunk();
      c.end = c.next + (kChunk - kChunk % block);
    }
    void* b = c.next;
    c.next += block;
    return b;
  }

  // Chunks are cut from regions of one huge page each where the system offers them: a pass
  // over thousands of objects then needs a few address translations instead of one per page.
  char* regionNext = nullptr;
  char* regionEnd = nullptr;
  char* chunk() {
    if (regionNext == regionEnd) {
      std::size_t span = 2 * kRegion;
      void* p = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (p == MAP_FAILED) throw std::bad_alloc();
      auto at = reinterpret_cast<std::uintptr_t>(p);
      std::uintptr_t start = (at + kRegion - 1) & ~(kRegion - 1);
      if (start > at) munmap(p, start - at);
      if (std::size_t tail = at + span - (start + kRegion)) munmap(reinterpret_cast<void*>(start + kRegion), tail);
#ifdef MADV_HUGEPAGE
      madvise(reinterpret_cast<void*>(start), kRegion, MADV_HUGEPAGE);  // a hint: refused is fine
#endif
      regionNext = reinterpret_cast<char*>(start);
      regionEnd = regionNext + kRegion;
    }
    char* c = regionNext;
    regionNext += kChunk;
    return c;
  }

  void give(void* block, std::size_t cls) noexcept {
    std::lock_guard lock(mutex);
    auto* b = static_cast<FreeBlock*>(block);
    b->next = classes[cls].free;
    classes[cls].free = b;
  }

  void tidy() {
    std::lock_guard lock(mutex);
    std::vector<FreeBlock*> blocks;
    for (SizeClass& c : classes) {
      blocks.clear();
      for (FreeBlock* b = c.free; b; b = b->next) blocks.push_back(b);
      std::sort(blocks.begin(), blocks.end(), std::less<>());
      FreeBlock* head = nullptr;
      for (auto b = blocks.rbegin(); b != blocks.rend(); ++b) {
        (*b)->next = head;
        head = *b;
      }
      c.free = head;
    }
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

void tidy() {
#ifndef ARCADE_POOL_OFF
  pools().tidy();
#endif
}

void release(void* block, [[maybe_unused]] std::size_t size) noexcept {
  if (!block) return;
#ifndef ARCADE_POOL_OFF
  if (std::size_t cls = classOf(size); cls < kClasses) return pools().give(block, cls);
#endif
  ::operator delete(block, kAlign);
}

}  // namespace engine::pool
