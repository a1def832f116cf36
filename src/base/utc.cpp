/*
 * Reads and writes UTC dates and instants in a few fixed textual forms, built on the std::chrono
 * calendar types. The readers first check the length and the separators, then take each field with
 * digitsAt, which returns -1 for any non-digit. All range checks are left to makeDate or
 * timeDigits, so a -1 always fails there. The writers fill fixed character buffers rather than
 * using streams. Instants are split into a day and a time of day by flooring to whole days.
 */
#include "base/utc.h"

namespace sky {

namespace chr = std::chrono;

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

// The value of `n` ASCII digits at `p`, or -1 when any of them is not a digit.
int digitsAt(std::string_view s, size_t p, size_t n) {
  // No bound is checked here: every caller has already made sure that s holds p + n characters.
  int v = 0;
  for (size_t i = p; i < p + n; ++i) {
    if (!digit(s[i])) return -1;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

void put(std::string& out, int v, int width) {
  // Writes the lowest `width` digits of v, zero-padded, so put(out, 7, 2) appends "07"; width may
  // not exceed the eight-character buffer.
  char buf[8];
  for (int i = width - 1; i >= 0; --i) {
    buf[i] = static_cast<char>('0' + v % 10);
    v /= 10;
  }
  out.append(buf, static_cast<size_t>(width));
}

std::optional<date> makeDate(int y, int m, int d) {
  // A -1 from digitsAt fails here as the year, month or day. ok() then rejects days past the end
  // of the month, such as day 30 of month 2, or day 29 of month 2 in a year that is not a leap
  // year.
  if (y < 0 || m < 1 || m > 12 || d < 1) return std::nullopt;
  date ymd{chr::year{y}, chr::month{static_cast<unsigned>(m)}, chr::day{static_cast<unsigned>(d)}};
  if (!ymd.ok()) return std::nullopt;
  return ymd;
}

}  // namespace

std::optional<date> dateDigits(std::string_view s) {
  if (s.size() != 8) return std::nullopt;
  // The size check keeps every digitsAt read within the text.
  return makeDate(digitsAt(s, 0, 4), digitsAt(s, 4, 2), digitsAt(s, 6, 2));
}

std::optional<chr::seconds> timeDigits(std::string_view s) {
  if (s.size() != 6) return std::nullopt;
  int h = digitsAt(s, 0, 2), m = digitsAt(s, 2, 2), sec = digitsAt(s, 4, 2);
  if (h < 0 || h > 23 || m < 0 || m > 59 || sec < 0 || sec > 59) return std::nullopt;
  return chr::hours{h} + chr::minutes{m} + chr::seconds{sec};
}

Result<date> readIsoDate(std::string_view s) {
  auto fail = [&](const char* what) {
    return Result<date>(Error::of("Invalid date \"" + std::string(s) + "\": " + what));
  };
  // After this length check every index below is in range. Fields are read left to right, so the
  // message names the first part that fails.
  if (s.size() != 10) return fail("not of the form YYYY-MM-DD");
  int y = digitsAt(s, 0, 4);
  if (y < 0) return fail("unreadable year");
  if (s[4] != '-') return fail("hyphen missing after the year");
  int m = digitsAt(s, 5, 2);
  if (m < 0) return fail("unreadable month");
  if (s[7] != '-') return fail("hyphen missing after the month");
  int d = digitsAt(s, 8, 2);
  if (d < 0) return fail("unreadable day");
  // The month is checked here, so a failure of makeDate below can only be caused by the day.
  if (m < 1 || m > 12) return fail("month out of range");
  std::optional<date> ymd = makeDate(y, m, d);
  if (!ymd) return fail("day out of range");
  return *ymd;
}

std::optional<instant> readIsoDateTime(std::string_view s) {
  if (s.size() != 20 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':' ||
      s[19] != 'Z')
    return std::nullopt;
  std::optional<date> d = makeDate(digitsAt(s, 0, 4), digitsAt(s, 5, 2), digitsAt(s, 8, 2));
  if (!d) return std::nullopt;
  // The six time digits are gathered without their colons, so timeDigits applies the same range
  // checks as it does for the HHMMSS form.
  char hms[6] = {s[11], s[12], s[14], s[15], s[17], s[18]};
  std::optional<chr::seconds> t = timeDigits(std::string_view(hms, 6));
  if (!t) return std::nullopt;
  return midnight(*d) + *t;
}

instant midnight(const date& d) { return chr::sys_days{d}; }

std::string isoDate(const date& d) {
  // Tables show a date per row: made in place, ten characters, one string built.
  char buf[10];
  auto digits = [&buf](size_t at, int v, int width) {
    for (int i = width - 1; i >= 0; --i, v /= 10) buf[at + static_cast<size_t>(i)] = static_cast<char>('0' + v % 10);
  };
  digits(0, static_cast<int>(d.year()), 4);
  buf[4] = '-';
  digits(5, static_cast<int>(static_cast<unsigned>(d.month())), 2);
  buf[7] = '-';
  digits(8, static_cast<int>(static_cast<unsigned>(d.day())), 2);
  return std::string(buf, sizeof buf);
}

civilTime civilOf(std::chrono::sys_time<std::chrono::nanoseconds> t) {
  // floor, unlike a truncating cast, keeps the time of day within 0 to 24 hours for instants
  // before the epoch.
  chr::sys_days day = chr::floor<chr::days>(t);
  date ymd{day};
  chr::hh_mm_ss<chr::nanoseconds> hms{t - day};
  return {static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
          static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
          static_cast<int>(hms.seconds().count()), static_cast<long long>(hms.subseconds().count())};
}

std::string isoDateTime(instant t) {
  chr::sys_days day = chr::floor<chr::days>(t);
  chr::hh_mm_ss<chr::seconds> hms{t - day};
  std::string out = isoDate(date{day});
  out += 'T';
  put(out, static_cast<int>(hms.hours().count()), 2);
  out += ':';
  put(out, static_cast<int>(hms.minutes().count()), 2);
  out += ':';
  put(out, static_cast<int>(hms.seconds().count()), 2);
  out += 'Z';
  return out;
}

std::optional<date> dashlessDate(std::string_view s) {
  // Eight characters are read as they are: a "-" among them would leave fewer than eight digits.
  if (s.size() == 8) return dateDigits(s);
  char buf[8];
  size_t n = 0;
  for (char c : s) {
    if (c == '-') continue;
    // A ninth character that is not a hyphen ends the read at once. Fewer than eight such
    // characters are refused by the length check in dateDigits.
    if (n == sizeof buf) return std::nullopt;
    buf[n++] = c;
  }
  return dateDigits(std::string_view(buf, n));
}

}  // namespace sky
