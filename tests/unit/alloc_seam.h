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

// How a refused allocation fails: as memory that runs out (std::bad_alloc), or as a container whose
// size limit is reached (std::length_error, which the 32-bit program meets for inputs of a few tens
// of MiB of tiny records, and which the 64-bit tests cannot reach with real sizes).
enum class Refusal { outOfMemory, sizeLimit };

// While it lives, every allocation of at least `bytes` fails the way `how` says: a memory limit that
// only large blocks meet.
class LimitAllocations {
 public:
  explicit LimitAllocations(std::size_t bytes, Refusal how = Refusal::outOfMemory);
  LimitAllocations(const LimitAllocations&) = delete;
  LimitAllocations& operator=(const LimitAllocations&) = delete;
  ~LimitAllocations();
};

}  // namespace sky::testing
