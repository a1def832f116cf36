#include "logimport/cabrillo.h"

#include <array>

#include "base/text.h"
#include "base/unicode.h"
#include "workspace/fields.h"

namespace sky {
namespace {

// When `line`, upper-cased, begins with the ASCII `tag`: the byte offset just after it in `line`.
// Upper-casing maps one character to one, so the tag's characters can be matched one by one
// without upper-casing the whole line.
size_t afterTag(std::string_view line, std::string_view tag) {
  size_t pos = 0;
  for (char want : tag) {
    if (pos >= line.size()) return std::string_view::npos;
    size_t len = 0;
    char32_t c = decodeUtf8(line, pos, len);
    if (c == kInvalidUtf8 || simpleUpper(c) != static_cast<unsigned char>(want)) return std::string_view::npos;
    pos += len;
  }
  return pos;
}

// The fields of a QSO line, split at runs of white space; only whether there are more than eight
// matters beyond the eighth.
struct QsoFields {
  std::array<std::string_view, 8> field;
  size_t count = 0;
};

QsoFields splitFields(std::string_view s) {
  QsoFields out;
  size_t pos = 0, start = std::string_view::npos;
  auto finish = [&](size_t end) {
    if (start == std::string_view::npos) return;
    if (out.count < out.field.size()) out.field[out.count] = s.substr(start, end - start);
    ++out.count;
    start = std::string_view::npos;
  };
  while (pos < s.size() && out.count <= out.field.size()) {
    size_t len = 1;
    char32_t c = static_cast<unsigned char>(s[pos]);
    if (c >= 0x80) c = decodeUtf8(s, pos, len);
    if (c != kInvalidUtf8 && isUnicodeSpace(c)) finish(pos);
    else if (start == std::string_view::npos) start = pos;
    pos += len;
  }
  finish(pos);
  return out;
}

std::string withoutDashes(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != '-') out.push_back(c);
  return out;
}

}  // namespace

Result<std::vector<contact>> parseCabrillo(std::string_view text, bool eme) {
  const char* kRequired = "Cabrillo requires valid CALLSIGN, grid-exchange QSO records and END-OF-LOG";
  std::string owner;
  bool endSeen = false;
  size_t qsoLines = 0;
  std::vector<contact> contacts;

  size_t start = 0;
  while (start <= text.size()) {
    size_t lf = text.find('\n', start);
    if (lf == std::string_view::npos) lf = text.size();
    std::string_view line = trimSpace(text.substr(start, lf - start));
    start = lf + 1;

    if (size_t at = afterTag(line, "CALLSIGN:"); at != std::string_view::npos) {
      std::string call = normalized(line.substr(at));
      if (!owner.empty() && owner != call) return Error::of("Conflicting Cabrillo owner headers");
      owner = std::move(call);
    } else if (size_t at = afterTag(line, "QSO:"); at != std::string_view::npos) {
      if (endSeen) return Error::of("QSO after end of log");
      ++qsoLines;
      QsoFields f = splitFields(line.substr(at));
      contact c;
      if (f.count == 8 && gridPattern.matches(upperCase(f.field[5]))) {
        c.Band = bandAlias(f.field[0]);
        c.Mode = f.field[1];
        c.Day = withoutDashes(f.field[2]);
        c.UTC = f.field[3];
        c.Station = f.field[4];
        c.Call = f.field[6];
        c.Grid = f.field[7];
        c.Prop = eme ? "EME" : "";
      } else {
        c.Station = owner;  // a placeholder that cleaning rejects
      }
      contacts.push_back(std::move(c));
    } else if (afterTag(line, "END-OF-LOG:") == line.size()) {
      endSeen = true;
    }
  }

  if (!validCall(owner) || !endSeen || qsoLines == 0) return Error::of(kRequired);
  for (const contact& c : contacts)
    if (normalized(c.Station) != owner)
      return Error::of("Cabrillo QSO transmitting callsign differs from header");
  return contacts;
}

}  // namespace sky
