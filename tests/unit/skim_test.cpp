/*
 * Checks skim, which reads a text of heard callsigns line by line for a band, and scopedSkim and
 * skimCounts, which also rate each candidate against a workspace log. Fixed cases pin down the
 * line counters, the byte-order sort, the band list, the line limit and the statuses. Seeded
 * random texts, built from piece tables with the numbers generator, compare skim with
 * reference::skim through expectPlainReading. The rating tests share the log from x1zdLog and the
 * text kCandidates, so every expected count can be traced from those two.
 */
#include "analysis/skim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "../reference/skim_reference.h"
#include "base/text.h"
#include "workspace/fields.h"

namespace sky {
namespace {

// One fixed reading: the text, the calls expected as candidates in result order, and three line
// counters; Unique has no field, since it must equal the number of calls.
struct skimCase {
  const char* name;
  std::string text;
  std::vector<std::string> calls;  // the unique candidates, in result order
  int duplicates, ambiguous, rejected;
};

// Keeps each candidate's Call in the order skim returned them, so a result compares against a
// plain list of strings.
std::vector<std::string> callsOf(const skimResult& r) {
  std::vector<std::string> calls;
  for (const auto& c : r.Candidates) calls.push_back(c.Call);
  return calls;
}

// A repeatable stream of numbers below n.
struct numbers {
  uint64_t state;
  // Advances the state by a multiply-add that wraps modulo 2^64, drops the low 33 bits and reduces
  // the rest below n, so one seed always rebuilds the same texts; n must be above zero.
  uint64_t operator()(uint64_t n) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return (state >> 33) % n;
  }
};

// Reads the text fast and plainly and expects the same candidates and counts; the plain result.
skimResult expectPlainReading(const std::string& text) {
  // The fast reader needs a supported band, so it gets 144, while the reference reading takes only
  // the text; each field is compared on its own so a failure names the counter that differs.
  auto fast = skim(text, "144");
  Result<skimResult> ref = reference::skim(text);
  EXPECT_FALSE(fast.error);
  EXPECT_FALSE(ref.error);
  const skimResult& plain = ref.value;
  EXPECT_EQ(fast.value.Candidates, plain.Candidates);
  EXPECT_EQ(fast.value.Unique, plain.Unique);
  EXPECT_EQ(fast.value.Duplicates, plain.Duplicates);
  EXPECT_EQ(fast.value.Ambiguous, plain.Ambiguous);
  EXPECT_EQ(fast.value.Rejected, plain.Rejected);
  // The reference result is returned so a caller can check more of it, as the large-text test does
  // with Duplicates.
  return plain;
}

TEST(Skim, CountsLinesByTheirCandidates) {
  // A line whose calls are all one call gives a candidate the first time that call stands alone
  // and a duplicate after that; two distinct calls make the line ambiguous; no call, or only the
  // own station, rejects it. So the lone-CR case is one line holding Q1AW and Q2BB: ambiguous, no
  // candidate.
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
    // Unique must equal the length of the candidate list, so no candidate is counted without being
    // listed.
    EXPECT_EQ(r.value.Unique, static_cast<int>(c.calls.size()));
    EXPECT_EQ(r.value.Duplicates, c.duplicates);
    EXPECT_EQ(r.value.Ambiguous, c.ambiguous);
    EXPECT_EQ(r.value.Rejected, c.rejected);
    // Plain skim rates nothing: each Status stays empty and the four rating counters stay zero.
    for (const auto& row : r.value.Candidates) EXPECT_EQ(row.Status, "");
    EXPECT_EQ(r.value.Worked + r.value.Needed + r.value.Review + r.value.Insufficient, 0);
  }
}

