// Saved operating events as a snapshot holds them. The input is the stored value of the events key in
// an otherwise empty snapshot. Whatever the loader accepts, the list reads as it was written, each
// event is the scope SkyrillQuery's --event picks, and saving an event again never damages the list.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "check.h"
#include "base/json.h"
#include "base/text.h"
#include "query/options.h"
#include "query/selection_options.h"
#include "scope/events.h"

namespace {

constexpr std::string_view kEvent = "Operating event";

// The list written with the general quoting, independently of the product's own writer.
std::string written(const std::vector<sky::savedEvent>& list) {
  std::string out = "[";
  for (const sky::savedEvent& e : list) {
    if (out.size() > 1) out += ',';
    out += "{\"Archived\":" + std::string(e.Archived ? "true" : "false") + ",\"Input\":" +
           sky::json::quote(e.Input) + ",\"Name\":" + sky::json::quote(e.Name) + "}";
  }
  return out + "]";
}

// What the dialog would write for every event: names and dates trimmed, sorted by upper-cased name.
bool canonical(const std::vector<sky::savedEvent>& list) {
  for (const sky::savedEvent& e : list)
    if (sky::trimSpace(e.Name) != e.Name || sky::trimSpace(e.Input) != e.Input) return false;
  return std::is_sorted(list.begin(), list.end(), [](const sky::savedEvent& a, const sky::savedEvent& b) {
    return sky::upperCase(a.Name) < sky::upperCase(b.Name);
  });
}

// Chooses event k with --event, as SkyrillQuery does.
void pickedByQuery(const sky::workspace& ws, const sky::savedEvent& e) {
  auto options = sky::query::Options::parse({"--event", e.Name}, sky::query::kScopeOptions);
  check(options.ok() && !sky::query::checkScopeOptions(options.value));
  auto picked = sky::query::scopeOption(options.value, ws);
  auto parsed = sky::parseScope(kEvent, e.Name, e.Input);
  check(picked.ok() && parsed.ok() && picked.value == parsed.value);
}

// Saves event k again with its flag turned over.
void savedAgain(const sky::workspace& ws, const std::vector<sky::savedEvent>& list, size_t k) {
  sky::workspace copy = ws;
  auto scope = sky::parseScope(kEvent, list[k].Name, list[k].Input);
  check(scope.ok());
  if (sky::Error e = sky::saveEvent(copy, scope.value, !list[k].Archived)) {
    // Only a full list of names the dialog would not write can refuse an event it already holds.
    check(list.size() == sky::maxEvents && !canonical(list) && e.text() == "Maximum 200 saved events");
    return;
  }
  auto after = sky::events(copy);
  check(after.ok());
  sky::savedEvent want{scope.value.Name, scope.value.Input, !list[k].Archived};
  check(std::count(after.value.begin(), after.value.end(), want) == 1);
  if (canonical(list)) {
    std::vector<sky::savedEvent> expected = list;
    expected[k].Archived = !expected[k].Archived;
    check(after.value == expected);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string value(reinterpret_cast<const char*>(data), size);
  auto loaded =
      sky::parseSnapshot("{\"QSOs\":[],\"Evidence\":[],\"" + std::string(sky::eventsKey) + "\":" + value + "}");
  if (!loaded.ok()) return 0;
  const sky::workspace& ws = loaded.value;

  auto list = sky::events(ws);
  if (!list.ok()) {
    // A damaged list blocks every save and stays as it was.
    check(!list.error.text().empty());
    sky::workspace copy = ws;
    auto scope = sky::parseScope(kEvent, "Fresh", "2024-01-01");
    check(scope.ok() && sky::saveEvent(copy, scope.value, false).text() == list.error.text());
    check(copy.raw == ws.raw);
    return 0;
  }
  const std::vector<sky::savedEvent>& v = list.value;
  check(v.size() <= sky::maxEvents);
  std::unordered_set<std::string> names;
  for (const sky::savedEvent& e : v) {
    check(sky::parseScope(kEvent, e.Name, e.Input).ok());
    check(names.insert(sky::fullUpperCase(e.Name)).second);
  }

  // The decoded list, written out and read back, is unchanged.
  sky::workspace again = ws;
  again.raw[std::string(sky::eventsKey)] = written(v);
  auto reread = sky::events(again);
  check(reread.ok() && reread.value == v);

  // The first and the last event stand for all: each step reads the whole list again.
  for (size_t k : {size_t{0}, v.size() - 1}) {
    if (k >= v.size()) continue;
    pickedByQuery(ws, v[k]);
    savedAgain(ws, v, k);
  }
  return 0;
}
