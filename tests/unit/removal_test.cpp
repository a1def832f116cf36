// Removal of an installation's files, all or nothing, and the clean-up of leftover staging folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/fault.h"
#include "platform/file.h"
#include "platform/held_file.h"
#include "setup/install.h"
#include "setup/removal.h"
#include "temp_dir.h"

namespace sky::setup {
namespace {

using platform::failNext;
using platform::FailureScope;
using platform::FileOp;
using platform::HeldFile;
using platform::joinPath;
using sky::testing::exists;
using sky::testing::readWholeFile;
using sky::testing::TempDir;
using sky::testing::writeNewFile;

// In the order removal meets them (by name).
const payloadFiles kPayload = {{"Empty.txt", ""},
                               {"SHA256.txt", "digests\n"},
                               {"Safe_Start.cmd", "@echo off\r\nstart \"\" \"%~dp0Skyrill.exe\" --safe-start\r\n"},
                               {"Skyrill.exe", std::string(3000, 'x')},
                               {"Startup_Instructions.txt", "Close running instances first.\n"}};

const std::string kInUse =
    "\n\nAnother program has this file open (Skyrill itself is not running). Close that program, then run the "
    "removal again.";

std::vector<std::string> namesIn(const std::string& folder) {
  auto list = platform::listDirectory(folder);
  EXPECT_TRUE(list.ok()) << list.error.text();
  std::sort(list.value.begin(), list.value.end());
  return list.value;
}

bool readOnly(const std::string& path) {
  Error e;
  HeldFile::Refusal why;
  HeldFile f = HeldFile::open(path, e, why);
  EXPECT_FALSE(e) << e.text();
  return f.readOnly();
}

void setReadOnly(const std::string& path, bool on) {
  Error e;
  HeldFile::Refusal why;
  HeldFile f = HeldFile::open(path, e, why);
  ASSERT_FALSE(e) << e.text();
  ASSERT_FALSE(f.setReadOnly(on));
}

class RemovalTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(installFiles(version, kPayload)); }
  void TearDown() override {
    // Read-only files are made writable again, so that the test folder can go.
    for (const auto& [name, bytes] : kPayload) {
      std::string path = joinPath(version, name);
      auto info = platform::pathInfo(path);
      if (info.ok() && info.value.regular && readOnly(path)) setReadOnly(path, false);
    }
  }
  std::string file(const std::string& name) const { return joinPath(version, name); }
  void expectWhole() {
    for (const auto& [name, bytes] : kPayload) EXPECT_EQ(readWholeFile(file(name)), bytes) << name;
  }

  TempDir dir;
  const std::string version = dir.file("v0.3.1-x86");
};

TEST_F(RemovalTest, DeletesEveryFileOfThePayloadReadOnlyOnesToo) {
  setReadOnly(file("Skyrill.exe"), true);
  setReadOnly(file("SHA256.txt"), true);
  ASSERT_FALSE(writeNewFile(file("notes.txt"), "the operator's own"));
  ASSERT_FALSE(removeFiles(version, kPayload));
  EXPECT_EQ(namesIn(version), std::vector<std::string>{"notes.txt"});
}

// A file that differs is not the installer's to touch: it stays, read-only if it was.
TEST_F(RemovalTest, AnEditedReadOnlyFileStaysAsItWas) {
  const std::string edited = file("Startup_Instructions.txt");
  ASSERT_FALSE(platform::removeFile(edited));
  ASSERT_FALSE(writeNewFile(edited, "my own notes"));
  setReadOnly(edited, true);
  ASSERT_FALSE(removeFiles(version, kPayload));
  EXPECT_EQ(namesIn(version), std::vector<std::string>{"Startup_Instructions.txt"});
  EXPECT_TRUE(readOnly(edited));
  EXPECT_EQ(readWholeFile(edited), "my own notes");
}

