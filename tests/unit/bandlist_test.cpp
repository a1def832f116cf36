/*
 * Tests previewBandList, which reads a text of station lines for one chosen band against a
 * workspace and returns the evidence rows it would add, with counts of duplicate and rejected
 * lines. Each test runs a text through it and compares the accepted rows, cut down to "CALL GRID"
 * by stations, and the two counters. The cases cover line syntax, the fixed fields of a row, which
 * band texts are accepted, duplicates within the text and against the workspace, and very long
 * lines. Two tests also check that the workspace's Evidence is left as it was.
 */
#include "directory/bandlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sky {
namespace {

// Duplicates are judged per source id: the same lines under another id are new rows, as the end of
// TheSameFileTwiceGivesOnlyDuplicates shows.
const std::string kSource = "Skyrill:00:list.txt";

// A row as "CALL GRID", enough to tell the accepted stations apart; the fixed fields are checked apart.
std::vector<std::string> stations(const std::vector<evidence>& rows) {
  std::vector<std::string> out;
  // A row without a grid is the bare callsign, so "Q1ABC" and "Q1ABC FN42" stay apart, as in the
  // case of one station with and without a grid.
  for (const evidence& e : rows) out.push_back(e.Grid.empty() ? e.Call : e.Call + " " + e.Grid);
  return out;
}

struct LineCase {
  const char* name;
  std::string text;
  std::vector<std::string> rows;
  // Lines equal to an earlier accepted line once upper-cased and with commas read as white space;
  // "Q1ABC FN42" then "q1abc,fn42" gives 1.
  int duplicates;
  // Blank and comment lines count in neither counter.
  int rejected;
};

TEST(PreviewBandList, LinesOfAFile) {
  const LineCase cases[] = {
      {"empty file", "", {}, 0, 0},
      {"comments and blank lines are not counted",
       "# SKYRILL BAND LIST 1\n\n   \n#Q1ABC\n  # indented comment\r\n", {}, 0, 0},
      {"callsign alone", "Q1ABC\n", {"Q1ABC"}, 0, 0},
      {"callsign and grid", "Q1ABC FN42\n", {"Q1ABC FN42"}, 0, 0},
      {"commas count as white space, lower case is upper-cased",
       "q1abc, fn42\nQ2ABC,FN43\nQ3ABC ,, FN44ab\n", {"Q1ABC FN42", "Q2ABC FN43", "Q3ABC FN44AB"}, 0, 0},
      {"tabs, runs of spaces and CR LF", "Q1ABC\t\tFN42\r\n  Q2ABC    FN43AB12  \r\n",
       {"Q1ABC FN42", "Q2ABC FN43AB12"}, 0, 0},
      {"Unicode white space separates fields", "Q1ABC\u00a0FN42\nQ2ABC\u3000FN43\n",
       {"Q1ABC FN42", "Q2ABC FN43"}, 0, 0},
      {"last line without LF", "Q1ABC\nQ2ABC", {"Q1ABC", "Q2ABC"}, 0, 0},
      {"three fields are rejected", "Q1ABC FN42 JT65\n", {}, 0, 1},
      {"bad grid is rejected", "Q1ABC FN4\nQ1ABC SN42\nQ1ABC FN42YZ\n", {}, 0, 3},
      {"a locator alone is not a callsign", "FN42\n", {}, 0, 1},
      {"a line of commas has no field", ",\n,,,\n", {}, 0, 2},
      {"no comment after data", "Q1ABC #note\n", {}, 0, 1},
      {"a header line is only a comment", "# DUNMERE BAND LIST 1\nQ1ABC\n", {"Q1ABC"}, 0, 0},
      {"portable suffix and prefix forms", "q1abc/p\nQA/Q1ABC fn42\n", {"Q1ABC/P", "QA/Q1ABC FN42"}, 0, 0},
      {"same station and grid twice", "Q1ABC FN42\nq1abc,fn42\n", {"Q1ABC FN42"}, 1, 0},
      {"same station with two grids", "Q1ABC FN42\nQ1ABC FN43\n", {"Q1ABC FN42", "Q1ABC FN43"}, 0, 0},
      {"same station with and without grid", "Q1ABC\nQ1ABC FN42\n", {"Q1ABC", "Q1ABC FN42"}, 0, 0},
      {"rejected lines mixed with good ones", "Q1ABC\n11ABC\nQ2ABC FN42\nQ3ABC FN42 X\nQ1ABC\n",
       {"Q1ABC", "Q2ABC FN42"}, 1, 2},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh empty workspace, so duplicates here can only come from earlier lines of the same
    // text.
    workspace ws;
    Result<bandListPreview> p = previewBandList(c.text, "144", kSource, ws);
    // Bad lines raise the rejected count rather than failing the whole preview.
    ASSERT_TRUE(p.ok()) << p.error.text();
    EXPECT_EQ(stations(p.value.rows), c.rows);
    EXPECT_EQ(p.value.duplicates, c.duplicates);
    EXPECT_EQ(p.value.rejected, c.rejected);
  }
}

TEST(PreviewBandList, RowsAreUndatedClaimsOnTheSelectedBand) {
  workspace ws;
  Result<bandListPreview> p = previewBandList("q1abc fn42ab\n", "1296", kSource, ws);
  ASSERT_TRUE(p.ok());
  ASSERT_EQ(p.value.rows.size(), 1u);
  // The call and grid are upper-cased, the band is the selected one, the date is empty, and the
  // source and kind are fixed.
  EXPECT_EQ(p.value.rows[0], (evidence{"Q1ABC", "1296", "", "FN42AB", kSource, "user-listed EME band (undated)", 0}));
}

TEST(PreviewBandList, OnlyTheSevenBandsAreAccepted) {
  workspace ws;
  // One row is present beforehand so the last check can prove that no preview, failed or not, adds
  // to the workspace.
  ws.Evidence.push_back(evidence{"Q9ZZZ", "144", "", "", kSource, "x", 0});
  // The band text must equal one of the seven exactly: names, nearby numbers and added spaces all
  // get "Select a band".
  for (const char* band : {"All bands", "", "2M", " 144", "145", "1296 "}) {
    SCOPED_TRACE(band);
    Result<bandListPreview> p = previewBandList("Q1ABC\n", band, kSource, ws);
    ASSERT_FALSE(p.ok());
    EXPECT_EQ(p.error.text(), "Select a band");
  }
  for (const char* band : {"50", "70", "144", "222", "432", "902", "1296"}) {
    SCOPED_TRACE(band);
    Result<bandListPreview> p = previewBandList("Q1ABC\n", band, kSource, ws);
    ASSERT_TRUE(p.ok());
    ASSERT_EQ(p.value.rows.size(), 1u);
    EXPECT_EQ(p.value.rows[0].Band, band);
  }
  EXPECT_EQ(ws.Evidence.size(), 1u);
}

TEST(PreviewBandList, RowsAlreadyInTheWorkspaceAreDuplicates) {
  const std::string kind = "user-listed EME band (undated)";
  workspace ws;
  // Only the first row matches in call, band, grid, source and kind; a change in any one of
  // source, band or kind makes the line new.
  ws.Evidence = {
      {"Q1ABC", "144", "", "FN42", kSource, kind, 0},           // the very same row
      {"Q2ABC", "144", "", "", "Skyrill:00:other.txt", kind, 0},  // same line, other file
      {"Q3ABC", "432", "", "", kSource, kind, 0},               // other band
      {"Q4ABC", "144", "", "", kSource, "EME tagged (undated)", 0},
  };
  const workspace before = ws;
  Result<bandListPreview> p = previewBandList("Q1ABC FN42\nQ2ABC\nQ3ABC\nQ4ABC\n", "144", kSource, ws);
  ASSERT_TRUE(p.ok());
  EXPECT_EQ(stations(p.value.rows), (std::vector<std::string>{"Q2ABC", "Q3ABC", "Q4ABC"}));
  EXPECT_EQ(p.value.duplicates, 1);
  EXPECT_EQ(p.value.rejected, 0);
  EXPECT_EQ(ws.Evidence, before.Evidence);
}

TEST(PreviewBandList, TheSameFileTwiceGivesOnlyDuplicates) {
  const std::string text = "Q1ABC FN42\nQ2ABC\nQ1ABC FN42\nbad line here\n";
  workspace ws;
  Result<bandListPreview> first = previewBandList(text, "144", kSource, ws);
  ASSERT_TRUE(first.ok());
  EXPECT_EQ(first.value.rows.size(), 2u);
  EXPECT_EQ(first.value.duplicates, 1);
  // The two stored rows plus the repeated Q1ABC line give 3 duplicates; the bad line is still
  // rejected.
  ws.Evidence = first.value.rows;  // as if committed
  Result<bandListPreview> second = previewBandList(text, "144", kSource, ws);
  ASSERT_TRUE(second.ok());
  EXPECT_TRUE(second.value.rows.empty());
  EXPECT_EQ(second.value.duplicates, 3);
  EXPECT_EQ(second.value.rejected, 1);
  // The same lines under another source id are new rows.
  Result<bandListPreview> renamed = previewBandList(text, "144", "Skyrill:00:copy.txt", ws);
  ASSERT_TRUE(renamed.ok());
  EXPECT_EQ(renamed.value.rows.size(), 2u);
}

TEST(PreviewBandList, LongLinesAreReadLikeAnyOther) {
  // A run of 2^20 + 1 spaces still separates two fields; the second line's field of the same
  // length is no grid, so that line is rejected.
  const std::string blanks((1 << 20) + 1, ' ');
  workspace ws;
  Result<bandListPreview> p =
      previewBandList("Q1ABC" + blanks + "FN42\nQ2ABC " + std::string((1 << 20) + 1, 'X') + "\n", "144", kSource, ws);
  ASSERT_TRUE(p.ok());
  EXPECT_EQ(stations(p.value.rows), (std::vector<std::string>{"Q1ABC FN42"}));
  EXPECT_EQ(p.value.rejected, 1);
}

}  // namespace
}  // namespace sky
