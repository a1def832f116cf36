// Loading a snapshot document into a workspace.
#include <algorithm>
#include <cstring>

#include "base/json.h"
#include "base/json_count.h"
#include "base/memory.h"
#include "platform/large_pages.h"
#include "platform/read_limited.h"
#include "workspace/records.h"
#include "workspace/workspace.h"

namespace sky {
namespace {

// Reads the elements of a stored record array into `out` as the scan of the document checks them, so
// that each byte of a record is looked at once. The list is sized before the first element from the
// count of the document's commas, so each record is read where it will stay. Records of two bytes
// ("{}") take far more room decoded than stored: a 32-bit program cannot hold the records of some tens
// of MiB of them, and reports it as running out of memory. After the first record that fails, the
// rest are only checked.
template <class Record, class Reader>
class recordSink : public json::ElementSink {
 public:
  recordSink(const char* name, std::vector<Record>& out, std::string_view document,
             const std::vector<json::ArrayCommas>& arrays)
      : name_(name), out_(out), document_(document), arrays_(arrays) {}

  // A new array for the key (a later duplicate key replaces the records of an earlier one).
  void restart() {
    out_.clear();
    error_ = {};
    reader_ = Reader();
    sized_ = false;
  }
  const Error& error() const { return error_; }

  void flat(std::string_view text, const json::FlatMember* members, int count) override {
    if (Record* r = next(text)) fail(reader_.readFlat(members, count, *r));
  }
  void other(std::string_view text) override {
    if (Record* r = next(text)) fail(reader_.read(text, *r));
  }

 private:
  Record* next(std::string_view element) {
    if (error_) return nullptr;
    if (!sized_) size(static_cast<size_t>(element.data() - document_.data()));
    return &out_.emplace_back();
  }
  // Room for the elements of the array that holds the offset: the last one starting before it.
  void size(size_t offset) {
    sized_ = true;
    auto after = std::upper_bound(arrays_.begin(), arrays_.end(), offset,
                                  [](size_t at, const json::ArrayCommas& a) { return at < a.start; });
    if (after == arrays_.begin()) return;
    reserveCounted(out_, std::prev(after)->commas + 1);
    platform::preferLargePages(out_.data(), out_.capacity() * sizeof(Record));
  }
  void fail(Error e) {
    if (e) error_ = Error::of(std::string(name_) + " record " + std::to_string(out_.size()) + ": " + e.text());
  }

  const char* name_;
  std::vector<Record>& out_;
  std::string_view document_;
  const std::vector<json::ArrayCommas>& arrays_;
  Reader reader_;
  Error error_;
  bool sized_ = false;
};

// Reads records one at a time as evidenceReader does, for the sink's use.
struct contactReader {
  Error read(std::string_view text, contact& c) { return readContact(text, c); }
  Error readFlat(const json::FlatMember* members, int count, contact& c) { return readFlatContact(members, count, c); }
};

// The document's own fault, when it has one: a syntax error, or a record array missing. What a
// load reports in place of running out of memory when the document would have failed anyway.
Error documentFault(std::string_view document) {
  Result<std::vector<json::Member>> members = json::objectMembers(document);
  if (!members.ok()) return members.error;
  for (const char* key : {"QSOs", "Evidence"}) {
    auto last = std::find_if(members.value.rbegin(), members.value.rend(),
                             [&](const json::Member& m) { return m.key == key; });
    if (last == members.value.rend() || last->value[0] != '[')
      return Error::of(std::string("Missing or invalid ") + key + " array");
  }
  return {};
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

  // One pass checks the whole document and reads the records of the two arrays as it finds them.
  // Top-level members: a later duplicate key replaces an earlier one.
  workspace& ws = r.value;
  const std::vector<json::ArrayCommas> arrays = json::memberArrayCommas(document);
  recordSink<contact, contactReader> qsos("QSOs", ws.QSOs, document, arrays);
  recordSink<evidence, evidenceReader> rows("Evidence", ws.Evidence, document, arrays);
  std::map<std::string, std::string_view> members;
  try {
    json::ObjectReader reader(document);
    std::string key;
    std::string_view value;
    while (reader.nextKey(key)) {
      json::ElementSink* elements = nullptr;
      if (key == "QSOs") {
        qsos.restart();
        elements = &qsos;
      } else if (key == "Evidence") {
        rows.restart();
        elements = &rows;
      }
      if (!reader.nextValue(value, elements)) break;
      members.insert_or_assign(key, value);
    }
    if (reader.error()) return reader.error();
  } catch (const std::exception& e) {
    // Out of memory while reading records: the document's own fault, if it has one, is the answer.
    if (!outOfMemory(e)) throw;
    r.value = workspace{};
    if (Error fault = documentFault(document)) return fault;
    throw;
  }
  for (const char* key : {"QSOs", "Evidence"}) {
    auto it = members.find(key);
    if (it == members.end() || it->second[0] != '[') {
      return Error::of(std::string("Missing or invalid ") + key + " array");
    }
  }
  for (const Error* e : {&qsos.error(), &rows.error()}) {
    if (*e) {
      r.value = workspace{};
      r.error = *e;
      return r;
    }
  }

  // The stored values leave the document. When the largest is nearly all of it, it keeps the
  // document's buffer, moved to its front; otherwise each is copied out a piece at a time, the pieces
  // copied given back at once where the system can, so that the records, the document and its copy
  // are never all held at once.
  auto largest = std::max_element(members.begin(), members.end(),
                                  [](const auto& a, const auto& b) { return a.second.size() < b.second.size(); });
  const size_t length = largest->second.size();
  const bool inPlace = document.capacity() - length <= document.capacity() / 8 || !platform::canReleasePages();
  auto takeOut = [&](std::string_view value) {
    if (inPlace) return std::string(value);
    std::string out;
    out.reserve(value.size());
    platform::preferLargePages(out.data(), out.capacity());
    constexpr size_t kPiece = size_t(1) << 21;
    char* from = document.data() + (value.data() - document.data());
    for (size_t done = 0; done < value.size(); done += kPiece) {
      size_t n = std::min(kPiece, value.size() - done);
      out.append(from + done, n);
      platform::releasePages(from + done, n);
    }
    return out;
  };
  for (auto it = members.begin(); it != members.end(); ++it)
    if (it != largest) ws.raw.emplace(it->first, takeOut(it->second));
  if (inPlace) {
    size_t offset = static_cast<size_t>(largest->second.data() - document.data());
    std::memmove(document.data(), document.data() + offset, length);
    document.resize(length);
    ws.raw.emplace(largest->first, std::move(document));
  } else {
    ws.raw.emplace(largest->first, takeOut(largest->second));
    std::string().swap(document);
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
