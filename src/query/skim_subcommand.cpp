// `skim`: the SKIM comparison of the X1ZD edition: a candidate text rated against X1ZD's log on one
// band, shown as the view "SKIM results" with the counts of the desktop program's closing message.
#include "app/skim_command.h"
#include "query/console_port.h"
#include "query/query.h"
#include "query/selection_options.h"
#include "query/table_output.h"

namespace sky::query {

namespace {

constexpr std::string_view kHelp =
    "Usage: SkyrillQuery skim SNAPSHOT --text FILE --band BAND [--all]\n"
    "         [--scope MODE --input TEXT [--name NAME] | --event NAME] [--now TIME] [--format text|csv]\n"
    "\n"
    "Compares a text of candidate stations (one callsign per line, free text around it allowed) against\n"
    "X1ZD's log in SNAPSHOT on one band, as the X1ZD edition's SKIM command does, and prints the\n"
    "\"SKIM results\" table, then the counts as the program's closing message words them (on standard\n"
    "error with --format csv, so that standard output is exactly the exported file).\n"
    "  --text FILE      the candidate text (at most 8 MiB, UTF-8 or UTF-16)\n"
    "  --band BAND      the band of the comparison (required)\n"
    "  --all            list every classification; default: only the stations still needed\n";

}  // namespace

int skimCommand(const std::vector<std::string>& args, Streams& io) {
  std::vector<OptionSpec> specs = {{"text", true}, {"band", true}, {"all", false}, {"now", true}, {"format", true}};
  specs.insert(specs.end(), kScopeOptions.begin(), kScopeOptions.end());
  auto parsed = Options::parse(args, specs);
  if (!parsed.ok()) return usage(io, "skim", parsed.error);
  const Options& o = parsed.value;
  if (o.has("help")) {
    io.out.put(kHelp);
    io.out.put(kScopeHelp);
    return kSucceeded;
  }
  auto band = bandOption(o);
  auto now = nowOption(o);
  auto format = formatOption(o);
  Error wrong = o.positionalCount({"SNAPSHOT"});
  if (!wrong) wrong = o.required({"text", "band"});
  for (const Error* e : {&band.error, &now.error, &format.error})
    if (!wrong && *e) wrong = *e;
  if (!wrong) wrong = checkScopeOptions(o);
  if (wrong) return usage(io, "skim", wrong);

  Session s(Edition::x1zd, now.value);
  if (!s.open(o.positional()[0])) return failed(io, s.error());
  auto scope = scopeOption(o, s.app.current);
  if (!scope.ok()) return failed(io, scope.error);
  // The comparison as the X1ZD edition's command makes it: the scope dialog's choices, the file, and
  // Yes to its confirmation (a comparison changes nothing in the workspace).
  s.port.scope = scopeChoice{scope.value, band.value, !o.has("all")};
  s.port.picks.push_back(Result<std::string>(*o.value("text")));
  s.port.yes = true;
  doSkim(s.app);
  if (Error e = s.error()) return failed(io, e);
  printShown(io, s, format.value);
  const std::string& done = s.port.boxes.back().text;  // the notice "SKIM complete: ..."
  if (format.value == Format::csv) {
    writeMessage(io.err, done);
  } else {
    io.out.line("");
    writeMessage(io.out, done);
  }
  return kSucceeded;
}

}  // namespace sky::query
