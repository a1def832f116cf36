// Whole workflows of an operator, driven through the buttons and menus of the real program: importing a
// contest log, saving and opening snapshots, exporting the shown table, importing band lists and other
// stations' logs as directory evidence and removing such an import again. Each case checks what the
// operator would look at afterwards (the list's cells, the files on disk) against SkyrillQuery's answer
// for the same data.
#include <algorithm>
#include <string>
#include <vector>

#include "session.h"

namespace e2e {
namespace {

// View titles as the program shows them and as SkyrillQuery takes them after --view, so one string
// serves both sides.
constexpr const wchar_t* kTargetsView = L"Worldwide directory / DX targets";
constexpr const wchar_t* kLookupView = L"General callsign lookup (unverified)";

// The demo files beside the demo snapshot.
std::wstring demoFile(const wchar_t* name) {
  std::wstring snapshot = demoSnapshot();
  return join(snapshot.substr(0, snapshot.find_last_of(L'\\')), name);
}

// SkyrillQuery run for its effect (a new snapshot written with --out); fails the case on a non-zero exit.
void query(const std::vector<std::wstring>& args) {
  // Starts non-zero, so the assertion fails unless runCapture reports exit code 0; the captured
  // output is printed on failure.
  DWORD code = 1;
  std::string out = runCapture(queryExe(), args, code);
  ASSERT_EQ(code, 0u) << out;
}

TEST(Workflows, CabrilloLogConfirmedAsEmeFillsTheStationLog) {
  Build b = build("standard");
  SKYRILL_REQUIRE(b.exe, "Skyrill.exe (standard)");
  SKYRILL_REQUIRE(queryExe(), "SkyrillQuery.exe");
  SKYRILL_REQUIRE(demoSnapshot(), "the demo snapshot");
  CaseFolder folder("workflow-cabrillo");
  std::wstring log = demoFile(L"contest.log");
  std::wstring expected = join(folder.root, L"expected.json");
  // The expected workspace comes from the same log, EME choice and station, written to
  // expected.json for expectTable below.
  query({L"import", L"--new", L"--cabrillo", log, L"--eme", L"--station", L"Q9DEMO", L"--out", expected});

  Session s(b, folder);
  setText(s.app.control(Control::station), L"Q9DEMO");
  s.selectBand144();
  // The import shows two boxes in this order: the EME question, then the summary that confirms the
  // import.
  s.start(command::importCabrillo);
  s.chooseFile(log);
  s.expectBox("Cabrillo does not identify propagation. Are ALL contacts in this file confirmed EME?\n\n"
              "Yes: mark EME. No: retain unverified.",
              IDYES);
  std::string question = s.expectBox(beginning("File: " + narrow(log) + "\nStation: Q9DEMO\nNew: "), IDYES);
  // Takes the count after "\nNew: " (6 chars) up to the next newline; "...\nNew: 12\nNot confirmed
  // EME: 0" gives "12".
  std::string added = question.substr(question.find("\nNew: ") + 6);
  added = added.substr(0, added.find('\n'));
  ASSERT_FALSE(added.empty());
  EXPECT_NE(added, "0");
  // Yes to the EME question leaves no contact unverified, so the summary must report 0.
  EXPECT_NE(question.find("\nNot confirmed EME: 0"), std::string::npos) << question;
  ASSERT_TRUE(s.showsView(L"Last import review"));
  // rfind(x, 0) == 0 is a starts-with check; the summary must begin with the same count the
  // question showed.
  EXPECT_EQ(s.app.summary().rfind("Import complete: " + added + " added, ", 0), 0u) << s.app.summary();

  // The station's log on 2 m holds the contest's QSOs as SkyrillQuery reads them from the same import.
  sendCommand(s.app.main(), command::stationLog);
  ASSERT_TRUE(s.showsView(L"Station QSO log"));
  EXPECT_GT(itemCount(s.list()), 0);
  s.expectTable(expected, {L"--view", L"Station QSO log", L"--station", L"Q9DEMO", L"--band", L"144"});
  screenshot(s.app.main(), "workflow-cabrillo", programCaption(build("standard")));
  s.closeDiscarding();
}

TEST(Workflows, SavedSnapshotOpensAgainWithoutTheLaterImport) {
  Build b = build("standard");
  SKYRILL_REQUIRE(b.exe, "Skyrill.exe (standard)");
  CaseFolder folder("workflow-snapshot");
  std::wstring first = join(folder.root, L"first.adi"), second = join(folder.root, L"second.adi");
  // Two QSOs in the first file and one in the second give the "2" and "1" expected in each
  // import's question.
  writeFile(first, qso("Q2XY", "010203") + qso("Q3AB", "020304"));
  writeFile(second, qso("Q4CD", "030405"));
  std::wstring saved = join(folder.root, L"saved.json");

  Session s(b, folder);
  setText(s.app.control(Control::station), L"Q1ABC");
  s.selectBand144();
  // Each import opens the file dialog, chooses the path, confirms the question and checks the
  // review view; a failing ASSERT here ends only the lambda, not the case.
  auto importAdif = [&](const std::wstring& path, const std::string& added) {
    s.start(command::importAdif);
    s.chooseFile(path);
    s.expectBox(beginning("File: " + narrow(path) + "\nStation: Q1ABC\nNew: " + added + "\n"), IDYES);
    ASSERT_TRUE(s.showsView(L"Last import review"));
  };
  importAdif(first, "2");

  s.start(command::saveSnapshot);
  s.chooseFile(saved);
  s.expectBox("Snapshot saved. Original files unchanged.\n" + narrow(saved), IDOK);
  EXPECT_EQ(narrow(s.app.textOf(Control::statusLine)), "Saved snapshot: " + narrow(saved));
  // The saved file holds the first import's call and not the second's, which has not been imported
  // yet.
  const std::string bytes = readFile(saved);
  EXPECT_NE(bytes.find("Q2XY"), std::string::npos);
  EXPECT_EQ(bytes.find("Q4CD"), std::string::npos);

  importAdif(second, "1");
  sendCommand(s.app.main(), command::stationLog);
  // 3 = 2 from the first file plus 1 from the second.
  EXPECT_EQ(itemCount(s.list()), 3);

  // Opening the snapshot asks first to discard the unsaved import; No keeps everything as it is.
  s.start(command::openSnapshot);
  s.expectBox("Discard unsaved in-memory imports and open another snapshot?", IDNO);
  // No ends the command: no file dialog or further box follows, and the list still shows all 3
  // rows.
  EXPECT_FALSE(currentBox(s.app.pid()).has_value());
  EXPECT_EQ(itemCount(s.list()), 3);

  s.start(command::openSnapshot);
  s.expectBox("Discard unsaved in-memory imports and open another snapshot?", IDYES);
  s.chooseFile(saved);
  s.expectBox("Open this saved database read-only?\n\n" + narrow(saved) + "\n\nOriginal file remains unchanged.",
              IDYES);
  // The status line changes only after the load has run, so it is polled rather than read once.
  ASSERT_TRUE(waitUntil([&] { return narrow(s.app.textOf(Control::statusLine)) == "Loaded: " + narrow(saved); }))
      << narrow(s.app.textOf(Control::statusLine));
  EXPECT_EQ(s.app.summary().rfind("Loaded 2 QSOs and ", 0), 0u) << s.app.summary();
  EXPECT_EQ(s.app.textOf(Control::station), L"Q1ABC");

  sendCommand(s.app.main(), command::stationLog);
  const std::vector<std::wstring> names = s.headers();
  auto callColumn = std::find(names.begin(), names.end(), std::wstring(L"Callsign"));
  ASSERT_NE(callColumn, names.end());
  // The column index is taken from the header's position, so the check does not depend on column
  // order.
  std::vector<std::wstring> calls = columnCells(s.list(), static_cast<int>(callColumn - names.begin()));
  std::sort(calls.begin(), calls.end());
  EXPECT_EQ(calls, (std::vector<std::wstring>{L"Q2XY", L"Q3AB"}));
  // Byte-for-byte equal to the content read right after saving.
  EXPECT_EQ(readFile(saved), bytes);  // opened read-only

  // Nothing unsaved now: the window closes without the question.
  EXPECT_EQ(s.app.close(), std::optional<DWORD>(0));
}

TEST(Workflows, ExportViewCsvWritesTheShownTableInItsShownOrder) {
  Build b = build("standard");
  SKYRILL_REQUIRE(b.exe, "Skyrill.exe (standard)");
  SKYRILL_REQUIRE(queryExe(), "SkyrillQuery.exe");
  SKYRILL_REQUIRE(demoSnapshot(), "the demo snapshot");
  CaseFolder folder("workflow-export");
  // The profile opens the demo snapshot, so the case starts from the demo workspace without
  // importing anything.
  installProfile(folder, "standard", demoSnapshot());
  Session s(b, folder);
  s.selectBand144();
  sendCommand(s.app.main(), command::worldwideDirectory);
  ASSERT_TRUE(s.showsView(kTargetsView));
  ASSERT_GT(itemCount(s.list()), 1);

  // The save dialog proposes its name; a name typed without extension gets ".csv".
  s.start(command::exportView);
  HWND dialog = waitFileDialog(s.app.pid());
  // The same lookup of the name box that fillFileDialog uses.
  HWND name = findDescendant(dialog, 0x47c, L"Edit");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(text(name), L"Skyrill_snapshot.csv");
  // The name is typed without an extension; the file expected on disk is that name with ".csv".
  fillFileDialog(dialog, join(folder.root, L"targets"));
  std::wstring targets = join(folder.root, L"targets.csv");
  s.expectBox("Exported: " + narrow(targets), IDOK);

  // The file is what SkyrillQuery writes for the same selection: UTF-8 without byte-order mark, LF only,
  // the station and scope as two more columns.
  DWORD code = 1;
  // SkyrillQuery's CSV of the same view, station and band; the export must equal it byte for byte.
  std::string expected = runCapture(queryExe(), {L"table", demoSnapshot(), L"--view", kTargetsView,
                                                 L"--station", L"Q9DEMO", L"--band", L"144", L"--format", L"csv"},
                                    code);
  ASSERT_EQ(code, 0u);
  std::string written = readFile(targets);
  EXPECT_EQ(written, expected);
  EXPECT_EQ(written.find('\r'), std::string::npos);
  // The export must not start with the UTF-8 byte-order mark.
  EXPECT_NE(written.rfind("\xEF\xBB\xBF", 0), 0u);
  auto records = parseCsv(written);
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records[0].back(), "Comparison scope (UTC)");
  // One header record plus one record per list row.
  EXPECT_EQ(records.size(), static_cast<size_t>(itemCount(s.list())) + 1);

