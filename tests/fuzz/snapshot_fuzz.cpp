// Any bytes as a snapshot document, read by the loader and by the plain reference reader. (The same
// bytes as JSON text for the formatting functions and the scanner's quicker roads: json_fuzz.)
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.h"
#include "../reference/snapshot_reference.h"
#include "base/json.h"
#include "workspace/workspace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sky;
  std::string_view text(reinterpret_cast<const char*>(data), size);

  sky::Result<workspace> ws = parseSnapshot(std::string(text));
  // The loader reads as the plain reader does: the same error, or the same stored text and records.
  sky::Result<workspace> plain = reference::plainParseSnapshot(text);
  check(ws.error.text() == plain.error.text());
  check(ws.value.raw == plain.value.raw && ws.value.QSOs == plain.value.QSOs &&
        ws.value.Evidence == plain.value.Evidence);
  if (ws.ok()) {
    check(!json::validate(text));
    auto qsos = json::arrayElements(ws.value.raw["QSOs"]);
    auto rows = json::arrayElements(ws.value.raw["Evidence"]);
    check(qsos.ok() && rows.ok());
    check(qsos.value.size() == ws.value.QSOs.size() && rows.value.size() == ws.value.Evidence.size());
    // Appending nothing keeps the records and leaves the arrays compact.
    workspace copy = ws.value;
    check(!commit(copy, {}) && !commitEvidence(copy, {}));
    check(copy.QSOs == ws.value.QSOs && copy.raw["QSOs"] == json::compact(ws.value.raw["QSOs"]).value);
  }
  return 0;
}
