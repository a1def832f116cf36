#include <cstring>

#include "platform/system_error.h"

namespace sky::platform {

std::string systemText(SystemCode code) {
  char buffer[256];
  // The GNU strerror_r returns its text, which need not be in `buffer`.
  return strerror_r(code, buffer, sizeof buffer);
}

}  // namespace sky::platform
