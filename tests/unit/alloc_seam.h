#pragma once
// A seam for tests: the unit test program replaces the global operator new so that one chosen
// allocation fails with std::bad_alloc, as it does when memory runs out.
#include <cstddef>
#include <cstdint>

namespace sky::testing {

// Allocations counted since the last arming (armed or not).
int64_t allocationsSinceArmed();

// While it lives, allocation number `n` (1: the next one) throws std::bad_alloc, once.
class FailAllocation {
 public:
  explicit FailAllocation(int64_t n);
  FailAllocation(const FailAllocation&) = delete;
  FailAllocation& operator=(const FailAllocation&) = delete;
  ~FailAllocation();
  bool fired() const;
};

// While it lives, every allocation of at least `bytes` throws std::bad_alloc: a memory limit that
// only large blocks meet.
class LimitAllocations {
 public:
  explicit LimitAllocations(std::size_t bytes);
  LimitAllocations(const LimitAllocations&) = delete;
  LimitAllocations& operator=(const LimitAllocations&) = delete;
  ~LimitAllocations();
};

}  // namespace sky::testing
