#pragma once
// The SKIM comparison: a free-text list of heard or listed stations, one candidate callsign per
// line, rated against the limited edition's own station on one band.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "base/table_data.h"
#include "scope/scope.h"
#include "workspace/workspace.h"

namespace sky {

// The station whose log the candidates are compared against.
inline constexpr std::string_view skimStation = "X1ZD";

// The longest line (in bytes, without its line break) a candidate text may hold.
inline constexpr size_t skimLineLimit = 1048576;

// What one pass over a candidate text yields.
struct skimResult {
  struct row {  // one unique candidate
    std::string Call;    // upper-case callsign
    std::string_view Status;  // its scoped status against skimStation (a text of `statuses`); empty after `skim`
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

struct skimTable {
  tableData table;    // "SKIM results": one row per candidate shown, in callsign order
  skimResult result;  // the counts cover every unique candidate, shown or not
  Error error;        // on error: the headers alone, and the counts made before it
};

// Rates every candidate against skimStation's QSOs on the band within the scope: the counts of
// `skim` and the four counts of the statuses, without the rows (Candidates stays empty) or the table.
Result<skimResult> skimCounts(const workspace& ws, std::string_view text, std::string_view band,
                              const comparisonScope& scope);

// The same with the "SKIM results" table. With `neededOnly`, the table lists only the candidates
// still to be worked ("Not in selected period", "Not in imported EME log").
skimTable scopedSkim(const workspace& ws, std::string_view text, std::string_view band,
                     const comparisonScope& scope, bool neededOnly);

// The confirmation asked before a comparison is shown: band, scope description, file path, counts.
std::string skimQuestion(std::string_view band, std::string_view scopeDescription, std::string_view path,
                         const skimResult& r);
// The notice after a confirmed comparison, ending with the description of the scope now in force.
std::string skimDoneMessage(const skimResult& r, std::string_view scopeDescription);

}  // namespace sky
