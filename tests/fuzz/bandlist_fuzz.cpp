// Band lists from arbitrary bytes: the reader must never crash, every row it accepts must satisfy the
// field rules and carry the chosen band, and once its rows are in the workspace the same file adds
// nothing more.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "check.h"
#include "directory/bandlist.h"
#include "workspace/fields.h"

namespace {

void checkRow(const sky::evidence& e) {
  check(sky::validCall(e.Call));
  check(e.Grid.empty() || sky::gridPattern.matches(e.Grid));
  check(e.Band == "432" && e.Date.empty() && e.Year == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  size_t lines = 1;
  for (char c : text) lines += c == '\n';

  sky::workspace ws;
  sky::Result<sky::bandListPreview> first = sky::previewBandList(text, "432", "Skyrill:f:b", ws);
  check(first.ok());
  const sky::bandListPreview& p = first.value;
  check(p.rows.size() + static_cast<size_t>(p.duplicates + p.rejected) <= lines);
  for (const sky::evidence& e : p.rows) checkRow(e);
  // Once its rows are in the workspace, the same file adds nothing more.
  ws.Evidence = p.rows;
  sky::Result<sky::bandListPreview> again = sky::previewBandList(text, "432", "Skyrill:f:b", ws);
  check(again.ok() && again.value.rows.empty());
  check(again.value.duplicates == p.duplicates + static_cast<int>(p.rows.size()));
  check(again.value.rejected == p.rejected);
  return 0;
}
