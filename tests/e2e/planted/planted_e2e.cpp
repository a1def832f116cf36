// Planted libraries: a marker library copied under the names of the system libraries our programs load
// (directly or through other system libraries) into a folder beside a copy of each program. The harness
// runs this driver, and so every program it starts, with WINEDLLOVERRIDES telling Wine to prefer a
// library found beside the program for those names, as Windows does for names outside its KnownDLLs
// (Wine honours the variable only from the environment the first program started with, not from a
// started program's environment block). No marker may appear, and every program must still start:
// Skyrill.exe logs the end of its start-up and closes, SkyrillSetup.exe asks its first question,
// SkyrillQuery.exe answers --help and makes a directory import.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "skyrill.h"

namespace e2e {
namespace {

const wchar_t* const kPlantedNames[] = {L"version", L"uxtheme", L"dwmapi",  L"comctl32", L"shell32",
                                        L"ole32",   L"bcrypt",  L"shlwapi", L"imm32"};

// What the marker library creates beside itself when a process loads it.
const wchar_t* const kMarkerPattern = L"*.loaded";

std::wstring folderOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L"\\/")); }
std::wstring nameOf(const std::wstring& path) { return path.substr(path.find_last_of(L"\\/") + 1); }

// The marker library, built beside this driver.
std::wstring markerLibrary() {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  return join(folderOf(self), L"skyrill_marker.dll");
}

void copy(const std::wstring& from, const std::wstring& to) {
  if (!CopyFileW(from.c_str(), to.c_str(), FALSE)) {
    throw std::runtime_error("copy " + narrow(from) + " to " + narrow(to) + ": error " +
                             std::to_string(GetLastError()));
  }
}

// The names WINEDLLOVERRIDES ("a,b=n,b;c=d;...") makes Wine look for beside the program first.
std::set<std::wstring> preferredNative() {
  std::set<std::wstring> names;
  std::wstring all = env(L"WINEDLLOVERRIDES") + L";";
  for (size_t start = 0, end; (end = all.find(L';', start)) != std::wstring::npos; start = end + 1) {
    std::wstring entry = all.substr(start, end - start);
    size_t eq = entry.find(L'=');
    if (eq == std::wstring::npos || entry.compare(eq + 1, 1, L"n") != 0) continue;
    std::wstring list = entry.substr(0, eq) + L",";
    for (size_t a = 0, b; (b = list.find(L',', a)) != std::wstring::npos; a = b + 1) names.insert(list.substr(a, b - a));
  }
  return names;
}

std::string joined(const std::vector<std::wstring>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + narrow(n);
  return out;
}

// A case folder whose "program" folder holds a copy of the program and the planted libraries.
struct Planted {
  CaseFolder folder;
  std::wstring programFolder;
  std::wstring exe;

  Planted(const std::string& name, const std::wstring& program)
      : folder(name), programFolder(join(folder.root, L"program")), exe(join(programFolder, nameOf(program))) {
    makeFolders(programFolder);
    copy(program, exe);
    for (const wchar_t* lib : kPlantedNames) copy(markerLibrary(), join(programFolder, std::wstring(lib) + L".dll"));
  }

  std::map<std::wstring, std::wstring> environment() const { return folder.environment(); }

  std::vector<std::wstring> markers() const { return listFiles(programFolder, kMarkerPattern); }
};

// Runs the program's start-up check; a failure (a window or box that never came) is recorded, so that
// the case still says which planted libraries were loaded.
void expectStart(const std::function<void()>& start) {
  try {
    start();
  } catch (const std::exception& e) {
    ADD_FAILURE() << "did not start: " << e.what();
  }
}

// The harness lets a planted copy be found first, and the marker library does write its marker when it
// is loaded: without these, every case below would pass whatever the programs do.
TEST(PlantedLibraries, HarnessPrefersPlantedLibrariesAndTheMarkerWorks) {
  std::set<std::wstring> preferred = preferredNative();
  for (const wchar_t* lib : kPlantedNames) EXPECT_TRUE(preferred.count(lib)) << narrow(lib) << " is not preferred native";

  CaseFolder folder("planted-control");
  std::wstring copyPath = join(folder.root, L"control.dll");
  copy(markerLibrary(), copyPath);
  HMODULE loaded = LoadLibraryW(copyPath.c_str());
  ASSERT_NE(loaded, nullptr) << "error " << GetLastError();
  FreeLibrary(loaded);
  EXPECT_EQ(listFiles(folder.root, kMarkerPattern), std::vector<std::wstring>{L"control.dll.loaded"});
}

