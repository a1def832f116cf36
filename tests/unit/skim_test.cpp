#include "analysis/skim.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sky {
namespace {

struct skimCase {
  const char* name;
  std::string text;
  std::vector<std::string> calls;  // the unique candidates, in result order
  int duplicates, ambiguous, rejected;
};

std::vector<std::string> callsOf(const skimResult& r) {
  std::vector<std::string> calls;
  for (const auto& c : r.Candidates) calls.push_back(c.Call);
  return calls;
}

TEST(Skim, CountsLinesByTheirCandidates) {
  const skimCase cases[] = {
      {"empty text", "", {}, 0, 0, 0},
      {"one call", "Q1AW\n", {"Q1AW"}, 0, 0, 0},
      {"later line in lower case with a report is a duplicate", "Q1AW\nq1aw 599\n", {"Q1AW"}, 1, 0, 0},
      {"the same call twice on a line is one candidate", "Q1AW Q1AW\n", {"Q1AW"}, 0, 0, 0},
      {"repeated call after a single is a duplicate", "Q1AW\nQ1AW Q1AW", {"Q1AW"}, 1, 0, 0},
      {"own station is rejected", "X1ZD\n", {}, 0, 0, 1},
      {"own station beside another call is ambiguous", "X1ZD Q1AW\n", {}, 0, 1, 0},
      {"a locator is no callsign", "JO20\n", {}, 0, 0, 1},
      {"a suffix makes a candidate of its own", "Q1AW\nQ1AW/P\n", {"Q1AW", "Q1AW/P"}, 0, 0, 0},
      {"first seen on an ambiguous line, later alone: unique", "Q1AW Q2BB\nQ1AW\n", {"Q1AW"}, 0, 1, 0},
      {"blank, white-space and comment lines count nowhere",
       "\n   \n\t\n# Q1AW\n   #Q2BB\n\xC2\xA0# Q3CC\nQ4DD\n", {"Q4DD"}, 0, 0, 0},
      {"a hash after the call is free text", "Q1AW # heard twice\n", {"Q1AW"}, 0, 0, 0},
      {"last line without LF counts", "Q1AW\nQ2BB", {"Q1AW", "Q2BB"}, 0, 0, 0},
      {"CR LF breaks", "Q1AW\r\nQ2BB\r\n\r\n", {"Q1AW", "Q2BB"}, 0, 0, 0},
      {"a lone CR does not end a line", "Q1AW\rQ2BB\n", {}, 0, 1, 0},
      {"sorted by byte order", "Q2BB\nQ1AW\n1Q1AB\n", {"1Q1AB", "Q1AW", "Q2BB"}, 0, 0, 0},
      {"free text around the call", "<Q1AW> 59 EME jt65 -21 dB\n", {"Q1AW"}, 0, 0, 0},
      {"slash joins runs, a doubled slash splits them", "Q1AW//P\nDE Q2BB/QRP\nQ3CC/P/\n",
       {"Q1AW", "Q2BB/QRP", "Q3CC/P"}, 0, 0, 0},
      {"a hyphen separates two calls", "Q1AW-Q2BB\n", {}, 0, 1, 0},
      {"no callsign at all", "599 73 tnx\n", {}, 0, 0, 1},
      // Unicode simple upper-casing turns the long s into S.
      {"non-ASCII letters are upper-cased first", "q1a\xC5\xBF\n", {"Q1AS"}, 0, 0, 0},
      {"a call touching non-ASCII text", "\xC3\xA9Q1AW\xC3\xA9\n", {"Q1AW"}, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = skim(c.text, "144");
    ASSERT_FALSE(r.error) << r.error.text();
    EXPECT_EQ(callsOf(r.value), c.calls);
    EXPECT_EQ(r.value.Unique, static_cast<int>(c.calls.size()));
    EXPECT_EQ(r.value.Duplicates, c.duplicates);
    EXPECT_EQ(r.value.Ambiguous, c.ambiguous);
    EXPECT_EQ(r.value.Rejected, c.rejected);
    for (const auto& row : r.value.Candidates) EXPECT_EQ(row.Status, "");
    EXPECT_EQ(r.value.Worked + r.value.Needed + r.value.Review + r.value.Insufficient, 0);
  }
}

TEST(Skim, LineCountersAddUpToCountedLines) {
  std::string text =
      "# heard 2024-04-13\nQ1AW\nq1aw 599\nX1ZD\nX1ZD Q2BB\nJO20\n\nQ2BB\nQ3CC/P\nQ3CC\n 73 \nQ2BB\n";
  auto r = skim(text, "1296");
  ASSERT_FALSE(r.error);
  EXPECT_EQ(callsOf(r.value), (std::vector<std::string>{"Q1AW", "Q2BB", "Q3CC", "Q3CC/P"}));
  EXPECT_EQ(r.value.Duplicates, 2);
  EXPECT_EQ(r.value.Ambiguous, 1);
  EXPECT_EQ(r.value.Rejected, 3);
  // Ten lines are neither blank nor comments.
  EXPECT_EQ(r.value.Unique + r.value.Duplicates + r.value.Ambiguous + r.value.Rejected, 10);
}

TEST(Skim, RejectsBandsOutsideTheList) {
  for (const char* band : {"", "145", "2M", " 144", "All bands"}) {
    SCOPED_TRACE(band);
    auto r = skim("Q1AW\n", band);
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error.text(), "Select a supported band");
  }
  for (const char* band : {"50", "70", "144", "222", "432", "902", "1296"}) {
    EXPECT_FALSE(skim("Q1AW\n", band).error) << band;
  }
}

TEST(Skim, LineLimitIsOneMebibyteWithoutTheLineBreak) {
  const std::string full(skimLineLimit - 5, ' ');
  // A line of exactly the limit passes, also with CR LF after it.
  for (const char* end : {"", "\n", "\r\n"}) {
    SCOPED_TRACE(end);
    auto r = skim("Q1AW" + full + "Q\n" + std::string("Q2BB ") + full + end, "144");
    ASSERT_FALSE(r.error) << r.error.text();
  }
  auto exact = skim(std::string("Q1AW ") + full + "\nQ2BB\n", "144");
  ASSERT_FALSE(exact.error);
  EXPECT_EQ(exact.value.Unique, 2);

  // One byte more stops the pass at that line; the lines before it are counted.
  auto r = skim("Q1AW\nQ1AW\n\nQ2BB  " + full + "\r\nQ3CC\n", "144");
  ASSERT_TRUE(r.error);
  EXPECT_EQ(r.error.text(), "Line 4 of the file is too long (more than 1048576 bytes)");
  EXPECT_EQ(r.value.Unique, 1);
  EXPECT_EQ(r.value.Duplicates, 1);
}

TEST(Skim, LongLineOfManyCallsIsOneAmbiguousLine) {
  std::string line;
  for (int i = 0; line.size() < skimLineLimit - 16; ++i) {
    const char call[] = {'Q', static_cast<char>('0' + i % 10), 'A', 'B', ' ', '\0'};
    line += call;
  }
  auto r = skim(line + "\nQ1AB\n", "432");
  ASSERT_FALSE(r.error);
  EXPECT_EQ(r.value.Ambiguous, 1);
  EXPECT_EQ(r.value.Unique, 1);
}

}  // namespace
}  // namespace sky