TEST(Skim, LineCountersAddUpToCountedLines) {
  // Counted lines: Q1AW unique, q1aw 599 duplicate, X1ZD rejected, X1ZD Q2BB ambiguous, JO20
  // rejected, Q2BB, Q3CC/P and Q3CC unique, 73 rejected, the last Q2BB duplicate; comment and
  // blank lines are skipped, giving 4 + 2 + 1 + 3 = 10.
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
  // The band must match a list entry byte for byte: a leading space, a unit, an unlisted number or
  // the empty string all get the same error.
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
  // full is limit − 5 bytes, so Q1AW + full + Q and Q2BB plus a space + full each come to exactly
  // the limit; the LF or CR LF after them is not counted.
  const std::string full(skimLineLimit - 5, ' ');
  // A line of exactly the limit passes, also with CR LF after it.
  for (const char* end : {"", "\n", "\r\n"}) {
    SCOPED_TRACE(end);
    auto r = skim("Q1AW" + full + "Q\n" + std::string("Q2BB ") + full + end, "144");
    ASSERT_FALSE(r.error) << r.error.text();
  }
  // A line of exactly the limit still yields its candidate, and reading goes on to Q2BB after it.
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
  // Ten distinct five-byte tokens repeat until the line is within 16 bytes of the limit, so it
  // ends between limit − 16 and limit − 12 bytes.
  for (int i = 0; line.size() < skimLineLimit - 16; ++i) {
    const char call[] = {'Q', static_cast<char>('0' + i % 10), 'A', 'B', ' ', '\0'};
    line += call;
  }
  auto r = skim(line + "\nQ1AB\n", "432");
  ASSERT_FALSE(r.error);
  EXPECT_EQ(r.value.Ambiguous, 1);
  // Q1AB was first seen on the ambiguous line, so its later lone line counts as unique, not as a
  // duplicate.
  EXPECT_EQ(r.value.Unique, 1);
}

// Texts made of pieces that test each step: short and long calls (up to the 24 bytes a callsign may
// have, so that calls sharing their first sixteen bytes meet), lower case, suffixes, the own station,
// locators, free text, comments, blank lines, CR LF and non-ASCII letters.
TEST(Skim, AgreesWithThePlainReadingOnMixedTexts) {
  // The bare #, white-space and \r pieces make comment lines only when nothing but white space
  // comes before them, and \r inside a line is no break, so random joins exercise both rules.
  const char* const pieces[] = {"Q1AW", "q1aw", "Q1AW/P", "Q2BB", "Q1A", "Q1AWA", "X1ZD", "JO20", "599", "tnx",
                                "ABCDEFGH/Q1ABCDE", "ABCDEFGH/Q1ABCDF", "Q1ABCDE/ABCDEFGH", "Q1ABCDE/ABCDEFGI",
                                "ABCDEFGH/Q1ABCD", "AB1CDEF/Q1ABCDE", "QQQ1ABCDE/ABCDEFGH", "QQQ1ABCDE/ABCDEFGI",
                                "QQQ1ABCDE/ABCDEFG", "ABCDEFGH/QQQ1ABCDE", "ABCDEFGH/QQQ1ABCDF", "qqq1abcde/abcdefgh", "q1a\xC5\xBF", "#", " ", "\t", "\r",
                                "Q1AW-Q2BB", "\xC2\xA0", "123456789/Q1AB"};
  numbers next{12345};
  for (int round = 0; round < 200; ++round) {
    std::string text;
    size_t lines = 1 + next(60);
    for (size_t l = 0; l < lines; ++l) {
      size_t words = next(4);
      for (size_t w = 0; w < words; ++w) {
        if (w) text += ' ';
        text += pieces[next(std::size(pieces))];
      }
      // Every line but the last ends in LF, and the last does half the time, covering texts with
      // and without a final break.
      if (l + 1 < lines || next(2)) text += '\n';
    }
    SCOPED_TRACE(text);
    expectPlainReading(text);
  }
}

