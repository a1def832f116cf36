// `table`: the table the desktop program shows for a selection, built by its own dataset refresh.
#include "app/refresh.h"
#include "app/view_names.h"
#include "query/console_port.h"
#include "query/query.h"
#include "query/selection_options.h"
#include "query/table_output.h"

namespace sky::query {

namespace {

constexpr std::string_view kHelp =
    "Usage: SkyrillQuery table SNAPSHOT --view NAME [--station CALL] [--band BAND] [--search TEXT]\n"
    "         [--status STATUS] [--scope MODE --input TEXT [--name NAME] | --event NAME] [--now TIME]\n"
    "         [--format text|csv]\n"
    "\n"
    "Prints the table that the desktop program shows for this selection after opening SNAPSHOT.\n"
    "  --view NAME      a view of \"SkyrillQuery views\" (\"SKIM results\": see \"SkyrillQuery skim\")\n"
    "  --station CALL   the transmitting station; default: the station the snapshot was saved for\n"
    "  --band BAND      50, 70, 144, 222, 432, 902 or 1296 (or 6m, 2m, 70cm, 23cm ...); default: all\n"
    "                   (\"Find New Initials\" needs a station and a band)\n"
    "  --search TEXT    the \"Call / grid\" search text\n"
    "  --status STATUS  a log status, such as \"Worked\" or \"Not in imported EME log\"; default: All\n";

constexpr std::string_view kFormatHelp =
    "  --format FORMAT  text (default): aligned columns and the summary line; csv: exactly the file\n"
    "                   that \"Export view CSV\" writes\n";

}  // namespace

// Parses the options, answers --help, and then runs the usage checks in a fixed order, so that
// only the first error found is reported. It then opens the snapshot, resolves the scope, sets the
// window's controls, refreshes the dataset and prints the shown table.
int tableCommand(const std::vector<std::string>& args, Streams& io) {
  std::vector<OptionSpec> specs = {{"view", true},   {"station", true}, {"band", true},  {"search", true},
                                   {"status", true}, {"now", true},     {"format", true}};
  specs.insert(specs.end(), kScopeOptions.begin(), kScopeOptions.end());
  auto parsed = Options::parse(args, specs);
  if (!parsed.ok()) return usage(io, "table", parsed.error);
  const Options& o = parsed.value;
  if (o.has("help")) {
    io.out.put(kHelp);
    io.out.put(kScopeHelp);
    io.out.put(kFormatHelp);
    return kSucceeded;
  }

  // Only the standard edition's views are accepted, so "SKIM results" fails here and gets its own
  // hint.
  std::vector<std::string> views = viewNames(Edition::standard);
  auto band = bandOption(o);
  auto status = statusOption(o);
  auto now = nowOption(o);
  auto format = formatOption(o);
  Error wrong = o.positionalCount({"SNAPSHOT"});
  if (!wrong) wrong = o.required({"view"});
  // The value exists at this point because required() has already passed.
  if (!wrong && indexOf(views, *o.value("view")) < 0) {
    wrong = Error::of(*o.value("view") == view::skim
                          ? "\"SKIM results\" compares a candidate text: use \"SkyrillQuery skim\""
                          : "unknown view \"" + *o.value("view") + "\"; \"SkyrillQuery views\" lists them");
  }
  for (const Error* e : {&band.error, &status.error, &now.error, &format.error})
    if (!wrong && *e) wrong = *e;
  if (!wrong) wrong = checkScopeOptions(o);
  if (wrong) return usage(io, "table", wrong);

  // The session takes the current time before the snapshot is opened.
  Session s(Edition::standard, now.value);
  if (!s.open(o.positional()[0])) return failed(io, s.error());
  auto scope = scopeOption(o, s.app.current);
  if (!scope.ok()) return failed(io, scope.error);

  // The scope is assigned directly, while the other selectors are set through their controls the
  // way a user would set them.
  s.app.currentScope = scope.value;
  // Without --station the control is left alone, so the station the snapshot was saved for stays
  // selected.
  if (auto station = o.value("station")) s.type(Control::station, *station);
  s.type(Control::search, o.value("search").value_or(""));
  // Band item 0 means all bands, so the band list is shifted by one: the list's third band, index
  // 2, is chosen as item 3.
  s.choose(Control::band, band.value.empty() ? 0 : 1 + indexOf(bandNames(), band.value));
  // No offset is added here: the status list's index is used as it stands, and a missing --status
  // picks item 0.
  s.choose(Control::logStatus, status.value.empty() ? 0 : indexOf(statusNames(), status.value));
  // The view is chosen after the filters; refreshDataset then builds the table from all of the
  // controls together.
  s.choose(Control::view, indexOf(views, *o.value("view")));
  refreshDataset(s.app);
  // A failure during the refresh is the program's own error and gives kFailed.
  if (Error e = s.error()) return failed(io, e);
  printShown(io, s, format.value);
  return kSucceeded;
}

}  // namespace sky::query
