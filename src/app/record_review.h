#pragma once
// Commands that change records already in the workspace: the propagation review of one QSO of the
// station's log, and the removal of records stored twice (after a backup snapshot).
#include <string_view>

#include "app/app.h"
#include "base/table_data.h"

namespace sky {

// The QSO (index into QSOs) that row `row` of the shown table stands for in a propagation review:
// only rows of "Station QSO log" whose record belongs to `owner` (normalised) qualify. The row's id
// follows it through every sort of the table.
Result<int> reviewIndex(std::string_view shownView, int row, const tableData& shown, const workspace& ws,
                        std::string_view owner);

// "Review propagation": confirms the selected QSO as EME (Yes) or sets it unverified (No).
void reviewPropagation(App& app);

// "Remove exact duplicates...": writes a new backup snapshot, then drops every exact copy.
void cleanupRecords(App& app);

}  // namespace sky
