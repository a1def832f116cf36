#include "directory/sources.h"

#include <map>
#include <vector>

#include "base/json.h"
#include "platform/sha256.h"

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

Result<int> removeDirectorySource(workspace& ws, std::string_view sourceText) {
  const std::string source(sourceText);  // the caller's text may live in the rows being removed
  Result<int> result;
  if (!trackedSource(source)) {
    return Error::of("Untracked source is protected");
  }
  auto stored = ws.raw.find("Evidence");
  Result<std::vector<std::string_view>> elements =
      json::arrayElements(stored == ws.raw.end() ? std::string_view() : std::string_view(stored->second));
  if (!elements.ok()) {
    return elements.error;
  }
  if (elements.value.size() != ws.Evidence.size()) {
    return Error::of("Evidence length mismatch");
  }
  // Kept elements are copied as stored, so members the record type lacks survive untouched. The
  // list is changed last, in place and without allocating, so nothing can fail half-way.
  std::string text = "[";
  text.reserve(stored->second.size());
  bool first = true;
  for (size_t i = 0; i < ws.Evidence.size(); ++i) {
    if (ws.Evidence[i].Source == source) {
      ++result.value;
      continue;
    }
    if (!first) text += ',';
    text += elements.value[i];
    first = false;
  }
  text += ']';
  stored->second = std::move(text);
  std::erase_if(ws.Evidence, [&](const evidence& e) { return e.Source == source; });
  return result;
}

}  // namespace sky
