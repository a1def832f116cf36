// The dialogs of the real program: the open and save dialogs with the local-path rule on drives of
// every type, the shipped documents, the scope dialog and its SKIM variant, the ADIF monitor's timer
// and the local profile across a restart.
#include <algorithm>
#include <string>
#include <vector>

#include "session.h"

namespace e2e {
namespace {

constexpr const char* kScopeCaption = "Skyrill \u2014 Operating scope";

// Drives the test prefix has besides C: and Z: (scripts/wine-run.sh): N: network, O: optical,
// R: removable, and a Unix link on C: that leads into N:.
const std::wstring kNetwork = L"N:\\", kOptical = L"O:\\", kRemovable = L"R:\\";
const std::wstring kLinkToNetwork = L"C:\\skyrill-links\\network";

const std::string kTwoQsos = qso("Q2XY", "010203") + qso("Q3AB", "020304");

Build standardBuild() { return build("standard"); }

// ---- the open and save dialogs ----

TEST(Dialogs, ImportThroughTheOpenDialog) {
  Build b = standardBuild();
  SKYRILL_REQUIRE(b.exe, "Skyrill.exe (standard)");
  CaseFolder folder = CaseFolder::user();  // the guide shows the confirmation
  std::wstring log = join(folder.documents(), L"station.adi");
  writeFile(log, kTwoQsos);
  Session s(b, folder);
  s.station(L"Q1ABC");

  // Cancel in the dialog: nothing happens.
  std::string before = s.app.summary();
  s.start(command::importAdif);
  HWND dialog = waitFileDialog(s.app.pid());
  screenshot(dialog, "file-dialog");
  click(GetDlgItem(dialog, IDCANCEL));
  EXPECT_TRUE(waitUntil([&] { return !IsWindow(dialog); }));
  EXPECT_FALSE(currentBox(s.app.pid()).has_value());
  EXPECT_EQ(s.app.summary(), before);

  s.start(command::importAdif);
  s.chooseFile(log);
  Box question = s.box();
  screenshot(question.window, "import-confirm");
  EXPECT_EQ(narrow(question.message).rfind("File: " + narrow(log) + "\nStation: Q1ABC\nNew: 2\n", 0), 0u)
      << narrow(question.message);
  answer(question, IDYES);
  EXPECT_TRUE(waitUntil([&] { return s.view() == L"Last import review"; }));
  EXPECT_EQ(s.app.summary(), "Import complete: 2 added, 0 duplicates, 0 rejected. Save snapshot to retain changes.");
}

TEST(Dialogs, SaveSnapshotProposesItsNameAndNeverOverwritesUnasked) {
  Build b = standardBuild();
  SKYRILL_REQUIRE(b.exe, "Skyrill.exe (standard)");
  CaseFolder folder("dialogs-save");
  Session s(b, folder);

  // The proposed name, and a name typed without extension gets ".json".
  s.start(command::saveSnapshot);
  HWND dialog = waitFileDialog(s.app.pid());
  HWND name = findDescendant(dialog, 0x47c, L"Edit");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(text(name), L"Skyrill_snapshot.json");
  fillFileDialog(dialog, join(folder.root, L"typed"));
  Box saved = s.box();
  std::wstring typed = join(folder.root, L"typed.json");
  EXPECT_EQ(narrow(saved.message), "Snapshot saved. Original files unchanged.\n" + narrow(typed));
  answer(saved, IDOK);
  EXPECT_TRUE(exists(typed));
  EXPECT_FALSE(exists(join(folder.root, L"typed")));

  // An existing name: the dialog's own prompt comes first; No keeps the file and writes nothing.
  std::wstring existing = join(folder.root, L"existing.json");
  writeFile(existing, "precious");
  s.start(command::saveSnapshot);
  dialog = waitFileDialog(s.app.pid());
  fillFileDialog(dialog, existing);
  Box prompt = waitBox(s.app.pid(), dialog);
  answer(prompt, IDNO);
  click(GetDlgItem(dialog, IDCANCEL));
  EXPECT_TRUE(waitUntil([&] { return !IsWindow(dialog); }));
  EXPECT_FALSE(currentBox(s.app.pid(), s.app.main()).has_value());
  EXPECT_EQ(readFile(existing), "precious");

  // Yes in the prompt: the program still creates only new files, so the save fails and the file stays.
  s.start(command::saveSnapshot);
  dialog = waitFileDialog(s.app.pid());
  fillFileDialog(dialog, existing);
  answer(waitBox(s.app.pid(), dialog), IDYES);
  Box error = s.box();
  EXPECT_NE(narrow(error.message).find("existing.json"), std::string::npos) << narrow(error.message);
  answer(error, IDOK);
  EXPECT_EQ(s.app.summary(), kFailedSummary);
  EXPECT_EQ(readFile(existing), "precious");
}

TEST(Dialogs, LocalPathRuleOnTheDrivesOfThePrefix) {
  Build b = standardBuild();
  SKYRILL_REQUIRE(b.exe, "Skyrill.exe (standard)");
  if (GetDriveTypeW(kNetwork.c_str()) != DRIVE_REMOTE || GetDriveTypeW(kRemovable.c_str()) != DRIVE_REMOVABLE) {
    GTEST_SKIP() << "the prefix has no test drives (scripts/wine-run.sh --start)";
  }
  CaseFolder folder("dialogs-local");
  std::wstring onNetwork = join(kNetwork, L"dialogs-local.adi");
  std::wstring onOptical = join(kOptical, L"dialogs-local.adi");
  std::wstring onRemovable = join(kRemovable, L"dialogs-local.adi");
  std::wstring throughLink = join(kLinkToNetwork, L"dialogs-local.adi");
  std::wstring withColon = join(folder.root, L"station.adi:stream");  // Wine makes a file of that name
  for (const auto& p : {onNetwork, onOptical, onRemovable, withColon}) writeFile(p, kTwoQsos);
  Session s(b, folder);
  s.station(L"Q1ABC");

  struct Case {
    std::wstring path;
    const char* error;
  } cases[] = {
      {onNetwork, "Select a local or removable-drive file"},
      {onOptical, "Select a local or removable-drive file"},
      {throughLink, "Resolved file is not local"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(narrow(c.path));
    s.start(command::importAdif);
    s.chooseFile(c.path);
    try {
      s.expectFailure(c.error);
    } catch (const std::exception& e) {
      screenshot(s.app.main(), "local-path-failure", programCaption(b));
      FAIL() << narrow(c.path) << ": " << e.what();
    }
  }
  // A colon after the drive: Wine's dialog refuses such a name itself; if it lets one through, the
  // program refuses it. Either way nothing is read.
  s.start(command::importAdif);
  HWND dialog = waitFileDialog(s.app.pid());
  fillFileDialog(dialog, withColon);
  Box refusal = waitBox(s.app.pid(), nullptr);
  if (refusal.window && ownerOf(refusal.window) == s.app.main()) {
    EXPECT_EQ(narrow(refusal.message), "Select a local or removable-drive file");
    answer(refusal, IDOK);
  } else {
    answer(refusal, IDOK);
    click(GetDlgItem(dialog, IDCANCEL));
    EXPECT_TRUE(waitUntil([&] { return !IsWindow(dialog); }));
  }
  EXPECT_FALSE(currentBox(s.app.pid(), s.app.main()).has_value());
  EXPECT_EQ(s.app.summary(), kFailedSummary);  // from the cases before; no import happened

  // Saving into the linked folder.
  s.start(command::saveSnapshot);
  s.chooseFile(join(kLinkToNetwork, L"dialogs-local.json"));
  s.expectFailure("Output folder is not local");
  EXPECT_FALSE(exists(join(kNetwork, L"dialogs-local.json")));

  // A removable drive is fine.
  s.importAdif(onRemovable);
  EXPECT_EQ(s.app.summary(), "Import complete: 2 added, 0 duplicates, 0 rejected. Save snapshot to retain changes.");
}

TEST(Dialogs, MissingOperatingGuide) {
  Build b = standardBuild();
  SKYRILL_REQUIRE(b.exe, "Skyrill.exe (standard)");
  std::wstring guide = join(b.exe.substr(0, b.exe.find_last_of(L'\\')), L"Skyrill_Operating_Guide.pdf");
  if (exists(guide)) GTEST_SKIP() << "the guide lies beside the program under test";
  CaseFolder folder("dialogs-guide");
  Session s(b, folder);
  s.start(command::guide);
  s.expectFailure("Open the supplied operating guide or data sources file from the distribution folder");
}

// ---- the scope dialog ----

const char* kEventSaved = "Event saved in memory. File > Save local workspace retains it for future sessions.";

// Saves an event through the open dialog: name, input, "Save named event", Yes, and the notice.
void saveEvent(Session& s, HWND dialog, const std::wstring& name, const std::wstring& input) {
  setText(GetDlgItem(dialog, idOf(ScopeField::name)), name);
  setText(GetDlgItem(dialog, idOf(ScopeField::input)), input);
  click(GetDlgItem(dialog, scopeCommand::saveEvent));
  Box question = s.box(dialog);
  EXPECT_EQ(narrow(question.title), kScopeCaption);
  EXPECT_EQ(narrow(question.message), "Save event " + narrow(name) +
                                          " in this workspace? An existing event of the same name will be "
                                          "replaced. QSOs remain unchanged.");
  answer(question, IDYES);
  s.expectBox(kEventSaved, IDOK, dialog);
}

TEST(ScopeDialog, OpensOnTheScopeInForceAndAppliesSavedEvents) {
  Build b = standardBuild();
  SKYRILL_REQUIRE(b.exe, "Skyrill.exe (standard)");
  CaseFolder folder = CaseFolder::user();
  Session s(b, folder);
  EXPECT_EQ(s.app.textOf(Control::scopeButton), L"Scope: All historical data (UTC)");

  s.start(command::scope);
  HWND d = s.scopeDialog();
  EXPECT_EQ(narrow(text(d)), "Skyrill \u2014 Operating scope (UTC)");
  EXPECT_FALSE(enabled(s.app.main()));
  EXPECT_EQ(selectedItem(GetDlgItem(d, idOf(ScopeField::mode))), L"All historical data");
  EXPECT_EQ(text(GetDlgItem(d, idOf(ScopeField::name))), L"");
  EXPECT_EQ(text(GetDlgItem(d, idOf(ScopeField::input))), L"");
  EXPECT_EQ(comboItems(GetDlgItem(d, idOf(ScopeField::event))), std::vector<std::wstring>{L"Select saved event..."});
  EXPECT_EQ(GetDlgItem(d, idOf(ScopeField::band)), nullptr);
  EXPECT_EQ(text(GetDlgItem(d, IDOK)), L"Apply scope");
  EXPECT_EQ(focusOf(d), GetDlgItem(d, idOf(ScopeField::mode)));

  // Two events saved, then one saved again under its name in other letters: listed once.
  saveEvent(s, d, L"Spring EME", L"2024-04-13 / 2024-04-14\r\n2024-05-11");
  saveEvent(s, d, L"Autumn EME", L"2024-10-05");
  saveEvent(s, d, L"autumn eme", L"2024-10-06");
  EXPECT_EQ(comboItems(GetDlgItem(d, idOf(ScopeField::event))),
            (std::vector<std::wstring>{L"Select saved event...", L"autumn eme", L"Spring EME"}));
  EXPECT_EQ(selectedItem(GetDlgItem(d, idOf(ScopeField::mode))), L"Operating event");

  // Archive "Spring EME": listed as archived, still usable.
  selectCombo(GetDlgItem(d, idOf(ScopeField::event)), 2);
  click(GetDlgItem(d, scopeCommand::archive));
  s.expectBox("Archive event Spring EME? Contact records will remain unchanged.", IDYES, d);
  EXPECT_TRUE(waitUntil([&] { return comboItems(GetDlgItem(d, idOf(ScopeField::event))).size() == 3 &&
                                     comboItems(GetDlgItem(d, idOf(ScopeField::event)))[2] == L"[Archived] Spring EME"; }));
  screenshot(d, "scope-dialog", programCaption(b, true, false));

  // A parse error keeps the dialog open with the message.
  selectCombo(GetDlgItem(d, idOf(ScopeField::mode)), 2, false);
  setText(GetDlgItem(d, idOf(ScopeField::input)), L"2024-03-02 / 2024-03-01");
  click(GetDlgItem(d, IDOK));
  s.expectBox("End must not precede start", IDOK, d);
  EXPECT_TRUE(IsWindow(d));

  // Choosing the archived event and applying it.
  selectCombo(GetDlgItem(d, idOf(ScopeField::event)), 2);
  EXPECT_EQ(selectedItem(GetDlgItem(d, idOf(ScopeField::mode))), L"Operating event");
  EXPECT_EQ(text(GetDlgItem(d, idOf(ScopeField::name))), L"Spring EME");
  EXPECT_EQ(text(GetDlgItem(d, idOf(ScopeField::input))), L"2024-04-13 / 2024-04-14\r\n2024-05-11");
  click(GetDlgItem(d, IDOK));
  EXPECT_TRUE(s.scopeDialogGone());
  // The window is enabled again once the dialog's loop has ended, just after the dialog is gone.
  EXPECT_TRUE(waitUntil([&] { return enabled(s.app.main()); }));
  EXPECT_TRUE(waitUntil([&] { return s.app.textOf(Control::scopeButton) == L"Scope: Spring EME (UTC)"; }));

  // Restoring it asks to restore.
  s.start(command::scopeMenu);
  d = s.scopeDialog();
  EXPECT_EQ(selectedItem(GetDlgItem(d, idOf(ScopeField::mode))), L"Operating event");
  selectCombo(GetDlgItem(d, idOf(ScopeField::event)), 2);
  click(GetDlgItem(d, scopeCommand::archive));
  s.expectBox("Restore event Spring EME? Contact records will remain unchanged.", IDYES, d);
  EXPECT_TRUE(waitUntil([&] { return comboItems(GetDlgItem(d, idOf(ScopeField::event)))[2] == L"Spring EME"; }));

  // Cancel after saving: the event stays, the scope in force does not change.
  saveEvent(s, d, L"Summer", L"2024-07-01");
  click(GetDlgItem(d, IDCANCEL));
  EXPECT_TRUE(s.scopeDialogGone());
  EXPECT_EQ(s.app.textOf(Control::scopeButton), L"Scope: Spring EME (UTC)");
  s.start(command::scope);
  d = s.scopeDialog();
  EXPECT_EQ(comboItems(GetDlgItem(d, idOf(ScopeField::event))).size(), 4u);

  // Escape cancels; Enter in the name box applies.
  pressKey(GetDlgItem(d, idOf(ScopeField::mode)), VK_ESCAPE);
  EXPECT_TRUE(s.scopeDialogGone());
  EXPECT_EQ(s.app.textOf(Control::scopeButton), L"Scope: Spring EME (UTC)");
  sendCommand(s.app.main(), command::allHistoricalData);
  EXPECT_EQ(s.app.textOf(Control::scopeButton), L"Scope: All historical data (UTC)");
  s.start(command::scope);
  d = s.scopeDialog();
  selectCombo(GetDlgItem(d, idOf(ScopeField::event)), 3);
  pressKey(GetDlgItem(d, idOf(ScopeField::name)), VK_RETURN);
  EXPECT_TRUE(s.scopeDialogGone());
  EXPECT_TRUE(waitUntil([&] { return s.app.textOf(Control::scopeButton) == L"Scope: Summer (UTC)"; }));

  // The events are in the workspace: closing asks about unsaved changes.
  postTo(s.app.main(), WM_CLOSE);
  s.expectBox("Exit without saving new in-memory imports?", IDYES);
  EXPECT_EQ(s.app.program().waitExit(), std::optional<DWORD>(0));
}

TEST(ScopeDialog, AFailureInsideTheDialogClosesItAndEnablesTheWindow) {
  Build b = build("standard", true);
  SKYRILL_REQUIRE(b.exe, "Skyrill.exe (standard, test hooks)");
  CaseFolder folder("scope-dialog-failure");
  Skyrill app(b, folder, {}, {{L"SKYRILL_TEST_THROW", L"command:105"}});
  app.waitReady();
  postCommand(app.main(), command::scope);
  HWND d = waitWindow(app.pid(), kScopeClassName);
  click(GetDlgItem(d, scopeCommand::saveEvent));
  Box error = waitBox(app.pid(), app.main());
  EXPECT_NE(narrow(error.message).find("Injected test failure"), std::string::npos) << narrow(error.message);
  EXPECT_FALSE(IsWindow(d));
  answer(error, IDOK);
  EXPECT_TRUE(waitUntil([&] { return enabled(app.main()); }));
  // The program goes on: the dialog opens again.
  postCommand(app.main(), command::scope);
  d = waitWindow(app.pid(), kScopeClassName);
  click(GetDlgItem(d, IDCANCEL));
  EXPECT_TRUE(waitUntil([&] { return !IsWindow(d); }));
}

TEST(ScopeDialog, SkimVariantInTheX1zdEdition) {
  Build b = build("x1zd");
  SKYRILL_REQUIRE(b.exe, "Skyrill.exe (x1zd)");
  SKYRILL_REQUIRE(queryExe(), "SkyrillQuery.exe");
  SKYRILL_REQUIRE(demoSnapshot(), "the demo snapshot");
  CaseFolder folder = CaseFolder::user();
  installProfile(folder, "x1zd", demoSnapshot());
  // In the user's documents: the question names the file, and the guide shows the question.
  std::wstring candidates = join(folder.documents(), L"candidates.txt");
  writeFile(candidates, readFile(join(demoSnapshot().substr(0, demoSnapshot().find_last_of(L'\\')), L"candidates.txt")));
  Session s(b, folder);
  ASSERT_TRUE(waitUntil([&] { return s.statusLine().rfind("Loaded: ", 0) == 0; }));

  // No band in the main window: the band box opens empty and the dialog insists on one.
  s.start(command::helpOrSkim);  // "SKIM" in this edition
  HWND d = s.scopeDialog();
  EXPECT_EQ(text(GetDlgItem(d, IDOK)), L"Continue to TXT import");
  EXPECT_EQ(comboSelection(GetDlgItem(d, idOf(ScopeField::band))), -1);
  EXPECT_EQ(comboItems(GetDlgItem(d, idOf(ScopeField::classification))),
            (std::vector<std::wstring>{L"Needed only", L"All classifications"}));
  click(GetDlgItem(d, IDOK));
  s.expectBox("Select an operating band.", IDOK, d);
  click(GetDlgItem(d, IDCANCEL));
  EXPECT_TRUE(s.scopeDialogGone());

  // With 144 MHz in the main window the band box opens on it.
  selectCombo(s.app.control(Control::band), 3);
  s.start(command::helpOrSkim);
  d = s.scopeDialog();
  EXPECT_EQ(selectedItem(GetDlgItem(d, idOf(ScopeField::band))), L"144 MHz");
  screenshot(d, "scope-dialog-skim", programCaption(b, true, false));
  click(GetDlgItem(d, IDOK));
  EXPECT_TRUE(s.scopeDialogGone());
  s.chooseFile(candidates);
  Box question = s.box();
  EXPECT_EQ(narrow(question.message).rfind("Compare TXT candidates against X1ZD on 144 MHz?\nAll historical data\n", 0), 0u)
      << narrow(question.message);
  screenshot(question.window, "skim-question");
  answer(question, IDYES);
  Box done = s.box();
  EXPECT_EQ(narrow(done.message).rfind("SKIM complete: ", 0), 0u) << narrow(done.message);
  answer(done, IDOK);
  EXPECT_EQ(s.view(), L"SKIM results");
  screenshot(s.app.main(), "skim-results", programCaption(b));

  DWORD code = 0;
  auto csv = parseCsv(runCapture(queryExe(), {L"skim", demoSnapshot(), L"--text", candidates, L"--band", L"144",
                                              L"--format", L"csv"}, code));
  ASSERT_EQ(code, 0u);
  ASSERT_FALSE(csv.empty());
  HWND list = s.app.control(Control::results);
  auto shown = cells(list);
  ASSERT_EQ(shown.size() + 1, csv.size());
  for (size_t r = 0; r < shown.size(); ++r) {
    for (size_t c = 0; c < shown[r].size() && c < csv[r + 1].size(); ++c) {
      EXPECT_EQ(narrow(shown[r][c]), csv[r + 1][c]) << "row " << r << " column " << c;
    }
  }
}

// ---- the ADIF monitor ----

TEST(Monitor, TicksAddRecordsButNotWhileABoxIsOpen) {
  Build b = standardBuild();
  SKYRILL_REQUIRE(b.exe, "Skyrill.exe (standard)");
  CaseFolder folder("monitor");
  std::wstring log = join(folder.root, L"live.adi");
  writeFile(log, qso("Q2XY", "010203"));
  std::wstring other = join(folder.root, L"other.adi");
  writeFile(other, qso("Q5ZZ", "050505"));
  Session s(b, folder);
  s.station(L"Q1ABC");

  s.start(command::watchAdif);
  s.chooseFile(log);
  Box question = s.box();
  EXPECT_EQ(narrow(question.message).rfind("Monitor this local ADIF every five seconds?\n", 0), 0u);
  answer(question, IDYES);
  EXPECT_TRUE(waitUntil([&] { return s.statusLine() == "Monitor: 1 added, 0 duplicate, 0 rejected | live.adi"; }));

  // Appended records appear within two ticks.
  writeFile(log, qso("Q2XY", "010203") + qso("Q3AB", "020304"));
  EXPECT_TRUE(waitUntil([&] { return s.statusLine() == "Monitor: 1 added, 1 duplicate, 0 rejected | live.adi"; },
                        11s));

  // While a confirmation box is open no tick runs.
  s.start(command::importAdif);
  s.chooseFile(other);
  Box confirm = s.box();
  writeFile(log, qso("Q2XY", "010203") + qso("Q3AB", "020304") + qso("Q4CD", "030405"));
  Sleep(11000);
  EXPECT_EQ(s.statusLine(), "Monitor: 1 added, 1 duplicate, 0 rejected | live.adi");
  answer(confirm, IDNO);
  EXPECT_TRUE(waitUntil([&] { return s.statusLine() == "Monitor: 1 added, 2 duplicate, 0 rejected | live.adi"; },
                        11s));

  // Stop, and Resume after the station changed.
  sendCommand(s.app.main(), command::stopMonitor);
  EXPECT_EQ(s.statusLine(), "ADIF monitor stopped");
  s.station(L"Q9ZZ");
  s.start(command::resumeMonitor);
  s.expectFailure("Select a monitoring file for this station");
  s.station(L"Q1ABC");
  sendCommand(s.app.main(), command::resumeMonitor);
  EXPECT_EQ(s.statusLine(), "ADIF monitor stopped");  // an unchanged file is not read again
}

// ---- the local profile ----

TEST(Profile, SavedRestartedBackedUpAndIgnoredInSafeStart) {
  Build b = standardBuild();
  SKYRILL_REQUIRE(b.exe, "Skyrill.exe (standard)");
  CaseFolder folder("profile");
  std::wstring log = join(folder.root, L"station.adi");
  writeFile(log, kTwoQsos);
  std::wstring profileFolder = join(join(join(folder.local, L"Halvorn"), L"Skyrill"), L"standard");
  std::wstring profile = join(profileFolder, L"workspace.json");
  {
    Session s(b, folder);
    s.station(L"Q1ABC");
    s.importAdif(log);
    for (int round = 0; round < 2; ++round) {
      s.start(command::saveLocal);
      Box question = s.box();
      EXPECT_EQ(narrow(question.message).rfind("Save the current workspace to the Skyrill profile?\n", 0), 0u);
      answer(question, IDYES);
      s.expectBox("Saved Skyrill workspace. Original files unchanged.");
      EXPECT_EQ(s.statusLine(), "Saved local profile: " + narrow(profile));
    }
    EXPECT_EQ(s.app.close(), std::optional<DWORD>(0));  // saved: no question
  }
  auto backups = listFiles(profileFolder, L"workspace.json.*.tmp.backup.json");
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(listFiles(profileFolder, L"*.tmp").size(), 0u);

  {
    Session s(b, folder);
    EXPECT_EQ(s.statusLine(), "Loaded: " + narrow(profile));
    EXPECT_EQ(s.app.summary(), "Loaded 2 QSOs and 0 evidence records. Original unchanged.");
    EXPECT_EQ(s.app.textOf(Control::station), L"Q1ABC");
    EXPECT_EQ(s.app.close(), std::optional<DWORD>(0));
  }
  {
    Session s(b, folder, {L"--safe-start"});
    EXPECT_EQ(s.statusLine(), "New empty workspace; no database bundled");
    EXPECT_EQ(s.app.textOf(Control::station), L"");
  }
}

TEST(Profile, X1zdOffersTheEarlierProfileAndTheSeed) {
  Build b = build("x1zd");
  SKYRILL_REQUIRE(b.exe, "Skyrill.exe (x1zd)");
  SKYRILL_REQUIRE(demoSnapshot(), "the demo snapshot");
  CaseFolder folder("x1zd-offers");
  std::wstring earlierFolder = folder.local;
  for (const wchar_t* part : {L"Halvorn", L"X1ZD Limited Edition", L"Profile", L"Halvorn", L"Dunmere"}) {
    earlierFolder = join(earlierFolder, part);
  }
  makeFolders(earlierFolder);
  std::wstring earlier = join(earlierFolder, L"v05_store.json");
  writeFile(earlier, readFile(demoSnapshot()));
  // A copy of the program with the reference seed beside it.
  std::wstring programFolder = join(folder.root, L"program");
  makeFolders(programFolder);
  std::wstring exe = join(programFolder, L"Skyrill.exe");
  ASSERT_TRUE(CopyFileW(b.exe.c_str(), exe.c_str(), TRUE));
  std::wstring seed = join(programFolder, L"X1ZD_Reference_Seed.json");
  writeFile(seed, readFile(demoSnapshot()));

  Skyrill app(Build{b.edition, exe}, folder);
  Box offer = waitBox(app.pid());
  EXPECT_EQ(narrow(offer.message), "Open the existing X1ZD profile read-only?\n" + narrow(earlier));
  answer(offer, IDNO);
  Box seedOffer = waitBox(app.pid());
  EXPECT_EQ(narrow(seedOffer.message),
            "Open the supplied private X1ZD reference seed? Existing installations remain unchanged.");
  answer(seedOffer, IDYES);
  app.waitReady();
  EXPECT_EQ(narrow(app.textOf(Control::statusLine)), "Loaded: " + narrow(seed));
  EXPECT_EQ(app.textOf(Control::station), L"X1ZD");
  EXPECT_EQ(readFile(seed), readFile(demoSnapshot()));  // opened read-only
}

}  // namespace
}  // namespace e2e