// Whichever file is in the way, and whenever it is found, nothing is deleted and every read-only mark
// is as it was; once the cause is gone the removal completes.
TEST_F(RemovalTest, AFileThatCannotGoKeepsEveryFile) {
  struct Case {
    const char* name;
    FileOp op;
    int after;  // calls that succeed first
    std::string injected, error;
  };
  const std::string exe = file("Skyrill.exe"), last = file("Startup_Instructions.txt");
  const Case cases[] = {
      {"the program is open elsewhere", FileOp::hold, 3, "open " + exe + ": in use",
       "Nothing was removed: open " + exe + ": in use" + kInUse},
      {"the first file is open elsewhere", FileOp::hold, 0, "open " + file("Empty.txt") + ": in use",
       "Nothing was removed: open " + file("Empty.txt") + ": in use" + kInUse},
      {"the last file cannot be marked", FileOp::dispose, 4, "remove " + last + ": Access is denied.",
       "Nothing was removed: remove " + last + ": Access is denied."},
      {"a read-only mark cannot be cleared", FileOp::attributes, 1, "attributes " + exe + ": Access is denied.",
       "Nothing was removed: attributes " + exe + ": Access is denied."},
  };
  setReadOnly(file("SHA256.txt"), true);
  setReadOnly(exe, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      FailureScope scope;
      failNext(c.op, 1, c.injected, c.after);
      Error e = removeFiles(version, kPayload);
      EXPECT_EQ(e.text(), c.error);
    }
    expectWhole();
    EXPECT_TRUE(readOnly(file("SHA256.txt")));
    EXPECT_TRUE(readOnly(exe));
    EXPECT_FALSE(readOnly(file("Safe_Start.cmd")));
  }
  ASSERT_FALSE(removeFiles(version, kPayload));
  EXPECT_TRUE(namesIn(version).empty());
}

// A file that cannot be held but is not the installer's (it differs) is no reason to stop.
TEST_F(RemovalTest, AnEditedFileThatCannotBeHeldIsLeftAlone) {
  const std::string edited = file("Safe_Start.cmd");
  ASSERT_FALSE(platform::removeFile(edited));
  ASSERT_FALSE(writeNewFile(edited, "rem mine"));
  FailureScope scope;
  failNext(FileOp::hold, 1, "open " + edited + ": in use", 2);
  ASSERT_FALSE(removeFiles(version, kPayload));
  EXPECT_EQ(namesIn(version), std::vector<std::string>{"Safe_Start.cmd"});
}

TEST(StagingTest, NamesOfStagingFolders) {
  for (const char* yes : {".sk-setup-0", ".sk-setup-1234567890"}) EXPECT_TRUE(stagingName(yes)) << yes;
  for (const char* no : {".sk-setup-", ".sk-setup-12a", "sk-setup-12", ".sk-setup--1", ".SK-SETUP-12", "v0.3.1-x86",
                         ".sk-setup-12 "}) {
    EXPECT_FALSE(stagingName(no)) << no;
  }
}

// Only folders that can be nothing but an interrupted installation go.
TEST(StagingTest, LeftoverStagingFoldersGo) {
  TempDir dir;
  const std::string root = dir.path();
  auto folder = [&](const std::string& name, const std::vector<std::string>& files) {
    std::string path = joinPath(root, name);
    ASSERT_FALSE(platform::createDirectory(path));
    for (const std::string& f : files) ASSERT_FALSE(writeNewFile(joinPath(path, f), "partly written"));
  };
  folder(".sk-setup-1", {"Skyrill.exe", "SHA256.txt"});         // killed while writing
  folder(".sk-setup-22", {});                                    // killed right after making it
  folder(".sk-setup-333", {"Skyrill.exe", "notes.txt"});         // holds something else too
  folder(".sk-setup-x", {"Skyrill.exe"});                        // not a staging name
  folder("v0.3.1-x86", {"Skyrill.exe"});                         // an installation
  folder(".sk-setup-4444", {});
  ASSERT_FALSE(platform::createDirectory(joinPath(joinPath(root, ".sk-setup-4444"), "Skyrill.exe")));  // a folder
  ASSERT_FALSE(writeNewFile(joinPath(root, ".sk-setup-55555"), ""));                                   // a file
  removeLeftoverStaging(root, kPayload);
  EXPECT_EQ(namesIn(root), (std::vector<std::string>{".sk-setup-333", ".sk-setup-4444", ".sk-setup-55555",
                                                     ".sk-setup-x", "v0.3.1-x86"}));
  EXPECT_EQ(namesIn(joinPath(root, ".sk-setup-333")), (std::vector<std::string>{"Skyrill.exe", "notes.txt"}));
}

}  // namespace
}  // namespace sky::setup
