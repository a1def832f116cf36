#pragma once
// The options that stand for the main window's selectors and fields: view, station, band, search,
// status, the comparison scope (a mode with its dates, or a saved operating event) and the current
// time. Unknown names are usage errors; a scope whose dates do not parse is the program's own error.
#include <optional>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/utc.h"
#include "query/options.h"
#include "scope/scope.h"
#include "workspace/workspace.h"

namespace sky::query {

extern const std::vector<OptionSpec> kScopeOptions;  // --scope --input --name --event
// The help lines of the scope options and of --now.
extern const char* const kScopeHelp;

// The index of `name` among `items`, compared exactly or else ignoring letter case; -1 when absent.
int indexOf(const std::vector<std::string>& items, const std::string& name);

// The band list and the status list as the selectors hold them.
std::vector<std::string> bandNames();
std::vector<std::string> statusNames();

// A band of the band list, named by itself or by another name of it ("2m", "23cm"); usage error else.
Result<std::string> bandOption(const Options& o);
// A status of the status selector; usage error else. Empty when not given.
Result<std::string> statusOption(const Options& o);
// --now as YYYY-MM-DDTHH:MM:SSZ, or the system clock's current second.
Result<instant> nowOption(const Options& o);
// Usage checks of the scope options (which of them go together, a known mode).
Error checkScopeOptions(const Options& o);
// The scope the options describe, for this workspace (a saved event is looked up in it).
Result<comparisonScope> scopeOption(const Options& o, const workspace& ws);

}  // namespace sky::query
