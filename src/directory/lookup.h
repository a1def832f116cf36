#pragma once
// The general callsign lookup: unverified callsign-and-grid rows kept apart from the evidence, as one
// JSON array of evidence records under a top-level key of the snapshot. They count nowhere else.
#include <string_view>
#include <vector>

#include "base/table_data.h"
#include "workspace/workspace.h"

namespace sky {

inline constexpr std::string_view kLookupKey = "SkyrillLookup";

// Replaces any earlier lookup by these rows.
void storeLookup(workspace& ws, const std::vector<evidence>& rows);

// Deletes the lookup; nothing happens when there is none.
void removeLookup(workspace& ws);

// The table of "General callsign lookup (unverified)": the rows whose call and grid, as one text,
// contain the trimmed, upper-cased search text, sorted by callsign. A damaged stored value shows no
// rows; a record that cannot be decoded shows none of its own.
tableData lookupTable(const workspace& ws, std::string_view search);

}  // namespace sky
