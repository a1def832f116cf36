/*
 * Tests how parseScope turns a mode, an event name and free text into a comparisonScope, and the
 * helpers that read such a scope. A scope's Windows are half-open UTC intervals: dates cover whole
 * days, and "Since" mode leaves the end open. The tests cover accepted texts, every refusal
 * message in the order the checks run, the byte limits, trimming, parseBoundary, contains, qTime,
 * label and description. The helpers at, windows and repeatLines build inputs and expected values
 * from canonical date-time strings.
 */
#include "scope/scope.h"

#include <gtest/gtest.h>

#include "tz_guard.h"

namespace sky {
namespace {

using std::chrono::seconds;

// Parses a canonical date-time for use as an expected value. A text that fails counts as a test
// failure that names the text, and a default instant is returned so the rest of the case still
// runs.
instant at(const char* text) {
  std::optional<instant> t = readIsoDateTime(text);
  EXPECT_TRUE(t) << text;
  return t.value_or(instant{});
}

// Windows written as "start..end" in canonical date-times ("" end: open).
struct Span {
  const char* start;
  const char* end;
};

// Builds the expected window list. Only an empty end string leaves the end optional unset, because
// *s.end tests just its first character.
std::vector<utcWindow> windows(std::initializer_list<Span> spans) {
  std::vector<utcWindow> out;
  for (const Span& s : spans)
    out.push_back({at(s.start), *s.end ? std::optional<instant>(at(s.end)) : std::nullopt});
  return out;
}

// Joins n copies with single LF separators and no trailing newline, so n lines give n-1
// separators; 64 copies sit on the event line limit and 65 copies exceed it.
std::string repeatLines(const char* line, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) {
    if (i) out += '\n';
    out += line;
  }
  return out;
}

// Dates become whole UTC days, e.g. 2024-02-29 gives [2024-02-29T00:00:00Z, 2024-03-01T00:00:00Z).
// A date end is pushed to the next midnight, so "2024-03-01 / 2024-03-05" ends on 2024-03-06. A
// date-time end gets one more second, so equal start and end still give a one-second window.
TEST(ScopeParse, AcceptedTextsGiveTheirWindows) {
  ForeignTimeZone zone;
  struct Case {
    const char* mode;
    const char* input;
    std::vector<utcWindow> expected;
  } cases[] = {
      {"Selected UTC date", "2024-02-29", windows({{"2024-02-29T00:00:00Z", "2024-03-01T00:00:00Z"}})},
      {"Selected UTC date", " \t2024-12-31\r\n", windows({{"2024-12-31T00:00:00Z", "2025-01-01T00:00:00Z"}})},
      {"Custom date range", "2024-03-01 / 2024-03-05",
       windows({{"2024-03-01T00:00:00Z", "2024-03-06T00:00:00Z"}})},
      {"Custom date range", "2024-03-01/2024-03-01", windows({{"2024-03-01T00:00:00Z", "2024-03-02T00:00:00Z"}})},
      {"Custom date range", "2024-03-01T10:00:00Z / 2024-03-01T10:00:00Z",
       windows({{"2024-03-01T10:00:00Z", "2024-03-01T10:00:01Z"}})},
      {"Custom date range", "2024-03-01T12:00:00Z / 2024-03-01",
       windows({{"2024-03-01T12:00:00Z", "2024-03-02T00:00:00Z"}})},
      {"Since UTC date/time", "2024-03-01", windows({{"2024-03-01T00:00:00Z", ""}})},
      {"Since UTC date/time", "2024-03-01T12:30:00Z", windows({{"2024-03-01T12:30:00Z", ""}})},
      // Event lines in any order come back sorted by start; overlaps are kept as they are.
      {"Operating event", "2024-05-11\r\n2024-04-13 / 2024-04-14\n2024-04-14",
       windows({{"2024-04-13T00:00:00Z", "2024-04-15T00:00:00Z"},
                {"2024-04-14T00:00:00Z", "2024-04-15T00:00:00Z"},
                {"2024-05-11T00:00:00Z", "2024-05-12T00:00:00Z"}})},
  };
  for (const Case& c : cases) {
    // Every case passes the name "E", so event mode passes its name check and only the mode and
    // input decide the result.
    Result<comparisonScope> r = parseScope(c.mode, "E", c.input);
    ASSERT_TRUE(r.ok()) << c.mode << " " << c.input << ": " << r.error.text();
    EXPECT_EQ(r.value.Mode, c.mode);
    EXPECT_EQ(r.value.Windows, c.expected) << c.input;
    // None of these accepted modes is the whole-history mode, so each must report not historical.
    EXPECT_FALSE(historical(r.value));
  }
}

// Cases where several checks could fail show which one wins: mode, then byte lengths, then control
// characters and a blank name, then line count, blank lines, part count, the shape the mode needs,
// the date-time format, date validity, and last the order of start and end.
TEST(ScopeParse, EveryRefusalInTheOrderOfItsChecks) {
  const std::string longName(101, 'n');
  // The input limit is 8192 bytes, and trimming removes nothing here because both ends are
  // non-blank, so the input stays two bytes over the limit.
  const std::string longInput = "2024-03-01" + std::string(8183, ' ') + "x";  // 8194 bytes, trimmed 8194
  struct Case {
    const char* what;
    std::string mode, name, input;
    const char* message;
  } cases[] = {
      {"mode is exact", "selected UTC date", "", "2024-03-01", "Choose comparison scope"},
      {"mode is untrimmed", " Selected UTC date", "", "2024-03-01", "Choose comparison scope"},
      {"mode before lengths", "", longName, longInput, "Choose comparison scope"},
      {"long name", "Selected UTC date", longName, "2024-03-01", "Event name or date input too long or invalid"},
      {"long input", "Operating event", "E", longInput, "Event name or date input too long or invalid"},
      {"tab in name", "Custom date range", "Spring\tEME", "2024-03-01 / 2024-03-02",
       "Event name or date input too long or invalid"},
      {"LF in name", "Operating event", "Spring\nEME", "2024-03-01", "Event name or date input too long or invalid"},
      {"CR in name", "Operating event", "Spring\rEME", "2024-03-01", "Event name or date input too long or invalid"},
      {"UTF-8 bytes count", "Operating event", std::string(35, 'a') + [] {  // 68 characters, 101 bytes
         // Builds 33 two-byte sequences after 35 ASCII letters, so the name is over the 100-byte
         // limit while far under it in characters.
         std::string s;
         for (int i = 0; i < 33; ++i) s += "\xC3\xA9";
         return s;
       }(), "2024-03-01", "Event name or date input too long or invalid"},
      {"lengths before name", "Operating event", "", longInput, "Event name or date input too long or invalid"},
      {"blank event name", "Operating event", " \t ", "2024-03-01", "Enter an event name"},
      {"name before blank input", "Operating event", "", "", "Enter an event name"},
      {"two lines", "Selected UTC date", "", "2024-03-01\n2024-03-02",
       "Use one period, or up to 64 lines for an operating event"},
      {"65 event lines", "Operating event", "E", repeatLines("2024-03-01", 65),
       "Use one period, or up to 64 lines for an operating event"},
      {"empty input", "Selected UTC date", "", "   ", "Enter UTC dates or ranges; remove blank lines"},
      {"blank event line", "Operating event", "E", "2024-03-01\n \r\n2024-03-02",
       "Enter UTC dates or ranges; remove blank lines"},
      {"three parts first", "Operating event", "E", "2024-03-01 / 2024-03-02 / 2024-03-03", "Use start / end"},
      {"three parts in a date mode", "Selected UTC date", "", "a/b/c", "Use start / end"},
      {"date mode with a range", "Selected UTC date", "", "2024-03-01 / 2024-03-02",
       "Enter a single UTC date: YYYY-MM-DD"},
      {"date mode with a date-time", "Selected UTC date", "", "2024-03-01T10:00:00Z",
       "Enter a single UTC date: YYYY-MM-DD"},
      {"range without slash", "Custom date range", "", "2024-03-01", "Enter start / end"},
      {"since with a range", "Since UTC date/time", "", "2024-03-01 / 2024-03-02", "Enter a single start date/time"},
      {"event date-time line", "Operating event", "E", "2024-03-01T10:00:00Z",
       "An event line must be a date or start / end"},
      {"fraction", "Since UTC date/time", "", "2024-03-01T10:00:00.5Z", "Use YYYY-MM-DD or YYYY-MM-DDTHH:MM:SSZ (UTC)"},
      {"one-digit hour", "Since UTC date/time", "", "2024-03-01T9:00:00Z",
       "Use YYYY-MM-DD or YYYY-MM-DDTHH:MM:SSZ (UTC)"},
      {"lower case", "Since UTC date/time", "", "2024-03-01t10:00:00z", "Use YYYY-MM-DD or YYYY-MM-DDTHH:MM:SSZ (UTC)"},
      {"empty end", "Custom date range", "", "2024-03-01 /", "Use YYYY-MM-DD or YYYY-MM-DDTHH:MM:SSZ (UTC)"},
      {"no leap day", "Selected UTC date", "", "2023-02-29", "Invalid date \"2023-02-29\": day out of range"},
      {"bad end date", "Custom date range", "", "2024-03-01 / 2024-13-01",
       "Invalid date \"2024-13-01\": month out of range"},
      {"start read first", "Custom date range", "", "2024-1x-01 / 2024-13-01",
       "Invalid date \"2024-1x-01\": unreadable month"},
      {"end before start", "Custom date range", "", "2024-03-02 / 2024-03-01", "End must not precede start"},
      {"end one second early", "Custom date range", "", "2024-03-01T10:00:00Z / 2024-03-01T09:59:59Z",
       "End must not precede start"},
      {"first failing event line", "Operating event", "E", "2024-03-01\n2024-03-05 / 2024-03-04\n2024-02-30",
       "End must not precede start"},
  };
  // Each case must be refused with exactly its message; a case that parses stops the test there.
  for (const Case& c : cases) {
    Result<comparisonScope> r = parseScope(c.mode, c.name, c.input);
    ASSERT_FALSE(r.ok()) << c.what;
    EXPECT_EQ(r.error.text(), c.message) << c.what;
  }
}

// Each limit is met exactly and accepted: a 100-byte name, 64 event lines, and an 8192-byte input.
TEST(ScopeParse, LimitsAreBytesAndInclusive) {
  std::string name;
  for (int i = 0; i < 50; ++i) name += "\xC3\xA9";  // 50 characters, 100 bytes
  EXPECT_TRUE(parseScope("Operating event", name, "2024-03-01").ok());
  EXPECT_TRUE(parseScope("Operating event", "E", repeatLines("2024-03-01", 64)).ok());
  // 12 bytes of start and slash, 8170 spaces and a 10-byte end make 8192; the inner spaces are
  // trimmed away around the slash.
  std::string input = "2024-03-01 /" + std::string(8170, ' ') + "2024-03-02";  // 8192 bytes
  ASSERT_EQ(input.size(), 8192u);
  EXPECT_TRUE(parseScope("Custom date range", "", input).ok());
}

// The whole-history mode skips every other check, so a 500-byte name and a 9000-byte input that
// would fail the length checks are both accepted.
TEST(ScopeParse, AllHistoricalDataDropsWhatWasGiven) {
  Result<comparisonScope> r = parseScope("All historical data", std::string(500, 'n'), std::string(9000, 'x'));
  ASSERT_TRUE(r.ok());
  // The result equals a default comparisonScope, so a default scope reads as whole history: its
  // Mode is "All historical data" and historical is true.
  EXPECT_EQ(r.value, comparisonScope{});
  EXPECT_EQ(r.value.Mode, "All historical data");
  EXPECT_TRUE(r.value.Name.empty());
  EXPECT_TRUE(r.value.Input.empty());
  EXPECT_TRUE(historical(r.value));
}

TEST(ScopeParse, KeepsTrimmedNameAndInput) {
  // Outer blanks and blank lines are trimmed from name and input, but the CRLF between the two
  // event lines is kept as typed.
  Result<comparisonScope> r = parseScope("Operating event", "  Spring EME ", "\n 2024-04-13 / 2024-04-14\r\n2024-05-11 \n");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.value.Name, "Spring EME");
  EXPECT_EQ(r.value.Input, "2024-04-13 / 2024-04-14\r\n2024-05-11");
  // Outside the event mode the name is carried unchanged but not used for the label.
  Result<comparisonScope> d = parseScope("Selected UTC date", " Field day ", "2024-03-01");
  ASSERT_TRUE(d.ok());
  EXPECT_EQ(d.value.Name, "Field day");
  EXPECT_EQ(label(d.value), "Selected UTC date");
}

