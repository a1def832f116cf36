/*
 * Tests parseTagged, which reads a comma-separated call list into evidence rows, and the general
 * lookup stored under "SkyrillLookup" in the raw workspace. Each line gives a call, a grid, a tag
 * and an optional band field. Tagged mode keeps only lines tagged EME and reads the band once a
 * band-list header has appeared, while general mode keeps every valid call and grid and leaves the
 * band empty. storeLookup replaces the stored lookup array, lookupTable decodes it record by
 * record and filters it by a search text, and removeLookup deletes the key.
 */
#include "directory/tagged.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "directory/lookup.h"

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

// A header line after which the fourth field is read as a band.
const std::string kHeader = "# SKYRILL BAND LIST 1\n";

TEST(ParseTagged, LinesOfAList) {
  // Bands are normalised, so "2m" gives 144, "23cm" and " 1.2G " give 1296, and "70cm" gives 432;
  // an unknown or empty band excludes the line in tagged mode only. The header must end in "1" and
  // matches in any letter case, including ſ read as s. Comment and blank lines are skipped
  // uncounted, and lines that are equal after trimming and upper-casing are dropped silently.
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
      {"letter case as Unicode maps it", "# \u017Fkyrill band li\u017Ft 1\nQ1ABC,EM10,EME,2m\n", {"Q1ABC|EM10|144"}, 0,
       {"Q1ABC|EM10|"}, 0},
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
    // Each text is parsed in both modes, so one table pins down both readings of the same line.
    taggedList t = parseTagged(c.text, kSource, true);
    EXPECT_EQ(lines(t.rows), c.tagged);
    EXPECT_EQ(t.excluded, c.taggedExcluded);
    taggedList g = parseTagged(c.text, kSource, false);
    EXPECT_EQ(lines(g.rows), c.general);
    EXPECT_EQ(g.excluded, c.generalExcluded);
  }
}

TEST(ParseTagged, RowsCarryTheSourceAndTheKindOfTheList) {
  // The tagged row carries band 144, grid, source and the tagged kind; the general row leaves the
  // band empty and carries the general kind.
  taggedList t = parseTagged(kHeader + "Q1ABC,EM10,EME,2m\n", kSource, true);
  ASSERT_EQ(t.rows.size(), 1u);
  EXPECT_EQ(t.rows[0], (evidence{"Q1ABC", "144", "", "EM10", kSource, "EME tagged (undated)", 0}));
  taggedList g = parseTagged(kHeader + "Q1ABC,EM10,EME,2m\n", kSource, false);
  ASSERT_EQ(g.rows.size(), 1u);
  EXPECT_EQ(g.rows[0], (evidence{"Q1ABC", "", "", "EM10", kSource, "General lookup (unverified)", 0}));
}

TEST(ParseTagged, LongLinesAreReadLikeAnyOther) {
  // Each long piece is 2^20 + 1 bytes: an ignored fifth field, an invalid grid that is counted as
  // excluded, and spaces in a comment line that are skipped.
  const std::string text = kHeader + "Q1ABC,EM10,EME,2m," + std::string((1 << 20) + 1, 'x') + "\n" +
                           "Q2ABC," + std::string((1 << 20) + 1, 'E') + ",EME\n#" + std::string((1 << 20) + 1, ' ') +
                           "SKYRILL BAND LIST 1\nQ3ABC,EM30,EME,2m\n";
  taggedList t = parseTagged(text, kSource, true);
  EXPECT_EQ(lines(t.rows), (std::vector<std::string>{"Q1ABC|EM10|144", "Q3ABC|EM30|144"}));
  EXPECT_EQ(t.excluded, 1);
}

// Fills only the lookup, from a general-mode parse; "QSOs" and "Evidence" hold empty arrays.
workspace withLookup(const std::string& text) {
  workspace ws;
  ws.raw = {{"QSOs", "[]"}, {"Evidence", "[]"}};
  storeLookup(ws, parseTagged(text, kSource, false).rows);
  return ws;
}

TEST(LookupTable, SearchesCallAndGridAsOneText) {
  // The search is trimmed and matched without regard to case against the call and grid joined by
  // one space; "C E" therefore matches "Q1ABC EM10". Results come in byte order of the call, and
  // grids are stored upper-cased, so "30AB1" finds JO30AB12.
  const workspace ws = withLookup("Q2XYZ,FN42\nQ1ABC,EM10\nq3abc,\nQA/Q1ABC,JO30ab12\n");
  struct {
    const char* search;
    std::vector<std::string> calls;
  } cases[] = {
      {"", {"Q1ABC", "Q2XYZ", "Q3ABC", "QA/Q1ABC"}},
      {"em1", {"Q1ABC"}},
      {"Q1ABC EM", {"Q1ABC"}},
      {"  q1abc  ", {"Q1ABC", "QA/Q1ABC"}},
      {"ABC", {"Q1ABC", "Q3ABC", "QA/Q1ABC"}},
      {"Q3ABC ", {"Q3ABC"}},  // trimmed both sides: the record's text is "Q3ABC" without a grid
      {"30AB1", {"QA/Q1ABC"}},
      {"C E", {"Q1ABC"}},
      {"Q9", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.search);
    tableData t = lookupTable(ws, c.search);
    EXPECT_EQ(t.Headers, (std::vector<std::string>{"Callsign", "Grid", "Classification"}));
    std::vector<std::string> calls;
    for (const row& r : t.Rows.copy()) calls.push_back(r[0]);
    EXPECT_EQ(calls, c.calls);
    // Lookup rows point at no workspace record, so each id is -1.
    EXPECT_EQ(t.IDs, std::vector<int>(c.calls.size(), -1));
  }
  tableData t = lookupTable(ws, "em10");
  ASSERT_EQ(t.Rows.size(), 1u);
  EXPECT_EQ(t.Rows[0], (row{"Q1ABC", "EM10", "General lookup (unverified)"}));
}

