#include "directory/log_evidence.h"

#include <string>

#include "base/memory.h"
#include "base/text.h"
#include "directory/evidence_set.h"
#include "workspace/clean.h"
#include "workspace/fields.h"

namespace sky {

directoryRows directoryContacts(const std::vector<contact>& records, std::string_view source) {
  directoryRows result;
  reserveCounted(result.rows, records.size());
  const sharedText sharedSource(source), kind(kLogEvidenceKind);  // one text for every row
  for (const contact& record : records) {
    const std::string station = normalized(record.Station);
    Result<contact> c = cleanContact(record, station);
    // Cleaning lends an empty Station the owner's name, here the empty text itself, so the
    // station is judged on its own after cleaning.
    if (!c.ok() || c.value.Prop != "EME" || station.empty() || !validCall(station)) {
      ++result.excluded;
      continue;
    }
    const contact& q = c.value;
    // A clean Day is eight digits forming a real date, so its first four are the year.
    int64_t year = 0;
    for (size_t i = 0; i < 4; ++i) year = year * 10 + (q.Day[i] - '0');
    result.rows.push_back(evidence{q.Call, q.Band, q.Day, q.Grid, sharedSource, kind, year});
  }
  return result;
}

Result<int> addDirectory(workspace& ws, std::vector<evidence> rows, int64_t limit) {
  std::vector<evidence> fresh = freshRows(ws.Evidence, std::move(rows));
  Result<int> result;
  result.value = static_cast<int>(fresh.size());
  result.error = commitEvidence(ws, std::move(fresh), limit);
  return result;
}

std::string directoryCounts(int eligible, int excluded) {
  return std::to_string(eligible) + " eligible records; " + std::to_string(excluded) + " excluded.";
}

std::string directoryQuestion(int eligible, int excluded, std::string_view fileName) {
  return directoryCounts(eligible, excluded) + "\nImport " + std::string(fileName) +
         "? No personal worked credit is created.";
}

std::string directoryResult(int added, int duplicates, int excluded) {
  return std::to_string(added) + " new directory evidence records; " + std::to_string(duplicates) +
         " duplicates; " + std::to_string(excluded) + " excluded.";
}

}  // namespace sky
