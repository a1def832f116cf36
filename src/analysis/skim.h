#pragma once
// The SKIM comparison: a free-text list of heard or listed stations, one candidate callsign per
// line, rated against the limited edition's own station on one band.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"

namespace sky {

// The station whose log the candidates are compared against.
inline constexpr std::string_view skimStation = "X1ZD";

// The longest line (in bytes, without its line break) a candidate text may hold.
inline constexpr size_t skimLineLimit = 1048576;

// What one pass over a candidate text yields.
struct skimResult {
  struct row {  // one unique candidate
    std::string Call;    // upper-case callsign
    std::string Status;  // its scoped status against skimStation; empty after `skim`
    bool operator==(const row&) const = default;
  };
  std::vector<row> Candidates;  // one per unique candidate, by Call in byte order
  int Unique = 0;               // the number of Candidates
  int Duplicates = 0;           // lines whose single candidate was the single candidate of an earlier line
  int Ambiguous = 0;            // lines with more than one distinct candidate
  int Rejected = 0;             // lines with no candidate, or with skimStation as their single candidate
  int Worked = 0;
  int Needed = 0;
  int Review = 0;
  int Insufficient = 0;
};

// Extracts and counts the candidates of the text (lines end at LF, a CR before it dropped; blank
// lines and lines beginning with "#" count nowhere). Every Status stays empty. A line longer than
// skimLineLimit stops the pass with an error; the value then holds the counts of the lines before it.
Result<skimResult> skim(std::string_view text, std::string_view band);

}  // namespace sky
