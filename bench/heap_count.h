#pragma once
// Counts the bytes a benchmark program holds through operator new, so that its memory figure is the
// same on every system (Wine's process peak is not a true peak). It replaces the global operator new
// and delete: include it once, in the file that holds main, and only in programs that want the count
// (the counting costs a little time on every allocation).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace sky::bench::heap_count {

inline std::atomic<uint64_t> heapBytes{0};
inline std::atomic<uint64_t> heapMost{0};

// Each block carries its size in front, aligned for any type.
inline constexpr size_t kHeader =
    alignof(std::max_align_t) > sizeof(size_t) ? alignof(std::max_align_t) : sizeof(size_t);

inline void* allocate(size_t n) {
  void* block = std::malloc(n + kHeader);
  if (!block) return nullptr;
  *static_cast<size_t*>(block) = n;
  uint64_t now = heapBytes.fetch_add(n) + n;
  uint64_t most = heapMost.load();
  while (now > most && !heapMost.compare_exchange_weak(most, now)) {
  }
  return static_cast<char*>(block) + kHeader;
}

inline void release(void* p) {
  if (!p) return;
  void* block = static_cast<char*>(p) - kHeader;
  heapBytes.fetch_sub(*static_cast<size_t*>(block));
  std::free(block);
}

}  // namespace sky::bench::heap_count

namespace sky::bench {
inline uint64_t heapNow() { return heap_count::heapBytes.load(); }  // bytes held now
inline uint64_t heapPeak() { return heap_count::heapMost.load(); }  // the most held at any moment
}  // namespace sky::bench

void* operator new(size_t n) {
  if (void* p = sky::bench::heap_count::allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t n) { return operator new(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return sky::bench::heap_count::allocate(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return sky::bench::heap_count::allocate(n); }
void operator delete(void* p) noexcept { sky::bench::heap_count::release(p); }
void operator delete[](void* p) noexcept { sky::bench::heap_count::release(p); }
void operator delete(void* p, size_t) noexcept { sky::bench::heap_count::release(p); }
void operator delete[](void* p, size_t) noexcept { sky::bench::heap_count::release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { sky::bench::heap_count::release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { sky::bench::heap_count::release(p); }

