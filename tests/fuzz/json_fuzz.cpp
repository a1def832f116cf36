// Any bytes as JSON text: compacting and indenting agree with validation, give JSON of the same kind
// again and change nothing when repeated; the quicker roads for flat elements and flat records agree
// with the general walk, and the comma count that sizes record lists with the elements found. (The
// block searches under the scanner and the block forms of the comma count have a target of their own,
// byte_scan.)
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check.h"
#include "base/json.h"
#include "base/json_count.h"
#include "base/json_scanner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sky;
  std::string_view text(reinterpret_cast<const char*>(data), size);

  Error invalid = json::validate(text);
  sky::Result<std::string> compacted = json::compact(text);
  sky::Result<std::string> indented = json::indent(text);
  check(compacted.error.text() == invalid.text() && indented.error.text() == invalid.text());
  if (!invalid) {
    // Both forms are JSON again (formatting them once more succeeds) of the same kind, and formatting
    // them once more changes nothing.
    const json::Kind kind = json::kind(text).value;
    sky::Result<std::string> compactedAgain = json::compact(compacted.value);
    sky::Result<std::string> indentedAgain = json::indent(indented.value);
    check(compactedAgain.ok() && compactedAgain.value == compacted.value);
    check(indentedAgain.ok() && indentedAgain.value == indented.value);
    check(json::kind(compacted.value).value == kind);
    check(json::compactSize(text) == compacted.value.size());
    if (kind == json::Kind::String) {
      sky::Result<std::string> s = json::unquote(text);
      check(s.ok() && json::unquote(json::quote(s.value)).value == s.value);
    }
  }

  // The quicker road for flat elements checks as the general walk does, here and as an array's element.
  check(invalid.text() == json::detail::validateWithoutFlatRoad(text).text());
  const std::string wrapped = "[" + std::string(text) + "]";
  check(json::validate(wrapped).text() == json::detail::validateWithoutFlatRoad(wrapped).text());
  // The comma count that sizes record lists: for a valid object each member array's commas plus one
  // are its elements (one more when it is empty).
  if (!invalid && json::kind(text).value == json::Kind::Object) {
    const std::vector<json::ArrayCommas> arrays = json::memberArrayCommas(text);
    size_t next = 0;
    for (const json::Member& m : json::objectMembers(text).value) {
      if (m.value[0] != '[') continue;
      check(next < arrays.size() && arrays[next].start == static_cast<size_t>(m.value.data() - text.data()));
      size_t elements = json::arrayElements(m.value).value.size();
      check(arrays[next].commas + 1 == (elements ? elements : 1));
      ++next;
    }
    check(next == arrays.size());
  }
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
  return 0;
}
