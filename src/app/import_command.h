#pragma once
// The import of the station's own log: "Import station log (ADIF)..." and "Import Cabrillo...".
#include "app/app.h"
#include "logimport/preview.h"

namespace sky {

void importFile(App& app, bool cabrillo);

// The steps of the import between choosing the file and confirming it, shared with SkyrillQuery: the
// file read (at most 8 MiB) and decoded, the log parsed and previewed for the station; a Cabrillo log
// with new contacts is read again with every contact marked EME when the operator says they all are.
// Reports nothing itself.
Result<importPreview> previewLog(App& app, const std::string& path, bool cabrillo, const std::string& station);

// The confirmation's lines about a preview: "File: ", "Station: " and the five counts, one per line.
std::string previewLines(const std::string& path, const std::string& station, const importPreview& p);

// The summary line after a confirmed import.
std::string importSummary(const importPreview& p);

// The "Last import review" table of a preview: one row per issue line, header "Issue".
tableData issueTable(const importPreview& preview);

}  // namespace sky
