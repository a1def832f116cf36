#pragma once
// A plain ADIF reader, written to be read rather than to be fast: the text walked tag by tag with
// find and split, the fields of a record in a map by their normalised names, every check made where
// it arises. The fast reader (logimport/adif.h) must agree with it on every text, record for record
// and message for message; the unit tests and a fuzz target hold the two side by side.
#include <map>
#include <string>
#include <string_view>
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

inline contact adifContact(const std::map<std::string, std::string>& fields) {
  auto get = [&](const char* name) {
    auto it = fields.find(name);
    return it == fields.end() ? std::string() : it->second;
  };
  contact c;
  c.Call = get("CALL");
  if (fields.count("BAND")) {
    std::string b(bandAlias(get("BAND"))), f(freqBand(get("FREQ")));
    c.Band = !f.empty() && f != b ? "" : b;
  } else {
    c.Band = freqBand(get("FREQ"));
  }
  c.Day = get("QSO_DATE");
  c.UTC = get("TIME_ON");
  c.Mode = fields.count("SUBMODE") ? get("SUBMODE") : get("MODE");
  c.Prop = get("PROP_MODE");
  c.Grid = get("GRIDSQUARE");
  c.Station = get("STATION_CALLSIGN");
  return c;
}

inline Result<std::vector<contact>> parseADIF(std::string_view text) {
  std::vector<contact> records;
  std::map<std::string, std::string> fields;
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
    std::vector<std::string_view> parts;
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
    if (fields.count(name)) return Error::of("Duplicate ADIF field " + name);
    fields[name] = std::string(text.substr(pos, length));
    pos += length;
  }
}

}  // namespace sky::reference