class DesktopProgram : public ::testing::TestWithParam<const char*> {};

TEST_P(DesktopProgram, LoadsNoPlantedLibraryFromStartToItsFileDialog) {
  Build b = build(GetParam());
  ASSERT_FALSE(b.exe.empty()) << "Skyrill.exe (" << GetParam() << ") is not built";
  Planted planted(std::string("planted-skyrill-") + GetParam(), b.exe);
  expectStart([&] {
    Skyrill app(Build{b.edition, planted.exe}, planted.folder, {}, planted.environment(), planted.programFolder);
    app.waitReady();
    // Limited to the system directory, not the weaker fallback.
    for (const auto& line : app.logLines()) EXPECT_EQ(line.find("SetDefaultDllDirectories"), std::string::npos) << line;
    // The file dialog brings in the shell's libraries.
    postCommand(app.main(), command::openSnapshot);
    HWND dialog = waitFileDialog(app.pid());
    click(GetDlgItem(dialog, IDCANCEL));
    EXPECT_TRUE(waitUntil([&] { return !IsWindow(dialog); }));
    EXPECT_EQ(app.close(), std::optional<DWORD>(0));
  });
  EXPECT_EQ(joined(planted.markers()), "") << "planted libraries loaded by Skyrill.exe";
}

INSTANTIATE_TEST_SUITE_P(Editions, DesktopProgram, ::testing::Values("standard", "x1zd"));

class Installer : public ::testing::TestWithParam<const char*> {};

TEST_P(Installer, LoadsNoPlantedLibraryAndAsksItsFirstQuestion) {
  std::string edition = GetParam();
  std::wstring setup = env(edition == "x1zd" ? L"SKYRILL_SETUP_X1ZD" : L"SKYRILL_SETUP_STANDARD");
  ASSERT_TRUE(!setup.empty() && exists(setup)) << "SkyrillSetup.exe (" << edition << ") is not built";
  Planted planted("planted-setup-" + edition, setup);
  expectStart([&] {
    Program setupProgram = Program::start(planted.exe, {}, planted.environment(), planted.programFolder);
    Box box = waitBox(setupProgram.pid());
    // The install question (Yes / No), not an error box: the installer came up whole.
    EXPECT_TRUE(box.has(IDYES) && box.has(IDNO)) << narrow(box.message);
    answer(box, box.has(IDNO) ? IDNO : IDOK);
    EXPECT_TRUE(setupProgram.waitExit().has_value()) << "the installer still runs after No";
  });
  EXPECT_EQ(joined(planted.markers()), "") << "planted libraries loaded by SkyrillSetup.exe";
}

INSTANTIATE_TEST_SUITE_P(Editions, Installer, ::testing::Values("standard", "x1zd"));

TEST(PlantedLibraries, QueryLoadsNoneAndRuns) {
  std::wstring query = queryExe();
  ASSERT_FALSE(query.empty()) << "SkyrillQuery.exe is not built";
  Planted planted("planted-query", query);
  // A directory import made into a new snapshot: the source's SHA-256 (bcrypt) and a new private
  // file (advapi32), besides the plain --help.
  std::wstring list = join(planted.folder.root, L"bands.txt");
  std::wstring out = join(planted.folder.root, L"after.json");
  writeFile(list, "Q4N CD60\nQ7GE IG05\n");
  const std::vector<std::vector<std::wstring>> runs = {
      {L"--help"},
      {L"directory", L"--new", L"--kind", L"bandlist", L"--file", list, L"--band", L"144", L"--out", out}};
  for (const auto& args : runs) {
    Program run = Program::start(planted.exe, args, planted.environment(), planted.programFolder);
    EXPECT_EQ(run.waitExit(), std::optional<DWORD>(0)) << narrow(args[0]);
  }
  EXPECT_TRUE(exists(out));
  EXPECT_EQ(joined(planted.markers()), "") << "planted libraries loaded by SkyrillQuery.exe";
}

}  // namespace
}  // namespace e2e
