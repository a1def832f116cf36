// Loading a snapshot document into a workspace.
#include <algorithm>
#include <cstring>

#include "base/json.h"
#include "base/memory.h"
#include "platform/large_pages.h"
#include "platform/read_limited.h"
#include "workspace/records.h"
#include "workspace/workspace.h"

namespace sky {
namespace {

using Elements = std::vector<std::string_view>;

// Decodes each element of a stored array, already checked and found by the scan of the document, into
// `out`, allocated once at its final size. Each record is read where it will stay. Records of two
// bytes ("{}") take far more room decoded than stored: a 32-bit program cannot hold the records of
// some tens of MiB of them, and reports it as running out of memory.
template <class Record, class Read>
Error readRecords(const Elements& elements, const char* name, std::vector<Record>& out, Read read) {
  reserveCounted(out, elements.size());
  platform::preferLargePages(out.data(), out.capacity() * sizeof(Record));
  for (std::string_view element : elements) {
    Record& r = out.emplace_back();
    if (Error e = read(element, r))
      return Error::of(std::string(name) + " record " + std::to_string(out.size()) + ": " + e.text());
  }
  return {};
}

// The elements found in `from` as the same places in `to`, a copy of it.
void moveElements(Elements& elements, std::string_view from, std::string_view to) {
  for (std::string_view& e : elements) e = to.substr(static_cast<size_t>(e.data() - from.data()), e.size());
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

  // One pass checks the whole document and finds the elements of the two record arrays. Top-level
  // members: a later duplicate key replaces an earlier one.
  std::map<std::string, std::string_view> members;
  Elements qsoElements, evidenceElements;
  {
    json::ObjectReader reader(document);
    std::string key;
    std::string_view value;
    while (reader.nextKey(key)) {
      Elements* elements = key == "QSOs" ? &qsoElements : key == "Evidence" ? &evidenceElements : nullptr;
      if (elements) elements->clear();
      if (!reader.nextValue(value, elements)) break;
      members.insert_or_assign(key, value);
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

  // The largest value keeps the document's buffer when little of it would be left over; otherwise it
  // is copied out like the others, once, and the document is dropped.
  auto largest = std::max_element(members.begin(), members.end(),
                                  [](const auto& a, const auto& b) { return a.second.size() < b.second.size(); });
  workspace& ws = r.value;
  for (auto it = members.begin(); it != members.end(); ++it)
    if (it != largest) ws.raw.emplace(it->first, std::string(it->second));
  size_t length = largest->second.size();
  if (document.capacity() - length > document.capacity() / 8) {
    ws.raw.emplace(largest->first, std::string(largest->second));
    std::string().swap(document);
  } else {
    size_t offset = static_cast<size_t>(largest->second.data() - document.data());
    std::memmove(document.data(), document.data() + offset, length);
    document.resize(length);
    ws.raw.emplace(largest->first, std::move(document));
  }
  const std::string& qsos = ws.raw["QSOs"];
  const std::string& rows = ws.raw["Evidence"];
  moveElements(qsoElements, members["QSOs"], qsos);
  moveElements(evidenceElements, members["Evidence"], rows);

  Error e = readRecords(qsoElements, "QSOs", ws.QSOs, readContact);
  Elements().swap(qsoElements);
  if (!e) {
    evidenceReader reader;  // the rows of one import share their Source and Kind
    e = readRecords(evidenceElements, "Evidence", ws.Evidence,
                    [&reader](std::string_view text, evidence& row) { return reader.read(text, row); });
  }
  if (e) {
    r.value = workspace{};
    r.error = e;
  }
  return r;
}

Result<workspace> loadWorkspace(const std::string& path) {
  Result<workspace> r;
  // A snapshot of many tiny records may need more than it weighs.
  if (Error e = memoryGuard([&] {
        // The bytes are the JSON text as they are: no decoding, so a byte-order mark makes it invalid.
        Result<std::string> bytes = readLimited(path, kSnapshotLimit);
        r = bytes.ok() ? parseSnapshot(std::move(bytes.value)) : Result<workspace>(bytes.error);
      })) {
    return e;
  }
  return r;
}

}  // namespace sky
