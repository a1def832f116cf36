/*
 * Checks rfc3339 text for UTC times, and DiagnosticsLog. The log creates its folder, names a new
 * file from a tag and digits drawn from a callback, writes timestamped lines and raw text straight
 * through to the file, and ignores writes once closed or after a failed open. open returns a value
 * that is false on success and true on failure.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/diagnostics.h"
#include "platform/file.h"
#include "temp_dir.h"

namespace sky {
namespace {

using namespace std::chrono;
using testing::TempDir;

// Builds a UTC time from calendar fields and nanoseconds using chrono day arithmetic.
utcTime at(int y, unsigned mo, unsigned d, int h, int mi, int s, long long ns) {
  return sys_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} + seconds{s} + nanoseconds{ns};
}

TEST(Diagnostics, TimestampsDropTrailingZerosOfTheFraction) {
  struct Case {
    utcTime t;
    const char* text;
  } cases[] = {
      {at(2025, 3, 14, 9, 26, 53, 589793238), "2025-03-14T09:26:53.589793238Z"},
      {at(2025, 3, 14, 9, 26, 53, 0), "2025-03-14T09:26:53Z"},
      {at(2025, 3, 14, 9, 26, 53, 500000000), "2025-03-14T09:26:53.5Z"},
      {at(2025, 3, 14, 9, 26, 53, 120), "2025-03-14T09:26:53.00000012Z"},
      {at(2025, 3, 14, 9, 26, 53, 1), "2025-03-14T09:26:53.000000001Z"},
      {at(2024, 2, 29, 23, 59, 59, 999999999), "2024-02-29T23:59:59.999999999Z"},
      {at(1970, 1, 1, 0, 0, 0, 0), "1970-01-01T00:00:00Z"},
  };
  // The fraction has up to nine digits with trailing zeros dropped: 120 ns gives ".00000012", and
  // 0 ns drops the fraction and its point.
  for (const Case& c : cases) EXPECT_EQ(rfc3339(c.t), c.text);
}

TEST(Diagnostics, NewLogPerStartWithFlushedLines) {
  TempDir dir;
  std::string folder = platform::joinPath(platform::joinPath(dir.path(), "Temp"), "Halvorn-Skyrill-Diagnostics");
  int draws = 0;
  auto digits = [&] { return std::to_string(1000 + draws++ % 2); };  // 1000, 1001, 1000, ...

  DiagnosticsLog first;
  ASSERT_FALSE(first.open(folder, "standard", digits));  // creates the folder and its parent
  EXPECT_EQ(first.path(), platform::joinPath(folder, "Skyrill-standard-1000.log"));
  // 500 ns after the second prints as ".0000005".
  first.line(at(2025, 3, 14, 9, 26, 53, 500), "Launch 0.3.1 Development Preview standard 386 safe-start=false");
  first.raw("Callback message 0x111\ntrace\n\n");
  // Written through to the file before it is closed.
  EXPECT_EQ(testing::readWholeFile(first.path()),
            "2025-03-14T09:26:53.0000005Z Launch 0.3.1 Development Preview standard 386 safe-start=false\n"
            "Callback message 0x111\ntrace\n\n");

  // A second start never reuses a name: 1000 exists, so 1001 is drawn.
  DiagnosticsLog second;
  ASSERT_FALSE(second.open(folder, "standard", digits));
  EXPECT_EQ(second.path(), platform::joinPath(folder, "Skyrill-standard-1001.log"));
  // Opening a second log leaves the first one's file and contents in place.
  EXPECT_NE(testing::readWholeFile(first.path()), "");
  second.close();
  // close clears the path, and any later line is dropped instead of written.
  EXPECT_TRUE(second.path().empty());
  second.line(at(2025, 1, 1, 0, 0, 0, 0), "after close");  // ignored
}

TEST(Diagnostics, UnwritableFolderLeavesNoLog) {
  TempDir dir;
  std::string blocker = platform::joinPath(dir.path(), "file");
  ASSERT_FALSE(testing::writeNewFile(blocker, "x"));
  DiagnosticsLog log;
  // A plain file stands where a parent folder is needed, so creating the folder fails, and open
  // reports an error and leaves no file behind.
  EXPECT_TRUE(log.open(platform::joinPath(blocker, "Halvorn-Skyrill-Diagnostics"), "x1zd", [] { return "1"; }));
  EXPECT_FALSE(log.isOpen());
  EXPECT_TRUE(log.path().empty());
  log.line(at(2025, 1, 1, 0, 0, 0, 0), "nothing");  // harmless
}

}  // namespace
}  // namespace sky
