/*
 * Each option reader takes the parsed Options and returns a Result whose error the caller reports
 * as a usage error; an absent option leaves the value empty, except --now, which falls back to the
 * clock. Names are matched through indexOf, so any letter case is accepted but the list's own
 * spelling is returned. checkScopeOptions must run before scopeOption, which indexes the mode list
 * with indexOf's result unchecked and relies on unknown modes having been rejected. The
 * saved-event path reads the workspace, so scopeOption can only run once the snapshot is open.
 */
#include "query/selection_options.h"

#include <chrono>

#include "analysis/status.h"
#include "base/text.h"
#include "scope/events.h"
#include "workspace/fields.h"

namespace sky::query {

const std::vector<OptionSpec> kScopeOptions = {{"scope", true}, {"input", true}, {"name", true}, {"event", true}};

const char* const kScopeHelp =
    "  --scope MODE     comparison scope: \"All historical data\", \"Selected UTC date\",\n"
    "                   \"Custom date range\", \"Since UTC date/time\" or \"Operating event\"\n"
    "  --input TEXT     its UTC dates: YYYY-MM-DD or YYYY-MM-DDTHH:MM:SSZ, a range \"start / end\";\n"
    "                   an operating event takes one date or range per line\n"
    "  --name NAME      the event name of an \"Operating event\" scope\n"
    "  --event NAME     a saved operating event of the snapshot as the scope\n"
    "  --now TIME       the current time, YYYY-MM-DDTHH:MM:SSZ (UTC); default: the system clock\n";

// The exact pass comes first so that an exact match wins over a case-blind one: with items {"ab",
// "AB"} and name "AB" the result is 1, not 0.
int indexOf(const std::vector<std::string>& items, const std::string& name) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i] == name) return static_cast<int>(i);
  std::string upper = upperCase(name);
  for (size_t i = 0; i < items.size(); ++i)
    if (upperCase(items[i]) == upper) return static_cast<int>(i);
  return -1;
}

namespace {

// Gives "a, b, c" for use in error sentences; an empty list gives an empty string.
std::string joined(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& s : items) out += (out.empty() ? "" : ", ") + s;
  return out;
}

template <class List>
std::vector<std::string> strings(const List& list) {
  return std::vector<std::string>(list.begin(), list.end());
}

}  // namespace

std::vector<std::string> bandNames() { return strings(bands); }
std::vector<std::string> statusNames() { return strings(statuses); }

// Not given: empty value and no error. bandAlias answers empty for a name it does not know, which
// is what turns into the error.
Result<std::string> bandOption(const Options& o) {
  Result<std::string> r;
  auto v = o.value("band");
  if (!v) return r;
  r.value = std::string(bandAlias(*v));
  if (r.value.empty()) r.error = Error::of("unknown band \"" + *v + "\"; the bands are " + joined(bandNames()));
  return r;
}

// The returned value is the list's spelling, so "worked" becomes "Worked" when the list holds
// "Worked".
Result<std::string> statusOption(const Options& o) {
  Result<std::string> r;
  auto v = o.value("status");
  if (!v) return r;
  std::vector<std::string> all = statusNames();
  int i = indexOf(all, *v);
  if (i < 0) {
    r.error = Error::of("unknown status \"" + *v + "\"; the statuses are " + joined(all));
  } else {
    r.value = all[static_cast<size_t>(i)];
  }
  return r;
}

Result<instant> nowOption(const Options& o) {
  Result<instant> r;
  auto v = o.value("now");
  if (!v) {
    // Floored to whole seconds, the precision that --now itself can express.
    r.value = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    return r;
  }
  auto t = readIsoDateTime(*v);
  if (!t) return Error::of("--now takes a UTC time written YYYY-MM-DDTHH:MM:SSZ, not \"" + *v + "\"");
  // The program's clock counts nanoseconds in 64 bits (1677 to 2262); whole years inside that
  // range leave room for the day arithmetic of the views.
  using namespace std::chrono;
  // The upper bound is exclusive, so 2261-12-31T23:59:59Z is the last time accepted.
  if (*t < sys_days{year{1678} / 1 / 1} || *t >= sys_days{year{2262} / 1 / 1})
    return Error::of("--now must lie between 1678-01-01T00:00:00Z and 2261-12-31T23:59:59Z, not \"" + *v + "\"");
  r.value = *t;
  return r;
}

// --scope without --input is not rejected here; parseScope then receives an empty input and
// decides.
Error checkScopeOptions(const Options& o) {
  if (Error e = o.exclusive({"scope", "event"})) return e;
  if (Error e = o.onlyWith("input", "scope")) return e;
  if (Error e = o.onlyWith("name", "scope")) return e;
  if (auto mode = o.value("scope"); mode && indexOf(strings(scopeModes), *mode) < 0)
    return Error::of("unknown scope \"" + *mode + "\"; the scopes are " + joined(strings(scopeModes)));
  return {};
}

Result<comparisonScope> scopeOption(const Options& o, const workspace& ws) {
  if (auto mode = o.value("scope")) {
    std::vector<std::string> modes = strings(scopeModes);
    // The mode goes on in the list's spelling; the index is valid only because checkScopeOptions
    // has already passed.
    return parseScope(modes[static_cast<size_t>(indexOf(modes, *mode))], o.value("name").value_or(""),
                      o.value("input").value_or(""));
  }
  Result<comparisonScope> r;
  auto name = o.value("event");
  // A default Result, with no error and a default scope.
  if (!name) return r;  // "All historical data"
  auto list = events(ws);
  // A stored list that cannot be read, or that fails its own checks, is the program's error, not a
  // usage error.
  if (!list.ok()) {
    return list.error;
  }
  // Choosing a saved event fills the scope dialog with its name and dates as an "Operating event".
  std::vector<std::string> names;
  for (const savedEvent& e : list.value) names.push_back(e.Name);
  int i = indexOf(names, *name);
  if (i < 0) {
    return Error::of("No saved operating event is named " + *name);
  }
  const savedEvent& e = list.value[static_cast<size_t>(i)];
  return parseScope("Operating event", e.Name, e.Input);
}

}  // namespace sky::query
