/*
 * Tests setupMain by running it against FakePort, a scripted SetupPort that records each lock,
 * question, report, error, shortcut and registry call as one text event, with its known folders
 * inside a TempDir. payloadOf builds a zip whose manifest lists the SHA-256 of each accepted
 * entry, so a matching edition's payload passes the driver's package check. Each test then
 * compares the event sequence and the files and registry entries left behind. The tests cover
 * installation, runs that stop early, removal that keeps edited files, deletions made to fail
 * through platform::failNext, and leftover staging folders. The helpers names, boxTitle and
 * removalRequested are checked directly.
 */
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/sha256.h"
#include "platform/fault.h"
#include "platform/file.h"
#include "setup/driver.h"
#include "setup/payload.h"
#include "temp_dir.h"
#include "zip_builder.h"
#include "skyrill_version.h"

namespace sky::setup {
namespace {

using platform::joinPath;
using sky::testing::exists;
using sky::testing::readWholeFile;
using sky::testing::TempDir;
using sky::testing::writeNewFile;

// Tail of the install question; the expected "ask" event puts it right after the version folder
// path.
const std::string kInstallQuestionEnd =
    "\n\nNo original logs or saved workspaces will be changed. Close any running Skyrill instance first.";
const std::string kRemoveQuestion =
    "Remove installed program files and shortcuts? Saved workspaces, original logs and backups will remain.";
// Expected final report of every removal that ends well, including one where nothing was installed
// (RemovalEdges).
const std::string kRemoved =
    "Program removal finished. User data and modified files were retained. The removal executable may remain in "
    "the program parent folder.";

// Puts every name from acceptedNames into the zip with the content "content of <name>". It adds
// one manifest line "<hex digest>  <name>" per entry. The manifest itself is skipped in the loop,
// so it never lists itself, and it is appended last. Handing one edition's payload to another
// edition's setup gives an entry that edition does not accept
// (DamagedPayloadEndsBeforeAnyQuestion).
std::string payloadOf(std::string_view edition) {
  std::vector<sky::testing::ZipItem> items;
  std::string manifest;
  for (const std::string& name : acceptedNames(edition)) {
    if (name == kManifestName) continue;
    std::string data = "content of " + name;
    items.push_back({name, data});
    manifest += sha256Hex(data).value + "  " + name + "\n";
  }
  items.push_back({std::string(kManifestName), manifest});
  return sky::testing::buildZip(items);
}

// Windows seen by the driver: scripted answers, recorded boxes, shortcuts and registry writes, and
// known folders inside a test folder. Shortcut files are written as small text files so that the
// removal finds something to delete.
class FakePort : public SetupPort {
 public:
  // The platform and test helpers return an Error that tests false on success, hence EXPECT_FALSE.
  // The three folders become real directories so that shortcuts and the install root can be
  // written under them.
  explicit FakePort(const std::string& base) : base_(base) {
    folders_[kLocalAppData] = joinPath(base, "Local");
    folders_[kStartMenuPrograms] = joinPath(base, "Programs");
    folders_[kDesktop] = joinPath(base, "Desktop");
    for (const auto& [id, path] : folders_) EXPECT_FALSE(platform::createDirectory(path));
    self_ = joinPath(base, "SkyrillSetup.exe");
    // The driver copies this file as the removal executable: InstallsEverythingInOrder reads
    // "installer bytes" back from Remove-<version>-x86.exe.
    EXPECT_FALSE(writeNewFile(self_, "installer bytes"));
  }

