// CALL3-style lists from arbitrary bytes, read as EME-tagged and as general lookup lists: the reader
// must never crash, every row it accepts must satisfy the field rules, and a tagged reading keeps only
// what the general one does. (Band lists have a target of their own, bandlist_fuzz.)
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "check.h"
#include "directory/tagged.h"
#include "workspace/fields.h"

namespace {

void checkRow(const sky::evidence& e) {
  check(sky::validCall(e.Call));
  check(e.Grid.empty() || sky::gridPattern.matches(e.Grid));
  check(e.Band.empty() || sky::validBand(e.Band));
  check(e.Date.empty() && e.Year == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  size_t lines = 1;
  for (char c : text) lines += c == '\n';

  sky::taggedList tagged = sky::parseTagged(text, "Skyrill:f:t", true);
  sky::taggedList general = sky::parseTagged(text, "Skyrill:f:g", false);
  // A tagged line must pass every rule of the general kind as well.
  check(tagged.excluded >= general.excluded);
  check(general.rows.size() + static_cast<size_t>(general.excluded) <= lines);
  std::set<std::tuple<std::string, std::string>> generalKeys;
  for (const sky::evidence& e : general.rows) {
    checkRow(e);
    check(e.Band.empty());
    check(generalKeys.emplace(e.Call, e.Grid).second);  // no repeated row
  }
  std::set<std::tuple<std::string, std::string, std::string>> taggedKeys;
  for (const sky::evidence& e : tagged.rows) {
    checkRow(e);
    check(generalKeys.count({e.Call, e.Grid}) == 1);
    check(taggedKeys.emplace(e.Call, e.Grid, e.Band).second);
  }
  return 0;
}
