#pragma once
// The UTC calendar: strict readers and writers of the few fixed date and time forms the program uses.
// Instants are whole seconds since the epoch; no local time zone is ever consulted.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.h"

namespace sky {

using instant = std::chrono::sys_seconds;
using date = std::chrono::year_month_day;

// A calendar date from exactly eight ASCII digits YYYYMMDD (Gregorian, leap years counted).
std::optional<date> dateDigits(std::string_view s);

// A time of day from exactly six ASCII digits HHMMSS: hour 00-23, minute and second 00-59.
std::optional<std::chrono::seconds> timeDigits(std::string_view s);

// A date written "YYYY-MM-DD", nothing else. The error quotes the text and names what failed.
Result<date> readIsoDate(std::string_view s);

// An instant written exactly "YYYY-MM-DDTHH:MM:SSZ"; any other form (field widths, fractions, case)
// is refused.
std::optional<instant> readIsoDateTime(std::string_view s);

// 00:00:00 UTC of the date.
instant midnight(const date& d);

// The calendar fields of an instant with a fraction of a second, for writers of other stamp forms.
struct civilTime {
  int year;
  unsigned month, day;
  int hour, minute, second;
  long long nanoseconds;
};
civilTime civilOf(std::chrono::sys_time<std::chrono::nanoseconds> t);

std::string isoDate(const date& d);          // "YYYY-MM-DD"
std::string isoDateTime(instant t);          // "YYYY-MM-DDTHH:MM:SSZ"

// The date with every "-" removed, read as dateDigits (no trimming). The one reading of stored
// QSO days and evidence dates, which may be written either way.
std::optional<date> dashlessDate(std::string_view s);

}  // namespace sky
