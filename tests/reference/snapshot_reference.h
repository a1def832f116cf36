#pragma once
// A plain snapshot reader to check the fast one against: the document is checked, split into members,
// each record array split into elements and each record read member by member, every step on its own
// with the general readers and nothing shared with the loader but them. Slow and simple on purpose.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/text.h"
#include "workspace/workspace.h"

namespace sky::reference {

// The field names of one record kind, each also in upper case once, so that a look-up upper-cases
// only the stored key.
struct fieldNames {
  std::vector<std::string> names, upper;
  explicit fieldNames(std::vector<std::string> list) : names(std::move(list)) {
    for (const std::string& n : names) upper.push_back(upperCase(n));
  }
};

// A stored key names the field of the same name, failing that the field whose name differs only in
// letter case; -1 when none.
inline int fieldIndex(const fieldNames& fields, std::string_view key) {
  const std::vector<std::string>& names = fields.names;
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == key) return static_cast<int>(i);
  const std::string upperKey = upperCase(key);
  for (size_t i = 0; i < names.size(); ++i)
    if (fields.upper[i] == upperKey) return static_cast<int>(i);
  return -1;
}

// Reads one record into `texts` (one per name) and `year` (for a field named "Year").
inline Error plainRecord(std::string_view element, const fieldNames& fields, std::vector<std::string>& texts,
                         int64_t& year) {
  const std::vector<std::string>& names = fields.names;
  texts.assign(names.size(), "");
  year = 0;
  if (json::kind(element).value == json::Kind::Null) return {};
  Result<std::vector<json::Member>> members = json::objectMembers(element);
  if (!members.ok()) return members.error;
  for (const json::Member& m : members.value) {
    int i = fieldIndex(fields, m.key);
    if (i < 0) continue;
    json::Kind k = json::kind(m.value).value;
    if (k == json::Kind::Null) continue;
    if (names[i] == "Year") {
      Result<int64_t> y = json::integer(m.value);
      if (!y.ok()) return Error::of("Year: " + y.error.text());
      year = y.value;
    } else if (k != json::Kind::String) {
      return Error::of(names[i] + ": expected a string, found " + json::describe(k));
    } else {
      texts[i] = json::unquote(m.value).value;
    }
  }
  return {};
}

inline Result<workspace> plainParseSnapshot(std::string_view document) {
  Result<workspace> r;
  // A document that begins as null is judged as a whole value; any other is read as an object, so that
  // a value of another kind is named as such even with a fault after it.
  size_t first = document.find_first_not_of(" \t\r\n");
  if (first != std::string_view::npos && document[first] == 'n') {
    if (Error e = json::validate(document)) return e;
    return Error::of("Expected a JSON object");
  }
  Result<std::vector<json::Member>> members = json::objectMembers(document);
  if (!members.ok()) return members.error;
  workspace ws;
  for (const json::Member& m : members.value) ws.raw.insert_or_assign(m.key, std::string(m.value));
  for (const char* key : {"QSOs", "Evidence"}) {
    auto it = ws.raw.find(key);
    if (it == ws.raw.end() || json::kind(it->second).value != json::Kind::Array)
      return Error::of(std::string("Missing or invalid ") + key + " array");
  }
  std::vector<std::string> texts;
  int64_t year = 0;
  static const fieldNames contactNames({"Call", "Band", "Day", "UTC", "Mode", "Prop", "Grid", "Station"});
  std::vector<std::string_view> qsos = json::arrayElements(ws.raw["QSOs"]).value;
  for (size_t i = 0; i < qsos.size(); ++i) {
    if (Error e = plainRecord(qsos[i], contactNames, texts, year))
      return Error::of("QSOs record " + std::to_string(i + 1) + ": " + e.text());
    ws.QSOs.push_back({texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6], texts[7]});
  }
  static const fieldNames evidenceNames({"Call", "Band", "Date", "Grid", "Source", "Kind", "Year"});
  std::vector<std::string_view> rows = json::arrayElements(ws.raw["Evidence"]).value;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (Error e = plainRecord(rows[i], evidenceNames, texts, year))
      return Error::of("Evidence record " + std::to_string(i + 1) + ": " + e.text());
    ws.Evidence.push_back({texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], year});
  }
  r.value = std::move(ws);
  return r;
}

}  // namespace sky::reference
