// The replaced global allocation functions of the unit test program. Every form that allocates
// and every form that frees is replaced, so each pair meets the same allocator (malloc).
#include "alloc_seam.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <stdexcept>

namespace {

std::atomic<int64_t> counted{0};
std::atomic<int64_t> failAt{0};  // 0: never
std::atomic<bool> didFire{false};
std::atomic<std::size_t> limit{0};  // 0: none
std::atomic<bool> limitAsLength{false};

void* allocate(std::size_t size) {
  int64_t n = counted.fetch_add(1) + 1;
  std::size_t most = limit.load();
  if (most != 0 && size >= most) {
    if (limitAsLength) throw std::length_error("vector::reserve");  // the library's own text
    return nullptr;
  }
  int64_t at = failAt.load();
  if (at != 0 && n == at) {
    failAt = 0;
    didFire = true;
    return nullptr;
  }
  return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

namespace sky::testing {

int64_t allocationsSinceArmed() { return counted.load(); }

FailAllocation::FailAllocation(int64_t n) {
  didFire = false;
  counted = 0;
  failAt = n;
}

FailAllocation::~FailAllocation() { failAt = 0; }

bool FailAllocation::fired() const { return didFire.load(); }

LimitAllocations::LimitAllocations(std::size_t bytes, Refusal how) {
  limitAsLength = how == Refusal::sizeLimit;
  limit = bytes;
}

LimitAllocations::~LimitAllocations() {
  limit = 0;
  limitAsLength = false;
}

}  // namespace sky::testing

void* operator new(std::size_t size) {
  if (void* p = allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = allocate(size)) return p;
  throw std::bad_alloc();
}
// Callers of the forms that cannot throw handle a failure themselves (a sort then works without its
// buffer): they are not counted, so every counted failure is one that throws.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size == 0 ? 1 : size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size == 0 ? 1 : size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
