// Scope text as the operator types it. Input layout: first byte picks the mode (modulo six, the sixth
// being an unknown mode), then the event name up to the first 0x00 byte, then the date text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.h"
#include "scope/scope.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string_view all(reinterpret_cast<const char*>(data), size);
  size_t pick = static_cast<uint8_t>(all[0]) % (sky::scopeModes.size() + 1);
  std::string_view mode = pick < sky::scopeModes.size() ? sky::scopeModes[pick] : "Unknown";
  all.remove_prefix(1);
  size_t cut = all.find('\0');
  std::string_view name = all.substr(0, cut);
  std::string_view input = cut == std::string_view::npos ? std::string_view() : all.substr(cut + 1);

  sky::Result<sky::comparisonScope> r = sky::parseScope(mode, name, input);
  if (!r.ok()) {
    check(!r.error.text().empty());
    return 0;
  }
  const sky::comparisonScope& s = r.value;
  check(s.Mode == mode);
  check((pick == 0) == s.Windows.empty());
  check(s.Windows.size() <= 64);
  for (size_t i = 0; i < s.Windows.size(); ++i) {
    const sky::utcWindow& w = s.Windows[i];
    check(w.End.has_value() != (pick == 3));
    if (w.End) check(*w.End > w.Start);
    if (i) check(s.Windows[i - 1].Start <= w.Start);
    check(sky::contains(s, w.Start));
  }
  check(!sky::label(s).empty());
  (void)sky::description(s);
  return 0;
}
