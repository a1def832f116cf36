// `import`: a log of the station previewed exactly as the desktop import previews it; with --out the
// import is made and the result written as a new snapshot.
#include "app/import_command.h"
#include "query/console_port.h"
#include "query/options.h"
#include "query/query.h"
#include "query/selection_options.h"

namespace sky::query {

namespace {

constexpr std::string_view kHelp =
    "Usage: SkyrillQuery import SNAPSHOT|--new (--adif FILE | --cabrillo FILE [--eme]) --station CALL\n"
    "         [--out NEW.json]\n"
    "\n"
    "Reads a log of the station (at most 8 MiB) and previews its import into SNAPSHOT (or into a new\n"
    "empty workspace) as the desktop program does: the counts of its confirmation, then one line per\n"
    "issue. Nothing is written unless --out names a new snapshot file for the result.\n"
    "  --adif FILE      an ADIF log\n"
    "  --cabrillo FILE  a grid-exchange Cabrillo log\n"
    "  --eme            every contact of the Cabrillo log was made by EME (else they stay unverified)\n"
    "  --station CALL   the transmitting station the log belongs to\n"
    "  --out NEW.json   make the import and save the workspace as this new file (never replaced)\n";

}  // namespace

int importCommand(const std::vector<std::string>& args, Streams& io) {
  // --new and --eme are bare flags and the rest take a value; parse adds --help and --stats
  // itself.
  auto parsed = Options::parse(args, {{"new", false}, {"adif", true}, {"cabrillo", true}, {"eme", false},
                                      {"station", true}, {"out", true}});
  if (!parsed.ok()) return usage(io, "import", parsed.error);
  const Options& o = parsed.value;
  if (o.has("help")) {
    io.out.put(kHelp);
    return kSucceeded;
  }
  // With --new no positional word is allowed; otherwise exactly one, the snapshot path.
  Error wrong = o.has("new") ? o.positionalCount({}) : o.positionalCount({"SNAPSHOT or --new"});
  if (!wrong) wrong = o.exclusive({"adif", "cabrillo"});
  // Together with the exclusive check above, this leaves exactly one of --adif and --cabrillo.
  if (!wrong && !o.has("adif") && !o.has("cabrillo")) wrong = Error::of("option --adif or --cabrillo is required");
  if (!wrong) wrong = o.onlyWith("eme", "cabrillo");
  if (!wrong) wrong = o.required({"station"});
  if (wrong) return usage(io, "import", wrong);

  Session s(Edition::standard, nowOption(o).value);
  if (!s.openOrNew(o)) return failed(io, s.error());
  // The station is typed into the field first, and the owner the application reports is what the
  // preview uses, not the raw option text.
  s.type(Control::station, *o.value("station"));
  std::string station = s.app.owner();
  bool cabrillo = o.has("cabrillo");
  std::string path = *o.value(cabrillo ? "cabrillo" : "adif");
  s.port.yes = o.has("eme");  // the answer to "Are ALL contacts in this file confirmed EME?"
  auto preview = previewLog(s.app, path, cabrillo, station);
  if (!preview.ok()) return failed(io, preview.error);
  const importPreview& p = preview.value;
  // The preview lines and the issue lines are printed whether or not --out is given.
  writeMessage(io.out, previewLines(path, station, p));
  for (const std::string& issue : p.issues) io.out.line(issue);

  auto out = o.value("out");
  // Without --out the run ends after the preview, and nothing is committed or written.
  if (!out) return kSucceeded;
  // The contacts committed are the ones from the preview, so the log file is not read again; a
  // commit error stops the run before anything is saved.
  if (Error e = commit(s.app.current, p.contacts)) return failed(io, e);
  // A failed save reports the first recorded error box.
  if (!s.save(*out)) return failed(io, s.error());
  io.out.line(importSummary(p));
  // The notice shown by the save is the last box recorded.
  writeMessage(io.out, s.port.boxes.back().text);
  return kSucceeded;
}

}  // namespace sky::query
