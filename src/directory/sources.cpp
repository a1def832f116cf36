#include "directory/sources.h"

#include <map>

#include "base/sha256.h"

namespace sky {

std::string_view baseName(std::string_view path) {
  size_t slash = path.find_last_of("/\\");
  if (slash != std::string_view::npos) return path.substr(slash + 1);
  if (path.size() >= 2 && path[1] == ':') return path.substr(2);  // "C:name"
  return path;
}

Result<std::string> sourceId(std::string_view bytes, std::string_view name) {
  Result<std::string> digest = sha256Hex(bytes);
  if (digest.ok()) digest.value = std::string(kSourcePrefix) + digest.value + ":" + std::string(name);
  return digest;
}

bool trackedSource(std::string_view source) { return source.substr(0, kSourcePrefix.size()) == kSourcePrefix; }

tableData trackedSources(const workspace& ws) {
  std::map<std::string_view, int> counts;  // byte order of the id
  for (const evidence& e : ws.Evidence)
    if (trackedSource(e.Source)) ++counts[e.Source];
  tableData t;
  t.Headers = {"Source", "Directory rows"};
  for (const auto& [source, n] : counts) t.add({std::string(source), std::to_string(n)}, -1);
  return t;
}

}  // namespace sky
