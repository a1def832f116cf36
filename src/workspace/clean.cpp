#include "workspace/clean.h"

#include "base/text.h"
#include "base/unicode.h"
#include "workspace/fields.h"

namespace sky {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }

bool allDigits(std::string_view s) {
  for (char c : s)
    if (!isDigit(c)) return false;
  return true;
}

// The number of characters; a byte that is not UTF-8 counts as one.
size_t characters(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0, len = 0; i < s.size(); i += len, ++n) decodeUtf8(s, i, len);
  return n;
}

int number(std::string_view digits) {
  int n = 0;
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

// YYYYMMDD forming a date of the Gregorian calendar.
bool validDay(std::string_view s) {
  if (s.size() != 8 || !allDigits(s)) return false;
  int year = number(s.substr(0, 4)), month = number(s.substr(4, 2)), day = number(s.substr(6, 2));
  if (month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  int length = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
  return day <= length;
}

// HHMMSS with hour 00-23, minute and second 00-59.
bool validTime(std::string_view s) {
  if (s.size() != 6 || !allDigits(s)) return false;
  return number(s.substr(0, 2)) <= 23 && number(s.substr(2, 2)) <= 59 && number(s.substr(4, 2)) <= 59;
}

// 1 to 24 characters, each a letter A-Z, a digit or one of `extra`.
bool shortWord(std::string_view s, std::string_view extra) {
  if (s.empty() || s.size() > 24) return false;
  for (char c : s)
    if (!isUpper(c) && !isDigit(c) && extra.find(c) == std::string_view::npos) return false;
  return true;
}

// Whether `s` has no white space at either end, seen from its two end bytes alone: true when both
// are printable ASCII, as in nearly every field as read.
bool plainEnds(std::string_view s) {
  auto printable = [](char c) { return static_cast<unsigned char>(c) - 0x21u < 0x5Fu; };
  return !s.empty() && printable(s.front()) && printable(s.back());
}

// normalized(raw) into `out`. ASCII texts without white space around them (nearly every field) are
// copied and upper-cased in place in one pass.
void normalizeInto(std::string& out, std::string_view raw) {
  if (plainEnds(raw)) {
    out.assign(raw);
    unsigned char seen = 0;
    for (char& c : out) {
      auto b = static_cast<unsigned char>(c);
      seen |= b;
      c = static_cast<char>(b - ((static_cast<unsigned>(b - 'a') < 26u) << 5));
    }
    if (seen < 0x80) return;
  }
  out = normalized(raw);
}

// trimSpace(raw) into `out`.
void trimInto(std::string& out, std::string_view raw) { out.assign(plainEnds(raw) ? raw : trimSpace(raw)); }

// White space removed from both ends; a time of hours and minutes completed with zero seconds.
void utcInto(std::string& utc, std::string_view raw) {
  trimInto(utc, raw);
  if (utc.size() >= 4 && utc.size() <= 16 && characters(utc) == 4) utc += "00";
}

}  // namespace

void buildContact(const contactText& read, std::string_view owner, contact& c) {
  // Every field is built in its place: no field is made only to be moved.
  normalizeInto(c.Call, read.Call);
  c.Band.assign(bandAlias(read.Band));
  trimInto(c.Day, read.Day);
  utcInto(c.UTC, read.UTC);
  normalizeInto(c.Mode, read.Mode);
  normalizeInto(c.Prop, read.Prop);
  normalizeInto(c.Grid, read.Grid);
  normalizeInto(c.Station, read.Station);
  if (c.Station.empty()) c.Station.assign(owner);  // a record without a station is the owner's
}

Error judgeContact(const contact& c, std::string_view owner) {
  const char* reason = nullptr;
  if (c.Station != owner) reason = "station ownership mismatch";
  else if (!validCall(c.Call) || c.Call == owner) reason = "invalid callsign or band";
  else if (!validBand(c.Band)) reason = "invalid callsign or band";
  else if (!validDay(c.Day)) reason = "invalid QSO date";
  else if (!validTime(c.UTC)) reason = "invalid QSO UTC";
  else if (!c.Grid.empty() && !gridPattern.matches(c.Grid)) reason = "invalid grid";
  else if (!shortWord(c.Mode, "+/-")) reason = "invalid mode";
  else if (!c.Prop.empty() && !shortWord(c.Prop, "_-")) reason = "invalid propagation";
  return reason ? Error::of(reason) : Error();
}

Error cleanContact(const contactText& read, std::string_view owner, contact& c) {
  buildContact(read, owner, c);
  return judgeContact(c, owner);
}

Result<contact> cleanContact(const contactText& read, std::string_view owner) {
  Result<contact> out;
  out.error = cleanContact(read, owner, out.value);
  return out;
}

}  // namespace sky
