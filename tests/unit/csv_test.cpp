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
  byteWriter writer() {
    return [this](std::string_view b) {
      ++calls;
      if (calls == failAt) return Error::of("disk full");
      bytes.append(b);
      return Error();
    };
  }
};

std::string written(const std::vector<std::string>& headers, const std::vector<row>& rows) {
  Sink sink;
  Error e = writeTable(sink.writer(), headers, rows);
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
  EXPECT_EQ(sink.calls, 1);
}

TEST(WriteTable, ReportsTheErrorOfTheFinalFlush) {
  Sink sink;
  sink.failAt = 1;
  Error e = writeTable(sink.writer(), {"Call"}, {{"K1JT"}});
  ASSERT_TRUE(e);
  EXPECT_EQ(e.text(), "disk full");
}

TEST(ExportWithContext, AppendsStationAndScopeToScopedViews) {
  const std::vector<std::string> headers = {"Band", "Worked"};
  const std::vector<row> rows = {{"144", "12"}, {"432", "-3"}};
  auto event = parseScope("Operating event", "Spring EME", "2024-04-13 / 2024-04-14");
  ASSERT_TRUE(event.ok()) << event.error.text();

  auto [outHeaders, outRows] = exportWithContext(headers, rows, "X1ZD", event.value, true);
  EXPECT_EQ(written(outHeaders, outRows),
            "Band,Worked,Comparison station,Comparison scope (UTC)\n"
            "144,12,X1ZD,Spring EME | UTC: 2024-04-13 / 2024-04-14\n"
            "432,'-3,X1ZD,Spring EME | UTC: 2024-04-13 / 2024-04-14\n");
  EXPECT_EQ(rows[0].size(), 2u);  // the inputs stay as they were
}

TEST(ExportWithContext, HistoricalScopeAndUnscopedViews) {
  const std::vector<std::string> headers = {"Call"};
  const std::vector<row> rows = {{"W1AW"}};

  auto [h1, r1] = exportWithContext(headers, rows, "All profiles", comparisonScope{}, true);
  EXPECT_EQ(h1, (std::vector<std::string>{"Call", "Comparison station", "Comparison scope (UTC)"}));
  EXPECT_EQ(r1, (std::vector<row>{{"W1AW", "All profiles", "All historical data"}}));

  auto [h2, r2] = exportWithContext(headers, rows, "X1ZD", comparisonScope{}, false);
  EXPECT_EQ(h2, headers);
  EXPECT_EQ(r2, rows);

  // An empty table still gets the context headers.
  auto [h3, r3] = exportWithContext(headers, {}, "X1ZD", comparisonScope{}, true);
  EXPECT_EQ(h3.size(), 3u);
  EXPECT_TRUE(r3.empty());
}

}  // namespace
}  // namespace sky
