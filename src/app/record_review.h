#pragma once
// Commands that change records already in the workspace: the propagation review of one QSO of the
// station's log, and the removal of records stored twice (after a backup snapshot).
#include "app/app.h"

namespace sky {

// "Review propagation": confirms the selected QSO as EME (Yes) or sets it unverified (No).
void reviewPropagation(App& app);

// "Remove exact duplicates...": writes a new backup snapshot, then drops every exact copy.
void cleanupRecords(App& app);

}  // namespace sky