  // Always fills why with the same text, but it only reaches the user when lockResult is failed
  // ("Could not obtain installation lock: Access is denied.").
  lockState lock(const std::string& name, std::string& why) override {
    events.push_back("lock " + name);
    why = "Access is denied.";
    return lockResult;
  }
  void release() override { events.push_back("release"); }
  // Ids erased by noDesktop or noLocalFolder give this error, whose text the driver reports
  // unchanged in the "no local application data folder" case.
  Result<std::string> folder(int id) override {
    auto f = folders_.find(id);
    if (f == folders_.end()) return Error::of("Windows folder lookup failed: 0x80070002");
    return f->second;
  }
  // Scripted answers are used front first. Once they run out every question is answered yes, so a
  // test that sets none installs and also gets the desktop shortcut.
  bool ask(const std::string& question) override {
    events.push_back("ask " + question);
    bool yes = answers.empty() || answers.front();
    if (!answers.empty()) answers.pop_front();
    return yes;
  }
  void report(const std::string& text) override { events.push_back("report " + text); }
  void fail(const std::string& text) override { events.push_back("error " + text); }
  // The shortcut is a text file holding "target arguments", which is enough for removal to find
  // and delete it.
  Error shortcut(const std::string& link, const std::string& target, const std::string& arguments,
                 const std::string& description) override {
    events.push_back("shortcut " + link + " | " + target + " | " + arguments + " | " + description);
    (void)platform::removeFile(link);  // a shortcut replaces the one before it, if any
    return writeNewFile(link, target + " " + arguments);
  }
  // Never fails; a second registration under the same key overwrites the first values.
  Error registerEntry(const std::string& key, const registryValues& values) override {
    events.push_back("register " + key);
    registry[key] = values;
    return {};
  }
  // A nonzero deleteResult is returned without erasing anything. Otherwise it returns 0 for a key
  // that existed and 2 for a missing one; RemovalEdges' "nothing installed" case still ends with
  // the normal removal report.
  long deleteEntry(const std::string& key) override {
    events.push_back("unregister " + key);
    if (deleteResult != 0) return deleteResult;
    return registry.erase(key) ? 0 : 2;
  }
  Result<std::string> ownPath() override { return self_; }

  // Makes the desktop lookup fail, so the driver asks no desktop question
  // (NoDesktopFolderNoDesktopQuestion).
  void noDesktop() { folders_.erase(kDesktop); }
  void noLocalFolder() { folders_.erase(kLocalAppData); }
  // Builds the expected install root from base_ rather than folders_, so it still works after
  // noLocalFolder. An empty rel gives the root itself. The Standard part fixes it to
  // Standard-edition runs.
  std::string local(std::string_view rel) const {
    std::string p = joinPath(base_, "Local");
    for (std::string_view part : {"Programs", "Halvorn", "Skyrill", "Standard"}) p = joinPath(p, part);
    return rel.empty() ? p : joinPath(p, rel);
  }
  // Uses folders_.at, which is safe here because kStartMenuPrograms is never erased.
  std::string startMenu(std::string_view name) const {
    return joinPath(joinPath(joinPath(folders_.at(kStartMenuPrograms), "Halvorn"), "Skyrill Standard " SKYRILL_VERSION " x86"), name);
  }
  // Built from base_, so it names the expected desktop link even after noDesktop.
  std::string desktopLink() const { return joinPath(joinPath(base_, "Desktop"), "Skyrill Standard " SKYRILL_VERSION " (x86).lnk"); }
  std::string self() const { return self_; }

  // Tests set lockResult, deleteResult and answers before a run and read events and registry
  // afterwards.
  lockState lockResult = lockState::obtained;
  long deleteResult = 0;
  std::deque<bool> answers;
  std::vector<std::string> events;
  std::map<std::string, registryValues> registry;

