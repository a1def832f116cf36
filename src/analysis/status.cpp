#include "analysis/status.h"

#include "base/text.h"

namespace sky {

bool isEME(const contact& c) { return normalized(c.Prop) == "EME"; }

std::string_view statusOf(const contact& c) {
  std::string prop = normalized(c.Prop);
  if (prop == "EME") return status::worked;
  if (!prop.empty()) return status::nonEME;
  return status::reviewLog;
}

}  // namespace sky
