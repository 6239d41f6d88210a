#pragma once
// Where game objects and components live. Blocks of one size class are carved from shared
// chunks, so the objects of a crowd of units lie side by side in memory, each starting on a
// cache line, and a pass over thousands of them reads neighbouring memory instead of lines
// scattered among every other allocation. Freed blocks are reused for the same size class.
//
// Under the address sanitizer every block comes from the ordinary allocator, so that uses
// after a free are still caught.
#include <cstddef>

namespace engine::pool {

inline constexpr std::size_t kLine = 64;

// A block of at least `size` bytes starting on a cache line; throws std::bad_alloc.
void* allocate(std::size_t size);
// `size` is what the block was allocated with.
void release(void* block, std::size_t size) noexcept;
// Orders the freed blocks of every size class by address. Blocks freed by a scene are reused
// in the order they were freed, which scatters the objects of the next scene over everything
// the last one held; after this they are handed out side by side again, as from new chunks.
void tidy();

// The pools as an allocator, for what the standard library allocates on the engine's behalf:
// every block starts on a cache line, as above.
template <class T>
struct Allocator {
  using value_type = T;
  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) {}  // NOLINT(google-explicit-constructor): rebinding
  T* allocate(std::size_t n) { return static_cast<T*>(pool::allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { pool::release(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const Allocator<U>&) const {
    return true;
  }
};

}  // namespace engine::pool
