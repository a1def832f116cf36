// SkyrillQuery's command line. The input is the words after a command's name, separated by 0x00 bytes,
// read against the options of "table" and "skim" together. An accepted line, written again in one
// plain form, reads the same; every option value is checked as the commands check it, and an accepted
// --now goes through the date arithmetic of the views.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check.h"
#include "analysis/targets.h"
#include "base/utc.h"
#include "query/options.h"
#include "query/selection_options.h"
#include "scope/events.h"

namespace {

using sky::query::OptionSpec;
using sky::query::Options;

const std::vector<OptionSpec>& specs() {
  static const std::vector<OptionSpec> all = [] {
    std::vector<OptionSpec> s = {{"view", true},   {"station", true}, {"band", true},   {"search", true},
                                 {"status", true}, {"now", true},     {"format", true}, {"text", true},
                                 {"all", false},   {"help", false},   {"stats", false}};
    s.insert(s.end(), sky::query::kScopeOptions.begin(), sky::query::kScopeOptions.end());
    return s;
  }();
  return all;
}

// A workspace with two saved events for --event to find.
const sky::workspace& eventWorkspace() {
  static const sky::workspace ws = [] {
    sky::workspace w = sky::emptyWorkspace();
    for (auto [name, input] : {std::pair{"Spring EME Contest", "2024-04-13 / 2024-04-14\n2024-05-11"},
                               std::pair{"Straße", "2023-01-01T00:00:00Z / 2023-01-02T12:00:00Z"}}) {
      auto scope = sky::parseScope("Operating event", name, input);
      check(scope.ok() && !sky::saveEvent(w, scope.value, false));
    }
    return w;
  }();
  return ws;
}

// Every option as --name=value (or a bare --flag), then "--" and the positional words.
std::vector<std::string> plainForm(const Options& o) {
  std::vector<std::string> out;
  for (const OptionSpec& s : specs()) {
    if (!o.has(s.name)) continue;
    out.push_back("--" + std::string(s.name) + (s.takesValue ? "=" + *o.value(s.name) : ""));
  }
  out.push_back("--");
  out.insert(out.end(), o.positional().begin(), o.positional().end());
  return out;
}

void sameOptions(const Options& a, const Options& b) {
  for (const OptionSpec& s : specs()) check(a.has(s.name) == b.has(s.name) && a.value(s.name) == b.value(s.name));
  check(a.positional() == b.positional());
}

void checkValues(const Options& o) {
  if (auto band = sky::query::bandOption(o); band.ok() && o.has("band")) {
    std::vector<std::string> names = sky::query::bandNames();
    check(std::find(names.begin(), names.end(), band.value) != names.end());
  }
  if (auto status = sky::query::statusOption(o); status.ok() && o.has("status")) {
    std::vector<std::string> names = sky::query::statusNames();
    check(std::find(names.begin(), names.end(), status.value) != names.end());
  }
  if (o.has("now")) {
    auto now = sky::query::nowOption(o);
    if (now.ok()) {
      check(sky::isoDateTime(now.value) == *o.value("now"));
      sky::instant cutoff = sky::targetCutoff(now.value);
      check(cutoff < now.value);
      // The day of now is recent, a day long before any cutoff older, a day after now undated.
      std::string today = sky::isoDate(sky::date{std::chrono::floor<std::chrono::days>(now.value)});
      std::erase(today, '-');
      check(sky::classOf(today, now.value, cutoff).rank == 3);
      check(sky::classOf("16000101", now.value, cutoff).rank == 2);
      check(sky::classOf("99991231", now.value, cutoff).rank == 1);
    } else {
      check(!now.error.text().empty());
    }
  }
  if (sky::Error e = sky::query::checkScopeOptions(o)) {
    check(!e.text().empty());
    return;
  }
  auto scope = sky::query::scopeOption(o, eventWorkspace());
  if (!scope.ok()) {
    check(!scope.error.text().empty());
    return;
  }
  check(std::find(sky::scopeModes.begin(), sky::scopeModes.end(), scope.value.Mode) != sky::scopeModes.end());
  if (o.has("event")) check(scope.value.Mode == "Operating event" && !scope.value.Windows.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view all(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args;
  for (size_t from = 0; from <= all.size();) {
    size_t cut = std::min(all.find('\0', from), all.size());
    args.emplace_back(all.substr(from, cut - from));
    from = cut + 1;
  }
  if (size == 0) args.clear();

  auto parsed = Options::parse(args, specs());
  if (!parsed.ok()) {
    const std::string& text = parsed.error.text();
    check(text.rfind("unknown option --", 0) == 0 || text.rfind("option --", 0) == 0);
    return 0;
  }
  const Options& o = parsed.value;
  auto again = Options::parse(plainForm(o), specs());
  check(again.ok());
  sameOptions(o, again.value);
  (void)o.positionalCount({"SNAPSHOT"});
  (void)o.required({"view"});
  checkValues(o);
  return 0;
}