// The fast reading of ASCII lines and the keys of callsigns around their twelfth character, against
// the plain reading: calls of 12 and 13 characters sharing their first twelve, tokens longer than any
// callsign, letters that upper-case to ASCII (long s, dotless i), Unicode and ASCII white space before
// a "#", slashes at the ends of tokens, lone CRs, bytes that are not UTF-8, and lines of many tokens.
TEST(Skim, AgreesWithThePlainReadingOnAwkwardTexts) {
  const char* const pieces[] = {"Q1ABCDE/ABCD", "Q1ABCDE/ABCDE", "q1abcde/abcd", "Q1ABCDE/ABCDEFGH", "Q1ABCDE/ABC",
                                "ABCDEFGH/Q1ABCDE", "ABCDEFGH/Q1ABCD", "Q1ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                                "Q1ABCDE/ABCDEFGHI", "Q1AW", "q1aw", "Q1AW/", "/Q1AW", "Q1AW//P", "Q1AW/P/",
                                "Q1AW/P", "Q9ZZZZ", "Q0AAAA", "9Q9ZZ", "X1ZD", "x1zd", "JO20", "jo20ab",
                                "q1a\xC5\xBF", "q1a\xC4\xB1", "\xE2\x84\xAA" "1AW", "Q1AW\xC3\xA9",
                                "\xE3\x80\x80#", "\xC2\xA0", "\t#", " #", "#", "\r", "\x0B", "\xFF", "\xC3",
                                "599", "tnx", "Q1AW,Q2BB", "<Q2BB>", "Q2BB:Q2BB"};
  numbers next{4242};
  for (int round = 0; round < 300; ++round) {
    std::string text;
    size_t lines = 1 + next(80);
    for (size_t l = 0; l < lines; ++l) {
      size_t words = next(5);
      for (size_t w = 0; w < words; ++w) {
        // Three times in four a separator comes between words, a space twice as often as a tab;
        // otherwise the pieces join into one token, such as Q1AW/ followed by /Q1AW.
        if (w && next(4)) text += next(3) ? " " : "\t";
        text += pieces[next(std::size(pieces))];
      }
      if (l + 1 < lines || next(2)) text += next(4) ? "\n" : "\r\n";
    }
    SCOPED_TRACE(text);
    expectPlainReading(text);
  }
}

// A large text, so that the sort of the candidates splits them as it does for real lists: the same
// result as the plain reading.
TEST(Skim, AgreesWithThePlainReadingOnALargeText) {
  std::string text;
  numbers next{77};
  // Each line is a Q, a digit and one to five letters; the 260 one-letter forms are drawn on about
  // one line in five, so repeats, and so duplicates, occur.
  for (int l = 0; l < 60000; ++l) {
    std::string call = "Q0";
    call[1] = static_cast<char>('0' + next(10));
    for (uint64_t i = 0, letters = 1 + next(5); i < letters; ++i) call += static_cast<char>('A' + next(26));
    if (next(10) == 0) call.append(1, '/').append(1 + next(8), 'P');
    // One call in ten becomes ABCDEFGH/ plus at most the call's first six bytes, which can cut a
    // suffix short.
    if (next(10) == 0) call = "ABCDEFGH/" + call.substr(0, std::min<size_t>(call.size(), 6));
    // One in three is lower-cased; adding 32 maps A–Z to a–z in ASCII, and digits and slashes
    // stay.
    if (next(3) == 0)
      for (char& c : call) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    // One line in twenty also carries Q1AW, which makes it ambiguous unless its own call reads as
    // Q1AW.
    text += call + (next(20) == 0 ? " Q1AW\n" : "\n");
  }
  EXPECT_GT(expectPlainReading(text).Duplicates, 0);
}

// X1ZD's log on 144: Q1AW by EME before April, Q2BB by EME in April, Q3CC in April without a
// propagation, Q4DD by EME at an unreadable date; Q5EE only on 432; Q6FF only in another station's log.
workspace x1zdLog() {
  // Fields of each contact run Call, Band, Day, UTC, Mode, Prop, Grid, Station.
  workspace ws = emptyWorkspace();
  std::vector<contact> qsos = {
      {"Q1AW", "144", "20240301", "013000", "JT65", "EME", "", "X1ZD"},
      {"Q2BB", "144", "20240415", "120000", "JT65", "eme", "", "X1ZD"},
      {"Q3CC", "144", "20240415", "120000", "JT65", "", "", "X1ZD"},
      {"Q4DD", "144", "2024041", "120000", "JT65", "EME", "", "X1ZD"},
      {"Q5EE", "432", "20240415", "120000", "JT65", "EME", "", "X1ZD"},
      {"Q6FF", "144", "20240415", "120000", "JT65", "EME", "", "Q9ZZ"},
  };
  EXPECT_FALSE(commit(ws, qsos));
  return ws;
}

