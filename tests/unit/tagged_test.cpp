#include "directory/tagged.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sky {
namespace {

const std::string kSource = "Skyrill:00:call3.txt";

// A row as "CALL|GRID|BAND": the three fields that come from the line.
std::vector<std::string> lines(const std::vector<evidence>& rows) {
  std::vector<std::string> out;
  for (const evidence& e : rows) out.push_back(e.Call + "|" + e.Grid + "|" + e.Band);
  return out;
}

struct ListCase {
  const char* name;
  std::string text;
  std::vector<std::string> tagged;  // rows of the tagged kind
  int taggedExcluded;
  std::vector<std::string> general;  // rows of the general lookup
  int generalExcluded;
};

const std::string kHeader = "# SKYRILL BAND LIST 1\n";

TEST(ParseTagged, LinesOfAList) {
  const ListCase cases[] = {
      {"empty text", "", {}, 0, {}, 0},
      {"tagged line without band", "Q1ABC,EM10,EME\n", {"Q1ABC|EM10|"}, 0, {"Q1ABC|EM10|"}, 0},
      {"band after a header line", kHeader + "Q1ABC,EM10,eme,2m\n", {"Q1ABC|EM10|144"}, 0, {"Q1ABC|EM10|"}, 0},
      {"band field before any header is ignored", "Q1ABC,EM10,EME,2m\n" + kHeader, {"Q1ABC|EM10|"}, 0,
       {"Q1ABC|EM10|"}, 0},
      {"other header, any letter case", "# dunmere band list 1\nQ1ABC,EM10,EME,23cm\n", {"Q1ABC|EM10|1296"}, 0,
       {"Q1ABC|EM10|"}, 0},
      {"header with surrounding white space", "  # Skyrill Band List 1 \r\nQ1ABC,EM10,EME, 1.2G \r\n",
       {"Q1ABC|EM10|1296"}, 0, {"Q1ABC|EM10|"}, 0},
      {"a similar comment is no header", "# SKYRILL BAND LIST 2\nQ1ABC,EM10,EME,2m\n", {"Q1ABC|EM10|"}, 0,
       {"Q1ABC|EM10|"}, 0},
      {"unknown band after a header is excluded", kHeader + "Q1ABC,EM10,EME,10m\n", {}, 1, {"Q1ABC|EM10|"}, 0},
      {"empty band field after a header is excluded", kHeader + "Q1ABC,EM10,EME,,info\n", {}, 1,
       {"Q1ABC|EM10|"}, 0},
      {"no band field after a header", kHeader + "Q1ABC,EM10,EME\n", {"Q1ABC|EM10|"}, 0, {"Q1ABC|EM10|"}, 0},
      {"fields after the fourth are ignored", kHeader + "Q1ABC,EM10,EME,144,x,y,,z\n", {"Q1ABC|EM10|144"}, 0,
       {"Q1ABC|EM10|"}, 0},
      {"untagged lines", "Q1ABC,EM10\nQ2ABC,EM10,MS\nQ3ABC,EM10,,\nQ4ABC,EM10,EME SAT\n", {}, 4,
       {"Q1ABC|EM10|", "Q2ABC|EM10|", "Q3ABC|EM10|", "Q4ABC|EM10|"}, 0},
      {"empty grid", "Q1ABC,,EME\n", {"Q1ABC||"}, 0, {"Q1ABC||"}, 0},
      {"fields are trimmed and upper-cased", " q1abc , em10ab , eme \n", {"Q1ABC|EM10AB|"}, 0,
       {"Q1ABC|EM10AB|"}, 0},
      {"callsign alone", "Q1ABC\n", {}, 1, {}, 1},
      {"no comma", "Q1ABC EM10\n", {}, 1, {}, 1},
      {"bad callsign", "FN42,EM10,EME\n11ABC,EM10,EME\n,EM10,EME\n", {}, 3, {}, 3},
      {"bad grid", "Q1ABC,EM1,EME\nQ1ABC,Bob 2381,EME\n", {}, 2, {}, 2},
      {"skipped lines are not counted", "// Version: 1\n#comment\n\n  \n//Q1ABC,EM10,EME\n", {}, 0, {}, 0},
      {"a repeated line is dropped silently", "Q1ABC,EM10,EME\nq1abc,em10,eme,x\n", {"Q1ABC|EM10|"}, 0,
       {"Q1ABC|EM10|"}, 0},
      {"same call, other grid is another row", "Q1ABC,EM10,EME\nQ1ABC,EM11,EME\n",
       {"Q1ABC|EM10|", "Q1ABC|EM11|"}, 0, {"Q1ABC|EM10|", "Q1ABC|EM11|"}, 0},
      {"same call, other band is another row", kHeader + "Q1ABC,EM10,EME,2m\nQ1ABC,EM10,EME,144\nQ1ABC,EM10,EME,70cm\n",
       {"Q1ABC|EM10|144", "Q1ABC|EM10|432"}, 0, {"Q1ABC|EM10|"}, 0},
      {"last line without LF, CR LF endings", "Q1ABC,EM10,EME\r\nQ2ABC,EM20,EME", {"Q1ABC|EM10|", "Q2ABC|EM20|"}, 0,
       {"Q1ABC|EM10|", "Q2ABC|EM20|"}, 0},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    taggedList t = parseTagged(c.text, kSource, true);
    EXPECT_EQ(lines(t.rows), c.tagged);
    EXPECT_EQ(t.excluded, c.taggedExcluded);
    taggedList g = parseTagged(c.text, kSource, false);
    EXPECT_EQ(lines(g.rows), c.general);
    EXPECT_EQ(g.excluded, c.generalExcluded);
  }
}

TEST(ParseTagged, RowsCarryTheSourceAndTheKindOfTheList) {
  taggedList t = parseTagged(kHeader + "Q1ABC,EM10,EME,2m\n", kSource, true);
  ASSERT_EQ(t.rows.size(), 1u);
  EXPECT_EQ(t.rows[0], (evidence{"Q1ABC", "144", "", "EM10", kSource, "EME tagged (undated)", 0}));
  taggedList g = parseTagged(kHeader + "Q1ABC,EM10,EME,2m\n", kSource, false);
  ASSERT_EQ(g.rows.size(), 1u);
  EXPECT_EQ(g.rows[0], (evidence{"Q1ABC", "", "", "EM10", kSource, "General lookup (unverified)", 0}));
}

}  // namespace
}  // namespace sky