// With end true, a date moves to the next midnight and a date-time moves one second later; e.g.
// 2024-03-01T23:59:59Z as an end becomes 2024-03-02T00:00:00Z. Outer blanks are trimmed first.
TEST(ScopeBoundary, DatesAndDateTimesAsStartAndEnd) {
  ForeignTimeZone zone;
  struct Case {
    const char* text;
    bool end;
    const char* expected;
  } cases[] = {
      {"2024-02-29", false, "2024-02-29T00:00:00Z"},
      {"2024-02-29", true, "2024-03-01T00:00:00Z"},
      {"2024-12-31", true, "2025-01-01T00:00:00Z"},
      {" 2024-03-01T23:59:59Z\t", false, "2024-03-01T23:59:59Z"},
      {"2024-03-01T23:59:59Z", true, "2024-03-02T00:00:00Z"},
  };
  for (const Case& c : cases) {
    Result<instant> r = parseBoundary(c.text, c.end);
    ASSERT_TRUE(r.ok()) << c.text;
    EXPECT_EQ(isoDateTime(r.value), c.expected) << c.text;
  }
  // One-digit month and day are not the canonical form, so they get the format message rather than
  // a date range error.
  EXPECT_EQ(parseBoundary("2024-3-1", false).error.text(), "Use YYYY-MM-DD or YYYY-MM-DDTHH:MM:SSZ (UTC)");
}

