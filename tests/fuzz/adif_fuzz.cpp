// File bytes through decoding, the ADIF reader and cleaning, as an import takes them; the raw bytes
// also go to the reader directly, since it must cope with any text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "check.h"
#include "base/decode_text.h"
#include "base/text.h"
#include "logimport/adif.h"
#include "workspace/clean.h"
#include "workspace/fields.h"

namespace {

void readAndClean(std::string_view text) {
  auto r = sky::parseADIF(text);
  if (!r.ok()) {
    check(r.value.empty() && !r.error.text().empty());
    return;
  }
  check(!r.value.empty());
  for (const sky::contact& c : r.value) {
    check(c.Band.empty() || sky::validBand(c.Band));
    std::string owner = sky::normalized(c.Station);
    if (owner.empty()) owner = "Q9XYZ";
    auto cleaned = sky::cleanContact(c, owner);
    if (cleaned.ok()) {
      const sky::contact& k = cleaned.value;
      check(sky::validCall(k.Call) && k.Call != owner && sky::validBand(k.Band) && k.Station == owner);
      check(k.Day.size() == 8 && k.UTC.size() == 6 && !k.Mode.empty() && k.Mode.size() <= 24);
      check(k.Grid.empty() || sky::gridPattern.matches(k.Grid));
    } else {
      check(!cleaned.error.text().empty());
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  readAndClean(bytes);
  auto text = sky::decodeText(bytes);
  if (text.ok()) readAndClean(text.value);
  return 0;
}
