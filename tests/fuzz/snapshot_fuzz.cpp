// Any bytes as a snapshot document, and as JSON text for the formatting functions.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "../reference/snapshot_reference.h"
#include "base/byte_scan.h"
#include "base/json.h"
#include "base/json_scanner.h"
#include "workspace/workspace.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sky;
  std::string_view text(reinterpret_cast<const char*>(data), size);

  Error invalid = json::validate(text);
  sky::Result<std::string> compacted = json::compact(text);
  sky::Result<std::string> indented = json::indent(text);
  check(compacted.error.text() == invalid.text() && indented.error.text() == invalid.text());
  if (!invalid) {
    // Both forms are JSON again, of the same kind; formatting them once more changes nothing.
    check(!json::validate(compacted.value) && !json::validate(indented.value));
    check(json::kind(compacted.value).value == json::kind(text).value);
    check(json::compact(compacted.value).value == compacted.value);
    check(json::indent(indented.value).value == indented.value);
    check(json::compactSize(text) == compacted.value.size());
    if (json::kind(text).value == json::Kind::String) {
      sky::Result<std::string> s = json::unquote(text);
      check(s.ok() && json::unquote(json::quote(s.value)).value == s.value);
    }
  }

  // The block searches find what the byte-at-a-time ones find, from every start.
  for (size_t pos = 0; pos <= text.size() && pos < 512; ++pos)
    for (const scan::Kernel& k : scan::kernels())
      check(k.spaceEnd(text, pos) == scan::spaceEndPlain(text, pos) &&
            k.plainEnd(text, pos) == scan::plainEndPlain(text, pos) &&
            k.asciiPlainEnd(text, pos) == scan::asciiPlainEndPlain(text, pos));
  // The quicker road for flat elements checks as the general walk does, here and as an array's element.
  check(invalid.text() == json::detail::validateWithoutFlatRoad(text).text());
  const std::string wrapped = "[" + std::string(text) + "]";
  check(json::validate(wrapped).text() == json::detail::validateWithoutFlatRoad(wrapped).text());
  // The quicker road for flat records agrees with the general reader wherever it is taken.
  json::FlatMember flat[json::kFlatMembers];
  int count = json::flatObject(text, flat);
  if (count >= 0) {
    sky::Result<std::vector<json::Member>> members = json::objectMembers(text);
    check(members.ok() && members.value.size() == static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      check(members.value[i].key == flat[i].key && members.value[i].value == flat[i].value);
      std::string_view v = flat[i].value;
      if (flat[i].asciiString) check(json::unquote(v).value == v.substr(1, v.size() - 2));
    }
  }

  sky::Result<workspace> ws = parseSnapshot(std::string(text));
  // The loader reads as the plain reader does: the same error, or the same stored text and records.
  sky::Result<workspace> plain = reference::plainParseSnapshot(text);
  check(ws.error.text() == plain.error.text());
  check(ws.value.raw == plain.value.raw && ws.value.QSOs == plain.value.QSOs &&
        ws.value.Evidence == plain.value.Evidence);
  if (ws.ok()) {
    check(!invalid);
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
