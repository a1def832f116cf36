/*
 * Drives the directory import commands (importBandList, directoryImport for ADIF, Cabrillo, tagged
 * and general lists, and resetLookup) through the harness's FakePort. Chosen paths and box answers
 * are queued on the port before a command runs, and the port records every pick request, box,
 * table and view selection. Each test runs one command, then compares the boxes shown, the
 * workspace's Evidence rows and raw JSON, the unsaved flag and the selected view. DirectoryHarness
 * seeds the operator's own QSO, a last-import review and view 3, so a declined or failed import
 * can be shown to leave them all as they were. Successful imports run twice to show that a
 * repeated file adds nothing and leaves unsaved false.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "adif_text.h"
#include "app/directory_commands.h"
#include "command_harness.h"
#include "directory/lookup.h"
#include "directory/sources.h"

namespace sky {
namespace {

using namespace testing;

// The source id of a file, from its bytes as written.
std::string idOf(const std::string& bytes, const std::string& name) {
  // Builds the id from the file's bytes and name so expected rows can carry the exact Source
  // value; a failure is reported, but the test goes on with whatever value came back.
  auto id = sourceId(bytes, name);
  EXPECT_TRUE(id.ok()) << id.error.text();
  return id.value;
}

struct DirectoryHarness : CommandHarness {
  DirectoryHarness() {
    // One QSO of the operator's own, so expectOwnRecordsKept can check that it survives each
    // directory import.
    load(snapshotText(kOneQso));
    station("q1abc");
    // A one-row last-import review that a directory import must not replace with its own report.
    app.lastImport.Headers = {"Issue"};
    app.lastImport.add({"Record 1: kept"}, -1);
    // View 3 is neither the DX targets view (0) nor the lookup view (6) that imports switch to, so
    // finding 3 afterwards proves that no view switch happened.
    port.selections[Control::view] = 3;
  }
  // The operator's own records and the last import review, which no directory import touches.
  void expectOwnRecordsKept() {
    EXPECT_EQ(app.current.QSOs.size(), 1u);
    // The raw QSO text must stay byte-identical, not merely parse to the same records.
    EXPECT_EQ(app.current.raw.at("QSOs"), kOneQso);
    EXPECT_EQ(app.lastImport.Rows, std::vector<row>{{"Record 1: kept"}});
  }
};

// ---- importBandList ----

const std::string kBandList =
    "# SKYRILL BAND LIST 1\r\nQ1ABC FN42\r\nq1abc, fn42\r\nQ2XY\r\nQ1ABC FN42 JT65\r\nQ1ABC FN4\r\nFN42\r\n\r\n";

// Rebuilds the band-list question from its counts so each test can state the numbers it expects.
std::string bandListQuestion(int rows, const std::string& band, int duplicates, int rejected) {
  return "Import " + std::to_string(rows) + " undated station band claims on " + band + " MHz?\n" +
         std::to_string(duplicates) + " duplicate, " + std::to_string(rejected) +
         " rejected.\nConfirm the stations are known to support EME on this band. No personal worked credit "
         "is created.";
}

// The closing summary of a band-list import, built from the same three counts as the question.
std::string bandListSummary(int rows, int duplicates, int rejected) {
  return "Imported " + std::to_string(rows) + " band claims; " + std::to_string(duplicates) + " duplicate; " +
         std::to_string(rejected) + " rejected. Save snapshot to retain.";
}

TEST(ImportBandList, AddsTheNewClaimsOnTheSelectedBand) {
  DirectoryHarness h;
  // Every claim in the file gets the selected band; without one the command refuses to run.
  h.selectBand("144");
  std::string path = h.write("bands.txt", kBandList);
  // Queued before the call: the picker returns this path, and the single question is answered Yes.
  h.port.choose(path);
  h.port.answer(box::yes);
  importBandList(h.app);

  EXPECT_EQ(h.port.pickRequests, (std::vector<FakePort::Pick>{{PickMode::open, "txt"}}));
  // The counts come from the file before anything is stored: of the six claim lines, two become
  // evidence, one is a duplicate within the file and three are rejected, while the header and
  // blank lines count as none of these.
  EXPECT_EQ(h.port.boxes, (std::vector<FakePort::Box>{{bandListQuestion(2, "144", 1, 3), box::question}}));
  std::string source = idOf(kBandList, "bands.txt");
  // Band-list claims have no date, so Date is empty and Year is 0; grids are stored upper-case,
  // and Q2XY has none.
  EXPECT_EQ(h.app.current.Evidence,
            (std::vector<evidence>{{"Q1ABC", "144", "", "FN42", source, "user-listed EME band (undated)", 0},
                                   {"Q2XY", "144", "", "", source, "user-listed EME band (undated)", 0}}));
  EXPECT_TRUE(h.app.unsaved);
  // A successful import selects view 0 and redraws the DX targets table.
  EXPECT_EQ(h.port.selections[Control::view], 0);
  EXPECT_EQ(h.port.tables.back().view, view::dxTargets);
  EXPECT_EQ(h.port.summary(), bandListSummary(2, 1, 3));
  // The import only reads the file; its bytes on disk stay as written.
  EXPECT_EQ(readWholeFile(path), kBandList);
  h.expectOwnRecordsKept();

  // The same file again: every claim is a duplicate, and nothing new is unsaved.
  h.app.unsaved = false;
  // Clearing the flag and the recorded boxes first lets the second run prove that it neither sets
  // unsaved nor shows a stale box.
  h.port.boxes.clear();
  h.port.choose(path);
  h.port.answer(box::yes);
  importBandList(h.app);
  // The two stored claims and the in-file repeat now all count as duplicates, giving 0 new, 3
  // duplicate and 3 rejected, yet the question is still asked.
  EXPECT_EQ(h.port.questions(), std::vector<std::string>{bandListQuestion(0, "144", 3, 3)});
  EXPECT_EQ(h.app.current.Evidence.size(), 2u);
  EXPECT_FALSE(h.app.unsaved);
  EXPECT_EQ(h.port.summary(), bandListSummary(0, 3, 3));
}

TEST(ImportBandList, AFileWithoutClaimsIsStillAskedAboutAndAddsNothing) {
  DirectoryHarness h;
  h.selectBand("1296");
  // A comment, an empty line and a whitespace-only line: none of them is a claim, a rejection or a
  // duplicate, so all three counts are 0.
  h.port.choose(h.write("empty.txt", "# nothing yet\n\n   \n"));
  h.port.answer(box::yes);
  importBandList(h.app);
  EXPECT_EQ(h.port.questions(), std::vector<std::string>{bandListQuestion(0, "1296", 0, 0)});
  EXPECT_TRUE(h.app.current.Evidence.empty());
  // Confirming an import that adds nothing leaves unsaved false.
  EXPECT_FALSE(h.app.unsaved);
  EXPECT_EQ(h.port.summary(), bandListSummary(0, 0, 0));
}

TEST(ImportBandList, NeedsOneBandSelected) {
  DirectoryHarness h;  // "All bands"
  importBandList(h.app);
  expectFailure(h.port, "Select the known EME band before importing");
  // The band check comes first, so no file is ever asked for.
  EXPECT_TRUE(h.port.pickRequests.empty());
}

TEST(ImportBandList, NoChangesNothing) {
  DirectoryHarness h;
  h.selectBand("144");
  h.port.choose(h.write("bands.txt", kBandList));
  // The No comes after the file has been read and counted; nothing is stored.
  h.port.answer(box::no);
  size_t tables = h.port.tables.size();
  importBandList(h.app);
  EXPECT_TRUE(h.app.current.Evidence.empty());
  // The stored array stays the literal "[]", not a rewritten copy.
  EXPECT_EQ(h.app.current.raw.at("Evidence"), "[]");
  EXPECT_FALSE(h.app.unsaved);
  EXPECT_EQ(h.port.tables.size(), tables);
  // View 3 is still selected and no table was redrawn.
  EXPECT_EQ(h.port.selections[Control::view], 3);
}

// ---- directoryImport ----

std::string confirmation(int eligible, int excluded, const std::string& name) {
  // The question a log or list import asks before storing anything, with its eligible and excluded
  // counts.
  return std::to_string(eligible) + " eligible records; " + std::to_string(excluded) + " excluded.\nImport " +
         name + "? No personal worked credit is created.";
}

// The notice after a confirmed evidence import; duplicates are eligible rows already stored or
// repeated within the file.
std::string added(int rows, int duplicates, int excluded) {
  return std::to_string(rows) + " new directory evidence records; " + std::to_string(duplicates) +
         " duplicates; " + std::to_string(excluded) + " excluded.";
}

// One 2m JT65 ADIF record; with an empty prop the PROP_MODE field is left out entirely, and the
// Q3GHI record shows that such a record is excluded.
std::string otherQso(const std::string& call, const std::string& day, const std::string& time,
                     const std::string& prop, const std::string& station, const std::string& grid = "FN42") {
  std::vector<std::pair<std::string, std::string>> f = {{"CALL", call},     {"BAND", "2m"}, {"QSO_DATE", day},
                                                        {"TIME_ON", time},  {"MODE", "JT65"}, {"GRIDSQUARE", grid},
                                                        {"STATION_CALLSIGN", station}};
  if (!prop.empty()) f.push_back({"PROP_MODE", prop});
  return adifRecord(f);
}

// Another station's log: three EME QSOs (two of them the same station, day and grid) and three records
// that are no evidence (not EME, no logging station, the station itself).
const std::string kOtherLog = std::string(kAdifHeader) + otherQso("Q1ABC", "20240102", "0100", "EME", "Q9ZZ") +
                              otherQso("Q1ABC", "20240102", "0200", "EME", "Q9ZZ") +
                              otherQso("Q2DEF", "20240103", "0300", "EME", "q9zz", "JO20") +
                              otherQso("Q3GHI", "20240103", "0400", "", "Q9ZZ") +
                              otherQso("Q4JKL", "20240103", "0500", "EME", "") +
                              otherQso("Q9ZZ", "20240103", "0600", "EME", "Q9ZZ");

TEST(DirectoryImport, AnotherStationsLogAddsItsNewEmeContactsAsEvidence) {
  DirectoryHarness h;
  std::string path = h.write("dx.adi", kOtherLog);
  h.port.choose(path);
  h.port.answer(box::yes);
  directoryImport(h.app, directoryKind::adif);

  EXPECT_EQ(h.port.pickRequests, (std::vector<FakePort::Pick>{{PickMode::open, "adi"}}));
  // Six records give 3 eligible and 3 excluded; the two Q1ABC contacts on 20240102 in FN42 make
  // one row, so 2 are new and 1 is a duplicate, and the lower-case station q9zz still counts.
  EXPECT_EQ(h.port.boxes, (std::vector<FakePort::Box>{{confirmation(3, 3, "dx.adi"), box::question},
                                                      {added(2, 1, 3), box::notice}}));
  std::string source = idOf(kOtherLog, "dx.adi");
  const char* kind = "Imported confirmed EME directory evidence";
  // 2m becomes band 144, the time and mode are not kept, and Year is the date's first four digits.
  EXPECT_EQ(h.app.current.Evidence, (std::vector<evidence>{{"Q1ABC", "144", "20240102", "FN42", source, kind, 2024},
                                                           {"Q2DEF", "144", "20240103", "JO20", source, kind, 2024}}));
  EXPECT_TRUE(h.app.unsaved);
  EXPECT_EQ(h.port.selections[Control::view], 0);
  EXPECT_EQ(h.port.tables.back().view, view::dxTargets);
  EXPECT_EQ(readWholeFile(path), kOtherLog);
  h.expectOwnRecordsKept();

  // Again: the same records are eligible, and all of them are duplicates now.
  h.app.unsaved = false;
  h.port.boxes.clear();
  h.port.choose(path);
  h.port.answer(box::yes);
  directoryImport(h.app, directoryKind::adif);
  // In the second run all 3 eligible records are duplicates, so nothing is added.
  EXPECT_EQ(h.port.boxes, (std::vector<FakePort::Box>{{confirmation(3, 3, "dx.adi"), box::question},
                                                      {added(0, 3, 3), box::notice}}));
  EXPECT_EQ(h.app.current.Evidence.size(), 2u);
  EXPECT_FALSE(h.app.unsaved);
}

// Three QSO lines: 144 with a dashed date, 1.2G with a compact date and a lower-case six-character
// grid, and one whose received exchange is the report 579 instead of a grid.
const std::string kContest =
    "START-OF-LOG: 3.0\nCALLSIGN: Q9XYZ\n"
    "QSO: 144 DG 2024-01-02 1234 Q9XYZ JO62 Q1ABC FN42\n"
    "QSO: 1.2G JT 20240103 0102 q9xyz JO62AB Q2DEF fn42ab\n"
    "QSO: 1.2G CW 2024-10-20 0600 Q9XYZ JN92 Q3ABC 579\n"
    "END-OF-LOG:\n";
const std::string kEmeQuestion =
    "Confirm these contest records are EME? They will be imported as directory evidence only.";

TEST(DirectoryImport, ACabrilloLogIsAskedAboutAsEmeFirst) {
  DirectoryHarness h;
  h.port.choose(h.write("contest.log", kContest));
  // Two Yes answers: the first answers the EME question that Cabrillo asks before the usual
  // confirmation, and the second answers the import question.
  h.port.answer(box::yes);
  h.port.answer(box::yes);
  directoryImport(h.app, directoryKind::cabrillo);
  EXPECT_EQ(h.port.pickRequests, (std::vector<FakePort::Pick>{{PickMode::open, "log"}}));
  // The 579 line is the one excluded record.
  EXPECT_EQ(h.port.boxes, (std::vector<FakePort::Box>{{kEmeQuestion, box::question},
                                                      {confirmation(2, 1, "contest.log"), box::question},
                                                      {added(2, 0, 1), box::notice}}));
  ASSERT_EQ(h.app.current.Evidence.size(), 2u);
  // 1.2G becomes band 1296, and the grid is upper-cased to FN42AB.
  EXPECT_EQ(h.app.current.Evidence[1],
            (evidence{"Q2DEF", "1296", "20240103", "FN42AB", idOf(kContest, "contest.log"),
                      "Imported confirmed EME directory evidence", 2024}));
  EXPECT_TRUE(h.app.unsaved);
  h.expectOwnRecordsKept();
}

TEST(DirectoryImport, TaggedListRowsBecomeEvidence) {
  const std::string list =
      "# SKYRILL BAND LIST 1\nQ1ABC,EM10,eme,2m\nQ1ABC,EM10,EME,2M\nQ2AB,EM10,MS\nQ3AB,,EME\n// note\n";
  DirectoryHarness h;
  // The list holds a header, two Q1ABC EME rows that differ only in letter case, an MS row, an EME
  // row with no grid or band, and a // note line.
  h.port.choose(h.write("tagged.txt", list));
  h.port.answer(box::yes);
  directoryImport(h.app, directoryKind::tagged);
  EXPECT_EQ(h.port.pickRequests, (std::vector<FakePort::Pick>{{PickMode::open, "txt"}}));
  // The repeated line is neither eligible nor excluded.
  EXPECT_EQ(h.port.boxes, (std::vector<FakePort::Box>{{confirmation(2, 1, "tagged.txt"), box::question},
                                                      {added(2, 0, 1), box::notice}}));
  std::string source = idOf(list, "tagged.txt");
  // The 2m tag gives band 144; Q3AB has neither band nor grid, and tagged rows carry no date, so
  // Year is 0; Q2AB, tagged MS, is the excluded one.
  EXPECT_EQ(h.app.current.Evidence, (std::vector<evidence>{{"Q1ABC", "144", "", "EM10", source, "EME tagged (undated)", 0},
                                                           {"Q3AB", "", "", "", source, "EME tagged (undated)", 0}}));
  EXPECT_TRUE(h.app.unsaved);
  // Tagged rows go to Evidence only; no lookup entry is created in raw.
  EXPECT_FALSE(h.app.current.raw.count(std::string(kLookupKey)));
}

TEST(DirectoryImport, AGeneralLookupReplacesTheLookupAndLeavesTheEvidence) {
  DirectoryHarness h;
  h.port.choose(h.write("lookup.txt", "Q1ABC,EM10,MS\nQ2AB\nQ3CD,fn42\n"));
  h.port.answer(box::yes);
  directoryImport(h.app, directoryKind::general);
  EXPECT_EQ(h.port.pickRequests, (std::vector<FakePort::Pick>{{PickMode::open, "txt"}}));
  // A general lookup shows only the question and no notice afterwards; the shown rows prove that
  // the Q2AB line is the excluded one.
  EXPECT_EQ(h.port.boxes, (std::vector<FakePort::Box>{{confirmation(2, 1, "lookup.txt"), box::question}}));
  EXPECT_TRUE(h.app.current.Evidence.empty());
  EXPECT_EQ(h.app.current.raw.at("Evidence"), "[]");
  EXPECT_TRUE(h.app.unsaved);
  // The lookup view is 6, and its rows are upper-cased and labelled unverified.
  EXPECT_EQ(h.port.selections[Control::view], 6);
  EXPECT_EQ(h.port.tables.back().view, view::lookup);
  EXPECT_EQ(h.port.tables.back().table.Rows,
            (std::vector<row>{{"Q1ABC", "EM10", "General lookup (unverified)"},
                              {"Q3CD", "FN42", "General lookup (unverified)"}}));

  // A smaller list replaces the whole lookup.
  h.port.choose(h.write("short.txt", "Q5EF,JO20\n"));
  h.port.answer(box::yes);
  directoryImport(h.app, directoryKind::general);
  // Q1ABC and Q3CD are gone: a general import replaces the lookup instead of merging into it.
  EXPECT_EQ(lookupTable(h.app.current, "").Rows, (std::vector<row>{{"Q5EF", "JO20", "General lookup (unverified)"}}));
  h.expectOwnRecordsKept();
}

TEST(DirectoryImport, NoChangesNothing) {
  struct Case {
    directoryKind kind;
    std::string name, text;
    int answers;  // questions asked before the last, which is answered No
  } cases[] = {
      {directoryKind::adif, "dx.adi", kOtherLog, 0},
      {directoryKind::cabrillo, "contest.log", kContest, 0},
      {directoryKind::cabrillo, "contest.log", kContest, 1},
      {directoryKind::tagged, "tagged.txt", "Q1ABC,EM10,EME\n", 0},
      {directoryKind::general, "lookup.txt", "Q1ABC,EM10\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " after " + std::to_string(c.answers));
    DirectoryHarness h;
    // A lookup already stored, so a declined general import can be seen to keep it byte for byte.
    storeLookup(h.app.current, {{"Q7GH", "", "", "", "Skyrill:x:old.txt", "General lookup (unverified)", 0}});
    auto before = h.app.current.raw;
    h.port.choose(h.write(c.name, c.text));
    // Yes to each earlier question, then No: for Cabrillo, 0 declines the EME question itself and
    // 1 declines the import question.
    for (int i = 0; i < c.answers; ++i) h.port.answer(box::yes);
    h.port.answer(box::no);
    size_t tables = h.port.tables.size();
    directoryImport(h.app, c.kind);
    // Exactly answers + 1 questions are asked, so the command stops at the No and asks nothing
    // more.
    EXPECT_EQ(h.port.questions().size(), static_cast<size_t>(c.answers + 1));
    EXPECT_TRUE(h.port.notices().empty());
    EXPECT_EQ(h.app.current.raw, before);
    EXPECT_TRUE(h.app.current.Evidence.empty());
    EXPECT_FALSE(h.app.unsaved);
    EXPECT_EQ(h.port.tables.size(), tables);
  }
}

TEST(DirectoryImport, AnInvalidLogIsReported) {
  struct Case {
    directoryKind kind;
    std::string name, text, message;
    int answers;
  } cases[] = {
      {directoryKind::adif, "bad.adi", "<CALL:2:S:X>Q1", "Invalid ADIF field", 0},
      {directoryKind::cabrillo, "bad.log", "START-OF-LOG: 3.0\nCALLSIGN: Q9XYZ\n",
       "Cabrillo requires valid CALLSIGN, grid-exchange QSO records and END-OF-LOG", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DirectoryHarness h;
    h.port.choose(h.write(c.name, c.text));
    for (int i = 0; i < c.answers; ++i) h.port.answer(box::yes);
    // Record state before the run, compared afterwards to show that the failure stored nothing.
    auto before = recordsOf(h.app.current);
    directoryImport(h.app, c.kind);
    expectFailure(h.port, c.message);
    EXPECT_EQ(recordsOf(h.app.current), before);
    EXPECT_FALSE(h.app.unsaved);
  }
}

// A stored evidence array that cannot take more rows: the error is reported after the Yes, and
// neither the workspace, the flag nor the view changes.
TEST(DirectoryImports, AnEvidenceArrayThatCannotGrowChangesNothing) {
  struct Case {
    const char* name;
    std::function<void(App&)> run;
    std::string file, text;
  } cases[] = {
      {"band list", [](App& a) { importBandList(a); }, "bands.txt", kBandList},
      {"tagged", [](App& a) { directoryImport(a, directoryKind::tagged); }, "tagged.txt", "Q1ABC,EM10,EME\n"},
      {"adif", [](App& a) { directoryImport(a, directoryKind::adif); }, "dx.adi", kOtherLog},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DirectoryHarness h;
    // The band-list case needs a selected band to reach its question.
    h.selectBand("144");
    // The raw array is the JSON null while the parsed Evidence is empty, so counting and the
    // question proceed, and the failure comes only when rows are to be stored.
    h.app.current.raw["Evidence"] = "null";
    auto before = h.app.current.raw;
    size_t tables = h.port.tables.size();
    h.port.choose(h.write(c.file, c.text));
    h.port.answer(box::yes);
    c.run(h.app);
    expectFailure(h.port, "Missing or invalid Evidence array");
    // Only the one question was asked; the failure box takes the place of the notice.
    EXPECT_EQ(h.port.questions().size(), 1u);
    EXPECT_EQ(h.app.current.raw, before);
    EXPECT_TRUE(h.app.current.Evidence.empty());
    EXPECT_FALSE(h.app.unsaved);
    EXPECT_EQ(h.port.tables.size(), tables);
    EXPECT_EQ(h.port.selections[Control::view], 3);
    h.expectOwnRecordsKept();
  }
}

// ---- what every directory import shares: the file ----

TEST(DirectoryImports, FileProblemsAreReportedAndChangeNothing) {
  struct Command {
    const char* name;
    std::function<void(App&)> run;
    // The file filter the picker must be opened with for this command.
    const char* kind;
  } commands[] = {
      {"band list", [](App& a) { importBandList(a); }, "txt"},
      {"tagged", [](App& a) { directoryImport(a, directoryKind::tagged); }, "txt"},
      {"general", [](App& a) { directoryImport(a, directoryKind::general); }, "txt"},
      {"cabrillo", [](App& a) { directoryImport(a, directoryKind::cabrillo); }, "log"},
      {"adif", [](App& a) { directoryImport(a, directoryKind::adif); }, "adi"},
  };
  struct Case {
    const char* what;
    std::string bytes;
    void (*arrange)(DirectoryHarness&, const std::string& path);
    // For the cancelled case the message is empty.
    std::string message;  // empty: the command ends quietly
  } cases[] = {
      {"cancelled", "Q1ABC\n", [](DirectoryHarness& h, const std::string&) { h.port.cancelPick(); }, ""},
      {"dialog failed", "Q1ABC\n",
       [](DirectoryHarness& h, const std::string&) { h.port.failPick("Select a local or removable-drive file"); },
       "Select a local or removable-drive file"},
      {"unreadable", "Q1ABC\n",
       [](DirectoryHarness& h, const std::string& p) {
         // The next file read fails once with this message; the path is still chosen, so the
         // picker itself succeeds.
         platform::failNext(platform::FileOp::read, 1, "read list: I/O error");
         h.port.choose(p);
       },
       "read list: I/O error"},
      {"too large", std::string(8388609, '#'),
       [](DirectoryHarness& h, const std::string& p) { h.port.choose(p); },
       "File must be a regular file within the size limit"},
      {"not text", std::string("Q1ABC\0", 6), [](DirectoryHarness& h, const std::string& p) { h.port.choose(p); },
       "Select a plain UTF-8 or UTF-16 text file"},
  };
  for (const Command& command : commands) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(command.name) + ": " + c.what);
      DirectoryHarness h;
      h.selectBand("144");
      // Each case writes its bytes under the same name; only arrange decides what the picker
      // returns.
      std::string path = h.write("list", c.bytes);
      c.arrange(h, path);
      auto before = h.app.current.raw;
      command.run(h.app);
      // Each command opens the picker with its own filter in every case, so the file checks come
      // after picking.
      EXPECT_EQ(h.port.pickRequests, (std::vector<FakePort::Pick>{{PickMode::open, command.kind}}));
      if (c.message.empty()) {
        // Cancelling the picker ends the command without any box.
        EXPECT_TRUE(h.port.boxes.empty());
      } else {
        expectFailure(h.port, c.message);
        // A file problem shows its one failure box and no question.
        EXPECT_EQ(h.port.boxes.size(), 1u);
      }
      EXPECT_EQ(h.app.current.raw, before);
      EXPECT_FALSE(h.app.unsaved);
    }
  }
}

// ---- resetLookup ----

TEST(ResetLookup, YesRemovesTheLookupNoKeepsIt) {
  const std::string question = "Remove the local general lookup from this workspace? Original files remain unchanged.";
  for (bool stored : {true, false}) {
    for (int answer : {box::yes, box::no}) {
      SCOPED_TRACE(std::string(stored ? "with" : "without") + " a lookup, answer " + std::to_string(answer));
      DirectoryHarness h;
      if (stored) storeLookup(h.app.current, {{"Q7GH", "", "", "", "Skyrill:x:a.txt", "General lookup (unverified)", 0}});
      auto before = h.app.current.raw;
      size_t tables = h.port.tables.size();
      // The single question is answered before the call; it is asked whether or not a lookup is
      // stored.
      h.port.answer(answer);
      resetLookup(h.app);
      EXPECT_EQ(h.port.boxes, (std::vector<FakePort::Box>{{question, box::question}}));
      if (answer == box::no) {
        EXPECT_EQ(h.app.current.raw, before);
        EXPECT_FALSE(h.app.unsaved);
        EXPECT_EQ(h.port.tables.size(), tables);
        continue;
      }
      // Yes removes only the lookup key, and every other raw entry stays as it was.
      before.erase(std::string(kLookupKey));
      EXPECT_EQ(h.app.current.raw, before);
      EXPECT_TRUE(h.app.unsaved);  // also when there was nothing to remove
      EXPECT_EQ(h.port.selections[Control::view], 6);
      // The lookup view is selected and redrawn with no rows.
      EXPECT_EQ(h.port.tables.back().view, view::lookup);
      EXPECT_TRUE(h.port.tables.back().table.Rows.empty());
    }
  }
}

}  // namespace
}  // namespace sky