// A stored value that is not a decodable array yields no rows, even after good records. Inside a
// good array each record stands alone: member names match in any case, a missing or null field
// reads as empty, a field of the wrong type drops that record, and rows sort by call.
TEST(LookupTable, DamagedStoredValues) {
  struct {
    const char* name;
    std::string stored;
    std::vector<row> rows;
  } cases[] = {
      {"empty array", "[]", {}},
      {"null", "null", {}},
      {"an object", R"j({"Call":"Q1ABC"})j", {}},
      {"a string", R"j("Q1ABC,EM10")j", {}},
      {"empty text", "", {}},
      {"cut short", R"j([{"Call":"Q1ABC","Grid":"EM10"},)j", {}},
      {"bad JSON after good records", R"j([{"Call":"Q1ABC","Grid":"EM10"},{"Call":"Q2ABC"} x])j", {}},
      {"records that cannot be decoded are left out",
       R"j([{"Call":"Q2ABC","Grid":"EM20"},{"Call":5},"Q4ABC",7,[],{"Call":"Q5ABC","Year":"1999"},)j"
       R"j({"Call":"Q6ABC","Grid":["EM60"]},{"call":"Q1ABC","GRID":"EM10","Extra":{"x":[1]},"Year":null}])j",
       {{"Q1ABC", "EM10", "General lookup (unverified)"}, {"Q2ABC", "EM20", "General lookup (unverified)"}}},
      {"each record stands alone: a missing or null field is empty, whatever came before",
       R"j([{"Call":"Q1ABC","Grid":"EM10"},{"Call":"Q2ABC"},{"Call":"Q5ABC","Grid":"EM50","Year":"x"},)j"
       R"j({"Call":"Q3ABC","Grid":null},{"Grid":"EM40"}])j",
       {{"", "EM40", "General lookup (unverified)"},
        {"Q1ABC", "EM10", "General lookup (unverified)"},
        {"Q2ABC", "", "General lookup (unverified)"},
        {"Q3ABC", "", "General lookup (unverified)"}}},
      {"the classification is the view's, not the record's Kind",
       R"j([{"Call":"Q1ABC","Kind":"EME tagged (undated)","Source":"LoTW"}])j",
       {{"Q1ABC", "", "General lookup (unverified)"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    workspace ws;
    // The lookup text is stored under its own key, next to the usual arrays.
    ws.raw = {{"QSOs", "[]"}, {"Evidence", "[]"}, {"SkyrillLookup", c.stored}};
    tableData t = lookupTable(ws, "");
    EXPECT_EQ(t.Headers, (std::vector<std::string>{"Callsign", "Grid", "Classification"}));
    EXPECT_EQ(t.Rows, c.rows);
    EXPECT_EQ(t.IDs.size(), c.rows.size());
  }
  // With no lookup key at all the table is empty but still has its three headers.
  workspace none;
  none.raw = {{"QSOs", "[]"}, {"Evidence", "[]"}};
  EXPECT_TRUE(lookupTable(none, "").Rows.empty());
  EXPECT_EQ(lookupTable(none, "").Headers.size(), 3u);
}

TEST(StoreLookup, ReplacesTheWholeLookupAndTouchesNothingElse) {
  workspace ws;
  ws.raw = {{"QSOs", "[]"}, {"Evidence", R"j([{"Call":"Q7ABC"}])j"}, {"Watch", "null"}};
  ws.Evidence = {evidence{"Q7ABC", "", "", "", "", "", 0}};
  storeLookup(ws, parseTagged("Q1ABC,EM10\nQ2ABC,\n", "S", false).rows);
  // Each record is written with seven members in a fixed order and no spaces; general rows have an
  // empty band and date and year 0.
  EXPECT_EQ(ws.raw.at("SkyrillLookup"),
            R"j([{"Call":"Q1ABC","Band":"","Date":"","Grid":"EM10","Source":"S","Kind":"General lookup (unverified)","Year":0},)j"
            R"j({"Call":"Q2ABC","Band":"","Date":"","Grid":"","Source":"S","Kind":"General lookup (unverified)","Year":0}])j");
  EXPECT_EQ(lookupTable(ws, "").Rows.size(), 2u);

  // Storing replaces the whole array rather than merging, so only Q3ABC is left.
  storeLookup(ws, parseTagged("Q3ABC,FN42\n", "S2", false).rows);  // fewer rows: the earlier ones go
  tableData t = lookupTable(ws, "");
  ASSERT_EQ(t.Rows.size(), 1u);
  EXPECT_EQ(t.Rows[0][0], "Q3ABC");

  // An empty input writes "[]" rather than removing the key; Evidence, the parsed rows and the
  // other keys keep their values.
  storeLookup(ws, {});
  EXPECT_EQ(ws.raw.at("SkyrillLookup"), "[]");
  EXPECT_EQ(ws.raw.at("Evidence"), R"j([{"Call":"Q7ABC"}])j");
  EXPECT_EQ(ws.Evidence.size(), 1u);
  EXPECT_EQ(ws.raw.at("Watch"), "null");

  // removeLookup erases the key, and calling it again once the key is gone changes nothing.
  removeLookup(ws);
  EXPECT_EQ(ws.raw.count("SkyrillLookup"), 0u);
  removeLookup(ws);  // none left: nothing happens
  EXPECT_EQ(ws.raw.size(), 3u);
}

}  // namespace
}  // namespace sky
