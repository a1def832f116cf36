#include "app/diagnostics.h"

#include <cstdio>

namespace sky {

std::string rfc3339(utcTime t) {
  using namespace std::chrono;
  auto day = floor<days>(t);
  year_month_day ymd{day};
  hh_mm_ss<nanoseconds> hms{t - day};
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                static_cast<int>(hms.seconds().count()));
  std::string out = buffer;
  long long fraction = hms.subseconds().count();
  if (fraction != 0) {
    std::snprintf(buffer, sizeof buffer, ".%09lld", fraction);
    std::string digits = buffer;
    while (digits.back() == '0') digits.pop_back();
    out += digits;
  }
  return out + "Z";
}

Error DiagnosticsLog::open(const std::string& folder, std::string_view edition,
                           const std::function<std::string()>& digits) {
  close();
  if (Error e = platform::createDirectories(folder)) return e;
  Error last;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string path = platform::joinPath(folder, "Skyrill-" + std::string(edition) + "-" + digits() + ".log");
    auto created = platform::File::createNew(path);
    if (created.ok()) {
      file_ = std::move(created.value);
      path_ = path;
      return {};
    }
    last = created.error;
    auto info = platform::pathInfo(path);
    if (!info.ok() || !info.value.exists) break;  // not a name collision: give up
  }
  return last;
}

void DiagnosticsLog::line(utcTime now, std::string_view text) {
  if (!isOpen()) return;
  std::string out = rfc3339(now);
  out += ' ';
  out += text;
  out += '\n';
  raw(out);
}

void DiagnosticsLog::raw(std::string_view text) {
  if (!isOpen()) return;
  (void)file_.writeAll(text);
  (void)file_.flush();
}

void DiagnosticsLog::close() {
  if (isOpen()) (void)file_.close();
  file_ = platform::File();
  path_.clear();
}

}  // namespace sky
