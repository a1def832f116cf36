/*
 * Checks writeTable, which writes a header record and then the data rows as comma-separated text
 * through a byteWriter callback and returns the first Error that callback reports. It also checks
 * exportWithContext, which adds station and scope columns for scoped views. A Sink records every
 * chunk it receives and can fail one chosen call, and written() runs a whole table and expects no
 * error. The field cases fix when a cell is quoted and when an apostrophe goes before it, for data
 * cells and for headers.
 */
#include "analysis/csv.h"

#include <gtest/gtest.h>

#include "scope/scope.h"

#include <string>
#include <vector>

namespace sky {
namespace {

// Collects what writeTable sends; fails the call numbered `failAt` (1-based) with "disk full".
struct Sink {
  std::string bytes;
  int calls = 0;
  int failAt = 0;
  // The lambda captures this, so the Sink must outlive the writer. Every call is counted, and the
  // failing call appends nothing, so bytes hold only what arrived before it.
  byteWriter writer() {
    return [this](std::string_view b) {
      ++calls;
      if (calls == failAt) return Error::of("disk full");
      bytes.append(b);
      return Error();
    };
  }
};

// Context cells, when given, are appended after the cells of every data row.
std::string written(const std::vector<std::string>& headers, const rowTable& rows,
                    const std::vector<std::string>& context = {}) {
  Sink sink;
  Error e = writeTable(sink.writer(), headers, rows, context);
  EXPECT_FALSE(e) << e.text();
  return sink.bytes;
}

struct FieldCase {
  const char* name;
  std::string cell;
  std::string asData;    // the field written for a data cell
  std::string asHeader;  // the field written for a header
};

TEST(WriteTable, FieldsOfDataRowsAndHeaders) {
  // Data cells starting with =, -, +, @, a tab, CR or line feed get a leading apostrophe, and
  // headers never do. Quotes are added for a comma, a quote, CR or line feed, or a leading space,
  // no-break space or ideographic space. A header starting with a tab is quoted, while the same
  // data cell only gets the apostrophe. A cell of exactly backslash and full stop is quoted, but a
  // longer cell starting with them is not.
  const FieldCase cases[] = {
      {"plain", "K1JT", "K1JT", "K1JT"},
      {"empty", "", "", ""},
      {"formula", "=SUM(A1)", "'=SUM(A1)", "=SUM(A1)"},
      {"minus", "-5", "'-5", "-5"},
      {"plus", "+1", "'+1", "+1"},
      {"at", "@home", "'@home", "@home"},
      {"tab first: guarded, not quoted", "\tx", "'\tx", "\"\tx\""},
      {"tab first with comma", "\tx,y", "\"'\tx,y\"", "\"\tx,y\""},
      {"line feed first", "\nx", "\"'\nx\"", "\"\nx\""},
      {"CR LF first", "\r\nx", "\"'\r\nx\"", "\"\r\nx\""},
      {"sign later in the cell", "x=1-2", "x=1-2", "x=1-2"},
      {"space first", " lead", "\" lead\"", "\" lead\""},
      {"trailing space", "trail ", "trail ", "trail "},
      {"no-break space first", "\xC2\xA0x", "\"\xC2\xA0x\"", "\"\xC2\xA0x\""},
      {"ideographic space first", "\xE3\x80\x80x", "\"\xE3\x80\x80x\"", "\"\xE3\x80\x80x\""},
      {"other non-ASCII first", "\xC3\x84x", "\xC3\x84x", "\xC3\x84x"},
      {"comma", "a,b", "\"a,b\"", "\"a,b\""},
      {"quotes doubled", "say \"hi\"", "\"say \"\"hi\"\"\"", "\"say \"\"hi\"\"\""},
      {"line feed inside", "a\nb", "\"a\nb\"", "\"a\nb\""},
      {"CR inside", "a\rb", "\"a\rb\"", "\"a\rb\""},
      {"backslash full stop", "\\.", "\"\\.\"", "\"\\.\""},
      {"backslash full stop and more", "\\.x", "\\.x", "\\.x"},
      {"apostrophe first", "'x", "'x", "'x"},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each cell is written twice: as the one data cell under header "H", and as the one header of
    // a table with no rows.
    EXPECT_EQ(written({"H"}, {{c.cell}}), "H\n" + c.asData + "\n");
    EXPECT_EQ(written({c.cell}, {}), c.asHeader + "\n");
  }
}

TEST(WriteTable, WholeFile) {
  const std::vector<std::string> headers = {"Call", "Band", "Status"};
  const std::vector<row> rows = {
      {"K1JT", "144", "Worked"},
      {"", "", ""},
      {"DL7APV", "", "-new, unconfirmed"},
  };
  // The row of three empty cells becomes ",,". "-new, unconfirmed" gets both guards, with the
  // apostrophe inside the quotes.
  EXPECT_EQ(written(headers, rows),
            "Call,Band,Status\n"
            "K1JT,144,Worked\n"
            ",,\n"
            "DL7APV,,\"'-new, unconfirmed\"\n");
}

TEST(WriteTable, EmptyTableIsTheHeaderRecordAlone) {
  EXPECT_EQ(written({"Call", "Band"}, {}), "Call,Band\n");
}

TEST(WriteTable, LargeTableArrivesWholeThroughTheBuffer) {
  std::vector<row> rows;
  std::string expected = "N,Cell\n";
  for (int i = 0; i < 20000; ++i) {
    rows.push_back({std::to_string(i), "=x" + std::to_string(i)});
    expected += std::to_string(i) + ",'=x" + std::to_string(i) + "\n";
  }
  Sink sink;
  EXPECT_FALSE(writeTable(sink.writer(), {"N", "Cell"}, rows));
  // More than one call shows the output goes out in chunks from a buffer, and the byte comparison
  // shows nothing is lost or reordered between chunks.
  EXPECT_GT(sink.calls, 1);
  EXPECT_EQ(sink.bytes, expected);
}

TEST(WriteTable, StopsAtTheFirstWriteError) {
  std::vector<row> rows(20000, row{"K1JT", "144"});
  Sink sink;
  sink.failAt = 1;
  Error e = writeTable(sink.writer(), {"Call", "Band"}, rows);
  ASSERT_TRUE(e);
  EXPECT_EQ(e.text(), "disk full");
  // The first write fails and no further call follows, so writeTable stops at the first error
  // instead of going on with the remaining rows.
  EXPECT_EQ(sink.calls, 1);
}

TEST(WriteTable, ReportsTheErrorOfTheFinalFlush) {
  Sink sink;
  sink.failAt = 1;
  // A one-row table fits in the buffer, so the only write is the final flush, and its error must
  // still be returned.
  Error e = writeTable(sink.writer(), {"Call"}, {{"K1JT"}});
  ASSERT_TRUE(e);
  EXPECT_EQ(e.text(), "disk full");
}

TEST(ExportWithContext, AppendsStationAndScopeToScopedViews) {
  const std::vector<std::string> headers = {"Band", "Worked"};
  const rowTable rows = {{"144", "12"}, {"432", "-3"}, {}};
  auto event = parseScope("Operating event", "Spring EME", "2024-04-13 / 2024-04-14");
  ASSERT_TRUE(event.ok()) << event.error.text();

  // The last argument asks for the context columns. The empty row at 599 still gets both context
  // cells, giving a line of context fields alone.
  exportColumns columns = exportWithContext(headers, "X1ZD", event.value, true);
  EXPECT_EQ(written(columns.headers, rows, columns.context),
            "Band,Worked,Comparison station,Comparison scope (UTC)\n"
            "144,12,X1ZD,Spring EME | UTC: 2024-04-13 / 2024-04-14\n"
            "432,'-3,X1ZD,Spring EME | UTC: 2024-04-13 / 2024-04-14\n"
            "X1ZD,Spring EME | UTC: 2024-04-13 / 2024-04-14\n");  // a row without cells
}

TEST(ExportWithContext, HistoricalScopeAndUnscopedViews) {
  const std::vector<std::string> headers = {"Call"};
  const rowTable rows = {{"W1AW"}, {"=1"}};

  // An empty comparisonScope is written as "All historical data".
  exportColumns c1 = exportWithContext(headers, "All profiles", comparisonScope{}, true);
  EXPECT_EQ(c1.headers, (std::vector<std::string>{"Call", "Comparison station", "Comparison scope (UTC)"}));
  EXPECT_EQ(c1.context, (std::vector<std::string>{"All profiles", "All historical data"}));
  EXPECT_EQ(written(c1.headers, rows, c1.context),
            "Call,Comparison station,Comparison scope (UTC)\n"
            "W1AW,All profiles,All historical data\n"
            "'=1,All profiles,All historical data\n");

  // With false, the headers come back unchanged and there are no context cells, even with a
  // station given.
  exportColumns c2 = exportWithContext(headers, "X1ZD", comparisonScope{}, false);
  EXPECT_EQ(c2.headers, headers);
  EXPECT_TRUE(c2.context.empty());
  EXPECT_EQ(written(c2.headers, rows, c2.context), "Call\nW1AW\n'=1\n");

  // An empty table still gets the context headers.
  exportColumns c3 = exportWithContext(headers, "X1ZD", comparisonScope{}, true);
  EXPECT_EQ(written(c3.headers, {}, c3.context), "Call,Comparison station,Comparison scope (UTC)\n");
}

// Context cells are data cells: a station or scope text that looks like a formula is defused.
TEST(ExportWithContext, ContextCellsAreGuardedLikeOtherCells) {
  // "=X" and "+p" get the apostrophe just as a data cell would.
  EXPECT_EQ(written({"A", "S", "P"}, {{"1"}}, {"=X", "+p"}), "A,S,P\n1,'=X,'+p\n");
}

}  // namespace
}  // namespace sky