// Seven distinct calls Q1AW to Q7GG, a second Q1AW as the one duplicate, and the own station as
// the one rejected line; 559 is a report, not a call, and q2bb reads as Q2BB.
const char* const kCandidates = "Q7GG\nQ6FF\nQ5EE 559\nQ4DD\nQ3CC\nq2bb\nQ1AW\nQ1AW\nX1ZD\n";

comparisonScope scopeOf(const char* mode, const char* input) {
  Result<comparisonScope> s = parseScope(mode, "", input);
  EXPECT_FALSE(s.error) << s.error.text();
  return s.value;
}

struct scopedCase {
  const char* name;
  const char* band;
  comparisonScope scope;
  bool neededOnly;
  std::vector<row> rows;
  int worked, needed, review, insufficient;
};

TEST(ScopedSkim, RatesEveryCandidateAgainstTheStationsLog) {
  const comparisonScope all = scopeOf("All historical data", "");
  const comparisonScope april = scopeOf("Custom date range", "2024-04-01 / 2024-04-30");
  // Counts follow the scoped status, not the listed rows: in the custom range Q1AW (worked only
  // before it), Q5EE, Q6FF and Q7GG give needed 4, Q3CC and Q4DD give review 2, Q2BB gives worked
  // 1. neededOnly filters rows but leaves counts. On 1296 the station has no EME QSO, so all 7 are
  // insufficient and no row is listed.
  const scopedCase cases[] = {
      {"all history, every classification", "144", all, false,
       {{"Q1AW", "144", "Worked", "Worked"},
        {"Q2BB", "144", "Worked", "Worked"},
        {"Q3CC", "144", "Review propagation", "Review propagation"},
        {"Q4DD", "144", "Worked", "Worked"},
        {"Q5EE", "144", "Not in imported EME log", "Not in imported EME log"},
        {"Q6FF", "144", "Not in imported EME log", "Not in imported EME log"},
        {"Q7GG", "144", "Not in imported EME log", "Not in imported EME log"}},
       3, 3, 1, 0},
      {"all history, needed only", "144", all, true,
       {{"Q5EE", "144", "Not in imported EME log", "Not in imported EME log"},
        {"Q6FF", "144", "Not in imported EME log", "Not in imported EME log"},
        {"Q7GG", "144", "Not in imported EME log", "Not in imported EME log"}},
       3, 3, 1, 0},
      {"a band without EME QSOs: insufficient history, counted but not listed as needed", "1296", all, true,
       {}, 0, 0, 0, 7},
      {"a period, every classification", "144", april, false,
       {{"Q1AW", "144", "Worked", "Not in selected period"},
        {"Q2BB", "144", "Worked", "Worked"},
        {"Q3CC", "144", "Review propagation", "Review propagation"},
        {"Q4DD", "144", "Worked", "Review QSO date/time"},
        {"Q5EE", "144", "Not in imported EME log", "Not in selected period"},
        {"Q6FF", "144", "Not in imported EME log", "Not in selected period"},
        {"Q7GG", "144", "Not in imported EME log", "Not in selected period"}},
       1, 4, 2, 0},
      {"a period, needed only: worked before the period is needed", "144", april, true,
       {{"Q1AW", "144", "Worked", "Not in selected period"},
        {"Q5EE", "144", "Not in imported EME log", "Not in selected period"},
        {"Q6FF", "144", "Not in imported EME log", "Not in selected period"},
        {"Q7GG", "144", "Not in imported EME log", "Not in selected period"}},
       1, 4, 2, 0},
      {"another band: the station's EME QSO there counts, other bands' QSOs do not", "432", april, true,
       {{"Q1AW", "432", "Not in imported EME log", "Not in selected period"},
        {"Q2BB", "432", "Not in imported EME log", "Not in selected period"},
        {"Q3CC", "432", "Not in imported EME log", "Not in selected period"},
        {"Q4DD", "432", "Not in imported EME log", "Not in selected period"},
        {"Q6FF", "432", "Not in imported EME log", "Not in selected period"},
        {"Q7GG", "432", "Not in imported EME log", "Not in selected period"}},
       1, 6, 0, 0},
  };
  const workspace ws = x1zdLog();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    skimTable t = scopedSkim(ws, kCandidates, c.band, c.scope, c.neededOnly);
    ASSERT_FALSE(t.error) << t.error.text();
    EXPECT_EQ(t.table.Headers,
              (std::vector<std::string>{"Callsign", "MHz", "Lifetime status", "Selected scope status"}));
    EXPECT_EQ(t.table.Rows, c.rows);
    EXPECT_EQ(t.table.IDs, std::vector<int>(c.rows.size(), -1));
    const skimResult& r = t.result;
    EXPECT_EQ(r.Unique, 7);
    EXPECT_EQ(r.Duplicates, 1);
    EXPECT_EQ(r.Rejected, 1);
    EXPECT_EQ(r.Worked, c.worked);
    EXPECT_EQ(r.Needed, c.needed);
    EXPECT_EQ(r.Review, c.review);
    EXPECT_EQ(r.Insufficient, c.insufficient);

    // The confirmation's counts are those of the table, without rows.
    Result<skimResult> counts = skimCounts(ws, kCandidates, c.band, c.scope);
    ASSERT_FALSE(counts.error);
    EXPECT_TRUE(counts.value.Candidates.empty());
    EXPECT_EQ(counts.value.Unique, 7);
    EXPECT_EQ(counts.value.Duplicates, 1);
    EXPECT_EQ(counts.value.Rejected, 1);
    EXPECT_EQ(counts.value.Worked, c.worked);
    EXPECT_EQ(counts.value.Needed, c.needed);
    EXPECT_EQ(counts.value.Review, c.review);
    EXPECT_EQ(counts.value.Insufficient, c.insufficient);
  }
}