  // Sorted by the first column, descending (two header clicks): exported in that order.
  std::vector<std::wstring> firstColumn = columnCells(s.list(), 0);
  clickHeader(s.list(), 0);
  clickHeader(s.list(), 0);
  ASSERT_TRUE(waitUntil([&] {
    auto now = columnCells(s.list(), 0);
    return now != firstColumn && std::is_sorted(now.rbegin(), now.rend());
  })) << "the list did not sort";
  auto shown = cells(s.list());
  s.start(command::exportView);
  // An upper-case extension is kept as given: the file is read back as sorted.CSV, with nothing
  // appended.
  std::wstring sorted = join(folder.root, L"sorted.CSV");
  s.chooseFile(sorted);
  s.expectBox("Exported: " + narrow(sorted), IDOK);
  auto sortedRecords = parseCsv(readFile(sorted));
  ASSERT_EQ(sortedRecords.size(), shown.size() + 1);
  // Row r of the list is record r + 1 of the file, after the header; only the first field is
  // compared.
  for (size_t r = 0; r < shown.size(); ++r) EXPECT_EQ(wide(sortedRecords[r + 1][0]), shown[r][0]) << r;

  // An existing file is never replaced, even after Yes in the dialog's own prompt.
  s.start(command::exportView);
  dialog = waitFileDialog(s.app.pid());
  fillFileDialog(dialog, targets);
  // The overwrite prompt belongs to the file dialog, so it is awaited with the dialog as owner;
  // Yes there still leads to the program's own error box.
  answer(waitBox(s.app.pid(), dialog), IDYES);
  Box error = s.box();
  EXPECT_NE(narrow(error.message).find("targets.csv"), std::string::npos) << narrow(error.message);
  answer(error, IDOK);
  // After the failed export the summary shows kFailedSummary and the file keeps its first content.
  EXPECT_EQ(s.app.summary(), kFailedSummary);
  EXPECT_EQ(readFile(targets), written);
  EXPECT_EQ(s.app.close(), std::optional<DWORD>(0));  // an export changes nothing to save
}

TEST(Workflows, BandListImportAddsUndatedClaimsOnceToTheTargets) {
  Build b = build("standard");
  SKYRILL_REQUIRE(b.exe, "Skyrill.exe (standard)");
  SKYRILL_REQUIRE(queryExe(), "SkyrillQuery.exe");
  SKYRILL_REQUIRE(demoSnapshot(), "the demo snapshot");
  CaseFolder folder("workflow-bandlist");
  std::wstring list = demoFile(L"band-144.txt");
  std::wstring expected = join(folder.root, L"expected.json");
  // The expected workspace: a new one with the band list imported on 144.
  query({L"directory", L"--new", L"--kind", L"bandlist", L"--file", list, L"--band", L"144", L"--out", expected});
  Session s(b, folder);
  setText(s.app.control(Control::station), L"Q9DEMO");

  // Without a band the list cannot be placed.
  s.start(command::importBandList);
  s.expectBox("Select the known EME band before importing", IDOK);
  EXPECT_EQ(s.app.summary(), kFailedSummary);

  s.selectBand144();
  s.start(command::importBandList);
  s.chooseFile(list);
  std::string question = s.expectBox(beginning("Import "), IDYES);
  EXPECT_NE(question.find(" undated station band claims on 144 MHz?\n0 duplicate, "), std::string::npos) << question;
  // Takes the count between "Import " (7 chars) and the next space; "Import 12 undated ..." gives
  // "12".
  std::string rows = question.substr(7, question.find(' ', 7) - 7);
  EXPECT_NE(rows, "0");
  ASSERT_TRUE(s.showsView(kTargetsView));
  EXPECT_EQ(s.app.summary().rfind("Imported " + rows + " band claims; 0 duplicate; ", 0), 0u) << s.app.summary();
  s.expectTable(expected, {L"--view", kTargetsView, L"--station", L"Q9DEMO", L"--band", L"144"});
  const auto shown = cells(s.list());

  // The same list again: every claim is a duplicate and the table stays as it is.
  s.start(command::importBandList);
  s.chooseFile(list);
  // A second import finds every row already present: 0 new, and the earlier count as duplicates.
  s.expectBox(beginning("Import 0 undated station band claims on 144 MHz?\n" + rows + " duplicate, "), IDYES);
  // The summary changes only after the box is answered, so it is polled.
  ASSERT_TRUE(waitUntil([&] { return s.app.summary().rfind("Imported 0 band claims; " + rows + " duplicate; ", 0) == 0; }))
      << s.app.summary();
  EXPECT_EQ(cells(s.list()), shown);
  s.closeDiscarding();
}

TEST(Workflows, OtherStationsLogAsDirectoryIsTrackedAndRemovedAfterABackup) {
  Build b = build("standard");
  SKYRILL_REQUIRE(b.exe, "Skyrill.exe (standard)");
  SKYRILL_REQUIRE(demoSnapshot(), "the demo snapshot");
  CaseFolder folder("workflow-directory");
  // A log of another station, written here so that the demo workspace does not know it yet.
  std::wstring log = join(folder.root, L"q8zz.adi");
  // One ADIF record of station Q8ZZ, call Q5NEW on 2 m, marked EME, so the import can take it as
  // new directory evidence.
  writeFile(log, adifField("CALL", "Q5NEW") + adifField("BAND", "2m") + adifField("QSO_DATE", "20240301") +
                     adifField("TIME_ON", "1200") + adifField("MODE", "JT65") + adifField("PROP_MODE", "EME") + adifField("GRIDSQUARE", "KP20") +
                     adifField("STATION_CALLSIGN", "Q8ZZ") + "<EOR>\n");
  installProfile(folder, "standard", demoSnapshot());
  Session s(b, folder);
  s.selectBand144();

  sendCommand(s.app.main(), command::manageSources);
  ASSERT_TRUE(s.showsView(L"Manage imported directory files"));
  // The source list before the import, compared later with the list after the import and after the
  // removal.
  const std::vector<std::vector<std::wstring>> before = cells(s.list());

  s.start(command::importAdifDirectory);
  s.chooseFile(log);
  // beginning("") accepts any text; only the line naming the file is checked.
  std::string question = s.expectBox(beginning(""), IDYES);
  EXPECT_NE(question.find("\nImport q8zz.adi? No personal worked credit is created."), std::string::npos)
      << question;
  s.expectBox("1 new directory evidence records; 0 duplicates; 0 excluded.", IDOK);
  ASSERT_TRUE(s.showsView(kTargetsView));
  std::vector<std::wstring> calls = columnCells(s.list(), 0);
  EXPECT_NE(std::find(calls.begin(), calls.end(), L"Q5NEW"), calls.end());

  // The import is listed as a tracked source.
  sendCommand(s.app.main(), command::manageSources);
  ASSERT_TRUE(s.showsView(L"Manage imported directory files"));
  auto after = cells(s.list());
  // Exactly one new row; the loop picks the row that was absent before.
  ASSERT_EQ(after.size(), before.size() + 1);
  int row = -1;
  for (size_t r = 0; r < after.size(); ++r) {
    if (std::find(before.begin(), before.end(), after[r]) == before.end()) row = static_cast<int>(r);
  }
  ASSERT_GE(row, 0);
  std::wstring source = after[static_cast<size_t>(row)][0];
  // The source name is what the backup must contain below.
  EXPECT_EQ(source.rfind(L"Skyrill:", 0), 0u) << narrow(source);

  // Removing it: the question, a backup of the workspace as it was, then the list without it.
  selectRow(s.list(), row);
  s.start(command::removeSource);
  s.expectBox("Remove this directory import? Original files and personal QSOs are retained. Save a new backup first.",
              IDYES);
  std::wstring backup = join(folder.root, L"backup.json");
  s.chooseFile(backup);
  // The list must return to its state before the import; it is polled because the removal follows
  // the file dialog.
  ASSERT_TRUE(waitUntil([&] { return cells(s.list()) == before; })) << "the source is still listed";
  EXPECT_FALSE(currentBox(s.app.pid()).has_value());
  const std::string saved = readFile(backup);
  // The backup still holds the source and Q5NEW, so it was written before the removal.
  EXPECT_NE(saved.find(narrow(source)), std::string::npos);
  EXPECT_NE(saved.find("Q5NEW"), std::string::npos);

  sendCommand(s.app.main(), command::worldwideDirectory);
  calls = columnCells(s.list(), 0);
  // Q5NEW is also gone from the targets view.
  EXPECT_EQ(std::find(calls.begin(), calls.end(), L"Q5NEW"), calls.end());
  s.closeDiscarding();
}

TEST(Workflows, TaggedListAndContestLogAsDirectoryFillTheTargets) {
  Build b = build("standard");
  SKYRILL_REQUIRE(b.exe, "Skyrill.exe (standard)");
  SKYRILL_REQUIRE(queryExe(), "SkyrillQuery.exe");
  SKYRILL_REQUIRE(demoSnapshot(), "the demo snapshot");
  CaseFolder folder("workflow-tagged");
  std::wstring tagged = demoFile(L"eme-tagged.txt"), contest = demoFile(L"other-contest.log");
  std::wstring afterTagged = join(folder.root, L"after-tagged.json"), expected = join(folder.root, L"expected.json");
  // The expected workspace is built in the same order as in the GUI: the tagged list into a new
  // workspace, then the contest log into that result.
  query({L"directory", L"--new", L"--kind", L"tagged", L"--file", tagged, L"--out", afterTagged});
  query({L"directory", afterTagged, L"--kind", L"cabrillo", L"--file", contest, L"--out", expected});
  Session s(b, folder);
  setText(s.app.control(Control::station), L"Q9DEMO");  // all bands: the lists name 70 cm and 23 cm too

  s.start(command::importTagged);
  s.chooseFile(tagged);
  std::string question = s.expectBox(beginning(""), IDYES);
  EXPECT_NE(question.find("\nImport eme-tagged.txt? No personal worked credit is created."), std::string::npos)
      << question;
  // The question begins with the count, which the result box must repeat.
  std::string eligible = question.substr(0, question.find(' '));
  s.expectBox(beginning(eligible + " new directory evidence records; 0 duplicates; "), IDOK);
  ASSERT_TRUE(s.showsView(kTargetsView));

  // A contest log says nothing of propagation: the program asks before taking it as EME; No ends it.
  s.start(command::importCabrilloDirectory);
  s.chooseFile(contest);
  // No at the EME question ends the command with no further box.
  s.expectBox("Confirm these contest records are EME? They will be imported as directory evidence only.", IDNO);
  EXPECT_FALSE(currentBox(s.app.pid()).has_value());
  s.start(command::importCabrilloDirectory);
  s.chooseFile(contest);
  // Yes leads to two more boxes: the import question and the result sentence.
  s.expectBox(beginning("Confirm these contest records are EME?"), IDYES);
  question = s.expectBox(beginning(""), IDYES);
  EXPECT_NE(question.find("\nImport other-contest.log? "), std::string::npos) << question;
  s.expectBox(beginning(""), IDOK);  // the result sentence
  ASSERT_TRUE(s.showsView(kTargetsView));
  EXPECT_GT(itemCount(s.list()), 0);
  // No --band here, matching the GUI, where no band was selected.
  s.expectTable(expected, {L"--view", kTargetsView, L"--station", L"Q9DEMO"});
  s.closeDiscarding();
}

TEST(Workflows, GeneralLookupIsImportedShownAndRemoved) {
  Build b = build("standard");
  SKYRILL_REQUIRE(b.exe, "Skyrill.exe (standard)");
  SKYRILL_REQUIRE(queryExe(), "SkyrillQuery.exe");
  SKYRILL_REQUIRE(demoSnapshot(), "the demo snapshot");
  CaseFolder folder("workflow-lookup");
  std::wstring lookup = demoFile(L"lookup.txt");
  std::wstring expected = join(folder.root, L"expected.json");
  // The expected lookup workspace, built from the same file.
  query({L"directory", L"--new", L"--kind", L"general", L"--file", lookup, L"--out", expected});
  Session s(b, folder);
  setText(s.app.control(Control::station), L"Q9DEMO");

  s.start(command::importLookup);
  s.chooseFile(lookup);
  std::string question = s.expectBox(beginning(""), IDYES);
  EXPECT_NE(question.find("\nImport lookup.txt? No personal worked credit is created."), std::string::npos)
      << question;
  ASSERT_TRUE(s.showsView(kLookupView));
  EXPECT_GT(itemCount(s.list()), 0);
  s.expectTable(expected, {L"--view", kLookupView, L"--station", L"Q9DEMO"});
  const auto shown = cells(s.list());

  const std::string ask = "Remove the local general lookup from this workspace? Original files remain unchanged.";
  s.start(command::removeLookup);
  // No leaves the lookup and the list unchanged.
  s.expectBox(ask, IDNO);
  EXPECT_FALSE(currentBox(s.app.pid()).has_value());
  EXPECT_EQ(cells(s.list()), shown);
  s.start(command::removeLookup);
  s.expectBox(ask, IDYES);
  // Yes empties the list; it is polled because the removal follows the box, and the view keeps its
  // title.
  ASSERT_TRUE(waitUntil([&] { return itemCount(s.list()) == 0; })) << "the lookup is still shown";
  EXPECT_EQ(s.view(), kLookupView);
  EXPECT_FALSE(columns(s.list()).empty());  // an empty table still shows its columns
  s.closeDiscarding();
}

TEST(Workflows, PropagationReviewConfirmsAnUnverifiedQsoAsEme) {
  Build b = build("standard");
  SKYRILL_REQUIRE(b.exe, "Skyrill.exe (standard)");
  CaseFolder folder("workflow-review");
  std::wstring log = join(folder.root, L"review.adi");
  // Q6NON has no propagation mode: imported unverified.
  writeFile(log, qso("Q2XY", "010203") + adifField("CALL", "Q6NON") + adifField("BAND", "2m") +
                     adifField("QSO_DATE", "20240103") + adifField("TIME_ON", "020304") + adifField("MODE", "JT65") +
                     adifField("GRIDSQUARE", "FN43") + adifField("STATION_CALLSIGN", "Q1ABC") + "<EOR>\n");
  Session s(b, folder);
  setText(s.app.control(Control::station), L"Q1ABC");
  s.selectBand144();
  s.start(command::importAdif);
  s.chooseFile(log);
  s.expectBox(beginning("File: " + narrow(log) + "\nStation: Q1ABC\nNew: 2\n"), IDYES);
  ASSERT_TRUE(s.showsView(L"Last import review"));

  // Review needs a QSO of the station log.
  s.start(command::reviewPropagationMenu);
  s.expectBox("Select a QSO in Station QSO log", IDOK);

  sendCommand(s.app.main(), command::stationLog);
  const std::vector<std::wstring> names = s.headers();
  // A missing header gives names.size(), which the checks on status and row below catch.
  auto at = [&](const wchar_t* name) {
    return static_cast<int>(std::find(names.begin(), names.end(), std::wstring(name)) - names.begin());
  };
  const int call = at(L"Callsign"), propagation = at(L"Propagation"), status = at(L"Status");
  ASSERT_LT(status, static_cast<int>(names.size()));
  auto rowOf = [&](const wchar_t* c) {
    auto calls = columnCells(s.list(), call);
    return static_cast<int>(std::find(calls.begin(), calls.end(), std::wstring(c)) - calls.begin());
  };
  // rowOf likewise gives the row count when the call is absent.
  int row = rowOf(L"Q6NON");
  ASSERT_LT(row, itemCount(s.list()));
  EXPECT_EQ(cell(s.list(), row, propagation), L"");
  EXPECT_EQ(cell(s.list(), row, status), L"Review log");

  // "Selected details" (View menu) lists the row's cells under their headers.
  selectRow(s.list(), row);
  s.start(command::detailsMenu);
  std::string details;
  // The expected details are each header and the row's cell as "name: value" lines in column
  // order; only the beginning of the box text is checked.
  for (size_t c = 0; c < names.size(); ++c)
    details += narrow(names[c]) + ": " + narrow(cell(s.list(), row, static_cast<int>(c))) + "\n";
  s.expectBox(beginning(details), IDOK);

  // Cancel changes nothing; Yes confirms EME and the row turns "Worked".
  s.start(command::reviewPropagationMenu);
  Box question = s.box();
  EXPECT_EQ(narrow(question.message), "Review Q6NON on 144 MHz.\nYes: confirm EME.\nNo: set unverified.\nCancel: no change.");
  EXPECT_TRUE(question.has(IDYES) && question.has(IDNO) && question.has(IDCANCEL));
  // Cancel leaves the propagation cell empty.
  answer(question, IDCANCEL);
  EXPECT_EQ(cell(s.list(), rowOf(L"Q6NON"), propagation), L"");
  // The row is found again by call rather than reused, and is selected again before the second
  // review.
  selectRow(s.list(), rowOf(L"Q6NON"));
  s.start(command::reviewPropagationMenu);
  s.expectBox(beginning("Review Q6NON on 144 MHz."), IDYES);
  // Yes sets EME; the cell is polled because the list refreshes after the box.
  ASSERT_TRUE(waitUntil([&] { return cell(s.list(), rowOf(L"Q6NON"), propagation) == L"EME"; }));
  EXPECT_EQ(cell(s.list(), rowOf(L"Q6NON"), status), L"Worked");

  // "Clear filters": all bands, status "All", an empty search box, and the table shown again.
  selectCombo(s.app.control(Control::logStatus), 2);  // "Not in imported EME log": no QSO has it
  EXPECT_EQ(itemCount(s.list()), 0);
  // Typed as posted characters; the search box is polled until it holds exactly "Q2".
  typeChars(s.app.control(Control::search), L"Q2");
  ASSERT_TRUE(waitUntil([&] { return s.app.textOf(Control::search) == L"Q2"; }));
  sendCommand(s.app.main(), command::clearFilters);
  // Both combos are back at index 0, and with no filter both QSOs are listed again.
  EXPECT_EQ(comboSelection(s.app.control(Control::band)), 0);
  EXPECT_EQ(comboSelection(s.app.control(Control::logStatus)), 0);
  EXPECT_EQ(s.app.textOf(Control::search), L"");
  ASSERT_TRUE(waitUntil([&] { return itemCount(s.list()) == 2; })) << s.app.summary();
  EXPECT_TRUE(enabled(s.app.control(Control::exportView)));
  s.closeDiscarding();
}

// The number before " station evidence rows" in the summary line of a shown table.
int evidenceRows(const std::string& summary) {
  // Takes the text between the last "| " before the phrase and the phrase itself; "... | 42
  // station evidence rows" gives 42, and -1 is returned when either part is missing.
  size_t end = summary.rfind(" station evidence rows");
  size_t start = summary.rfind("| ", end);
  if (end == std::string::npos || start == std::string::npos) return -1;
  return std::stoi(summary.substr(start + 2, end - start - 2));
}

TEST(Workflows, ExactDuplicatesAreRemovedAfterABackup) {
  Build b = build("standard");
  SKYRILL_REQUIRE(b.exe, "Skyrill.exe (standard)");
  SKYRILL_REQUIRE(demoSnapshot(), "the demo snapshot");
  CaseFolder folder("workflow-duplicates");
  // The demo workspace with its first evidence record written twice.
  std::string text = readFile(demoSnapshot());
  // The first record of the Evidence array, from its '{' to the first '}' after it.
  size_t first = text.find('{', text.find("\"Evidence\": ["));
  size_t end = text.find('}', first);
  ASSERT_NE(end, std::string::npos);
  const std::string record = text.substr(first, end + 1 - first);
  // A copy is inserted before the original, so the array holds that record twice.
  text.insert(first, record + ",\n    ");
  std::wstring doubled = join(folder.root, L"doubled.json");
  writeFile(doubled, text);
  installProfile(folder, "standard", doubled);
  Session s(b, folder);
  // Refreshes so the summary reports the evidence row count.
  sendCommand(s.app.main(), command::refresh);
  const int before = evidenceRows(s.app.summary());
  ASSERT_GT(before, 0) << s.app.summary();

  s.start(command::removeDuplicates);
  // The doubled record is the only exact duplicate.
  s.expectBox("Remove 1 exact evidence duplicates and 0 exact QSO duplicates? First save a new backup snapshot.",
              IDYES);
  std::wstring backup = join(folder.root, L"backup.json");
  s.chooseFile(backup);
  // The count must drop by exactly one once the duplicate is removed.
  ASSERT_TRUE(waitUntil([&] { return evidenceRows(s.app.summary()) == before - 1; })) << s.app.summary();
  EXPECT_FALSE(currentBox(s.app.pid()).has_value());
  // The backup holds the workspace as it was, the duplicate included.
  const std::string saved = readFile(backup);
  size_t copies = 0;
  // Each search resumes one past the last hit, so every occurrence is counted in both texts.
  for (size_t at = saved.find("\"Q4N\""); at != std::string::npos; at = saved.find("\"Q4N\"", at + 1)) ++copies;
  size_t originalCopies = 0;
  for (size_t at = text.find("\"Q4N\""); at != std::string::npos; at = text.find("\"Q4N\"", at + 1)) ++originalCopies;
  EXPECT_EQ(copies, originalCopies);

  s.start(command::removeDuplicates);
  // A second run finds nothing left to remove.
  s.expectBox("No exact duplicate records found.", IDOK);
  s.closeDiscarding();
}

}  // namespace
}  // namespace e2e
