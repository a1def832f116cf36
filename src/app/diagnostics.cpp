/*
 * Writes the diagnostics log: `open` creates a uniquely named file, `line` prefixes an RFC 3339
 * timestamp, and `raw` writes and flushes each piece at once. Writes and closes before `open` are
 * silently skipped.
 */
#include "app/diagnostics.h"

#include <cstdio>

#include "base/utc.h"

namespace sky {

std::string rfc3339(utcTime t) {
  civilTime c = civilOf(t);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d", c.year, c.month, c.day, c.hour, c.minute,
                c.second);
  std::string out = buffer;
  if (c.nanoseconds != 0) {
    // The fraction is printed as nine digits, then trailing zeros are cut: 500000000 ns gives
    // ".500000000", then ".5". It is non-zero, so the loop always stops at a digit before reaching
    // the point.
    std::snprintf(buffer, sizeof buffer, ".%09lld", c.nanoseconds);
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
  // At most 100 names are tried; `createNew` fails when the file exists, and a fresh `digits()`
  // draws another name.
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
    // The path is checked after a failed creation: if nothing is there, the failure was not a
    // collision, so retrying is pointless.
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
