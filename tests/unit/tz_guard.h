#pragma once
// Runs a test under a local time zone far from UTC (UTC+05:45, no daylight saving), so that any use of
// local time in the date logic shows up as a wrong instant.
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace sky {

class ForeignTimeZone {
 public:
  ForeignTimeZone() {
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
    set("NPT-05:45");
  }
  ~ForeignTimeZone() {
    if (saved_) set(saved_->c_str());
    else set("");
  }
  ForeignTimeZone(const ForeignTimeZone&) = delete;
  ForeignTimeZone& operator=(const ForeignTimeZone&) = delete;

 private:
  static void set(const char* tz) {
#ifdef _WIN32
    _putenv_s("TZ", tz);
    _tzset();
#else
    if (*tz) setenv("TZ", tz, 1);
    else unsetenv("TZ");
    tzset();
#endif
  }
  std::optional<std::string> saved_;
};

}  // namespace sky