// A day window includes its first second and excludes the next midnight.
TEST(ScopeContains, HalfOpenWindowsAndOpenEnds) {
  ForeignTimeZone zone;
  comparisonScope day = parseScope("Selected UTC date", "", "2024-03-01").value;
  EXPECT_FALSE(contains(day, at("2024-02-29T23:59:59Z")));
  EXPECT_TRUE(contains(day, at("2024-03-01T00:00:00Z")));
  EXPECT_TRUE(contains(day, at("2024-03-01T23:59:59Z")));
  EXPECT_FALSE(contains(day, at("2024-03-02T00:00:00Z")));

  // With the end left open, even the last second of year 9999 is inside.
  comparisonScope since = parseScope("Since UTC date/time", "", "2024-03-01").value;
  EXPECT_FALSE(contains(since, at("2024-02-29T23:59:59Z")));
  EXPECT_TRUE(contains(since, at("2024-03-01T00:00:00Z")));
  EXPECT_TRUE(contains(since, at("9999-12-31T23:59:59Z")));

  // An event scope contains an instant that lies in any of its windows; 2024-04-20 falls in the
  // gap between the two windows.
  comparisonScope event = parseScope("Operating event", "E", "2024-05-11\n2024-04-13 / 2024-04-14").value;
  EXPECT_TRUE(contains(event, at("2024-04-14T12:00:00Z")));
  EXPECT_FALSE(contains(event, at("2024-04-20T12:00:00Z")));
  EXPECT_TRUE(contains(event, at("2024-05-11T12:00:00Z")));

  // A scope without windows contains every instant.
  EXPECT_TRUE(contains(comparisonScope{}, at("1900-01-01T00:00:00Z")));
}

