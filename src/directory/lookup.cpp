#include "directory/lookup.h"

#include <string>

#include "base/json.h"
#include "base/text.h"
#include "directory/tagged.h"
#include "workspace/records.h"

namespace sky {

void storeLookup(workspace& ws, const std::vector<evidence>& rows) {
  // Measured first, so that the stored text is made once at its exact size.
  size_t size = 2 + (rows.empty() ? 0 : rows.size() - 1);
  std::string one;
  for (const evidence& e : rows) {
    one.clear();
    appendEvidenceJson(one, e);
    size += one.size();
  }
  std::string text;
  text.reserve(size);
  text += '[';
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i) text += ',';
    appendEvidenceJson(text, rows[i]);
  }
  text += ']';
  ws.raw[std::string(kLookupKey)] = std::move(text);
}

void removeLookup(workspace& ws) { ws.raw.erase(std::string(kLookupKey)); }

tableData lookupTable(const workspace& ws, std::string_view search) {
  tableData t;
  t.Headers = {"Callsign", "Grid", "Classification"};
  auto stored = ws.raw.find(std::string(kLookupKey));
  if (stored == ws.raw.end()) return t;
  // The whole value is checked first: a damaged lookup shows nothing rather than a part of itself.
  Result<std::vector<std::string_view>> elements = json::arrayElements(stored->second);
  if (!elements.ok()) return t;
  const std::string needle = normalized(search);
  std::string haystack;
  evidence e;  // one for every record, so that its text fields keep their room
  for (std::string_view element : elements.value) {
    for (std::string* field : {&e.Call, &e.Band, &e.Date, &e.Grid}) field->clear();
    e.Source.clear();
    e.Kind.clear();
    e.Year = 0;
    if (readEvidence(element, e)) continue;
    if (!needle.empty()) {
      haystack.assign(e.Call).append(" ").append(e.Grid);
      if (normalized(haystack).find(needle) == std::string::npos) continue;
    }
    t.add({e.Call, e.Grid, std::string(kLookupKind)}, -1);
  }
  t.sort(0, false);
  return t;
}

}  // namespace sky