// skimCounts walks the station's callsigns as keys beside the candidates; the table rates each
// candidate by looking its text up. Both must count alike on logs and texts drawn from one pool of
// callsigns: long ones (past twelve characters), PREFIX/CALL forms, lower case, callsigns that sort
// next to each other, and the station's own QSOs on other bands and by other propagation.
TEST(ScopedSkim, ConfirmationCountsAgreeWithTheTable) {
  // Logs of up to eleven QSOs, three in four on 144 and four in five by the own station, against
  // texts of up to 19 pool lines, checked in both scopes.
  const char* const pool[] = {"Q1AW", "Q1AW/P", "Q1AWA", "q1aw", "Q2BB", "Q1ABCDE/ABCD", "Q1ABCDE/ABCDE",
                              "ABCDEFGH/Q1ABCDE", "ABCDEFGH/Q1ABCD", "Q1ABCDE/ABCDEFGH", "Q9ZZZZ", "9Q9ZZ", "Q0A"};
  const char* const days[] = {"20240301", "20240415", "2024041", ""};
  const char* const props[] = {"EME", "eme", "", "TR"};
  const comparisonScope scopes[] = {scopeOf("All historical data", ""),
                                    scopeOf("Custom date range", "2024-04-01 / 2024-04-30")};
  numbers next{5};
  for (int round = 0; round < 40; ++round) {
    workspace ws = emptyWorkspace();
    std::vector<contact> qsos;
    for (uint64_t i = 0, n = next(12); i < n; ++i)
      qsos.push_back({pool[next(std::size(pool))], next(4) ? "144" : "432", days[next(std::size(days))], "120000",
                      "JT65", props[next(std::size(props))], "", next(5) ? "X1ZD" : "Q9ZZ"});
    ASSERT_FALSE(commit(ws, qsos));
    std::string text;
    for (uint64_t i = 0, n = next(20); i < n; ++i) text += std::string(pool[next(std::size(pool))]) + "\n";
    for (const comparisonScope& scope : scopes) {
      SCOPED_TRACE(text);
      skimTable t = scopedSkim(ws, text, "144", scope, true);
      Result<skimResult> counts = skimCounts(ws, text, "144", scope);
      ASSERT_FALSE(t.error);
      ASSERT_FALSE(counts.error);
      EXPECT_EQ(counts.value.Unique, t.result.Unique);
      EXPECT_EQ(counts.value.Duplicates, t.result.Duplicates);
      EXPECT_EQ(counts.value.Worked, t.result.Worked);
      EXPECT_EQ(counts.value.Needed, t.result.Needed);
      EXPECT_EQ(counts.value.Review, t.result.Review);
      EXPECT_EQ(counts.value.Insufficient, t.result.Insufficient);
    }
  }
}

