// Loading a snapshot document into a workspace.
#include <algorithm>
#include <cstring>

#include "base/json.h"
#include "base/memory.h"
#include "platform/read_limited.h"
#include "workspace/records.h"
#include "workspace/workspace.h"

namespace sky {
namespace {

// Decodes every element of a stored array (already validated) into `out`, allocated once at its final
// size `count`.
template <class Record, class Read>
Error readRecords(std::string_view array, size_t count, const char* name, std::vector<Record>& out, Read read) {
  out.reserve(count);
  std::string_view element;
  json::ArrayReader reader(array);
  while (reader.next(element)) {
    Record r;
    if (Error e = read(element, r))
      return Error::of(std::string(name) + " record " + std::to_string(out.size() + 1) + ": " + e.text());
    out.push_back(std::move(r));
  }
  return reader.error();
}

}  // namespace

Result<workspace> parseSnapshot(std::string document) {
  Result<workspace> r;
  size_t first = document.find_first_not_of(" \t\r\n");
  if (first != std::string::npos && document[first] == 'n') {
    r.error = json::validate(document);
    if (r.ok()) r.error = Error::of("Expected a JSON object");
    return r;
  }

  // Top-level members: a later duplicate key replaces an earlier one.
  std::map<std::string, std::string_view> members;
  std::map<std::string, size_t> sizes;  // elements of each array value
  {
    json::ObjectReader reader(document);
    std::string key;
    std::string_view value;
    while (reader.next(key, value)) {
      members.insert_or_assign(key, value);
      sizes.insert_or_assign(key, reader.valueSize());
    }
    if (reader.error()) {
      return reader.error();
    }
  }
  for (const char* key : {"QSOs", "Evidence"}) {
    auto it = members.find(key);
    if (it == members.end() || it->second[0] != '[') {
      return Error::of(std::string("Missing or invalid ") + key + " array");
    }
  }

  // The largest value takes over the document's buffer; only the others are copied.
  auto largest = std::max_element(members.begin(), members.end(),
                                  [](const auto& a, const auto& b) { return a.second.size() < b.second.size(); });
  workspace& ws = r.value;
  for (auto it = members.begin(); it != members.end(); ++it)
    if (it != largest) ws.raw.emplace(it->first, std::string(it->second));
  size_t offset = static_cast<size_t>(largest->second.data() - document.data());
  size_t length = largest->second.size();
  std::memmove(document.data(), document.data() + offset, length);
  document.resize(length);
  // Give back the room of the other values when it is worth a copy; the records are not decoded
  // yet, so the copy does not raise the peak.
  if (document.capacity() - length > document.capacity() / 8) document.shrink_to_fit();
  ws.raw.emplace(largest->first, std::move(document));

  Error e = readRecords(ws.raw["QSOs"], sizes["QSOs"], "QSOs", ws.QSOs, readContact);
  if (!e) e = readRecords(ws.raw["Evidence"], sizes["Evidence"], "Evidence", ws.Evidence, readEvidence);
  if (e) {
    r.value = workspace{};
    r.error = e;
  }
  return r;
}

Result<workspace> loadWorkspace(const std::string& path) {
  try {
    // The bytes are the JSON text as they are: no decoding, so a byte-order mark makes it invalid.
    Result<std::string> bytes = readLimited(path, kSnapshotLimit);
    if (!bytes.ok()) return bytes.error;
    return parseSnapshot(std::move(bytes.value));
  } catch (const std::bad_alloc&) {
    return Error::of(kOutOfMemory);  // a snapshot of many tiny records may need more than it weighs
  }
}

}  // namespace sky
