#include "logimport/review.h"

#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

#include "base/json.h"
#include "base/memory.h"
#include "base/text.h"
#include "workspace/records.h"

namespace sky {
namespace {

using memberMap = std::map<std::string, std::string_view>;  // decoded key -> stored value text

std::string_view storedArray(const workspace& ws, const char* key) {
  auto it = ws.raw.find(key);
  return it == ws.raw.end() ? std::string_view() : std::string_view(it->second);
}

// The members of a stored object by key; a key stored twice keeps its later value.
Result<memberMap> membersOf(std::string_view object) {
  Result<memberMap> out;
  json::ObjectReader reader(object);
  std::string key;
  std::string_view value;
  while (reader.next(key, value)) out.value[key] = value;
  out.error = reader.error();
  return out;
}

// A compact object with its keys in byte order and every value compacted as stored.
std::string sortedObject(const memberMap& members) {
  std::string out = "{";
  for (const auto& [key, value] : members) {
    if (out.size() > 1) out.push_back(',');
    json::appendQuoted(out, key);
    out.push_back(':');
    json::appendCompact(out, value);
  }
  out.push_back('}');
  return out;
}

// The text two records are compared by: member order and white space do not count, values do.
// A null record stays "null", so two null records are copies of each other.
Result<std::string> canonical(std::string_view element) {
  if (element == "null") return std::string("null");
  Result<memberMap> members = membersOf(element);
  if (!members.ok()) return members.error;
  return sortedObject(members.value);
}

// A compact array of stored element texts.
std::string compactArray(const std::vector<std::string_view>& elements) {
  std::string out = "[";
  for (std::string_view e : elements) {
    if (out.size() > 1) out.push_back(',');
    json::appendCompact(out, e);
  }
  out.push_back(']');
  return out;
}

struct cleaned {
  std::vector<std::string_view> kept;  // stored texts of the first copies, in their order
  int duplicates = 0;
};

// Walks one stored array, keeping the first copy of each record. Canonical texts are remembered by
// hash only, and rebuilt on a hash match, so that a large array is not held a second time.
Result<cleaned> withoutCopies(std::string_view stored) {
  Result<cleaned> out;
  Result<std::vector<std::string_view>> elements = json::arrayElements(stored);
  if (!elements.ok()) {
    return elements.error;
  }
  std::unordered_multimap<size_t, std::string_view> seen;  // hash of canonical text -> kept element
  std::hash<std::string> hash;
  for (std::string_view element : elements.value) {
    Result<std::string> text = canonical(element);
    if (!text.ok()) {
      return text.error;
    }
    size_t h = hash(text.value);
    bool copy = false;
    auto [first, last] = seen.equal_range(h);
    for (auto it = first; it != last && !copy; ++it) copy = canonical(it->second).value == text.value;
    if (copy) {
      ++out.value.duplicates;
    } else {
      seen.emplace(h, element);
      out.value.kept.push_back(element);
    }
  }
  return out;
}

// The kept records decoded, with the failing record named as loading names it.
template <class Record, class Read>
Error readAll(const char* name, const std::vector<std::string_view>& elements, Read read,
              std::vector<Record>& records) {
  reserveCounted(records, elements.size());
  for (std::string_view e : elements) {
    Record r;
    if (Error err = read(e, r))
      return Error::of(std::string(name) + " record " + std::to_string(records.size() + 1) + ": " + err.text());
    records.push_back(std::move(r));
  }
  return {};
}

}  // namespace

std::string reviewQuestion(const contact& c) {
  return "Review " + c.Call + " on " + c.Band +
         " MHz.\nYes: confirm EME.\nNo: set unverified.\nCancel: no change.";
}

Error changePropagation(workspace& ws, int index, std::string_view propagation) {
  if (index < 0 || static_cast<size_t>(index) >= ws.QSOs.size()) return Error::of("Select a saved QSO");
  if (!propagation.empty() && propagation != "EME") return Error::of("Unsupported review choice");
  Result<std::vector<std::string_view>> elements = json::arrayElements(storedArray(ws, "QSOs"));
  if (!elements.ok()) return elements.error;
  if (elements.value.size() != ws.QSOs.size()) return Error::of("Inconsistent contact array");

  std::string_view stored = elements.value[index];
  // Such a record can only be reached with an empty Station; there is no object to set Prop in.
  if (stored == "null") return Error::of("The selected QSO is stored as null and cannot be reviewed");
  Result<memberMap> members = membersOf(stored);
  if (!members.ok()) return members.error;
  std::string prop = json::quote(propagation);
  members.value["Prop"] = prop;
  // A record may also name Prop in other letter case ("prop", "PROP"); whichever of them comes last
  // is what it reads as, so each of them takes the choice, or the review would be lost on reloading.
  for (auto& [key, value] : members.value)
    if (namesContactField(key, "Prop")) value = prop;
  std::string reviewed = sortedObject(members.value);
  // The list keeps what the stored record reads as. A record that names another field twice (the
  // same key again, or keys apart from letter case) reads by the later member, and sorting the keys
  // can change which one that is; reading the rewritten record keeps the list and the stored array
  // in step.
  contact record;
  if (Error e = readContact(reviewed, record)) return e;
  elements.value[index] = reviewed;

  std::string text = compactArray(elements.value);
  ws.raw["QSOs"] = std::move(text);
  ws.QSOs[index] = std::move(record);
  return {};
}

Result<duplicateCounts> cleanExact(workspace& ws, bool apply) {
  Result<duplicateCounts> out;
  Result<cleaned> evidenceRows = withoutCopies(storedArray(ws, "Evidence"));
  if (!evidenceRows.ok()) return evidenceRows.error;
  Result<cleaned> qsoRows = withoutCopies(storedArray(ws, "QSOs"));
  if (!qsoRows.ok()) return qsoRows.error;
  out.value = {evidenceRows.value.duplicates, qsoRows.value.duplicates};
  if (!apply) return out;

  std::vector<contact> qsos;
  std::vector<evidence> rows;
  if (Error e = readAll("QSOs", qsoRows.value.kept, readContact, qsos)) return e;
  evidenceReader reader;  // the rows of one import share their Source and Kind, as when loaded
  if (Error e = readAll("Evidence", evidenceRows.value.kept,
                        [&reader](std::string_view text, evidence& row) { return reader.read(text, row); }, rows))
    return e;
  std::string qsoText = compactArray(qsoRows.value.kept);
  std::string evidenceText = compactArray(evidenceRows.value.kept);
  // The kept texts point into the stored arrays: both new texts exist before either is replaced.
  ws.raw["QSOs"] = std::move(qsoText);
  ws.raw["Evidence"] = std::move(evidenceText);
  ws.QSOs = std::move(qsos);
  ws.Evidence = std::move(rows);
  return out;
}

std::string cleanupQuestion(const duplicateCounts& counts) {
  return "Remove " + std::to_string(counts.evidence) + " exact evidence duplicates and " +
         std::to_string(counts.qsos) + " exact QSO duplicates? First save a new backup snapshot.";
}

}  // namespace sky
