/*
 * Drives importFile through AppHarness, whose FakePort stands in for the dialogs. The port hands
 * out the chosen path and queued message-box answers, and it records boxes, pick requests, tables,
 * view selections and status summaries. Each test writes a log in the harness folder, runs the
 * import and compares the confirmation text, the workspace QSOs, the unsaved flag, the lastImport
 * review and the summary. confirmation and summary rebuild the command's exact texts, so any
 * wording change must be mirrored here. The second argument of importFile picks the "log" filter
 * instead of "adi", and Cabrillo logs add an EME question before the confirmation.
 */
#include <gtest/gtest.h>

#include "adif_text.h"
#include "app/import_command.h"
#include "app_harness.h"

namespace sky {
namespace {

using namespace testing;

// This question is asked only for Cabrillo logs, and it comes before the confirmation box.
constexpr const char* kEmeQuestion =
    "Cabrillo does not identify propagation. Are ALL contacts in this file confirmed EME?\n\n"
    "Yes: mark EME. No: retain unverified.";

// The counts appear in the box's order. The first issue follows a blank line only when one is
// given. The station shows as Q1ABC because ImportHarness enters it lowercase and the box shows it
// uppercased.
std::string confirmation(const std::string& path, int added, int duplicates, int rejected, int assigned,
                         int notEME, const std::string& firstIssue = "") {
  std::string text = "File: " + path + "\nStation: Q1ABC\nNew: " + std::to_string(added) +
                     "\nDuplicates: " + std::to_string(duplicates) + "\nRejected: " + std::to_string(rejected) +
                     "\nMissing owner assigned to selected station: " + std::to_string(assigned) +
                     "\nNot confirmed EME: " + std::to_string(notEME) +
                     "\n\nAuthorize import into this in-memory workspace? Original files remain unchanged.";
  if (!firstIssue.empty()) text += "\n\nFirst issue: " + firstIssue;
  return text;
}

std::string summary(int added, int duplicates, int rejected) {
  return "Import complete: " + std::to_string(added) + " added, " + std::to_string(duplicates) +
         " duplicates, " + std::to_string(rejected) + " rejected. Save snapshot to retain changes.";
}

// Two new contacts (the second without owner and propagation), a repeat of the first, and a record
// of another station.
std::string mixedLog() {
  // Traced against the box at 638: records 1 and 2 are new, record 2 takes the selected station as
  // owner and is not confirmed EME, record 3 duplicates record 1, and record 4 is rejected. That
  // gives 2 new, 1 duplicate, 1 rejected, 1 assigned and 1 not EME.
  return std::string(kAdifHeader) + emeQso("Q2XY") +
         adifRecord({{"CALL", "Q3AB"}, {"BAND", "70cm"}, {"QSO_DATE", "20240103"}, {"TIME_ON", "2200"},
                     {"MODE", "Q65"}}) +
         emeQso("Q2XY") + emeQso("Q4CD", "010203", "Q9ZZ");
}

struct ImportHarness : AppHarness {
  ImportHarness() { station("q1abc"); }
  std::string log(const std::string& name, const std::string& text) {
    std::string path = dir.file(name);
    // EXPECT is used because ASSERT cannot be used in a function that returns a value.
    EXPECT_FALSE(writeNewFile(path, text));
    return path;
  }
};

TEST(ImportFile, ConfirmedAdifImportAddsTheNewContacts) {
  ImportHarness h;
  std::string text = mixedLog();
  std::string path = h.log("log.adi", text);
  h.port.choose(path);
  // The queued yes is used up by the confirmation box.
  h.port.answer(box::yes);
  importFile(h.app, false);

  EXPECT_EQ(h.port.pickRequests, (std::vector<FakePort::Pick>{{PickMode::open, "adi"}}));
  EXPECT_EQ(h.port.boxes, (std::vector<FakePort::Box>{
                              {confirmation(path, 2, 1, 1, 1, 1, "Record 4: station ownership mismatch"),
                               box::question}}));
  ASSERT_EQ(h.app.current.QSOs.size(), 2u);
  // The second contact had no owner, so it took the selected station.
  EXPECT_EQ(h.app.current.QSOs[1].Station, "Q1ABC");
  EXPECT_TRUE(h.app.unsaved);
  EXPECT_EQ(h.app.lastImport.Headers, std::vector<std::string>{"Issue"});
  EXPECT_EQ(h.app.lastImport.Rows, std::vector<row>{{"Record 4: station ownership mismatch"}});
  EXPECT_EQ(h.port.selections[Control::view], 4);
  ASSERT_FALSE(h.port.tables.empty());
  EXPECT_EQ(h.port.tables.back().view, "Last import review");
  EXPECT_EQ(h.port.tables.back().table.Rows, h.app.lastImport.Rows);
  EXPECT_EQ(h.port.summary(), summary(2, 1, 1));
  // The source file is byte-for-byte unchanged, as the box promises.
  EXPECT_EQ(readWholeFile(path), text);
}

TEST(ImportFile, SecondImportOfTheSameFileAddsNothing) {
  ImportHarness h;
  std::string path = h.log("log.adi", mixedLog());
  h.port.choose(path);
  h.port.answer(box::yes);
  importFile(h.app, false);
  h.app.unsaved = false;  // as after a save
  h.app.lastImport = tableData{};

  h.port.boxes.clear();
  h.port.choose(path);
  h.port.answer(box::yes);
  importFile(h.app, false);
  EXPECT_EQ(h.port.questions(),
            std::vector<std::string>{confirmation(path, 0, 3, 1, 0, 0, "Record 4: station ownership mismatch")});
  EXPECT_EQ(h.app.current.QSOs.size(), 2u);
  // Nothing was added, so the workspace stays saved, but the review is still refilled with the
  // issue row.
  EXPECT_FALSE(h.app.unsaved);
  EXPECT_EQ(h.app.lastImport.Rows.size(), 1u);
  EXPECT_EQ(h.port.summary(), summary(0, 3, 1));
}

TEST(ImportFile, ImportWithoutIssuesEmptiesTheReview) {
  ImportHarness h;
  h.app.lastImport.Headers = {"Issue"};
  h.app.lastImport.add({"Record 9: old"}, -1);
  std::string path = h.log("clean.adi", emeQso("Q2XY"));
  h.port.choose(path);
  h.port.answer(box::yes);
  importFile(h.app, false);
  // A clean import empties the review rows but keeps the header.
  EXPECT_EQ(h.port.questions(), std::vector<std::string>{confirmation(path, 1, 0, 0, 0, 0)});
  EXPECT_EQ(h.app.lastImport.Headers, std::vector<std::string>{"Issue"});
  EXPECT_TRUE(h.app.lastImport.Rows.empty());
}

TEST(ImportFile, DeclinedImportChangesNothing) {
  // Both no and cancel decline the import: no table, no summary and no change.
  for (int answer : {box::no, box::cancel}) {
    ImportHarness h;
    h.app.lastImport.Headers = {"Issue"};
    h.port.choose(h.log("log.adi", mixedLog()));
    h.port.answer(answer);
    importFile(h.app, false);
    EXPECT_TRUE(h.app.current.QSOs.empty());
    EXPECT_FALSE(h.app.unsaved);
    EXPECT_EQ(h.app.lastImport.Headers, std::vector<std::string>{"Issue"});
    EXPECT_TRUE(h.port.tables.empty());
    EXPECT_TRUE(h.port.summaries.empty());
  }
}

TEST(ImportFile, FailuresAreReportedAndChangeNothing) {
  struct Case {
    const char* name;
    // c.bytes cannot be empty for a written file, so an empty value doubles as the missing-file
    // marker.
    std::string bytes;  // empty: the file does not exist
    const char* error;  // empty: the operating system's text
  } cases[] = {
      {"missing.adi", "", ""},
      {"latin1.adi", "<CALL:4>Q2XY caf\xE9 <EOR>", "Select a plain UTF-8 or UTF-16 text file"},
      {"odd.adi", "\xFF\xFE\x41", "Invalid UTF-16 file"},
      {"unfinished.adi", emeQso("Q2XY") + "<CALL:4>Q3AB", "Incomplete ADIF record: missing EOR"},
      {"empty.adi", "free text only", "No complete ADIF records"},
  };
  for (const Case& c : cases) {
    ImportHarness h;
    h.app.lastImport.Headers = {"Issue"};
    std::string path = c.bytes.empty() ? h.dir.file(c.name) : h.log(c.name, c.bytes);
    h.port.choose(path);
    importFile(h.app, false);
    auto errors = h.port.errors();
    ASSERT_EQ(errors.size(), 1u) << c.name;
    // *c.error is false for an empty string, in which case any non-empty operating-system text is
    // accepted.
    if (*c.error) {
      EXPECT_EQ(errors[0], c.error);
    } else {
      EXPECT_FALSE(errors[0].empty());
    }
    EXPECT_EQ(h.port.boxes.size(), 1u) << c.name;
    EXPECT_EQ(h.port.summary(), kFailSummary);
    EXPECT_TRUE(h.app.current.QSOs.empty());
    EXPECT_EQ(h.app.lastImport.Headers, std::vector<std::string>{"Issue"});
    EXPECT_FALSE(h.app.unsaved);
  }
}

TEST(ImportFile, ACommitTheWorkspaceRefusesChangesNothing) {
  ImportHarness h;
  // The commit fails only after the user confirms, which shows a second, error box. The workspace,
  // raw data, review, view selection and tables all stay as they were.
  h.app.current.raw["QSOs"] = "null";  // a stored array that cannot take more records
  h.app.lastImport.Headers = {"Issue"};
  h.app.lastImport.add({"Record 9: old"}, -1);
  h.port.selections[Control::view] = 2;
  std::string path = h.log("log.adi", mixedLog());
  h.port.choose(path);
  h.port.answer(box::yes);
  importFile(h.app, false);
  EXPECT_EQ(h.port.boxes,
            (std::vector<FakePort::Box>{
                {confirmation(path, 2, 1, 1, 1, 1, "Record 4: station ownership mismatch"), box::question},
                {"Missing or invalid QSOs array", box::error}}));
  EXPECT_EQ(h.port.summary(), kFailSummary);
  EXPECT_TRUE(h.app.current.QSOs.empty());
  EXPECT_EQ(h.app.current.raw["QSOs"], "null");
  EXPECT_FALSE(h.app.unsaved);
  EXPECT_EQ(h.app.lastImport.Rows, std::vector<row>{{"Record 9: old"}});
  EXPECT_EQ(h.port.selections[Control::view], 2);
  EXPECT_TRUE(h.port.tables.empty());
}

TEST(ImportFile, TooLargeFileIsRefused) {
  ImportHarness h;
  // 8388609 bytes is one byte over 8 MiB (8 × 1048576 = 8388608).
  h.port.choose(h.log("big.adi", std::string(8388609, ' ')));
  importFile(h.app, false);
  EXPECT_EQ(h.port.errors(), std::vector<std::string>{"File must be a regular file within the size limit"});
}

TEST(ImportFile, NeedsAStationAndAChosenFile) {
  ImportHarness h;
  h.station("");
  // With no station the command stops before any pick, so pickRequests below holds only the two
  // later picks.
  importFile(h.app, false);  // no file dialog
  EXPECT_EQ(h.port.boxes,
            (std::vector<FakePort::Box>{{"Enter transmitting station callsign first", box::error}}));
  EXPECT_EQ(h.port.summary(), kFailSummary);

  h.station("Q1ABC");
  h.port.boxes.clear();
  h.port.summaries.clear();
  // A cancelled pick ends the import silently, with no box and no summary.
  h.port.cancelPick();
  importFile(h.app, true);
  EXPECT_TRUE(h.port.boxes.empty());
  EXPECT_TRUE(h.port.summaries.empty());

  // A failing pick shows its own text as the error.
  h.port.failPick("Resolved file is not local");
  importFile(h.app, false);
  EXPECT_EQ(h.port.errors(), std::vector<std::string>{"Resolved file is not local"});
  EXPECT_EQ(h.port.pickRequests,
            (std::vector<FakePort::Pick>{{PickMode::open, "log"}, {PickMode::open, "adi"}}));
}

TEST(ImportFile, X1zdImportsForItsFixedStation) {
  AppHarness h(Edition::x1zd);
  std::string path = h.dir.file("log.adi");
  // The record's owner is left empty, and the x1zd edition assigns its fixed station.
  ASSERT_FALSE(writeNewFile(path, emeQso("Q2XY", "010203", "")));
  h.port.choose(path);
  h.port.answer(box::yes);
  importFile(h.app, false);
  ASSERT_EQ(h.app.current.QSOs.size(), 1u);
  EXPECT_EQ(h.app.current.QSOs[0].Station, "X1ZD");
  ASSERT_EQ(h.port.questions().size(), 1u);
  EXPECT_NE(h.port.questions()[0].find("\nStation: X1ZD\n"), std::string::npos);
}

// Two QSO lines carry full exchanges. The third lacks one and is rejected as record 3.
std::string cabrilloLog() {
  return "START-OF-LOG: 3.0\nCALLSIGN: Q1ABC\n"
         "QSO: 144 DG 2024-01-02 1234 Q1ABC FN42 Q2XY JO62\n"
         "QSO: 432 DG 2024-01-03 0102 Q1ABC FN42 Q3AB JO70AB\n"
         "QSO: 144 DG 2024-01-04 0102 Q1ABC\n"
         "END-OF-LOG:\n";
}

TEST(ImportFile, CabrilloAsksWhetherTheContactsWereEme) {
  struct Case {
    int answer;
    const char* prop;
    int notEME;
  } cases[] = {{box::yes, "EME", 0}, {box::no, "", 2}};
  for (const Case& c : cases) {
    ImportHarness h;
    std::string path = h.log("contest.log", cabrilloLog());
    h.port.choose(path);
    // The first answer is used by the EME question and the second by the confirmation. Yes marks
    // Prop as EME, while no leaves it empty and counts both contacts as not EME.
    h.port.answer(c.answer);
    h.port.answer(box::yes);
    importFile(h.app, true);
    EXPECT_EQ(h.port.questions(),
              (std::vector<std::string>{kEmeQuestion,
                                        confirmation(path, 2, 0, 1, 0, c.notEME,
                                                     "Record 3: invalid callsign or band")}));
    ASSERT_EQ(h.app.current.QSOs.size(), 2u);
    EXPECT_EQ(h.app.current.QSOs[0].Prop, c.prop);
    EXPECT_EQ(h.port.summary(), summary(2, 0, 1));
  }
}

TEST(ImportFile, CabrilloWithoutNewContactsIsNotAskedAboutEme) {
  ImportHarness h;
  std::string path = h.log("contest.log", cabrilloLog());
  h.port.choose(path);
  h.port.answer(box::no);
  h.port.answer(box::yes);
  importFile(h.app, true);
  h.port.boxes.clear();
  h.port.choose(path);
  h.port.answer(box::yes);
  // Only one answer is queued: had the EME question been asked, it would have used the yes and
  // left the confirmation without one.
  importFile(h.app, true);
  EXPECT_EQ(h.port.questions(),
            std::vector<std::string>{confirmation(path, 0, 2, 1, 0, 0, "Record 3: invalid callsign or band")});

  // A structural error of the log is the reader's message.
  h.port.boxes.clear();
  // This log lacks START-OF-LOG and END-OF-LOG, so the reader refuses it as a whole.
  h.port.choose(h.log("broken.log", "CALLSIGN: Q1ABC\nQSO: 144 DG 2024-01-02 1234 Q1ABC FN42 Q2XY JO62\n"));
  importFile(h.app, true);
  EXPECT_EQ(h.port.errors(), std::vector<std::string>{
                                 "Cabrillo requires valid CALLSIGN, grid-exchange QSO records and END-OF-LOG"});
}

}  // namespace
}  // namespace sky
