// The new workspace and the two append operations.
#include "workspace/workspace.h"

#include "base/json.h"
#include "workspace/records.h"

namespace sky {
namespace {

// Appends records to the stored array under `key` (rewritten compact) and to `list`. Every check comes
// before the first change, so a failure leaves both as they were. The old stored text is released
// before the list grows, so that the two largest allocations of an append are never held at once;
// should the list fail to grow, the stored text is cut back to its old content.
template <class Record, class Encode>
Error append(workspace& ws, const char* key, std::vector<Record>& list, std::vector<Record> add,
             int64_t limit, const char* overLimit, Encode encode) {
  auto it = ws.raw.find(key);
  Result<json::Kind> k = it == ws.raw.end() ? Result<json::Kind>{} : json::kind(it->second);
  if (it == ws.raw.end() || !k.ok() || k.value != json::Kind::Array)
    return Error::of(std::string("Missing or invalid ") + key + " array");
  std::string_view stored = it->second;

  // The encoded records are measured first, so that their text is made once at its exact size.
  uint64_t addedSize = 0;
  std::string one;
  for (const Record& r : add) {
    one.clear();
    encode(one, r);
    addedSize += 1 + one.size();
  }
  size_t base = json::compactSize(stored);  // "[]" when empty
  bool wasEmpty = base == 2;
  uint64_t total = uint64_t(base) + addedSize - (wasEmpty && !add.empty() ? 1 : 0);
  if (total > uint64_t(limit)) return Error::of(overLimit);

  std::string text;
  text.reserve(total);
  json::appendCompact(text, stored);
  if (!add.empty()) {
    text.pop_back();  // ']'
    for (size_t i = 0; i < add.size(); ++i) {
      if (i || !wasEmpty) text.push_back(',');
      encode(text, add[i]);
    }
    text.push_back(']');
  }
  it->second.swap(text);
  std::string().swap(text);  // the old stored text, released
  if (list.empty()) {
    list.swap(add);
    return {};
  }
  try {
    list.reserve(list.size() + add.size());
  } catch (...) {
    it->second.resize(base - 1);  // the old elements, compact: the content as it was
    it->second.push_back(']');
    throw;
  }
  for (Record& r : add) list.push_back(std::move(r));
  return {};
}

}  // namespace

workspace emptyWorkspace() {
  workspace ws;
  ws.raw = {{"QSOs", "[]"}, {"Evidence", "[]"}, {"Watch", "null"}, {"Profile", "\"\""}, {"LastImport", "null"}};
  return ws;
}

Error commit(workspace& ws, const std::vector<contact>& contacts, int64_t limit) {
  return append(ws, "QSOs", ws.QSOs, contacts, limit, "QSO array exceeds limit", appendContactJson);
}

Error commitEvidence(workspace& ws, const std::vector<evidence>& rows, int64_t limit) {
  return append(ws, "Evidence", ws.Evidence, rows, limit, "Evidence array exceeds limit", appendEvidenceJson);
}

Error commitEvidence(workspace& ws, std::vector<evidence>&& rows, int64_t limit) {
  return append(ws, "Evidence", ws.Evidence, std::move(rows), limit, "Evidence array exceeds limit",
                appendEvidenceJson);
}

}  // namespace sky
