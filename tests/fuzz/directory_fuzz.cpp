// A file imported as directory evidence, from its bytes to the stored rows and out again. Input layout:
// the first byte picks the kind (modulo four: EME-tagged list, general lookup, Cabrillo log, ADIF log),
// the rest is the file. Every row names the file; a log's rows are clean EME QSOs and account for every
// record; adding the rows twice adds nothing the second time; the stored rows load back as they are;
// taking the file out again leaves none of its rows.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "check.h"
#include "app/directory_commands.h"
#include "base/decode_text.h"
#include "directory/log_evidence.h"
#include "directory/lookup.h"
#include "directory/sources.h"
#include "directory/tagged.h"
#include "logimport/adif.h"
#include "logimport/cabrillo.h"
#include "workspace/fields.h"

namespace {

void checkLogRow(const sky::evidence& e) {
  check(sky::validCall(e.Call) && sky::validBand(e.Band) && e.Kind == sky::kLogEvidenceKind);
  check(e.Grid.empty() || sky::gridPattern.matches(e.Grid));
  check(e.Date.size() == 8 && e.Date.find_first_not_of("0123456789") == std::string::npos);
  check(e.Year == std::stoll(e.Date.substr(0, 4)));
}

size_t distinct(const std::vector<sky::evidence>& rows) {
  std::set<std::tuple<std::string, std::string, std::string, std::string, std::string_view, std::string_view,
                      int64_t>>
      seen;
  for (const sky::evidence& e : rows) seen.emplace(e.Call, e.Band, e.Date, e.Grid, e.Source, e.Kind, e.Year);
  return seen.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using sky::directoryKind;
  if (size == 0) return 0;
  static constexpr directoryKind kinds[] = {directoryKind::tagged, directoryKind::general, directoryKind::cabrillo,
                                            directoryKind::adif};
  const directoryKind kind = kinds[data[0] % 4];
  std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  auto text = sky::decodeText(bytes);
  if (!text.ok()) return 0;
  auto source = sky::sourceId(bytes, "file.txt");
  check(source.ok());
  const sky::directoryFile file{"file.txt", text.value, source.value};

  auto read = sky::readDirectoryRows(kind, file);
  const bool log = kind == directoryKind::cabrillo || kind == directoryKind::adif;
  if (!read.ok()) {
    check(log && !read.error.text().empty());
    return 0;
  }
  const sky::directoryRows& r = read.value;
  check(r.excluded >= 0);
  for (const sky::evidence& e : r.rows) {
    check(e.Source == file.source);
    if (log) checkLogRow(e);
  }
  if (log) {
    auto records = kind == directoryKind::cabrillo ? sky::parseCabrillo(file.text, true) : sky::parseADIF(file.text);
    check(records.ok() && r.rows.size() + static_cast<size_t>(r.excluded) == records.value.size());
  }
  if (kind == directoryKind::general) {
    sky::workspace lookup = sky::emptyWorkspace();
    sky::storeLookup(lookup, r.rows);
    check(sky::lookupTable(lookup, "").Rows.size() == r.rows.size());
  }

  sky::workspace ws = sky::emptyWorkspace();
  auto added = sky::addDirectory(ws, r.rows);
  check(added.ok() && static_cast<size_t>(added.value) == distinct(r.rows) && ws.Evidence.size() == distinct(r.rows));
  auto again = sky::addDirectory(ws, r.rows);
  check(again.ok() && again.value == 0);

  auto loaded = sky::parseSnapshot("{\"QSOs\":[],\"Evidence\":" + ws.raw["Evidence"] + "}");
  check(loaded.ok() && loaded.value.Evidence == ws.Evidence);

  sky::tableData sources = sky::trackedSources(ws);
  if (added.value == 0) {
    check(sources.Rows.empty());
    return 0;
  }
  check(sources.Rows == std::vector<sky::row>{{file.source, std::to_string(added.value)}});
  auto removed = sky::removeDirectorySource(ws, file.source);
  check(removed.ok() && removed.value == added.value && ws.Evidence.empty() && ws.raw["Evidence"] == "[]");
  return 0;
}
