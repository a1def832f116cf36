#include "analysis/status.h"

#include "base/text.h"

namespace sky {

bool isEME(const contact& c) {
  // Mostly stored exactly so, which is its own normal form.
  return c.Prop == "EME" || normalizedEquals(c.Prop, "EME");
}

std::string_view statusOf(const contact& c) {
  if (isEME(c)) return status::worked;
  // Upper-casing keeps a text non-empty, so blank is decided on the trimmed text alone.
  if (!trimSpace(c.Prop).empty()) return status::nonEME;
  return status::reviewLog;
}

}  // namespace sky
