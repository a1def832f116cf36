#pragma once
// Duplicate detection over whole evidence rows (all seven fields), shared by every directory import.
#include <cstdint>
#include <vector>

#include "workspace/workspace.h"

namespace sky {

// The rows of `existing` and the remembered rows of `added`, as a flat hash table of their positions
// (eight bytes a slot: no node and no copy of a row). Both arrays are referenced: `added` may grow
// while the filter is used, but its remembered rows must stay where they are.
class rowFilter {
 public:
  rowFilter(const std::vector<evidence>& existing, const std::vector<evidence>& added, size_t expected = 0);

  // True when added[i] equals no row of `existing` and no row remembered before; it is then remembered.
  bool remember(size_t i);

 private:
  struct slot {
    uint32_t hash = 0;
    uint32_t ref = 0;  // 0 empty; else 1 + position, the top bit set for a row of `added`
  };
  static constexpr uint32_t kAdded = 0x80000000u;
  const evidence& rowOf(uint32_t ref) const;
  uint32_t* find(const evidence& row, uint32_t hash);
  void insert(uint32_t hash, uint32_t ref);

  const std::vector<evidence>& existing_;
  const std::vector<evidence>& added_;
  std::vector<slot> slots_;
  size_t used_ = 0;
};

// The candidates that equal no row of `existing` and no earlier candidate, in candidate order.
// Linear: one hash look-up per row; the existing rows are referenced, the kept candidates moved within
// their own array.
std::vector<evidence> freshRows(const std::vector<evidence>& existing, std::vector<evidence> candidates);

// How many rows freshRows would keep, without keeping them.
size_t freshCount(const std::vector<evidence>& existing, const std::vector<evidence>& candidates);

}  // namespace sky
