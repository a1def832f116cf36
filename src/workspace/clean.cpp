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

// White space removed from both ends; a time of hours and minutes completed with zero seconds.
std::string utcOf(std::string_view raw) {
  std::string utc(trimSpace(raw));
  if (utc.size() >= 4 && utc.size() <= 16 && characters(utc) == 4) utc += "00";
  return utc;
}

std::string stationOf(std::string_view raw, std::string_view owner) {
  std::string station = normalized(raw);
  if (station.empty()) station = owner;  // a record without a station is the owner's
  return station;
}

}  // namespace

Result<contact> cleanContact(const contactText& read, std::string_view owner) {
  // Every field is built in its place in the result: no field is made only to be moved.
  Result<contact> out{contact{normalized(read.Call), std::string(bandAlias(read.Band)),
                              std::string(trimSpace(read.Day)), utcOf(read.UTC), normalized(read.Mode),
                              normalized(read.Prop), normalized(read.Grid), stationOf(read.Station, owner)}};
  const contact& c = out.value;

  const char* reason = nullptr;
  if (c.Station != owner) reason = "station ownership mismatch";
  else if (!validCall(c.Call) || c.Call == owner) reason = "invalid callsign or band";
  else if (!validBand(c.Band)) reason = "invalid callsign or band";
  else if (!validDay(c.Day)) reason = "invalid QSO date";
  else if (!validTime(c.UTC)) reason = "invalid QSO UTC";
  else if (!c.Grid.empty() && !gridPattern.matches(c.Grid)) reason = "invalid grid";
  else if (!shortWord(c.Mode, "+/-")) reason = "invalid mode";
  else if (!c.Prop.empty() && !shortWord(c.Prop, "_-")) reason = "invalid propagation";
  if (reason) out.error = Error::of(reason);
  return out;
}

}  // namespace sky
