#pragma once
// Band lists: one station per line, optionally with its grid, known to work EME on one band.
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "workspace/workspace.h"

namespace sky {

inline constexpr std::string_view kBandListKind = "user-listed EME band (undated)";

struct bandListPreview {
  std::vector<evidence> rows;  // new rows, in file order
  int duplicates = 0;          // rows already in the workspace or earlier in the file
  int rejected = 0;            // data lines that are not a callsign with an optional grid
};

// Reads a decoded band list into undated evidence rows on `band`, stamped with `source`.
// Read-only; fails with "Select a band" unless `band` is one of the seven bands.
Result<bandListPreview> previewBandList(std::string_view text, std::string_view band,
                                        std::string_view source, const workspace& ws);

// The import's question before adding `rows` new claims on `band`, and its summary line afterwards.
std::string bandListQuestion(int rows, std::string_view band, int duplicates, int rejected);
std::string bandListSummary(int added, int duplicates, int rejected);

}  // namespace sky
