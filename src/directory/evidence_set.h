#pragma once
// Duplicate detection over whole evidence rows (all seven fields), shared by every directory import.
#include <vector>

#include "workspace/workspace.h"

namespace sky {

// The candidates that equal no row of `existing` and no earlier candidate, in candidate order.
// Linear: one hash look-up per row; the existing rows are referenced, not copied.
std::vector<evidence> freshRows(const std::vector<evidence>& existing,
                                std::vector<evidence> candidates);

}  // namespace sky
