#pragma once
// The import of the station's own log: "Import station log (ADIF)..." and "Import Cabrillo...".
#include "app/app.h"
#include "logimport/preview.h"

namespace sky {

void importFile(App& app, bool cabrillo);

// The "Last import review" table of a preview: one row per issue line, header "Issue".
tableData issueTable(const importPreview& preview);

}  // namespace sky
