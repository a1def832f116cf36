// `directory`: a directory import (band list, EME-tagged list, general lookup, another station's ADIF
// or Cabrillo log) previewed through the desktop import's own steps; with --out it is made and the
// result written as a new snapshot.
#include <algorithm>

#include "app/directory_commands.h"
#include "directory/bandlist.h"
#include "directory/evidence_set.h"
#include "directory/log_evidence.h"
#include "directory/lookup.h"
#include "query/console_port.h"
#include "query/query.h"
#include "query/selection_options.h"

namespace sky::query {

namespace {

constexpr std::string_view kHelp =
    "Usage: SkyrillQuery directory SNAPSHOT|--new --kind KIND --file FILE [--band BAND] [--out NEW.json]\n"
    "\n"
    "Reads a directory file (at most 8 MiB) and previews its import into SNAPSHOT (or into a new empty\n"
    "workspace) as the desktop program does, with the program's own result sentence. Nothing is\n"
    "written unless --out names a new snapshot file for the result.\n"
    "  --kind bandlist  a band list: one station per line, with its grid; needs --band\n"
    "  --kind tagged    an EME-tagged CALL3-style list\n"
    "  --kind general   a general callsign lookup list (replaces the workspace's lookup)\n"
    "  --kind adif      another station's ADIF log: its EME QSOs\n"
    "  --kind cabrillo  another station's grid-exchange Cabrillo log, its QSOs taken as EME\n"
    "  --band BAND      the band of a band list\n"
    "  --out NEW.json   make the import and save the workspace as this new file (never replaced)\n";

// The kinds of the directory import; a band list has an import of its own.
struct Kind {
  std::string_view name;
  directoryKind kind;
};
constexpr Kind kKinds[] = {{"tagged", directoryKind::tagged},
                           {"general", directoryKind::general},
                           {"adif", directoryKind::adif},
                           {"cabrillo", directoryKind::cabrillo}};

}  // namespace

int directoryCommand(const std::vector<std::string>& args, Streams& io) {
  auto parsed = Options::parse(args, {{"new", false}, {"kind", true}, {"file", true}, {"band", true}, {"out", true}});
  if (!parsed.ok()) return usage(io, "directory", parsed.error);
  const Options& o = parsed.value;
  if (o.has("help")) {
    io.out.put(kHelp);
    return kSucceeded;
  }
  auto band = bandOption(o);
  Error wrong = o.has("new") ? o.positionalCount({}) : o.positionalCount({"SNAPSHOT or --new"});
  if (!wrong) wrong = o.required({"kind", "file"});
  std::string kind = o.value("kind").value_or("");
  auto known = std::find_if(std::begin(kKinds), std::end(kKinds), [&](const Kind& k) { return k.name == kind; });
  if (!wrong && kind != "bandlist" && known == std::end(kKinds))
    wrong = Error::of("unknown kind \"" + kind + "\"; the kinds are bandlist, tagged, general, adif, cabrillo");
  if (!wrong && kind == "bandlist") wrong = o.required({"band"});
  if (!wrong && kind != "bandlist" && o.has("band")) wrong = Error::of("option --band is only for --kind bandlist");
  if (!wrong) wrong = band.error;
  if (wrong) return usage(io, "directory", wrong);

  Session s(Edition::standard, nowOption(o).value);
  if (!s.openOrNew(o)) return failed(io, s.error());
  auto file = readDirectoryFile(*o.value("file"));
  if (!file.ok()) return failed(io, file.error);
  // A band list is read by its own import; the other kinds as the directory import reads them (the
  // question whether a Cabrillo log's contest records are EME is taken as answered Yes: No reads
  // nothing).
  std::vector<evidence> rows;
  int duplicates = 0, excluded = 0;
  if (kind == "bandlist") {
    auto p = previewBandList(file.value.text, band.value, file.value.source, s.app.current);
    if (!p.ok()) return failed(io, p.error);
    rows = std::move(p.value.rows);
    duplicates = p.value.duplicates;
    excluded = p.value.rejected;
  } else {
    auto read = readDirectoryRows(known->kind, file.value);
    if (!read.ok()) return failed(io, read.error);
    rows = std::move(read.value.rows);
    excluded = read.value.excluded;
  }
  int eligible = static_cast<int>(rows.size());
  std::string().swap(file.value.text);  // read; the rows hold what is kept of it

  // Without --out the import is not made; the counts are those it would report.
  auto out = o.value("out");
  workspace& ws = s.app.current;
  std::string result;
  if (kind == "bandlist") {
    if (out) {
      if (Error e = commitEvidence(ws, std::move(rows))) return failed(io, e);
    }
    result = bandListSummary(eligible, duplicates, excluded);
  } else if (kind == "general") {
    if (out) storeLookup(ws, rows);
    // The general lookup replaces the stored one whole; its import reports the rows it read.
    result = directoryCounts(eligible, excluded);
  } else {
    int added = 0;
    if (out) {
      auto a = addDirectory(ws, std::move(rows));
      if (!a.ok()) return failed(io, a.error);
      added = a.value;
    } else {
      added = static_cast<int>(freshCount(ws.Evidence, rows));
    }
    result = directoryResult(added, eligible - added, excluded);
  }
  if (out && !s.save(*out)) return failed(io, s.error());
  io.out.line(result);
  if (out) writeMessage(io.out, s.port.boxes.back().text);
  return kSucceeded;
}

}  // namespace sky::query
