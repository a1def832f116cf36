// Rewriting the records of a snapshot made from any bytes: removing exact duplicates, reviewing a
// QSO's propagation, and listing and removing tracked directory sources. Each change either fails and
// leaves the workspace as it was, or leaves stored arrays that load back as the changed lists.
// Input layout: the first byte picks the change (modulo three: duplicates, review, sources) and, for a
// review, the QSO and the answer (the byte divided by three: its lowest bit EME or blank, the rest an
// index counted from the start, wrapping one past the last QSO); the rest is the snapshot.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "check.h"
#include "base/json.h"
#include "base/text.h"
#include "directory/sources.h"
#include "logimport/review.h"
#include "workspace/workspace.h"

namespace {

bool same(const sky::workspace& a, const sky::workspace& b) {
  return a.raw == b.raw && a.QSOs == b.QSOs && a.Evidence == b.Evidence;
}

// The two stored arrays, loaded again on their own, give the lists.
void loadsBack(const sky::workspace& ws) {
  auto loaded = sky::parseSnapshot("{\"QSOs\":" + ws.raw.at("QSOs") + ",\"Evidence\":" + ws.raw.at("Evidence") + "}");
  check(loaded.ok() && loaded.value.QSOs == ws.QSOs && loaded.value.Evidence == ws.Evidence);
}

void duplicates(const sky::workspace& ws) {
  sky::workspace copy = ws;
  auto applied = sky::cleanExact(copy, true);
  if (!applied.ok()) {
    check(same(copy, ws) && !applied.error.text().empty());
    return;
  }
  const sky::duplicateCounts& n = applied.value;
  check(copy.QSOs.size() + static_cast<size_t>(n.qsos) == ws.QSOs.size());
  check(copy.Evidence.size() + static_cast<size_t>(n.evidence) == ws.Evidence.size());
  loadsBack(copy);
  // What is left has no copies to count, and without copies the records stay as they were.
  auto none = sky::cleanExact(copy, false);
  check(none.ok() && none.value.qsos == 0 && none.value.evidence == 0);
  if (n.qsos == 0) check(copy.QSOs == ws.QSOs);
  if (n.evidence == 0) check(copy.Evidence == ws.Evidence);
}

// A stored QSO that names each field other than Prop once at most: the review then changes its Prop
// and nothing else. (Of a field named twice, the later member counts, and the review's sorting of the
// keys can change which one that is.) Prop is named in any letter case and any number of times: the
// review sets every member that reads as it.
bool namesOtherFieldsOnce(std::string_view element) {
  auto members = sky::json::objectMembers(element);
  if (!members.ok()) return false;
  std::map<std::string, int, std::less<>> named;
  for (const auto& m : members.value) {
    std::string upper = sky::upperCase(m.key);
    for (std::string_view field : {"CALL", "BAND", "DAY", "UTC", "MODE", "GRID", "STATION"})
      if (upper == field && ++named[upper] > 1) return false;
  }
  return true;
}

void review(const sky::workspace& ws, size_t index, std::string_view prop) {
  sky::workspace copy = ws;
  if (sky::Error e = sky::changePropagation(copy, static_cast<int>(index), prop)) {
    check(same(copy, ws) && !e.text().empty());
    return;
  }
  check(copy.QSOs.size() == ws.QSOs.size());
  for (size_t i = 0; i < ws.QSOs.size(); ++i) {
    sky::contact want = ws.QSOs[i];
    want.Prop = prop;
    if (i != index) {
      check(copy.QSOs[i] == ws.QSOs[i]);
      continue;
    }
    // The choice is what the list shows and (below) what the stored record reads back as.
    check(copy.QSOs[i].Prop == prop);
    if (namesOtherFieldsOnce(sky::json::arrayElements(ws.raw.at("QSOs")).value[i])) check(copy.QSOs[i] == want);
  }
  check(copy.Evidence == ws.Evidence && copy.raw.at("Evidence") == ws.raw.at("Evidence"));
  loadsBack(copy);
}

void sources(const sky::workspace& ws) {
  std::map<std::string, int> counts;
  for (const sky::evidence& e : ws.Evidence)
    if (sky::trackedSource(e.Source)) ++counts[std::string(e.Source)];
  std::vector<sky::row> want;
  for (const auto& [source, n] : counts) want.push_back({source, std::to_string(n)});
  check(sky::trackedSources(ws).Rows == want);

  // Removing one source takes its rows and nothing else, in order; the first and last of the list
  // stand for all.
  for (size_t k : {size_t{0}, want.size() - 1}) {
    if (k >= want.size()) continue;
    const std::string& source = want[k][0];
    sky::workspace copy = ws;
    auto removed = sky::removeDirectorySource(copy, source);
    check(removed.ok() && removed.value == counts[source]);
    std::vector<sky::evidence> kept = ws.Evidence;
    std::erase_if(kept, [&](const sky::evidence& e) { return e.Source == source; });
    check(copy.Evidence == kept && copy.QSOs == ws.QSOs);
    loadsBack(copy);
  }
  // Any other source is refused.
  for (const sky::evidence& e : ws.Evidence) {
    if (sky::trackedSource(e.Source)) continue;
    sky::workspace copy = ws;
    auto refused = sky::removeDirectorySource(copy, e.Source);
    check(refused.error.text() == "Untracked source is protected" && same(copy, ws));
    break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  auto loaded = sky::parseSnapshot(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  if (!loaded.ok()) return 0;
  const sky::workspace& ws = loaded.value;
  const unsigned pick = data[0] / 3;
  switch (data[0] % 3) {
    case 0: duplicates(ws); break;
    case 1: review(ws, (pick >> 1) % (ws.QSOs.size() + 1), pick & 1 ? "EME" : ""); break;
    default: sources(ws); break;
  }
  return 0;
}
