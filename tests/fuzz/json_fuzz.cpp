// Any bytes as JSON text for the formatting functions: compacting and indenting agree with validation,
// give JSON of the same kind again, and change nothing when repeated.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.h"
#include "base/json.h"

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
  return 0;
}
