/*
 * Replaces the global allocation operators so that one atomic balance holds the bytes live on the
 * C++ heap. The forms of new end in Take and those of delete in Give, which must stay a pair: both
 * measure a block with the same function, so its release cancels its allocation. Memory that code
 * takes from malloc directly is not counted.
 */
#include "tests/soak/heap_count.h"

#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

// The replaceable global allocation functions, counting what malloc really handed out
// (malloc_usable_size), so that a delete without a size subtracts exactly what its new
// added. Aligned forms go through aligned_alloc, which free releases as well.
namespace soak {
namespace {

// Initialised before any constructor of a static object runs, so allocations made by such
// constructors already count.
std::atomic<int64_t> g_live{0};

void* Take(std::size_t size, std::size_t alignment) {
  // operator new must return a non-null pointer even for size 0, while malloc(0) may return null,
  // which TakeOrThrow would take for a failure.
  if (size == 0) size = 1;
  // The size for aligned_alloc is rounded up to a multiple of the alignment: 100 bytes at 64
  // become (100 + 63) / 64 * 64 = 128. The forms without an alignment pass 0 and so take the
  // malloc branch.
  void* p = alignment <= alignof(std::max_align_t)
                ? std::malloc(size)
                : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
  if (p != nullptr) g_live.fetch_add(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
  return p;
}

void Give(void* p) {
  if (p == nullptr) return;
  // The size must be read before free, since the block may not be examined afterwards.
  g_live.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
  std::free(p);
}

void* TakeOrThrow(std::size_t size, std::size_t alignment) {
  void* p = Take(size, alignment);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

int64_t LiveHeapBytes() { return g_live.load(std::memory_order_relaxed); }

}  // namespace soak

void* operator new(std::size_t size) { return soak::TakeOrThrow(size, 0); }
void* operator new[](std::size_t size) { return soak::TakeOrThrow(size, 0); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return soak::Take(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return soak::Take(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) {
  return soak::TakeOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
  return soak::TakeOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return soak::Take(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return soak::Take(size, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { soak::Give(p); }
void operator delete[](void* p) noexcept { soak::Give(p); }
void operator delete(void* p, std::size_t) noexcept { soak::Give(p); }
void operator delete[](void* p, std::size_t) noexcept { soak::Give(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { soak::Give(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { soak::Give(p); }
void operator delete(void* p, std::align_val_t) noexcept { soak::Give(p); }
void operator delete[](void* p, std::align_val_t) noexcept { soak::Give(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { soak::Give(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { soak::Give(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { soak::Give(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { soak::Give(p); }
