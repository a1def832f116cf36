// The stored general lookup, read for its table. Input layout: the search text up to the first 0x00
// byte, then the stored value of the lookup key in an otherwise empty snapshot (without a 0x00 byte
// the whole input is the stored value and the search is empty). The table shows only rows that match
// the search, and rows written again by the lookup's own writer read back as the same table.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check.h"
#include "base/json.h"
#include "base/text.h"
#include "directory/lookup.h"
#include "directory/tagged.h"
#include "workspace/records.h"

namespace {

sky::workspace withLookup(std::string_view value) {
  auto loaded = sky::parseSnapshot("{\"QSOs\":[],\"Evidence\":[],\"" + std::string(sky::kLookupKey) + "\":" +
                                   std::string(value) + "}");
  return loaded.ok() ? std::move(loaded.value) : sky::workspace{};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view all(reinterpret_cast<const char*>(data), size), search;
  if (size_t cut = all.find('\0'); cut != std::string_view::npos) {
    search = all.substr(0, cut);
    all.remove_prefix(cut + 1);
  }
  sky::workspace ws = withLookup(all);
  auto stored = ws.raw.find(std::string(sky::kLookupKey));
  if (stored == ws.raw.end()) return 0;

  const sky::tableData found = sky::lookupTable(ws, search);
  const sky::tableData every = sky::lookupTable(ws, "");
  check(found.Rows.size() <= every.Rows.size() && found.IDs.size() == found.Rows.size());
  const std::string needle = sky::normalized(search);
  for (const auto& r : found.Rows) {
    check(r.size() == 3 && r[2] == sky::kLookupKind);
    std::string text = std::string(r[0]) + " " + std::string(r[1]);
    check(sky::normalized(text).find(needle) != std::string::npos);
  }

  // The records that decode, written again by the lookup's writer, give the same tables.
  std::vector<sky::evidence> rows;
  auto elements = sky::json::arrayElements(stored->second);
  if (elements.ok()) {
    for (std::string_view element : elements.value) {
      sky::evidence e;
      if (!sky::readEvidence(element, e)) rows.push_back(std::move(e));
    }
  } else {
    check(every.Rows.empty());  // a damaged lookup shows nothing
  }
  check(rows.size() == every.Rows.size());
  sky::workspace rewritten;
  sky::storeLookup(rewritten, rows);
  const std::string& text = rewritten.raw[std::string(sky::kLookupKey)];
  check(!sky::json::validate(text));
  check(sky::lookupTable(rewritten, search).Rows == found.Rows);

  sky::removeLookup(ws);
  check(sky::lookupTable(ws, "").Rows.empty());
  return 0;
}