// result.Candidates keeps all seven candidates in byte order even with neededOnly, each with its
// scoped status; only the table rows are filtered.
TEST(ScopedSkim, StatusOfEveryCandidateIsItsScopedStatus) {
  skimTable t = scopedSkim(x1zdLog(), kCandidates, "144", scopeOf("Custom date range", "2024-04-01 / 2024-04-30"),
                           true);
  ASSERT_FALSE(t.error);
  std::vector<std::string> statuses;
  for (const auto& c : t.result.Candidates) statuses.emplace_back(c.Status);
  EXPECT_EQ(statuses, (std::vector<std::string>{"Not in selected period", "Worked", "Review propagation",
                                                "Review QSO date/time", "Not in selected period",
                                                "Not in selected period", "Not in selected period"}));
}

TEST(ScopedSkim, ErrorsGiveTheHeadersAndTheCountsSoFar) {
  const workspace ws = x1zdLog();
  skimTable bad = scopedSkim(ws, kCandidates, "145", {}, false);
  ASSERT_TRUE(bad.error);
  EXPECT_EQ(bad.error.text(), "Select a supported band");
  EXPECT_EQ(bad.table.Headers.size(), 4u);
  EXPECT_TRUE(bad.table.Rows.empty());

  skimTable tooLong = scopedSkim(ws, "Q1AW\nQ2BB\n" + std::string(skimLineLimit + 1, 'Q'), "144", {}, false);
  ASSERT_TRUE(tooLong.error);
  EXPECT_EQ(tooLong.error.text(), "Line 3 of the file is too long (more than 1048576 bytes)");
  EXPECT_TRUE(tooLong.table.Rows.empty());
  EXPECT_EQ(tooLong.result.Unique, 2);
  EXPECT_EQ(tooLong.result.Worked, 0);

  skimTable empty = scopedSkim(ws, "", "144", {}, true);
  ASSERT_FALSE(empty.error);
  EXPECT_TRUE(empty.table.Rows.empty());
  EXPECT_EQ(empty.result.Unique + empty.result.Duplicates + empty.result.Ambiguous + empty.result.Rejected, 0);
}

TEST(ScopedSkim, MessageTexts) {
  skimResult r;
  r.Unique = 7;
  r.Duplicates = 1;
  r.Ambiguous = 2;
  r.Rejected = 3;
  r.Needed = 4;
  r.Worked = 1;
  r.Review = 2;
  r.Insufficient = 0;
  // The question repeats band, scope label and path verbatim on their own lines, then the four
  // line counts; the done message gives unique, needed, worked, review and insufficient, then the
  // other three counts and the scope label.
  EXPECT_EQ(skimQuestion("144", "Custom date range | UTC: 2024-04-01 / 2024-04-30", "C:\\lists\\heard.txt", r),
            "Compare TXT candidates against X1ZD on 144 MHz?\nCustom date range | UTC: 2024-04-01 / 2024-04-30\n"
            "C:\\lists\\heard.txt\n7 unique; 1 duplicate; 2 ambiguous; 3 rejected.\nNo QSO records will change.");
  EXPECT_EQ(skimDoneMessage(r, "All historical data"),
            "SKIM complete: 7 unique, 4 needed, 1 worked, 2 review, 0 insufficient.\n"
            "1 duplicates, 2 ambiguous, 3 rejected.\nAll historical data");
}

}  // namespace
}  // namespace sky
