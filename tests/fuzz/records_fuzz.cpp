// Rewriting the records of a snapshot made from any bytes: removing exact duplicates, reviewing a
// QSO's propagation, and listing and removing tracked directory sources. Each change either fails and
// leaves the workspace as it was, or leaves stored arrays that load back as the changed lists.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "directory/sources.h"
#include "logimport/review.h"
#include "workspace/workspace.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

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
  auto counted = sky::cleanExact(copy, false);
  check(same(copy, ws));
  auto applied = sky::cleanExact(copy, true);
  check(applied.error.text() == counted.error.text());
  if (!applied.ok()) {
    check(same(copy, ws));
    return;
  }
  const sky::duplicateCounts& n = applied.value;
  check(n.qsos == counted.value.qsos && n.evidence == counted.value.evidence);
  check(copy.QSOs.size() + static_cast<size_t>(n.qsos) == ws.QSOs.size());
  check(copy.Evidence.size() + static_cast<size_t>(n.evidence) == ws.Evidence.size());
  loadsBack(copy);
  // What is left has no copies, and the first copy of each record stays in its order.
  auto none = sky::cleanExact(copy, false);
  check(none.ok() && none.value.qsos == 0 && none.value.evidence == 0);
  if (n.qsos == 0) check(copy.QSOs == ws.QSOs);
  if (n.evidence == 0) check(copy.Evidence == ws.Evidence);
}

void review(const sky::workspace& ws, size_t index, std::string_view prop) {
  sky::workspace copy = ws;
  if (sky::Error e = sky::changePropagation(copy, static_cast<int>(index), prop)) {
    check(same(copy, ws) && !e.text().empty());
    return;
  }
  check(copy.QSOs.size() == ws.QSOs.size() && copy.QSOs[index].Prop == prop);
  for (size_t i = 0; i < ws.QSOs.size(); ++i) {
    sky::contact want = ws.QSOs[i];
    if (i == index) want.Prop = prop;
    check(copy.QSOs[i] == want);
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
  auto loaded = sky::parseSnapshot(std::string(reinterpret_cast<const char*>(data), size));
  if (!loaded.ok()) return 0;
  const sky::workspace& ws = loaded.value;
  duplicates(ws);
  const size_t n = ws.QSOs.size();
  for (size_t index : {size_t{0}, n / 2, n - 1, n}) {  // n: past the end
    review(ws, index, "EME");
    review(ws, index, "");
  }
  sources(ws);
  return 0;
}