 private:
  std::string base_, self_;
  std::map<int, std::string> folders_;
};

const std::string kKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Halvorn.Skyrill.Standard.x86." SKYRILL_VERSION;

// With no scripted answers every question gets yes. The expected order is lock, install question,
// both Start menu shortcuts, registration, desktop question and desktop shortcut, then the report,
// with release after it.
TEST(SetupDriverTest, InstallsEverythingInOrder) {
  TempDir dir;
  FakePort port(dir.path());
  const std::string payload = payloadOf("Standard");
  EXPECT_EQ(setupMain(port, payload, "Standard", {}), 0);

  // Program files go in a "v<version>-x86" folder under the install root, and both shortcuts
  // target Skyrill.exe there.
  const std::string version = port.local("v" SKYRILL_VERSION "-x86"), program = joinPath(version, "Skyrill.exe");
  const std::vector<std::string> expected = {
      "lock Local\\Halvorn.Skyrill.standard",
      "ask Install Skyrill Standard " SKYRILL_VERSION " (x86) for the current Windows user?\n\n" + version + kInstallQuestionEnd,
      "shortcut " + port.startMenu("Skyrill.lnk") + " | " + program + " |  | Skyrill Standard " SKYRILL_VERSION " (x86)",
      "shortcut " + port.startMenu("Safe Start.lnk") + " | " + program +
          " | --safe-start | Skyrill Standard " SKYRILL_VERSION " (x86) Safe Start",
      "register " + kKey,
      "ask Create a desktop shortcut?",
      "shortcut " + port.desktopLink() + " | " + program + " |  | Skyrill Standard " SKYRILL_VERSION " (x86)",
      "report Installation complete. Open Skyrill or Safe Start from the Start menu.\n\n" + version,
      "release"};
  EXPECT_EQ(port.events, expected);

  // Each verified payload entry must be installed byte for byte in the version folder.
  auto verified = files(payload, "Standard");
  for (const auto& [name, bytes] : verified.value) EXPECT_EQ(readWholeFile(joinPath(version, name)), bytes);
  // The removal executable sits in the install root, outside the version folder, as a copy of the
  // running installer.
  const std::string removal = port.local("Remove-" SKYRILL_VERSION "-x86.exe");
  EXPECT_EQ(readWholeFile(removal), "installer bytes");
  // UninstallString quotes the removal path and adds --uninstall, the exact first argument that
  // removalRequested accepts.
  const registryValues values = {{"DisplayName", "Skyrill Standard " SKYRILL_VERSION " (x86)"},
                                 {"DisplayVersion", SKYRILL_VERSION},
                                 {"Publisher", "Halvorn Software"},
                                 {"InstallLocation", version},
                                 {"DisplayIcon", program},
                                 {"UninstallString", "\"" + removal + "\" --uninstall"}};
  EXPECT_EQ(port.registry[kKey], values);
}

TEST(SetupDriverTest, NamesOfTheX1zdEdition) {
  // For X1ZD, desktopShortcut is false and the Start menu folder is built under the third
  // argument.
  setupNames n = names("X1ZD", "C:", "P", std::nullopt);
  EXPECT_EQ(n.displayName, "Skyrill X1ZD " SKYRILL_VERSION " (x86)");
  EXPECT_EQ(n.uninstallKey, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Halvorn.Skyrill.X1ZD.x86." SKYRILL_VERSION);
  EXPECT_EQ(n.startMenuFolder, joinPath(joinPath("P", "Halvorn"), "Skyrill X1ZD " SKYRILL_VERSION " x86"));
  EXPECT_FALSE(n.desktopShortcut);
  EXPECT_EQ(boxTitle("X1ZD"), "Skyrill X1ZD Setup");

  TempDir dir;
  FakePort port(dir.path());
  // Declining the install question ends the run, so only the lock event at the front is checked.
  port.answers = {false};
  setupMain(port, payloadOf("X1ZD"), "X1ZD", {});
  EXPECT_EQ(port.events.front(), "lock Local\\Halvorn.Skyrill.x1zd");  // the desktop program's lock
}

TEST(SetupDriverTest, SecondInstallOverAnIntactOneCompletesAgain) {
  TempDir dir;
  FakePort port(dir.path());
  const std::string payload = payloadOf("Standard");
  setupMain(port, payload, "Standard", {});
  port.events.clear();
  // Yes to install, no to the desktop shortcut. A second install over the first must still finish
  // without any error event.
  port.answers = {true, false};  // no desktop shortcut this time
  setupMain(port, payload, "Standard", {});
  ASSERT_FALSE(port.events.empty());
  // rfind(prefix, 0) == 0 tests for a prefix; the report is second to last because release comes
  // last.
  EXPECT_EQ(port.events[port.events.size() - 2].rfind("report Installation complete.", 0), 0u);
  for (const std::string& e : port.events) EXPECT_NE(e.rfind("error", 0), 0u) << e;
}

// In every case no install root, no Halvorn Start menu folder and no registry entry may exist
// afterwards. An empty error means the run ends with release alone.
TEST(SetupDriverTest, StopsWithoutChangingAnything) {
  struct Case {
    const char* name;
    void (*prepare)(FakePort&);
    std::string error;  // empty: ends quietly
  };
  const Case cases[] = {
      {"No to the install question", [](FakePort& p) { p.answers = {false}; }, ""},
      {"the edition's lock is held", [](FakePort& p) { p.lockResult = lockState::held; },
       "Close the running Skyrill application or setup for this edition first."},
      {"the lock cannot be made", [](FakePort& p) { p.lockResult = lockState::failed; },
       "Could not obtain installation lock: Access is denied."},
      {"no local application data folder", [](FakePort& p) { p.noLocalFolder(); },
       "Windows folder lookup failed: 0x80070002"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    FakePort port(dir.path());
    c.prepare(port);
    setupMain(port, payloadOf("Standard"), "Standard", {});
    EXPECT_FALSE(exists(port.local(""))) << c.name;
    EXPECT_FALSE(exists(joinPath(joinPath(dir.path(), "Programs"), "Halvorn"))) << c.name;
    EXPECT_TRUE(port.registry.empty()) << c.name;
    EXPECT_EQ(port.events.back(), c.error.empty() ? "release" : "error " + c.error) << c.name;
    // The lock-failure case is left out of the release-before-error check.
    if (!c.error.empty() && c.name != std::string("the lock cannot be made")) {
      EXPECT_EQ(port.events[port.events.size() - 2], "release") << c.name;  // lock held until the run ends
    }
  }
}

TEST(SetupDriverTest, DamagedPayloadEndsBeforeAnyQuestion) {
  TempDir dir;
  FakePort port(dir.path());
  // An X1ZD payload given to Standard setup fails the package check after the lock is taken and
  // before any question. The error is reported after release.
  setupMain(port, payloadOf("X1ZD"), "Standard", {});
  EXPECT_EQ(port.events, (std::vector<std::string>{"lock Local\\Halvorn.Skyrill.standard", "release",
                                                   "error invalid package entry: X1ZD_Reference_Seed.json"}));
}

TEST(SetupDriverTest, NoDesktopFolderNoDesktopQuestion) {
  TempDir dir;
  FakePort port(dir.path());
  port.noDesktop();
  setupMain(port, payloadOf("Standard"), "Standard", {});
  // The match is lowercase, so it also catches the "Create a desktop shortcut?" question.
  for (const std::string& e : port.events) EXPECT_EQ(e.find("desktop"), std::string::npos) << e;
  EXPECT_EQ(port.events[port.events.size() - 2].rfind("report Installation complete.", 0), 0u);
}

TEST(SetupDriverTest, DifferentRemovalExecutableStopsBeforeRegistration) {
  TempDir dir;
  FakePort port(dir.path());
  // A removal executable with other contents already sits in the install root before the run.
  ASSERT_FALSE(platform::createDirectories(port.local("")));
  ASSERT_FALSE(writeNewFile(port.local("Remove-" SKYRILL_VERSION "-x86.exe"), "another build"));
  setupMain(port, payloadOf("Standard"), "Standard", {});
  // The driver keeps that file and installs the version folder, but it stops before registering
  // and ends on this error.
  EXPECT_EQ(port.events.back(),
            "error existing removal executable differs; program files are installed but registration not updated");
  EXPECT_TRUE(port.registry.empty());
  EXPECT_TRUE(exists(port.local("v" SKYRILL_VERSION "-x86")));
  EXPECT_EQ(readWholeFile(port.local("Remove-" SKYRILL_VERSION "-x86.exe")), "another build");
}

// Removal deletes only files that still match what it installed. An edited file stays, and so does
// its version folder. The removal executable and the install root also stay.
TEST(SetupDriverTest, RemovalTakesOnlyWhatItInstalled) {
  TempDir dir;
  FakePort port(dir.path());
  const std::string payload = payloadOf("Standard");
  setupMain(port, payload, "Standard", {});
  const std::string version = port.local("v" SKYRILL_VERSION "-x86");
  const std::string edited = joinPath(version, "Startup_Instructions.txt");
  ASSERT_FALSE(platform::removeFile(edited));
  ASSERT_FALSE(writeNewFile(edited, "my own notes"));

  port.events.clear();
  // Arguments after --uninstall are ignored; with no answers scripted, the removal question gets
  // yes.
  setupMain(port, payload, "Standard", {"--uninstall", "ignored"});
  EXPECT_EQ(port.events, (std::vector<std::string>{"lock Local\\Halvorn.Skyrill.standard", "ask " + kRemoveQuestion,
                                                   "unregister " + kKey, "report " + kRemoved, "release"}));
  auto left = platform::listDirectory(version);
  ASSERT_TRUE(left.ok());
  EXPECT_EQ(left.value, std::vector<std::string>{"Startup_Instructions.txt"});
  EXPECT_EQ(readWholeFile(edited), "my own notes");
  EXPECT_FALSE(exists(port.startMenu("")));
  EXPECT_FALSE(exists(port.desktopLink()));
  EXPECT_TRUE(exists(port.local("Remove-" SKYRILL_VERSION "-x86.exe")));
  EXPECT_TRUE(port.registry.empty());

  // Without the edited file the version folder goes too; the install root and removal executable stay.
  ASSERT_FALSE(platform::removeFile(edited));
  // Second removal, run once the edited file is gone.
  setupMain(port, payload, "Standard", {"--uninstall"});
  EXPECT_FALSE(exists(version));
  EXPECT_TRUE(exists(port.local("Remove-" SKYRILL_VERSION "-x86.exe")));
  EXPECT_EQ(port.events[port.events.size() - 2], "report " + kRemoved);
}

// Each case checks only the final event once release is taken out, because the relative position
// of release and the final error is not what is tested here.
TEST(SetupDriverTest, RemovalEdges) {
  struct Case {
    const char* name;
    bool installFirst;
    long deleteResult;
    const char* failRemove;
    std::string last;
  };
  const Case cases[] = {
      {"nothing installed", false, 0, nullptr, "report " + kRemoved},
      {"the key cannot be deleted", true, 5, nullptr,
       "error Program files removed but uninstall registry entry could not be removed: 5"},
      {"an installed file cannot be deleted", true, 0, "open Skyrill.exe: in use",
       "error Nothing was removed: open Skyrill.exe: in use\n\nAnother program has this file open (Skyrill "
       "itself is not running). Close that program, then run the removal again."},
  };
  for (const Case& c : cases) {
    TempDir dir;
    FakePort port(dir.path());
    const std::string payload = payloadOf("Standard");
    if (c.installFirst) setupMain(port, payload, "Standard", {});
    port.deleteResult = c.deleteResult;
    platform::FailureScope scope;
    // Makes the next hold operation fail with this text. The error is expected to start with
    // "Nothing was removed" and add advice to close the other program.
    if (c.failRemove) platform::failNext(platform::FileOp::hold, 1, c.failRemove);
    setupMain(port, payload, "Standard", {"--uninstall"});
    std::erase(port.events, "release");
    EXPECT_EQ(port.events.back(), c.last) << c.name;
  }
}

// A file that cannot go keeps the whole installation: files, shortcuts and the uninstall entry, so
// that the removal can simply be run again once the cause is gone.
TEST(SetupDriverTest, RemovalThatCannotDeleteAFileKeepsTheInstallationWhole) {
  TempDir dir;
  FakePort port(dir.path());
  const std::string payload = payloadOf("Standard");
  setupMain(port, payload, "Standard", {});
  const std::string version = port.local("v" SKYRILL_VERSION "-x86");
  auto before = platform::listDirectory(version);
  ASSERT_TRUE(before.ok());
  {
    platform::FailureScope scope;
    // The injected failure is confined to this block, so the later removal at the end of the test
    // runs without it.
    platform::failNext(platform::FileOp::hold, 1, "open Skyrill_Operating_Guide.pdf: in use", 7);
    port.events.clear();
    setupMain(port, payload, "Standard", {"--uninstall"});
  }
  ASSERT_EQ(port.events.size(), 4u);  // lock, question, release, error: nothing unregistered
  EXPECT_EQ(port.events[3].rfind("error Nothing was removed: open Skyrill_Operating_Guide.pdf: in use", 0), 0u)
      << port.events[3];
  auto after = platform::listDirectory(version);
  ASSERT_TRUE(after.ok());
  // The same number of entries proves no installed file was deleted. The shortcuts and the
  // uninstall key must still exist as well.
  EXPECT_EQ(after.value.size(), before.value.size());
  for (const char* link : {"Skyrill.lnk", "Safe Start.lnk"}) EXPECT_TRUE(exists(port.startMenu(link))) << link;
  EXPECT_TRUE(exists(port.desktopLink()));
  EXPECT_EQ(port.registry.count(kKey), 1u);

  // Run again with no failure injected, the same removal now completes and clears the version
  // folder and the key.
  setupMain(port, payload, "Standard", {"--uninstall"});
  EXPECT_EQ(port.events[port.events.size() - 2], "report " + kRemoved);
  EXPECT_FALSE(exists(version));
  EXPECT_TRUE(port.registry.empty());
}

// Staging folders that a killed installer left go with the next installation or removal.
TEST(SetupDriverTest, InstallAndRemovalTidyLeftoverStagingFolders) {
  // In both modes a staging folder in the install root holding a partial Skyrill.exe must be gone
  // after the run. Afterwards the version folder exists only when the run was an install.
  for (bool removal : {false, true}) {
    SCOPED_TRACE(removal ? "removal" : "installation");
    TempDir dir;
    FakePort port(dir.path());
    const std::string payload = payloadOf("Standard");
    if (removal) setupMain(port, payload, "Standard", {});
    const std::string staging = port.local(".sk-setup-12345");
    ASSERT_FALSE(platform::createDirectories(staging));
    ASSERT_FALSE(writeNewFile(joinPath(staging, "Skyrill.exe"), "half"));
    setupMain(port, payload, "Standard", removal ? std::vector<std::string>{"--uninstall"} : std::vector<std::string>{});
    EXPECT_FALSE(exists(staging));
    EXPECT_EQ(exists(port.local("v" SKYRILL_VERSION "-x86")), !removal);
  }
}

// Only an exact "--uninstall" as the first argument selects removal: case, position and trailing
// spaces all count, and later arguments do not matter.
TEST(SetupDriverTest, OnlyAnExactFirstArgumentSelectsRemoval) {
  EXPECT_TRUE(removalRequested({"--uninstall"}));
  EXPECT_TRUE(removalRequested({"--uninstall", "x"}));
  EXPECT_FALSE(removalRequested({}));
  EXPECT_FALSE(removalRequested({"--UNINSTALL"}));
  EXPECT_FALSE(removalRequested({"x", "--uninstall"}));
  EXPECT_FALSE(removalRequested({"--uninstall "}));
}

}  // namespace
}  // namespace sky::setup
