#pragma once
// Comma-separated callsign lists in the CALL3 style: an EME-tagged list (directory evidence) or a
// general lookup (unverified callsign and grid, kept apart from the evidence).
#include <string_view>
#include <vector>

#include "workspace/workspace.h"

namespace sky {

inline constexpr std::string_view kTaggedKind = "EME tagged (undated)";
inline constexpr std::string_view kLookupKind = "General lookup (unverified)";

struct taggedList {
  std::vector<evidence> rows;  // in file order; repeats of an earlier row of the file dropped
  int excluded = 0;            // data lines that failed a rule
};

// Reads a decoded list: the tagged kind when `tagged` is true, else the general lookup. Never fails.
taggedList parseTagged(std::string_view text, std::string_view source, bool tagged);

}  // namespace sky
