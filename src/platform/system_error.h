#pragma once
// How this layer words a failed system call, for its implementations only: the operation, what it
// was done to, and the system's own sentence, as in "open <path>: <text>" or
// "write standard output: <text>".
#include <string>
#include <string_view>
#include <utility>

#include "base/error.h"

namespace sky::platform {

#ifdef _WIN32
using SystemCode = unsigned long;  // DWORD, from GetLastError
#else
using SystemCode = int;  // errno
#endif

// The system's sentence for an error code, without a line break at its end.
std::string systemText(SystemCode code);

inline Error osError(std::string_view operation, std::string_view subject, SystemCode code) {
  std::string out(operation);
  out += ' ';
  out += subject;
  out += ": ";
  out += systemText(code);
  return Error::of(std::move(out));
}

}  // namespace sky::platform
