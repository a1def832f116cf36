/*
 * These tests check exportView, which saves the table currently shown to a new CSV file that the
 * user picks through the port's save dialog. Cells that begin like a formula get a leading
 * apostrophe, and cells with commas or quotes are quoted with their quotes doubled. The band audit
 * and historical views add columns for the comparison station and scope. Any failure ends in a
 * single error box and leaves either no file or the earlier file untouched. ExportHarness supplies
 * the station, the scope and the target path that every case shares.
 */
#include "app/export_command.h"

#include <gtest/gtest.h>

#include <string>

#include "command_harness.h"
#include "scope/scope.h"

namespace sky {
namespace {

using namespace testing;

// The parse is expected to succeed, and the error text is printed if it does not. Its event name
// and UTC window make up the scope column of the band audit context.
comparisonScope springEme() {
  auto s = parseScope("Operating event", "Spring EME", "2024-04-13 / 2024-04-14");
  EXPECT_TRUE(s.ok()) << s.error.text();
  return s.value;
}

// A header that looks like a formula, a formula cell, and a cell that needs quotes.
tableData awkwardTable() {
  tableData t;
  t.Headers = {"MHz", "=Note"};
  t.add({"144", "=SUM(A1)"}, -1);
  t.add({"432", " lead, \"q\""}, -1);
  return t;
}

// The station is given in lower case but appears as Q1ABC in the exported context. The target lies
// in the harness's folder and does not exist before a test writes it.
struct ExportHarness : CommandHarness {
  ExportHarness() {
    station("q1abc");
    app.currentScope = springEme();
  }
  std::string target = dir.file("out.csv");
};

TEST(ExportView, WritesTheShownTableWithTheContextOfItsView) {
  // This suffix is appended to every band audit row: the station in upper case, then the scope
  // name joined to its UTC window.
  const std::string context = ",Q1ABC,Spring EME | UTC: 2024-04-13 / 2024-04-14\n";
  struct Case {
    std::string view;
    std::string file;
  } cases[] = {
      {std::string(view::bandAudit),
       "MHz,=Note,Comparison station,Comparison scope (UTC)\n144,'=SUM(A1)" + context + "432,\" lead, \"\"q\"\"\"" +
           context},
      {std::string(view::historical),
       "MHz,=Note,Comparison station,Comparison scope (UTC)\n144,'=SUM(A1),All profiles,All historical data\n"
       "432,\" lead, \"\"q\"\"\",All profiles,All historical data\n"},
      {std::string(view::lookup), "MHz,=Note\n144,'=SUM(A1)\n432,\" lead, \"\"q\"\"\"\n"},
      {std::string(view::sources), "MHz,=Note\n144,'=SUM(A1)\n432,\" lead, \"\"q\"\"\"\n"},
      {std::string(view::lastImport), "MHz,=Note\n144,'=SUM(A1)\n432,\" lead, \"\"q\"\"\"\n"},
  };
  // The header row is written as given, while the same text in a cell gets an apostrophe. The
  // historical view fills its two context columns with fixed texts, and the other three views add
  // no columns.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    ExportHarness h;
    h.app.showTable(c.view, awkwardTable());
    h.port.choose(h.target);
    exportView(h.app);
    EXPECT_EQ(h.port.pickRequests, (std::vector<FakePort::Pick>{{PickMode::save, "csv"}}));
    EXPECT_EQ(h.port.boxes, (std::vector<FakePort::Box>{{"Exported: " + h.target, box::notice}}));
    EXPECT_EQ(readWholeFile(h.target), c.file);
    // Exporting does not mark the workspace as unsaved.
    EXPECT_FALSE(h.app.unsaved);
  }
}

TEST(ExportView, ASortedTableIsWrittenInItsShownOrder) {
  ExportHarness h;
  h.app.showTable(std::string(view::lookup), awkwardTable());
  // A descending sort on the first column puts 432 before 144, and the file follows that shown
  // order rather than the order the rows were added in.
  h.app.shown.currentTable.sort(0, true);
  h.port.choose(h.target);
  exportView(h.app);
  EXPECT_EQ(readWholeFile(h.target), "MHz,=Note\n432,\" lead, \"\"q\"\"\"\n144,'=SUM(A1)\n");
}

TEST(ExportView, OnlyANewCsvNameIsAccepted) {
  struct Case {
    std::string name;
    bool accepted;
  } cases[] = {
      {"results.csv", true},      {"results.CSV", true},       {"results.txt", false},
      {"results.csv.bak", false}, {"results", false},          {"results.", false},
  };
  // The extension test ignores case. A later suffix, no extension at all, or a bare trailing dot
  // are each refused.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExportHarness h;
    h.app.showTable(std::string(view::lookup), awkwardTable());
    std::string path = h.dir.file(c.name);
    h.port.choose(path);
    exportView(h.app);
    EXPECT_EQ(exists(path), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(h.port.notices(), std::vector<std::string>{"Exported: " + path});
    } else {
      expectFailure(h.port, "Use a new .csv filename");
    }
  }
  // A dot in a folder name is no extension of the file.
  ExportHarness h;
  // The folder is named tables.csv, so the chosen path "results" has no extension of its own.
  ASSERT_FALSE(platform::createDirectory(h.dir.file("tables.csv")));
  std::string path = platform::joinPath(h.dir.file("tables.csv"), "results");
  h.app.showTable(std::string(view::lookup), awkwardTable());
  h.port.choose(path);
  exportView(h.app);
  expectFailure(h.port, "Use a new .csv filename");
  EXPECT_FALSE(exists(path));
}

