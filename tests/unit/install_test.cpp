/*
 * Tests installFiles, which puts a payload of named files into a version folder. A fresh install
 * must leave only the version folder, with no staging folder beside it. An intact installation is
 * only compared and never rewritten. A differing installation stops with an error that names the
 * differing file, and a version path that is not a real directory is refused. Failures are
 * injected through shared platform state (FailureScope, failNext, clearFailures, pendingFailures),
 * so each test arms them just before the call under test and clears them before checking the
 * result.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <string>
#include <vector>

#include "platform/fault.h"
#include "platform/file.h"
#include "setup/install.h"
#include "temp_dir.h"

namespace sky::setup {
namespace {

using platform::failNext;
using platform::FailureScope;
using platform::joinPath;
using sky::testing::exists;
using sky::testing::readWholeFile;
using sky::testing::TempDir;
using sky::testing::writeNewFile;

// Holds one 3000-byte file and one empty file, so comparisons meet both a large size and a zero
// size; the differing-installation cases change these lengths by a single byte.
const payloadFiles kPayload = {{"Skyrill.exe", std::string(3000, 'x')},
                               {"Safe_Start.cmd", "@echo off\r\nstart \"\" \"%~dp0Skyrill.exe\" --safe-start\r\n"},
                               {"Startup_Instructions.txt", "Close running instances first.\n"},
                               {"Empty.txt", ""},
                               {"SHA256.txt", "digests\n"}};

// A failed listing records a non-fatal failure with its error text and still returns the value, so
// callers compare vectors and can detect any change in the names.
std::vector<std::string> namesIn(const std::string& folder) {
  auto list = platform::listDirectory(folder);
  EXPECT_TRUE(list.ok()) << list.error.text();
  return list.value;
}

// Checks every payload file byte for byte, then checks the entry count: the payload plus `others`
// files the operator added, so any stray staging or partial file makes the count too high.
void expectInstalled(const std::string& version, size_t others = 0) {
  for (const auto& [name, bytes] : kPayload) EXPECT_EQ(readWholeFile(joinPath(version, name)), bytes) << name;
  EXPECT_EQ(namesIn(version).size(), kPayload.size() + others);
}

// Neither parent of the version folder exists yet. installFiles returns an Error that tests false
// on success. The final check on root shows that any staging folder is gone after success.
TEST(InstallFilesTest, FreshInstallThroughOneStagingFolder) {
  TempDir dir;
  std::string root = joinPath(joinPath(dir.path(), "Programs"), "Standard");  // parents made too
  std::string version = joinPath(root, "v0.3.1-x86");
  ASSERT_FALSE(installFiles(version, kPayload));
  expectInstalled(version);
  EXPECT_EQ(namesIn(root), std::vector<std::string>{"v0.3.1-x86"});  // no staging folder left
}

// With create, mkdir and rename each armed to fail 100 times, the second install can only read. It
// still succeeds, and the operator's extra file neither counts as a difference nor is touched.
TEST(InstallFilesTest, IntactInstallationIsOnlyCompared) {
  TempDir dir;
  std::string version = dir.file("v0.3.1-x86");
  ASSERT_FALSE(installFiles(version, kPayload));
  ASSERT_FALSE(writeNewFile(joinPath(version, "notes.txt"), "the operator's own"));
  FailureScope scope;
  failNext(platform::FileOp::create, 100, "no file may be created");
  failNext(platform::FileOp::mkdir, 100, "no folder may be created");
  failNext(platform::FileOp::rename, 100, "nothing may be renamed");
  EXPECT_FALSE(installFiles(version, kPayload));
  // Drops the armed failures, none of which may have been hit, so the checks that follow run
  // unhindered.
  platform::clearFailures();
  expectInstalled(version, 1);
  EXPECT_EQ(readWholeFile(joinPath(version, "notes.txt")), "the operator's own");
}

// Files whose content differs get the advice to rename the folder. A missing file, or a folder in
// its place, ends the message at the name. The edited file keeps its length and changes one byte,
// so the comparison cannot rest on sizes alone.
TEST(InstallFilesTest, DifferingInstallationsStopUnchanged) {
  struct Case {
    const char* name;
    void (*damage)(const std::string& version);
    std::string error;
  };
  const Case cases[] = {
      {"an edited file",
       [](const std::string& v) {
         // The file is removed first and then written anew as its replacement.
         ASSERT_FALSE(platform::removeFile(joinPath(v, "Startup_Instructions.txt")));
         ASSERT_FALSE(writeNewFile(joinPath(v, "Startup_Instructions.txt"), "Close running instances first!\n"));
       },
       "existing installation differs: Startup_Instructions.txt; rename this program folder before reinstalling"},
      {"a longer file",
       [](const std::string& v) {
         ASSERT_FALSE(platform::removeFile(joinPath(v, "Empty.txt")));
         ASSERT_FALSE(writeNewFile(joinPath(v, "Empty.txt"), "x"));
       },
       "existing installation differs: Empty.txt; rename this program folder before reinstalling"},
      {"a shorter file",
       [](const std::string& v) {
         ASSERT_FALSE(platform::removeFile(joinPath(v, "Skyrill.exe")));
         ASSERT_FALSE(writeNewFile(joinPath(v, "Skyrill.exe"), std::string(2999, 'x')));
       },
       "existing installation differs: Skyrill.exe; rename this program folder before reinstalling"},
      {"a deleted file", [](const std::string& v) { ASSERT_FALSE(platform::removeFile(joinPath(v, "Safe_Start.cmd"))); },
       "existing installation differs: Safe_Start.cmd"},
      {"a folder in place of a file",
       [](const std::string& v) {
         ASSERT_FALSE(platform::removeFile(joinPath(v, "Safe_Start.cmd")));
         ASSERT_FALSE(platform::createDirectory(joinPath(v, "Safe_Start.cmd")));
       },
       "existing installation differs: Safe_Start.cmd"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::string version = dir.file("v0.3.1-x86");
    ASSERT_FALSE(installFiles(version, kPayload));
    c.damage(version);
    // A snapshot of the names, taken after the damage, so the refused install can be shown to
    // change nothing.
    std::vector<std::string> before = namesIn(version);
    EXPECT_EQ(installFiles(version, kPayload).text(), c.error) << c.name;
    EXPECT_EQ(namesIn(version), before) << c.name;
    // Nothing but the version folder sits beside it, so no staging folder was left by the refused
    // install.
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"v0.3.1-x86"}) << c.name;
  }
}

// Only Skyrill.exe is in this payload, so the single injected read failure falls on that file. It
// is reported as a difference with the rename advice, not as the read error's own text.
TEST(InstallFilesTest, UnreadableInstalledFileIsReportedAsDiffering) {
  TempDir dir;
  std::string version = dir.file("v0.3.1-x86");
  ASSERT_FALSE(installFiles(version, kPayload));
  FailureScope scope;
  failNext(platform::FileOp::read, 1, "read: injected");
  Error e = installFiles(version, payloadFiles{{"Skyrill.exe", kPayload.at("Skyrill.exe")}});
  EXPECT_EQ(e.text(), "existing installation differs: Skyrill.exe; rename this program folder before reinstalling");
}

// A plain file at the version path is refused and kept as it was. Where symlinks exist, a link to
// a directory is refused too, and its target stays empty.
TEST(InstallFilesTest, VersionPathThatIsNotAFolder) {
  TempDir dir;
  std::string version = dir.file("v0.3.1-x86");
  ASSERT_FALSE(writeNewFile(version, "a file"));
  EXPECT_EQ(installFiles(version, kPayload).text(), "installation path is not a regular directory");
  EXPECT_EQ(readWholeFile(version), "a file");
#ifndef _WIN32
  std::string target = dir.file("elsewhere");
  ASSERT_FALSE(platform::createDirectory(target));
  std::string linked = dir.file("v-linked");
  ASSERT_EQ(::symlink(target.c_str(), linked.c_str()), 0);
  EXPECT_EQ(installFiles(linked, kPayload).text(), "installation path is not a regular directory");
  EXPECT_TRUE(namesIn(target).empty());
#endif
}

// Every step of a fresh install made to fail: the step's own error comes back, and neither a
// version folder nor a staging folder is left.
TEST(InstallFilesTest, FailuresLeaveNothingBehind) {
  struct Case {
    platform::FileOp op;
    // Passed to failNext as its last argument, so the same operation is made to fail at different
    // points of a fresh install.
    int after;
  };
  using platform::FileOp;
  const Case cases[] = {
      {FileOp::pathInfo, 0}, {FileOp::mkdir, 0}, {FileOp::mkdir, 1}, {FileOp::create, 0}, {FileOp::create, 3},
      {FileOp::write, 0},    {FileOp::write, 2}, {FileOp::flush, 1}, {FileOp::close, 4},  {FileOp::rename, 0},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::string version = dir.file("v0.3.1-x86");
    FailureScope scope;
    const std::string operation = platform::opName(c.op);
    failNext(c.op, 1, "injected " + operation, c.after);
    Error e = installFiles(version, kPayload);
    // An empty pending list proves the armed failure was really reached, so each case tests an
    // actual step rather than a clean run.
    EXPECT_EQ(platform::pendingFailures(), std::vector<std::string>{}) << operation << " after " << c.after;
    // Cleared before the directory is listed, so the listing cannot meet a leftover failure.
    platform::clearFailures();
    EXPECT_EQ(e.text(), "injected " + operation) << operation << " after " << c.after;
    // The temporary folder is empty: no version folder and no staging folder survive the failure.
    EXPECT_TRUE(namesIn(dir.path()).empty()) << operation << " after " << c.after;
  }
}

}  // namespace
}  // namespace sky::setup
