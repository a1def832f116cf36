/*
 * Joins a folder and a name with this platform's separator, adding one only when the folder lacks
 * it.
 */
#include "platform/file.h"

namespace sky::platform {

char pathSeparator() {
#ifdef _WIN32
  return '\\';
#else
  return '/';
#endif
}

std::string joinPath(std::string_view dir, std::string_view name) {
  std::string out(dir);
  // '/' counts as an ending on Windows too: "C:/logs/" and "a" give "C:/logs/a". An empty folder
  // gives the name alone.
  bool endsWithSeparator = !out.empty() && (out.back() == '/' || out.back() == pathSeparator());
  if (!out.empty() && !endsWithSeparator) out.push_back(pathSeparator());
  out.append(name);
  return out;
}

}  // namespace sky::platform