// qTime joins a QSO's Day and UTC into an instant. Day may be YYYYMMDD or YYYY-MM-DD, and time may
// be HHMM, HHMMSS, HH:MM or HH:MM:SS, each trimmed first. A one-digit hour, hour 24, minute 60,
// five digits, an impossible date, slashes, an empty part or a fourth field are all refused.
TEST(ScopeQTime, QsoDayAndTimeForms) {
  ForeignTimeZone zone;
  struct Case {
    const char* day;
    const char* utc;
    const char* expected;  // nullptr: not ok
  } cases[] = {
      {"20240301", "013000", "2024-03-01T01:30:00Z"},
      {"2024-03-01", "0130", "2024-03-01T01:30:00Z"},
      {" 2024-03-01 ", " 01:30 ", "2024-03-01T01:30:00Z"},
      {"20240301", "01:30:00", "2024-03-01T01:30:00Z"},
      {"20240229", "235959", "2024-02-29T23:59:59Z"},
      {"20240301", "1:30", nullptr},
      {"20240301", "24:00", nullptr},
      {"20240301", "0160", nullptr},
      {"20240301", "01300", nullptr},
      {"20230229", "0130", nullptr},
      {"2024/03/01", "0130", nullptr},
      {"20240301", "", nullptr},
      {"", "0130", nullptr},
      {"20240301", "01:30:00:00", nullptr},
  };
  for (const Case& c : cases) {
    // Only Day and UTC are set, so the result depends on those two fields alone.
    contact q;
    q.Day = c.day;
    q.UTC = c.utc;
    std::optional<instant> t = qTime(q);
    if (c.expected) {
      ASSERT_TRUE(t) << c.day << " " << c.utc;
      EXPECT_EQ(isoDateTime(*t), c.expected);
    } else {
      EXPECT_FALSE(t) << c.day << " " << c.utc;
    }
  }
}