TEST(ExportView, AnExistingFileIsNeverReplaced) {
  ExportHarness h;
  h.write("out.csv", "precious");
  h.app.showTable(std::string(view::lookup), awkwardTable());
  h.port.choose(h.target);
  exportView(h.app);
  ASSERT_EQ(h.port.errors().size(), 1u);
  // rfind at position 0 checks that the error begins with the failed create step and the path.
  EXPECT_EQ(h.port.errors()[0].rfind("create " + h.target + ": ", 0), 0u) << h.port.errors()[0];
  EXPECT_EQ(h.port.summary(), kFailSummary);
  EXPECT_EQ(readWholeFile(h.target), "precious");
}

TEST(ExportView, AFailedWriteOrCloseLeavesNoFile) {
  struct Case {
    const char* what;
    void (*inject)();
    std::string message;
  } cases[] = {
      {"write", [] { platform::failNext(platform::FileOp::write, 1, "write out.csv: disk full"); }, "write out.csv: disk full"},
      {"close", [] { platform::failNext(platform::FileOp::close, 1, "close out.csv: I/O error"); }, "close out.csv: I/O error"},
      {"both",
       [] {
         // When both steps fail, only the write error is shown, and it is the one box checked
         // below.
         platform::failNext(platform::FileOp::write, 1, "write out.csv: disk full");
         platform::failNext(platform::FileOp::close, 1, "close out.csv: I/O error");
       },
       "write out.csv: disk full"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExportHarness h;
    h.app.showTable(std::string(view::lookup), awkwardTable());
    h.port.choose(h.target);
    c.inject();
    exportView(h.app);
    expectFailure(h.port, c.message);
    EXPECT_EQ(h.port.boxes.size(), 1u);
    EXPECT_FALSE(exists(h.target));
  }
}

TEST(ExportView, NothingShownOrNoFileChosenDoesNothing) {
  {
    ExportHarness h;  // no table shown yet
    exportView(h.app);
    EXPECT_TRUE(h.port.pickRequests.empty());
  }
  {
    ExportHarness h;
    h.app.showTable(std::string(view::lookup), awkwardTable());
    // A cleared view counts as nothing shown, so no dialog opens.
    h.app.clearView();
    exportView(h.app);
    EXPECT_TRUE(h.port.pickRequests.empty());
  }
  {
    ExportHarness h;
    h.app.showTable(std::string(view::lookup), awkwardTable());
    // Cancelling the dialog is silent: no box appears and no file is made.
    h.port.cancelPick();
    exportView(h.app);
    EXPECT_TRUE(h.port.boxes.empty());
    EXPECT_FALSE(exists(h.target));
  }
  {
    ExportHarness h;
    h.app.showTable(std::string(view::lookup), awkwardTable());
    h.port.failPick("Output folder is not local");
    exportView(h.app);
    expectFailure(h.port, "Output folder is not local");
  }
}

}  // namespace
}  // namespace sky
