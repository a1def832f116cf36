#pragma once
// Other stations' logs as directory evidence: each EME QSO in someone else's log confirms the worked
// station, its band, its grid and the date. The rows never become QSOs of the operator.
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "workspace/workspace.h"

namespace sky {

inline constexpr std::string_view kLogEvidenceKind = "Imported confirmed EME directory evidence";

struct directoryRows {
  std::vector<evidence> rows;  // one per eligible record, in record order; repeats kept
  int excluded = 0;            // records that are not a clean EME QSO of a valid logging station
};

// Cleans each record against its own Station; a record is eligible when cleaning accepts it, its
// propagation is EME and its Station is a valid callsign. Pure.
directoryRows directoryContacts(const std::vector<contact>& records, std::string_view source);

// Appends the rows that equal no evidence row already in the workspace (nor an earlier given row) and
// returns how many were added; the error is that of commitEvidence, and then nothing changed.
// `limit` is the largest stored evidence array that may result.
Result<int> addDirectory(workspace& ws, std::vector<evidence> rows, int64_t limit = kSnapshotLimit);

// The question every directory import asks before it adds anything: its first line counts the rows
// read and the lines or records excluded; the second names the file (its base name). Then the notice
// after an import into the evidence.
std::string directoryCounts(int eligible, int excluded);
std::string directoryQuestion(int eligible, int excluded, std::string_view fileName);
std::string directoryResult(int added, int duplicates, int excluded);

}  // namespace sky
