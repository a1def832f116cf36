#pragma once
// The one in-memory model: the station's QSO records, directory evidence about other stations, and
// every top-level value of the snapshot document it came from (kept as stored JSON text).
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "base/shared_text.h"
#include "platform/read_limited.h"  // kSnapshotLimit: also the limit of each stored array and of a written snapshot

namespace sky {

// One QSO of the station's own log. All fields are UTF-8 text.
struct contact {
  std::string Call, Band, Day, UTC, Mode, Prop, Grid, Station;
  bool operator==(const contact&) const = default;
};

// One row of directory evidence about another station. Source and Kind repeat over every row of one
// import, so the rows share their text rather than holding a copy each.
struct evidence {
  std::string Call, Band, Date, Grid;
  sharedText Source, Kind;
  int64_t Year = 0;
  bool operator==(const evidence&) const = default;
};

struct workspace {
  // Top-level key -> stored JSON text of its value. Always holds "QSOs" and "Evidence" (arrays);
  // element i of each stored array is the stored text of QSOs[i] / Evidence[i].
  std::map<std::string, std::string> raw;
  std::vector<contact> QSOs;
  std::vector<evidence> Evidence;
};

// raw = {"QSOs": [], "Evidence": [], "Watch": null, "Profile": "", "LastImport": null}, no records.
workspace emptyWorkspace();

// Reads a snapshot file into a new workspace. Records are taken as stored (not cleaned); top-level
// keys and record fields that no record type has are kept in raw.
Result<workspace> loadWorkspace(const std::string& path);
// The decoding half of loadWorkspace, for a document already in memory. Takes the text by value so
// that its buffer becomes the largest stored value instead of being copied.
Result<workspace> parseSnapshot(std::string document);

// Writes the workspace as a new file (never over an existing one) with "Profile" set to `profile`:
// keys sorted, two-space indentation, stored values re-indented with their content unchanged.
// `limit` is the largest document that may be written.
Error saveCopy(const workspace& ws, const std::string& path, std::string_view profile,
               int64_t limit = kSnapshotLimit);

// Append records to the stored array and the list alike; on failure nothing changes. `limit` is the
// largest stored array that may result. Neither filters nor validates the records.
Error commit(workspace& ws, const std::vector<contact>& contacts, int64_t limit = kSnapshotLimit);
Error commitEvidence(workspace& ws, const std::vector<evidence>& rows, int64_t limit = kSnapshotLimit);
// The same, taking the rows over instead of copying them (a large directory import holds them once).
// On failure the rows may be gone; the workspace is unchanged.
Error commitEvidence(workspace& ws, std::vector<evidence>&& rows, int64_t limit = kSnapshotLimit);

}  // namespace sky
