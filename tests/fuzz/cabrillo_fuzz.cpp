// File bytes through decoding and the Cabrillo reader with the EME flag off and on: the two readings
// must agree in everything but Prop. The raw bytes also go to the reader directly.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "check.h"
#include "base/decode_text.h"
#include "base/text.h"
#include "logimport/cabrillo.h"
#include "workspace/clean.h"
#include "workspace/fields.h"

namespace {

void readBoth(std::string_view text) {
  auto plain = sky::parseCabrillo(text, false);
  auto eme = sky::parseCabrillo(text, true);
  check(plain.error.text() == eme.error.text());
  if (!plain.ok()) {
    check(plain.value.empty() && eme.value.empty() && !plain.error.text().empty());
    return;
  }
  check(!plain.value.empty() && plain.value.size() == eme.value.size());
  std::string owner = sky::normalized(plain.value[0].Station);
  check(sky::validCall(owner));
  for (size_t i = 0; i < plain.value.size(); ++i) {
    sky::contact a = plain.value[i], b = eme.value[i];
    check(sky::normalized(a.Station) == owner);
    check(a.Prop.empty() && (b.Prop == "EME" || b.Call.empty()));
    b.Prop = a.Prop;
    check(a == b);
    (void)sky::cleanContact(eme.value[i], owner);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  readBoth(bytes);
  auto text = sky::decodeText(bytes);
  if (text.ok()) readBoth(text.value);
  return 0;
}
