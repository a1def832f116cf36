// `directory`: a directory import (band list, EME-tagged list, general lookup, another station's ADIF
// or Cabrillo log) previewed through the desktop import's own steps; with --out it is made and the
// result written as a new snapshot.
#include <algorithm>

#include "directory/bandlist.h"
#include "directory/evidence_set.h"
#include "directory/log_evidence.h"
#include "directory/lookup.h"
#include "directory/sources.h"
#include "directory/tagged.h"
#include "logimport/adif.h"
#include "logimport/cabrillo.h"
#include "logimport/textinput.h"
#include "query/console_port.h"
#include "query/query.h"
#include "query/selection.h"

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

constexpr std::string_view kKinds[] = {"bandlist", "tagged", "general", "adif", "cabrillo"};

// What one directory file gives: its new rows and counts as the desktop import reports them.
struct Reading {
  std::vector<evidence> rows;  // band list: the new rows; other kinds: every eligible row
  int duplicates = 0;          // band list only
  int excluded = 0;            // rejected lines of a band list, excluded lines or records otherwise
};

Result<Reading> readKind(const std::string& kind, std::string_view text, const std::string& source,
                         const std::string& band, const workspace& ws) {
  Result<Reading> r;
  if (kind == "bandlist") {
    auto p = previewBandList(text, band, source, ws);
    r.error = p.error;
    r.value = {std::move(p.value.rows), p.value.duplicates, p.value.rejected};
  } else if (kind == "tagged" || kind == "general") {
    taggedList list = parseTagged(text, source, kind == "tagged");
    r.value = {std::move(list.rows), 0, list.excluded};
  } else {
    // The desktop import asks first whether the contest records are EME; the answer that reads the
    // log at all is Yes.
    auto records = kind == "cabrillo" ? parseCabrillo(text, true) : parseADIF(text);
    if (!records.ok()) {
      r.error = records.error;
      return r;
    }
    directoryRows d = directoryContacts(records.value, source);
    r.value = {std::move(d.rows), 0, d.excluded};
  }
  return r;
}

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
  if (!wrong && std::find(std::begin(kKinds), std::end(kKinds), kind) == std::end(kKinds))
    wrong = Error::of("unknown kind \"" + kind + "\"; the kinds are bandlist, tagged, general, adif, cabrillo");
  if (!wrong && kind == "bandlist") wrong = o.required({"band"});
  if (!wrong && kind != "bandlist" && o.has("band")) wrong = Error::of("option --band is only for --kind bandlist");
  if (!wrong) wrong = band.error;
  if (wrong) return usage(io, "directory", wrong);

  Session s(Edition::standard, nowOption(o).value);
  if (!s.openOrNew(o)) return failed(io, Error::of(s.port.firstError()->text));
  std::string path = *o.value("file");
  auto bytes = readLimited(path, kTextFileLimit);
  if (!bytes.ok()) return failed(io, bytes.error);
  auto text = decodeText(bytes.value);
  if (!text.ok()) return failed(io, text.error);
  auto source = sourceId(bytes.value, baseName(path));
  if (!source.ok()) return failed(io, source.error);
  auto read = readKind(kind, text.value, source.value, band.value, s.app.current);
  if (!read.ok()) return failed(io, read.error);
  Reading& r = read.value;
  int eligible = static_cast<int>(r.rows.size());

  // Without --out the import is not made; the counts are those it would report.
  auto out = o.value("out");
  workspace& ws = s.app.current;
  std::string result;
  if (kind == "bandlist") {
    if (out) {
      if (Error e = commitEvidence(ws, r.rows)) return failed(io, e);
    }
    result = bandListSummary(eligible, r.duplicates, r.excluded);
  } else if (kind == "general") {
    if (out) storeLookup(ws, r.rows);
    // The general lookup replaces the stored one whole; its import reports the rows it read.
    result = directoryCounts(eligible, r.excluded);
  } else {
    int added = 0;
    if (out) {
      auto a = addDirectory(ws, r.rows);
      if (!a.ok()) return failed(io, a.error);
      added = a.value;
    } else {
      added = static_cast<int>(freshRows(ws.Evidence, std::move(r.rows)).size());
    }
    result = directoryResult(added, eligible - added, r.excluded);
  }
  if (out && !s.save(*out)) return failed(io, Error::of(s.port.firstError()->text));
  io.out.line(result);
  if (out) writeMessage(io.out, s.port.boxes.back().text);
  return kSucceeded;
}

}  // namespace sky::query
