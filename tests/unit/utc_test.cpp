/*
 * Tests the UTC date helpers: reading dates from eight digits, from hyphen-free text and from ISO
 * text, reading six-digit times, and writing instants and dates back as ISO strings. The first
 * test runs under a zone far from UTC, so a helper that went through local time would land on a
 * shifted instant. The failing cases of readIsoDate also pin the exact error text, which says
 * which part of the date could not be read.
 */
#include "base/utc.h"

#include <gtest/gtest.h>

#include "tz_guard.h"

namespace sky {
namespace {

using std::chrono::seconds;

TEST(Utc, InstantsAreUtcWhateverTheLocalZone) {
  // The guard lasts for the whole test body, and its destructor puts back the previous TZ when the
  // test ends.
  ForeignTimeZone zone;
  // 2024-03-01T00:00:00Z is 1709251200 seconds after the epoch.
  EXPECT_EQ(midnight(*dateDigits("20240301")).time_since_epoch(), seconds{1709251200});
  // 1709251200 plus 10 hours (36000 s) gives 1709287200; a local-time reading at UTC+05:45 would
  // be off by 20700 seconds.
  EXPECT_EQ(readIsoDateTime("2024-03-01T10:00:00Z")->time_since_epoch(), seconds{1709287200});
  // One second before 10:00Z, so the seconds field must be written as 59, not rounded.
  EXPECT_EQ(isoDateTime(instant{seconds{1709287199}}), "2024-03-01T09:59:59Z");
  // Year 1 is accepted and written zero-padded to four digits.
  EXPECT_EQ(isoDate(*dateDigits("00010101")), "0001-01-01");
}

TEST(Utc, DateDigitsAreStrict) {
  struct Case {
    const char* in;
    const char* out;  // nullptr: not a date
  } cases[] = {
      {"20240229", "2024-02-29"}, {"20230229", nullptr},     {"21000229", nullptr},
      {"20000229", "2000-02-29"}, {"20241301", nullptr},     {"20240001", nullptr},
      {"20240100", nullptr},      {"20240431", nullptr},     {"99991231", "9999-12-31"},
      {"2024031", nullptr},       {"202403011", nullptr},    {" 2024030", nullptr},
      {"2024+301", nullptr},      {"", nullptr},
  };
  // The cases cover 2100 as a century non-leap year against 2000, which is divisible by 400;
  // months 0 and 13; day 0; April 31; lengths of 7 and 9; and a leading space, a sign or an empty
  // string.
  for (const Case& c : cases) {
    std::optional<date> d = dateDigits(c.in);
    if (c.out) {
      // ASSERT stops before *d is dereferenced when a valid date was not read.
      ASSERT_TRUE(d) << c.in;
      EXPECT_EQ(isoDate(*d), c.out);
    } else {
      EXPECT_FALSE(d) << c.in;
    }
  }
}

TEST(Utc, DashlessDateDropsEveryHyphenButNothingElse) {
  EXPECT_EQ(isoDate(*dashlessDate("2023-05-01")), "2023-05-01");
  EXPECT_EQ(isoDate(*dashlessDate("20230501")), "2023-05-01");
  // Hyphens are dropped wherever they stand, even when doubled or at either end; the remaining
  // eight digits must still form a real date.
  EXPECT_EQ(isoDate(*dashlessDate("-2023--05-01-")), "2023-05-01");
  EXPECT_FALSE(dashlessDate("2023/05/01"));
  EXPECT_FALSE(dashlessDate(" 20230501"));
  EXPECT_FALSE(dashlessDate("2023-02-30"));
  // A hundred digits must fail rather than be cut down to eight.
  EXPECT_FALSE(dashlessDate(std::string(100, '1')));
}

TEST(Utc, TimeDigits) {
  EXPECT_EQ(timeDigits("000000"), seconds{0});
  // 23·3600 + 59·60 + 59 = 86399, the last second of the day.
  EXPECT_EQ(timeDigits("235959"), seconds{86399});
  // The rejected cases are hour 24, minute 60, second 60, five and seven characters, a colon
  // inside, and empty input.
  for (const char* bad : {"240000", "236000", "235960", "12345", "1234567", "12:345", ""})
    EXPECT_FALSE(timeDigits(bad)) << bad;
}

TEST(Utc, IsoDateTimeOnlyInTheCanonicalForm) {
  // Only the exact YYYY-MM-DDTHH:MM:SSZ shape is read: no fractions, no one-digit hour, no
  // lowercase t or z, no offset, no space and no missing Z. Calendar and clock ranges are still
  // checked.
  for (const char* bad : {"2024-03-01T10:00:00.5Z", "2024-03-01T9:00:00Z", "2024-03-01t10:00:00z",
                          "2024-03-01T10:00:00+00:00", "2024-03-01 10:00:00Z", "2024-02-30T10:00:00Z",
                          "2024-03-01T24:00:00Z", "2024-03-01T10:60:00Z", "2024-03-01T10:00:60Z",
                          "2024-03-01T10:00:00"})
    EXPECT_FALSE(readIsoDateTime(bad)) << bad;
  // The leap day reads and writes back unchanged.
  EXPECT_EQ(isoDateTime(*readIsoDateTime("2024-02-29T23:59:59Z")), "2024-02-29T23:59:59Z");
}

TEST(Utc, IsoDateNamesWhatFailed) {
  struct Case {
    const char* in;
    const char* message;
  } cases[] = {
      {"2023-02-29", "Invalid date \"2023-02-29\": day out of range"},
      {"2024-04-31", "Invalid date \"2024-04-31\": day out of range"},
      {"2024-03-00", "Invalid date \"2024-03-00\": day out of range"},
      {"2024-13-01", "Invalid date \"2024-13-01\": month out of range"},
      {"2024-00-01", "Invalid date \"2024-00-01\": month out of range"},
      {"2024-1x-01", "Invalid date \"2024-1x-01\": unreadable month"},
      {"2O24-03-01", "Invalid date \"2O24-03-01\": unreadable year"},
      {"2024-03-+1", "Invalid date \"2024-03-+1\": unreadable day"},
      {"2024/03/01", "Invalid date \"2024/03/01\": hyphen missing after the year"},
      {"2024-03/01", "Invalid date \"2024-03/01\": hyphen missing after the month"},
      {"20240301", "Invalid date \"20240301\": not of the form YYYY-MM-DD"},
  };
  for (const Case& c : cases) {
    Result<date> r = readIsoDate(c.in);
    // ASSERT keeps r.error from being read on a success.
    ASSERT_FALSE(r.ok()) << c.in;
    EXPECT_EQ(r.error.text(), c.message);
  }
  // The eight-digit form that dateDigits accepts is refused here with the form message, not a
  // hyphen message.
  Result<date> leap = readIsoDate("2024-02-29");
  ASSERT_TRUE(leap.ok());
  EXPECT_EQ(isoDate(leap.value), "2024-02-29");
}

}  // namespace
}  // namespace sky
