#pragma once
// A plain ADIF reader, written to be read rather than to be fast: the text walked tag by tag with
// find and split, the fields of a record in a list of name and value pairs by their normalised names
// (a record has a handful: a look-up walks the list), every check made where it arises. The fast
// reader (logimport/adif.h) must agree with it on every text, record for record and message for
// message; the unit tests and a fuzz target hold the two side by side.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.h"
#include "base/text.h"
#include "workspace/fields.h"
#include "workspace/workspace.h"

namespace sky::reference {

// A length as written: an optional sign, then decimal digits only. False when it cannot be read,
// is negative or is more than `remaining`.
inline bool adifLength(std::string_view s, size_t remaining, size_t& out) {
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return false;
  size_t value = 0;
  bool over = false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    if (!over) {
      value = value * 10 + static_cast<size_t>(c - '0');
      over = value > remaining;  // checked at every digit, so the value never overflows
    }
  }
  if (over || (negative && value != 0)) return false;
  out = value;
  return true;
}

using adifFields = std::vector<std::pair<std::string, std::string>>;

inline const std::string* adifField(const adifFields& fields, std::string_view name) {
  for (const auto& [key, value] : fields)
    if (key == name) return &value;
  return nullptr;
}

inline contact adifContact(const adifFields& fields) {
  auto get = [&](const char* name) {
    const std::string* value = adifField(fields, name);
    return value ? *value : std::string();
  };
  contact c;
  c.Call = get("CALL");
  if (adifField(fields, "BAND")) {
    std::string b(bandAlias(get("BAND"))), f(freqBand(get("FREQ")));
    c.Band = !f.empty() && f != b ? "" : b;
  } else {
    c.Band = freqBand(get("FREQ"));
  }
  c.Day = get("QSO_DATE");
  c.UTC = get("TIME_ON");
  c.Mode = adifField(fields, "SUBMODE") ? get("SUBMODE") : get("MODE");
  c.Prop = get("PROP_MODE");
  c.Grid = get("GRIDSQUARE");
  c.Station = get("STATION_CALLSIGN");
  return c;
}

inline Result<std::vector<contact>> parseADIF(std::string_view text) {
  std::vector<contact> records;
  adifFields fields;
  std::vector<std::string_view> parts;
  bool headerSeen = false;
  size_t pos = 0;
  for (;;) {
    size_t open = text.find('<', pos);
    if (open == std::string_view::npos) {
      if (!fields.empty()) return Error::of("Incomplete ADIF record: missing EOR");
      if (records.empty()) return Error::of("No complete ADIF records");
      return records;
    }
    size_t close = text.find('>', open + 1);
    if (close == std::string_view::npos) return Error::of("Unterminated ADIF tag");
    parts.clear();
    std::string_view inside = text.substr(open + 1, close - open - 1);
    for (size_t from = 0;;) {
      size_t colon = inside.find(':', from);
      parts.push_back(inside.substr(from, colon == std::string_view::npos ? std::string_view::npos : colon - from));
      if (colon == std::string_view::npos) break;
      from = colon + 1;
    }
    std::string name = normalized(parts[0]);
    pos = close + 1;

    if (name == "EOH" || name == "EOR") {
      if (parts.size() > 1) return Error::of("Invalid ADIF delimiter");
      if (name == "EOH") {
        if (headerSeen || !records.empty()) return Error::of("Unexpected EOH");
        headerSeen = true;
      } else {
        if (fields.empty()) return Error::of("Empty ADIF record");
        records.push_back(adifContact(fields));
      }
      fields.clear();
      continue;
    }
    if (parts.size() < 2 || parts.size() > 3 || name.empty()) return Error::of("Invalid ADIF field");
    size_t length = 0;
    if (!adifLength(parts[1], text.size() - pos, length)) return Error::of("Invalid ADIF field length");
    if (adifField(fields, name)) return Error::of("Duplicate ADIF field " + name);
    fields.emplace_back(name, text.substr(pos, length));
    pos += length;
  }
}

}  // namespace sky::reference