// The label is the Name in event mode and the Mode otherwise. The description appends " | UTC: "
// and the input lines joined by "; ", so the blank line inside "\r\n\r\n" adds no empty piece.
TEST(ScopeText, LabelAndDescription) {
  struct Case {
    const char* mode;
    const char* name;
    const char* input;
    const char* label;
    const char* description;
  } cases[] = {
      {"All historical data", "x", "y", "All historical data", "All historical data"},
      {"Custom date range", "", "2024-03-01 / 2024-03-05", "Custom date range",
       "Custom date range | UTC: 2024-03-01 / 2024-03-05"},
      {"Operating event", "Spring EME", "2024-04-13 / 2024-04-14\r\n\r\n2024-05-11",
       "Spring EME", "Spring EME | UTC: 2024-04-13 / 2024-04-14; 2024-05-11"},
      {"Since UTC date/time", "", "2024-03-01T12:00:00Z", "Since UTC date/time",
       "Since UTC date/time | UTC: 2024-03-01T12:00:00Z"},
  };
  for (const Case& c : cases) {
    comparisonScope s;
    s.Mode = c.mode;
    s.Name = c.name;
    s.Input = c.input;
    // Every mode but whole history is given a window, because a scope without windows is labelled
    // as whole history whatever its mode.
    if (std::string(c.mode) != "All historical data") s.Windows = windows({{"2024-03-01T00:00:00Z", ""}});
    EXPECT_EQ(label(s), c.label);
    EXPECT_EQ(description(s), c.description);
  }
  // Pieces are kept as entered, inner blanks included; no windows reads as the whole history.
  comparisonScope event = parseScope("Operating event", "E", "2024-04-13\n  2024-05-11").value;
  // The second line's two leading blanks survive after the "; " separator, giving three spaces in
  // a row.
  EXPECT_EQ(description(event), "E | UTC: 2024-04-13;   2024-05-11");
  comparisonScope empty;
  empty.Mode = "Operating event";
  empty.Name = "E";
  // An event scope with a name but no windows still reads as whole history.
  EXPECT_EQ(label(empty), "All historical data");
}

}  // namespace
}  // namespace sky
