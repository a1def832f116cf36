/*
 * Tests doSkim through a CommandHarness for the X1ZD edition, loaded with a one-QSO log, an older
 * skim and a search text. The command asks for a scope, band and needed-only flag, then for a TXT
 * file to open, then asks a question showing the candidate counts. On yes, the comparison becomes
 * lastSkim and its scope becomes currentScope, the band box, search, log status and view are
 * reset, and a skim table and a notice follow. A cancelled dialog, a No answer, a bad file or a
 * platform failure must leave every value that expectUnchanged checks as it was.
 */
#include "app/skim_command.h"

#include <gtest/gtest.h>

#include <string>

#include "command_harness.h"
#include "scope/scope.h"

namespace sky {
namespace {

using namespace testing;

// X1ZD worked Q1AW by EME on 144 MHz before March 2024.
const std::string kLog =
    R"j([{"Call":"Q1AW","Band":"144","Day":"20240102","UTC":"010203","Mode":"JT65","Prop":"EME","Grid":"FN42","Station":"X1ZD"}])j";

// Two unique candidates (Q1AW, Q2BB), a repeat, an ambiguous line, two rejected lines and lines that
// count nowhere.
const std::string kCandidates = "Q1AW\r\nQ2BB\nq1aw 599\nX1ZD\nX1ZD Q3CC\nJO20\n\n   \n# heard on 2m\n";

// The EXPECT only records a parse failure; the value is returned either way.
comparisonScope marchFirst() {
  auto s = parseScope("Selected UTC date", "", "2024-03-01");
  EXPECT_TRUE(s.ok()) << s.error.text();
  return s.value;
}

// The old skim on 432 and the "Q1" search are set so that expectUnchanged can tell whether doSkim
// overwrote them.
struct SkimHarness : CommandHarness {
  SkimHarness() : CommandHarness(Edition::x1zd) {
    load(snapshotText(kLog));
    app.lastSkim = {"Q9OLD", "432", false};
    port.texts[Control::search] = "Q1";
  }
  void chooseScope(comparisonScope scope, std::string band, bool neededOnly) {
    port.chooseScope(scopeChoice{std::move(scope), std::move(band), neededOnly});
  }
  // Nothing that the command may change has changed.
  void expectUnchanged(size_t tablesBefore) {
    // A default currentScope means no scope was applied, and an equal table count means no table
    // was shown.
    EXPECT_EQ(app.currentScope, comparisonScope{});
    EXPECT_EQ(app.lastSkim.Text, "Q9OLD");
    EXPECT_EQ(app.lastSkim.Band, "432");
    EXPECT_EQ(port.tables.size(), tablesBefore);
    EXPECT_EQ(port.text(Control::scopeButton), "");
    EXPECT_EQ(port.text(Control::search), "Q1");
    EXPECT_FALSE(app.unsaved);
  }
};

// Tail of the question for kCandidates; the empty, blank and "#" lines appear in none of the
// counts.
const std::string kQuestionEnd = "\n2 unique; 1 duplicate; 1 ambiguous; 2 rejected.\nNo QSO records will change.";

// Each case must ask for the scope exactly once and make one open pick filtered to "txt", then
// show the question and, after yes, the completion notice.
TEST(DoSkim, AConfirmedComparisonBecomesTheShownSkimAndItsScopeTheScopeInForce) {
  struct Case {
    const char* what;
    std::string bytes;  // the candidate file
    bool neededOnly;
  } cases[] = {
      {"UTF-8, needed only", kCandidates, true},
      // The decoded text is kept, not the file's bytes.
      {"UTF-16, all classifications", std::string("\xff\xfe", 2) + std::string("Q\0001\0A\0W\0\n\0Q\0002\0B\0B\0", 18),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SkimHarness h;
    std::string path = h.write("heard.txt", c.bytes);
    h.chooseScope(marchFirst(), "144", c.neededOnly);
    h.port.choose(path);
    h.port.answer(box::yes);
    doSkim(h.app);

    EXPECT_EQ(h.port.scopeRequests, std::vector<bool>{true});
    EXPECT_EQ(h.port.pickRequests, (std::vector<FakePort::Pick>{{PickMode::open, "txt"}}));

    // The UTF-16 file holds only two distinct lines, so every count except unique is zero there.
    bool utf8 = c.bytes == kCandidates;
    std::string counts = utf8 ? kQuestionEnd
                              : "\n2 unique; 0 duplicate; 0 ambiguous; 0 rejected.\nNo QSO records will change.";
    std::string done = utf8 ? "SKIM complete: 2 unique, 2 needed, 0 worked, 0 review, 0 insufficient.\n"
                              "1 duplicates, 1 ambiguous, 2 rejected.\nSelected UTC date | UTC: 2024-03-01"
                            : "SKIM complete: 2 unique, 2 needed, 0 worked, 0 review, 0 insufficient.\n"
                              "0 duplicates, 0 ambiguous, 0 rejected.\nSelected UTC date | UTC: 2024-03-01";
    EXPECT_EQ(h.port.boxes,
              (std::vector<FakePort::Box>{
                  {"Compare TXT candidates against X1ZD on 144 MHz?\nSelected UTC date | UTC: 2024-03-01\n" +
                       path + counts,
                   box::question},
                  {done, box::notice}}));

    EXPECT_EQ(h.app.currentScope, marchFirst());
    EXPECT_EQ(h.port.text(Control::scopeButton), "Scope: Selected UTC date (UTC)");
    // For UTF-8 the stored text is the file as read, \r\n included; for UTF-16 it is the decoded
    // "Q1AW\nQ2BB".
    EXPECT_EQ(h.app.lastSkim.Text, utf8 ? kCandidates : "Q1AW\nQ2BB");
    EXPECT_EQ(h.app.lastSkim.Band, "144");
    EXPECT_EQ(h.app.lastSkim.NeededOnly, c.neededOnly);
    EXPECT_EQ(h.port.selections[Control::band], 3);  // "All bands", 50, 70, 144
    EXPECT_EQ(h.port.text(Control::search), "");
    EXPECT_EQ(h.port.selections[Control::logStatus], 0);
    EXPECT_EQ(h.port.selections[Control::view], 8);
    // Both candidates are still needed in March: Q1AW was worked only before.
    ASSERT_FALSE(h.port.tables.empty());
    EXPECT_EQ(h.port.tables.back().view, view::skim);
    EXPECT_EQ(h.port.tables.back().table.Rows,
              (std::vector<row>{{"Q1AW", "144", "Worked", "Not in selected period"},
                                {"Q2BB", "144", "Not in imported EME log", "Not in selected period"}}));
    EXPECT_EQ(h.port.summary(),
              "SKIM | 144 MHz | Selected UTC date | 2 needed, 0 worked, 0 review, 0 insufficient | 2 displayed");
    // Comparing changes no QSO, so the workspace stays saved and keeps its single record.
    EXPECT_FALSE(h.app.unsaved);
    EXPECT_EQ(h.app.current.QSOs.size(), 1u);
  }
}

TEST(DoSkim, ACancelledScopeDialogEndsTheCommand) {
  SkimHarness h;
  // A null choice stands for the cancelled scope dialog: no file pick and no box follow.
  h.port.chooseScope(std::nullopt);
  size_t tables = h.port.tables.size();
  doSkim(h.app);
  EXPECT_EQ(h.port.scopeRequests, std::vector<bool>{true});
  EXPECT_TRUE(h.port.pickRequests.empty());
  EXPECT_TRUE(h.port.boxes.empty());
  h.expectUnchanged(tables);
}

TEST(DoSkim, NoBandKeepsTheDialogOpenUntilCancelled) {
  SkimHarness h;
  // The script runs while the dialog is open. The primary command is refused with a warning while
  // no band is chosen, and cancel closes the dialog.
  h.port.scopeScript([](ScopeDialog& dialog, ScopeFields& fields) {
    EXPECT_EQ(fields.selection(ScopeField::band), -1);  // "All bands" in the main window
    EXPECT_FALSE(dialog.command(fields, scopeCommand::primary, 0));
    EXPECT_TRUE(dialog.command(fields, scopeCommand::cancel, 0));
  });
  size_t tables = h.port.tables.size();
  // Selection 0 in the main window's band box leaves the dialog with no band selected.
  h.port.selections[Control::band] = 0;
  doSkim(h.app);
  EXPECT_EQ(h.port.scopeFields.boxes, (std::vector<ScopeFields::Box>{{"Select an operating band.", box::warning}}));
  EXPECT_TRUE(h.port.pickRequests.empty());
  EXPECT_TRUE(h.port.boxes.empty());
  h.expectUnchanged(tables);
}

TEST(DoSkim, AnEmptyFileIsStillAskedAbout) {
  SkimHarness h;
  std::string path = h.write("empty.txt", "");
  // A default comparisonScope shows as "All historical data". The zero-count question is still
  // asked.
  h.chooseScope(comparisonScope{}, "144", true);
  h.port.choose(path);
  h.port.answer(box::yes);
  doSkim(h.app);
  EXPECT_EQ(h.port.boxes,
            (std::vector<FakePort::Box>{
                {"Compare TXT candidates against X1ZD on 144 MHz?\nAll historical data\n" + path +
                     "\n0 unique; 0 duplicate; 0 ambiguous; 0 rejected.\nNo QSO records will change.",
                 box::question},
                {"SKIM complete: 0 unique, 0 needed, 0 worked, 0 review, 0 insufficient.\n"
                 "0 duplicates, 0 ambiguous, 0 rejected.\nAll historical data",
                 box::notice}}));
  EXPECT_EQ(h.app.lastSkim.Text, "");
  EXPECT_EQ(h.app.lastSkim.Band, "144");
  EXPECT_EQ(h.port.text(Control::scopeButton), "Scope: All historical data (UTC)");
  // With no candidates, the summary shows the prompt rather than a result.
  EXPECT_EQ(h.port.summary(), "Select SKIM and import a TXT file for the selected band.");
}

TEST(DoSkim, NoKeepsTheScopeTheViewAndThePreviousComparison) {
  SkimHarness h;
  std::string path = h.write("heard.txt", kCandidates);
  h.chooseScope(marchFirst(), "144", true);
  h.port.choose(path);
  // Only the question box appears, and the band box selection stays as it was.
  h.port.answer(box::no);
  size_t tables = h.port.tables.size();
  int bandBefore = h.port.selections.at(Control::band);
  doSkim(h.app);
  EXPECT_EQ(h.port.questions(),
            std::vector<std::string>{"Compare TXT candidates against X1ZD on 144 MHz?\nSelected UTC date | UTC: "
                                     "2024-03-01\n" + path + kQuestionEnd});
  EXPECT_EQ(h.port.boxes.size(), 1u);
  h.expectUnchanged(tables);
  EXPECT_EQ(h.port.selections.at(Control::band), bandBefore);  // the band box was not touched
}

TEST(DoSkim, FailuresChangeNothing) {
  struct Case {
    const char* what;
    std::string bytes;    // the candidate file; not written when the pick fails
    std::string band;     // chosen in the dialog
    void (*inject)();     // a platform failure, or null
    std::string message;  // empty: the command stops quietly
    bool cancelPick = false;
  } cases[] = {
      {"file dialog cancelled", "", "144", nullptr, "", true},
      {"line too long", "Q1AW\n" + std::string(1048577, 'A') + "\n", "144", nullptr,
       "Line 2 of the file is too long (more than 1048576 bytes)"},
      {"file too large", std::string(8388609, 'A'), "144", nullptr,
       "File must be a regular file within the size limit"},
      {"not text", std::string("Q1AW\0", 5), "144", nullptr, "Select a plain UTF-8 or UTF-16 text file"},
      {"read fails", kCandidates, "144", [] { platform::failNext(platform::FileOp::read, 1, "read heard.txt: I/O error"); },
       "read heard.txt: I/O error"},
  };
  // A failing case must give exactly one box, through expectFailure. A cancelled pick gives none.
  // Nothing changes in either case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SkimHarness h;
    size_t tables = h.port.tables.size();
    std::string path = h.write("heard.txt", c.bytes);
    h.chooseScope(marchFirst(), c.band, true);
    if (c.cancelPick) {
      h.port.cancelPick();
    } else {
      h.port.choose(path);
    }
    // Injected after the harness has written the file, so the next read to fail is the command's
    // own.
    if (c.inject) c.inject();
    doSkim(h.app);
    if (c.message.empty()) {
      EXPECT_TRUE(h.port.boxes.empty());
    } else {
      expectFailure(h.port, c.message);
      EXPECT_EQ(h.port.boxes.size(), 1u);
    }
    h.expectUnchanged(tables);
  }
}

TEST(DoSkim, AFailedFileDialogIsReported) {
  SkimHarness h;
  h.chooseScope(marchFirst(), "144", true);
  // The picker's error text is reported unchanged, and nothing else changes.
  h.port.failPick("Resolved file is not local");
  size_t tables = h.port.tables.size();
  doSkim(h.app);
  expectFailure(h.port, "Resolved file is not local");
  h.expectUnchanged(tables);
}

}  // namespace
}  // namespace sky
