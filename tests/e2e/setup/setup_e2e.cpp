// SkyrillSetup end to end under Wine: install, reinstall, damaged installations, removal, the
// edition lock, the desktop question, the removal executable. Each case gets its own local
// application data, Start-menu and desktop folders; the installers come from the environment
// (SKYRILL_SETUP_STANDARD, SKYRILL_SETUP_X1ZD) and the cases' folders go under SKYRILL_SETUP_WORK.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <iostream>
#include <sstream>

#include "app/edition.h"
#include "platform/sha256.h"
#include "setup_session.h"
#include "skyrill_version.h"

namespace setup_e2e {
namespace {

// Reads a variable through a 4096-character buffer. An unset variable gives an empty string. So
// does a longer value, because GetEnvironmentVariableW then returns the size it needs, 4096 or
// more. SetUp treats both cases as unset.
std::wstring environment(const wchar_t* name) {
  wchar_t buffer[4096] = {};
  DWORD n = GetEnvironmentVariableW(name, buffer, 4096);
  return n > 0 && n < 4096 ? std::wstring(buffer, n) : std::wstring();
}

// Tail of the install question. installQuestion() builds "Install <display> for the current
// Windows user?\n\n<version folder>" and appends this text. expectBoxes compares the whole text
// exactly, so any change to the installer's wording must be made here too.
const std::wstring kInstallEnd =
    L"\n\nNo original logs or saved workspaces will be changed. Close any running Skyrill instance first.";
const std::wstring kRemoveQuestion =
    L"Remove installed program files and shortcuts? Saved workspaces, original logs and backups will remain.";
const std::wstring kRemoved =
    L"Program removal finished. User data and modified files were retained. The removal executable may remain in "
    L"the program parent folder.";
const std::wstring kBusy = L"Close the running Skyrill application or setup for this edition first.";

// One box a case expects, in order of appearance. question is true when the box has a Yes button,
// the rule runSetup records.
struct Expected {
  bool question;
  std::wstring text;
};

class SetupE2E : public ::testing::Test {
 protected:
  // Gives each case a fresh folder under SKYRILL_SETUP_WORK, named after the test and cleared
  // first so an earlier failed run leaves nothing behind. It points the shell folders at Local,
  // Programs and Desktop inside that folder before any installer runs, and selects the Standard
  // edition by default.
  void SetUp() override {
    standardExe = environment(L"SKYRILL_SETUP_STANDARD");
    x1zdExe = environment(L"SKYRILL_SETUP_X1ZD");
    std::wstring work = environment(L"SKYRILL_SETUP_WORK");
    ASSERT_FALSE(standardExe.empty() || x1zdExe.empty() || work.empty())
        << "SKYRILL_SETUP_STANDARD, SKYRILL_SETUP_X1ZD and SKYRILL_SETUP_WORK must be set";
    base = join(work, e2e::wide(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    e2e::removeTree(base);
    local = join(base, L"Local");
    programs = join(base, L"Programs");
    desktop = join(base, L"Desktop");
    for (const std::wstring& f : {local, programs, desktop}) makeFolders(f);
    // The installer resolves its application data, Start-menu and desktop paths through these
    // registry values, so every file it writes lands inside this case's folder.
    redirectShellFolders(local, programs, desktop);
    use(L"Standard");
  }
  // Restores the shell folders and drops both editions' uninstall keys whatever the case did. The
  // case folder is deleted only when the case passed, so a failure leaves its files to inspect.
  void TearDown() override {
    restoreShellFolders();
    // RegDeleteKeyW only reports an error when the key is already gone, for example after a
    // removal; the result is not checked.
    for (const wchar_t* e : {L"Standard", L"X1ZD"}) RegDeleteKeyW(HKEY_CURRENT_USER, keyOf(e).c_str());
    if (!HasFailure()) e2e::removeTree(base);
  }

  static std::wstring keyOf(const std::wstring& edition) {
    // Adjacent wide and narrow literals join into one wide literal. For "X1ZD" the key name ends
    // "Halvorn.Skyrill.X1ZD.x86." followed by the version.
    return L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Halvorn.Skyrill." + edition + L".x86." SKYRILL_VERSION;
  }

  // Names of one edition's installation inside this case's folders.
  void use(const std::wstring& e) {
    // Every helper below reads these fields, so a case that switches edition must call use() again
    // before running that edition's installer.
    edition = e;
    exe = e == L"X1ZD" ? x1zdExe : standardExe;
    // For edition e the install root is <local>\Programs\Halvorn\Skyrill\<e>, and the version
    // folder v<version>-x86 sits inside it.
    root = join(join(join(join(local, L"Programs"), L"Halvorn"), L"Skyrill"), e);
    version = join(root, L"v" SKYRILL_VERSION "-x86");
    program = join(version, L"Skyrill.exe");
    // The removal executable sits in the install root, not in the version folder, which is why it
    // survives a removal that deletes the version folder.
    removal = join(root, L"Remove-" SKYRILL_VERSION "-x86.exe");
    display = L"Skyrill " + e + L" " SKYRILL_VERSION " (x86)";
    startMenu = join(join(programs, L"Halvorn"), L"Skyrill " + e + L" " SKYRILL_VERSION " x86");
    desktopLink = join(desktop, display + L".lnk");
    key = keyOf(e);
  }

  std::wstring installQuestion() const {
    return L"Install " + display + L" for the current Windows user?\n\n" + version + kInstallEnd;
  }
  std::wstring installed() const {
    return L"Installation complete. Open Skyrill or Safe Start from the Start menu.\n\n" + version;
  }

  // Runs this edition's installer, or the executable named by which (such as the removal
  // executable). Its Yes/No questions are answered in order from answers. Every run, even one that
  // refuses, must end on its own with exit code 0, so a case's result shows in the boxes.
  Outcome run(std::deque<int> answers, const std::wstring& arguments = L"", const std::wstring& which = L"") {
    Outcome o = runSetup(which.empty() ? exe : which, arguments, std::move(answers));
    EXPECT_TRUE(o.finished) << "the installer did not end";
    EXPECT_EQ(o.exitCode, 0u);
    return o;
  }

  void expectBoxes(const Outcome& o, const std::vector<Expected>& expected) {
    // The count is asserted first so the loop never indexes past o.boxes; on a mismatch the
    // message lists every box that did appear.
    ASSERT_EQ(o.boxes.size(), expected.size()) << describe(o);
    for (size_t i = 0; i < expected.size(); ++i) {
      // Every box, question or not, must carry the edition's title.
      EXPECT_EQ(o.boxes[i].title, L"Skyrill " + edition + L" Setup") << i;
      EXPECT_EQ(o.boxes[i].question, expected[i].question) << i;
      EXPECT_EQ(e2e::narrow(o.boxes[i].text), e2e::narrow(expected[i].text)) << i;
    }
  }

  static std::string describe(const Outcome& o) {
    std::ostringstream out;
    for (const Box& b : o.boxes) out << (b.question ? "[question] " : "[box] ") << e2e::narrow(b.text) << "\n";
    return out.str();
  }

  // Every payload file of the installation is there and matches the installed manifest.
  void expectPayloadInstalled() {
    // Each manifest line is read as a whitespace-separated "<hex digest> <name>" pair, and every
    // listed file must hash to its digest.
    std::string manifest = readFile(join(version, L"SHA256.txt"));
    std::istringstream lines(manifest);
    std::string digest, name;
    std::vector<std::wstring> names = {L"SHA256.txt"};
    while (lines >> digest >> name) {
      names.push_back(e2e::wide(name));
      EXPECT_EQ(sky::sha256Hex(readFile(join(version, e2e::wide(name)))).value, digest) << name;
    }
    // The count includes SHA256.txt itself: 9 names for Standard and 10 for X1ZD, whose extra file
    // is X1ZD_Reference_Seed.json.
    EXPECT_EQ(names.size(), edition == L"X1ZD" ? 10u : 9u);
    std::vector<std::wstring> present = listNames(version);
    std::sort(present.begin(), present.end());
    std::sort(names.begin(), names.end());
    // Both lists are sorted and compared whole, so a missing or an extra file in the version
    // folder fails.
    EXPECT_EQ(present, names);
  }

  // Every shortcut must start the installed program from the version folder, using the program's
  // first icon.
  void expectLink(const std::wstring& path, const std::wstring& arguments, const std::wstring& description) {
    std::optional<Link> link = readLink(path);
    ASSERT_TRUE(link) << e2e::narrow(path);
    EXPECT_EQ(e2e::narrow(link->target), e2e::narrow(program));
    EXPECT_EQ(e2e::narrow(link->arguments), e2e::narrow(arguments));
    EXPECT_EQ(e2e::narrow(link->workingFolder), e2e::narrow(version));
    EXPECT_EQ(e2e::narrow(link->description), e2e::narrow(description));
    EXPECT_EQ(e2e::narrow(link->iconPath), e2e::narrow(program));
    EXPECT_EQ(link->iconIndex, 0);
  }

  // Every payload file, both Start-menu shortcuts and the uninstall entry are still there.
  void expectInstallationWhole() {
    // Used after a refused removal to show that nothing was partly taken away.
    expectPayloadInstalled();
    expectLink(join(startMenu, L"Skyrill.lnk"), L"", display);
    expectLink(join(startMenu, L"Safe Start.lnk"), L"--safe-start", display + L" Safe Start");
    EXPECT_EQ(readText(key, L"UninstallString"), L"\"" + removal + L"\" --uninstall");
  }

  void expectNothingInstalled() {
    EXPECT_FALSE(e2e::exists(root)) << e2e::narrow(root);
    EXPECT_FALSE(e2e::exists(join(programs, L"Halvorn")));
    // The desktop folder must be empty, with no shortcut left in it.
    EXPECT_TRUE(listNames(desktop).empty());
    EXPECT_FALSE(keyExists(key));
  }

  std::wstring standardExe, x1zdExe, base, local, programs, desktop;
  std::wstring edition, exe, root, version, program, removal, display, startMenu, desktopLink, key;
};

TEST_F(SetupE2E, InstallsFilesShortcutsAndRegistration) {
  // Yes to installing and Yes to the desktop shortcut; with nothing installed, the first run shows
  // exactly three boxes.
  Outcome o = run({IDYES, IDYES});
  expectBoxes(o, {{true, installQuestion()}, {true, L"Create a desktop shortcut?"}, {false, installed()}});
  std::cout << "[ measure ] install under Wine, boxes answered at once: " << o.seconds << " s\n";
  // Recorded as a test property as well as printed, so the timing appears in the test report.
  RecordProperty("install_seconds", std::to_string(o.seconds));

  expectPayloadInstalled();
  // The removal executable is a byte-for-byte copy of the installer that ran.
  EXPECT_EQ(readFile(removal), readFile(exe));
  expectLink(join(startMenu, L"Skyrill.lnk"), L"", display);
  expectLink(join(startMenu, L"Safe Start.lnk"), L"--safe-start", display + L" Safe Start");
  expectLink(desktopLink, L"", display);

  EXPECT_EQ(readText(key, L"DisplayName"), display);
  EXPECT_EQ(readText(key, L"DisplayVersion"), L"" SKYRILL_VERSION);
  EXPECT_EQ(readText(key, L"Publisher"), L"Halvorn Software");
  EXPECT_EQ(readText(key, L"InstallLocation"), version);
  EXPECT_EQ(readText(key, L"DisplayIcon"), program);
  EXPECT_EQ(readText(key, L"UninstallString"), L"\"" + removal + L"\" --uninstall");

  // Again over the intact installation: the same questions and the same report.
  o = run({IDYES, IDNO});
  expectBoxes(o, {{true, installQuestion()}, {true, L"Create a desktop shortcut?"}, {false, installed()}});
  expectPayloadInstalled();

  // The removal executable takes everything away again but itself and the install root.
  o = run({IDYES}, L"--uninstall", removal);
  expectBoxes(o, {{true, kRemoveQuestion}, {false, kRemoved}});
  EXPECT_FALSE(e2e::exists(version));
  EXPECT_FALSE(e2e::exists(startMenu));
  EXPECT_FALSE(e2e::exists(desktopLink));
  EXPECT_FALSE(keyExists(key));
  EXPECT_TRUE(e2e::exists(removal));
}

TEST_F(SetupE2E, EditedFileStopsReinstallAndSurvivesRemoval) {
  // Installs with no desktop shortcut. Then a changed file makes the reinstall stop after its
  // first question with a box naming that file, and the file keeps the operator's bytes.
  run({IDYES, IDNO});
  const std::wstring edited = join(version, L"Startup_Instructions.txt");
  writeFile(edited, "my own notes\r\n");
  Outcome o = run({IDYES});
  expectBoxes(o, {{true, installQuestion()},
                  {false, L"existing installation differs: Startup_Instructions.txt; rename this program folder "
                          L"before reinstalling"}});
  EXPECT_EQ(readFile(edited), "my own notes\r\n");

  // Removal run by the installer itself with --uninstall: the edited file stays, and it is the
  // only name left in the version folder.
  o = run({IDYES}, L"--uninstall");
  expectBoxes(o, {{true, kRemoveQuestion}, {false, kRemoved}});
  EXPECT_EQ(listNames(version), std::vector<std::wstring>{L"Startup_Instructions.txt"});
  EXPECT_EQ(readFile(edited), "my own notes\r\n");
  EXPECT_FALSE(e2e::exists(startMenu));
  EXPECT_FALSE(keyExists(key));
}

TEST_F(SetupE2E, DeletedFileStopsReinstall) {
  run({IDYES, IDNO});
  ASSERT_TRUE(DeleteFileW(join(version, L"Safe_Start.cmd").c_str()));
  Outcome o = run({IDYES});
  expectBoxes(o, {{true, installQuestion()}, {false, L"existing installation differs: Safe_Start.cmd"}});
  EXPECT_FALSE(e2e::exists(join(version, L"Safe_Start.cmd")));
}

TEST_F(SetupE2E, RemovalWithNothingInstalledReportsCompletion) {
  // Even with nothing installed, the removal asks its question and reports completion; it must not
  // create any folder or key.
  Outcome o = run({IDYES}, L"--uninstall");
  expectBoxes(o, {{true, kRemoveQuestion}, {false, kRemoved}});
  expectNothingInstalled();
}

TEST_F(SetupE2E, NoToTheFirstQuestionChangesNothing) {
  Outcome o = run({IDNO});
  expectBoxes(o, {{true, installQuestion()}});
  expectNothingInstalled();
}

TEST_F(SetupE2E, WithoutADesktopFolderNoDesktopQuestion) {
  // With the desktop folder missing, the desktop question is skipped and the installer does not
  // create the folder.
  e2e::removeTree(desktop);
  Outcome o = run({IDYES});
  expectBoxes(o, {{true, installQuestion()}, {false, installed()}});
  EXPECT_FALSE(e2e::exists(desktop));
}

TEST_F(SetupE2E, RunningProgramOfTheSameEditionBlocks) {
  // The test holds the Standard edition's lock mutex itself. The installer must then show only the
  // busy box, which is not a question, so the two answers go unused.
  HANDLE mine = CreateMutexW(nullptr, FALSE, e2e::wide(sky::lockName(sky::editionId(sky::Edition::standard))).c_str());
  ASSERT_NE(mine, nullptr);
  Outcome o = run({IDYES, IDYES});
  expectBoxes(o, {{false, kBusy}});
  expectNothingInstalled();

  // The other edition's installer is not held up by it.
  use(L"X1ZD");
  // The mutex is closed only after this run, so the X1ZD installer started while the Standard lock
  // was still held.
  o = run({IDNO});
  expectBoxes(o, {{true, installQuestion()}});
  CloseHandle(mine);
}

TEST_F(SetupE2E, RemovalExecutableWithoutArgumentsInstalls) {
  run({IDYES, IDNO});
  ASSERT_TRUE(DeleteFileW(join(startMenu, L"Skyrill.lnk").c_str()));
  // Without arguments the removal executable acts as the installer. It asks the same questions and
  // puts back the deleted shortcut.
  Outcome o = run({IDYES, IDNO}, L"", removal);
  expectBoxes(o, {{true, installQuestion()}, {true, L"Create a desktop shortcut?"}, {false, installed()}});
  expectLink(join(startMenu, L"Skyrill.lnk"), L"", display);
}

// A read-only installed file with the payload's bytes goes like the others; an edited one stays,
// read-only as the operator left it.
TEST_F(SetupE2E, ReadOnlyInstalledFilesAreRemoved) {
  run({IDYES, IDNO});
  const std::wstring guide = join(version, L"Skyrill_Operating_Guide.pdf"), notes = join(version, L"Startup_Instructions.txt");
  writeFile(notes, "my own notes\r\n");
  // The guide keeps the payload's bytes and the notes do not; both are made read-only.
  for (const std::wstring& f : {guide, notes}) ASSERT_TRUE(SetFileAttributesW(f.c_str(), FILE_ATTRIBUTE_READONLY));
  Outcome o = run({IDYES}, L"--uninstall", removal);
  expectBoxes(o, {{true, kRemoveQuestion}, {false, kRemoved}});
  EXPECT_EQ(listNames(version), std::vector<std::wstring>{L"Startup_Instructions.txt"});
  EXPECT_NE(GetFileAttributesW(notes.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  EXPECT_FALSE(e2e::exists(startMenu));
  EXPECT_FALSE(keyExists(key));
  // Clears the attribute so that TearDown's removeTree can delete the case folder.
  SetFileAttributesW(notes.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A file that another program holds open stops the removal before anything is deleted; once it is
// closed, the removal completes.
TEST_F(SetupE2E, AFileHeldOpenKeepsTheInstallationWhole) {
  run({IDYES, IDNO});
  const std::wstring guide = join(version, L"Skyrill_Operating_Guide.pdf");
  // The file is shared for reading only, so the removal cannot delete or write it while this
  // handle is open.
  HANDLE reader = CreateFileW(guide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  Outcome o = run({IDYES}, L"--uninstall", removal);
  ASSERT_EQ(o.boxes.size(), 2u) << describe(o);
  // Between this start and the fixed end the box carries system error text that can vary, so only
  // the two ends are compared.
  const std::string text = e2e::narrow(o.boxes[1].text), start = "Nothing was removed: open " + e2e::narrow(guide) + ": ";
  const std::string end =
      "\n\nAnother program has this file open (Skyrill itself is not running). Close that program, then run the "
      "removal again.";
  EXPECT_EQ(text.rfind(start, 0), 0u) << text;
  // The size check keeps compare's start position inside text.
  EXPECT_TRUE(text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0) << text;
  expectInstallationWhole();

  CloseHandle(reader);
  o = run({IDYES}, L"--uninstall", removal);
  expectBoxes(o, {{true, kRemoveQuestion}, {false, kRemoved}});
  EXPECT_FALSE(e2e::exists(version));
  EXPECT_FALSE(e2e::exists(startMenu));
  EXPECT_FALSE(keyExists(key));
}

// Staging folders that a killed installer left behind go with the next installation or removal;
// a folder of that name that holds anything else stays.
TEST_F(SetupE2E, LeftoverStagingFoldersAreCleanedUp) {
  // killed holds only an installer file name and must go; foreign holds a file of another name and
  // must stay.
  const std::wstring killed = join(root, L".sk-setup-4242"), foreign = join(root, L".sk-setup-77");
  makeFolders(killed);
  writeFile(join(killed, L"Skyrill.exe"), "MZ half written");
  makeFolders(foreign);
  writeFile(join(foreign, L"letter.txt"), "not the installer's");
  run({IDYES, IDNO});
  EXPECT_FALSE(e2e::exists(killed));
  EXPECT_TRUE(e2e::exists(join(foreign, L"letter.txt")));
  expectPayloadInstalled();

  makeFolders(killed);
  // A folder holding only an empty manifest is also removed, this time by the removal run.
  writeFile(join(killed, L"SHA256.txt"), "");
  Outcome o = run({IDYES}, L"--uninstall", removal);
  expectBoxes(o, {{true, kRemoveQuestion}, {false, kRemoved}});
  EXPECT_FALSE(e2e::exists(killed));
  EXPECT_FALSE(e2e::exists(version));
  EXPECT_TRUE(e2e::exists(foreign));
}

TEST_F(SetupE2E, X1zdEditionInstallsAndRemovesItsOwnNames) {
  use(L"X1ZD");
  Outcome o = run({IDYES, IDNO});
  expectBoxes(o, {{true, installQuestion()}, {true, L"Create a desktop shortcut?"}, {false, installed()}});
  expectPayloadInstalled();
  EXPECT_TRUE(e2e::exists(join(version, L"X1ZD_Reference_Seed.json")));
  EXPECT_EQ(readText(key, L"DisplayName"), display);
  o = run({IDYES}, L"--uninstall");
  expectBoxes(o, {{true, kRemoveQuestion}, {false, kRemoved}});
  EXPECT_FALSE(e2e::exists(version));
  EXPECT_FALSE(keyExists(key));
}

}  // namespace
}  // namespace setup_e2e
